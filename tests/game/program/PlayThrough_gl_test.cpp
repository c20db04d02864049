// The real program played from a fresh user folder as a player does, screen by screen, by
// key presses alone: no debug command is sent. Each screen is waited for by its log line and
// kept as "screenshots/<nn>-<screen>.png" beside the tests, for people to look at: a
// screenshot of the game's window taken from the X server, as a player's would be, while the
// game plays on.

#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zor::test {
namespace {

// The share of pixels (0..1) of the commonest colour: a blank frame is nearly all one colour.
double commonestColourShare(const CapturedImage& frame) {
    std::map<std::uint32_t, std::size_t> counts;
    const std::size_t pixels = frame.pixels.size() / 4;
    std::size_t most = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t colour = std::uint32_t(frame.pixels[i * 4]) | std::uint32_t(frame.pixels[i * 4 + 1]) << 8 |
                                     std::uint32_t(frame.pixels[i * 4 + 2]) << 16;
        most = std::max(most, ++counts[colour]);
    }
    return pixels == 0 ? 1.0 : double(most) / double(pixels);
}

// The share of pixels (0..1) that differ between two frames of one size.
double changedShare(const CapturedImage& a, const CapturedImage& b) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    const std::size_t pixels = a.pixels.size() / 4;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < pixels; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            if (a.pixels[i * 4 + c] != b.pixels[i * 4 + c]) {
                ++changed;
                break;
            }
    return pixels == 0 ? 0.0 : double(changed) / double(pixels);
}

// Long enough for a ride by a lift or the teleporter to show in the log on a busy machine.
constexpr std::chrono::seconds RideTime = 10s;

class PlayThroughTest : public ProgramTest {
protected:
    // Presses the key until the log holds the line `times` times; false when it never does.
    // A press is repeated only once the program has logged nothing for the patience: a press
    // it took may take long to show its screen on a busy machine (the logos' fade, a menu's
    // outro), and a second press would reach that screen and go on past it. A conversation's
    // skip wants its second press within 3 s, hence the short patience by default.
    bool pressUntilLoggedTimes(GameProcess& game, const std::string& key, const std::string& line, std::size_t times,
                               std::chrono::seconds patience = 2s) {
        const auto done = [&] { return logged(line) >= times; };
        for (int attempt = 0; attempt < 30 && game.running() && !done(); ++attempt) {
            pressKey(key);
            std::size_t size = logText().size();
            for (int quiet = 0; quiet < 10 && !done(); ++quiet) {
                game.waitUntil(done, patience);
                if (logText().size() == size) break;
                size = logText().size();
            }
        }
        return done();
    }
    // The same until the log holds one more of the line than before.
    bool pressUntilAnotherLogged(GameProcess& game, const std::string& key, const std::string& line,
                                 std::chrono::seconds patience = 2s) {
        return pressUntilLoggedTimes(game, key, line, logged(line) + 1, patience);
    }
    // Walks one way ("Left" or "Right") in short strokes, trying "activate" after each,
    // until the log holds the line (as a door, an exit or the one townsperson wanted leads
    // on). A talk with anyone else met on the way is left, and their shop too, and a longer
    // stroke then takes the player past them: a townsperson strolling the same way stays the
    // nearest for short strokes. After a sweep of strokes without the line the walk turns
    // back, as the townsperson wanted may have strolled past behind the player. After each
    // "activate" the line has `answer` to come: a ride's fade and the next level's building
    // take seconds, and a press made meanwhile is taken on the pad the ride arrives at, which
    // rides back. False when the line never comes.
    bool walkUntilLogged(GameProcess& game, const std::string& way, const std::string& line,
                         std::chrono::seconds answer = 1s) {
        const std::size_t before = logged(line);
        const auto arrived = [&] { return logged(line) > before; };
        std::string key = way;
        std::chrono::milliseconds stroke = 120ms;
        for (int attempt = 0; attempt < 80 && game.running() && !arrived(); ++attempt) {
            if (attempt > 0 && attempt % 20 == 0) key = key == "Right" ? "Left" : "Right";
            const std::size_t talks = logged("Started conversation ");
            holdKey(key, stroke);
            pressKey("e");
            game.waitUntil(arrived, answer);
            const bool metAnother = !arrived() && logged("Started conversation ") > talks;
            if (metAnother && !leaveTalk(game)) return false;
            stroke = metAnother ? 500ms : 120ms;
        }
        return arrived();
    }
    // Skips the talk shown and closes the shop it may end in; false when either stays. The
    // skip is pressed twice in one go: the second press must follow within 3 s, which
    // separate presses on a busy machine miss.
    bool leaveTalk(GameProcess& game) {
        const std::size_t shops = logged("Opened screen menu_items");
        if (!pressUntilAnotherLogged(game, "--delay 300 Escape Escape", "Finished conversation ")) return false;
        if (game.waitUntil([&] { return logged("Opened screen menu_items") > shops; }, 3s) &&
            logged("Opened screen menu_items") > shops)
            return pressUntilAnotherLogged(game, "Escape", "Closed the shop");
        return true;
    }
    // Walks one way to Isolde and has her buy what is carried; false when no sale comes.
    bool sellTheHaul(GameProcess& game, const std::string& way) {
        const std::size_t sales = logged("Sold the goods carried for ");
        const auto sold = [&] { return logged("Sold the goods carried for ") > sales; };
        if (!walkUntilLogged(game, way, "Started conversation isolde_trade")) return false;
        keepScreen(game, "isolde");
        return pressUntilAnotherLogged(game, "--delay 300 Escape Escape", "Finished conversation isolde_trade") &&
               game.waitUntil(sold, 30s) && sold();
    }
    // The money of every sale so far, as the log tells it.
    int moneySold() const {
        const std::string text = logText();
        const std::string line = "Sold the goods carried for ";
        int sold = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            sold += std::atoi(text.c_str() + at + line.size());
        return sold;
    }
    // Walks one way to Brannoc and buys the upgrade on the forge's row the keys lead to, after
    // its question; the purchase shows in the save the shop's close writes.
    void buyAtTheForge(GameProcess& game, const std::string& way, std::initializer_list<const char*> toRow,
                       const std::string& upgrade) {
        ASSERT_TRUE(walkUntilLogged(game, way, "Started conversation brannoc")) << failureText();
        ASSERT_TRUE(pressUntilAnotherLogged(game, "--delay 300 Escape Escape", "Opened screen menu_items"))
            << failureText();
        keepScreen(game, "forge-" + upgrade);
        pressKeys(toRow);
        ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen message_confirm")) << failureText();
        keepChange(game, "forge-question-" + upgrade);
        pressKeys({"Return"});
        ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Closed the shop")) << failureText();
        const fs::path save = user.path() / "savegame_0.dat";
        const auto bought = [&] { return contains(readText(save), upgrade); };
        EXPECT_TRUE(game.waitUntil(bought, 10s) && bought())
            << upgrade << " was not bought\n" << failureText();
    }
    // Presses the keys once each, a moment apart, for changes within a screen.
    void pressKeys(std::initializer_list<const char*> keys) const {
        for (const char* key : keys) {
            pressKey(key);
            std::this_thread::sleep_for(600ms);
        }
    }

    // Keeps the picture of the screen shown now, after its opening fade, as the walk's next:
    // not blank, and plainly unlike the screen before it.
    void keepScreen(GameProcess& game, const std::string& screen) { keep(game, screen, 0.05); }
    // The same for a change within a screen (a selection, a line of talk): a small part of it.
    void keepChange(GameProcess& game, const std::string& name) { keep(game, name, 0.002); }
    void keep(GameProcess& game, const std::string& screen, double leastChange) {
        const std::optional<CapturedImage> frame = keepFrame(game, numbered(screen));
        if (!frame) return;
        EXPECT_LE(commonestColourShare(*frame), 0.9) << screen << " is blank";
        if (m_previous) {
            EXPECT_GT(changedShare(*m_previous, *frame), leastChange) << screen << " looks like the screen before";
        }
        m_previous = frame;
    }

    std::optional<CapturedImage> m_previous;
};

TEST_F(PlayThroughTest, AFreshPlayerPlaysThroughEveryScreenAndQuits) {
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_TRUE(game.waitUntil([&] { return contains(logText(), "Started state Logos"); }, 120s)) << failureText();
    keepScreen(game, "logos");

    // The front end's changes log nothing until the next screen shows; the logos also end
    // by themselves, maybe before the key.
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Opened screen main menu", 1, 8s)) << failureText();
    keepScreen(game, "main-menu");
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Opened screen menu_save", 1, 8s)) << failureText();
    keepScreen(game, "slots");
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Started state Intro", 1, 8s)) << failureText();
    keepScreen(game, "intro");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Entered shalebury at [start]")) << failureText();
    keepScreen(game, "town");

    // The pause menu opens on "continue".
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_pause")) << failureText();
    keepScreen(game, "pause");
    pressKeys({"Return"});
    // Wenna strolls a few steps to the right of the arrival; her talk ends in her shop.
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Opened screen message_continue")) << failureText();
    keepScreen(game, "wenna");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "--delay 300 Escape Escape", "Opened screen menu_items")) << failureText();
    keepScreen(game, "shop");

    // Browsing down to her lamps; a fresh player cannot pay for them yet, and Wenna says so.
    pressKeys({"Down"});
    keepChange(game, "shop-browse");
    pressKeys({"Return"});
    keepChange(game, "shop-refusal");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Closed the shop")) << failureText();

    // The mine's hatch lies right of Wenna, flush with the square. The first step onto it
    // has Crake call the newcomer back and hand over ladders, saying why, before the press
    // there leads down.
    // The walk there may already reach the hatch, whose talk then opens during the hold.
    const auto ladderTalks = [&] { return logged("Started conversation crake_ladders"); };
    const std::size_t ladderTalksBefore = ladderTalks();
    holdKey("Right", 1200ms);
    if (!game.waitUntil([&] { return ladderTalks() > ladderTalksBefore; }, 2s)) {
        ASSERT_TRUE(walkUntilLogged(game, "Right", "Started conversation crake_ladders")) << failureText();
    }
    keepScreen(game, "crake-ladders");
    ASSERT_TRUE(leaveTalk(game)) << failureText();
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    keepScreen(game, "mine");

    // Digging: a direction held with "attack" breaks the ore in the floor under the arrival
    // (briefly: one cell, a hole the player can jump out of), then the ore beside the hole.
    holdKeys("Down j", 250ms);
    holdKeys("Right j", 1000ms);
    keepChange(game, "dig");
    // The inventory bar takes a slot selection; a step moves it along.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "i", "Opened screen ui_inventory_mk2")) << failureText();
    keepChange(game, "inventory");
    pressKeys({"Right"});
    keepChange(game, "inventory-step");
    pressKeys({"Escape"});

    // Out of the hole (one cell deep, over rock) with a jump to the left, and along the top
    // of the room to the way up at its left end.
    holdKeys("Left space", 500ms);
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Entered shalebury at")) << failureText();
    keepScreen(game, "town-again");

    // Isolde stands at the far end of the square, past the hatch (walked over without
    // "activate") and the others; her talk ends in the sale of the ore carried.
    holdKey("Right", 4500ms);
    ASSERT_TRUE(sellTheHaul(game, "Right")) << failureText();
    keepScreen(game, "sale");

    // Back west over the hatch (walked over without "activate") to Wenna: with the money of
    // the sale her ladders, two rows down, are bought.
    holdKey("Left", 5000ms);
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Started conversation wenna")) << failureText();
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen menu_items")) << failureText();
    keepScreen(game, "shop-again");
    pressKeys({"Down", "Down"});
    keepChange(game, "shop-browse-ladders");
    pressKeys({"Return"});
    // A purchase changes only the cash and the ladders' count on screen (the tool bar holds
    // Crake's ladders already): a few dozen pixels.
    keep(game, "shop-bought", 0.00005);
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Closed the shop")) << failureText();

    // Down the hatch, right of Wenna, for the vein: out of the hole dug at the arrival, left
    // over the loose ore to the wall by the way up, down to the shale, along it to the shale
    // pillar and down the vein cell by cell into the old lift's chamber. Each dig ends at
    // stone the blunt pick only sparks on, however long its keys are held.
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    keepScreen(game, "mine-for-the-vein");
    holdKeys("Left space", 600ms);
    holdKey("Left", 3000ms);
    holdKeys("Down j", 6000ms);
    holdKeys("Right j", 8000ms);
    holdKeys("Down j", 20000ms);
    keepChange(game, "lift-chamber");
    // The lift carries the haul up to the town's teleporter at the east end of the square;
    // Isolde buys it, and Brannoc, west past Crake, sharpens the pick: his first row.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "e", "Entered shalebury at", RideTime)) << failureText();
    keepScreen(game, "teleporter");
    ASSERT_TRUE(sellTheHaul(game, "Left")) << failureText();
    buyAtTheForge(game, "Left", {}, "pickaxe_pre");
    if (HasFatalFailure()) return;

    // Back east past Crake and Isolde to the square's east wall, and from there most of the
    // way back to the teleporter (the walk covers some 110 pixels a second), which leads
    // down to the lift. The sharpened pick breaks the silver seam in the shale beside the
    // lift (the dig ends at the room's wall), and a step back from the chamber's other wall
    // the lift is in reach again; it carries the silver up. The sale passes the first
    // experience level, at which the forge lists the drill, a row under the pick's next tier.
    holdKey("Right", 6000ms);
    holdKey("Left", 700ms);
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Entered mine1 at", RideTime)) << failureText();
    keepScreen(game, "lift-again");
    holdKeys("Left j", 10000ms);
    keepChange(game, "silver-seam");
    holdKey("Right", 3000ms);
    holdKey("Left", 250ms);
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Entered shalebury at", RideTime)) << failureText();
    ASSERT_TRUE(sellTheHaul(game, "Left")) << failureText();
    EXPECT_GE(moneySold(), 100) << failureText();
    buyAtTheForge(game, "Left", {"Down"}, "drill_1");
    if (HasFatalFailure()) return;

    // The options of the pause menu (its first button, a step down from "continue"): the
    // sound volume lowered three steps.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_pause")) << failureText();
    pressKeys({"Down"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen ui_options")) << failureText();
    keepScreen(game, "options");
    pressKeys({"Down", "Return", "Left", "Left", "Left", "Escape"});
    keepChange(game, "options-volume");
    // The languages (the options' last entry): German, then English again.
    pressKeys({"Up", "Up"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen ui_language")) << failureText();
    keepScreen(game, "languages");
    pressKeys({"Right", "Return"});
    keepChange(game, "languages-de");
    pressKeys({"Left", "Return"});
    keepChange(game, "languages-en");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_options")) << failureText();
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_pause")) << failureText();
    keepScreen(game, "pause-after-options");
    pressKeys({"Escape"});

    // Down the hatch again, west of the forge, and there the pause menu's self-destruct (two
    // steps down from "continue"), confirmed.
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Entered mine1 at [start]")) << failureText();
    keepScreen(game, "mine-again");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_pause")) << failureText();
    pressKeys({"Down", "Down"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen message_confirm")) << failureText();
    keepScreen(game, "self-destruct-question");
    pressKeys({"Left"});
    // The game-over box comes once its banner has shown, and its "continue" leads back to
    // the town's arrival.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen message_gameover")) << failureText();
    keepScreen(game, "game-over");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Entered shalebury at [start]")) << failureText();
    keepScreen(game, "town-after-game-over");

    // Back to the menus the player's way: the pause menu's main-menu button and "yes".
    ASSERT_TRUE(quitThroughPauseMenu(game, log())) << failureText();
    ASSERT_TRUE(game.waitUntil([&] { return logged("Opened screen main menu") >= 2; }, 60s))
        << failureText();
    keepScreen(game, "main-menu-again");

    // The credits: the third of the main menu's buttons, left with the skip key.
    pressKeys({"Down", "Down"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen menu_credits")) << failureText();
    keepScreen(game, "credits");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen main menu")) << failureText();
    keepScreen(game, "main-menu-after-credits");

    // Quit, confirmed with "yes" (the left answer).
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen message_confirm")) << failureText();
    keepScreen(game, "quit-confirmation");
    pressKeys({"Left", "Return"});
    EXPECT_EQ(game.exitCode(120s), 0) << failureText();

    // The slot remembers the intro it has seen and its game the ladders bought; the session
    // the slot's one death and the experience of the sale; the settings the window, the
    // language and the volume.
    std::string folder;
    for (const fs::path& file : filesIn(user.path())) folder += file.filename().string() + "\n";
    EXPECT_TRUE(contains(readText(user.path() / "profile_0.xml"), "Profile.SeenIntro")) << folder;
    EXPECT_TRUE(contains(readText(user.path() / "savegame_0.dat"), "ladder")) << folder;
    const std::string session = readText(user.path() / "session.xml");
    const std::size_t firstSlot = session.find("<Profile>");
    ASSERT_NE(firstSlot, std::string::npos) << folder << session;
    EXPECT_EQ(session.find("<Exists>true</Exists>"), session.find("<Exists>", firstSlot)) << session;
    EXPECT_EQ(session.find("<NrDeaths>1</NrDeaths>"), session.find("<NrDeaths>", firstSlot)) << session;
    const std::string experienceTag = "<TotalExperience>";
    const std::size_t experience = session.find(experienceTag, firstSlot);
    ASSERT_NE(experience, std::string::npos) << session;
    EXPECT_GT(std::atoi(session.c_str() + experience + experienceTag.size()), 0) << session;
    const std::string settings = readText(user.path() / "settings.xml");
    EXPECT_TRUE(contains(settings, "Screen.WindowSize")) << settings;
    EXPECT_TRUE(contains(settings, "<Setting Key=\"Language.Custom\" Value=\"en\"/>")) << settings;
    // Three steps of a tenth down from the 0.8 of a fresh folder.
    const std::string volumeKey = "<Setting Key=\"SoundVolume\" Value=\"";
    const std::size_t volume = settings.find(volumeKey);
    ASSERT_NE(volume, std::string::npos) << settings;
    EXPECT_NEAR(std::atof(settings.c_str() + volume + volumeKey.size()), 0.5, 0.001) << settings;
    EXPECT_FALSE(contains(logText(), "Error")) << logText();
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

} // namespace
} // namespace zor::test
