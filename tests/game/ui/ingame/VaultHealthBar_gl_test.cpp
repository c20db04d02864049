// The status display after a death in the sentinel's vault, in a harness game with the real
// interface: the death box promises a miner fully healed at the door, and the health bar
// shows him so from the first step of the new try.

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/Simulator.h"
#include "game/ui/ingame/GameOverUI.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

class VaultHealthBarTest : public test::IngameInterfaceFixture {
protected:
    const Sprite& healthFill() { return *ui().status()->bar(StatusUI::Health).bar->node()->findVisibleChild(); }
    const Sprite& healthGroove() {
        return *ui().status()->bar(StatusUI::Health).background->node()->findVisibleChild();
    }
};

TEST_F(VaultHealthBarTest, AfterADeathInTheVaultTheHealthBarIsFullAtOnce) {
    start(false, "sentinel_vault");
    ASSERT_EQ(world().level->name, "sentinel_vault");
    // The miner without armour: a maximum of 4, half the bar's eight units before.
    const float maximum = world().player()->definition().hitPoints;
    ASSERT_EQ(maximum, 4.0f);
    ASSERT_TRUE(harness->runUntil([&] { return world().bossFightOn(); }, 5.0f));

    world().player()->hitPoints = 0.0f;
    harness->objects().killActor(*world().player());
    harness->simulator().showGameOver(0);
    ASSERT_TRUE(harness->runUntil([&] { return ui().gameOverScreen() != nullptr; }, 2.0f));
    ui().gameOverScreen()->closedEvent.fireNoArgs();
    ASSERT_TRUE(harness->runUntil([&] { return harness->simulator().levelChangePending(); }, 5.0f));
    ASSERT_TRUE(harness->runUntil([&] { return !harness->simulator().levelChangePending(); }, 5.0f));
    harness->runSteps(1);

    ASSERT_EQ(world().level->name, "sentinel_vault");
    ASSERT_EQ(world().player()->hitPoints, maximum) << "the value is healed";
    EXPECT_NEAR(healthFill().crop().w, 1.0f, 1e-5f) << "the bar is full at the first step";
    EXPECT_NEAR(healthGroove().crop().w, 1.0f, 1e-5f);
    harness->runSteps(60);
    EXPECT_NEAR(healthFill().crop().w, 1.0f, 1e-5f) << "and stays so";
}

} // namespace
} // namespace zor
