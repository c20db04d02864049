// The front end's game states on the shipped sets with a real worker thread: the menus
// state (its first screen, input held back while loading and while a change waits, the way
// into the game and out of the program, the menu set released on leaving) and the logos
// state (the scenes per language, and the request for the menus only once the loader's
// sprites are in).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/ApplicationState.h"
#include "game/simulation/GameSession.h"
#include "game/ui/frontend/CreditsMenu.h"
#include "game/ui/frontend/Logos.h"
#include "game/ui/frontend/MainBgMenu.h"
#include "game/ui/frontend/MainMenu.h"
#include "game/ui/options/OptionsUI.h"
#include "game/ui/frontend/Menus.h"
#include "game/ui/frontend/ProfileMenu.h"
#include "game/world/level/PatchLibrarySections.h"
#include "tests/game/ui/FrontEndStateFixture.h"
#include "tests/support/common/LogCapture.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

using test::WorkerGate;

class FrontEndStateTest : public test::FrontEndStateFixtureOf<> {
protected:
    void SetUp() override {
        FrontEndStateFixtureOf::SetUp();
        addSession();
    }

    std::unique_ptr<Menus> readyMenus() {
        auto menus = std::make_unique<Menus>(request, *components);
        EXPECT_TRUE(stepUntil(*menus, [&] { return menus->ready(); }));
        return menus;
    }
    // Steps until a menu of the type is shown and has played its intro.
    template <class Menu>
    Menu* settleOn(Menus& menus) {
        EXPECT_TRUE(stepUntil(menus, [&] { return !menus.next() && dynamic_cast<Menu*>(menus.current()); }));
        for (int i = 0; i < 30; ++i) step(menus);
        return dynamic_cast<Menu*>(menus.current());
    }
    std::size_t opened(const std::string& screen) const {
        std::size_t count = 0;
        for (const std::string& line : log.lines) count += line.find("Opened screen " + screen) != std::string::npos;
        return count;
    }

    test::LogCapture log;
};

TEST_F(FrontEndStateTest, ShowCreditsOpensTheCreditsOnceAndLeavingThemOpensTheMainMenu) {
    settings->setValue("Menus.ShowCredits", true);
    auto menus = readyMenus();
    EXPECT_NE(dynamic_cast<CreditsMenu*>(menus->current()), nullptr);
    EXPECT_FALSE(settings->getBool("Menus.ShowCredits")) << "a one-shot request";
    step(*menus, "Key.Delete");  // skip
    EXPECT_NE(settleOn<MainMenu>(*menus), nullptr);

    menus.reset();
    auto again = readyMenus();
    EXPECT_NE(dynamic_cast<MainMenu*>(again->current()), nullptr);
}

TEST_F(FrontEndStateTest, NoInputReachesAMenuBeforeReadyOrWhileAChangeWaitsSoBackTwiceOpensOneMainMenu) {
    WorkerGate gate;
    gate.close();
    auto menus = std::make_unique<Menus>(request, *components);
    for (int i = 0; i < 10; ++i) step(*menus, "Key.Return");
    EXPECT_FALSE(menus->ready());
    EXPECT_EQ(menus->current(), nullptr);
    gate.open();
    ASSERT_TRUE(stepUntil(*menus, [&] { return menus->ready(); }));
    EXPECT_TRUE(requests.empty());

    step(*menus, "Key.Return");  // select profile
    ASSERT_NE(settleOn<ProfileMenu>(*menus), nullptr);
    const std::size_t mainMenus = opened("main menu");
    step(*menus, "Key.Escape");
    ASSERT_NE(menus->next(), nullptr) << "the profile menu plays its outro";
    step(*menus, "Key.Escape");
    step(*menus, "Key.Return");
    EXPECT_NE(settleOn<MainMenu>(*menus), nullptr);
    EXPECT_EQ(opened("main menu"), mainMenus + 1);
    EXPECT_TRUE(requests.empty()) << "the accept during the change reached no menu";
}

// Taking a setting fires the settings' listeners, which only the main thread may do: the
// menus take their background scene as they are made, before the worker builds it.
TEST_F(FrontEndStateTest, TheBackgroundSceneIsTakenOnTheMainThreadAndBuiltOnTheWorker) {
    settings->setValue("Menus.BackgroundScene", SettingValue(std::string("top_scene_end")));
    WorkerGate gate;
    gate.close();
    auto menus = std::make_unique<Menus>(request, *components);
    EXPECT_EQ(settings->getString("Menus.BackgroundScene"), "top_scene") << "taken while the worker waits";
    gate.open();
    ASSERT_TRUE(stepUntil(*menus, [&] { return menus->ready(); }));
    ASSERT_NE(menus->background()->scene(), nullptr);
    EXPECT_EQ(menus->background()->scene()->name(), "top_scene_end");
}

// What the log calls opened is shown and takes the very next key: a player (or a script
// that waits for the line) never presses into the change.
TEST_F(FrontEndStateTest, AScreenIsLoggedWhenShownAndTakesTheFirstKeyAfterThat) {
    auto menus = readyMenus();
    ASSERT_NE(settleOn<MainMenu>(*menus), nullptr);
    step(*menus, "Key.Return");  // select profile
    ASSERT_NE(menus->next(), nullptr) << "the main menu plays its outro";
    EXPECT_EQ(opened("menu_save"), 0u) << "not shown yet";
    ASSERT_TRUE(stepUntil(*menus, [&] { return opened("menu_save") == 1; }));
    EXPECT_EQ(menus->next(), nullptr);
    EXPECT_NE(dynamic_cast<ProfileMenu*>(menus->current()), nullptr);
    step(*menus, "Key.Return");  // the first slot
    EXPECT_EQ(requests.size(), 1u) << "the first key after the line is the claims screen's";
}

TEST_F(FrontEndStateTest, AChosenSlotStartsTheIntroUntilTheSlotHasSeenItThenTheGame) {
    // The first slot's profile settings come with the slot: a new one has not seen the film.
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen);
        requests.clear();
        if (seen) {
            components->gameSession->profiles[0].exists = true;
            user.write(GameSession::profileFileName(0),
                       "<Settings><Setting Key=\"Profile.SeenIntro\" Value=\"1\"/></Settings>");
        }
        auto menus = readyMenus();
        settings->setValue("Menus.MainMenuScene", std::string("main_menu_end"));
        step(*menus, "Key.Return");  // select profile
        ASSERT_NE(settleOn<ProfileMenu>(*menus), nullptr);
        step(*menus, "Key.Return");  // the first slot
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, RequestState);
        EXPECT_EQ(requests[0].value, seen ? StateIngame : StateIntro);
        EXPECT_EQ(settings->getBool("Profile.SeenIntro"), seen);
        EXPECT_EQ(settings->getString("Menus.MainMenuScene"), "main_menu") << "reset when a game starts";
    }
}

TEST_F(FrontEndStateTest, AConfirmedQuitEndsTheProgram) {
    auto menus = readyMenus();
    for (int i = 0; i < 30; ++i) step(*menus);
    step(*menus, "Key.Escape");  // the quit question, yes highlighted
    EXPECT_EQ(opened("message_confirm"), 1u) << "the question is logged like any screen";
    for (int i = 0; i < 30; ++i) step(*menus);
    step(*menus, "Key.Return");
    stepUntil(*menus, [&] { return !requests.empty(); });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, RequestQuit);
    EXPECT_EQ(requests[0].value, 0);
}

TEST_F(FrontEndStateTest, LeavingReleasesTheMenuSetAndASetLetGoOfMeanwhileIsLoadedAgain) {
    auto menus = readyMenus();
    ASSERT_NE(components->spriteManagers->find(Menus::MenusSet), nullptr);
    menus.reset();
    EXPECT_EQ(components->spriteManagers->find(Menus::MenusSet), nullptr);

    // The game lets the interface set go when it ends; the menus load it again.
    components->spriteManagers->release(Menus::InterfaceSet);
    menus = readyMenus();
    EXPECT_NE(components->spriteManagers->find(Menus::MenusSet), nullptr);
    EXPECT_NE(components->spriteManagers->find(Menus::InterfaceSet), nullptr);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(FrontEndStateTest, OptionsAndCreditsHideTheTitleLogoAndTheMainMenuShowsItAgain) {
    auto menus = readyMenus();
    ASSERT_NE(menus->background(), nullptr);
    EXPECT_FALSE(menus->background()->logoHidden());
    menus->openOptions();
    EXPECT_NE(settleOn<OptionsUI>(*menus), nullptr);
    EXPECT_TRUE(menus->background()->logoHidden());
    step(*menus, "Key.Escape");
    EXPECT_NE(settleOn<MainMenu>(*menus), nullptr);
    EXPECT_FALSE(menus->background()->logoHidden());
}

class LogosTest : public FrontEndStateTest {
protected:
    // Steps until the state asks for the menus; how many steps that took, or -1.
    int stepsUntilRequest(Logos& logos) {
        int steps = 0;
        if (!stepUntil(logos, [&] { return ++steps, !requests.empty(); })) return -1;
        return steps;
    }
};

TEST_F(LogosTest, TheLogosPlayOnceThenTheMenusAreAskedForOnEveryStep) {
    Logos logos(request, *components);
    EXPECT_EQ(logos.logoScenes(), std::vector<std::string>{"logos"});
    ASSERT_NE(logos.currentLogo(), nullptr) << "the first scene starts at once";
    ASSERT_GT(stepsUntilRequest(logos), 60) << "three seconds of logo at 30 steps a second";
    EXPECT_TRUE(logos.currentLogo()->isFinished());
    EXPECT_EQ(requests[0].kind, RequestState);
    EXPECT_EQ(requests[0].value, StateMenus);
    step(logos);
    EXPECT_EQ(requests.size(), 2u) << "again until the state machine leaves";
}

TEST_F(LogosTest, AClickDuringTheFirstLogoLeadsToTheMenusOnlyOnceTheLoadersSpritesAreIn) {
    WorkerGate gate;
    gate.close();
    Logos logos(request, *components);
    input.pointerPressed({{320.0f, 180.0f}});
    step(logos);
    EXPECT_TRUE(logos.skipRequested());
    for (int i = 0; i < 10; ++i) step(logos);
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(logos.loaderReady());
    gate.open();
    ASSERT_GT(stepsUntilRequest(logos), 0);
    EXPECT_TRUE(logos.loaderReady());
    EXPECT_NE(components->spriteManagers->find("Menus/loader"), nullptr);
    EXPECT_EQ(logos.startedLogos(), 1) << "well before the first logo ended";
}

// A game data folder that is the sample data's with a Japanese table beside the others.
class JapaneseLogosTest : public LogosTest {
protected:
    void SetUp() override {
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::absolute("BundlePC")))
            if (entry.path().filename() != "Language")
                fs::create_directory_symlink(entry.path(), data.path() / entry.path().filename());
        fs::create_directories(data.path() / "Language");
        for (const char* table : {"en.csv", "de.csv"})
            fs::copy_file(fs::absolute("BundlePC/Language") / table, data.path() / "Language" / table);
        std::ofstream(data.path() / "Language" / "ja.csv") << "menu_select_profile\tはじめる\n";
        bundle = fs::current_path();
        fs::current_path(data.path());
        fs::create_directory_symlink(data.path(), data.path() / "BundlePC");
        LogosTest::SetUp();
    }
    void TearDown() override {
        LogosTest::TearDown();
        fs::current_path(bundle);
    }
    test::TempFolder data;
    fs::path bundle;
};

TEST_F(JapaneseLogosTest, TheJapaneseInterfacePlaysThePartnersLogoAfterOurs) {
    ASSERT_TRUE(localization->setLanguage("ja"));
    Logos logos(request, *components);
    EXPECT_EQ(logos.logoScenes(), (std::vector<std::string>{"logos", "logos_partner"}));
    ASSERT_GT(stepsUntilRequest(logos), 150) << "two logos of three seconds each";
    EXPECT_EQ(logos.startedLogos(), 2);
}

} // namespace
} // namespace zor
