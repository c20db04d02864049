// The status display's slots drawn over the top of the view, and the floating texts the
// game keeps below them: what the interface tells the camera is where the slots' drawn
// pixels end, at a common window, the smallest, and windows wider and taller than the view,
// each fitted with the view as the program fits its window.

#include <cstddef>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/system/SystemComponents.h"
#include "game/presentation/Visualizer.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/WorldText.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace zor {
namespace {

class StatusDisplayCover : public test::IngameInterfaceFixture {
protected:
    void SetUp() override {
        IngameInterfaceFixture::SetUp();
        drawnFrames = true;
        start();
    }
    void TearDown() override {
        LocalizationHandler::instance().setLanguage("en");
        IngameInterfaceFixture::TearDown();
    }

    // The interface drawn alone into the viewport's part of the window; where its drawing at
    // the view's top left ends, in layout units from the layout's top (the slots and the
    // counter are the lowest there); 0 when nothing is drawn there.
    float drawnSlotsEnd(const RenderTarget& target, const Screen::Viewport& viewport) {
        bindTarget(target);
        setBlendMode(0);
        clearToColor(PackedColor(0));
        const int windowHeight = target.getSize().y;
        glViewport(viewport.x, windowHeight - viewport.y - viewport.height, viewport.width, viewport.height);
        harness->components()->quadBatch->setScreenProjection();
        ui().draw();
        const float top = float(viewport.y) + viewport.offsetY;
        const int left = int(float(viewport.x) + viewport.offsetX), width = int(viewport.scale * 160.0f);
        const int rows = int(top + viewport.scale * 120.0f);
        int end = 0;
        for (int row = 0; row < rows; ++row) {
            for (const test::Pixel& pixel : readPixels(target, left, windowHeight - 1 - row, width, 1)) {
                if (pixel.r + pixel.g + pixel.b > 0) {
                    end = row + 1;
                    break;
                }
            }
        }
        return end > 0 ? (float(end) - top) / viewport.scale : 0.0f;
    }
};

// The mine's welcome, the longest floating text, rises at the view's top left, over the
// slots, in both languages. The room below the status display is the same before the miner
// holds anything (the slots hidden since the display was made, the bars alone drawn) and
// with a weapon and a counted tool in hand (the slots and the counter drawn).
TEST_F(StatusDisplayCover, TheCameraIsToldWhereTheSlotsEndAndTheMinesWelcomeStartsBelowThemInTheView) {
    ActorObject& miner = *world().player();
    const struct {
        int width, height;
    } windows[] = {{1280, 720}, {320, 180}, {1280, 640}, {1920, 720}, {720, 1280}};
    constexpr std::size_t Windows = sizeof windows / sizeof windows[0];
    float roomWithoutGear[Windows] = {};
    for (const bool gear : {false, true}) {
        if (gear) {
            miner.weaponIndex = 1;
            miner.toolIndex = 1;
            world().progress.items.counts[miner.definition().tools[1].countedUpgrade] = 3;
        }
        for (std::size_t w = 0; w < Windows; ++w) {
            RenderTarget target(windows[w].width, windows[w].height);
            useTargetAsScreen(target, 640.0f, 360.0f);
            // As the program fits its window: the whole view between black bars. Stretched
            // over the whole of a window wider than 2:1 and cropped, the view would lose its
            // top rows, the bars and the slots with them.
            Screen::viewports().front().fitToWindow(windows[w].width, windows[w].height);
            harness->runSteps(2);
            const Screen::Viewport& viewport = Screen::viewports().front();
            const float drawnEnd = drawnSlotsEnd(target, viewport);
            const Camera& camera = world().camera;
            SCOPED_TRACE(::testing::Message() << windows[w].width << " x " << windows[w].height
                                              << (gear ? ", slots shown" : ", slots hidden") << ", drawn down to "
                                              << drawnEnd);
            ASSERT_GT(drawnEnd, gear ? 50.0f : 20.0f) << "the status display is drawn";
            // The counter's box reaches a little below its digits.
            EXPECT_GE(camera.topInset, drawnEnd);
            if (gear) {
                EXPECT_LE(camera.topInset, drawnEnd + 3.0f);
                EXPECT_EQ(camera.topInset, roomWithoutGear[w]);
            }
            roomWithoutGear[w] = camera.topInset;
            for (const char* language : {"en", "de"}) {
                ASSERT_TRUE(LocalizationHandler::instance().setLanguage(language));
                const fpRect view = camera.visibleRect;
                WorldText* text = world().spawnWorldText({view.x + 40.0f, view.y + 4.0f}, localLine("mine_welcome"));
                harness->runSteps(2);
                const presentation::WorldTextDrawable& drawn = harness->frame()->worldTextDrawables().at(text->id());
                ASSERT_NE(drawn.mesh, nullptr);
                const fpRect& words = drawn.mesh->bounds;
                const fpRect box(drawn.matrix[12] + words.x, drawn.matrix[13] + words.y, words.w, words.h);
                const fpRect& area = viewport.visibleArea;
                const fpRect seen(camera.getTopLeft().x + area.x, camera.getTopLeft().y + area.y, area.w, area.h);
                EXPECT_GE(box.y - camera.getTopLeft().y, drawnEnd) << language;
                EXPECT_GE(box.x, seen.x) << language;
                EXPECT_LE(box.right(), seen.right()) << language;
                EXPECT_LE(box.bottom(), seen.bottom()) << language;
                world().removeEntity(text);
            }
        }
    }
}

} // namespace
} // namespace zor
