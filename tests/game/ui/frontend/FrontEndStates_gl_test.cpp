// Every front-end screen as the states draw it from the shipped sets, in English and
// German: the logos, the loader, the title, the main menu, the profile slots, the quit
// question, the options, the languages, the credits, the end-of-game statistics and the
// level chooser. Each frame must be a picture (no colour on over 90 % of it) and is written
// to screenshots/frontend_<nn>-<screen>_<language>.png for a person to look at.

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/render/RenderThread.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/ApplicationState.h"
#include "game/simulation/GameSession.h"
#include "game/ui/frontend/Levels.h"
#include "game/ui/frontend/Logos.h"
#include "game/ui/frontend/MainBgMenu.h"
#include "game/ui/frontend/Menus.h"
#include "game/world/level/PatchLibrarySections.h"
#include "tests/game/ui/FrontEndStateFixture.h"
#include "tests/support/gl/GLTestContext.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

namespace zor {
namespace {

constexpr int Width = 640;
constexpr int Height = 360;

class FrontEndStatesDrawing : public test::FrontEndStateFixtureOf<test::GLTest> {
protected:
    void SetUp() override {
        FrontEndStateFixtureOf::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target);
        makeComponents(std::make_shared<QuadBatch>(4096), std::make_shared<PrimitiveBatch>());
        addSession();
        // The worker's texture uploads come to this thread, as in the program.
        setRenderQueue(appState().pumpedQueue.get());
    }
    void TearDown() override {
        Screen::setFrameTime(0.0f);
        appState().threadedQueue.reset();
        appState().pumpedQueue->pump();
        // The GL tests' own queue again: without one, later tests' uploads would be lost.
        setRenderQueue(&renderQueue());
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        FrontEndStateFixtureOf::TearDown();
    }
    // Steps and draws every frame, as the program does: the credits roll and the
    // statistics' fade move only in drawn frames.
    void runDrawn(StateSurface& state, float seconds) {
        Screen::setFrameTime(1.0f / 30.0f);
        bindTarget(target);
        for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) {
            step(state);
            state.render();
        }
    }
    template <class Done>
    void waitFor(StateSurface& state, Done done) {
        ASSERT_TRUE(stepUntil(state, done));
    }

    // Draws, keeps and checks one frame of the surface: at least `drawn` pixels differ
    // from its commonest colour (the logos, the loader and the chooser are small things on
    // black; every other screen fills over a tenth of the frame).
    void shoot(AbstractSurface& surface, const std::string& name, int drawn = Width * Height / 10) {
        bindTarget(target);
        setBlendMode(0);
        clearToColor(PackedColor(0));
        surface.render();
        const std::vector<test::Pixel> pixels = readPixels(target, 0, 0, Width, Height);
        std::map<std::uint32_t, int> colours;
        spriteset::RgbaImage image(Width, Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const test::Pixel& p = pixels[std::size_t((Height - 1 - y) * Width + x)];
                ++colours[std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b];
                std::uint8_t* out = image.at(x, y);
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
            }
        std::filesystem::create_directories("screenshots");
        const std::string file = "screenshots/frontend_" + std::string(shots < 9 ? "0" : "") +
                                 std::to_string(shots + 1) + "-" + name + "_" + language + ".png";
        ++shots;
        spriteset::writePngFile(file, image);
        int most = 0;
        for (const auto& [colour, count] : colours) most = std::max(most, count);
        EXPECT_GE(Width * Height - most, drawn) << file << " is nearly one colour";
    }

    RenderTarget target{Width, Height};
    std::string language;
    int shots = 0;
};

TEST_F(FrontEndStatesDrawing, EveryFrontEndScreenInBothLanguages) {
    for (const char* code : {"en", "de"}) {
        SCOPED_TRACE(code);
        language = code;
        shots = 0;
        ASSERT_TRUE(localization->setLanguage(code));
        {
            std::promise<void> open;
            appState().threadedQueue->post([opened = open.get_future().share()] { opened.wait(); });
            Logos logos(request, *components);
            run(logos, 1.0f);
            shoot(logos, "logos", 5000);
            open.set_value();
            waitFor(logos, [&] { return logos.loaderReady(); });
        }
        {
            std::promise<void> open;
            appState().threadedQueue->post([opened = open.get_future().share()] { opened.wait(); });
            Menus menus(request, *components);
            run(menus, 0.5f);
            shoot(menus, "loader", 50);
            open.set_value();
            waitFor(menus, [&] { return menus.ready(); });
            run(menus, 1.5f);
            shoot(*menus.background(), "title");
            shoot(menus, "main_menu");
            step(menus, "Key.Escape");
            run(menus, 1.0f);
            shoot(menus, "quit_question");
            step(menus, "Key.Right");  // no
            step(menus, "Key.Return");
            run(menus, 1.0f);
            step(menus, "Key.Return");  // select profile
            waitFor(menus, [&] { return !menus.next(); });
            run(menus, 1.0f);
            shoot(menus, "profile_slots");
            step(menus, "Key.Escape");
            waitFor(menus, [&] { return !menus.next(); });
            run(menus, 1.0f);
            menus.openOptions();
            waitFor(menus, [&] { return !menus.next(); });
            run(menus, 1.0f);
            shoot(menus, "options");
            step(menus, "Key.Up");
            step(menus, "Key.Return");
            run(menus, 1.0f);
            shoot(menus, "languages");
        }
        settings->setValue("Menus.ShowCredits", true);
        {
            Menus menus(request, *components);
            waitFor(menus, [&] { return menus.ready(); });
            runDrawn(menus, 6.0f);
            shoot(menus, "credits");
        }
        settings->setValue("Menus.ShowCredits", true);
        settings->setValue("Menus.ShowStats", true);
        {
            Menus menus(request, *components);
            waitFor(menus, [&] { return menus.ready(); });
            runDrawn(menus, 4.5f);
            shoot(menus, "statistics");
        }
        {
            Levels levels(request, *components);
            run(levels, 0.1f);
            shoot(levels, "level_chooser", 2000);
        }
    }
}

} // namespace
} // namespace zor
