// What a scenario that claims the game can be played is held to (HarnessOptions::checkOwnPlay):
// each thing a scenario could slip in besides presses is planted once, and the harness must
// name it, at its start or at the next level start, or when the next step begins.

#include "game/definitions/ActorDefinition.h"
#include "game/script/PlayContext.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/behavior/BossFight.h"
#include "game/simulation/LevelSource.h"
#include "game/simulation/SimulationRules.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/entity/LightObject.h"
#include "game/world/entity/NPCBehaviorData.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/level/Level.h"
#include "game/world/level/TileAccess.h"
#include "game/world/level/TileType.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"

#include "tests/support/common/ScopedValue.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/RecordingRules.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// Levels of the game data, by a source that is not the game's own.
class LevelsOfATest final : public LevelSource {};

// The game made as a scenario makes it: started where a fresh claim starts, with the
// program's context over the screens' ports, changed by `change`.
using ContextChange = std::function<void(GameContext& context, const std::shared_ptr<const GamePorts>& screens)>;
HarnessOptions scenario(ContextChange change = nullptr) {
    HarnessOptions options(1, "");
    options.sampleData = true;
    options.checkOwnPlay = true;
    options.playContext = [change](std::shared_ptr<const GamePorts> screens) {
        GameContext context = playContext(screens);
        if (change) change(context, screens);
        return context;
    };
    return options;
}

// Posts the input to the first behaviour machine that knows it.
bool postToABehaviour(World& world, const char* input) {
    for (const auto& [id, object] : world.gameObjects()) {
        if (object->kind() != GameObjectKind::Actor) continue;
        const auto& machine = static_cast<ActorObject&>(*object).behaviorMachine;
        if (machine && machine->postEvent(input)) return true;
    }
    return false;
}

// The first entity of the table, which the test's town must have.
template <class Table>
auto& firstOf(const Table& table) {
    EXPECT_FALSE(table.empty());
    return *table.begin()->second;
}

// The first townsperson whose walk its behaviour has started.
ActorObject& aWalkingTownsperson(World& world) {
    for (const auto& [id, actor] : world.actors())
        if (actor->npcBehaviorDataIfMade()) return *actor;
    ADD_FAILURE() << "no townsperson walks";
    return *world.player();
}

class OwnPlayChecks : public ::testing::Test {
protected:
    void SetUp() override { initFileSystem("BundlePC"); }

    // Gone last: the own rules save into the test's user folder, and later tests of the
    // program find their own again.
    struct ProgramUserFolder {
        ~ProgramUserFolder() { initFileSystem("BundlePC"); }
    } programUserFolder;
    TempFolder user;
    ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
};

TEST_F(OwnPlayChecks, TheProgramsOwnGamePassesAndEveryStandInOfItsMakingIsNamedAtTheStart) {
    {
        GameHarness own(scenario());
        EXPECT_EQ(own.world().level->name, "shalebury");
        own.runSteps(60);
    }
    const struct {
        const char* planted;
        std::function<HarnessOptions()> options;
        const char* named;
    } rows[] = {
        {"the recording rules", [] { return scenario([](GameContext& context, const auto&) {
             context.rules = [rules = std::make_shared<RecordingRules>()] { return rules->make(); };
         }); }, "in place of zor::"},
        {"a level source of the test's", [] { return scenario([](GameContext& context, const auto&) {
             context.levels = std::make_shared<LevelsOfATest>();
         }); }, "the levels come from zor::test::"},
        {"no level scripts", [] { return scenario([](GameContext& context, const auto& screens) {
             context.ports = screens;
         }); }, "the level scripts run in zor::"},
        {"a debug start", [] {
             HarnessOptions options = scenario();
             options.start.giveBaseItems = true;
             return options;
         }, "debug request"},
        {"a start level", [] {
             HarnessOptions options = scenario();
             options.startLevel = "shalebury";
             return options;
         }, "debug request"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.planted);
        EXPECT_NONFATAL_FAILURE(GameHarness harness(row.options()), row.named);
    }
}

// Planted once the game runs: found at the next level start.
TEST_F(OwnPlayChecks, ADebugFlagASettingOrADefinitionChangedInPlayIsNamedAtTheNextLevelStart) {
    // The settings of the harness's game (it makes them when the program has none).
    const auto settings = [] () -> SettingsHandler& { return SettingsHandler::instance(); };
    const struct {
        const char* planted;
        std::function<std::function<void()>()> plant;  // gives what takes the plant away
        const char* named;
    } rows[] = {
        {"a debug flag", [] {
             DebugFlag& invincible = declareDebugToggle(DebugToggle("invincible", DebugToggle::Toggle, "game debug"));
             invincible = true;
             return std::function<void()>([&invincible] { invincible = false; });
         }, "debug flags on: game debug invincible"},
        {"a tunable set", [settings] {
             settings().setValue("Game.Gravity", 400.0f);
             return std::function<void()>([settings] { settings().resetToDefaults(SettingTemporary); });
         }, "Game.Gravity set to 400"},
        {"a debug request set", [settings] {
             settings().setValue("Debug.SetLevel", std::string("deepvault"));
             return std::function<void()>([settings] { settings().resetToDefaults(SettingTemporary); });
         }, "Debug.SetLevel set to deepvault"},
        {"a default declared anew", [settings] {
             const SettingsHandler::Setting kept = settings().setting("Game.MaxRunSpeed");
             settings().declare("Game.MaxRunSpeed", kept.Description, 400.0f, kept.Persistence, kept.Visibility);
             return std::function<void()>([settings, kept] {
                 settings().declare("Game.MaxRunSpeed", kept.Description, kept.DefaultValue.value,
                                    kept.Persistence, kept.Visibility);
             });
         }, "Game.MaxRunSpeed declared with 400"},
        {"a definition changed", [] {
             float& hitPoints = actorRegistry().get("mire_crawler").hitPoints;
             const float kept = hitPoints;
             hitPoints = 0.5f;
             return std::function<void()>([&hitPoints, kept] { hitPoints = kept; });
         }, "Actor 'mire_crawler' was changed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.planted);
        GameHarness harness(scenario());
        harness.runSteps(2);
        const std::function<void()> takeAway = row.plant();
        harness.runSteps(2);
        // Into the mine and back, as its hatch leads: a request of the test's, which the
        // seal names as well, before the level starts.
        harness.simulator().requestLevel("mine1", Simulator::StartEntry, fpVector2());
        EXPECT_NONFATAL_FAILURE(harness.runSteps(1), "the level change");
        EXPECT_NONFATAL_FAILURE(ASSERT_TRUE(harness.runUntilSettled(600)), row.named);
        takeAway();
    }
}

TEST_F(OwnPlayChecks, AWriteToTheWorldBetweenStepsIsNamedWhenTheNextStepBegins) {
    GameHarness harness(scenario());
    harness.runSteps(2);
    World& world = harness.world();
    ActorObject& player = *world.player();
    GameObjectSimulator& objects = harness.simulator().gameObjects();
    BossFight& fight = objects.enemySimulator().bossFight();
    const struct {
        const char* write;
        std::function<void()> make;
        const char* named;
    } rows[] = {
        {"money", [&] { world.progress.cash += 100; }, "cash 0 -> 100"},
        {"orbs", [&] { world.progress.orbs = 3; }, "orbs 0 -> 3"},
        {"an item", [&] { world.progress.items.counts["pickaxe_pre"] = 1; }, "the item counts"},
        {"the pouch", [&] { EXPECT_EQ(world.progress.inventory.add("ore_00", 1), 0); }, "the pouch"},
        {"the quest", [&] { world.progress.questIndex += 1; }, "quest 0 -> 1"},
        {"health", [&] { player.hitPoints = 0.5f; }, "the health of '"},
        {"a position", [&] { player.setPosition(player.getPosition() + fpVector2(0.0f, -80.0f)); }, "the position of '"},
        {"a cell", [&] { *world.level->tileMap->cell(1, 1) ^= 1; }, "the cell 1,1"},
        // What the state hash takes besides: each write named by its part.
        {"the lamp", [&] { player.lightTime += 30.0f; }, "the lamp of '"},
        {"a velocity", [&] { player.physicalObject.velocity.y -= 300.0f; }, "the velocity of '"},
        {"the water", [&] { player.water += 1.0f; }, "the water of '"},
        {"a busy flag", [&] { player.busyFlags ^= BusyFlag::Script; }, "the flags of '"},
        {"invulnerability", [&] { player.invulnerable = !player.invulnerable; }, "the flags of '"},
        {"the heartbeat", [&] { player.heartbeatCountdown += 1.0f; }, "the timers of '"},
        {"the weapon's cooldown", [&] { player.weaponCooldown += 1.0f; }, "the timers of '"},
        {"a talk variant", [&] { world.progress.conversations.nextVariants["isolde_trade"] += 1; }, "the talk variants"},
        {"the boss phase", [&] { world.bossPhase += 1; }, "the boss phase"},
        {"the camera", [&] { world.shake.remaining += 1.0f; }, "the camera"},
        {"the generator", [&] { world.random().next(); }, "the random generator"},
        {"an entity that is no game object", [&] { world.spawnWorldText(player.getPosition(), "x"); }, "the new entity"},
        // What the next step reads besides the hash's parts.
        {"a held direction", [&] { player.moveVector.x = 1.0f; }, "the intent of '"},
        {"a jump pressed", [&] { player.jumpPressed = true; }, "the intent of '"},
        {"an activation target", [&] { player.activationTargetId = player.id(); }, "the errands of '"},
        {"an owned entity", [&] { player.ownedEntityIds.push_back(player.id()); }, "the errands of '"},
        {"the attack's pitch time", [&] { player.attackPitchTime += 1.0f; }, "the effect timers of '"},
        {"an animation recovery", [&] { player.animationRecoveryDuration += 1.0f; }, "the effect timers of '"},
        {"an input to a behaviour machine", [&] { EXPECT_TRUE(postToABehaviour(world, "done")); }, "the machines of '"},
        {"a timed offset", [&] { player.timedOffsetRemaining += 1.0f; }, "the body of '"},
        {"a script's name", [&] { player.name = "x"; }, "the kind of '"},
        {"a placement", [&] { player.placementKey.first += 1; }, "the kind of '"},
        {"a wake delay", [&] { player.wakeDelay += 1.0f; }, "the wake and the light of '"},
        // What only steers the next step, of entities of each kind and of the World.
        {"an impulse", [&] { player.physicalObject.impulse.y -= 300.0f; }, "the physics of '"},
        {"the idle sound", [&] { player.hasIdleSound = !player.hasIdleSound; }, "the sounds of '"},
        {"another definition", [&] { player.installDefinition(std::make_shared<ActorDefinition>(player.definition())); },
         "the definition of '"},
        {"a townsperson's walk", [&] { aWalkingTownsperson(world).npcBehaviorData().patrolTimer += 1.0f; },
         "the townsperson's walk of '"},
        {"a trigger touched", [&] { firstOf(world.shapeObjects()).activated = true; }, "the shape of (entity"},
        {"an exit's body", [&] { firstOf(world.exits()).physicalObject.collidable = false; }, "the physics of (entity"},
        {"a light's place", [&] { firstOf(world.lights()).offset.x += 1.0f; }, "the light's look of (entity"},
        // A record for the corner's cell, then its resource.
        {"a cell record", [&] { world.level->cellRecords[0] = CellRecord(); }, "the cell records"},
        {"a cell's resource", [&] { world.level->cellRecords.at(0).resourceIndex += 1; }, "the cell records"},
        {"a level marker", [&] { world.level->markers["planted"].emplace_back(); }, "the level's marks"},
        {"the level's rule", [&] { world.level->playerInvulnerable = !world.level->playerInvulnerable; },
         "the level's rules"},
        {"a screen open", [&] { world.screenOpen = !world.screenOpen; }, "the screens and the requests"},
        {"a key prompt's place", [&] { world.keyPromptAreas.push_back({1.0f, 2.0f, 3.0f, 4.0f}); },
         "the screens and the requests"},
        {"the dark lamp told", [&] { player.lampDarkTold = !player.lampDarkTold; }, "the dark lamp's message of '"},
        {"a strike queued", [&] { player.attackQueued += 1; }, "the queued strikes of '"},
        {"the checkpoint's money", [&] { world.saveState.progress.cash += 100; }, "the checkpoint"},
        // What the object steps keep for the next step.
        {"a push-back", [&] { objects.pushBackRemaining += 50.0f; }, "the push-back"},
        {"the fight's phase timer", [&] { fight.phaseTimer += 1.0f; }, "the boss fight"},
        {"the fight's ending timer", [&] { fight.sequenceTimer += 1.0f; }, "the boss fight"},
        {"the fight's backdrop", [&] { fight.backdropColour = PackedColor(0xFF000000u); }, "the boss fight"},
        {"the hatch's wait", [&] { fight.hatchShutFor += 1.0f; }, "the boss fight"},
        {"a cell due to turn solid", [&] { objects.queueTileRegeneration(1, 1, 100.0f); }, "the regeneration queue"},
        {"the message cooldown", [&] { objects.messageCooldown += 100.0f; }, "the message cooldown"},
        {"a recent speed", [&] { objects.playerSpeedHistory.push_back(300.0f); }, "the speed history"},
        {"an update forced", [&] { objects.forceUpdate(player); }, "the forced updates"},
        // Last: the crawler it spawns stays.
        {"a crawler to spawn", [&] { player.pendingSpawn = "mire_crawler"; }, "the errands of '"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.write);
        row.make();
        EXPECT_NONFATAL_FAILURE(harness.runSteps(1), row.named);
        // The step after keeps what the World is now: nothing more is named.
        harness.runSteps(1);
    }
}

// What the object steps keep that only the mine fills: the pressure on its loose rock and
// the buildings a level caps.
TEST_F(OwnPlayChecks, AWriteToTheObjectStepsQueuesInTheMineIsNamedWhenTheNextStepBegins) {
    GameHarness harness(scenario());
    harness.runSteps(2);
    // Down the hatch by a request of the test's, which the seal names before the level starts.
    harness.simulator().requestLevel("mine1", Simulator::StartEntry, fpVector2());
    EXPECT_NONFATAL_FAILURE(harness.runSteps(1), "the level change");
    ASSERT_TRUE(harness.runUntilSettled(600));
    ASSERT_EQ(harness.world().level->name, "mine1");
    World& world = harness.world();
    GameObjectSimulator& objects = harness.simulator().gameObjects();
    const Level& level = *world.level;
    std::optional<iVector2> looseRock;
    for (std::int32_t row = 0; row < level.tileMap->height() && !looseRock; ++row)
        for (std::int32_t column = 0; column < level.tileMap->width() && !looseRock; ++column)
            if (objects.isSolidCell({column, row}) &&
                tileMaterialAtChecked(level, column, row).has(TileType::BreaksUnderPressure))
                looseRock = iVector2{column, row};
    ASSERT_TRUE(looseRock) << "no loose rock in the mine";
    const fpVector2 besideThePlayer = world.player()->getPosition() + fpVector2(2.0f * TileSize, 0.0f);
    const struct {
        const char* write;
        std::function<void()> make;
        const char* named;
    } rows[] = {
        {"loose rock pressed", [&] { objects.queueCellDamage(looseRock->x, looseRock->y, 1.0f); },
         "the cell damage queue"},
        {"a ladder set", [&] { ASSERT_NE(world.spawnActorFacingRight("ladder", besideThePlayer), nullptr); },
         "the capped groups"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.write);
        row.make();
        EXPECT_NONFATAL_FAILURE(harness.runSteps(1), row.named);
        harness.runSteps(1);
    }
}

// A level build the step posts runs at the next step's start: what was written in between
// is named as between any two steps, and the World the build hands over is sealed again.
TEST_F(OwnPlayChecks, AWriteWhileALevelIsBeingBuiltIsNamedWhenTheNextStepBegins) {
    GameHarness harness(scenario());
    harness.runSteps(2);
    const std::string start = harness.world().level->name;
    const std::string next = start == "mine1" ? "shalebury" : "mine1";
    harness.simulator().requestLevel(next, Simulator::StartEntry, fpVector2());
    EXPECT_NONFATAL_FAILURE(harness.runSteps(1), "the level change");
    // The pending change sent to another entry of the same level (one it lacks: the start's
    // is taken).
    harness.simulator().requestLevel(next, "planted", fpVector2());
    EXPECT_NONFATAL_FAILURE(harness.runSteps(1), "the level change's entry");
    constexpr int MostStepsToTheBuild = 120;
    for (int step = 0; step < MostStepsToTheBuild && !harness.game().levelBuildRunning(); ++step) harness.runSteps(1);
    ASSERT_TRUE(harness.game().levelBuildRunning());
    harness.world().progress.cash += 100;
    EXPECT_NONFATAL_FAILURE(harness.runSteps(1), "cash");
    ASSERT_EQ(harness.world().level->name, next);
    // The new level's World is sealed from the step that took it over.
    harness.world().progress.cash += 100;
    EXPECT_NONFATAL_FAILURE(harness.runSteps(1), "cash");
}

} // namespace
} // namespace zor::test
