// One press of the attack button is one blow, wherever the press falls after the one before:
// in its wind-up, as it strikes, in its cooldown, while the miner drops into the cell it
// opened, as the miner lands and after.

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr int StepsPerSecond = 60;
constexpr std::int32_t Pick = 1;
constexpr std::int32_t Drill = 2;

// A miner in "mine1" with the weapon in hand, Down held over the ground of the arrival.
struct Pit {
    explicit Pit(std::int32_t weapon) : harness(options()), player(*harness.world().player()) {
        harness.rules().playLifeRules = true;
        harness.world().progress.items.counts["drill_1"] = 1;
        harness.runSteps(StepsPerSecond);
        player.requestedWeapon = weapon;
        player.water = 100.0f;
        harness.press("move_down");
        harness.runSteps(StepsPerSecond / 2);
    }
    static HarnessOptions options() {
        HarnessOptions options(3, "mine1");
        options.sampleData = true;
        options.gameMovement = true;
        options.gameContacts = true;
        return options;
    }
    // Pressed for `held` steps (0: pressed and let go before the step that reads it).
    void tap(int held) {
        harness.press("attack");
        harness.runSteps(held);
        harness.release("attack");
        if (held == 0) harness.runSteps(1);
    }

    GameHarness harness;
    ActorObject& player;
};

// Steps from the first press of the pick to the miner's landing in the cell it opened.
int stepsToLanding() {
    Pit pit(Pick);
    pit.tap(1);
    int steps = 1;
    bool fell = false;
    for (; steps < 2 * StepsPerSecond; ++steps) {
        fell = fell || pit.player.groundState == 0;
        if (fell && pit.player.groundState != 0) break;
        pit.harness.runSteps(1);
    }
    EXPECT_TRUE(fell) << "the first blow opens no cell to drop into";
    return steps;
}

// The pick winds up, strikes and cools down while the miner drops and lands; the drill bites
// again while held, and a press that comes as a bite lands must not count as a hold as well.
TEST(SamplePressPerBlow, EveryPressIsOneBlowAtAnyStepAfterThePressBefore) {
    const int landing = stepsToLanding();
    const struct {
        const char* weapon;
        std::int32_t index;
        int lastGap;
    } cases[] = {{"pick", Pick, landing + 20}, {"drill", Drill, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.weapon << ", the pick's landing " << landing
                                          << " steps after its first press");
        for (int held : {0, 1}) {
            for (int gap = 1; gap <= c.lastGap; ++gap) {
                SCOPED_TRACE(::testing::Message() << "held " << held << " steps, the second press " << gap
                                                  << " steps after the first");
                Pit pit(c.index);
                const std::int32_t blowsBefore = pit.player.hitCount;
                pit.tap(1);
                pit.harness.runSteps(gap - 1);
                pit.tap(held);
                pit.harness.runSteps(3 * StepsPerSecond);
                EXPECT_EQ(pit.player.hitCount - blowsBefore, 2);
            }
        }
    }
}

} // namespace
} // namespace zor
