// The shaft on the right of the mine's entry room, twenty cells from the top floor to its
// rock floor, and the door into Cinder Hollow beside it, by the player's buttons. A post of
// bedrock on the shaft's lip stops a walk at the door, however long the direction is held;
// a miner who jumps over the post and lets go of the key falls straight down the shaft and
// does not survive; one who keeps pushing against the far wall slides down it, and the
// slide breaks the fall (the README says both).

#include "game/simulation/Simulator.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/core/io/Files.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;
using test::ScriptedMiner;

constexpr float Cell = 40.0f;
constexpr float TopFloor = 3.0f * Cell;
constexpr float ShaftFloor = 23.0f * Cell;
// The post stands on the lip from x 920 to 960, a cell high; the cave's door stands left of
// it, its trigger from x 880 to 920.
constexpr float PostLeft = 23.0f * Cell;
constexpr float PostRight = 24.0f * Cell;
constexpr float DoorLeft = 22.0f * Cell;
constexpr float Arrival = 740.0f;

struct Fall {
    bool survived;
    bool unharmed;
    float hitPoints;
    float landedAt;  // the feet's y
};

class EntryShaft : public ::testing::Test {
protected:
    // Also called again for each case, each in a fresh game.
    void SetUp() override {
        miner.reset();
        harness.reset();
        initFileSystem("BundlePC");
        HarnessOptions options = test::sampleLevelOptions(3, "mine1");
        harness = std::make_unique<GameHarness>(options);
        miner = std::make_unique<ScriptedMiner>(*harness);
        harness->runSteps(120);
    }
    ActorObject& player() { return *harness->world().player(); }

    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptedMiner> miner;
};

TEST_F(EntryShaft, AStraightFallKillsAndASlideDownTheWallBreaksIt) {
    // From the cave's door, a jump to the right over the post, right held until the miner
    // is past the shaft's lip, and all the way down when asked.
    const auto fallDownTheShaft = [&](bool holdAgainstTheWall) {
        SetUp();
        EXPECT_TRUE(miner->moveTo(PostLeft - 20.0f));
        EXPECT_TRUE(miner->settle());
        EXPECT_NEAR(player().getPosition().y, TopFloor, 1.0f) << "on the top floor";
        harness->press("move_right");
        harness->press("jump");
        EXPECT_TRUE(harness->runUntil([&] { return player().getPosition().x > PostRight + 10.0f; }, 2.0f));
        harness->release("jump");
        if (!holdAgainstTheWall) harness->release("move_right");
        harness->runUntil([&] { return !player().isAlive() || (player().groundState != 0 && miner->standing()); },
                          30.0f);
        harness->release("move_right");
        return Fall{player().isAlive(), player().hitPoints == player().definition().hitPoints, player().hitPoints,
                    player().getPosition().y};
    };
    const Fall straight = fallDownTheShaft(false);
    EXPECT_FALSE(straight.survived) << "left with " << straight.hitPoints;
    EXPECT_NEAR(straight.landedAt, ShaftFloor, 1.0f);

    const Fall slid = fallDownTheShaft(true);
    EXPECT_TRUE(slid.survived);
    EXPECT_NEAR(slid.landedAt, ShaftFloor, 1.0f);
    EXPECT_TRUE(slid.unharmed) << "left with " << slid.hitPoints;
}

// A walk from the arrival to the cave's door with the direction held on, a moment or long
// after the door is reached, ends against the post in the door, and E there leads into
// the cave. A run does the same.
TEST_F(EntryShaft, AWalkToTheCaveDoorStopsAtThePostHoweverLongTheDirectionIsHeld) {
    struct Case {
        const char* what;
        int stepsHeld;
        bool running;
    };
    for (const Case c : {Case{"walked, held for two seconds", 120, false},
                         Case{"walked, held for six seconds", 360, false},
                         Case{"run, held for four seconds", 240, true}}) {
        SetUp();
        SCOPED_TRACE(c.what);
        harness->world().progress.items.counts["drill_1"] = 1;
        if (c.running) {
            harness->world().progress.items.counts["enable_run"] = 1;
            applyPlayerUpgrades(harness->world().progress.items, player(), false);
        }
        ASSERT_TRUE(miner->moveTo(Arrival));
        ASSERT_TRUE(miner->settle());
        if (c.running) harness->press("run");
        harness->press("move_right");
        harness->runSteps(c.stepsHeld);
        harness->release("move_right");
        harness->release("run");
        harness->runUntil([&] { return !player().isAlive() || miner->standing(); }, 30.0f);
        ASSERT_TRUE(player().isAlive()) << "fell down the shaft from x " << player().getPosition().x;
        EXPECT_NEAR(player().getPosition().y, TopFloor, 1.0f) << "on the top floor";
        EXPECT_GT(player().getPosition().x, DoorLeft) << "in the door";
        EXPECT_LT(player().getPosition().x, PostLeft) << "against the post";
        miner->tap("activate");
        harness->runSteps(2);
        EXPECT_EQ(harness->simulator().requestedLevel(), "cinder_hollow");
    }
}

} // namespace
} // namespace zor
