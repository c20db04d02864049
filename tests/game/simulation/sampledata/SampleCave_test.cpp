// The sample cave "cinder_hollow": its crawler and the hidden pocket the miner digs into.

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

// The crawler hunts the miner down into the pocket, where rock holds the miner on every side
// but the way in. A creature bites and can be struck back; it never crushes: pressed
// against a miner who cannot give way, it once killed one at full health within seconds.
TEST(SampleCave, ACrawlerCorneringTheMinerInThePocketDoesNotKillIt) {
    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    HarnessOptions options(17, "cinder_hollow");
    options.sampleData = true;
    options.gameMovement = true;
    options.gameContacts = true;
    options.gameRules = true;
    GameHarness harness(options);
    harness.rules().playLifeRules = true;
    ASSERT_TRUE(harness.runUntilSettled(600));
    World& world = harness.world();
    ActorObject& miner = *world.player();
    const float fullHealth = miner.hitPoints;
    // On the floor beside the dirt over the pocket, the crawler behind.
    miner.setPosition({740.0f, 479.0f});
    harness.runSteps(60);
    // Digging right through the dirt into the pocket and down to its floor.
    for (const char* direction : {"move_right", "move_right", "move_right", "move_down", "move_down"}) {
        harness.press(direction);
        harness.press("attack");
        harness.runSteps(30);
        harness.release("attack");
        harness.runSteps(10);
        harness.release(direction);
    }
    ASSERT_GT(miner.getPosition().y, 500.0f) << "in the pocket";

    const ActorObject* crawler = nullptr;
    for (const auto& [id, object] : world.gameObjects())
        if (object->gameObjectDefinition().name == "mire_crawler") crawler = static_cast<const ActorObject*>(object);
    ASSERT_NE(crawler, nullptr);
    EXPECT_TRUE(harness.runUntil(
        [&] { return std::fabs(crawler->getPosition().x - miner.getPosition().x) < 30.0f; }, 10.0f))
        << "the crawler came down into the pocket: " << crawler->getPosition().x << "," << crawler->getPosition().y << " miner " << miner.getPosition().x << "," << miner.getPosition().y;
    harness.runSteps(10 * 60);
    EXPECT_TRUE(miner.isAlive());
    EXPECT_EQ(world.progress.lastDeathCause, "");
    EXPECT_GT(miner.hitPoints, fullHealth - 3.0f) << "bites at most, a hit point each";
}

} // namespace
} // namespace zor
