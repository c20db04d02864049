// The error state shows the line that sent the game there and its two ways out.

#include <memory>
#include <vector>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SystemComponents.h"
#include "game/ui/frontend/ErrorMenu.h"
#include "tests/support/gl/GLTestContext.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

// Each test draws the error menu into a 640 by 360 offscreen target that stands in for the screen.
// Only a quad batch and the fonts from "Fonts" are handed to the components.
class ErrorMenuDrawing : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The vertex buffer pool is set up before any batch exists, and TearDown shuts it down
        // only after the components are gone.
        VertexBufferPool::init();
        useTargetAsScreen(target);
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        components = std::make_unique<SystemComponents>(std::make_shared<QuadBatch>(1024), nullptr, nullptr, nullptr,
                                                        fonts);
        bindTarget(target);
        // Blending is reset and the target cleared, so the colours counted later come from this
        // test's drawing alone.
        setBlendMode(0);
        clearToColor(PackedColor(0));
    }
    void TearDown() override {
        // Teardown runs in the reverse of SetUp: components first, then cached textures, then the
        // pool.
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        // appState() is shared across tests, so the error line set by a test is cleared here so
        // the next test does not see it.
        appState().lastErrorLine.clear();
        GLTest::TearDown();
    }
    // Pixels of the row band [top, bottom) that are mostly red, and those that are grey.
    std::pair<int, int> countColours(int top, int bottom) {
        // Rows are counted from the top, but the read starts at 360 - bottom. For the band [280,
        // 360) that is y 0 with height 80.
        const std::vector<test::Pixel> pixels = readPixels(target, 0, 360 - bottom, 640, bottom - top);
        int red = 0, grey = 0;
        for (const test::Pixel& p : pixels) {
            // Nearly transparent pixels are skipped. A pixel is red when r is over twice g (r 200,
            // g 90). It is grey only if it is not red and both r and g are over 96.
            if (p.a < 96) continue;
            if (p.r > 2 * p.g) ++red;
            else if (p.r > 96 && p.g > 96) ++grey;
        }
        return {red, grey};
    }

    RenderTarget target{640, 360};
    std::unique_ptr<SystemComponents> components;
};

TEST_F(ErrorMenuDrawing, ShowsTheErrorLineWrappedAndThePromptsBelow) {
    appState().lastErrorLine =
        "Error: the level 'deep_shaft' names the tile set 'granite', which the patch library lacks; "
        "the level cannot be built";
    ErrorMenu menu([](const StateRequest&) { return 0; }, *components);
    ASSERT_NE(menu.errorText(), nullptr);
    // A bounds height above 40 is taken as proof that the long line wrapped.
    EXPECT_GT(menu.errorText()->bounds.h, 40.0f) << "wrapped over several lines";
    menu.render();
    EXPECT_GT(countColours(0, 260).first, 200) << "the error line";
    EXPECT_GT(countColours(280, 360).second, 100) << "the prompts";
    // The prompt band must hold no red, so the error text never reaches it.
    EXPECT_EQ(countColours(280, 360).first, 0);
}

} // namespace
} // namespace zor
