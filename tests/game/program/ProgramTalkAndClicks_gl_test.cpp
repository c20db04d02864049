// The real program driven as a player drives it, for the keys and clicks of the menus and
// the talk box: pointing at a main-menu button highlights it, a click quicker than a frame
// presses a button, a talk hurried with accept goes on line by line, and one press of
// Escape leaves a talk without its shop. Each screen looked at is kept as
// "screenshots/talk-and-clicks-<nn>-<screen>.png" beside the tests.

#include "tests/game/program/PlayerFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

// The main menu's buttons in the 640 x 360 window, where a layout unit is a pixel: the
// layout stands at the window's centre, the buttons 30 apart below it.
constexpr int ButtonX = 320;
constexpr int OptionsY = 180 + 52;
constexpr int CreditsY = 180 + 82;

class TalkAndClicksTest : public PlayerTest {
protected:
    // Waits until the log holds one more of the line than `before`, for the game's time at
    // most.
    bool waitForAnother(GameProcess& game, const std::string& line, std::size_t before,
                        std::chrono::seconds timeout = 10s) {
        return waitUntilWithin(game, [&] { return logged(line) > before; }, timeout);
    }
    // Runs xdotool on the game's window with the arguments.
    void onWindow(const std::string& arguments) const {
        const std::string command = "DISPLAY=" + display.name() + " xdotool search --name '^Morrowdeep$' windowfocus " +
                                    arguments + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    // The mouse moved to the window position, no button down.
    void pointAt(int x, int y) const {
        onWindow("mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y));
    }
    // A left click with no pause between press and release, as a quick hand on a slow
    // machine gives: both reach the program before its next frame.
    void quickClickAt(int x, int y) const {
        onWindow("mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }

    // Presses accept in a talk and waits until the talk's log line says what the press did
    // (TalkUI's "Accept in <talk> showed whole line 1 of 2"); that line, empty when none
    // comes. The game's steps count, which run on while its time stands still.
    std::string accept(GameProcess& game) const {
        const std::string mark = "TalkUI Debug: Accept in ";
        const std::size_t before = logged(mark);
        pressKey("Return");
        waitForTrace([&](const TraceLine&) { return logged(mark) > before; }, 30s, &game);
        const std::string text = logText();
        const std::size_t at = text.rfind(mark);
        if (logged(mark) == before || at == std::string::npos) return std::string();
        return text.substr(at, text.find('\n', at) - at);
    }

    void keep(GameProcess& game, const std::string& screen) {
        keepFrame(game, "talk-and-clicks-" + numbered(screen), 1s);
    }
};

TEST_F(TalkAndClicksTest, PointingAQuickClickAndAHurriedTalk) {
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
    ASSERT_TRUE(pressUntilAnother(game, "Return", "Opened screen main menu")) << failureText();

    // Pointing at "Options" moves the highlight from "Play" there: accept opens the options.
    pointAt(ButtonX, OptionsY);
    waitGameTime(500ms, &game);
    keep(game, "main-menu-pointed-at-options");
    const std::size_t options = logged("Opened screen ui_options");
    const std::size_t claims = logged("Opened screen menu_save");
    pressKey("Return");
    EXPECT_TRUE(waitForAnother(game, "Opened screen ui_options", options)) << failureText();
    EXPECT_EQ(logged("Opened screen menu_save"), claims) << "accept went to the button pointed at";
    ASSERT_TRUE(pressUntilAnother(game, "Escape", "Opened screen main menu")) << failureText();

    // One quick click on "Credits", not repeated: it must not be lost.
    const std::size_t credits = logged("Opened screen menu_credits");
    quickClickAt(ButtonX, CreditsY);
    EXPECT_TRUE(waitForAnother(game, "Opened screen menu_credits", credits)) << failureText();
    keep(game, "credits-after-a-quick-click");
    // The skip key leaves the credits.
    ASSERT_TRUE(pressUntilAnother(game, "Escape", "Opened screen main menu")) << failureText();

    ASSERT_TRUE(playFromTheMenus(game, log()));
    // Wenna stands a few steps right of the arrival; her first talk has two lines.
    walkBy(game, "Right", 44);
    const std::size_t finished = logged("Finished conversation ");
    const std::size_t shops = logged("Opened screen menu_items");
    // "activate" until her talk opens. Then, while the game's time stands still, accept
    // until the talk goes on from its first line (a press may first show it whole, where a
    // busy machine left it half written), and once more: that press meets the second line
    // half written, as a hurried player's does, and shows it whole. With a key shared by
    // accept and skip, such a press ended the talk.
    const std::size_t talks = logged("Opened screen message_continue");
    const auto talking = [&] { return logged("Opened screen message_continue") > talks; };
    for (int attempt = 0; attempt < 20 && game.running() && !talking(); ++attempt) {
        // She strolls: after a press that found no one, a short stroke follows her, right
        // at first, then back, short of the hatch further right.
        if (attempt > 0) walkBy(game, attempt <= 5 || attempt > 15 ? "Right" : "Left", ShortStroke);
        pressKey("e");
        waitUntilWithin(game, talking, 2s);
    }
    ASSERT_TRUE(talking()) << failureText();
    std::string wentOn, secondLine;
    ASSERT_TRUE(whileTimeStandsStill(game, [&] {
        wentOn = accept(game);
        if (contains(wentOn, "showed whole line 1 ")) wentOn = accept(game);
        secondLine = accept(game);
    }));
    EXPECT_TRUE(contains(wentOn, "went on from line 1 of 2")) << wentOn << "\n" << failureText();
    EXPECT_TRUE(contains(secondLine, "showed whole line 2 of 2")) << secondLine << "\n" << failureText();
    waitGameTime(1500ms, &game);
    EXPECT_EQ(logged("Finished conversation "), finished) << "the hurried talk ended\n" << failureText();
    EXPECT_EQ(logged("Opened screen menu_items"), shops) << "the shop came before the talk was over";
    keep(game, "talk-hurried-with-accept");
    // One press of the skip key, whose cap shows over the talk, ends it, and the shop it
    // leads to stays closed: Escape leaves a talk. The pause menu that follows shows the
    // game went on with no shop in front.
    const std::size_t closedShops = logged("Closed the shop");
    pressKey("Escape");
    ASSERT_TRUE(waitForAnother(game, "Finished conversation ", finished)) << failureText();
    keep(game, "talk-left-with-escape");

    // Back to the menus and out: the quit question starts on "Yes".
    const std::size_t menus = logged("Opened screen main menu");
    ASSERT_TRUE(quitThroughPauseMenu(game, log())) << failureText();
    EXPECT_EQ(logged("Opened screen menu_items"), shops) << "Escape went on to the shop\n" << failureText();
    EXPECT_EQ(logged("Closed the shop"), closedShops) << failureText();
    ASSERT_TRUE(waitForAnother(game, "Opened screen main menu", menus, 60s)) << failureText();
    ASSERT_TRUE(pressUntilAnother(game, "Escape", "Opened screen message_confirm")) << failureText();
    keep(game, "quit-question");
    pressKey("Return");
    EXPECT_EQ(game.exitCode(60s), 0) << failureText();
    EXPECT_FALSE(contains(logText(), "Error")) << logText();
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

} // namespace
} // namespace zor::test
