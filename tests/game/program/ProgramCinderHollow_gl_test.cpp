// A claim one step before Cinder Hollow (its quest the one that leads there, with the pick,
// the drill and the ladders the quests before gave) walks from the town down the hatch
// and through the drill's door in the mine into the hollow, by key presses alone in the
// real program: no debug command is sent. Arriving there ends the quest, and the banner of
// the next one shows.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include "game/definitions/QuestDefinition.h"
#include "game/world/progress/SaveState.h"
#include "tests/support/world/ScopedDefinitions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

// Where a quest's banner stands in the window of 640 x 360: low in the middle.
constexpr FrameArea BannerArea{160, 212, 320, 46};

class CinderHollowTest : public PlayerTest {
protected:
    // The claim as the quests leave it when Crake sends the miner to the hollow: the town's
    // first talks seen, the pick sharpened and the drill bought, ladders left.
    void writeClaimBeforeTheHollow() const {
        user.write("session.xml", sessionWithSlot(0, "<TimePlayed>900</TimePlayed><MaxDepth>22</MaxDepth>"));
        user.write("profile_0.xml", "<Settings><Setting Key=\"Profile.SeenIntro\" Value=\"1\"/>"
                                    "<Setting Key=\"Profile.GivenLadders\" Value=\"1\"/>"
                                    "<Setting Key=\"Profile.SeenMineWelcome\" Value=\"1\"/></Settings>");
        SaveState state;
        state.progress.cash = 60;
        state.progress.experience = 120;
        state.progress.items.counts = {{"ladder", 3}, {"pickaxe_pre", 1}, {"drill_1", 1}};
        // The save names its quest; this process has none, so the one is lent for the write.
        ScopedDefinitions definitions(ScopedDefinitions::Empty);
        auto quest = std::make_shared<QuestDefinition>();
        quest->name = "q_glimmer";
        questRegistry().add(quest->name, quest);
        state.progress.questIndex = 0;
        writeSave(user, "savegame_0.dat", state);
    }
};

TEST_F(CinderHollowTest, EnteringTheHollowEndsItsQuestAndTheNextQuestsBannerShows) {
    writeClaimBeforeTheHollow();
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
    ASSERT_TRUE(playFromTheMenus(game, log())) << failureText();
    ASSERT_TRUE(game.waitUntil([&] { return logged("Entered shalebury at [start]") > 0; }, 60s)) << failureText();
    EXPECT_EQ(logged("Started state Intro"), 0u) << "the claim has seen the intro";

    // Right onto the hatch and down it; the drill's door stands on the rock right of the
    // mine's arrival, a step short of its deep shaft: short strokes, "activate" after each.
    holdKey("Right", 2000ms);
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered cinder_hollow at [start]")) << failureText();

    const std::string banner = "Showed banner banner_quest quest_back_to_town";
    ASSERT_TRUE(game.waitUntil([&] { return logged(banner) > 0; }, 60s) && logged(banner) > 0) << failureText();
    const std::optional<CapturedImage> shown = keepFrame(game, "hollow-banner", 400ms);
    ASSERT_TRUE(shown);
    EXPECT_LE(commonestColourShare(*shown, BannerArea), 0.9) << "the banner's place is blank";
    // Once the banner has gone, its place shows the hollow: plainly unlike the banner.
    const std::optional<CapturedImage> after = keepFrame(game, "hollow-after-the-banner", 8000ms);
    ASSERT_TRUE(after);
    EXPECT_GT(changedShare(*shown, *after, BannerArea), 0.3) << "no banner was drawn";

    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << failureText();
    EXPECT_FALSE(contains(logText(), " Error: ")) << logText();
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

} // namespace
} // namespace zor::test
