// The townsfolk's strolls in the sample town, played with the game's own scripts, behaviours
// and movement: no two townsfolk come together and none comes onto the miner where it
// arrives, so "E" reaches the one the player walked up to; and one that stops for the player
// stops within that reach.

#include "game/definitions/ActorDefinition.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/level/Level.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/script/ScriptHarnessPorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// Between centres: two and a half townsfolk wide, so no two are taken for one.
constexpr float Apart = 50.0f;
constexpr int Minutes = 6;
constexpr int StandSteps = 40 * 60;  // at each place
// The recorded call of a prompt, followed by "<buttons> <line>".
const std::string Prompts = "UserInterface.showIndicator ";

HarnessOptions townWithScripts(std::uint32_t seed) {
    HarnessOptions options(seed, "shalebury");
    options.sampleData = true;
    options.ports = &withLevelScripts;
    options.gameMovement = true;
    return options;
}

std::vector<ActorObject*> townsfolk(World& world) {
    std::vector<ActorObject*> found;
    for (const auto& [id, object] : world.gameObjects()) {
        if (object->kind() != GameObjectKind::Actor) continue;
        auto* actor = static_cast<ActorObject*>(object);
        if (actor->definition().behavior == "townsfolk") found.push_back(actor);
    }
    return found;
}

// Townsfolk out of view stand still, so the miner stands in turn, for a while each, at the
// places it arrives at (the town's start, where a death and the hatch's way back lead, and
// the teleporter's landing) and halfway between them; with and without the tube pass
// (which marks and signs the tube beside Wenna's stroll).
TEST(SampleTownsfolk, KeepApartAndOffTheMinersArrivalsForMinutesOfPlay) {
    for (const bool tubePass : {false, true}) {
        SCOPED_TRACE(tubePass ? "tube pass owned" : "no tube pass");
        GameHarness harness(townWithScripts(tubePass ? 2 : 1));
        ASSERT_TRUE(harness.runUntilSettled(600));
        World& world = harness.world();
        if (tubePass) world.progress.items.counts["enable_tube_deepvault"] = 1;
        std::vector<LevelMarker> arrivals;
        for (const char* marker : {"[start]", "[teleporter]"}) {
            const auto found = world.level->markers.find(marker);
            ASSERT_TRUE(found != world.level->markers.end() && !found->second.empty()) << marker;
            arrivals.push_back(found->second.front());
        }
        const float between = (arrivals[0].x + arrivals[1].x) / 2.0f;
        const std::vector<float> stands = {arrivals[0].x, between, arrivals[1].x, between};

        const std::vector<ActorObject*> folk = townsfolk(world);
        ASSERT_EQ(folk.size(), 4u);
        std::map<const ActorObject*, std::pair<float, float>> reach;  // the leftmost and rightmost x seen
        int faults = 0;
        for (int step = 0; step < Minutes * 60 * 60 && faults < 5; ++step) {
            if (step % StandSteps == 0) {
                const float x = stands[std::size_t(step / StandSteps) % stands.size()];
                world.player()->setPosition({x, arrivals[0].y});
            }
            harness.runSteps(1);
            for (std::size_t a = 0; a < folk.size(); ++a) {
                const float x = folk[a]->getPosition().x;
                auto [seen, fresh] = reach.try_emplace(folk[a], x, x);
                seen->second = {std::min(seen->second.first, x), std::max(seen->second.second, x)};
                for (std::size_t b = a + 1; b < folk.size(); ++b)
                    if (std::fabs(folk[b]->getPosition().x - x) < Apart) {
                        ++faults;
                        ADD_FAILURE() << folk[a]->name << " at " << x << " and " << folk[b]->name << " at "
                                      << folk[b]->getPosition().x << " after " << step << " steps";
                    }
                for (const LevelMarker& arrival : arrivals)
                    if (std::fabs(arrival.x - x) < Apart) {
                        ++faults;
                        ADD_FAILURE() << folk[a]->name << " at " << x << " on the arrival at " << arrival.x
                                      << " after " << step << " steps";
                    }
            }
        }
        for (const auto& [actor, seen] : reach)
            EXPECT_GT(seen.second - seen.first, 20.0f) << actor->name << " strolls";
    }
}

// The activate prompts a step asks for, as "<buttons> <line>".
// A townsperson who stops and turns to the player standing by is in E's reach: its cap says
// "Talk" there. Stopped a little farther off, it would face a player whose E does nothing to
// it, or takes the hatch he stands on: a player waiting at the hatch's end saw Brannoc stop
// out of reach, turned to him, for as long as he stood.
TEST(SampleTownsfolk, OneThatStopsForThePlayerIsInTalkReach) {
    for (const char* name : {"wenna", "brannoc", "crake", "isolde"}) {
        for (const float apart : {-90.0f, -78.0f, -74.0f, -66.0f, -40.0f, 40.0f, 66.0f, 74.0f, 78.0f, 90.0f}) {
            SCOPED_TRACE(::testing::Message() << name << ", the player " << apart << " px from it");
            GameHarness harness(townWithScripts(1));
            ASSERT_TRUE(harness.runUntilSettled(600));
            harness.runSteps(40);  // nothing can be activated in a level's first half second
            World& world = harness.world();
            // On the flat square between the hatch and the teleporter's landing; the others
            // far off west by the town's start.
            const LevelMarker& start = world.level->markers.at("[start]").front();
            const float spot = world.level->markers.at("[teleporter]").front().x - 160.0f;
            float away = start.x - 120.0f;
            ActorObject* met = nullptr;
            for (ActorObject* each : townsfolk(world)) {
                if (each->definition().name == name) {
                    met = each;
                    each->setPosition({spot, start.y});
                } else {
                    each->setPosition({away, start.y});
                    away += 80.0f;
                }
            }
            ASSERT_NE(met, nullptr);
            world.player()->setPosition({spot + apart, start.y});

            // Stopped a moment: the target is searched again within 0.2 s.
            const auto greets = [&] { return met->behaviorMachine->currentStateName() == "greet"; };
            harness.runSteps(13);
            bool stopped = greets();
            harness.runSteps(13);
            stopped = stopped && greets();
            if (std::fabs(apart) < 50.0f) {
                EXPECT_TRUE(stopped) << "a player beside it is not stopped for";
            }
            const std::vector<std::string> prompts = harness.callsOfAStep(Prompts);
            if (stopped) {
                EXPECT_EQ(prompts, std::vector<std::string>{"activate prompt_talk"});
            }
        }
    }
}

} // namespace
} // namespace zor::test
