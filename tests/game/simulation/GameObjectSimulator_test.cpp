// The object frame on the harness's fixture levels: tile regrowth, which objects a step
// updates and when they wake, leaving the level, fuses, effects, texts and markers, the
// max-count groups, settling with rejection, and the queues a new level empties.

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/Game.h"
#include "game/simulation/Simulator.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/LightObject.h"
#include "game/world/entity/WorldText.h"
#include "game/world/physics/PhysicsSystem.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/MaxCountDefinition.h"
#include "game/definitions/ProjectileDefinition.h"
#include "game/definitions/ResourceDefinition.h"

#include "Framework/core/settings/SettingsHandler.h"

#include "tests/support/common/LogCapture.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/game/FixtureMoss.h"
#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;

// One step of level time, in seconds, as the harness runs it; the checks below treat it as a
// sixtieth of a second (a text at 60 px/s moves 1 px in a step, and 3 s of forced updates come to
// 180 to 182), and most time checks allow a step or two either way.
constexpr float Step = GameHarness::StepLength;

// Under names of this program's own: a bag group of two that keeps its queue, a post group
// of one, the objects in them, a sleeper that wakes at random, fuses, and placement rules.
void loadObjectDefinitions() {
    // A function-local static runs the lambda only on the first call, so the definitions are added
    // once for the whole test program however many tests run SetUp.
    static const bool loaded = [] {
        // The harness's fixture definitions come first; the entries added below take ore, crawler
        // and spores as their templates.
        test::loadFixtureDefinitions();
        // Both groups keep a queue: bags allows two live members and posts one, which the
        // max-count tests rely on.
        test::addDefinitions(maxCountRegistry(), "frame groups", R"(
          <Group Name="bags" MaxCount="2" KeepQueue="true"/>
          <Group Name="posts" MaxCount="1" KeepQueue="true"/>)");
        // loot_bag belongs to the bags group; flare carries a light of scale 2 offset by (4, -6),
        // the numbers the light-following test works from.
        test::addDefinitions(resourceRegistry(), "frame resources", R"(
          <Resource><Name>loot_bag</Name><Template>ore</Template><MaxCountGroup>bags</MaxCountGroup></Resource>
          <Resource><Name>flare</Name><Template>ore</Template>
            <Light Sprite="Sprites/lights;soft_round" Scale="2" Offset="4;-6"/></Resource>)");
        registerResourceInventoryItems();
        // Each actor changes one thing on a crawler: post is limited by posts, sleeper wakes
        // within 1 s, watcher refuses its own name within 100, pedestal refuses riders, herald is
        // updated on creation and stray names a group with no definition. frame_ladder is a 20 by
        // 240 sensor in the ladders group that is not moved by physics.
        test::addDefinitions(actorRegistry(), "frame actors", R"(
          <Actor><Name>post</Name><Template>crawler</Template><MaxCountGroup>posts</MaxCountGroup></Actor>
          <Actor><Name>sleeper</Name><Template>crawler</Template><RandomWakeTime>1</RandomWakeTime></Actor>
          <Actor><Name>watcher</Name><Template>crawler</Template><RejectSameTypeRadius>100</RejectSameTypeRadius></Actor>
          <Actor><Name>pedestal</Name><Template>crawler</Template><RejectOthersOnTop>true</RejectOthersOnTop></Actor>
          <Actor><Name>herald</Name><Template>crawler</Template><ForceUpdateOnCreation>true</ForceUpdateOnCreation></Actor>
          <Actor><Name>stray</Name><Template>crawler</Template><MaxCountGroup>no_such_group</MaxCountGroup></Actor>
          <Actor><Name>frame_ladder</Name><CollisionBox>-10;-120;20;120</CollisionBox>
            <CollisionGroup>ladders</CollisionGroup><CollisionSensor>true</CollisionSensor>
            <UpdatePhysics>false</UpdatePhysics></Actor>)");
        // dud's time fuse of 0 means no timed detonation at all, and flash goes off at once;
        // spores keeps its template's timed fuse.
        test::addDefinitions(projectileRegistry(), "frame projectiles", R"(
          <Projectile><Name>dud</Name><Template>spores</Template><TimeFuze>0</TimeFuze></Projectile>
          <Projectile><Name>flash</Name><Template>spores</Template><InstantFuze>true</InstantFuze></Projectile>)");
        // The value only gives the static something to hold; the work is done by the calls above.
        return true;
    }();
    (void)loaded;
}

// Each test gets its own harness on the bare fixture_deep room with seed 1, and the helpers reach
// into that harness's world, object simulator and tile map.
class ObjectFrameTest : public ::testing::Test {
protected:
    void SetUp() override { loadObjectDefinitions(); }

    World& world() { return harness->world(); }
    GameObjectSimulator& objects() { return harness->objects(); }
    Level& level() { return *world().level; }
    // Returns a reference into the tile map, so tests clear or set bits of a cell in place; column
    // and row are cell indices, not pixels.
    std::uint8_t& cell(std::int32_t column, std::int32_t row) { return *level().tileMap->cell(column, row); }
    // Only the Solid bit decides; any other bits of the cell are ignored.
    bool solid(std::int32_t column, std::int32_t row) { return (cell(column, row) & TileBits::Solid) != 0; }
    // Counts the recorded "ActorSteps.updateActor <name>" calls since the rule recorder was last
    // cleared, so it is one per update of any actor with that name.
    std::size_t updatesOf(const std::string& name) {
        return harness->rules().count("ActorSteps.updateActor " + name);
    }
    // Steps until the object step has run `seconds` more of level time.
    void runFor(float seconds) { harness->runSteps(int(seconds / Step + 0.5f)); }

    // The bare room: nothing of the level's own in the way.
    static std::unique_ptr<GameHarness> bareRoom() { return std::make_unique<GameHarness>(test::HarnessOptions(1, "fixture_deep")); }

    // Built anew for every test; tests that need another room or options reset it before making
    // the next one.
    std::unique_ptr<GameHarness> harness = bareRoom();
};

// Counts what the World announces, by entity type.
struct Announcements {
    // The slot is handed this pointer, so an Announcements is used where it is made and not copied
    // or moved while connected; it counts effects and nothing else.
    explicit Announcements(World& world) {
        connection = world.entityAdded.connect(this, [](Announcements* a, Entity* entity) {
            if (entity->type() == EntityType::Effect) ++a->effects;
        });
    }
    // Number of effect entities the World announced since construction.
    int effects = 0;
    // Holds the connection to entityAdded for as long as this object lives.
    EventConnection connection;
};

// The physics system holds the tile map: a rect in the floor hits Tiles and one in the air above
// does not.
TEST_F(ObjectFrameTest, TheLevelPhysicsHoldsTheTileMapAndBoundsReachingFiveHundredPixelsBelow) {
    PhysicsSystem& physics = *objects().physics();
    EXPECT_TRUE(physics.testRect(fpRect(45, 325, 10, 10), CollisionGroup::Tiles));  // the floor
    EXPECT_FALSE(physics.testRect(fpRect(45, 245, 10, 10), CollisionGroup::Tiles));
    // Something falling below the level is caught by the bounds 500 px under the last row.
    ActorObject* crawler = world().spawnActorFacingRight("crawler", {400, 420});
    // A sweep of 1000 px from y 420 would end at 1420; the crawler stops at 900 instead, on the
    // bounds below the level.
    objects().settleSpawnedActor(*crawler, 1000.0f, false);
    EXPECT_EQ(crawler->getPosition(), fpVector2(400, 900));
    // Gravity is read from the simulator's settings, so the value also checks which settings the
    // game took.
    EXPECT_EQ(objects().settings().gravity, 1500.0f);
}

// Regrowth of a cell is put off while an object stands in it, and the blocked tries show no
// effect.
TEST_F(ObjectFrameTest, ARegrowingCellWaitsWhileSomethingStandsInItRetryingAfterItsRegrowthTime) {
    Announcements announced(world());
    // Clears only the Solid bit, leaving the cell otherwise as it was, before the regrowth is
    // queued.
    cell(6, 7) &= std::uint8_t(~TileBits::Solid);
    objects().queueTileRegeneration(6, 7, 0.5f);
    // At x 260 and y 316 the crawler's feet lie inside cell (6, 7), the cell that is due to
    // regrow.
    ActorObject* crawler = world().spawnActorFacingRight("crawler", {260, 316});
    runFor(0.55f);
    EXPECT_FALSE(solid(6, 7));
    // The blocked cell is not dropped: its single entry stays in the queue with a later due time.
    ASSERT_EQ(objects().regenerationQueue().size(), 1u);
    // Moss is loam: tried again 2 s later, and again, while the crawler stays.
    const float retry = objects().regenerationQueue().front().dueTime;
    // The first try at 0.5 s found the crawler, so the entry is due again one regrowth time later:
    // 0.5 + 2.0 = 2.5 s.
    EXPECT_NEAR(retry, 0.5f + 2.0f, Step);
    runFor(2.1f);
    EXPECT_FALSE(solid(6, 7));
    // Blocked again at 2.5 s, the next try is at 4.5 s; each retry adds the same 2 s.
    EXPECT_NEAR(objects().regenerationQueue().front().dueTime, retry + 2.0f, 2 * Step);
    EXPECT_EQ(announced.effects, 0);

    // With the cell free, the try at about 4.5 s succeeds within the next 2.1 s, empties the queue
    // and shows one regrowth effect.
    world().removeEntity(crawler);
    runFor(2.1f);
    EXPECT_TRUE(solid(6, 7));
    EXPECT_TRUE(objects().regenerationQueue().empty());
    EXPECT_EQ(announced.effects, 1);
}

// Moss regrowth keeps open the cells a miner needs to stand, dig down or climb, while other dug
// cells regrow.
TEST_F(ObjectFrameTest, GrowthNeverClosesTheWaysAMinerNeeds) {
    // A block of moss in the room's columns 10 to 14, rows 2 to 7, on its dirt floor (row 8);
    // moss regrows after 2 s. The player stands at the far left (column 3) unless moved.
    struct Case {
        // Names the case in the failure trace.
        const char* why;
        // Cells dug out, in this order, before anything else is arranged.
        std::vector<iVector2> dug;
        // Puts the player or a ladder in place after digging; none leaves the room as it is.
        std::function<void()> arrange;
        std::vector<iVector2> open;   // still open after six regrowth times
        std::vector<iVector2> grown;  // solid again by then
    };
    // The arrangement for cases where nothing is placed.
    const auto none = [] {};
    // With 40 px cells, the player at x 500 stands in column 12, and the ladder's box from x 490
    // to 510 and y 200 to 320 covers column 12, rows 5 to 7; so row 4 is the cell over its top,
    // and columns 11 and 13 of row 4 are where a climber steps off.
    const Case cases[] = {
        {"a cell dug out of everyone's way grows back", {{12, 7}}, none, {}, {{12, 7}}},
        {"a pit nobody stands in fills from its floor up", {{12, 5}, {12, 6}, {12, 7}}, none, {},
         {{12, 5}, {12, 6}, {12, 7}}},
        {"the mouth of a hole dug on down through the floor stays open", {{12, 6}, {12, 7}, {12, 8}}, none,
         {{12, 6}, {12, 7}, {12, 8}}, {}},
        {"the miner's cell and those beside him stay open, the next one grows",
         {{11, 7}, {12, 7}, {13, 7}, {14, 7}},
         [this] { world().player()->setPosition({500, 320}); },
         {{11, 7}, {12, 7}, {13, 7}},
         {{14, 7}}},
        {"a ladder's cells, the cell over its top and those beside it, where its climber steps off",
         {{12, 5}, {12, 6}, {12, 7}, {12, 4}, {11, 4}, {13, 4}, {10, 4}},
         [this] { world().spawnActorFacingRight("frame_ladder", {500, 320}); },
         {{12, 5}, {12, 6}, {12, 7}, {12, 4}, {11, 4}, {13, 4}},
         {{10, 4}}},
    };
    // Every case starts from a fresh harness, so regrowth from one case cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The old game goes first: it owns the settings the new one takes over.
        harness.reset();
        harness = bareRoom();
        // Moss must be planted before digging, since the dug cells are moss cells that regrow.
        test::plantMoss(level(), {10, 2, 5, 6});
        // Each dig has to succeed; a failed dig would leave the case checking cells that were
        // never opened.
        for (const iVector2& dug : c.dug) ASSERT_TRUE(test::digOut(objects(), dug)) << dug.x << ", " << dug.y;
        c.arrange();
        // Six regrowth times of 2 s plus a tenth, enough for a pit of three cells to refill from
        // the floor up even with a retry between fills.
        runFor(6 * 2.0f + 0.1f);
        for (const iVector2& open : c.open) EXPECT_FALSE(solid(open.x, open.y)) << open.x << ", " << open.y;
        for (const iVector2& grown : c.grown) EXPECT_TRUE(solid(grown.x, grown.y)) << grown.x << ", " << grown.y;
    }
}

// The first regrowth the miner can see shows one line about it, sets the profile setting and keeps
// it at once; later regrowth says nothing more.
TEST_F(ObjectFrameTest, TheFirstGrowthTheMinerSeesTellsHimOnceForTheClaimThatRockGrowsBack) {
    test::HarnessOptions options(1, "fixture_deep");
    // With game movement the camera follows the miner, so what counts as in view is set by the
    // camera and not by the whole room.
    options.gameMovement = true;  // the camera follows the miner, at the room's left
    harness.reset();
    harness = std::make_unique<GameHarness>(options);
    harness->runSteps(10);
    // The pixel rect of a cell in row 7, for comparing against the camera's visible rect.
    const auto cellRect = [](std::int32_t column) {
        return fpRect(float(column) * TileSize, 7.0f * TileSize, TileSize, TileSize);
    };
    // Preconditions: column 18 is out of the camera's view and column 12 in it; if the camera sat
    // elsewhere the checks below would mean nothing.
    ASSERT_FALSE(rectsOverlap(cellRect(18), world().camera.visibleRect));
    ASSERT_TRUE(rectsOverlap(cellRect(12), world().camera.visibleRect));
    // Ids of the live world texts that carry the regrowth line.
    const auto told = [this] {
        std::vector<std::int32_t> lines;
        for (const auto& [id, text] : world().worldTexts())
            if (text->alive() && text->lineId == GameObjectSimulator::RegrowthLine) lines.push_back(id);
        return lines;
    };
    // How often the setting was handed to the profile to be kept.
    const auto kept = [this] {
        return harness->rules().count(std::string("WorldPersistence.keepProfileSetting ") +
                                      GameObjectSimulator::RegrowthToldSetting);
    };
    // Digs a moss cell and waits one regrowth time plus 0.1 s; a failed ASSERT here leaves only
    // the lambda, and the test goes on to its own checks.
    const auto growBack = [this](std::int32_t column) {
        ASSERT_TRUE(test::digOut(objects(), {column, 7}));
        runFor(2.1f);
        ASSERT_TRUE(solid(column, 7));
    };
    test::plantMoss(level(), {12, 7, 2, 1});
    test::plantMoss(level(), {18, 7, 1, 1});

    // Regrowth in column 18 happens out of view, so it tells nothing and leaves the setting unset.
    growBack(18);
    EXPECT_TRUE(told().empty()) << "out of view";
    // Another line just shown holds it back for the message cooldown, then it shows.
    objects().messageCooldown = 3.0f;
    growBack(12);
    EXPECT_TRUE(told().empty()) << "held back";
    // A held-back line does not yet count as told, so the setting stays false.
    EXPECT_FALSE(SettingsHandler::instance().getBool(GameObjectSimulator::RegrowthToldSetting));

    // The extra second outlasts the remaining 0.9 s of cooldown, and the line is shown.
    runFor(1.0f);
    const std::vector<std::int32_t> first = told();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(SettingsHandler::instance().getBool(GameObjectSimulator::RegrowthToldSetting));
    // The setting is kept in the same moment it is set, not on some later save.
    EXPECT_EQ(kept(), 1u) << "the claim's file keeps it at once";

    // The shown line becomes the player's current message.
    ASSERT_EQ(objects().playerMessageId, first.front());
    growBack(13);
    // The setting being set stops any second line, so the current message is still the first one.
    EXPECT_EQ(objects().playerMessageId, first.front()) << "said once: no line since";
    EXPECT_EQ(kept(), 1u);
}

// Regrowth shows an effect only where the cell's material has a regrowth effect; either way only
// the Solid bit comes back.
TEST_F(ObjectFrameTest, OnlyAMaterialWithARegrowthEffectShowsOne) {
    struct Case {
        std::int32_t column;
        const char* material;
        int effects;
    };
    // Column 6 is loam, which has the puff effect, and column 8 is lichen_matter, which has none.
    for (const Case& c : {Case{6, "loam, with puff", 1}, Case{8, "lichen_matter, without", 0}}) {
        SCOPED_TRACE(c.material);
        Announcements announced(world());
        // Sets the cell to Seen alone, so any bit other than Solid that appears after regrowth
        // would show the word was changed.
        cell(c.column, 7) = TileBits::Seen;
        objects().queueTileRegeneration(c.column, 7, 0.25f);
        // 0.3 s covers the 0.25 s due time with a few steps to spare.
        runFor(0.3f);
        // Only the solid bit comes back; the tile word was never touched.
        EXPECT_EQ(cell(c.column, 7), TileBits::Seen | TileBits::Solid);
        EXPECT_EQ(announced.effects, c.effects);
    }
}

// Three bags in a group of two: the oldest is pushed out but lives three more seconds, updated
// even far outside the update area.
TEST_F(ObjectFrameTest, AResourcePushedOutOfAFullGroupLivesThreeSecondsUpdatedFarFromTheView) {
    // Far right, beyond the update area around the player at the left.
    std::vector<ResourceObject*> bags;
    // Spawned at x 700, 720 and 740, well right of the update area around the player at the left.
    for (int i = 0; i < 3; ++i) bags.push_back(world().spawnResource("loot_bag", {700.0f + 20 * i, 100}, -1));
    const GameObjectSimulator::MaxCountGroupState* group = objects().maxCountGroup("bags");
    ASSERT_NE(group, nullptr);
    // The pushed-out bag still counts as live until it is removed, so the count is 3 while the
    // queue holds only the newest two ids.
    EXPECT_EQ(group->liveCount, 3);
    EXPECT_EQ(group->queue, (std::deque<std::int32_t>{bags[1]->id(), bags[2]->id()}));
    EXPECT_TRUE(bags[0]->alive());
    EXPECT_EQ(bags[0]->remainingLifeTime, 3.0f);

    runFor(2.9f);
    // One update per step while forced: 2.9 s comes to 2.9 / Step rounded, which is 174 steps.
    EXPECT_EQ(harness->rules().count("ObjectLifeRules.updateResource loot_bag"), std::size_t(2.9f / Step + 0.5f));
    runFor(0.5f);
    // Its 3 s of forced updates, and the one of its eviction.
    const std::size_t updates = harness->rules().count("ObjectLifeRules.updateResource loot_bag");
    // About 180 steps of forced life plus the update in which it is evicted; the range allows one
    // step of float drift.
    EXPECT_GE(updates, 180u);
    EXPECT_LE(updates, 182u);

    world().removeEntity(bags[0]);
    world().processRemovals();
    // Once the pushed-out bag is gone the group count is back to its limit.
    EXPECT_EQ(group->liveCount, 2);
    // Any other kind leaves at once.
    ActorObject* first = world().spawnActorFacingRight("post", {700, 300});
    ActorObject* second = world().spawnActorFacingRight("post", {740, 300});
    EXPECT_FALSE(first->alive());
    EXPECT_TRUE(second->alive());
}

// A group no definition names is made on first use, limits nothing, and warns only on the first
// spawn.
TEST_F(ObjectFrameTest, AGroupNoDefinitionNamesLimitsNothingAndIsReportedOnce) {
    test::LogCapture log;
    // Each of the three strays stays alive at spawn although they share a group.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(world().spawnActorFacingRight("stray", {300.0f + 30 * i, 300})->alive());
    EXPECT_EQ(objects().maxCountGroup("no_such_group")->liveCount, 3);
    // Three spawns in the unknown group, one warning.
    EXPECT_EQ(log.warnings.size(), 1u);
}

// The boundaries tried show an actor counts as gone when y is below -100 or at least 500; it is
// killed in its next update and the kill is recorded as dying.
TEST_F(ObjectFrameTest, AnActorThatLeftTheLevelDiesAtItsNextUpdate) {
    struct Case {
        float y;
        bool dies;
    };
    // Each position is tried just past and just inside a boundary: -101 and 500 die, -100 and 499
    // live.
    for (const Case& c : {Case{-101.0f, true}, Case{-100.0f, false}, Case{500.0f, true}, Case{499.0f, false}}) {
        SCOPED_TRACE(c.y);
        ActorObject* crawler = world().spawnActorFacingRight("crawler", {300, c.y});
        // Forcing the update makes the check run in the next step, whether or not the actor is in
        // the update area.
        objects().forceUpdate(*crawler);
        harness->runSteps(1);
        EXPECT_EQ(crawler->dying, c.dies);
        EXPECT_EQ(harness->rules().count("ObjectLifeRules.killActor crawler dying"), c.dies ? 1u : 0u);
        // A dying actor is already gone; only the survivor is left to clear away.
        if (!c.dies) world().removeEntity(crawler);
        // Clears the recorder so the next case counts its own kill from zero.
        harness->rules().calls.clear();
    }
    // Anything else is simply removed.
    ResourceObject* ore = world().spawnResource("ore", {300, -101}, -1);
    objects().forceUpdate(*ore);
    // The id is taken before the step, since afterwards only a lookup by id can tell whether it is
    // gone.
    const std::int32_t oreId = ore->id();
    harness->runSteps(1);
    EXPECT_EQ(world().findEntity(oreId), nullptr);
}

// An actor with RandomWakeTime that enters the update area outside the camera's sight first waits
// a random delay below its wake time; one in sight, or one without the setting, is updated at
// once.
TEST_F(ObjectFrameTest, ObjectsComingIntoTheAreaOutOfSightWaitTheirRandomWakeTime) {
    harness->runSteps(5);
    const fpRect sight = world().camera.visibleRect;
    // In the update area, beyond the camera's sight plus 40 px; and one in sight.
    ActorObject* late = world().spawnActorFacingRight("sleeper", {sight.right() + 80.0f, 316});
    world().spawnActorFacingRight("crawler", {sight.right() + 80.0f, 250});
    ASSERT_LT(late->getPosition().x, sight.right() + 120.0f + 12.0f);
    harness->runSteps(1);
    // The crawler's single update shows the step ran; the sleeper has none yet.
    EXPECT_EQ(updatesOf("crawler"), 1u) << "without RandomWakeTime it starts at once";
    EXPECT_EQ(updatesOf("sleeper"), 0u);
    const float delay = late->wakeDelay;
    ASSERT_GT(delay, 0.0f);
    // The delay falls strictly between 0 and the definition's wake time of 1 s.
    ASSERT_LT(delay, 1.0f);
    int waited = 0;
    // The loop gives up after 120 steps, two seconds, well past the longest possible delay.
    while (updatesOf("sleeper") == 0 && waited < 120) {
        harness->runSteps(1);
        ++waited;
    }
    // The steps waited times Step match the drawn delay to within two steps.
    EXPECT_NEAR(waited * Step, delay, 2 * Step);
    harness->runSteps(3);
    // One update when it woke plus one in each of the three further steps: 4.
    EXPECT_EQ(updatesOf("sleeper"), 4u) << "awake, it is updated every step";

    ActorObject* seen = world().spawnActorFacingRight("sleeper", {sight.x + 300.0f, 316});
    harness->rules().calls.clear();
    harness->runSteps(1);
    // The count of 2 is the first sleeper's update plus the new one's, so the sleeper placed 300
    // px into the view was updated in its first step.
    EXPECT_EQ(updatesOf("sleeper"), 2u) << "one in sight starts at once";
    // A sleeper that starts in sight is given no delay at all.
    EXPECT_EQ(seen->wakeDelay, 0.0f);
}

// A projectile goes off when its time fuse runs out, on contact, or at once with an instant fuse;
// a time fuse of 0 never fires by time.
TEST_F(ObjectFrameTest, AProjectileDetonatesByTimeContactOrAtOnceButATimeFuzeOfZeroNever) {
    struct Case {
        const char* projectile;
        std::uint32_t contact;
        // steps is 0 for none within 600.
        int steps;  // steps to the detonation; 0 for none in 600
    };
    // dud without contact never goes off, spores fires after its 3 s fuse, flash fires in the
    // first step, and dud with a contact mask of 16 fires in the first step too.
    for (const Case& c : {Case{"dud", 0, 0}, Case{"spores", 0, 181}, Case{"flash", 0, 1}, Case{"dud", 16, 1}}) {
        SCOPED_TRACE(std::string(c.projectile) + " contact " + std::to_string(c.contact));
        Projectile* projectile = world().spawnProjectile(c.projectile, {300, 200}, 0);
        const std::int32_t projectileId = projectile->id();
        projectile->contactGroups = c.contact;
        const std::string call = std::string("HitRules.detonateProjectile ") + c.projectile;
        int steps = 0;
        // Runs until the first detonation is recorded or 600 steps pass, so steps is the step of
        // detonation or 600.
        while (harness->rules().count(call) == 0 && steps < 600) {
            harness->runSteps(1);
            ++steps;
        }
        // A fuse of 3 s runs out within a step of 181 steps, as the float steps sum.
        EXPECT_NEAR(steps, c.steps == 0 ? 600 : c.steps, c.steps > 1 ? 1 : 0);
        EXPECT_EQ(harness->rules().count(call), c.steps == 0 ? 0u : 1u);
        if (c.steps == 0) {
            // The fuse time of a dud stays at 0 rather than counting down below it.
            EXPECT_EQ(projectile->fuzeTime, 0.0f);
        }
        // A projectile that detonated may already be gone, so it is removed only if the id still
        // finds it.
        if (world().findEntity(projectileId)) world().removeEntityById(projectileId);
        harness->rules().calls.clear();
    }
}

// Projectiles spawned by a detonation are not fused in the same step, so a chain of detonations
// advances one link a step.
TEST_F(ObjectFrameTest, DetonationsThatSpawnProjectilesAreWalkedInTheNextStep) {
    // Each flash leaves another flash behind: the fuse walk of one step only sees the
    // projectiles it started with.
    int chain = 0;
    // Each detonation spawns a new flash until the fourth: step 1 fires the first flash and spawns
    // the second, steps 2 and 3 fire and spawn again, step 4 fires the last without spawning, and
    // step 5 has nothing left.
    harness->rules().onDetonation = [&](Projectile& projectile) {
        if (++chain < 4) world().spawnProjectile("flash", projectile.getPosition(), 0);
    };
    world().spawnProjectile("flash", {300, 200}, 0);
    world().spawnProjectile("dud", {320, 200}, 0);
    for (int step = 1; step <= 5; ++step) {
        harness->runSteps(1);
        // If new projectiles were walked in the step that made them, the whole chain would reach 4
        // in step 1.
        EXPECT_EQ(chain, std::min(step, 4)) << step;
    }
    // All the flashes are gone after detonating; only the dud, which never fires, remains.
    EXPECT_EQ(world().projectiles().size(), 1u);  // the dud
}

TEST_F(ObjectFrameTest, EffectsLeaveOnceFinishedAndTheirLightIsDoneOrGone) {
    // Without sprite and light: gone in the next effect step.
    EffectObject* puff = world().spawnEffect("puff", {100, 100}, 0.0f, 1.0f);
    const std::int32_t puffId = puff->id();
    harness->runSteps(1);
    EXPECT_EQ(world().findEntity(puffId), nullptr);

    struct Case {
        const char* name;
        bool removeLight;
    };
    // An effect with a light stays until both its sprite is finished and its light is finished or
    // removed; both orders are tried.
    for (const Case& c : {Case{"light plays out", false}, Case{"light removed first", true}}) {
        SCOPED_TRACE(c.name);
        EffectObject* glow = world().spawnEffect("glow_burst", {200, 100}, 0.0f, 1.0f);
        const std::int32_t lightId = glow->lightId;
        ASSERT_NE(lightId, 0);
        harness->runSteps(2);
        EXPECT_TRUE(glow->alive()) << "its sprite still shows";
        // The light sits 4 px above the effect at (200, 100), and it is among the lights shown
        // this step.
        EXPECT_EQ(world().findLight(lightId)->getPosition(), fpVector2(200, 96));
        EXPECT_NE(std::find(world().shownLights.begin(), world().shownLights.end(), lightId),
                  world().shownLights.end());
        // Marking the effect finished alone is not enough while its light still plays.
        glow->finished = true;
        if (c.removeLight) {
            world().removeEntityById(lightId);
        } else {
            harness->runSteps(1);
            EXPECT_TRUE(glow->alive()) << "its light still shows";
            // With the light finished too, the effect is removed in the next step.
            world().findLight(lightId)->finished = true;
        }
        const std::int32_t glowId = glow->id();
        harness->runSteps(1);
        EXPECT_EQ(world().findEntity(glowId), nullptr);
    }
}

// World texts move with their velocity, grow in an easing pulse and leave when their time runs
// out; a marker's countdown running out does not remove it before its remaining time does.
TEST_F(ObjectFrameTest, WorldTextsMovePulseAndTimeOutAndMarkersOutliveTheirRefresh) {
    WorldText* text = world().spawnWorldText({100, 100}, "found");
    text->velocity = fpVector2(0, -60);
    text->pulseDuration = text->pulseRemaining = 0.5f;
    text->timed = true;
    text->remainingTime = 0.1f;
    harness->runSteps(1);
    // At 60 px/s upward one step moves the text exactly 1 px.
    EXPECT_FLOAT_EQ(text->getPosition().y, 99.0f);
    const float x = 1.0f - text->pulseRemaining / text->pulseDuration;
    // The scale eases from 0.4 to 0.7 as the pulse goes from start to end; at x = 0.5 it is 0.4 +
    // 0.3 × 0.75 = 0.625.
    EXPECT_FLOAT_EQ(text->scale, 0.4f + 0.3f * (1.0f - (1.0f - x) * (1.0f - x)));
    const std::int32_t textId = text->id();
    // Six more steps take the text past its 0.1 s of life.
    harness->runSteps(6);
    EXPECT_EQ(world().findEntity(textId), nullptr);

    Destination* marker = world().spawnDestination({300, 200});
    marker->remainingTime = 0.5f;
    marker->countdown = 0.1f;
    // 29 steps use up the 0.1 s countdown but not the 0.5 s of life, so the marker is still there.
    harness->runSteps(29);
    EXPECT_TRUE(marker->alive());
    EXPECT_LE(marker->countdown, 0.0f);
    const std::int32_t markerId = marker->id();
    // Two more steps, 31 in all, pass the 0.5 s of its remaining time, and it is removed.
    harness->runSteps(2);
    EXPECT_EQ(world().findEntity(markerId), nullptr);
}

// Settling with rejection refuses an actor that lands on one of its group, within the radius of
// its own name, or on top of an actor that takes nobody on top; a refused one is dead, dying and
// asleep.
TEST_F(ObjectFrameTest, PlacementsWithRejectionRefuseCrowdingAndForbiddenFooting) {
    struct Case {
        const char* name;
        const char* first;
        fpVector2 firstAt;
        const char* second;
        fpVector2 secondAt;
        float distance;  // of the second's settling; the first settles on the floor
        // Whether the second settles with rejection turned on.
        bool reject;
        // Whether the second is expected to be refused.
        bool refused;
    };
    // Crawlers settle with their feet on the floor at y = 320 (x 400 to 600 is free of the
    // room's low tiles), bodies 24 x 16 px.
    const Case cases[] = {
        {"on one of the same group, radius 0", "crawler", {440, 300}, "crawler", {450, 300}, 1600, true, true},
        {"the same, without rejection", "crawler", {440, 300}, "crawler", {450, 300}, 1600, false, false},
        {"same name within the square of the radius", "watcher", {420, 300}, "watcher", {500, 300}, 1600, true, true},
        {"same name beyond it", "watcher", {420, 300}, "watcher", {560, 300}, 1600, true, false},
        {"another name within it, apart", "crawler", {420, 300}, "watcher", {500, 300}, 1600, true, false},
        {"standing on one that takes nobody on top", "pedestal", {520, 300}, "watcher", {520, 304}, 0, true, true},
        {"standing on one that does", "crawler", {520, 300}, "watcher", {520, 304}, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old game goes first: the first harness of a program owns the settings.
        harness.reset();
        harness = bareRoom();
        ActorObject* first = world().spawnActorFacingRight(c.first, c.firstAt);
        // The first settles with rejection as well; with nothing else in the room it is never
        // refused.
        objects().settleSpawnedActor(*first, 1600.0f, true);
        ASSERT_TRUE(first->alive());
        ASSERT_EQ(first->getPosition().y, 320.0f);
        ActorObject* second = world().spawnActorFacingRight(c.second, c.secondAt);
        objects().settleSpawnedActor(*second, c.distance, c.reject);
        EXPECT_EQ(!second->alive(), c.refused);
        EXPECT_EQ(second->dying, c.refused);
        // A refused actor's physical object is left asleep; an accepted one is awake.
        EXPECT_EQ(second->physicalObject.awake, !c.refused);
    }
}

// Settling sweeps an object down until it meets something or reaches the distance, then rounds its
// position half away from zero.
TEST_F(ObjectFrameTest, SettlingSweepsDownAndRoundsHalfAwayFromZero) {
    ActorObject* crawler = world().spawnActorFacingRight("crawler", {500.5f, 250.5f});
    objects().settleSpawnedActor(*crawler, 1600.0f, false);
    // x 500.5 rounds to 501, and y 250.5 sweeps down to the floor at 320.
    EXPECT_EQ(crawler->getPosition(), fpVector2(501, 320));
    ResourceObject* ore = world().spawnResource("ore", {200.5f, 100}, -1);
    objects().settleSpawnedActor(*ore, 10.0f, true);
    // The ore meets nothing within 10 px, so it stops at the end of the sweep, 100 + 10 = 110,
    // with x 200.5 rounded to 201.
    EXPECT_EQ(ore->getPosition(), fpVector2(201, 110));
    EXPECT_TRUE(ore->alive()) << "only actors are refused";
}

// Pressure on a cell is queued once per cell at the largest rate asked, and the cell is dug each
// step until it is no longer solid or the dig reports done.
TEST_F(ObjectFrameTest, PressureOnACellQueuesOnceAtItsLargestRateUntilTheDigIsDone) {
    objects().queueCellDamage(15, 7, 2.0f);
    objects().queueCellDamage(15, 7, 1.0f);
    objects().queueCellDamage(16, 7, 0.5f);
    objects().queueCellDamage(16, 7, 3.0f);
    // These three are refused: dirt does not break under pressure, a rate of 0 neither queues nor
    // lowers an entry, and an empty cell has nothing to dig.
    objects().queueCellDamage(3, 8, 5.0f);   // dirt does not break under pressure
    objects().queueCellDamage(15, 7, 0.0f);  // no rate
    objects().queueCellDamage(10, 3, 5.0f);  // empty
    ASSERT_EQ(objects().cellDamageQueue().size(), 2u);
    EXPECT_EQ(objects().cellDamageQueue()[0].rate, 2.0f);
    // Entries keep the order of their first queueing: (15, 7) with max(2, 1) = 2, then (16, 7)
    // with max(0.5, 3) = 3.
    EXPECT_EQ(objects().cellDamageQueue()[1].rate, 3.0f);

    harness->runSteps(2);
    // One dig of (15, 7) per step for the two steps.
    EXPECT_EQ(harness->rules().count("HitRules.digCell 15 7"), 2u);
    EXPECT_EQ(objects().cellDamageQueue().size(), 2u) << "not done: kept";
    // A cell that is no longer solid leaves without a dig; a dig that is done too.
    cell(15, 7) &= std::uint8_t(~TileBits::Solid);
    harness->runSteps(1);
    ASSERT_EQ(objects().cellDamageQueue().size(), 1u);
    EXPECT_EQ(objects().cellDamageQueue()[0].column, 16);
    // The harness's dig now reports done, so (16, 7) leaves after that dig.
    harness->rules().digCellDone = true;
    harness->runSteps(1);
    EXPECT_TRUE(objects().cellDamageQueue().empty());
    EXPECT_EQ(harness->rules().count("HitRules.digCell 15 7"), 2u);
}

// Changing level empties the regrowth and damage queues and restarts level time, so a dug cell is
// not regrown on the wrong level or on return.
TEST_F(ObjectFrameTest, ANewLevelEmptiesTheRegrowthAndDamageQueues) {
    // A dug floor cell (dirt comes back from the level's record as it was left).
    cell(3, 8) &= std::uint8_t(~TileBits::Solid);
    // Due in 5 s; coming back and running 6 s would regrow it if the entry had survived.
    objects().queueTileRegeneration(3, 8, 5.0f);
    objects().queueCellDamage(15, 7, 1.0f);
    harness->runSteps(3);
    harness->simulator().requestLevel("fixture_mine", "[start]", {});
    // 40 steps give the level change time to take effect before it is checked.
    harness->runSteps(40);
    ASSERT_EQ(level().name, "fixture_mine");
    EXPECT_TRUE(objects().regenerationQueue().empty());
    EXPECT_TRUE(objects().cellDamageQueue().empty());
    // Level time started again with the new level, so it is well under the 40 steps just run.
    EXPECT_LT(objects().levelTime(), 20 * Step);
    // The old level keeps its hole: it is remembered, and nothing regrows it elsewhere.
    harness->simulator().requestLevel("fixture_deep", "[start]", {});
    harness->runSteps(40);
    ASSERT_EQ(level().name, "fixture_deep");
    runFor(6.0f);
    EXPECT_FALSE(solid(3, 8));
}

// Forced objects are updated even outside the update area, for their forced time, and an object
// both in view and forced is updated only once a step.
TEST_F(ObjectFrameTest, ForcedObjectsAreUpdatedFarFromTheViewAndNothingTwiceAStep) {
    ActorObject* herald = world().spawnActorFacingRight("herald", {760, 316});
    ActorObject* far = world().spawnActorFacingRight("watcher", {700, 316});
    // herald and far sit right of the update area; near is in view.
    ActorObject* near = world().spawnActorFacingRight("post", {200, 316});
    near->forcedUpdateTime = 0.1f;
    objects().forceUpdate(*near);
    harness->runSteps(1);
    EXPECT_EQ(updatesOf("herald"), 1u) << "ForceUpdateOnCreation";
    EXPECT_EQ(updatesOf("watcher"), 0u);
    EXPECT_EQ(updatesOf("post"), 1u) << "in view and forced: once";
    // The updated list holds near's id once although it qualifies both by view and by force.
    EXPECT_EQ(std::count(world().updatedObjects.begin(), world().updatedObjects.end(), near->id()), 1);

    far->forcedUpdateTime = 0.04f;
    objects().forceUpdate(*far);
    // far is forced for 0.04 s, and over these six steps it is updated four times and then no
    // more.
    harness->runSteps(6);
    EXPECT_EQ(updatesOf("watcher"), 4u) << "for its forced time, then no more";
    // herald's forcing on creation gave it the one update only.
    EXPECT_EQ(updatesOf("herald"), 1u);
    (void)herald;
}

// A hidden object is not updated, except once when updateOnce is set, which the update then
// clears.
TEST_F(ObjectFrameTest, HiddenObjectsWaitUnlessRaisedForOneUpdate) {
    ActorObject* crawler = world().spawnActorFacingRight("crawler", {300, 316});
    crawler->visible = false;
    harness->runSteps(2);
    EXPECT_EQ(updatesOf("crawler"), 0u);
    crawler->updateOnce = true;
    harness->runSteps(2);
    // One update over the two steps, not two, because the flag is cleared after the first.
    EXPECT_EQ(updatesOf("crawler"), 1u);
    EXPECT_FALSE(crawler->updateOnce);
}

// An object's own light follows it with the offset mirrored by its facing and its scale
// multiplied, and is removed along with it.
TEST_F(ObjectFrameTest, AnObjectsOwnLightFollowsItAndLeavesWithIt) {
    ResourceObject* flare = world().spawnResource("flare", {300, 200}, -1);
    const std::int32_t lightId = flare->lightId;
    ASSERT_NE(world().findLight(lightId), nullptr);
    flare->lightScale = 0.5f;
    flare->facing = fpVector2(-1, 0);
    flare->setPosition({310, 210});
    harness->runSteps(1);
    const LightObject* light = world().findLight(lightId);
    // Offset (4, -6) with facing (-1, 0) gives x 310 - 4 = 306 and y 210 - 6 = 204.
    EXPECT_EQ(light->getPosition(), fpVector2(306, 204)) << "its offset mirrored with the facing";
    // The definition's scale 2 times the object's lightScale 0.5 gives 1.
    EXPECT_EQ(light->scale, 1.0f);
    EXPECT_NE(std::find(world().shownLights.begin(), world().shownLights.end(), lightId), world().shownLights.end());
    world().removeEntity(flare);
    world().processRemovals();
    // Once the flare's removal is processed, its light is gone too.
    EXPECT_EQ(world().findLight(lightId), nullptr);
}

} // namespace
} // namespace zor
