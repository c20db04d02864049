// The game-over, pause, options and languages screens drawn from the sample data in English
// and German. Each drawing is also written to screenshots/<screen>_<language>.png in the
// working folder, for a person to look at.

#include <filesystem>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/ingame/GameOverUI.h"
#include "game/ui/options/LanguagesUI.h"
#include "game/ui/options/OptionsUI.h"
#include "game/ui/ingame/PauseUI.h"
#include "game/world/World.h"
#include "game/world/level/Level.h"
#include "tests/game/ui/ingame/GameOverFixture.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/gl/GLTestContext.h"
#include "tests/support/world/ScopedDefinitions.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

namespace zor {
namespace {

constexpr int Width = 640;
constexpr int Height = 360;
// What stands for the game behind the menus.
constexpr PackedColor GameColour = PackedColor::fromChannels(90, 140, 110, 255);

class ScreensDrawing : public test::ScreenFixtureOf<test::GLTest> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target);
        makeComponents(std::make_shared<QuadBatch>(1024), std::make_shared<PrimitiveBatch>());
        test::loadFixtureDefinitions();
        world.level = std::make_shared<Level>("mireth_1");
        world.spawnPlayer();
    }
    void TearDown() override {
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        ScreenFixtureOf::TearDown();
    }

    std::vector<test::Pixel> draw(AbstractMenu& screen) {
        bindTarget(target);
        setBlendMode(0);
        clearToColor(GameColour);
        screen.render();
        return readPixels(target, 0, 0, Width, Height);
    }
    static void save(const std::vector<test::Pixel>& pixels, const std::string& name) {
        std::filesystem::create_directories("screenshots");
        spriteset::RgbaImage image(Width, Height);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const test::Pixel& p = pixels[std::size_t((Height - 1 - y) * Width + x)];
                std::uint8_t* out = image.at(x, y);
                out[0] = p.r;
                out[1] = p.g;
                out[2] = p.b;
                out[3] = 255;
            }
        }
        spriteset::writePngFile("screenshots/" + name + ".png", image);
    }
    static const test::Pixel& at(const std::vector<test::Pixel>& pixels, int x, int yFromTop) {
        return pixels[std::size_t((Height - 1 - yFromTop) * Width + x)];
    }
    // Pixels of the band of rows (from the top) light enough to be text on the slates.
    static int lightPixels(const std::vector<test::Pixel>& pixels, int top, int bottom, int left = 0,
                           int right = Width) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const test::Pixel& p = at(pixels, x, y);
                count += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
            }
        }
        return count;
    }
    void settle(AbstractMenu& screen) { run(screen, 1.0f); }

    // The fixture's records, whatever data set the program's other tests loaded.
    test::ScopedDefinitions definitions{test::ScopedDefinitions::Empty};
    RenderTarget target{Width, Height};
    Randomizer random = Randomizer::fromSeed(5);
    World world{random};
};

TEST_F(ScreensDrawing, FourScreensInBothLanguages) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization->setLanguage(language));
        const std::string suffix = std::string("_") + language;
        {
            test::RecordingBanners banners;
            float clock = 0.0f;
            banners.clock = &clock;
            world.progress.lastDeathLeftHaul = true;  // the longest info: the haul and the coin
            GameOverUI screen(*manager, *components, banners, world, 240);
            run(screen, 1.0f);
            press(screen, "Key.Return");
            settle(screen);
            const auto pixels = draw(screen);
            save(pixels, "gameover" + suffix);
            // The box holds seven lines, the fight's in German; shorter texts stand in its middle.
            EXPECT_GT(lightPixels(pixels, 175, 215, 200, 440), 400) << "the info text";
            EXPECT_GT(lightPixels(pixels, 260, 284, 250, 390), 60) << "the continue label";
            EXPECT_TRUE(test::nearPixel(at(pixels, 10, 10), test::Pixel{90, 140, 110, 255}, 2)) << "the game shows";
            screen.close();
            const auto closed = draw(screen);
            EXPECT_TRUE(test::nearPixel(at(closed, 320, 180), test::Pixel{0, 0, 0, 255}, 1)) << "covered in black";
        }
        world.progress.items.counts["enable_run"] = 1;
        world.progress.items.counts["enable_charge_jump"] = 1;
        PauseUI pause(*components, *manager, world);
        pause.open();
        settle(pause);
        const auto paused = draw(pause);
        save(paused, "pause" + suffix);
        // Black at 100 of 255 over the game.
        const test::Pixel corner = at(paused, 10, 10);
        EXPECT_NEAR(corner.r, 55, 3);
        EXPECT_NEAR(corner.g, 85, 3);
        EXPECT_NEAR(corner.b, 67, 3);
        EXPECT_GT(lightPixels(paused, 90, 280, 250, 390), 300) << "title and four labels";

        press(pause, "Key.Down");
        press(pause, "Key.Return");
        settle(pause);
        const auto options = draw(pause);
        save(options, "options" + suffix);
        EXPECT_GT(lightPixels(options, 50, 310, 100, 320), 200) << "left column captions and back";
        EXPECT_GT(lightPixels(options, 50, 310, 320, 540), 250) << "right column labels and languages";

        press(pause, "Key.Up");
        press(pause, "Key.Return");
        settle(pause);
        const auto languages = draw(pause);
        save(languages, "languages" + suffix);
        EXPECT_GT(lightPixels(languages, 185, 202, 235, 405), 100) << "the language names";
        // The English flag's white field above and left of its cross.
        EXPECT_GT(lightPixels(languages, 151, 161, 253, 267), 100);
        press(pause, "Key.Escape");
        settle(pause);
        press(pause, "Key.Escape");
        settle(pause);
    }
}

// A question asked over the pause menu hides it: inside the question's slate every pixel is
// what the same question shows over the bare game, so no pause button shows through.
TEST_F(ScreensDrawing, TheQuestionsOverThePauseMenuHideIt) {
    ConfirmationMenu alone(*manager, *components, false);
    settle(alone);
    const auto bare = draw(alone);
    save(bare, "question_alone");
    struct Case {
        int ups;  // from the continue button
        const char* name;
    };
    for (const Case& c : {Case{1, "main_menu"}, Case{2, "self_destruct"}}) {
        SCOPED_TRACE(c.name);
        PauseUI pause(*components, *manager, world);
        pause.open();
        settle(pause);
        for (int i = 0; i < c.ups; ++i) press(pause, "Key.Up");
        press(pause, "Key.Return");
        settle(pause);
        const auto asked = draw(pause);
        save(asked, std::string("question_over_pause_") + c.name);
        // The slate's inside, its border and rounded corners left out; the question's own
        // texts differ, so only rows away from its label are compared.
        int differing = 0;
        for (int y = 190; y < 218; ++y) {
            for (int x = 200; x < 440; ++x) differing += test::nearPixel(at(asked, x, y), at(bare, x, y), 1) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << "pixels of the question's lower half showing something else";
        EXPECT_FALSE(test::nearPixel(at(asked, 240, 250), at(bare, 240, 250), 1)) << "the pause menu below the question";
    }
}

TEST_F(ScreensDrawing, EnglishThenGermanThenEnglishAgainDrawsTheSameOptions) {
    OptionsUI options(*manager, *components);
    settle(options);
    const auto english = draw(options);
    const auto chooseFlag = [&](const char* moveKey) {
        press(options, "Key.Up");
        press(options, "Key.Return");
        settle(options);
        if (moveKey) press(options, moveKey);
        press(options, "Key.Return");
        press(options, "Key.Escape");
        settle(options);
        press(options, "Key.Down");
        settle(options);
    };
    chooseFlag("Key.Right");
    ASSERT_EQ(localization->currentLanguage(), "de");
    const auto german = draw(options);
    EXPECT_NE(german, english);
    chooseFlag(nullptr);
    ASSERT_EQ(localization->currentLanguage(), "en");
    EXPECT_EQ(draw(options), english);
}

} // namespace
} // namespace zor
