// The sample data's resources and the player's death in "mine1": what the shipped data
// asks of the pickup and death rules.

#include "game/simulation/GameObjectSimulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ResourceObject.h"
#include "game/world/entity/WorldText.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

std::unique_ptr<GameHarness> sampleGamePlayingLife() {
    HarnessOptions options(1, "mine1");
    options.sampleData = true;
    auto harness = std::make_unique<GameHarness>(options);
    harness->rules().playLifeRules = true;
    return harness;
}

// The attraction distances are squared pixels: copper ore reaches 40 px, wisp orbs 120 px.
TEST(SampleLife, ResourcesArePulledFromTheirShippedReach) {
    struct Case {
        const char* resource;
        float distance;
        bool pulled;
    };
    std::unique_ptr<GameHarness> harness = sampleGamePlayingLife();
    World& world = harness->world();
    const fpVector2 at = world.player()->getPosition();
    for (const Case& c : {Case{"ore_00", 39, true}, Case{"ore_00", 41, false}, Case{"wisp_orb", 119, true},
                          Case{"wisp_orb", 121, false}}) {
        SCOPED_TRACE(std::string(c.resource) + " " + std::to_string(c.distance));
        ResourceObject* resource = world.spawnResource(c.resource, at + fpVector2(0, -c.distance), -1);
        ASSERT_NE(resource, nullptr);
        resource->physicalObject.impulse = fpVector2();
        harness->objects().forceUpdate(*resource);
        harness->runSteps(1);
        EXPECT_EQ(resource->physicalObject.impulse.y > 0.0f, c.pulled);
        world.removeEntity(resource);
    }
}

// "The lamp has gone dark!" floats up once each time the lamp goes dark, and is gone once
// read, however long the lamp stays dark (its cue keeps warning); it starts over the
// activation prompt's bubble, which is drawn over the world (50 units over the feet, some
// 30 high).
TEST(SampleLife, TheDarkLampSaysSoOnceEachTimeItGoesDarkAboveThePrompt) {
    HarnessOptions options(1, "mine1");
    options.sampleData = true;
    options.gameMovement = true;
    GameHarness harness(options);
    World& world = harness.world();
    ActorObject& miner = *world.player();
    harness.runSteps(30);
    std::map<std::int32_t, int> stepsShown;
    std::size_t cues = 0;
    const auto watch = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            for (const auto& [id, text] : world.worldTexts()) {
                if (!text->alive() || text->lineId != "light_time_depleted") continue;
                if (stepsShown.find(id) == stepsShown.end()) {
                    EXPECT_LT(text->getPosition().y, miner.getPosition().y - 70.0f) << "starts under the prompt";
                }
                ++stepsShown[id];
            }
            for (const SoundRequest& request : harness.recordings().soundRequests)
                cues += request.cue == "light_time_depleted" ? 1 : 0;
            harness.recordings().soundRequests.clear();
            harness.runSteps(1);
        }
    };
    miner.lightTime = 0.0f;
    watch(30 * 60);
    ASSERT_EQ(stepsShown.size(), 1u) << "shown again in thirty seconds of darkness";
    EXPECT_LT(stepsShown.begin()->second, 240) << "still floating after four seconds";
    EXPECT_GT(cues, 1u) << "the cue warns on";

    // A drop of oil and dark again: said once more.
    miner.lightTime = 2.0f;
    watch(20 * 60);
    EXPECT_EQ(stepsShown.size(), 2u);
}

TEST(SampleLife, ADeathInTheMineLeavesALastingBagOfTheOre) {
    std::unique_ptr<GameHarness> harness = sampleGamePlayingLife();
    World& world = harness->world();
    world.progress.inventory.slots.clear();
    world.progress.inventory.add("ore_00", 3);
    harness->objects().killActor(*world.player());
    ResourceObject* bag = nullptr;
    for (const auto& [id, object] : world.gameObjects())
        if (object->alive() && object->gameObjectDefinition().name == "loot_bag")
            bag = static_cast<ResourceObject*>(object);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->contents.countOf("ore_00"), 3);
    EXPECT_EQ(world.progress.inventory.countOf("ore_00"), 0);
    EXPECT_LE(bag->remainingLifeTime, 0.0f);
    EXPECT_TRUE(bag->definition().persistent);
}

} // namespace
} // namespace zor
