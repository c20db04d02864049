// What a miner with no ladder is told he can do in a pit: cut a stair, opening the cell above
// him and the one beside it, and jump onto the step with the direction held. By his keys
// alone, up out of a pit of the entry room's dirt; the pit and the cells the stair's steps
// need are cleared by the test (the pick's blows are other tests' matter).

#include "game/definitions/DamageData.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "Framework/core/io/Files.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <memory>

namespace zor {
namespace {

using test::GameHarness;
using test::ScriptedMiner;

constexpr float Cell = 40.0f;
// A pit three cells deep under a chamber of the entry room's dirt, west of its shaft, the
// miner on its floor; the stair climbs to the east, onto the chamber's floor.
constexpr int PitColumn = 15;
constexpr int PitFloorRow = 10;  // the cell he stands in

class CuttingSteps : public ::testing::Test {
protected:
    // Also called again for each case, each in a fresh game.
    void SetUp() override {
        miner.reset();
        harness.reset();
        initFileSystem("BundlePC");
        harness = std::make_unique<GameHarness>(test::sampleLevelOptions(3, "mine1"));
        miner = std::make_unique<ScriptedMiner>(*harness);
        harness->runSteps(120);
        clear(PitColumn - 1, PitFloorRow - 4, PitColumn + 4, PitFloorRow - 3);
        clear(PitColumn, PitFloorRow - 2, PitColumn, PitFloorRow);
        miner->player().setPosition({(float(PitColumn) + 0.5f) * Cell, float(PitFloorRow + 1) * Cell});
        ASSERT_TRUE(miner->settle(5.0f));
    }
    void clear(int column, int row) { clear(column, row, column, row); }
    void clear(int left, int top, int right, int bottom) {
        DamageData damage;
        damage.amount = 1e30f;
        damage.tier = 1000;
        damage.ignoreDepth = true;
        for (int column = left; column <= right; ++column)
            for (int row = top; row <= bottom; ++row)
                harness->objects().digCell(column, row, damage, {(float(column) + 0.5f) * Cell, float(row) * Cell});
        harness->runSteps(30);
    }
    // Right held, Space pressed a moment later and held through the jump, right held on
    // after it: as a person jumps up onto a ledge he walks against.
    void jumpTowardTheStep() {
        harness->press("move_right");
        harness->runSteps(10);
        harness->press("jump");
        harness->runSteps(30);
        harness->release("jump");
        harness->runSteps(60);
        harness->release("move_right");
        miner->settle(3.0f);
    }

    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptedMiner> miner;
};

// Step k stands k cells up and k cells east of the pit's floor, the third on the chamber's
// floor; to jump onto a step the miner needs the cell above him and the one beside that, over
// the step, open. Without the cell above him his head meets the rock and he stays where he
// stood.
TEST_F(CuttingSteps, AMinerClimbsOutOfAPitUpAStairWhoseCellsAboveHimAndBesideThatAreOpen) {
    struct Case {
        const char* what;
        bool aboveHimOpened;
        int stepsClimbed;
    } cases[] = {
        {"the cell above him and the one beside it opened for each step", true, 3},
        {"only the cell beside the one above him opened", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        int climbed = 0;
        for (int step = 1; step <= 3; ++step) {
            const iVector2 onTheStep(PitColumn + step, PitFloorRow - step);
            if (c.aboveHimOpened) clear(onTheStep.x - 1, onTheStep.y);
            clear(onTheStep.x, onTheStep.y);
            jumpTowardTheStep();
            if (miner->cell().y != onTheStep.y || miner->cell().x < onTheStep.x) break;
            ++climbed;
        }
        EXPECT_EQ(climbed, c.stepsClimbed) << "stands in (" << miner->cell().x << ", " << miner->cell().y << ")";
        EXPECT_NE(miner->player().groundState, 0);
    }
}

} // namespace
} // namespace zor
