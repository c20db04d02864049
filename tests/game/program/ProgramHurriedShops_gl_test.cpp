// The real program's shops as a new player meets them, hurrying the shopkeeper's talk with
// Return: the presses made for the talk, on until the shop's intro is well under way, buy
// nothing, and a press once the shop has opened still asks, and "Yes" buys, at each shop
// alike. Each screen looked at is kept as "screenshots/hurried-shop-<keeper>-<nn>-<screen>.png"
// beside the tests.

#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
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

class HurriedShopTest : public ProgramTest, public ::testing::WithParamInterface<Keeper> {
protected:
    fs::path save() const { return user.path() / "savegame_0.dat"; }


    // Return every third of a second from the talk's first line on, through the talk's end,
    // until half a second after the shop has come. The game runs at a quarter of its speed
    // meanwhile, so that the shop's intro (a quarter of a second) spans several presses and
    // the last one still falls in it on a busy machine.
    bool hurryIntoTheShop(GameProcess& game) {
        const std::size_t shops = logged("Opened screen menu_items");
        sendCommand({"-debug", "system", "slowMo"});
        std::optional<std::chrono::steady_clock::time_point> opened;
        for (int press = 0; press < 200 && game.running(); ++press) {
            pressKey("Return");
            const auto next = std::chrono::steady_clock::now() + 330ms;
            while (std::chrono::steady_clock::now() < next) {
                if (!opened && logged("Opened screen menu_items") > shops) opened = std::chrono::steady_clock::now();
                std::this_thread::sleep_for(10ms);
            }
            if (opened && std::chrono::steady_clock::now() - *opened > 500ms) break;
        }
        sendCommand({"-debug", "system", "slowMo"});
        return opened.has_value();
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
    GameProcess game(fs::current_path(), environment(),
                     {"-set", "Screen.VSync", "0", "-set", "Debug.SetLevel", "shalebury", "-set",
                      "Debug.ForceStartPosition", keeper.start},
                     errors(), log());
    ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
    ASSERT_TRUE(playFromTheMenus(game, log()));
    // Money for everything the shop shows, so that any press that reaches it buys.
    sendCommand({"-debug", "game", "cash"});
    const std::string talk = std::string("Started conversation ") + keeper.name;

    ASSERT_TRUE(pressUntilAnother(game, "e", talk)) << failureText();
    const std::size_t questions = logged("Opened screen message_confirm");
    ASSERT_TRUE(hurryIntoTheShop(game)) << "the talk never ended in the shop\n" << failureText();
    keep(game, "after-the-hurry");
    EXPECT_EQ(logged("Opened screen message_confirm"), questions) << "a hurried press asked to buy";
    ASSERT_TRUE(pressUntilAnother(game, "Escape", "Closed the shop")) << failureText();
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(fs::exists(save())) << "a hurried press bought: the shop saved as it closed";

    // The shop again, its talk read through, and the row bought once the shop has opened.
    ASSERT_TRUE(pressUntilAnother(game, "e", talk)) << failureText();
    ASSERT_TRUE(pressUntilAnother(game, "Return", "Opened screen menu_items")) << failureText();
    std::this_thread::sleep_for(1s);
    for (const char* key : keeper.toRow) {
        pressKey(key);
        std::this_thread::sleep_for(600ms);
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
