// The title background and the main menu drawn from the shipped "Menus/menus" set; the
// frame is kept as front_end_title.png in the test's folder to look at.

#include <memory>
#include <vector>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/MainBgMenu.h"
#include "game/ui/MainMenu.h"
#include "tests/support/gl/GLTestContext.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

// Draws the title background and main menu from the "Menus/menus" set into a 640 x 360 target that
// stands in for the screen, then checks and saves the frame. SetUp builds the fonts, the
// components over a quad batch and a primitive batch, the menu item types and the sprite manager,
// then clears the target to black. save turns the target's pixels into a PNG. The test checks the
// first frame is black, then advances background and menu together before drawing them again and
// counting pixels.
class FrontEndDrawing : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target, 640.0f, 360.0f);
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        components = std::make_unique<SystemComponents>(std::make_shared<QuadBatch>(4096),
                                                        std::make_shared<PrimitiveBatch>(), nullptr, nullptr, fonts);
        registerMenuItemTypes();
        manager = std::make_unique<SpriteManager>("Menus/menus");
        bindTarget(target);
        setBlendMode(0);
        clearToColor(PackedColor(0));
    }
    void TearDown() override {
        // The manager and components are released before the texture cache is purged, so they no
        // longer hold its textures when it is emptied.
        manager.reset();
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        GLTest::TearDown();
    }
    void save(const char* name) {
        const std::vector<test::Pixel> pixels = readPixels(target, 0, 0, 640, 360);
        spriteset::RgbaImage image(640, 360);
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) {
                // readPixels rows run bottom-up, as GL's origin does, so image row y takes row 359
                // - y: the image's top row comes from index 359 * 640 + x. Alpha is forced to 255.
                const test::Pixel& p = pixels[std::size_t((359 - y) * 640 + x)];
                std::uint8_t* out = image.at(x, y);
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
            }
        spriteset::writePngFile(name, image);
    }

    RenderTarget target{640, 360};
    std::unique_ptr<SystemComponents> components;
    std::unique_ptr<SpriteManager> manager;
};

TEST_F(FrontEndDrawing, TitleSceneBlackAtFirstThenLogoAndButtons) {
    MainBgMenu background(*manager, *components);
    bindTarget(target);
    ASSERT_NE(background.scene(), nullptr);
    ASSERT_NE(background.logo(), nullptr);
    // rfind from position 0 is a prefix test: any logo name starting with "title_logo_en" passes.
    EXPECT_EQ(background.logo()->name().rfind("title_logo_en", 0), 0u);
    background.render();
    const test::Pixel first = pixelAt(target, 320, 100);
    // At the first frame the channel sum at (320, 100) must stay under 10.
    EXPECT_LT(int(first.r) + first.g + first.b, 10) << "black at the first frame";

    MainMenu menu(*components, *manager, 0);
    UpdateRecord record;
    record.stepLength = 1.0f / 30.0f;
    // Thirty steps of a thirtieth of a second make one second of animation.
    for (int i = 0; i < 30; ++i) {
        background.update(record);
        menu.update(record);
    }
    clearToColor(PackedColor(0));
    background.render();
    menu.render();
    save("front_end_title.png");
    // The gold logo near the top, the brass buttons below, the sky everywhere else.
    int gold = 0, lit = 0;
    // Counted from the bottom, rows 240 to 309 are rows 50 to 119 from the top: 44800 pixels, of
    // which more than 2000 must be gold.
    for (const test::Pixel& p : readPixels(target, 0, 360 - 120, 640, 70))
        if (p.r > 180 && p.g > 100 && p.b < 120) ++gold;
    for (const test::Pixel& p : readPixels(target, 0, 0, 640, 360))
        if (int(p.r) + p.g + p.b > 30) ++lit;
    EXPECT_GT(gold, 2000);
    // 640 * 360 * 9 / 10 = 207360 pixels must have a channel sum above 30.
    EXPECT_GT(lit, 640 * 360 * 9 / 10);
}

} // namespace
} // namespace zor
