// Every name the front end looks up in its own sprite sets, taken out of its set one at a
// time, as InterfaceLookups_gl_test does for the play screen: with each name gone the
// logos, the loader, the title, the main menu and its quit question, the claims with their
// erase question, the options and the statistics before the credits are opened, driven by
// keys and drawn. A missing name is a warning naming the set and the name, never a crash.

#include <memory>
#include <string>

#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/render/RenderThread.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/system/ApplicationState.h"
#include "game/simulation/GameSession.h"
#include "game/ui/frontend/Logos.h"
#include "game/ui/frontend/Menus.h"
#include "tests/game/ui/FrontEndStateFixture.h"
#include "tests/game/ui/ThinnedSprites.h"
#include "tests/support/gl/GLTestContext.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

class FrontEndLookups : public test::FrontEndStateFixtureOf<test::GLTest> {
protected:
    void SetUp() override {
        FrontEndStateFixtureOf::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target);
        makeComponents(std::make_shared<QuadBatch>(4096), std::make_shared<PrimitiveBatch>());
        addSession();
        // A claim played before, so that the claims screen offers to erase it.
        components->gameSession->profiles[0].exists = true;
        // The worker's texture uploads come to this thread, as in the program.
        setRenderQueue(appState().pumpedQueue.get());
    }
    void TearDown() override {
        appState().threadedQueue.reset();
        appState().pumpedQueue->pump();
        // Back to the GL tests' own queue: the next test's uploads must not go nowhere.
        setRenderQueue(&renderQueue());
        thinned.reset();
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        FrontEndStateFixtureOf::TearDown();
    }

    // Steps of a tenth of a second, then one frame drawn.
    void frames(StateSurface& state, int count, const char* key = nullptr) {
        for (int i = 0; i < count; ++i) {
            appState().pumpedQueue->pump();
            if (key && i == 0) input.setKeyPressed(*findKeyCode(key), true);
            state.handleInput(input);
            if (key && i == 0) input.setKeyPressed(*findKeyCode(key), false);
            UpdateRecord record;
            record.stepLength = 0.1f;
            state.update(record);
            input.update(record.stepLength);
        }
        bindTarget(target);
        state.render();
    }
    template <class Done>
    void waitFor(StateSurface& state, Done done) {
        ASSERT_TRUE(stepUntil(state, done));
    }

    // The front end from the logos to the credits, with the thinned set registered.
    void tour() {
        components->spriteManagers->put(folder, thinned);
        {
            Logos logos(request, *components);
            frames(logos, 3);
            waitFor(logos, [&] { return logos.loaderReady(); });
            frames(logos, 1);
        }
        components->spriteManagers->put(folder, thinned);
        {
            Menus menus(request, *components);
            frames(menus, 1);
            waitFor(menus, [&] { return menus.ready(); });
            frames(menus, 10);
            frames(menus, 10, "Key.Escape");  // the quit question
            frames(menus, 1, "Key.Right");
            frames(menus, 10, "Key.Return");  // no
            frames(menus, 1, "Key.Return");   // the claims
            waitFor(menus, [&] { return !menus.next(); });
            frames(menus, 10);
            frames(menus, 10, "Key.Delete");  // the erase question
            frames(menus, 10, "Key.Escape");  // no
            frames(menus, 1, "Key.Escape");
            waitFor(menus, [&] { return !menus.next(); });
            menus.openOptions();
            waitFor(menus, [&] { return !menus.next(); });
            frames(menus, 10);
            frames(menus, 1, "Key.Escape");
            waitFor(menus, [&] { return !menus.next(); });
            frames(menus, 10);
        }
        components->spriteManagers->put(folder, thinned);
        settings->setValue("Menus.ShowCredits", true);
        settings->setValue("Menus.ShowStats", true);
        {
            Menus menus(request, *components);
            waitFor(menus, [&] { return menus.ready(); });
            for (int i = 0; i < 4; ++i) frames(menus, 10);
            frames(menus, 10, "Key.Return");  // the roll
        }
    }

    void tourWithout(const std::string& set) {
        folder = set;
        thinned = std::make_shared<test::ThinnedSprites>(set);
        test::tourWithoutEachName(*thinned, set, [this] { tour(); });
    }

    RenderTarget target{640, 360};
    std::string folder;
    std::shared_ptr<test::ThinnedSprites> thinned;
};

TEST_F(FrontEndLookups, EachNameOfTheMenuSetMissingIsAWarning) { tourWithout("Menus/menus"); }

TEST_F(FrontEndLookups, EachNameOfTheLogoAndLoaderSetsMissingIsAWarning) {
    tourWithout("Menus/logos");
    tourWithout("Menus/loader");
}

} // namespace
} // namespace zor
