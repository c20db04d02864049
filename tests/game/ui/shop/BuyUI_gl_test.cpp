// The shop on screen with the sample data: rows, icons, texts and page dots drawn inside
// the panel, read back from a render target and kept as a screenshot.

#include <memory>
#include <string>
#include <vector>

#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/menu/AccordionMenuItem.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "game/ui/shop/BuyUI.h"
#include "game/ui/shop/CommonBuyUIEntry.h"
#include "game/world/World.h"
#include "tests/game/ui/InterfaceFixture.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gl/GLTestContext.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

// Fixture that draws the shop into a 1280x720 render target standing in for a 640x360 screen, so
// each virtual unit covers two pixels. It loads the sample game data and spawns a player with
// cash, orbs and experience set before any shop opens.
class ShopDrawing : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VertexBufferPool::init();
        test::loadSampleGameData(settings, localization);
        useTargetAsScreen(target, 640.0f, 360.0f);
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        components = std::make_unique<SystemComponents>(std::make_shared<QuadBatch>(4096), nullptr, nullptr, nullptr,
                                                        fonts);
        ui = components->spriteManagers->get("Sprites/ui");
        messages = std::make_unique<ScreenMessages>(*components, [] { return nullptr; });
        components->spriteManagers->get("Sprites/portraits");
        world.spawnPlayer();
        world.progress.cash = 250;
        world.progress.orbs = 5;
        world.progress.experience = 500;
    }
    // Tears down in reverse order of setup. The messages go before the components because they
    // were built from them. The texture cache is purged before the vertex buffer pool shuts down,
    // and the texture scales go back to 1 so the next test starts from the defaults.
    void TearDown() override {
        messages.reset();
        components.reset();
        localization.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        textureScale = textureMapScale = 1.0f;
        GLTest::TearDown();
    }
    // Wenna's shop after a second of its intro.
    std::unique_ptr<BuyUI> openSettledShop() {
        auto shop = BuyUI::open("wenna_supplies", world, *components, *ui, *messages);
        // BuyUI::open gives null for an unknown shop; the null is passed on so the test's
        // ASSERT_NE stops it.
        if (!shop) return nullptr;
        UpdateRecord record;
        // Sixty steps of 1/60 s make one simulated second, long enough for the intro to end before
        // drawing.
        record.stepLength = 1.0f / 60.0f;
        for (int i = 0; i < 60; ++i) shop->update(record);
        return shop;
    }
    void draw(BuyUI& shop) {
        bindTarget(target);
        setBlendMode(0);
        // Clearing to opaque black makes anything the shop leaves undrawn read as dark.
        clearToColor(PackedColor(0xFF000000u));
        shop.render();
    }
    // A pixel at virtual coordinates.
    Pixel at(float x, float y) { return pixelAt(target, static_cast<int>(x * 2.0f), static_cast<int>(y * 2.0f)); }
    // Dark means every channel is below 16 out of 255.
    static bool dark(const Pixel& p) { return p.r < 16 && p.g < 16 && p.b < 16; }

    // 1280x720 is 640x360 doubled, which matches the x2 in at().
    RenderTarget target{1280, 720};
    test::TempFolder user;
    // Points ZOR_USER_DIR at the temporary folder for the test's lifetime. It is declared after
    // user so that the folder exists before the variable names it.
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<LocalizationHandler> localization;
    std::unique_ptr<SystemComponents> components;
    ISpriteManager* ui = nullptr;
    Randomizer random{1, 2};
    // Declared after random, which it is built from, so random is constructed first.
    World world{random};
    std::unique_ptr<ScreenMessages> messages;
};

TEST_F(ShopDrawing, RowsIconsAndDotsShowInsideThePanel) {
    auto shop = openSettledShop();
    ASSERT_NE(shop, nullptr);
    draw(*shop);

    const std::vector<Pixel> pixels = readPixels(target, 0, 0, 1280, 720);
    spriteset::RgbaImage image(1280, 720);
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            // Rows come back bottom-up, so image row y takes source row 719 - y. For example, the
            // top image row reads source row 719.
            const Pixel& p = pixels[static_cast<std::size_t>((719 - y) * 1280 + x)];
            std::uint8_t* out = image.at(x, y);
            // Alpha is forced to 255, so the screenshot is opaque whatever the target held.
            out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
        }
    }
    spriteset::writePngFile("shop_screenshot.png", image);

    ASSERT_GE(shop->entries().size(), 5u) << "health and several upgrade groups over two pages";
    // Four rows a page, rounded up: 5 entries give (5 - 1) / 4 + 1 = 2 dots, and 4 entries give 1.
    EXPECT_EQ(shop->pageDots().size(), (shop->entries().size() - 1) / 4 + 1);
    const fpRect list = shop->accordion().getHitBounds();
    const iRect first = shop->entries()[0]->area();
    EXPECT_EQ(first.x, static_cast<int>(list.x));
    // Virtual coordinates go through at(), which doubles them. A point 16 units into the row is 32
    // pixels in.
    EXPECT_FALSE(dark(at(first.x + 16.0f, first.y + 16.0f))) << "the first row's icon, the health cross";
    EXPECT_FALSE(dark(at(first.x + 200.0f, first.y + 30.0f))) << "the first row's fill, selected";
    // Thirty units left of the list lies outside the panel, where only the black clear should
    // show.
    EXPECT_TRUE(dark(at(list.x - 30.0f, list.y + 10.0f))) << "left of the panel";
    const Sprite& dot = *shop->pageDots()[0];
    EXPECT_FALSE(dark(at(dot.localState().x, dot.localState().y))) << "the page dot";
}

// Nothing behind the shop shows through its panel: drawn over black and over white, the
// panel's inside is the same, so the inventory bar's amounts under it stay hidden.
TEST_F(ShopDrawing, NothingShowsThroughThePanel) {
    auto shop = openSettledShop();
    ASSERT_NE(shop, nullptr);
    const fpRect panel = shop->layoutSprite().findDescendant("slate")->computeBounds();
    // Guards against a missing or collapsed "slate" before sampling inside it.
    ASSERT_GT(panel.w, 100.0f);
    std::vector<std::vector<Pixel>> frames;
    // Renders once over opaque black and once over opaque white. A pixel that lets the background
    // through differs between the two frames.
    for (const std::uint32_t background : {0xFF000000u, 0xFFFFFFFFu}) {
        bindTarget(target);
        setBlendMode(0);
        clearToColor(PackedColor(background));
        // The read after this flips y into the target's bottom-up rows. With the panel's bottom at
        // 300, it starts at 720 - (300 - 10) * 2 = 140 pixels from the bottom.
        shop->render();
        // Inside the panel, clear of its rounded corners, two pixels a unit.
        frames.push_back(readPixels(target, int((panel.x + 10.0f) * 2.0f), 720 - int((panel.bottom() - 10.0f) * 2.0f),
                                    int((panel.w - 20.0f) * 2.0f), int((panel.h - 20.0f) * 2.0f)));
    }
    std::size_t differing = 0;
    // Both frames cover the same rectangle, so index i is the same pixel in each.
    for (std::size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] == frames[1][i] ? 0 : 1;
    EXPECT_EQ(differing, 0u) << "of " << frames[0].size() << " pixels inside the panel";
}

} // namespace
} // namespace zor
