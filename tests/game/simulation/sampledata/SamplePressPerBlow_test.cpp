// One press of the attack button is one blow, wherever the press falls after the one before:
// in its wind-up, as it strikes, in its cooldown, while the miner drops into the cell it
// opened, as the miner lands and after; and a press of a person's length breaks one cell.

#include "game/definitions/DamageData.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// The cells a press of the pick breaks, held `stepsHeld` steps with the direction: down from
// the entry room's floor at the way up, where dirt goes four cells down, or east from a pit
// two cells deep there, where dirt goes three cells east. The upgrades are the pick's.
int cellsBrokenByAPress(const std::vector<std::string>& upgrades, const char* direction, int stepsHeld) {
    Pit pit(Pick);
    pit.harness.release("move_down");
    for (const std::string& upgrade : upgrades) pit.harness.world().progress.items.counts[upgrade] = 1;
    applyPlayerUpgrades(pit.harness.world().progress.items, pit.player, true);
    const bool down = std::string(direction) == "move_down";
    if (!down) {
        DamageData blast;
        blast.amount = 1e30f;
        blast.tier = 1000;
        blast.ignoreDepth = true;
        for (int row : {3, 4}) pit.harness.objects().digCell({14, row}, {0.0f, 1.0f}, blast);
    }
    pit.player.setPosition({574.0f, down ? 120.0f : 200.0f});
    pit.harness.runSteps(StepsPerSecond);
    const auto solidCells = [&] {
        int count = 0;
        for (int row = 3; row <= 7; ++row)
            for (int column = 14; column <= 17; ++column)
                count += (pit.harness.world().level->tileMap->get(column, row, 0) & TileBits::Solid) ? 1 : 0;
        return count;
    };
    const int before = solidCells();
    pit.harness.press(direction);
    pit.tap(stepsHeld);
    pit.harness.release(direction);
    pit.harness.runSteps(2 * StepsPerSecond);
    return before - solidCells();
}

// A person's press of the dig key lasts a tenth to three tenths of a second, seen a frame
// longer on the slowest frame the game draws (a tenth): the pick breaks one cell, blunt,
// sharpened or at its fastest, down or sideways, so a stair cut cell by cell keeps its steps.
// Held on past the blow and the cooldown, the pick strikes again.
TEST(SamplePressPerBlow, APressOfAPersonsLengthBreaksOneCellAndAHeldKeyDigsOn) {
    const std::vector<std::string> blunt, sharpened{"pickaxe_pre"},
        fastest{"pickaxe_pre", "pickaxe_1", "pickaxe_2", "pickaxe_3", "pickaxe_speed_1"};
    const struct {
        const char* pick;
        const std::vector<std::string>* upgrades;
    } picks[] = {{"blunt", &blunt}, {"sharpened", &sharpened}, {"fastest", &fastest}};
    for (const auto& pick : picks)
        for (const char* direction : {"move_down", "move_right"}) {
            for (int stepsHeld : {6, 12, 18, 24}) {
                SCOPED_TRACE(::testing::Message() << "the " << pick.pick << " pick, " << direction << ", held "
                                                  << stepsHeld << " steps");
                EXPECT_EQ(cellsBrokenByAPress(*pick.upgrades, direction, stepsHeld), 1);
            }
            SCOPED_TRACE(::testing::Message() << "the " << pick.pick << " pick, " << direction << ", held on");
            EXPECT_EQ(cellsBrokenByAPress(*pick.upgrades, direction, 40), 2);
        }
}

} // namespace
} // namespace zor
