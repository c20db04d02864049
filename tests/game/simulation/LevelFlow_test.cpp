// The level flow on the harness's fixture levels: the first build, populating a level,
// entries, death and the continue, stored entities, checkpoints and saves, the debug
// requests of the start, the demo, and the work that waits for the main thread.

#include "game/simulation/Game.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/entity/GameObjectSetup.h"
#include "game/world/entity/ShapeObject.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/QuestDefinition.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"

#include "tests/support/common/LogCapture.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/game/FixtureLevels.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/world/ScopedDefinitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

// More than a level change asked for at any moment takes: the fade-in still running, the
// fade-out, the build and the hand-back.
constexpr int MaxStepsPerLevelChange = 60;

// The fixture and the flow's own records (the fixture's ScopedDefinitions takes them back).
void loadFlowDefinitions() {
    // The fixture's records go in first, so the conversations and actors below join registries
    // that already hold the fixture's definitions; each SetUp calls this again, within the scope
    // of that test's ScopedDefinitions.
    test::loadFixtureDefinitions();
    // Four death conversations that the flow picks among after a death: the first death with no
    // ladder held, the first death with a ladder held, the lava cause, and the fallback for a
    // cause that has no conversation of its own.
    test::addDefinitions(conversationRegistry(), "flow conversations", R"(
      <Conversation><Name>death_first</Name>
        <Dialog><Entry><Speaker>miner</Speaker><Text>talk_death_first</Text></Entry></Dialog></Conversation>
      <Conversation><Name>death_first_with_ladder</Name>
        <Dialog><Entry><Speaker>miner</Speaker><Text>talk_death_first_held</Text></Entry></Dialog></Conversation>
      <Conversation><Name>death_fallback</Name>
        <Dialog><Entry><Speaker>miner</Speaker><Text>talk_death</Text></Entry></Dialog></Conversation>
      <Conversation><Name>death_lava</Name>
        <Dialog><Entry><Speaker>miner</Speaker><Text>talk_death_lava</Text></Entry></Dialog></Conversation>)");
    // core_post is a crawler made a generator, which the placement test expects to be skipped
    // while the player holds the item named by the placement; spinner is a crawler with a random
    // direction, whose facing that test checks to be horizontal.
    test::addDefinitions(actorRegistry(), "flow actors", R"(
      <Actor><Name>core_post</Name><Template>crawler</Template><SpecialType>generator</SpecialType></Actor>
      <Actor><Name>spinner</Name><Template>crawler</Template><RandomDirection>true</RandomDirection></Actor>)");
}

// The one settings instance that the harness's Game and the tests both read, so a value set here
// is what the flow sees at its next death, continue or start.
SettingsHandler& settings() {
    return SettingsHandler::instance();
}

// The fixture levels, with a change made to every level after it is built.
class ChangedLevels final : public LevelSource {
public:
    // The change is kept and run on every build, not only the first, so a level visited three
    // times is changed three times.
    explicit ChangedLevels(std::function<void(Level&)> change) : m_change(std::move(change)) {}
    // Builds the named level from the fixture and applies the change before returning it, so the
    // flow gets the changed level as if the fixture had made it; info and seeds pass through
    // unchanged.
    std::shared_ptr<Level> buildLevel(const std::string& name, std::shared_ptr<PersistentLevelInfo>& info,
                                      Randomizer& seeds) const override {
        std::shared_ptr<Level> level = test::fixtureLevels()->buildLevel(name, info, seeds);
        m_change(*level);
        return level;
    }

private:
    // Called with each freshly built level, before the flow populates it from its placements.
    std::function<void(Level&)> m_change;
};

// Each test makes one or more harnesses through start. The helpers step the game one step at a
// time through changes and deaths, and they fail the test when a change outlasts
// MaxStepsPerLevelChange.
class LevelFlowTest : public ::testing::Test {
protected:
    // Runs after the definitions member is constructed, so the flow's own records are taken back
    // along with the fixture's when the test ends.
    void SetUp() override { loadFlowDefinitions(); }

    // The old game goes first: the first harness of a program owns the settings.
    void start(HarnessOptions options = HarnessOptions()) {
        // The old harness and its Game are destroyed before the new one is made, so two games
        // never exist at once and the new harness is the one that owns the settings.
        harness.reset();
        harness = std::make_unique<GameHarness>(options);
    }
    World& world() { return harness->world(); }
    Simulator& simulator() { return harness->simulator(); }
    ActorObject& player() { return *world().player(); }
    test::RuleRecordings& rules() { return harness->rules(); }
    // Counts the recorded interface calls whose text begins with the given prefix, so
    // "UserInterface.addMapTierDepth" counts every depth whatever its number.
    std::size_t calls(const std::string& call) { return harness->recordings().callsStartingWith(call).size(); }

    // Steps until the pending change is built and handed back.
    void finishLevelChange() {
        // A change passes from the request through the fades and the build to the hand-back; it is
        // finished only when the simulator has no pending request and the Game's build has stopped
        // running.
        for (int step = 0; step < MaxStepsPerLevelChange; ++step) {
            harness->runSteps(1);
            if (!simulator().levelChangePending() && !harness->game().levelBuildRunning()) return;
        }
        // FAIL returns from this helper only, so the caller's checks that follow still run and
        // report the level it ended in.
        FAIL() << "the level change did not finish";
    }
    void changeLevel(const std::string& level, const std::string& entry = Simulator::StartEntry) {
        // A zero position is passed with the entry; the entry name alone chooses the arrival
        // point.
        simulator().requestLevel(level, entry, fpVector2());
        finishLevelChange();
        ASSERT_EQ(world().level->name, level);
    }
    // The death the player's death rules record, the game-over screen, and the continue.
    void dieAndContinue() {
        // The kill lets the player's death rules record the death, and closing the game-over
        // screen is what asks for the continue; the change it starts is then stepped to its end.
        harness->objects().killActor(player());
        simulator().showGameOver(0);
        harness->userInterface().gameOverClosed.fireNoArgs();
        finishLevelChange();
    }
    // A persistent game object as the save reader makes one: not yet registered.
    GameObject* storedGuard(const fpVector2& position) {
        // A raw allocation. It belongs to the flow only if the read takes it; otherwise the test
        // that made it deletes it.
        auto* guard = new ActorObject(getActorDefinitionPtr("stone_guard"));
        guard->reset();
        guard->setPosition(position);
        // Set up with the world's randomizer, as a guard read from a save would be, before it has
        // an id in the world.
        setupGameObject(*guard, world().random());
        return guard;
    }

    // Made before the game, which goes first.
    test::ScopedDefinitions definitions{test::ScopedDefinitions::AsTheyAre};
    std::unique_ptr<GameHarness> harness;
};

TEST_F(LevelFlowTest, TheFirstBuildStartsAtFullHealthWithTheSnapshotsProgressAtTheStart) {
    start();
    EXPECT_EQ(world().level->name, "fixture_mine");
    EXPECT_EQ(player().getPosition(), fpVector2(120, 320));
    EXPECT_EQ(player().facing.x, 1.0f);
    EXPECT_EQ(player().hitPoints, 10.0f);
    EXPECT_EQ(player().lightTime, 120.0f);
    EXPECT_EQ(player().water, 5.0f) << "as spawned";
    EXPECT_EQ(player().requestedWeapon, 1) << "the weapon the attack cycle switches to";
    EXPECT_EQ(player().requestedToolIndex, 0);
    // The exact order of the rule calls: the save is read, the pouch and upgrades are applied,
    // then the checkpoint writes one entity and the session is saved. WorldPersistence.save never
    // appears, because the first build does not save.
    EXPECT_EQ(rules().calls, (std::vector<std::string>{"WorldPersistence.loadSave", "GameRules.pouchCapacity",
                                                       "GameRules.applyPlayerUpgrades",
                                                       "WorldPersistence.writeEntities 1",
                                                       "WorldPersistence.saveSession"}))
        << "the checkpoint of the first visit, with the persistent player; no save, but the session";
    // The entry's checkpoint.
    const SaveState& state = world().saveState;
    EXPECT_EQ(state.hitPoints, 10.0f);
    ASSERT_NE(state.levels.at("fixture_mine"), nullptr);
    EXPECT_EQ(state.levels.at("fixture_mine")->playerPosition, fpVector2(120, 320));
    // The checkpoint's copy of the tile map holds the same cells as the live map right after the
    // build.
    EXPECT_EQ(state.levels.at("fixture_mine")->tileMap->data(), world().level->tileMap->data());
    EXPECT_EQ(world().camera.getTopLeft(), player().center());
}

TEST_F(LevelFlowTest, ALevelStartsWithItsActorsResourcesExitsAndShapes) {
    start();
    const ActorObject* crawler = nullptr;
    const ResourceObject* ore = nullptr;
    const ExitObject* exit = nullptr;
    std::vector<const ShapeObject*> shapes;
    // Entities are sorted by type: the exit seen last is the one kept, and shapes keep the order
    // of the iteration, which the checks below rely on.
    for (const auto& [id, entity] : world().entities()) {
        if (entity->type() == EntityType::Exit) exit = static_cast<const ExitObject*>(entity);
        if (entity->type() == EntityType::Shape) shapes.push_back(static_cast<const ShapeObject*>(entity));
        if (entity->type() != EntityType::GameObject) continue;
        const auto* object = static_cast<const GameObject*>(entity);
        if (object->gameObjectDefinition().name == "crawler") crawler = static_cast<const ActorObject*>(object);
        if (object->gameObjectDefinition().name == "ore") ore = static_cast<const ResourceObject*>(object);
    }
    ASSERT_NE(crawler, nullptr);
    // The crawler is expected at a y of 320, which is where the test says it settled onto the
    // floor.
    EXPECT_EQ(crawler->getPosition(), fpVector2(460, 320)) << "settled onto the floor";
    EXPECT_EQ(crawler->placementKey, (PlacementKey{1, 1}));
    ASSERT_NE(ore, nullptr);
    EXPECT_EQ(ore->getPosition(), fpVector2(300, 300));
    EXPECT_EQ(ore->remainingLifeTime, 0.0f) << "placed resources do not expire";
    EXPECT_EQ(ore->placementKey, (PlacementKey{2, 1}));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->link->targetLevel, "fixture_deep");
    // The exit's 80 by 80 bounds begin at (640, 240), which the message attributes to it standing
    // on its point.
    EXPECT_EQ(exit->physicalObject.getBounds(), fpRect(640, 240, 80, 80)) << "standing on its point";
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->name, "trigger_zone");
    EXPECT_EQ(shapes[0]->physicalObject.getBounds(), fpRect(40, 40, 80, 80));
    EXPECT_EQ(shapes[0]->placementKey, (PlacementKey{3, 1}));
    EXPECT_EQ(shapes[1]->name, "lamp_spot");
    EXPECT_EQ(shapes[1]->shapeKind, 0);
    EXPECT_EQ(shapes[1]->getPosition(), fpVector2(200, 100));
    // The lamp spot has a position but no physical bodies, unlike the trigger zone, which has
    // bounds.
    EXPECT_TRUE(shapes[1]->physicalObject.bodies().empty());
}

TEST_F(LevelFlowTest, PlacementsTurnSkipAndForceAsTheirRecordsAndDefinitionsSay) {
    // The game starts in fixture_deep, and every level built afterwards, including fixture_mine,
    // carries the three extra placements.
    HarnessOptions options(1, "fixture_deep");
    options.levels = std::make_shared<ChangedLevels>([](Level& level) {
        // Beyond the update area around the player at the start.
        PatchEntity placement;
        // One PatchEntity is reused and copied by each push_back, so all three keep id 9 and the
        // point (700, 200), and only the third has the quarter turn and the centre offset.
        placement.id = 9;
        placement.x = 700;
        placement.y = 200;
        placement.facingX = 1;
        placement.facingY = 1;
        placement.definitionName = "core_post";
        placement.name = "core_key";  // a generator whose item the player holds is gone
        level.actorPlacements.push_back(placement);
        placement.definitionName = "spinner";
        placement.name = "spun";
        level.actorPlacements.push_back(placement);
        placement.definitionName = "crawler";
        placement.name = "quartered";
        placement.randomQuarterTurn = true;
        placement.centreOffsetX = 40;
        placement.centreOffsetY = 0;
        level.actorPlacements.push_back(placement);
        // Every actor is updated once in the step of the hand-back, even when it lies beyond the
        // update area.
        level.forceUpdateAll = true;
        level.typedObjects.push_back({"odd", 12, 0, 7, 10, 10, 0, 0});
    });
    test::LogCapture log;
    start(options);
    // Holding core_key means the core_post placement named core_key is skipped on every build
    // after this, so only two named actors remain.
    world().progress.items.counts["core_key"] = 1;
    // Three builds happen in all, of deep, mine and deep again, and each one places a spinner.
    changeLevel("fixture_mine");
    changeLevel("fixture_deep");
    std::vector<const ActorObject*> placed;
    // Only the placed actors carry names, so the skipped generator leaves spun and quartered.
    for (const auto& [id, object] : world().gameObjects())
        if (!object->name.empty()) placed.push_back(static_cast<const ActorObject*>(object));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->name, "spun");
    EXPECT_EQ(std::abs(placed[0]->facing.x), 1.0f);
    EXPECT_EQ(placed[0]->facing.y, 0.0f);
    const ActorObject& quartered = *placed[1];
    EXPECT_EQ(quartered.name, "quartered");
    // Turned about the centre 40 px to its right: one of the four points around it.
    const fpVector2 turn = quartered.facing;
    EXPECT_EQ(std::abs(turn.x) + std::abs(turn.y), 1.0f);
    EXPECT_EQ(quartered.getPosition(), fpVector2(740.0f - 40.0f * turn.x, 200.0f - 40.0f * turn.y));
    harness->runSteps(1);
    // Forced once, in the step of the hand-back, though beyond the update area.
    EXPECT_EQ(rules().count("ActorSteps.updateActor spinner"), 3u) << "ForceUpdateAll, once in each of three visits";
    bool oddLogged = false;
    // The skipped shape must be reported by name among the warnings.
    for (const std::string& line : log.warnings) oddLogged = oddLogged || line.find("'odd'") != std::string::npos;
    EXPECT_TRUE(oddLogged) << "a shape of kind 7 is skipped and logged";
}

TEST_F(LevelFlowTest, EntriesPickTheirArrivalPointElseStartElseTheCentre) {
    struct Case {
        const char* entry;
        bool withMarkers;
        fpVector2 position;
        float facing;
    };
    // A named arrival that exists gives (600, 320) facing left. An unknown name falls back to the
    // start at (120, 320). With no markers at all, the player goes to the level's centre at (400,
    // 200).
    for (const Case& c : {Case{"[side]", true, {600, 320}, -1.0f}, Case{"[nowhere]", true, {120, 320}, 1.0f},
                          Case{"[side]", false, {400, 200}, 1.0f}}) {
        SCOPED_TRACE(c.entry + std::string(c.withMarkers ? " with markers" : " without"));
        HarnessOptions options(1, "fixture_mine");
        const bool markers = c.withMarkers;
        options.levels = std::make_shared<ChangedLevels>([markers](Level& level) {
            // Clearing every marker removes the start as well as the named arrival, which leaves
            // only the centre.
            if (!markers) level.markers.clear();
        });
        start(options);
        changeLevel("fixture_deep", c.entry);
        EXPECT_EQ(player().facing.x, c.facing);
        // The arrival settles 16 px at most; in the air (a fall it survives) it stays up.
        EXPECT_EQ(player().getPosition().x, c.position.x);
        // With markers, the arrival must match exactly. At the centre, the player may have settled
        // up to 16 px by the time it is checked.
        EXPECT_NEAR(player().getPosition().y, c.position.y, c.withMarkers ? 0.0f : 16.0f);
    }
}

TEST_F(LevelFlowTest, ReturningPutsThePlayerWhereItLastLeftTheLevel) {
    start();
    changeLevel("fixture_deep");
    // The position is taken when the level is left, so this point is the one that the return entry
    // restores.
    player().setPosition({520, 320});
    changeLevel("fixture_mine");
    changeLevel("fixture_deep", Simulator::ReturnEntry);
    EXPECT_EQ(player().getPosition(), fpVector2(520, 320));
    // A level never left has no return point: its start.
    changeLevel("fixture_town", Simulator::ReturnEntry);
    EXPECT_EQ(player().getPosition(), fpVector2(120, 320));
}

TEST_F(LevelFlowTest, DyingOutsideACaveKeepsTheLevelAndWakesInTheRespawnLevelWeakened) {
    start();
    *world().level->tileMap->cell(3, 8) = 0;  // dug before the death
    // Cash is set after the start's checkpoint; still finding 40 after the continue shows that a
    // death outside a cave keeps the progress.
    world().progress.cash = 40;
    dieAndContinue();
    // The continue goes to the respawn level, which is fixture_town here, not back to the mine.
    ASSERT_EQ(world().level->name, "fixture_town");
    // The light may have marked it seen; the solid bit is what the dig cleared.
    EXPECT_EQ(world().saveState.levels.at("fixture_mine")->tileMap->get(3, 8, 1) & 1, 0) << "its checkpoint was taken";
    EXPECT_EQ(world().progress.cash, 40);
    // Woken weakened at 2 hit points, while the light time is full again.
    EXPECT_EQ(player().hitPoints, 2.0f);
    EXPECT_EQ(player().lightTime, 120.0f);
    // Woken with an empty tank, which the town has refilled for a step since.
    EXPECT_LT(player().water, 0.05f * player().definition().waterCapacity);
    // The player held no ladders, so one is given with the first death's conversation.
    EXPECT_EQ(itemCount("ladder", world().progress.items), 1);
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.startConversation"),
              (std::vector<std::string>{"UserInterface.startConversation death_first"}));
    // The first death clears this setting, so the next death is not treated as a first death.
    EXPECT_FALSE(settings().getBool("Profile.FirstDeath"));
}

TEST_F(LevelFlowTest, DyingInACaveForgetsTheVisitAndStartsTheCaveAgain) {
    start();
    changeLevel("fixture_cave");
    // The health and position on entering the cave are the cave's checkpoint, which the death
    // brings back.
    const float healthAtEntry = player().hitPoints;
    world().progress.cash = 99;
    player().setPosition({500, 320});
    dieAndContinue();
    EXPECT_EQ(world().level->name, "fixture_cave");
    EXPECT_EQ(player().getPosition(), fpVector2(120, 320));
    // The 99 set inside the cave is undone, back to the cash held at the cave's entry.
    EXPECT_EQ(world().progress.cash, 0) << "back to the cave's entry";
    EXPECT_EQ(player().hitPoints, healthAtEntry) << "the vital values of the last checkpoint";
    // A cave death opens no death conversation.
    EXPECT_EQ(calls("UserInterface.startConversation"), 0u);
}

// The first death's talk tells of a ladder given only to a miner who holds none; a miner
// with ladders left gets none and hears of none.
TEST_F(LevelFlowTest, TheDeathConversationFollowsTheFirstDeathTheLadderGivenAndTheCause) {
    struct Case {
        bool firstDeath;
        std::int32_t ladders;
        const char* cause;
        const char* conversation;  // empty: none
    };
    // A first death with no ladders gives death_first, and with ladders gives
    // death_first_with_ladder. A later lava death gives death_lava. A badger death falls back,
    // since no death_badger exists. With no cause at all, no conversation opens.
    for (const Case& c : {Case{true, 0, "lava", "death_first"}, Case{true, 2, "lava", "death_first_with_ladder"},
                          Case{false, 0, "lava", "death_lava"}, Case{false, 2, "badger", "death_fallback"},
                          Case{false, 0, "", ""}}) {
        SCOPED_TRACE(std::string(c.cause) + (c.firstDeath ? ", first" : "") + ", ladders " + std::to_string(c.ladders));
        // A new harness for each case, so the recorded calls and the progress start fresh each
        // time.
        start();
        settings().setValue("Profile.FirstDeath", c.firstDeath ? 1 : 0);
        world().progress.lastDeathCause = c.cause;
        world().progress.items.counts["ladder"] = c.ladders;
        dieAndContinue();
        // A ladder is given only when none are held, so 0 becomes 1 and 2 stays 2.
        EXPECT_EQ(itemCount("ladder", world().progress.items), std::max(c.ladders, 1));
        const std::vector<std::string> opened = harness->recordings().callsStartingWith("UserInterface.startConversation");
        // An empty conversation name stands for a case that expects none.
        if (*c.conversation)
            EXPECT_EQ(opened, (std::vector<std::string>{std::string("UserInterface.startConversation ") + c.conversation}));
        else
            EXPECT_TRUE(opened.empty());
        // The cause is used up by the continue, whichever conversation it led to.
        EXPECT_TRUE(world().progress.lastDeathCause.empty());
    }
}

TEST_F(LevelFlowTest, SuicideIsADeathOfItsOwnCause) {
    start();
    settings().setValue("Profile.FirstDeath", 0);
    // The request kills the player outright and records the cause before any game-over screen is
    // shown.
    world().suicideRequested.fireNoArgs();
    EXPECT_EQ(player().hitPoints, 0.0f);
    EXPECT_EQ(player().lastDamageType, DamageType::Suicide);
    EXPECT_EQ(world().progress.lastDeathCause, "suicide");
    simulator().showGameOver(0);
    harness->userInterface().gameOverClosed.fireNoArgs();
    finishLevelChange();
    // No conversation is named "death_suicide".
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.startConversation"),
              (std::vector<std::string>{"UserInterface.startConversation death_fallback"}));
}

TEST_F(LevelFlowTest, ADeadPlayerIsCheckpointedAsExactlyZero) {
    start();
    player().hitPoints = -3.0f;  // the overkill of a last blow
    // A checkpoint stores 0 rather than the negative overkill, so a later load does not read a
    // health below zero.
    simulator().takeCheckpoint();
    EXPECT_EQ(world().saveState.hitPoints, 0.0f);
    player().hitPoints = 0.000005f;  // dead by the threshold
    simulator().takeCheckpoint();
    EXPECT_EQ(world().saveState.hitPoints, 0.0f);
}

TEST_F(LevelFlowTest, StoredEntitiesComeBackFreeingRegrowingTilesUnlessTheLevelResets) {
    struct Case {
        const char* level;
        bool read;
        bool freed;
    };
    // fixture_mine reads its stored entities and frees the tiles under them. fixture_reset reads
    // them but leaves its tiles alone. fixture_cave reads none at all.
    for (const Case& c : {Case{"fixture_mine", true, true}, Case{"fixture_reset", true, false},
                          Case{"fixture_cave", false, false}}) {
        SCOPED_TRACE(c.level);
        // The level is started, left and then entered again, so the stored entities are met on a
        // return, not on the first build.
        start(HarnessOptions(1, c.level));
        changeLevel("fixture_deep");
        // A guard standing in the moss at (6, 7); one half below the last row, over the
        // bedrock corner; one far left of the level, in column -12 of row 8, whose cell
        // index would wrap round onto the lichen at (8, 7) if it were not clipped.
        GameObject* inMoss = storedGuard({260, 316});
        // Only the guard in the moss lies within the level; the other two test the clipping at the
        // bottom row and at the left edge.
        rules().storedObjects = {inMoss, storedGuard({-4, 410}), storedGuard({-460, 350})};
        changeLevel(c.level);
        EXPECT_EQ(rules().count("WorldPersistence.readEntities"), c.read ? 1u : 0u);
        // A read guard is alive and can be found by its id; one that was not read is not in the
        // world.
        EXPECT_EQ(inMoss->alive() && world().findEntity(inMoss->id()) == inMoss, c.read);
        const bool mossSolid = (*world().level->tileMap->cell(6, 7) & TileBits::Solid) != 0;
        EXPECT_EQ(mossSolid, !c.freed);
        // Exactly one tile is queued to regrow, the moss under the guard, and it is due within 2
        // seconds.
        EXPECT_EQ(harness->objects().regenerationQueue().size(), c.freed ? 1u : 0u);
        if (c.freed) {
            EXPECT_LT(harness->objects().regenerationQueue().front().dueTime, 2.0f);
        }
        // The bedrock corner and the lichen stay solid, so neither guard outside the level cleared
        // a cell.
        EXPECT_TRUE(*world().level->tileMap->cell(0, 9) & TileBits::Solid);
        EXPECT_TRUE(*world().level->tileMap->cell(8, 7) & TileBits::Solid);
        // Not read: still the test's.
        for (GameObject* left : rules().storedObjects) delete left;
        rules().storedObjects.clear();
    }
}

TEST_F(LevelFlowTest, StoredEntitiesThatCannotBeReadLeaveTheLevelWithoutThem) {
    start();
    changeLevel("fixture_deep");
    GameObject* guard = storedGuard({500, 316});
    // The id is taken now, so the check after the change never has to touch the guard itself.
    const std::int32_t guardId = guard->id();
    rules().storedObjects = {guard};
    // The read is made to fail, and the level must still be entered, with its player and without
    // the guard.
    rules().readFailure = true;
    changeLevel("fixture_mine");
    EXPECT_EQ(world().findEntity(guardId), nullptr);
    ASSERT_NE(world().player(), nullptr);
}

TEST_F(LevelFlowTest, SavesComeWithSaveOnEnterAndSaveOnLeaveButNeverAtTheFirstBuildOrInADemo) {
    struct Case {
        const char* to;
        std::size_t saves;
    };
    start(HarnessOptions(1, "fixture_town"));  // SaveOnEnter, but the first build
    EXPECT_EQ(rules().count("WorldPersistence.save"), 0u);
    // From town to mine: no save. From mine to deep: one save, because the mine saves when it is
    // left. Deep to town: one save, because the town saves on entry. Town to deep: none.
    for (const Case& c : {Case{"fixture_mine", 0}, Case{"fixture_deep", 1} /* mine's SaveOnLeave */,
                          Case{"fixture_town", 1} /* SaveOnEnter */, Case{"fixture_deep", 0}}) {
        SCOPED_TRACE(c.to);
        // Both recordings are cleared, so each case counts only the calls made by its own change.
        rules().calls.clear();
        harness->recordings().calls.clear();
        changeLevel(c.to);
        EXPECT_EQ(rules().count("WorldPersistence.save"), c.saves);
        EXPECT_EQ(calls("UserInterface.showSavedGameNotice"), c.saves);
    }
    // In a demo, entering the town does not save, and neither does an explicit save request;
    // switching the demo off lets the same request save.
    world().demo = true;
    rules().calls.clear();
    changeLevel("fixture_town");
    EXPECT_EQ(rules().count("WorldPersistence.save"), 0u);
    world().saveRequested.fireNoArgs();
    EXPECT_EQ(rules().count("WorldPersistence.save"), 0u);
    world().demo = false;
    world().saveRequested.fireNoArgs();
    EXPECT_EQ(rules().count("WorldPersistence.save"), 1u);
}

TEST_F(LevelFlowTest, ASaveThatFailsOnTheWayIntoALevelIsLoggedAndTheLevelEntered) {
    test::LogCapture log;
    start();
    rules().saveFailure = "Failed to write savegame!";
    changeLevel("fixture_deep");
    // The save is attempted once, but no notice is shown for a save that failed.
    EXPECT_EQ(rules().count("WorldPersistence.save"), 1u);
    EXPECT_EQ(calls("UserInterface.showSavedGameNotice"), 0u);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Failed to write savegame!"), std::string::npos) << log.errors[0];
    // The failed save does not leave the build running; the change completes.
    EXPECT_FALSE(harness->game().levelBuildRunning());
    // The next save point tries again.
    rules().saveFailure.clear();
    changeLevel("fixture_town");
    // The counts are not cleared, so the two attempts add up to two, and only the second one
    // brings a notice.
    EXPECT_EQ(rules().count("WorldPersistence.save"), 2u);
    EXPECT_EQ(calls("UserInterface.showSavedGameNotice"), 1u);
}

TEST_F(LevelFlowTest, TheBuildsInterfaceFileAndSettingWorkWaitsForTheHandBackInOrder) {
    start();
    // Each setting arms one kind of deferred work: the first death brings the conversation, and
    // the pickaxe with a tier depth of 3 brings the map depths.
    settings().setValue("Profile.FirstDeath", 1);
    world().progress.items.counts["pickaxe_pre"] = 1;
    rules().hardnessTierDepth = 3.0f;
    harness->objects().killActor(player());  // dies in the mine, which saves when left
    simulator().requestLevel("fixture_deep", Simulator::StartEntry, fpVector2());
    while (!harness->game().levelBuildRunning()) harness->runSteps(1);
    std::vector<std::string> atLevelReady;
    EventConnection ready = world().levelReady.connect(
        &atLevelReady, [](std::vector<std::string>* seen) { seen->push_back("levelReady"); });
    harness->recordings().calls.clear();
    rules().calls.clear();

    // Running the worker's queue performs the build: the level is swapped in, and the only call
    // recorded is the script build. The save, the setting and levelReady all still wait.
    harness->workerQueue().drain();
    EXPECT_EQ(world().level->name, "fixture_deep");
    EXPECT_EQ(harness->recordings().calls, std::vector<std::string>{"ScriptSimulator.build"})
        << "the worker touched the interface";
    harness->recordings().calls.clear();
    EXPECT_EQ(rules().count("WorldPersistence.save"), 0u);
    EXPECT_TRUE(settings().getBool("Profile.FirstDeath"));
    EXPECT_TRUE(atLevelReady.empty());

    // The main queue runs the work in the order it was posted: the map cells, the conversation,
    // the save notice, then the depths 0 to 12 in steps of 3.
    harness->mainQueue().drain();
    EXPECT_EQ(harness->recordings().calls,
              (std::vector<std::string>{"UserInterface.setMapCellSystem", "UserInterface.startConversation death_first",
                                        "UserInterface.showSavedGameNotice", "UserInterface.addMapTierDepth 0",
                                        "UserInterface.addMapTierDepth 3", "UserInterface.addMapTierDepth 6",
                                        "UserInterface.addMapTierDepth 9", "UserInterface.addMapTierDepth 12"}));
    EXPECT_EQ(rules().count("WorldPersistence.save"), 1u);
    EXPECT_FALSE(settings().getBool("Profile.FirstDeath"));
    EXPECT_EQ(atLevelReady, (std::vector<std::string>{"levelReady"}));
}

TEST_F(LevelFlowTest, MapTierDepthsNeedThePickaxeAndALevelBelowTheSurfaceOutsideCaves) {
    struct Case {
        const char* level;
        bool pickaxe;
        float tierDepth;  // 0: the default, no tier within any level
        std::size_t depths;
    };
    // fixture_deep with the pickaxe and a tier of 3 gives five depths, and with a tier of 20 it
    // gives two. Without the pickaxe there are none, and there are none in the town or the cave,
    // or with a tier of 0.
    for (const Case& c : {Case{"fixture_deep", true, 3.0f, 5}, Case{"fixture_deep", false, 3.0f, 0},
                          Case{"fixture_town", true, 3.0f, 0}, Case{"fixture_cave", true, 3.0f, 0},
                          Case{"fixture_deep", true, 0.0f, 0}, Case{"fixture_deep", true, 20.0f, 2}}) {
        SCOPED_TRACE(std::string(c.level) + " tier depth " + std::to_string(c.tierDepth));
        start();
        if (c.pickaxe) world().progress.items.counts["pickaxe_pre"] = 1;
        rules().hardnessTierDepth = c.tierDepth;
        changeLevel(c.level);
        EXPECT_EQ(calls("UserInterface.addMapTierDepth"), c.depths);
    }
}

TEST_F(LevelFlowTest, TheStartsDebugRequestsMoveThePlayerAndGiveItems) {
    struct Case {
        fpVector2 forced;
        fpVector2 expected;
    };
    // A forced position is used only when both coordinates are nonzero, so (300, 0) and (0, 200)
    // start at the level's start, while (300, 200) is taken as it is.
    for (const Case& c : {Case{{300, 0}, {120, 320}}, Case{{0, 200}, {120, 320}}, Case{{300, 200}, {300, 200}}}) {
        SCOPED_TRACE(c.forced);
        HarnessOptions options;
        options.start.forcedStartPosition = c.forced;
        start(options);
        EXPECT_EQ(player().getPosition(), c.expected);
        // Without the base items, the start gains no items, and so no onItemGained call is made.
        EXPECT_TRUE(rules().startingWith("GameRules.onItemGained").empty());
    }
    HarnessOptions options;
    options.start.giveBaseItems = true;
    start(options);
    const ItemCountMap& items = world().progress.items;
    for (const char* item : {"pickaxe", "pickaxe_pre", "enable_charge_jump", "enable_run"})
        EXPECT_EQ(itemCount(item, items), 1) << item;
    EXPECT_EQ(itemCount("jump_plate", items), 2);
    // All of the base items together raise one onItemGained call.
    EXPECT_EQ(rules().count("GameRules.onItemGained "), 1u);
}

TEST_F(LevelFlowTest, AForcedStartPositionOutsideTheLevelIsClampedIntoItWithAWarning) {
    test::LogCapture log;
    HarnessOptions options;
    options.start.forcedStartPosition = fpVector2(-500.0f, 9e6f);
    start(options);
    const Level& level = *world().level;
    // x = -500 is clamped to 0, and y = 9e6 is clamped to the last pixel row, height × TileSize -
    // 1.
    EXPECT_EQ(player().getPosition(), fpVector2(0.0f, float(level.height) * TileSize - 1.0f));
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("Debug.ForceStartPosition"), std::string::npos) << log.warnings[0];
}

TEST_F(LevelFlowTest, TheForcedPatchDisablesSavesAndBuildsItsPatchOrStartsNormally) {
    struct Case {
        const char* request;
        const char* level;  // the name of the level played; empty for the patch level
        bool warned;
    };
    // Only a request with exactly two known parts builds the patch level, which has an empty name
    // and is 20 tiles wide. One part, three parts, or unknown names each give a warning and an
    // ordinary start in fixture_mine. Every case disables saves.
    for (const Case& c : {Case{"deep_room;hall", "", false}, Case{"deep_room", "fixture_mine", true},
                          Case{"deep_room;hall;extra", "fixture_mine", true},
                          Case{"no_set;no_patch", "fixture_mine", true}}) {
        SCOPED_TRACE(c.request);
        test::LogCapture log;
        HarnessOptions options;
        options.start.forcedPatch = c.request;
        start(options);
        EXPECT_TRUE(settings().getBool("World.DisableSaves"));
        EXPECT_EQ(world().level->name, c.level);
        EXPECT_EQ(log.warnings.size(), c.warned ? 1u : 0u);
        EXPECT_NE(world().player(), nullptr);
        if (!*c.level) {
            EXPECT_EQ(world().level->width, 20);
            // The patch level writes no checkpoint of its entities.
            EXPECT_EQ(rules().count("WorldPersistence.writeEntities 1"), 0u) << "no checkpoint";
        }
    }
}

// A claim must always be enterable: a respawn level from a damaged profile file that names
// no level (or a path out of the levels' folder) starts play at the town's arrival, says so
// naming the file, and is mended for good.
TEST_F(LevelFlowTest, ARespawnLevelThatNamesNoLevelStartsAtTheTownAndIsMended) {
    struct Case {
        const char* what;
        std::string level;
        std::string shown;  // as the warning quotes it
    };
    // Only the first 60 characters of the name are quoted, followed by "..." and the length in
    // bytes.
    const std::string longName(200000, 'a');
    const Case cases[] = {
        {"no such level", "nowhere", "\"nowhere\""},
        {"a path out of the levels", "../Definitions/settings", "\"../Definitions/settings\""},
        {"a path back into them", "sub/../fixture_deep", "\"sub/../fixture_deep\""},
        {"no name", "", "\"\""},
        {"200000 characters", longName, "\"" + longName.substr(0, 60) + "...\" (200000 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own user folder, with the environment pointing at it, before the file
        // system is set up again.
        test::TempFolder user;
        test::ScopedEnv userDir("ZOR_USER_DIR", user.path().string());
        initFileSystem("BundlePC");
        user.write("session.xml", R"(<Session CurrentProfile="0"><Profile Slot="0"/></Session>)");
        user.write("profile_0.xml",
                   R"(<Settings><Setting Key="Profile.RespawnLevel" Value=")" + c.level + R"("/></Settings>)");
        test::LogCapture log;
        // An empty level name here leaves the loaded profile's respawn level to decide where play
        // starts.
        HarnessOptions options(1, "");
        options.withSession = true;
        options.loadSession = true;
        start(options);
        EXPECT_EQ(world().level->name, "fixture_town");
        EXPECT_NE(world().player(), nullptr);
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_NE(log.warnings[0].find("Profile.RespawnLevel of " + (user / "profile_0.xml").string() +
                                       " names no level: " + c.shown +
                                       "; play starts at the arrival of fixture_town"),
                  std::string::npos)
            << log.warnings[0].substr(0, 400);
        // The setting is rewritten to fixture_town, so the next save stores a level that exists.
        EXPECT_EQ(settings().getString("Profile.RespawnLevel"), "fixture_town") << "mended for the next save";
        // The game is destroyed while the case's folder and environment still exist, before they
        // go out of scope at the end of the iteration.
        harness.reset();
        initFileSystem("BundlePC");
    }
}

TEST_F(LevelFlowTest, AContinueToARespawnLevelThatNamesNoLevelGoesToTheTown) {
    start();
    test::LogCapture log;
    settings().setValue("Profile.RespawnLevel", std::string("../Levels/fixture_deep"));
    dieAndContinue();
    EXPECT_EQ(world().level->name, "fixture_town");
    ASSERT_EQ(log.warnings.size(), 1u);
    // Here the warning names "the profile" instead of a file, because the setting was changed in
    // play and not read from a file.
    EXPECT_NE(log.warnings[0].find("Profile.RespawnLevel of the profile names no level: \"../Levels/fixture_deep\""),
              std::string::npos)
        << log.warnings[0];
    EXPECT_EQ(settings().getString("Profile.RespawnLevel"), "fixture_town");

    // An unknown Debug.SetLevel also falls back to the town, with a warning of its own.
    settings().setValue("Debug.SetLevel", std::string("no_level"));
    dieAndContinue();
    EXPECT_EQ(world().level->name, "fixture_town");
    ASSERT_EQ(log.warnings.size(), 2u);
    EXPECT_NE(log.warnings[1].find("Debug.SetLevel names no level: \"no_level\""), std::string::npos)
        << log.warnings[1];
}

TEST_F(LevelFlowTest, ASetLevelIsUsedOnceThenTheRespawnLevel) {
    start();
    settings().setValue("Debug.SetLevel", std::string("fixture_deep"));
    // The set level is used for this continue and then cleared, so the next continue goes to the
    // respawn level.
    dieAndContinue();
    EXPECT_EQ(world().level->name, "fixture_deep");
    EXPECT_EQ(settings().getString("Debug.SetLevel"), "");
    dieAndContinue();
    EXPECT_EQ(world().level->name, "fixture_town");
}

TEST_F(LevelFlowTest, TakingThePlayStartSelectsTheSlotAndResetsTheOneShotSettings) {
    start();  // declares the settings
    settings().setValue("Debug.SetLevel", std::string("fixture_deep"));
    settings().setValue("Debug.ForceSpecificPatch", std::string("deep_room;hall"));
    settings().setValue("Debug.ForceStartPosition", fpVector2(5, 6));
    settings().setValue("Debug.GiveBaseItems", 1);
    settings().setValue("Profile.RespawnLevel", std::string("fixture_deep"));
    GameSession session;
    // Taking the play start returns the one-shot settings and resets them, so each later take sees
    // the defaults: no level, a zero position, and no base items.
    const PlayStart taken = takePlayStart(&session);
    EXPECT_EQ(taken.setLevel, "fixture_deep");
    EXPECT_EQ(taken.forcedPatch, "deep_room;hall");
    EXPECT_EQ(taken.forcedStartPosition, fpVector2(5, 6));
    EXPECT_TRUE(taken.giveBaseItems);
    EXPECT_EQ(takePlayStart(nullptr).setLevel, "");
    EXPECT_EQ(takePlayStart(nullptr).forcedStartPosition, fpVector2());
    EXPECT_FALSE(takePlayStart(nullptr).giveBaseItems);
    // A slot that did not exist exists now, with its profile settings at their defaults.
    EXPECT_TRUE(session.currentSlot().exists);
    EXPECT_EQ(settings().getString("Profile.RespawnLevel"), "fixture_town");
}

TEST_F(LevelFlowTest, TheSlotCountsPlayTimeAndDepthExceptDuringAGameOver) {
    HarnessOptions options;
    options.withSession = true;
    start(options);
    // 60 steps add 1.0 to the play time, so each step counts as 1/60 s; standing in row 8 gives a
    // maximum depth of 8.
    harness->runSteps(60);
    GameSession::ProfileSlot& slot = harness->session()->currentSlot();
    EXPECT_NEAR(slot.timePlayed, 1.0, 1e-4);
    EXPECT_EQ(slot.maxDepth, 8) << "the player stands in row 8 of a level starting at depth 0";
    simulator().showGameOver(0);
    // The 30 steps taken under the game-over screen add no time.
    harness->runSteps(30);
    EXPECT_NEAR(slot.timePlayed, 1.0, 1e-4);
}

// A claim played at its bound stays there rather than counting on to a time its session
// file's reader would not take back as it stands.
TEST_F(LevelFlowTest, ThePlayTimeStopsAtItsBound) {
    HarnessOptions options;
    options.withSession = true;
    start(options);
    GameSession::ProfileSlot& slot = harness->session()->currentSlot();
    // Half a second below the bound, the 60 steps would add 1.0 and overshoot by 0.5; the count
    // stops at the bound instead.
    slot.timePlayed = GameSession::MaxTimePlayed - 0.5;
    harness->runSteps(60);
    EXPECT_EQ(slot.timePlayed, GameSession::MaxTimePlayed);
}

TEST_F(LevelFlowTest, ADemoStartsWithItsProgressInItsLevelAndItsQuestWhenThereIsOne) {
    start();
    harness->runSteps(20);
    // The demo's quest is index 16, so with 16 quests or fewer it does not exist and is skipped.
    const bool fewQuests = questRegistry().definitions().size() <= 16;
    ASSERT_TRUE(fewQuests) << "the fixture has no quests: the demo's quest is skipped first";
    // A restart in play starts the demo, with its own level, cash, orbs, experience and items, and
    // with Debug.SetLevel set for later.
    world().restartRequested.fireNoArgs();
    harness->runSteps(20);
    ASSERT_TRUE(world().demo);
    EXPECT_EQ(world().level->name, "deepvault");
    EXPECT_EQ(world().progress.cash, 500);
    EXPECT_EQ(world().progress.orbs, 5);
    EXPECT_EQ(world().progress.experience, 1500);
    EXPECT_EQ(itemCount("pickaxe_1", world().progress.items), 4);
    EXPECT_EQ(itemCount("enable_tube_quellox", world().progress.items), 1);
    EXPECT_EQ(rules().count("GameRules.onItemGained "), 1u);
    EXPECT_TRUE(rules().startingWith("QuestTracking.startQuest").empty());
    EXPECT_EQ(settings().getString("Debug.SetLevel"), "shalebury");

    std::string quests;
    // Seventeen quests make index 16 exist, so the next demo starts that quest and records it as
    // the quest index.
    for (int i = 0; i < 17; ++i)
        quests += "<Quest><Name>demo_q" + std::to_string(i) + "</Name><Goal Type=\"Scripted\"/></Quest>";
    test::addDefinitions(questRegistry(), "demo quests", quests);
    world().restartRequested.fireNoArgs();
    harness->runSteps(20);
    EXPECT_EQ(rules().startingWith("QuestTracking.startQuest"), (std::vector<std::string>{"QuestTracking.startQuest 16"}));
    EXPECT_EQ(world().progress.questIndex, 16);
}

} // namespace
} // namespace zor
