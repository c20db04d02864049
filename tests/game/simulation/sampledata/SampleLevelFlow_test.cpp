// The level flow on the sample data: entering "mine1", its population (the haul by the
// arrival for a miner who could not otherwise earn), level changes with their saves, the
// cave's death and continue, the return entry, and a stable state hash.

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/ProjectileDefinition.h"
#include "game/simulation/Game.h"
#include "game/simulation/damage/DeathCause.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/Simulator.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ExitObject.h"

#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr int MaxStepsPerLevelChange = 60;

std::unique_ptr<GameHarness> sampleGame(const std::string& level, std::uint32_t seed = 1) {
    HarnessOptions options(seed, level);
    options.sampleData = true;
    return std::make_unique<GameHarness>(options);
}

void changeLevel(GameHarness& harness, const std::string& level, const std::string& entry = Simulator::StartEntry) {
    harness.simulator().requestLevel(level, entry, fpVector2());
    for (int step = 0; step < MaxStepsPerLevelChange; ++step) {
        harness.runSteps(1);
        if (!harness.simulator().levelChangePending() && !harness.game().levelBuildRunning()) break;
    }
    ASSERT_EQ(harness.world().level->name, level);
}

// An arriving player settles up to 16 px down from where it is put.
bool settledFrom(const fpVector2& point, const fpVector2& position) {
    return position.x == point.x && position.y >= point.y && position.y <= point.y + 16.0f;
}

bool isArrivalPoint(const Level& level, const std::string& entry, const fpVector2& position) {
    const auto found = level.markers.find(entry);
    if (found == level.markers.end()) return false;
    for (const LevelMarker& marker : found->second)
        if (settledFrom({marker.x, marker.y}, position)) return true;
    return false;
}

TEST(SampleLevelFlow, EnteringMine1AndSteppingSixHundredTimesEndsInTheSameState) {
    const auto play = [](std::uint32_t seed) {
        std::unique_ptr<GameHarness> harness = sampleGame("mine1", seed);
        harness->runSteps(600);
        return harness->stateHash();
    };
    const std::uint64_t first = play(5);
    EXPECT_EQ(play(5), first);
    // Kept in the test report, so that runs of separate processes and builds can be compared.
    std::ostringstream hex;
    hex << std::hex << first;
    RecordProperty("stateHash", hex.str());
    EXPECT_NE(play(6), first) << "another seed, another mine";
}

TEST(SampleLevelFlow, Mine1StartsWithThePlayerAtItsStartAndItsPlacementsInPlace) {
    std::unique_ptr<GameHarness> harness = sampleGame("mine1");
    World& world = harness->world();
    const ActorObject& player = *world.player();
    EXPECT_TRUE(isArrivalPoint(*world.level, "[start]", player.getPosition())) << player.getPosition();
    EXPECT_EQ(player.hitPoints, player.definition().hitPoints);
    EXPECT_EQ(player.lightTime, player.definition().lightTime);
    std::set<std::string> exitTargets;
    for (const auto& [id, exit] : world.exits()) exitTargets.insert(exit->link->targetLevel);
    EXPECT_EQ(exitTargets, (std::set<std::string>{"shalebury", "cinder_hollow"}));
    EXPECT_EQ(world.shapeObjects().size(), world.level->typedObjects.size());
    // Every settling crawler rests on something: a further settle moves it no more. The
    // other placements are the old lifts.
    int crawlers = 0;
    for (const auto& [id, object] : world.gameObjects()) {
        if (object->gameObjectDefinition().name != "mire_crawler") continue;
        ++crawlers;
        const fpVector2 resting = object->getPosition();
        harness->objects().settleSpawnedActor(*object, 16.0f, false);
        EXPECT_EQ(object->getPosition(), resting);
    }
    const auto placed = std::count_if(world.level->actorPlacements.begin(), world.level->actorPlacements.end(),
                                      [](const PatchEntity& placement) { return placement.definitionName == "mire_crawler"; });
    EXPECT_EQ(crawlers, std::int32_t(placed));
}

// The three ores by the arrival rescue a miner left with nothing to sell and less cash than
// a ladder costs ($10); for anyone else they would be money picked up on every way down.
TEST(SampleLevelFlow, TheHaulByTheArrivalIsLaidOnlyForAMinerWhoCouldNotOtherwiseEarn) {
    const struct {
        std::int32_t cash;
        std::int32_t oresCarried;
        std::size_t laid;
    } cases[] = {{0, 0, 3}, {9, 0, 3}, {-20, 0, 3}, {10, 0, 0}, {250, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "$" << c.cash << ", " << c.oresCarried << " ore carried");
        std::unique_ptr<GameHarness> harness = sampleGame("shalebury");
        World& world = harness->world();
        world.progress.cash = c.cash;
        if (c.oresCarried > 0) world.progress.inventory.add("ore_00", c.oresCarried);
        changeLevel(*harness, "mine1");
        std::size_t laid = 0;
        for (const auto& [id, object] : world.gameObjects())
            if (object->kind() == GameObjectKind::Resource && object->name == "rescue_haul") ++laid;
        EXPECT_EQ(laid, c.laid);
    }
}

// The resources lying in the level by name or by definition.
std::vector<GameObject*> lyingIn(World& world, const char* name) {
    std::vector<GameObject*> found;
    for (const auto& [id, object] : world.gameObjects())
        if (object->kind() == GameObjectKind::Resource && object->alive() &&
            (object->name == name || object->gameObjectDefinition().name == name))
            found.push_back(object);
    return found;
}

// A give-up where the player stands, continued into the town with nothing carried.
void giveUp(GameHarness& harness) {
    World& world = harness.world();
    world.suicideRequested.fireNoArgs();
    harness.runSteps(2);
    ASSERT_FALSE(world.player()->isAlive());
    harness.simulator().showGameOver(0);
    harness.userInterface().gameOverClosed.fireNoArgs();
    changeLevel(harness, "shalebury");
    ASSERT_EQ(world.progress.inventory.totalValue(), 0u);
    ASSERT_EQ(world.progress.cash, 0);
}

// A claim with the game's rules of life and death whose mine keeps the bag in its record,
// as the save slot's files do, in a user folder of the test's.
class ClaimWithItsRecords : public ::testing::Test {
protected:
    void SetUp() override { harness.rules().playLifeRules = true; }

    test::TempFolder user;
    test::ScopedEnv userFolder{"ZOR_USER_DIR", user.path().string()};
    GameHarness harness{test::scriptedPlayOptions(1)};
    World& world = harness.world();
};

// A give-up before the pick is sharpened costs nothing: the haul taken into it lies in a bag
// by the arrival, and laid again beside the bag it would be money for nothing on every
// give-up. While the bag lies there the miner has that to fetch, and no haul is laid.
TEST_F(ClaimWithItsRecords, AGiveUpWithTheHaulLeavesItInABagAndLaysNoSecondHaul) {
    changeLevel(harness, "mine1");
    const std::vector<GameObject*> haul = lyingIn(world, "rescue_haul");
    ASSERT_EQ(haul.size(), 3u);
    // Picked up where it lies, on the way from the arrival (by place: a pick-up may take a
    // neighbour with it).
    std::vector<fpVector2> places;
    for (const GameObject* ore : haul) places.push_back(ore->getPosition());
    for (const fpVector2& place : places) {
        world.player()->setPosition(place);
        harness.runSteps(20);
    }
    ASSERT_EQ(world.progress.inventory.totalValue(), 15u);
    ASSERT_NO_FATAL_FAILURE(giveUp(harness));

    for (int giveUps = 1; giveUps <= 2; ++giveUps) {
        SCOPED_TRACE(::testing::Message() << "after give-up " << giveUps);
        changeLevel(harness, "mine1");
        EXPECT_EQ(lyingIn(world, "loot_bag").size(), 1u) << "the haul, in the bag it left";
        EXPECT_TRUE(lyingIn(world, "rescue_haul").empty()) << "a second haul beside the bag";
        ASSERT_NO_FATAL_FAILURE(giveUp(harness));
    }
}

// A bag left deep in the mine, where a broke miner stranded and gave up, away from the haul
// and from any lift the town's teleporter takes him back to, may lie beyond the reach of the
// three ladders Crake hands him: the haul is laid all the same, and he earns again; the bag
// stays his to fetch. (By that lift, the bag is in his reach and no haul is laid: the whole
// game's ClaimLeftWithNothing.)
TEST_F(ClaimWithItsRecords, ABagLeftDeepInTheMineLeavesTheHaulLaid) {
    changeLevel(harness, "mine1");
    ASSERT_EQ(lyingIn(world, "rescue_haul").size(), 3u);
    // Deep down in the mine, with a little ore of his own, he gives up.
    world.progress.inventory.add("ore_00", 1);
    world.player()->setPosition({340.0f, 920.0f});
    harness.runSteps(20);
    ASSERT_NO_FATAL_FAILURE(giveUp(harness));

    changeLevel(harness, "mine1");
    const std::vector<GameObject*> bags = lyingIn(world, "loot_bag");
    ASSERT_EQ(bags.size(), 1u) << "the ore, in the bag he left";
    EXPECT_GT(bags.front()->getPosition().y, 600.0f) << "the bag where he gave up";
    EXPECT_EQ(lyingIn(world, "rescue_haul").size(), 3u) << "no haul for a miner whose bag lies out of reach";
}

TEST(SampleLevelFlow, LevelChangesSaveWhenTheyLeaveMine1OrEnterTheTownButNotAtTheFirstBuild) {
    std::unique_ptr<GameHarness> harness = sampleGame("shalebury");
    struct Step {
        const char* level;
        std::size_t saves;
    };
    std::size_t saved = harness->rules().count("WorldPersistence.save");
    EXPECT_EQ(saved, 0u) << "SaveOnEnter, but the first build";
    for (const Step& step : {Step{"mine1", 0}, Step{"shalebury", 1}, Step{"mine1", 0}, Step{"cinder_hollow", 1},
                             Step{"mine1", 0}}) {
        SCOPED_TRACE(step.level);
        changeLevel(*harness, step.level);
        const std::size_t now = harness->rules().count("WorldPersistence.save");
        EXPECT_EQ(now - saved, step.saves);
        saved = now;
    }
}

TEST(SampleLevelFlow, AReturnLeadsBackAndADeathInTheCaveStartsItAgain) {
    std::unique_ptr<GameHarness> harness = sampleGame("mine1");
    World& world = harness->world();
    const fpVector2 left = world.player()->getPosition() + fpVector2(40, 0);
    world.player()->setPosition(left);
    changeLevel(*harness, "shalebury");
    changeLevel(*harness, "mine1", Simulator::ReturnEntry);
    EXPECT_TRUE(settledFrom(left, world.player()->getPosition())) << world.player()->getPosition();

    changeLevel(*harness, "cinder_hollow");
    world.progress.cash = 120;
    harness->objects().killActor(*world.player());
    harness->simulator().showGameOver(0);
    harness->userInterface().gameOverClosed.fireNoArgs();
    EXPECT_EQ(harness->simulator().requestedLevel(), "cinder_hollow");
    changeLevel(*harness, "cinder_hollow");
    EXPECT_EQ(world.progress.cash, 0) << "the cave's visit is forgotten";
    EXPECT_TRUE(isArrivalPoint(*world.level, "[start]", world.player()->getPosition()));
    EXPECT_TRUE(world.player()->isAlive());
}

TEST(SampleLevelFlow, APitDugUnderTheArrivalNeverKillsTheReturningPlayer) {
    const auto enterOverAPit = [](std::uint32_t seed) {
        std::unique_ptr<GameHarness> harness = sampleGame("mine1", seed);
        World& world = harness->world();
        // A shaft three cells wide and twenty deep under the arrival, kept by the mine's save.
        const fpVector2 arrival = world.player()->center();
        const std::int32_t column = std::int32_t(arrival.x / TileSize);
        const std::int32_t top = std::int32_t(world.player()->physicalObject.getBounds().bottom() / TileSize);
        for (std::int32_t row = top; row < top + 20; ++row)
            for (std::int32_t x = column - 1; x <= column + 1; ++x)
                *world.level->tileMap->cell(x, row) &= std::uint8_t(~TileBits::Solid);
        changeLevel(*harness, "shalebury");
        changeLevel(*harness, "mine1");
        const float hitPoints = world.player()->hitPoints;
        harness->runSteps(600);
        EXPECT_TRUE(world.player()->isAlive());
        EXPECT_EQ(world.player()->hitPoints, hitPoints) << "no fall damage either";
        return world.player()->getPosition();
    };
    EXPECT_EQ(enterOverAPit(1), enterOverAPit(1));
}

TEST(SampleLevelFlow, DeathsInTheMineWakeThePlayerInTheTownWithTheShippedTalks) {
    std::unique_ptr<GameHarness> harness = sampleGame("mine1");
    World& world = harness->world();
    const auto dieAndContinue = [&](const std::string& cause) {
        world.progress.lastDeathCause = cause;
        harness->objects().killActor(*world.player());
        harness->simulator().showGameOver(0);
        harness->userInterface().gameOverClosed.fireNoArgs();
        changeLevel(*harness, "shalebury");
    };
    dieAndContinue("");
    dieAndContinue("rockfall");  // no talk of its own
    dieAndContinue("fall");
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.startConversation"),
              (std::vector<std::string>{"UserInterface.startConversation death_first",
                                        "UserInterface.startConversation death_fallback",
                                        "UserInterface.startConversation death_fall"}));
    EXPECT_EQ(world.player()->hitPoints, std::min(2.0f, world.player()->definition().hitPoints));
}

// Every way the sample data can kill the player wakes it in the town with a talk about just
// that, named by the cause the damage records; the game-over screens themselves name no cause.
TEST(SampleLevelFlow, EveryCauseOfDeathOfTheSampleDataHasItsOwnTalk) {
    std::unique_ptr<GameHarness> harness = sampleGame("mine1");
    std::vector<std::string> causes = {"fall", "crush", "suicide"};
    for (const char* actor : {"acid_pool", "mire_crawler", "cling_grub", "arc_wisp", "gleam_spitter", "vault_sentinel"}) {
        EXPECT_NE(findActorDefinitionPtr(actor), nullptr) << actor;
        causes.push_back(deathCauseOfName(actor));
    }
    for (const char* shot : {"crawler_spores", "gleam_splinter", "sentinel_egg", "dynamite"}) {
        EXPECT_TRUE(projectileRegistry().contains(shot)) << shot;
        causes.push_back(deathCauseOfName(shot));
    }
    const std::shared_ptr<ConversationDefinition> fallback = findConversationDefinition("death_fallback");
    ASSERT_NE(fallback, nullptr);
    for (const std::string& cause : causes) {
        SCOPED_TRACE(cause);
        const std::shared_ptr<ConversationDefinition> talk = findConversationDefinition("death_" + cause);
        ASSERT_NE(talk, nullptr);
        ASSERT_FALSE(talk->sequence.empty());
        EXPECT_NE(talk->sequence.front()->dialog(harness->world().random())->entries.front().text,
                  fallback->sequence.front()->dialog(harness->world().random())->entries.front().text);
    }
}

} // namespace
} // namespace zor
