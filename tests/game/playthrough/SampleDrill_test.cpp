// The drill on the sample data under the player's buttons, with the game's own rules: the
// weapon the quests lead the miner to buy bores the deep vault's blue-veined glimmerstone,
// which the sharpened pick cannot, cell after cell from one tank of the starting size, as
// many cells as the README says; the tank fills again in the town; the developer's command
// for a deep-vault player gives it; and the vault tube lands on ground no tool digs away.

#include "game/definitions/QuestDefinition.h"
#include "game/script/PlayContext.h"
#include "game/simulation/Game.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/level/TileAccess.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/io/Files.h"

#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::ScriptedMiner;

constexpr std::uint32_t Seed = 5;
// The deep vault's landing: the column of glimmerstone right of the tube's mouth, three
// cells deep over shale, and the landing's floor row.
constexpr std::int32_t BlueColumn = 17;
constexpr std::int32_t LandingFloor = 3;

class SampleDrill : public ::testing::Test {
protected:
    void SetUp() override { initFileSystem("BundlePC"); }

    void start(const std::string& level) {
        // The old game goes first: the first harness of a program owns the settings.
        miner.reset();
        harness.reset();
        test::HarnessOptions options = test::scriptedPlayOptions(Seed);
        options.startLevel = level;
        options.playContext = &playContext;
        harness = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(harness->runUntilSettled(600));
        miner = std::make_unique<ScriptedMiner>(*harness);
        ASSERT_TRUE(miner->settle());
    }
    World& world() { return harness->world(); }
    ActorObject& player() { return *world().player(); }
    // As a purchase gives it: counted, then announced, which upgrades the miner.
    void own(const std::string& upgrade) {
        world().progress.items.counts[upgrade] += 1;
        world().itemGained.fire(upgrade);
    }
    bool solid(const iVector2& cell) { return (*world().level->tileMap->cell(cell.x, cell.y) & TileBits::Solid) != 0; }
    std::vector<iVector2> solidCells() {
        std::vector<iVector2> cells;
        const auto& tiles = *world().level->tileMap;
        for (std::int32_t y = 0; y < tiles.height(); ++y)
            for (std::int32_t x = 0; x < tiles.width(); ++x)
                if (solid({x, y})) cells.push_back({x, y});
        return cells;
    }
    // The blocks the README says a full tank bores: "a full tank bores [some] <number>
    // blocks", the number in words or digits; -1 when it says none.
    static std::int32_t readmeDrillFigure() {
        std::ifstream file(ZOR_README);
        std::string text;
        for (std::string word; file >> word;) text += word + " ";
        const std::string phrase = "a full tank bores ";
        const std::size_t at = text.find(phrase);
        if (at == std::string::npos) return -1;
        std::istringstream rest(text.substr(at + phrase.size()));
        std::string number;
        rest >> number;
        if (number == "some") rest >> number;
        const char* const words[] = {"zero", "one", "two",   "three",  "four",  "five",
                                     "six",  "seven", "eight", "nine", "ten", "eleven", "twelve"};
        for (std::int32_t value = 0; value < std::int32_t(std::size(words)); ++value)
            if (number == words[value]) return value;
        return std::isdigit(static_cast<unsigned char>(number.empty() ? 'x' : number[0])) ? std::stoi(number) : -1;
    }
    // Its look names a tile type.
    std::string tileName(const iVector2& cell) { return tileMaterialAtChecked(*world().level, cell.x, cell.y).texture; }
    // The weapon a quest's goal asks the miner to own, and that owning: the drill.
    static std::pair<std::int32_t, std::string> weaponTheQuestsLeadTo() {
        const auto& weapons = findActorDefinitionPtr("player")->weapons;
        for (const auto& quest : questRegistry().definitions()) {
            if (quest->goalType != QuestGoalType::HaveUpgrade) continue;
            for (std::size_t index = 0; index < weapons.size(); ++index)
                if (weapons[index].requiredUpgrade == quest->goalValue)
                    return {std::int32_t(index), quest->goalValue};
        }
        return {-1, ""};
    }
    void choose(std::int32_t weapon) {
        miner->tap("weapon_" + std::to_string(weapon));
        harness->runSteps(5);
        ASSERT_EQ(player().weaponIndex, weapon);
    }
    struct Strikes {
        std::int32_t count = 0;
        float seconds = 0.0f;  // from the first strike to the last
    };
    // Strikes downward, holding the buttons, until no strike came for a second (the tank is
    // dry) or `most` seconds have passed.
    Strikes strikeDown(float most) {
        Strikes strikes;
        harness->press("move_down");
        harness->press("attack");
        std::int32_t last = player().hitCount;
        int first = -1;
        for (int step = 0, idle = 0; step < int(most * 60.0f) && idle < 60; ++step) {
            harness->runSteps(1);
            idle = player().hitCount == last ? idle + 1 : 0;
            if (player().hitCount != last) {
                if (first < 0) first = step;
                strikes.count += player().hitCount - last;
                strikes.seconds = float(step - first) / 60.0f;
            }
            last = player().hitCount;
        }
        harness->release("attack");
        harness->release("move_down");
        harness->runSteps(30);
        return strikes;
    }

    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptedMiner> miner;
};

TEST_F(SampleDrill, TheToolTheQuestsLeadToBoresTheBlueVeinedRockThatThePickCannotFromOneStartingTank) {
    start("deepvault");
    const auto [drill, upgrade] = weaponTheQuestsLeadTo();
    ASSERT_GE(drill, 0) << "no quest asks for a weapon";
    own("pickaxe_pre");
    own(upgrade);
    const std::vector<iVector2> blue = {{BlueColumn, LandingFloor}, {BlueColumn, LandingFloor + 1},
                                        {BlueColumn, LandingFloor + 2}};
    for (const iVector2& cell : blue) ASSERT_EQ(tileName(cell), "glimmerstone") << cell.x << "," << cell.y;
    ASSERT_TRUE(miner->moveTo((float(BlueColumn) + 0.5f) * TileSize));

    // The sharpened pick only rings on it.
    choose(1);
    strikeDown(3.0f);
    EXPECT_TRUE(solid(blue.front())) << "the pick broke glimmerstone";

    choose(drill);
    const float tank = findActorDefinitionPtr("player")->waterCapacity;
    ASSERT_EQ(player().definition().waterCapacity, tank) << "a tank of the starting size";
    ASSERT_EQ(player().water, tank);
    const std::vector<iVector2> solidBefore = solidCells();
    const Strikes bites = strikeDown(10.0f);
    std::int32_t broken = 0;
    for (const iVector2& cell : blue) broken += solid(cell) ? 0 : 1;
    EXPECT_GE(broken, 3) << bites.count << " bites";
    std::int32_t bored = 0;
    for (const iVector2& cell : solidBefore) bored += solid(cell) ? 0 : 1;
    std::cout << "A full starting tank bored " << bored << " blocks in the deep vault\n";
    EXPECT_EQ(bored, readmeDrillFigure()) << "the README's figure";
    EXPECT_GT(player().getPosition().y, float(LandingFloor + 3) * TileSize) << "the miner sank down the bore";
    // The bedrock under the bore ends it, and the bites on it drink nothing.
    EXPECT_GT(player().water, player().currentWeapon().minimumWater) << "the bedrock under the bore drank the tank";
    // A bite every step, as the drill once bit, empties a tank within a quarter second.
    EXPECT_GT(bites.seconds, 1.0f) << bites.count << " bites";
}

// The developer's command for a player who has reached the deep vault (`upgrade
// upgradeDeepvault`) arms him as one: the drill the quests lead to is his, the key that
// chooses it takes it in hand, and it bores the landing's glimmerstone.
TEST_F(SampleDrill, TheDeepVaultsDeveloperCommandGivesTheDrill) {
    start("deepvault");
    const auto [drill, upgrade] = weaponTheQuestsLeadTo();
    ASSERT_GE(drill, 0) << "no quest asks for a weapon";
    DebugFlag* command = findDebugFlag("upgrade", "upgradeDeepvault");
    ASSERT_NE(command, nullptr);
    command->store(true);
    harness->runSteps(2);
    EXPECT_EQ(itemCount(upgrade, world().progress.items), 1) << upgrade;
    ASSERT_TRUE(miner->moveTo((float(BlueColumn) + 0.5f) * TileSize));
    ASSERT_NO_FATAL_FAILURE(choose(drill));
    strikeDown(3.0f);
    EXPECT_FALSE(solid({BlueColumn, LandingFloor})) << "the drill bored no glimmerstone";
}

TEST_F(SampleDrill, TheTankFillsAgainInTheTownWithinSecondsAndOnlySlowlyBelow) {
    struct Case {
        const char* level;
        bool fullAfterFourSeconds;
    };
    for (const Case& c : {Case{"shalebury", true}, Case{"mine1", false}}) {
        SCOPED_TRACE(c.level);
        start(c.level);
        player().water = 0.0f;
        harness->runSteps(4 * 60 + 1);
        EXPECT_EQ(player().water == player().definition().waterCapacity, c.fullAfterFourSeconds) << player().water;
        EXPECT_GT(player().water, 0.0f);
    }
}

// However much of the landing's floor is dug away, every ride of the tube ends where the
// first one did, on the landing: the mouth stands on bedrock.
TEST_F(SampleDrill, TheVaultTubeLandsOnGroundNoToolDigsAway) {
    start("deepvault");
    own("pickaxe_pre");
    own(weaponTheQuestsLeadTo().second);
    own("enable_tube_deepvault");
    const fpVector2 arrival = player().getPosition();
    const fpRect body = player().physicalObject.bodies().front().getBounds();
    // The feet rest on the floor's top, give or take the physics' rounding.
    const std::int32_t floorRow = std::int32_t((arrival.y + 1.0f) / TileSize);
    for (std::int32_t x = std::int32_t(body.x / TileSize); x <= std::int32_t(body.right() / TileSize); ++x) {
        ASSERT_TRUE(solid({x, floorRow})) << x;
        // A damage of the default tier passes every tier test.
        EXPECT_FALSE(harness->objects().canDig({x, floorRow}, fpVector2(0.0f, 1.0f), DamageData()))
            << tileName({x, floorRow});
    }
    choose(weaponTheQuestsLeadTo().first);
    strikeDown(10.0f);
    EXPECT_NEAR(player().getPosition().y, arrival.y, 1.0f) << "the drill bit into the tube's floor";

    // All the landing's floor that any damage breaks, gone.
    DamageData anything;
    anything.totalHits = 1.0f;
    for (std::int32_t y = floorRow; y < floorRow + 5; ++y)
        for (std::int32_t x = 0; x < world().level->tileMap->width(); ++x)
            harness->objects().digCell({x, y}, fpVector2(0.0f, 1.0f), anything);
    ASSERT_TRUE(miner->walkOutThrough("shalebury"));
    ASSERT_TRUE(miner->settle());
    const ShapeObject* tube = nullptr;
    for (const auto& [id, entity] : world().entities())
        if (entity->type() == EntityType::Shape && static_cast<const ShapeObject*>(entity)->name == "vault_tube")
            tube = static_cast<const ShapeObject*>(entity);
    ASSERT_NE(tube, nullptr);
    const fpRect door = tube->physicalObject.getBounds();
    ASSERT_TRUE(miner->moveTo(door.x + door.w / 2.0f));
    miner->tap("activate");
    ASSERT_TRUE(miner->waitForLevel("deepvault"));
    ASSERT_TRUE(miner->settle());
    EXPECT_NEAR(player().getPosition().x, arrival.x, 1.0f);
    EXPECT_NEAR(player().getPosition().y, arrival.y, 1.0f);
}

} // namespace
} // namespace zor
