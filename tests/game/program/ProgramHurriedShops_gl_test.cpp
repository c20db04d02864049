// The real program's shops as a new player meets them, hurrying the shopkeeper's talk with
// Return: the presses made for the talk, on until the shop's intro is well under way, buy
// nothing, and a press once the shop has opened still asks, and "Yes" buys, at each shop
// alike. Each screen looked at is kept as "screenshots/hurried-shop-<keeper>-<nn>-<screen>.png"
// beside the tests.

#include "tests/game/program/PlayerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zor::test {
namespace {

struct Keeper {
    const char* name;
    // Beside the keeper in the town.
    const char* start;
    const char* language;
    // The keys that select the row bought on purpose, from the first row.
    std::vector<const char*> toRow;
    // Its upgrade's name, as the save file holds it.
    const char* upgrade;
};

void PrintTo(const Keeper& keeper, std::ostream* out) { *out << keeper.name; }

class HurriedShopTest : public PlayerTest, public ::testing::WithParamInterface<Keeper> {
protected:
    fs::path save() const { return user.path() / "savegame_0.dat"; }


    // Return every twenty steps of the game (a third of a second on an idle machine, and as
    // many presses a step on a busy one) from the talk's first line on, through the talk's
    // end, until the shop has come; then twice more while the game stands still in the shop's
    // intro, so that the presses fall in it however late a busy machine delivers them. The
    // game runs at a quarter of its speed meanwhile, so that the intro (a quarter of a
    // second) spans many frames and the game stands still within it. Whether the shop came
    // and its intro still played while the game stood still.
    bool hurryIntoTheShop(GameProcess& game) {
        const std::size_t shops = logged("Opened screen menu_items");
        const std::size_t idle = logged("Screen menu_items idle");
        const auto opened = [&] { return logged("Opened screen menu_items") > shops; };
        flipDebugSwitch(game, "system", "slowMo");
        for (int press = 0; press < 200 && game.running() && !opened(); ++press) {
            pressKey("Return");
            waitSteps(game, 20);
        }
        flipDebugSwitch(game, "system", "still");
        const bool inTheIntro = opened() && logged("Screen menu_items idle") == idle;
        for (int press = 0; press < 2; ++press) {
            pressKey("Return");
            waitSteps(game, 12);
        }
        flipDebugSwitch(game, "system", "still");
        flipDebugSwitch(game, "system", "slowMo");
        return inTheIntro;
    }
    void keep(GameProcess& game, const std::string& screen) {
        keepFrame(game, "hurried-shop-" + std::string(GetParam().name) + "-" + numbered(screen));
    }
};

TEST_P(HurriedShopTest, PressesMadeForTheTalkBuyNothingALaterPressStillBuys) {
    const Keeper& keeper = GetParam();
    user.write("settings.xml", std::string("<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/>") +
                                   "<Setting Key=\"Language.Custom\" Value=\"" + keeper.language +
                                   "\"/></Settings>");
    std::vector<std::string> arguments = traceSwitch();
    arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0", "-set", "Debug.SetLevel", "shalebury", "-set",
                                       "Debug.ForceStartPosition", keeper.start});
    GameProcess game(fs::current_path(), environment(), arguments, errors(), log());
    ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
    ASSERT_TRUE(playFromTheMenus(game, log()));
    // Money for everything the shop shows, so that any press that reaches it buys.
    ASSERT_TRUE(flipDebugSwitch(game, "game", "cash"));
    const std::string talk = std::string("Started conversation ") + keeper.name;

    ASSERT_TRUE(pressUntilAnother(game, "e", talk)) << failureText();
    const std::size_t questions = logged("Opened screen message_confirm");
    const std::size_t idle = logged("Screen menu_items idle");
    ASSERT_TRUE(hurryIntoTheShop(game)) << "the talk never ended in the shop, or its intro was over before the game "
                                           "stood still\n"
                                        << failureText();
    // Past the intro, where a hurried press would have been taken.
    ASSERT_TRUE(waitUntilWithin(game, [&] { return logged("Screen menu_items idle") > idle; }, 10s)) << failureText();
    keep(game, "after-the-hurry");
    EXPECT_EQ(logged("Opened screen message_confirm"), questions) << "a hurried press asked to buy";
    ASSERT_TRUE(pressUntilAnother(game, "Escape", "Closed the shop")) << failureText();
    waitGameTime(1s, &game);
    EXPECT_FALSE(fs::exists(save())) << "a hurried press bought: the shop saved as it closed";

    // The shop again, its talk read through, and the row bought once the shop has opened.
    ASSERT_TRUE(pressUntilAnother(game, "e", talk)) << failureText();
    const std::size_t idleBefore = logged("Screen menu_items idle");
    ASSERT_TRUE(pressUntilAnother(game, "Return", "Opened screen menu_items")) << failureText();
    ASSERT_TRUE(waitUntilWithin(game, [&] { return logged("Screen menu_items idle") > idleBefore; }, 10s))
        << failureText();
    for (const char* key : keeper.toRow) {
        pressKey(key);
        waitGameTime(600ms, &game);
    }
    ASSERT_TRUE(pressUntilAnother(game, "Return", "Opened screen message_confirm")) << failureText();
    keep(game, "question");
    pressKey("Return");
    keep(game, "bought");
    ASSERT_TRUE(pressUntilAnother(game, "Escape", "Closed the shop")) << failureText();
    EXPECT_TRUE(game.waitUntil([&] { return fs::exists(save()); }, 10s) && fs::exists(save())) << failureText();
    EXPECT_TRUE(contains(readText(save()), keeper.upgrade)) << keeper.upgrade << " was not bought";

    ASSERT_TRUE(quitThroughPauseMenu(game, log())) << failureText();
    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(120s), 0) << failureText();
    EXPECT_FALSE(contains(logText(), "Error")) << logText();
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

// Brannoc's first row is the pick; Wenna's ladders are two rows down. Wenna's shop is seen
// in German.
INSTANTIATE_TEST_SUITE_P(Keepers, HurriedShopTest,
                         ::testing::Values(Keeper{"brannoc", "1000;320", "en", {}, "pickaxe_pre"},
                                           Keeper{"wenna", "580;320", "de", {"Down", "Down"}, "ladder"}),
                         [](const ::testing::TestParamInfo<Keeper>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zor::test
