// The real program played from a fresh user folder as a player does, screen by screen, by
// key presses alone: the only debug commands sent switch a subject's drawing for the picture
// checks, never the play, or stand the game's time still while a picture and the one without
// its subject are taken; the step trace tells where the miner is. Each screen is waited for by its log line and kept as
// "screenshots/<run>-<nn>-<screen>.png" beside the tests, for people to look at: a
// screenshot of the game's window taken from the X server, as a player's would be, while the
// game plays on.
//
// Each kept picture is judged by its subject (a screen, the level's view, a picture of the
// front end, the status display and the inventory): the subject changes at least a share of
// the frame against a frame taken with its drawing left out; a level's view shows the earth
// of its cells, which neither its backdrop nor the layers behind the cells have. The control
// runs start with the screens and the status display, or the level's view and the front
// end's pictures, left out, and there every check of those subjects must find them missing:
// a check that passes there proves nothing.

#include "tests/game/program/PlayerFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// Of the game's time: long enough for a ride by a lift or the teleporter to show in the log.
constexpr std::chrono::seconds RideTime = 10s;

// The town, in units: the hatch spans x 720 to 960 and the townsfolk stroll in stretches of
// their own, Wenna's ending at x 700, Crake's at 1195, Isolde's from 1245 on.
constexpr int WestOfTheHatch = 690;
constexpr int PastCrake = 1220;
// The mine's entry room: its top floor at y 120, the hole under the arrival a cell deep, its
// floor at 160; the shale under the top floor's dirt at y 280; the vein's foot in the old
// lift's chamber, whose floor is at y 920.
constexpr int TopFloor = 120;
constexpr int ArrivalHoleFloor = 160;
constexpr int Shale = 280;
constexpr int LiftChamberFloor = 920;

// What a kept picture shows, with the debug switch (of "game debug") that leaves its drawing
// out and the least share of the frame it changes against the frame without it. Measured
// once: the screens changed 0.05 (the main menu over the title scene) to 0.84 of the frame,
// 0.003 at most where left out (the title scene's and the town's own motion); the
// inventory's map 0.07; the level's view 0.32, 0.005 where left out; the logos 0.1.
enum class Subject { Screen, Level, Picture, Hud };
struct SubjectSwitch {
    const char* name;
    double leastShare;
};
SubjectSwitch switchOf(Subject subject) {
    switch (subject) {
    case Subject::Screen: return {"hideScreens", 0.02};
    case Subject::Level: return {"hideLevel", 0.15};
    case Subject::Picture: return {"hidePictures", 0.05};
    case Subject::Hud: return {"hideHud", 0.02};
    }
    return {"", 1.0};
}

// A subject's change against the frame without it leaves out the slow fade of a game-over
// that the frames' moments apart show.
constexpr int ChangeTolerance = 24;

// A play-through with the subjects whose drawing it leaves out from the start.
struct PlayRun {
    std::string name;
    std::set<Subject> hidden;

    std::vector<std::string> arguments() const {
        std::vector<std::string> switches;
        for (const Subject subject : hidden) switches.push_back(switchOf(subject).name);
        return switchFlips(switches);
    }
};
std::ostream& operator<<(std::ostream& out, const PlayRun& run) { return out << run.name; }

class PlayThroughTest : public PlayerTest, public ::testing::WithParamInterface<PlayRun> {
protected:
    // Back to the town's arrival, west of the hatch, by the mine's way up, out of the hole dug
    // beside the mine's arrival: for a walk whose "activate" took the hatch it was to pass.
    bool climbBackToTheArrival(GameProcess& game) {
        std::cout << "The walk took the hatch; back up by the mine's way up" << std::endl;
        return jumpOutOfTheArrivalsHole(game) && walkUntilLogged(game, "Left", "Entered shalebury at [start]");
    }
    // Out of the hole dug at the mine's arrival with a jump to the left, onto the room's top
    // floor.
    bool jumpOutOfTheArrivalsHole(GameProcess& game) {
        return holdKeysUntil(game, "Left space", [](const MinerPlace& at) { return at.y <= TopFloor && at.onTheGround(); },
                             30s);
    }
    // Whether the mine was entered since the count of its entries was `before`.
    bool wentDown(std::size_t before) const { return logged("Entered mine1 at") > before; }
    // Walks one way to Isolde and has her buy what is carried; false when no sale comes.
    bool sellTheHaul(GameProcess& game, const std::string& way) {
        const std::size_t sales = logged("Sold the goods carried for ");
        const auto sold = [&] { return logged("Sold the goods carried for ") > sales; };
        if (!walkUntilLogged(game, way, "Started conversation isolde_trade")) return false;
        keepScreen(game, Subject::Screen, "isolde");
        return pressUntilAnotherLogged(game, "Escape", "Finished conversation isolde_trade") &&
               waitUntilWithin(game, sold, 30s);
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
        ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen menu_items")) << failureText();
        keepScreen(game, Subject::Screen, "forge-" + upgrade);
        pressKeys(toRow);
        ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen message_confirm")) << failureText();
        keepChange(game, Subject::Screen, "forge-question-" + upgrade);
        pressKeys({"Return"});
        ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Closed the shop")) << failureText();
        const fs::path save = user.path() / "savegame_0.dat";
        const auto bought = [&] { return contains(readText(save), upgrade); };
        EXPECT_TRUE(game.waitUntil(bought, 10s) && bought())
            << upgrade << " was not bought\n" << failureText();
    }
    // Keeps the picture of the screen shown now, after its opening fade, as the walk's next:
    // its subject seen, not blank, and plainly unlike the screen before it.
    void keepScreen(GameProcess& game, Subject subject, const std::string& screen) { keep(game, subject, screen, 0.05); }
    // The same for a change within a screen (a selection, a line of talk): a small part of it.
    void keepChange(GameProcess& game, Subject subject, const std::string& name) { keep(game, subject, name, 0.002); }
    void keep(GameProcess& game, Subject subject, const std::string& screen, double leastChange) {
        const std::string name = GetParam().name + "-" + numbered(screen);
        // Past the screen's opening, the game's time stands still for the picture and the one
        // without its subject: both show one moment, however long a busy machine takes to
        // take them, and a screen that ends by itself (the logos) stays meanwhile.
        waitGameTime(1500ms, &game);
        std::optional<CapturedImage> frame;
        std::optional<CapturedImage> absent;
        whileTimeStandsStill(game, [&] {
            frame = keepFrame(game, name, 0ms);
            if (frame) absent = frameWithout(game, subject, name);
        });
        if (!frame || !absent) return;
        const SubjectSwitch subjectSwitch = switchOf(subject);
        const double share = changedShare(*frame, *absent, {}, ChangeTolerance);
        const std::string cells = subject == Subject::Level ? cellsMissing(*frame) : "";
        if (GetParam().hidden.count(subject) > 0) {
            EXPECT_LT(share, subjectSwitch.leastShare) << screen << " is seen where its drawing is left out";
            if (subject == Subject::Level) {
                EXPECT_NE(cells, "") << screen << ": the level's cells are seen where its drawing is left out";
            }
            std::cout << "[ CONTROL  ] " << screen << " found missing: " << share << " of the frame differs without it; "
                      << cells << std::endl;
            return;
        }
        EXPECT_GE(share, subjectSwitch.leastShare) << screen << " is not seen: too little differs without it";
        EXPECT_EQ(cells, "") << screen << ": the level's cells are not seen";
        // A control run leaves a frame blank or like the one before: there only the subjects count.
        if (!GetParam().hidden.empty()) return;
        EXPECT_LE(commonestColourShare(*frame), 0.9) << screen << " is blank";
        if (m_previous) {
            EXPECT_GT(changedShare(*m_previous, *frame), leastChange) << screen << " looks like the screen before";
        }
        m_previous = frame;
    }
    // A frame of the same moment, the game's time standing still, with the subject's drawing
    // left out: its switch flipped for the frame where the run draws it, as it is where the
    // run leaves it out, and a few steps drawn since.
    std::optional<CapturedImage> frameWithout(GameProcess& game, Subject subject, const std::string& name) {
        const bool drawn = GetParam().hidden.count(subject) == 0;
        if (drawn && !flipDrawingSwitches(game, {switchOf(subject).name})) return std::nullopt;
        waitSteps(game, 12);
        std::optional<CapturedImage> frame = keepFrame(game, name + "-without", 0ms);
        if (drawn) flipDrawingSwitches(game, {switchOf(subject).name});
        return frame;
    }

    std::optional<CapturedImage> m_previous;
};

TEST_P(PlayThroughTest, AFreshPlayerPlaysThroughEveryScreenAndQuits) {
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log(), GetParam().arguments());
    GameProcess& game = *running;
    ASSERT_TRUE(game.waitUntil([&] { return contains(logText(), "Started state Logos"); }, 120s)) << failureText();
    keepScreen(game, Subject::Picture, "logos");

    // The front end's changes log nothing until the next screen shows; the logos also end
    // by themselves, maybe before the key.
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Opened screen main menu", 1, 8s)) << failureText();
    keepScreen(game, Subject::Screen, "main-menu");
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Opened screen menu_save", 1, 8s)) << failureText();
    keepScreen(game, Subject::Screen, "slots");
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Started state Intro", 1, 8s)) << failureText();
    keepScreen(game, Subject::Picture, "intro");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Entered shalebury at [start]")) << failureText();
    keepScreen(game, Subject::Level, "town");

    // The pause menu opens on "continue".
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_pause")) << failureText();
    keepScreen(game, Subject::Screen, "pause");
    pressKeys({"Return"});
    // Wenna strolls a few steps to the right of the arrival; her talk, read through, ends in
    // her shop.
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Opened screen message_continue")) << failureText();
    keepScreen(game, Subject::Screen, "wenna");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen menu_items")) << failureText();
    keepScreen(game, Subject::Screen, "shop");

    // Browsing down to her lamps; a fresh player cannot pay for them yet, and Wenna says so.
    pressKeys({"Down"});
    keepChange(game, Subject::Screen, "shop-browse");
    pressKeys({"Return"});
    keepChange(game, Subject::Screen, "shop-refusal");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Closed the shop")) << failureText();

    // The mine's hatch lies right of Wenna, flush with the square. The first step onto it
    // has Crake call the newcomer back and hand over ladders, saying why, before the press
    // there leads down.
    ASSERT_TRUE(walkToCrakesLadders(game, 1200ms)) << failureText();
    keepScreen(game, Subject::Screen, "crake-ladders");
    ASSERT_TRUE(leaveTalk(game)) << failureText();
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    keepScreen(game, Subject::Level, "mine");

    // Digging: a direction held with "attack" breaks the ore in the floor under the arrival
    // (one cell, a hole the player can jump out of), then the ore beside the hole, which ends
    // at rock.
    ASSERT_TRUE(holdKeysUntil(game, "Down j", [](const MinerPlace& at) {
        return at.y >= ArrivalHoleFloor && at.onTheGround();
    })) << "the miner never stood in the hole under the arrival: " << describe(minerPlace()) << "\n" << failureText();
    ASSERT_TRUE(holdKeysUntilStill(game, "Right j")) << failureText();
    keepChange(game, Subject::Level, "dig");
    // The inventory bar takes a slot selection; a step moves it along.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "i", "Opened screen ui_inventory_mk2")) << failureText();
    keepChange(game, Subject::Hud, "inventory");
    pressKeys({"Right"});
    keepChange(game, Subject::Hud, "inventory-step");
    pressKeys({"Escape"});

    // Out of the hole (one cell deep, over rock) with a jump to the left, and along the top
    // of the room to the way up at its left end.
    ASSERT_TRUE(jumpOutOfTheArrivalsHole(game)) << describe(minerPlace()) << "\n" << failureText();
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Entered shalebury at")) << failureText();
    keepScreen(game, Subject::Level, "town-again");

    // Isolde stands at the far end of the square, past the hatch (walked over without
    // "activate") and the others; her talk ends in the sale of the ore carried. Where the
    // walk's "activate" took the hatch instead, back up to the arrival and again.
    bool sold = false;
    for (int attempt = 0; attempt < 3 && !sold; ++attempt) {
        const std::size_t descents = logged("Entered mine1 at");
        holdKeysUntil(game, "Right", [](const MinerPlace& at) { return at.x >= PastCrake; });
        sold = sellTheHaul(game, "Right");
        if (!sold && (!wentDown(descents) || !climbBackToTheArrival(game))) break;
    }
    ASSERT_TRUE(sold) << failureText();
    keepScreen(game, Subject::Level, "sale");

    // Back west over the hatch (walked over without "activate") to Wenna: with the money of
    // the sale her ladders, two rows down, are bought.
    holdKeysUntil(game, "Left", [](const MinerPlace& at) { return at.x <= WestOfTheHatch; });
    const std::size_t descents = logged("Entered mine1 at");
    bool metWenna = walkUntilLogged(game, "Left", "Started conversation wenna");
    // She strolls a few steps right of the arrival.
    if (!metWenna && wentDown(descents))
        metWenna = climbBackToTheArrival(game) && walkUntilLogged(game, "Right", "Started conversation wenna");
    ASSERT_TRUE(metWenna) << failureText();
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen menu_items")) << failureText();
    keepScreen(game, Subject::Screen, "shop-again");
    pressKeys({"Down", "Down"});
    keepChange(game, Subject::Screen, "shop-browse-ladders");
    // Asked for, as every purchase is; "Yes" buys.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen message_confirm")) << failureText();
    pressKeys({"Return"});
    // A purchase changes only the cash and the ladders' count on screen (the tool bar holds
    // Crake's ladders already): a few dozen pixels.
    keep(game, Subject::Screen, "shop-bought", 0.00005);
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Closed the shop")) << failureText();

    // Down the hatch, right of Wenna, for the vein: out of the hole dug at the arrival, left
    // over the loose ore to the wall by the way up, down to the shale, along it to the shale
    // pillar and down the vein cell by cell into the old lift's chamber. Each dig ends at
    // stone the blunt pick only sparks on, however long its keys are held.
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    keepScreen(game, Subject::Level, "mine-for-the-vein");
    ASSERT_TRUE(jumpOutOfTheArrivalsHole(game)) << describe(minerPlace()) << "\n" << failureText();
    ASSERT_TRUE(holdKeysUntilStill(game, "Left")) << failureText();
    ASSERT_TRUE(holdKeysUntil(game, "Down j", [](const MinerPlace& at) { return at.y >= Shale && at.onTheGround(); }))
        << "the miner never stood on the shale: " << describe(minerPlace()) << "\n" << failureText();
    ASSERT_TRUE(holdKeysUntilStill(game, "Right j")) << failureText();
    ASSERT_TRUE(holdKeysUntil(game, "Down j", [](const MinerPlace& at) {
        return at.y >= LiftChamberFloor && at.onTheGround();
    }, 300s)) << "the miner never stood in the lift's chamber: " << describe(minerPlace()) << "\n" << failureText();
    keepChange(game, Subject::Level, "lift-chamber");
    // The lift carries the haul up to the town's teleporter at the east end of the square;
    // Isolde buys it, and Brannoc, west past Crake, sharpens the pick: his first row.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "e", "Entered shalebury at", RideTime)) << failureText();
    keepScreen(game, Subject::Level, "teleporter");
    ASSERT_TRUE(sellTheHaul(game, "Left")) << failureText();
    buyAtTheForge(game, "Left", {}, "pickaxe_pre");
    if (HasFatalFailure()) return;

    // Back east past Crake and Isolde to the square's east wall, and from there back to the
    // teleporter, which leads down to the lift. The sharpened pick breaks the silver seam in
    // the shale beside the lift (the dig ends at the room's wall), and back at the chamber's
    // other wall the lift is in reach again; it carries the silver up. The sale passes the
    // first experience level, at which the forge lists the drill, a row under the pick's
    // next tier.
    ASSERT_TRUE(holdKeysUntilStill(game, "Right")) << failureText();
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Entered mine1 at", RideTime)) << failureText();
    keepScreen(game, Subject::Level, "lift-again");
    ASSERT_TRUE(holdKeysUntilStill(game, "Left j")) << failureText();
    keepChange(game, Subject::Level, "silver-seam");
    ASSERT_TRUE(holdKeysUntilStill(game, "Right")) << failureText();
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
    keepScreen(game, Subject::Screen, "options");
    pressKeys({"Down", "Return", "Left", "Left", "Left", "Escape"});
    keepChange(game, Subject::Screen, "options-volume");
    // The languages (the options' last entry): German, then English again.
    pressKeys({"Up", "Up"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen ui_language")) << failureText();
    keepScreen(game, Subject::Screen, "languages");
    pressKeys({"Right", "Return"});
    keepChange(game, Subject::Screen, "languages-de");
    pressKeys({"Left", "Return"});
    keepChange(game, Subject::Screen, "languages-en");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_options")) << failureText();
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_pause")) << failureText();
    keepScreen(game, Subject::Screen, "pause-after-options");
    pressKeys({"Escape"});

    // Down the hatch again, west of the forge, and there the pause menu's self-destruct (two
    // steps down from "continue"), confirmed.
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Entered mine1 at [start]")) << failureText();
    keepScreen(game, Subject::Level, "mine-again");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_pause")) << failureText();
    pressKeys({"Down", "Down"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen message_confirm")) << failureText();
    keepScreen(game, Subject::Screen, "self-destruct-question");
    pressKeys({"Left"});
    // The game-over box comes once its banner has shown, and its "continue" leads back to
    // the town's arrival.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen message_gameover")) << failureText();
    keepScreen(game, Subject::Screen, "game-over");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Entered shalebury at [start]")) << failureText();
    keepScreen(game, Subject::Level, "town-after-game-over");

    // Back to the menus the player's way: the pause menu's main-menu button and "yes".
    ASSERT_TRUE(quitThroughPauseMenu(game, log())) << failureText();
    ASSERT_TRUE(game.waitUntil([&] { return logged("Opened screen main menu") >= 2; }, 60s))
        << failureText();
    keepScreen(game, Subject::Screen, "main-menu-again");

    // The credits: the third of the main menu's buttons, left with the skip key.
    pressKeys({"Down", "Down"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen menu_credits")) << failureText();
    keepScreen(game, Subject::Screen, "credits");
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen main menu")) << failureText();
    keepScreen(game, Subject::Screen, "main-menu-after-credits");

    // Quit, confirmed with "yes" (the left answer).
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen message_confirm")) << failureText();
    keepScreen(game, Subject::Screen, "quit-confirmation");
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

INSTANTIATE_TEST_SUITE_P(Subjects, PlayThroughTest,
                         ::testing::Values(PlayRun{"Drawn", {}},
                                           PlayRun{"ScreensHidden", {Subject::Screen, Subject::Hud}},
                                           PlayRun{"ViewsHidden", {Subject::Level, Subject::Picture}}),
                         [](const ::testing::TestParamInfo<PlayRun>& info) { return info.param.name; });

} // namespace
} // namespace zor::test
