// What "activate" reaches in the sample town: the hatch leads down wherever the player
// stands on it with nobody in reach, also with a townsperson just left behind; a townsperson
// standing at the hatch, Brannoc beside it as much as one on it, is talked to first, and Down
// takes the hatch then. Every cap over the miner names what its key does there.

#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/WorldText.h"
#include "game/world/level/Level.h"
#include "game/world/level/PatchLibraryTables.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr float Cell = 40.0f;
// The recorded call of a prompt, followed by "<buttons> <line>".
const std::string Prompts = "UserInterface.showIndicator ";

std::unique_ptr<GameHarness> town() {
    HarnessOptions options(1, "shalebury");
    options.sampleData = true;
    options.gameMovement = true;  // the player's own steps, activation among them
    auto harness = std::make_unique<GameHarness>(options);
    harness->runSteps(40);  // nothing can be activated in a level's first half second
    return harness;
}

// The hatch's tiles in the town's main layer: left and right edge and top, in pixels.
struct Span {
    float left = std::numeric_limits<float>::max();
    float right = 0.0f;
    float top = std::numeric_limits<float>::max();
};
Span hatchOf(const Level& level) {
    Span hatch;
    const TileLayerGrid& layer = level.mainLayer();
    for (std::int32_t row = 0; row < layer.height; ++row)
        for (std::int32_t column = 0; column < layer.width; ++column) {
            const std::size_t type = layer.at(column, row) & 0x7FF;
            if (type >= level.library->tileTypes.size() || level.library->tileTypes[type].texture != "hatch") continue;
            hatch.left = std::min(hatch.left, float(column) * Cell);
            hatch.right = std::max(hatch.right, float(column + 1) * Cell);
            hatch.top = std::min(hatch.top, float(row) * Cell);
        }
    return hatch;
}

ActorObject& townsperson(World& world, const std::string& name) {
    for (const auto& [id, object] : world.gameObjects())
        if (object->kind() == GameObjectKind::Actor && static_cast<ActorObject*>(object)->definition().name == name)
            return *static_cast<ActorObject*>(object);
    throw std::runtime_error("no " + name + " in the town");
}

// The town with its folk stood in a row well right of the hatch.
std::unique_ptr<GameHarness> townWithNobodyAt(const Span& hatch) {
    auto harness = town();
    float away = hatch.right + 200.0f;
    for (const char* name : {"wenna", "brannoc", "crake", "isolde"}) {
        townsperson(harness->world(), name).setPosition({away, hatch.top});
        away += 100.0f;
    }
    return harness;
}

// The player's feet from the hatch's left edge to its right one.
std::vector<float> placesOn(const Span& hatch) {
    std::vector<float> places;
    for (const float share : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        places.push_back(hatch.left + 2.0f + share * (hatch.right - hatch.left - 4.0f));
    return places;
}

TEST(SampleActivation, WithNobodyInReachTheWholeHatchLeadsDown) {
    const Span hatch = hatchOf(*town()->world().level);
    ASSERT_EQ(hatch.right - hatch.left, 6 * Cell) << "the town's hatch of six tiles";
    for (const float x : placesOn(hatch)) {
        SCOPED_TRACE(::testing::Message() << "at " << x << " of " << hatch.left << " to " << hatch.right);
        auto harness = townWithNobodyAt(hatch);
        World& world = harness->world();
        ActorObject& player = *world.player();
        player.setPosition({x, hatch.top});
        harness->runSteps(13);  // the target is searched again within 0.2 s
        player.activatePressed = true;
        harness->runSteps(1);
        EXPECT_EQ(harness->simulator().requestedLevel(), "mine1");
    }
}

// Wherever a townsperson stands at the hatch, "E" talks to him: a press meant for him must
// not lead down into the mine, where a step further onto the hatch reaches it.
TEST(SampleActivation, ATownspersonAtTheHatchIsTalkedToBeforeTheHatch) {
    struct Case {
        const char* name;
        float atX;      // the townsperson's place
        float playerX;  // from the hatch's left edge
        const char* why;
    };
    const Span hatch = hatchOf(*town()->world().level);
    std::vector<Case> cases = {
        {"brannoc", hatch.right + 10.0f, hatch.right - hatch.left - 40.0f,
         "Brannoc at his stroll's end by the hatch, the player a tile onto it"},
        {"wenna", hatch.left - 20.0f, 12.0f, "Wenna at her stroll's end, the player on the hatch's first tile"},
    };
    for (const float x : placesOn(hatch)) cases.push_back({"crake", x + 8.0f, x - hatch.left, "Crake on the hatch"});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.why << ", the player at " << hatch.left + c.playerX);
        auto harness = town();
        World& world = harness->world();
        townsperson(world, c.name).setPosition({c.atX, hatch.top});
        ActorObject& player = *world.player();
        player.setPosition({hatch.left + c.playerX, hatch.top});
        harness->runSteps(13);
        player.activatePressed = true;
        harness->runSteps(1);
        EXPECT_EQ(harness->rules().count(std::string("QuestTracking.talkTo ") + c.name), 1u);
        EXPECT_EQ(harness->simulator().requestedLevel(), "") << "one press, one thing";
    }
}

// The target is searched every 0.2 s; a press counts for what the player is at in its own
// step. Walked from Brannoc onto the hatch, "E" in the first step there leads down.
TEST(SampleActivation, APressOnTheHatchJustAfterLeavingBrannocLeadsDown) {
    for (int stepsOnTheHatch = 1; stepsOnTheHatch <= 13; stepsOnTheHatch += 4) {
        SCOPED_TRACE(::testing::Message() << stepsOnTheHatch << " steps on the hatch");
        auto harness = town();
        World& world = harness->world();
        const Span hatch = hatchOf(*world.level);
        ActorObject& brannoc = townsperson(world, "brannoc");
        ActorObject& player = *world.player();
        player.setPosition({brannoc.getPosition().x - 20.0f, hatch.top});
        harness->runSteps(13);  // Brannoc is the target
        player.setPosition({hatch.right - 40.0f, hatch.top});
        harness->runSteps(stepsOnTheHatch - 1);
        player.activatePressed = true;
        harness->runSteps(1);
        EXPECT_EQ(harness->simulator().requestedLevel(), "mine1");
        EXPECT_EQ(harness->rules().count("QuestTracking.talkTo brannoc"), 0u);
    }
}

// Each kind of thing activate reaches in the town by the player's own step says over its key
// what a press does: the hatch (an exit), a townsperson and the teleporter.
TEST(SampleActivation, EachCapInTheTownNamesWhatAPressThereDoes) {
    const Span hatch = hatchOf(*town()->world().level);
    // The town's patch places its hatch 400 px from its left edge.
    const float square = hatch.left - 400.0f;
    const struct {
        const char* where;
        float x;
        const char* prompt;
    } places[] = {
        {"on the hatch", (hatch.left + hatch.right) / 2.0f, "activate prompt_into_mine"},
        {"by Isolde", square + 975.0f, "activate prompt_talk"},
        {"on the teleporter", square + 1160.0f, "activate prompt_ride_down"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        auto harness = town();
        World& world = harness->world();
        world.progress.returnLevel = "mine1";  // the teleporter leads somewhere
        float away = hatch.right + 60.0f;
        for (const char* name : {"wenna", "brannoc", "crake", "isolde"}) {
            if (std::string(place.where) == "by Isolde" && std::string(name) == "isolde") continue;
            townsperson(world, name).setPosition({away, hatch.top});
            away += 40.0f;
        }
        world.player()->setPosition({place.x, hatch.top});
        harness->runSteps(13);
        EXPECT_EQ(harness->callsOfAStep(Prompts), std::vector<std::string>{place.prompt});
    }
}

// Where a townsperson stands at the hatch, E's cap says "Talk" and a second cap says that
// Down takes the hatch; Down does, without a talk. Alone on the hatch, Down takes it too,
// and the one cap there is E's.
TEST(SampleActivation, AtTheHatchBesideATownspersonDownTakesTheHatchAsItsCapSays) {
    const Span hatch = hatchOf(*town()->world().level);
    const struct {
        const char* why;
        const char* name;  // null: nobody in reach
        float atX;
        float playerX;  // from the hatch's left edge
        std::vector<std::string> prompts;
    } cases[] = {
        {"Brannoc at his stroll's end by the hatch", "brannoc", hatch.right + 10.0f, hatch.right - hatch.left - 40.0f,
         {"activate prompt_talk", "move_down prompt_into_mine"}},
        {"Wenna at her stroll's end", "wenna", hatch.left - 20.0f, 12.0f,
         {"activate prompt_talk", "move_down prompt_into_mine"}},
        {"Crake on the hatch", "crake", hatch.left + 120.0f, 110.0f,
         {"activate prompt_talk", "move_down prompt_into_mine"}},
        {"nobody in reach", nullptr, 0.0f, 120.0f, {"activate prompt_into_mine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto harness = townWithNobodyAt(hatch);
        World& world = harness->world();
        if (c.name) townsperson(world, c.name).setPosition({c.atX, hatch.top});
        world.player()->setPosition({hatch.left + c.playerX, hatch.top});
        harness->runSteps(13);
        EXPECT_EQ(harness->callsOfAStep(Prompts), c.prompts);
        harness->press("move_down");
        harness->runSteps(1);
        harness->release("move_down");
        EXPECT_EQ(harness->simulator().requestedLevel(), "mine1");
        EXPECT_EQ(harness->rules().startingWith("QuestTracking.talkTo").size(), 0u) << "no talk";
    }
}

TEST(SampleActivation, BrannocBesideTheHatchIsTalkedTo) {
    auto harness = town();
    World& world = harness->world();
    const Span hatch = hatchOf(*world.level);
    ActorObject& brannoc = townsperson(world, "brannoc");
    EXPECT_GT(brannoc.getPosition().x - brannoc.definition().collisionBox.w / 2.0f, hatch.right)
        << "his place is off the hatch";
    ActorObject& player = *world.player();
    player.setPosition({brannoc.getPosition().x - 20.0f, hatch.top});
    harness->runSteps(13);
    player.activatePressed = true;
    harness->runSteps(1);
    EXPECT_EQ(harness->rules().count("QuestTracking.talkTo brannoc"), 1u);
    EXPECT_EQ(harness->simulator().requestedLevel(), "");
}

} // namespace
} // namespace zor
