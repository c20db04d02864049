// The fight as the step trace tells it: the sentinel's state, the phase as the player counts
// it, and the generators standing of those that answered its call; nothing outside a fight.

#include "game/ui/ingame/FightTraceText.h"

#include "Framework/core/math/Randomizer.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "tests/game/ui/InterfaceFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zor {
namespace {

class FightTraceTextTest : public test::InterfaceFixture {
protected:
    FightTraceTextTest() : world(random) {
        world.level = std::make_shared<Level>();
        world.spawnPlayer();
        sentinel = world.spawnActor("vault_sentinel", {440.0f, 348.0f}, {1.0f, 0.0f});
        for (const float x : {300.0f, 440.0f, 580.0f})
            generators.push_back(world.spawnActor("sentinel_generator", {x, 400.0f}, {1.0f, 0.0f}));
    }
    std::string stateName() const {
        return sentinel->behaviorMachine ? sentinel->behaviorMachine->name() : std::string("without a machine");
    }

    Randomizer random{3, 4};
    World world;
    ActorObject* sentinel = nullptr;
    std::vector<ActorObject*> generators;
};

TEST_F(FightTraceTextTest, TellsTheSentinelsStateItsPhaseAndTheStandingGenerators) {
    ASSERT_NE(sentinel, nullptr);
    world.bossId = sentinel->id();
    const struct {
        std::int32_t phase;
        std::size_t answered;  // the generators in the sentinel's list, first ones first
        std::size_t standing;  // of those, the first ones shown
        const char* told;
    } cases[] = {
        {0, 3, 3, " in phase 1, 3 of 3 generators standing"},
        {1, 3, 1, " in phase 2, 1 of 3 generators standing"},
        // A list short of the phase's call is what keeps the sentinel calling.
        {1, 2, 0, " in phase 2, 0 of 2 generators standing"},
        {2, 0, 0, " in phase 3, 0 of 0 generators standing"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.told);
        world.bossPhase = row.phase;
        sentinel->ownedEntityIds.clear();
        for (std::size_t i = 0; i < generators.size(); ++i) {
            if (i < row.answered) sentinel->ownedEntityIds.push_back(generators[i]->id());
            generators[i]->visible = i < row.standing;
        }
        EXPECT_EQ(fightTraceText(world), "sentinel " + stateName() + row.told);
    }
}

TEST_F(FightTraceTextTest, SaysNothingWithoutAFightOn) {
    ASSERT_NE(sentinel, nullptr);
    EXPECT_EQ(fightTraceText(world), "") << "no sentinel has claimed the level";
    world.bossId = sentinel->id();
    world.bossPhase = 3;
    EXPECT_EQ(fightTraceText(world), "") << "the fight is won";
    world.bossPhase = 0;
    world.removeEntity(sentinel);
    world.processRemovals();
    EXPECT_EQ(fightTraceText(world), "") << "the sentinel is gone";
}

} // namespace
} // namespace zor
