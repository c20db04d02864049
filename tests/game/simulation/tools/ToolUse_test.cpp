// The player's tools in harness games with the game's own movement: what each building
// needs, what a refusal costs (nothing), the dynamite's throw, choosing a tool, and the
// rest of the player step (push-back, speed history, water warning, message cooldown).

#include "tests/game/simulation/movement/MovementFixture.h"

#include "game/definitions/MaxCountDefinition.h"
#include "game/definitions/ProjectileDefinition.h"
#include "game/simulation/movement/ActorMovement.h"
#include "game/simulation/tools/ToolUse.h"
#include "game/world/entity/Projectile.h"
#include "game/world/entity/WorldText.h"
#include "game/world/progress/ItemCountMap.h"

#include "tests/support/game/FixtureMoss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zor::test {
namespace {

// Buildings as the game names them; "buildings" holds at most three.
const char* const Buildings = R"(
  <Actor>
    <Name>lamp</Name>
    <CollisionBox>-8;-32;16;32</CollisionBox>
    <CollisionGroup>lamps</CollisionGroup>
    <CollisionSensor>true</CollisionSensor>
    <UpdatePhysics>false</UpdatePhysics>
    <MaxCountGroup>buildings</MaxCountGroup>
    <RejectSameTypeRadius>100</RejectSameTypeRadius>
  </Actor>
  <Actor>
    <Name>ladder</Name>
    <SpecialType>ladder</SpecialType>
    <CollisionBox>-10;-120;20;120</CollisionBox>
    <CollisionGroup>ladders</CollisionGroup>
    <CollisionSensor>true</CollisionSensor>
    <UpdatePhysics>false</UpdatePhysics>
    <MaxCountGroup>buildings</MaxCountGroup>
  </Actor>
  <Actor>
    <Name>jump_plate</Name>
    <CollisionBox>-16;-6;32;6</CollisionBox>
    <CollisionGroup>support</CollisionGroup>
    <PlatformCollision>true</PlatformCollision>
    <UpdatePhysics>false</UpdatePhysics>
    <MaxCountGroup>buildings</MaxCountGroup>
  </Actor>
  <Actor>
    <Name>teleporter</Name>
    <CollisionBox>-14;-40;28;40</CollisionBox>
    <CollisionGroup>transport</CollisionGroup>
    <CollisionSensor>true</CollisionSensor>
    <UpdatePhysics>false</UpdatePhysics>
    <MaxCountGroup>buildings</MaxCountGroup>
  </Actor>)";

// The projectile the non-building tool throws; a throw leaves exactly one of these in the world,
// launched from the player's centre.
const char* const Dynamite = R"(
  <Projectile>
    <Name>dynamite</Name>
    <CollisionBox>-4;-4;8;8</CollisionBox>
    <CollisionGroup>projectiles</CollisionGroup>
    <CollideAgainst>tiles;bounds</CollideAgainst>
  </Projectile>)";

// Indices into the player's tools in the order start() installs them (lamp, ladder, jump_plate,
// teleporter, dynamite, bellows), passed straight to useTool as int32: Throw is the dynamite, and
// Unknown is "bellows", a building tool for which no actor is defined.
enum Tool : std::int32_t { Lamp, Ladder, JumpPlate, Teleporter, Throw, Unknown };

// The tool's name and the item it spends are the same string, and its use sound is "use_" plus
// that item, which expectPlaced and expectRefused look for; an empty `required` asks for no
// upgrade.
ActorDefinition::Tool tool(const std::string& item, bool building, const std::string& required = "") {
    ActorDefinition::Tool made;
    made.name = item;
    made.countedUpgrade = item;
    made.requiredUpgrade = required;
    made.useSound = "use_" + item;
    made.isBuilding = building;
    return made;
}

// The function-local static runs the lambda once per process, so the definitions are added once
// however many games start() makes. The comma expression declares the movement settings before the
// handler is fetched, and Game.PushBackSpeed is declared only when absent, at the 300 px/s the
// push-back test counts on.
void loadToolFixture() {
    static const bool loaded = [] {
        SettingsHandler& settings = (declareMovementSettings(), SettingsHandler::instance());
        if (settings.settings().count("Game.PushBackSpeed") == 0)
            settings.declare("Game.PushBackSpeed", "", 300.0f, SettingPersistent, SettingInternal);
        loadMovementFixture();
        addDefinitions(actorRegistry(), "tool actors", Buildings);
        addDefinitions(projectileRegistry(), "tool projectiles", Dynamite);
        // A cap of three: the full-group test fills it with three spawned lamps.
        addDefinitions(maxCountRegistry(), "tool groups", R"(<Group Name="buildings" MaxCount="3"/>)");
        return true;
    }();
    (void)loaded;
}

class ToolTest : public ::testing::Test {
protected:
    // Every test begins with a settled player in the mine at the default position; cases that need
    // another level or position call start() again.
    void SetUp() override { start("fixture_mine"); }

    // A game whose player walks, carries the five tools (the teleporter needs its upgrade)
    // and one that names no building, and stands settled at `position`, with three of every
    // item.
    void start(const std::string& level, const fpVector2& position = {120.0f, 320.0f}) {
        loadToolFixture();
        // Each start() builds a new harness, so recordings, world texts and objects from the case
        // before do not carry over.
        HarnessOptions options(3, level);
        options.gameMovement = true;
        harness = std::make_unique<GameHarness>(options);
        // A copy of the player's definition, so the tools and speeds set here leave the registered
        // one untouched.
        auto definition = std::make_shared<ActorDefinition>(player().definition());
        definition->checkOnGround = true;
        definition->walkSpeed = 110.0f;
        definition->tools = {tool("lamp", true),        tool("ladder", true),  tool("jump_plate", true),
                             tool("teleporter", true, "teleporter_licence"), tool("dynamite", false),
                             tool("bellows", true)};
        player().installDefinition(definition);
        // Three of each, so a placement leaves 2 and a refusal 3, as expectPlaced and
        // expectRefused check.
        for (const char* item : {"lamp", "ladder", "jump_plate", "teleporter", "dynamite", "bellows"})
            items().counts[item] = 3;
        items().counts["teleporter_licence"] = 1;
        player().setPosition(position);
        // Ten steps let the player land; afterwards groundState reads 1 on the floor, as the
        // ladder test asserts.
        harness->runSteps(10);
    }

    ActorObject& player() { return *harness->world().player(); }
    ItemCountMap& items() { return harness->world().progress.items; }
    GameObjectSimulator& objects() { return harness->objects(); }

    // Counts only live actors, so a refused building that was spawned and removed would not count.
    std::size_t countOf(const std::string& actorName) {
        std::size_t found = 0;
        for (const ActorObject* actor : actorsNamed(actorName))
            if (actor->alive()) ++found;
        return found;
    }
    // Every actor with that definition name, dead ones included; dynamic_cast skips objects that
    // are not actors.
    std::vector<const ActorObject*> actorsNamed(const std::string& actorName) {
        std::vector<const ActorObject*> found;
        for (const auto& [id, object] : harness->world().gameObjects())
            if (const auto* actor = dynamic_cast<const ActorObject*>(object); actor && actor->definition().name == actorName)
                found.push_back(actor);
        return found;
    }
    // The strings of the live world texts, which is where refusal reasons appear.
    std::vector<std::string> texts() {
        std::vector<std::string> found;
        for (const auto& [id, text] : harness->world().worldTexts())
            if (text->alive()) found.push_back(text->text);
        return found;
    }
    // Counts recorded UI calls whose text begins with the flash call's name; with a fresh harness
    // per start() this starts at zero for each case.
    std::size_t flashes() { return harness->recordings().callsStartingWith("UserInterface.flashToolSlot").size(); }
    bool cued(const std::string& sound) {
        const auto& sounds = player().pendingSounds;
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }

    // A refusal spends nothing, cues the failure and flashes the slot.
    void expectRefused(Tool used, const std::string& why) {
        // The tool's counted item, e.g. "teleporter" for Teleporter, is what must still number 3.
        const std::string& item = player().definition().tools[std::size_t(used)].countedUpgrade;
        EXPECT_EQ(itemCount(item, items()), 3) << why;
        EXPECT_TRUE(cued("building_not_possible")) << why;
        EXPECT_FALSE(cued("use_" + item)) << why;
        EXPECT_EQ(flashes(), 1u) << why;
    }
    // One item spent (3 to 2), its use sound cued, no failure cue and no flash.
    void expectPlaced(Tool used, const std::string& why) {
        const std::string& item = player().definition().tools[std::size_t(used)].countedUpgrade;
        EXPECT_EQ(itemCount(item, items()), 2) << why;
        EXPECT_TRUE(cued("use_" + item)) << why;
        EXPECT_FALSE(cued("building_not_possible")) << why;
        EXPECT_EQ(flashes(), 0u) << why;
    }

    std::unique_ptr<GameHarness> harness;
};

TEST_F(ToolTest, EachBuildingStandsOnlyWhereItsRequirementsHold) {
    struct Case {
        const char* why;
        Tool tool;
        // x 120 and x 157 both lie in the cell from 120 to 160, whose bottom middle, (140, 320),
        // is where a building goes.
        fpVector2 position;  // where the player is put; the floor's top is at y 320
        std::function<void()> arrange;  // after the start
        bool placed;
        const char* reason;  // the line floated over the miner when refused; "" for none
    };
    // Each arrangement sets a single state after the settling steps; no step runs between it and
    // useTool, so the game cannot overwrite it.
    const auto none = [] {};
    const auto airborne = [this] { player().groundState = 0; };
    const auto inPool = [this] { player().poolId = 7; };
    const auto climbing = [this] { player().climbing = 1; };
    // Standing is claimed although nothing lies in the cell below.
    const auto hovering = [this] { player().groundState = 1; };
    // The pebble is put at (140, 320), the spot where the building would stand.
    const auto crowded = [this] { harness->world().spawnActor("m_pebble", {140.0f, 320.0f}, {1, 0}); };
    // Refusals differ by tool: a jump plate may stand in a pool while a lamp or teleporter there
    // is refused as climbing, and a ladder may be built over an empty cell while climbing but not
    // in mid-air.
    const Case cases[] = {
        {"lamp on the floor", Lamp, {120, 320}, none, true, ""},
        {"lamp in the air", Lamp, {120, 320}, airborne, false, "buildings_in_air"},
        {"lamp in a pool", Lamp, {120, 320}, inPool, false, "buildings_climbing"},
        {"lamp while climbing", Lamp, {120, 320}, climbing, false, "buildings_climbing"},
        {"lamp over an empty cell", Lamp, {120, 200}, hovering, false, "buildings_needs_ground"},
        {"lamp where a rock lies", Lamp, {120, 320}, crowded, false, "buildings_in_the_way"},
        {"jump plate on the floor", JumpPlate, {120, 320}, none, true, ""},
        {"jump plate in the air", JumpPlate, {120, 320}, airborne, false, "buildings_in_air"},
        {"jump plate over an empty cell", JumpPlate, {120, 200}, hovering, false, "buildings_needs_ground"},
        {"jump plate where a rock lies", JumpPlate, {120, 320}, crowded, false, "buildings_in_the_way"},
        {"jump plate in a pool", JumpPlate, {120, 320}, inPool, true, ""},
        {"teleporter on the floor", Teleporter, {120, 320}, none, true, ""},
        {"teleporter in a pool", Teleporter, {120, 320}, inPool, false, "buildings_climbing"},
        {"teleporter while climbing", Teleporter, {120, 320}, climbing, false, "buildings_climbing"},
        {"teleporter over an empty cell", Teleporter, {120, 200}, hovering, false, "buildings_needs_ground"},
        {"ladder from the floor", Ladder, {120, 320}, none, true, ""},
        {"ladder in mid-air", Ladder, {120, 200}, airborne, false, "buildings_in_air"},
        {"ladder over an empty cell, climbing", Ladder, {120, 200}, climbing, true, ""},
        {"ladder reaching into the ceiling", Ladder, {120, 120}, climbing, false, "ladder_needs_room"},
        {"ladder where a rock lies", Ladder, {120, 320}, crowded, false, "buildings_in_the_way"},
        {"a tool naming no building", Unknown, {120, 320}, none, false, ""},
    };
    for (const Case& c : cases) {
        // A fresh game per case, so item counts, sounds, flashes and texts start clean.
        start("fixture_mine", c.position);
        c.arrange();
        const std::string& item = player().definition().tools[std::size_t(c.tool)].countedUpgrade;
        // useTool returns whether the tool was used; for Unknown ("bellows") it returns false with
        // the failure cue and flash but no text, since no actor of that name exists.
        EXPECT_EQ(useTool(objects(), c.tool), c.placed) << c.why;
        EXPECT_EQ(countOf(item), c.placed ? 1u : 0u) << c.why;
        if (c.placed)
            expectPlaced(c.tool, c.why);
        else
            expectRefused(c.tool, c.why);
        // A refusal says why in words, besides the slot's flash.
        EXPECT_EQ(texts(), *c.reason ? std::vector<std::string>{c.reason} : std::vector<std::string>{}) << c.why;
    }
    // A ladder over another is told to climb it instead.
    start("fixture_mine");
    // A ladder already at the anchor spot gives its own message rather than the generic "in the
    // way".
    harness->world().spawnActorFacingRight("ladder", {140.0f, 320.0f});
    EXPECT_FALSE(useTool(objects(), Ladder));
    EXPECT_EQ(texts(), std::vector<std::string>{"buildings_ladder_in_the_way"});
}

TEST_F(ToolTest, ABuildingStandsOnTheMiddleOfTheBottomOfThePlayersCell) {
    // Moved within the same cell, so the lamp still snaps to x 140, not to the player's x.
    player().setPosition({157.0f, 320.0f});
    ASSERT_TRUE(useTool(objects(), Lamp));
    const std::vector<const ActorObject*> lamps = actorsNamed("lamp");
    ASSERT_EQ(lamps.size(), 1u);
    EXPECT_EQ(lamps[0]->getPosition(), fpVector2(140.0f, 320.0f));
}

TEST_F(ToolTest, ALampTooNearAnotherIsRefusedWithItsMessageAndSpendsNothing) {
    // RejectSameTypeRadius is 100, so a lamp 30 px away blocks the new one.
    harness->world().spawnActorFacingRight("lamp", {170.0f, 320.0f});  // 30 px from the anchor at x 140
    EXPECT_FALSE(useTool(objects(), Lamp));
    expectRefused(Lamp, "within the radius");
    EXPECT_EQ(texts(), std::vector<std::string>{"lamps_too_close"});
    // The existing lamp stays and no second one appears.
    EXPECT_EQ(countOf("lamp"), 1u);

    // Beyond the square of side 200 around the anchor another lamp does not matter.
    start("fixture_mine");
    // x 260 is 120 px from the anchor at 140, outside the radius.
    harness->world().spawnActorFacingRight("lamp", {260.0f, 320.0f});
    EXPECT_TRUE(useTool(objects(), Lamp));
}

TEST_F(ToolTest, NoTeleporterIsBuiltInTheTownAndABuiltOneBecomesTheReturnPoint) {
    // A built teleporter records its level and its anchor position, not the player's x, as the
    // place to return to.
    ASSERT_TRUE(useTool(objects(), Teleporter));
    EXPECT_EQ(harness->world().progress.returnLevel, "fixture_mine");
    EXPECT_EQ(harness->world().progress.returnPosition, fpVector2(140.0f, 320.0f));

    // In the town the teleporter is refused even with the licence and items held.
    start(Level::TownName);
    EXPECT_FALSE(useTool(objects(), Teleporter));
    expectRefused(Teleporter, "in the town");
    EXPECT_EQ(texts(), std::vector<std::string>{"buildings_not_here"});
    EXPECT_EQ(countOf("teleporter"), 0u);
}

TEST_F(ToolTest, AFullBuildingsGroupRefusesWithItsMessageButDynamiteStillFlies) {
    // Lamps 200 px apart, all beyond each other's and the anchor's radius, so only the group's cap
    // of three refuses the jump plate.
    for (float x : {300.0f, 500.0f, 700.0f}) harness->world().spawnActorFacingRight("lamp", {x, 320.0f});
    // Asserted first, since the next line dereferences the group.
    ASSERT_NE(objects().maxCountGroup("buildings"), nullptr);
    EXPECT_EQ(objects().maxCountGroup("buildings")->liveCount, 3);
    EXPECT_FALSE(useTool(objects(), JumpPlate));
    expectRefused(JumpPlate, "at the limit");
    EXPECT_EQ(texts(), std::vector<std::string>{"buildings_max"});
    // Dynamite is no building, so the full buildings group does not stop it.
    EXPECT_TRUE(useTool(objects(), Throw));
}

TEST_F(ToolTest, RefusalsWithoutItemsOrWithoutTheUpgradeOrInABuildingFreeLevel) {
    // With no lamps the count stays 0, so expectRefused (which wants 3) does not apply; the
    // message, cue and flash are checked one by one.
    items().counts["lamp"] = 0;
    EXPECT_FALSE(useTool(objects(), Lamp));
    EXPECT_EQ(texts(), std::vector<std::string>{"buildings_out_of_stock"});
    EXPECT_TRUE(cued("building_not_possible"));
    EXPECT_EQ(flashes(), 1u);

    // Without the required upgrade, or with no such tool, nothing happens at all.
    player().pendingSounds.clear();
    // Erased rather than set to zero: the upgrade is then simply not held.
    items().counts.erase("teleporter_licence");
    EXPECT_FALSE(useTool(objects(), Teleporter));
    // Index 6 is one past the six tools and -1 lies before them; both are refused without a cue or
    // a flash.
    EXPECT_FALSE(useTool(objects(), 6));
    EXPECT_FALSE(useTool(objects(), -1));
    EXPECT_TRUE(player().pendingSounds.empty());
    // Still the one flash from the out-of-stock refusal.
    EXPECT_EQ(flashes(), 1u);
    EXPECT_EQ(itemCount("teleporter", items()), 3);

    start("fixture_mine");
    // A level flag that refuses every building with the same message as the town.
    harness->world().level->disableBuilding = true;
    EXPECT_FALSE(useTool(objects(), JumpPlate));
    expectRefused(JumpPlate, "building disabled");
    EXPECT_EQ(texts(), std::vector<std::string>{"buildings_not_here"});
    EXPECT_TRUE(useTool(objects(), Throw)) << "dynamite is no building";
}

TEST_F(ToolTest, ALadderBuiltFromAPlatformTopIsGrabbedAtOnce) {
    player().setPosition({125.0f, 320.0f});
    // Set after the settling steps, in place of the ground state 1 that solid ground gives.
    player().groundState = 2;
    ASSERT_TRUE(useTool(objects(), Ladder));
    EXPECT_EQ(player().climbing, 1);
    // The player is moved onto the ladder at x 140; the timed offset is the old x minus the new
    // (125 − 140 = −15), held for 0.1 s.
    EXPECT_EQ(player().getPosition(), fpVector2(140.0f, 320.0f));
    EXPECT_EQ(player().timedOffset, fpVector2(-15.0f, 0.0f));
    EXPECT_FLOAT_EQ(player().timedOffsetRemaining, 0.1f);

    start("fixture_mine", {125.0f, 320.0f});
    // Solid ground after settling; here the ladder is built but not grabbed, and the player keeps
    // x 125.
    ASSERT_EQ(player().groundState, 1);
    ASSERT_TRUE(useTool(objects(), Ladder));
    EXPECT_EQ(player().climbing, 0) << "from solid ground the player only builds";
    EXPECT_EQ(player().getPosition().x, 125.0f);
}

TEST_F(ToolTest, ALadderAtTheFootOfAWayOutDugThroughMossFindsItsRoomHoweverLongTheMinerWaits) {
    // A way out dug through a bank of moss (columns 11 to 13, rows 2 to 7, on the room's
    // dirt floor): column 12 from row 3 down to the floor, where the miner stands.
    start("fixture_deep", {500.0f, 320.0f});
    World& world = harness->world();
    // Columns 11 to 13 and rows 2 to 7, as the comment above describes.
    test::plantMoss(*world.level, {11, 2, 3, 6});
    // Each dig must succeed, from the mouth at row 3 down to the miner's own cell at row 7.
    for (std::int32_t row = 3; row <= 7; ++row) ASSERT_TRUE(test::digOut(objects(), {12, row}));
    // Six times the moss's regrowth time.
    harness->runSteps(int(12.0f / GameHarness::StepLength));
    // Nothing has grown back into the mouth, so the ladder's room check sees open cells up the
    // shaft.
    EXPECT_EQ(*world.level->tileMap->cell(12, 3) & TileBits::Solid, 0) << "the mouth stays open";
    EXPECT_TRUE(useTool(objects(), Ladder));
    EXPECT_EQ(texts(), std::vector<std::string>{});
    EXPECT_EQ(countOf("ladder"), 1u);
}

TEST_F(ToolTest, DynamiteFliesByTheAimAndTheFacingWithHalfThePlayersOwnVelocityUnlessAimedUp) {
    // Each is 200 times the cosine or sine of the given angle; `level` is about 141.42, so a throw
    // facing right adds half the player's velocity to give about (161.42, −151.42).
    const float level = 200.0f * std::cos(0.7853982f);
    const float upX = 200.0f * std::cos(1.1780972f);
    const float upY = -200.0f * std::sin(1.1780972f);
    struct Case {
        std::int32_t aimY;
        float facing;
        fpVector2 expected;
    };
    // The player moves at (40, -20).
    const Case cases[] = {
        {-1, 1.0f, {upX, upY}},
        {-1, -1.0f, {-upX, upY}},
        {0, 1.0f, {level + 20.0f, -level - 10.0f}},
        {0, -1.0f, {-level + 20.0f, -level - 10.0f}},
        {1, 1.0f, {20.0f, -10.0f}},
        {1, -1.0f, {20.0f, -10.0f}},
    };
    for (const Case& c : cases) {
        // A fresh game per case, so the world holds just the one projectile this throw makes.
        start("fixture_mine");
        player().aimDirection = iVector2(0, c.aimY);
        player().facing = fpVector2(c.facing, 0.0f);
        // Set after the settling steps, so the throw reads exactly (40, −20).
        player().physicalObject.velocity = fpVector2(40.0f, -20.0f);
        ASSERT_TRUE(useTool(objects(), Throw));
        ASSERT_EQ(harness->world().projectiles().size(), 1u);
        const Projectile& thrown = *harness->world().projectiles().begin()->second;
        const std::string why = "aim " + std::to_string(c.aimY) + ", facing " + std::to_string(c.facing);
        EXPECT_NEAR(thrown.physicalObject.velocity.x, c.expected.x, 0.01f) << why;
        EXPECT_NEAR(thrown.physicalObject.velocity.y, c.expected.y, 0.01f) << why;
        EXPECT_EQ(thrown.facing.x, c.facing) << why;
        EXPECT_EQ(thrown.ownerId, player().id()) << why;
        EXPECT_EQ(thrown.getPosition(), player().center()) << why;
        // A throw spends a dynamite like a placement: 3 to 2, its use sound cued, no flash.
        expectPlaced(Throw, why);
    }
}

TEST_F(ToolTest, ChoosingAToolPassesThoseWithoutItemsOrUpgrade) {
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, int>> counts;
        std::int32_t current;
        std::int32_t requested;
        std::int32_t chosen;
    };
    // The search moves on from the request past tools without items or upgrade, e.g. request 2
    // with no jump plates gives 3, the teleporter with its licence and three items; current 2,
    // request 4, no dynamite or bellows wraps to 0.
    const Case cases[] = {
        {"a usable request", {}, 0, 2, 2},
        {"an empty tool is skipped", {{"jump_plate", 0}}, 0, 2, 3},
        {"the missing upgrade is skipped", {{"teleporter_licence", 0}}, 0, 3, 4},
        {"the search wraps round", {{"dynamite", 0}, {"bellows", 0}}, 2, 4, 0},
        {"from no tool at all", {}, -1, 0, 0},
        {"nothing usable keeps the current tool",
         {{"lamp", 0}, {"ladder", 0}, {"jump_plate", 0}, {"teleporter", 0}, {"dynamite", 0}, {"bellows", 0}}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        start("fixture_mine");
        // Only the listed counts change; every other item keeps the three from start().
        for (const auto& [item, count] : c.counts) items().counts[item] = count;
        player().toolIndex = c.current;
        player().requestedToolIndex = c.requested;
        chooseTool(harness->world(), player());
        // Both indices end on the chosen tool, so the request does not stay pending.
        EXPECT_EQ(player().toolIndex, c.chosen) << c.why;
        EXPECT_EQ(player().requestedToolIndex, c.chosen) << c.why;
    }
}

// An item gained that a tool spends goes into the hand only while the tool there cannot be
// used: the miner handed his first ladders while holding an empty lamp holds a ladder, one
// who holds lamps keeps them.
TEST_F(ToolTest, AnItemGainedGoesIntoAHandWhoseToolCannotBeUsed) {
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, int>> counts;
        std::int32_t current;
        const char* gained;
        std::int32_t held;
    };
    // The item must be spent by a usable tool and the held tool must be unusable: a pickaxe spends
    // nothing, and a teleporter without its licence is not taken up even while the lamps are out.
    const Case cases[] = {
        {"ladders while the lamps are out", {{"lamp", 0}}, Lamp, "ladder", Ladder},
        {"ladders with nothing in hand", {}, -1, "ladder", Ladder},
        {"ladders while lamps are in hand", {}, Lamp, "ladder", Lamp},
        {"an item no tool spends", {{"lamp", 0}}, Lamp, "pickaxe", Lamp},
        {"a teleporter without its licence", {{"lamp", 0}, {"teleporter_licence", 0}}, Lamp, "teleporter", Lamp},
    };
    for (const Case& c : cases) {
        start("fixture_mine");
        for (const auto& [item, count] : c.counts) items().counts[item] = count;
        // Both set, so holdGainedTool sees no pending request.
        player().toolIndex = player().requestedToolIndex = c.current;
        holdGainedTool(harness->world(), player(), c.gained);
        EXPECT_EQ(player().toolIndex, c.held) << c.why;
        EXPECT_EQ(player().requestedToolIndex, c.held) << c.why;
    }
}

TEST_F(ToolTest, ThePlayerStepChoosesAndUsesTheToolKeepsSixSpeedsAndRunsTheCooldownDown) {
    // Index 2 is the jump plate; the player step chooses it and uses it in the same step.
    player().requestedToolIndex = 2;
    player().useToolPressed = true;
    objects().messageCooldown = 0.01f;
    harness->runSteps(1);
    EXPECT_EQ(player().toolIndex, 2);
    // The press is consumed, so the tool is not used again next step.
    EXPECT_FALSE(player().useToolPressed);
    EXPECT_EQ(countOf("jump_plate"), 1u);
    // One step is longer than 0.01 s, and the cooldown ends at exactly zero, not below it.
    EXPECT_EQ(objects().messageCooldown, 0.0f);

    // Ten more steps fill the speed history to its six entries before the checked step.
    harness->runSteps(10);
    player().physicalObject.velocity.x = -50.0f;
    harness->runSteps(1);
    ASSERT_EQ(objects().playerSpeedHistory.size(), 6u);
    // A leftward −50 is stored as its size, 50.
    EXPECT_EQ(objects().playerSpeedHistory.back(), 50.0f) << "the newest last, as a size";
}

TEST_F(ToolTest, AnAttackShortOfWaterWarnsUnlessAChargeIsUnderWay) {
    auto definition = std::make_shared<ActorDefinition>(player().definition());
    ActorDefinition::Weapon lance;
    // With water 5 the attack falls short of the minimum 10 unless a charge is running.
    lance.waterDrain = 1.0f;
    lance.minimumWater = 10.0f;
    definition->weapons = {lance};
    player().installDefinition(definition);
    player().weaponIndex = 0;
    const auto glows = [&] {
        // Counts the recorded glow calls that begin with the given arguments.
        return harness->recordings().callsStartingWith("UserInterface.setStatusBarGlow 1 2").size();
    };
    struct Case {
        const char* why;
        float water;
        float charge;
        bool warned;
    };
    const Case cases[] = {
        {"short of water", 5.0f, 0.0f, true},
        {"a charge under way", 5.0f, 0.5f, false},
        {"water enough", 10.0f, 0.0f, false},
    };
    ActorMovement movement;
    for (const Case& c : cases) {
        // A step between cases, so texts and glows from one case are not mistaken for the next's.
        harness->runSteps(1);
        const std::size_t glowsBefore = glows();
        const auto warnings = [&] {
            const std::vector<std::string> shown = texts();
            return std::count(shown.begin(), shown.end(), "need_water");
        };
        const auto warningsBefore = warnings();
        // Zeroed so a cooldown left by the case before cannot hold back this case's warning.
        objects().messageCooldown = 0.0f;
        player().water = c.water;
        player().chargeTime = c.charge;
        player().attackPressed = true;
        // Called directly for one step, so the attack press is judged only by these settings.
        movement.updatePlayer(objects(), GameHarness::StepLength);
        // Differences from the counts before, since the harness keeps earlier cases' recordings
        // and texts.
        EXPECT_EQ(glows() - glowsBefore, c.warned ? 1u : 0u) << c.why;
        EXPECT_EQ(warnings() - warningsBefore, c.warned ? 1 : 0) << c.why;
    }
}

TEST_F(ToolTest, APushBackOverridesTheInputAndEndsInItsEighthStepAlsoAgainstAWall) {
    struct Case {
        const char* why;
        float startX;
        float endX;
    };
    // 37 px at 300 px/s is 5 px a step: seven whole steps and a last one of 2 px. The wall
    // of the room's left column ends at x 40, 10 px from the player's side at x 60.
    const Case cases[] = {{"in the open", 200.0f, 163.0f}, {"against a wall", 60.0f, 50.0f}};
    for (const Case& c : cases) {
        // A fresh game per case, with the player settled on the floor at the case's x.
        start("fixture_mine", {c.startX, 320.0f});
        // Both held for the whole push-back; neither may move the player while it lasts.
        harness->press("move_right");
        harness->press("move_up");
        // Negative, so the push goes to the left, 37 px in all.
        objects().pushBackRemaining = -37.0f;
        int steps = 0;
        // Capped at 20 steps so a push-back that never ends fails the count instead of hanging.
        while (objects().pushBackRemaining != 0.0f && steps < 20) {
            harness->runSteps(1);
            ++steps;
            EXPECT_LE(player().getPosition().x, c.startX) << c.why << ": the right button is ignored";
        }
        // Eight steps against the wall too: the push-back runs out by time and distance, not by
        // where the player ends up.
        EXPECT_EQ(steps, 8) << c.why;
        // In the open 200 − 37 = 163; against the wall the player stops after 10 px, at 60 − 10 =
        // 50.
        EXPECT_NEAR(player().getPosition().x, c.endX, 0.01f) << c.why;
        // The up button is ignored as well: the player stays on the floor.
        EXPECT_NEAR(player().getPosition().y, 320.0f, 0.01f) << c.why;
        harness->runSteps(10);
        // Once the push-back is over, the held right button moves the player again.
        EXPECT_GT(player().getPosition().x, c.endX) << c.why << ": the input counts again";
    }
}

} // namespace
} // namespace zor::test
