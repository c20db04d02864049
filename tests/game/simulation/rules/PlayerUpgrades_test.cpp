// Owned upgrades on a copy of the registered player definition: each row of the upgrade
// table alone and all together, applying twice, refilling raised maxima, the requested
// weapon, definitions without the upgraded weapons, and the pouch's slots. And which
// unlocked upgrades are the player's without a purchase.

#include "game/simulation/rules/PlayerUpgrades.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/world/World.h"

#include "Framework/core/math/Randomizer.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/game/FixtureDefinitions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zor {
namespace {

// Every field the upgrades touch holds a value that shows whether it was replaced, raised
// or left alone; the pickaxe's damage type is neither weak nor normal.
const char* const Miner = R"(
  <Actor>
    <Name>upgrade_miner</Name>
    <CollisionBox>-10;-34;20;34</CollisionBox>
    <HitPoints>10</HitPoints>
    <Water>5</Water>
    <LightTime>120</LightTime>
    <EnableRun>true</EnableRun>
    <EnableHighJump>true</EnableHighJump>
    <EnableDoubleJump>true</EnableDoubleJump>
    <LightRefillMultiplier>1.2</LightRefillMultiplier>
    <DamageReduction>0.1</DamageReduction>
    <WaterReduction>0.1</WaterReduction>
    <DrainWaterMultiplier>3</DrainWaterMultiplier>
    <Weapons>
      <Weapon><Name>fists</Name><AttackDamage Amount="1" TileReduction="1"/></Weapon>
      <Weapon><Name>pickaxe</Name>
        <AttackDamage Amount="1" Tier="2" TileReduction="1" EnemyReduction="0.5" Type="crush"/>
        <AttackCooldown>0.5</AttackCooldown></Weapon>
      <Weapon><Name>drill</Name><AttackDamage Amount="1" TileReduction="3"/><WaterDrain>1.5</WaterDrain></Weapon>
      <Weapon><Name>punch</Name><AttackDamage Amount="2" TileReduction="1" EnemyReduction="1"/>
        <AttackChargeTime>0.8</AttackChargeTime><AttackPitchTime>0.4</AttackPitchTime></Weapon>
    </Weapons>
  </Actor>
)";

using Items = std::vector<std::pair<std::string, std::int32_t>>;
using Fields = std::map<std::string, float>;

// Each pair becomes one entry of counts, including counts of 0, which the cases use to show that a
// zero count owns nothing; a name given twice keeps its later count.
ItemCountMap itemsOf(const Items& items) {
    ItemCountMap map;
    for (const auto& [name, count] : items) map.counts[name] = count;
    return map;
}

// Flattens every field the upgrades can touch into one name-to-float map, so a whole definition is
// compared against an expectation in one loop; bools and the damage type enum are cast to float
// for that. The weapons are read by position, 1 to 3 being pickaxe, drill and punch as the Miner
// data orders them, and at() throws on a definition with fewer than four weapons, so this reads
// only the miner.
Fields fieldsOf(const ActorDefinition& d) {
    const auto& pickaxe = d.weapons.at(1);
    const auto& drill = d.weapons.at(2);
    const auto& punch = d.weapons.at(3);
    return {
        {"HitPoints", d.hitPoints},
        {"Water", d.waterCapacity},
        {"LightTime", d.lightTime},
        {"FallDamageIgnore", float(d.fallDamageIgnored)},
        {"EnableChargeJump", float(d.enableChargeJump)},
        {"EnableRun", float(d.enableRun)},
        {"EnableDoubleJump", float(d.enableDoubleJump)},
        {"EnableHighJump", float(d.enableHighJump)},
        {"LightRefillMultiplier", d.lightRefillMultiplier},
        {"AutoRefillLight", float(d.autoRefillLight)},
        {"DamageReduction", d.damageReduction},
        {"WaterReduction", d.waterReduction},
        {"DrainWaterMultiplier", d.drainWaterMultiplier},
        {"chargeJumpFactor", d.chargeJumpFactor},
        {"fists TileReduction", float(d.weapons.at(0).attackDamage.tileReduction)},
        {"pickaxe TileReduction", float(pickaxe.attackDamage.tileReduction)},
        {"pickaxe EnemyReduction", pickaxe.attackDamage.enemyReduction},
        {"pickaxe Tier", float(pickaxe.attackDamage.tier)},
        {"pickaxe Type", float(pickaxe.attackDamage.type)},
        {"pickaxe AttackCooldown", pickaxe.cooldown},
        {"drill TileReduction", float(drill.attackDamage.tileReduction)},
        {"drill WaterDrain", drill.waterDrain},
        {"punch TileReduction", float(punch.attackDamage.tileReduction)},
        {"punch EnemyReduction", punch.attackDamage.enemyReduction},
        {"punch AttackChargeTime", punch.chargeTime},
        {"punch AttackPitchTime", punch.pitchTime},
    };
}

// Takes the base by value and overwrites only the named fields; at() throws on a name the base
// lacks, so a misspelled field in a case fails the test instead of adding an entry that nothing
// checks.
Fields with(Fields fields, const Fields& changes) {
    for (const auto& [name, value] : changes) fields.at(name) = value;
    return fields;
}

// Checks only the names in expected, each failure carrying where and the field name; an expected
// name missing from actual throws through at().
void expectFields(const Fields& actual, const Fields& expected, const std::string& where) {
    for (const auto& [name, value] : expected) EXPECT_FLOAT_EQ(actual.at(name), value) << where << ": " << name;
}

// Each test gets its own fixture object and so a fresh world; several miners spawned in one test
// share that world.
class PlayerUpgradesTest : public ::testing::Test {
protected:
    // The fixture definitions load on every construction, but the miner actor is added to the
    // actor registry only by the first construction in the process, since the static local is
    // initialized once, through the comma expression that yields true.
    PlayerUpgradesTest() {
        test::loadFixtureDefinitions();
        static const bool loaded = (test::addDefinitions(actorRegistry(), "upgrade actors", Miner), true);
        (void)loaded;
    }

    // Every call spawns a new miner from the registered upgrade_miner record at (100, 100) facing
    // right.
    ActorObject& spawnMiner() {
        ActorObject* miner = world.spawnActorFacingRight("upgrade_miner", {100.0f, 100.0f});
        EXPECT_NE(miner, nullptr);
        return *miner;
    }

    // Applies the items to a new miner without refill and returns its definition's fields, so
    // nothing applied to an earlier miner can carry over into a case.
    Fields upgraded(const Items& items) {
        ActorObject& miner = spawnMiner();
        applyPlayerUpgrades(itemsOf(items), miner, false);
        return fieldsOf(miner.definition());
    }

    // A fixed seed keeps the world the same on every run; random is declared before world because
    // members are initialized in declaration order and world is built from it.
    Randomizer random = Randomizer::fromSeed(5);
    World world{random};
};

// With nothing owned the run, double jump and the multipliers follow the upgrades rather
// than the data, the pick is weak and the lamp refills itself; the rest is the data's.
const Fields NothingOwned = {
    {"HitPoints", 10},     {"Water", 5},
    {"LightTime", 120},    {"FallDamageIgnore", 0},
    {"EnableChargeJump", 0}, {"EnableRun", 0},
    {"EnableDoubleJump", 0}, {"EnableHighJump", 1},
    {"LightRefillMultiplier", 1}, {"AutoRefillLight", 1},
    {"DamageReduction", 0}, {"WaterReduction", 0},
    {"DrainWaterMultiplier", 1}, {"chargeJumpFactor", 1},
    {"fists TileReduction", 1}, {"pickaxe TileReduction", 1},
    {"pickaxe EnemyReduction", 0.5f}, {"pickaxe Tier", 2},
    {"pickaxe Type", float(DamageType::Weak)}, {"pickaxe AttackCooldown", 0.5f},
    {"drill TileReduction", 3}, {"drill WaterDrain", 1.5f},
    {"punch TileReduction", 1}, {"punch EnemyReduction", 1},
    {"punch AttackChargeTime", 0.8f}, {"punch AttackPitchTime", 0.4f},
};

// Every field is compared, not just the changed ones, so a row that also touched a second field
// fails. Counts matter: armor_3 at a count of 2 lifts hit points from 10 to 12 just as armor_1
// plus armor_2 do, and water_process at 2 gives a DrainWaterMultiplier of 2 where it gives 1.5 at
// a count of 1 in the next test.
TEST_F(PlayerUpgradesTest, EachRowAloneChangesOnlyItsFields) {
    struct Case {
        Items items;
        Fields changes;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"fall_dampeners", 1}}, {{"FallDamageIgnore", 1}}},
        {{{"armor_1", 1}, {"armor_2", 1}}, {{"HitPoints", 12}}},
        {{{"armor_3", 2}}, {{"HitPoints", 12}}},
        {{{"water_1", 1}, {"water_2", 1}, {"water_3", 1}}, {{"Water", 8}}},
        {{{"enable_charge_jump", 1}}, {{"EnableChargeJump", 1}, {"Water", 7}}},
        {{{"light_1", 1}, {"light_3", 1}}, {{"LightTime", 240}}},
        {{{"light_refill_1", 1}}, {{"LightRefillMultiplier", 1.5f}}},
        {{{"pickaxe_1", 2}, {"pickaxe_3", 1}}, {{"pickaxe TileReduction", 7}}},
        {{{"pickaxe_damage_1", 3}}, {{"pickaxe EnemyReduction", 1.5f}}},
        {{{"pickaxe_speed_1", 2}}, {{"pickaxe AttackCooldown", 0.4f}}},
        {{{"pickaxe_pre", 1}}, {{"pickaxe Tier", 3}, {"pickaxe Type", float(DamageType::Normal)}}},
        {{{"drill_1", 1}, {"drill_2", 1}}, {{"drill TileReduction", 11}}},
        {{{"drill_efficiency", 1}}, {{"drill WaterDrain", 1.5f * 0.66667f}}},
        {{{"punch_1", 2}}, {{"punch TileReduction", 5}, {"punch EnemyReduction", 3}}},
        {{{"punch_speed", 1}}, {{"punch AttackChargeTime", 0.4f}, {"punch AttackPitchTime", 0.2f}}},
        {{{"enable_run", 1}}, {{"EnableRun", 1}}},
        {{{"enable_jump_double", 1}}, {{"EnableDoubleJump", 1}}},
        {{{"armor_reduce", 1}}, {{"DamageReduction", 0.25f}}},
        {{{"water_reduce", 1}}, {{"WaterReduction", 0.25f}}},
        {{{"water_process", 2}}, {{"DrainWaterMultiplier", 2}}},
        {{{"chargejump_1", 1}}, {{"chargeJumpFactor", 0.5f}}},
        // Counts of 0 own nothing; pouches and other names leave the definition alone.
        {{{"armor_1", 0}, {"enable_run", 0}, {"pickaxe_pre", 0}}, {}},
        {{{"pouch_1", 3}, {"lamp", 5}, {"reached_mireth", 1}}, {}},
    };
    // Each case runs on its own miner and is labelled by its printed item list.
    for (const Case& c : cases)
        expectFields(upgraded(c.items), with(NothingOwned, c.changes), ::testing::PrintToString(c.items));
}

TEST_F(PlayerUpgradesTest, AllRowsTogetherAddToTheRegisteredValuesOnce) {
    const Items everything = {
        {"fall_dampeners", 1}, {"armor_1", 1}, {"armor_2", 1}, {"armor_3", 2}, {"water_1", 1}, {"water_2", 1},
        {"water_3", 1}, {"enable_charge_jump", 1}, {"light_1", 1}, {"light_2", 1}, {"light_3", 1},
        {"light_refill_1", 1}, {"pickaxe_1", 2}, {"pickaxe_2", 2}, {"pickaxe_3", 1}, {"pickaxe_damage_1", 1},
        {"pickaxe_speed_1", 1}, {"pickaxe_pre", 1}, {"drill_1", 1}, {"drill_2", 1}, {"drill_efficiency", 1},
        {"punch_1", 1}, {"punch_speed", 1}, {"enable_run", 1}, {"enable_jump_double", 1}, {"armor_reduce", 1},
        {"water_reduce", 1}, {"water_process", 1}, {"chargejump_1", 1},
    };
    // Built from NothingOwned like the single rows, so every untouched field is checked too. The
    // sums follow the rows: hit points 10 + 2 (armor_1, armor_2) + 2 (armor_3 at 2) = 14, and
    // water 5 + 3 (water_1 to water_3) + 2 (enable_charge_jump) = 10.
    const Fields expected = with(NothingOwned, {
        {"FallDamageIgnore", 1}, {"HitPoints", 14}, {"Water", 10}, {"EnableChargeJump", 1}, {"LightTime", 300},
        {"LightRefillMultiplier", 1.5f}, {"pickaxe TileReduction", 11}, {"pickaxe EnemyReduction", 1.5f},
        {"pickaxe AttackCooldown", 0.4f}, {"pickaxe Tier", 3}, {"pickaxe Type", float(DamageType::Normal)},
        {"drill TileReduction", 11}, {"drill WaterDrain", 1.5f * 0.66667f}, {"punch TileReduction", 3},
        {"punch EnemyReduction", 2}, {"punch AttackChargeTime", 0.4f}, {"punch AttackPitchTime", 0.2f},
        {"EnableRun", 1}, {"EnableDoubleJump", 1}, {"DamageReduction", 0.25f}, {"WaterReduction", 0.25f},
        {"DrainWaterMultiplier", 1.5f}, {"chargeJumpFactor", 0.5f},
    });
    ActorObject& miner = spawnMiner();
    const ItemCountMap items = itemsOf(everything);
    applyPlayerUpgrades(items, miner, false);
    expectFields(fieldsOf(miner.definition()), expected, "once");
    // Applying the same items again, now with refill, must give exactly the same fields, so a
    // second application does not stack on the first.
    applyPlayerUpgrades(items, miner, true);
    expectFields(fieldsOf(miner.definition()), expected, "twice");

    // The copy serves as both definitions; the registered record stays as the data has it.
    EXPECT_EQ(static_cast<const GameObjectDefinition*>(&miner.definition()), &miner.gameObjectDefinition());
    // The miner's definition is a separate object from the registered record, which the next check
    // shows still holds the Miner data: run, double jump, a 1.2 light refill, no automatic refill,
    // the 0.1 reductions, a drain multiplier of 3 and the crush pickaxe.
    EXPECT_NE(&miner.definition(), &findActorDefinition("upgrade_miner"));
    expectFields(fieldsOf(findActorDefinition("upgrade_miner")), with(NothingOwned, {
        {"EnableRun", 1}, {"EnableDoubleJump", 1}, {"LightRefillMultiplier", 1.2f}, {"AutoRefillLight", 0},
        {"DamageReduction", 0.1f}, {"WaterReduction", 0.1f}, {"DrainWaterMultiplier", 3},
        {"pickaxe Type", float(DamageType::Crush)},
    }), "registered");
}

// With refill, a value whose maximum the items raise is filled to the new maximum and the others
// keep their current value: light_1 lifts the light time to 180 and fills it, while hit points and
// water stay at 4 and 2. The requested weapon becomes the current weapon index, with 0 or none
// (-1) turned into 1; without refill neither happens and the request stays 7.
TEST_F(PlayerUpgradesTest, RefillFillsRaisedMaximaAndAsksForAWeapon) {
    struct Case {
        const char* what;
        Items items;
        bool refill;
        std::int32_t weaponIndex;
        float hitPoints, water, lightTime;
        std::int32_t requestedWeapon;
    };
    // The miner starts at 4 hit points, 2 water and 30 s of light, asking for weapon 7.
    const Case cases[] = {
        {"raised light", {{"light_1", 1}}, true, 2, 4, 2, 180, 2},
        {"raised health and water", {{"armor_1", 1}, {"enable_charge_jump", 1}}, true, 3, 11, 7, 30, 3},
        {"nothing raised", {{"armor_reduce", 1}}, true, 1, 4, 2, 30, 1},
        {"weapon 0 becomes 1", {}, true, 0, 4, 2, 30, 1},
        {"no weapon becomes 1", {}, true, -1, 4, 2, 30, 1},
        {"without refill", {{"light_1", 1}, {"armor_1", 2}}, false, 0, 4, 2, 30, 7},
    };
    for (const Case& c : cases) {
        ActorObject& miner = spawnMiner();
        miner.hitPoints = 4;
        miner.water = 2;
        miner.lightTime = 30;
        miner.weaponIndex = c.weaponIndex;
        miner.requestedWeapon = 7;
        applyPlayerUpgrades(itemsOf(c.items), miner, c.refill);
        EXPECT_FLOAT_EQ(miner.hitPoints, c.hitPoints) << c.what;
        EXPECT_FLOAT_EQ(miner.water, c.water) << c.what;
        EXPECT_FLOAT_EQ(miner.lightTime, c.lightTime) << c.what;
        EXPECT_EQ(miner.requestedWeapon, c.requestedWeapon) << c.what;
    }
}

// armor_1 at a count of 2 raises the maximum from 10 to 12 and the first refill fills it; the
// second application raises nothing new, so the 5 hit points set in between stay.
TEST_F(PlayerUpgradesTest, AMaximumRaisedOnceFillsOnce) {
    ActorObject& miner = spawnMiner();
    const ItemCountMap items = itemsOf({{"armor_1", 2}});
    applyPlayerUpgrades(items, miner, true);
    EXPECT_FLOAT_EQ(miner.hitPoints, 12);
    miner.hitPoints = 5;
    applyPlayerUpgrades(items, miner, true);
    EXPECT_FLOAT_EQ(miner.hitPoints, 5);
}

// The registered player has no weapons, so the pickaxe, drill and punch rows find nothing to
// change, while armor_1 still raises its hit points to 11.
TEST_F(PlayerUpgradesTest, MissingWeaponsAreSkippedAndReportedOnce) {
    test::LogCapture log;
    ActorObject* player = world.spawnPlayer();
    ASSERT_NE(player, nullptr);
    const ItemCountMap items = itemsOf({{"pickaxe_1", 2}, {"drill_1", 1}, {"punch_speed", 1}, {"armor_1", 1}});
    applyPlayerUpgrades(items, *player, true);
    applyPlayerUpgrades(items, *player, true);
    EXPECT_TRUE(player->definition().weapons.empty());
    EXPECT_FLOAT_EQ(player->definition().hitPoints, 11);
    // Once a run of the program: the test run again in the same process hears nothing.
    static bool firstRun = true;
    // Two applications with three weapon rows still give at most one warning, and it names the
    // player's weapon count.
    ASSERT_EQ(log.warnings.size(), firstRun ? 1u : 0u);
    firstRun = false;
    if (log.warnings.empty()) return;
    EXPECT_NE(log.warnings.front().find("'player' has 0 weapons"), std::string::npos) << log.warnings.front();
}

// Capacity is 3 plus the counts of pouch_1 to pouch_3, so 3 + 3 + 2 + 1 = 9 in the fourth case;
// pouch_4 and armor_1 add nothing.
TEST(PouchCapacity, ThreeSlotsAndOnePerPouch) {
    const std::pair<Items, std::int32_t> cases[] = {
        {{}, 3},
        {{{"pouch_1", 0}}, 3},
        {{{"pouch_1", 2}}, 5},
        {{{"pouch_1", 3}, {"pouch_2", 2}, {"pouch_3", 1}}, 9},
        {{{"pouch_4", 5}, {"armor_1", 1}}, 3},
    };
    for (const auto& [items, capacity] : cases) {
        PlayerProgress progress;
        progress.items = itemsOf(items);
        // The result is read back from progress.inventory.capacity after the call.
        pouchCapacity(progress);
        EXPECT_EQ(progress.inventory.capacity, capacity) << ::testing::PrintToString(items);
    }
}

// Unlocked for nothing is the player's at once: a next tier the data declares at no cost, of
// an upgrade that is no counted item, not locked and not at its limit. Anything else waits
// for the shop, or for the rule that grants it.
TEST(GrantFreeUpgrade, OnlyAFreeNextTierOfAnOpenUpgradeIsGiven) {
    // What an upgrade without tiers gets: no price, as none was declared.
    const UpgradeDefinition::Tier undeclared;
    // A declared tier with its costs left as constructed: the free tier every other case starts
    // from.
    UpgradeDefinition::Tier free;
    free.declared = true;
    // cash and orb are copies of free with one cost set, so each differs from free in that cost
    // alone.
    UpgradeDefinition::Tier cash = free;
    cash.goldCost = 10;
    UpgradeDefinition::Tier orb = free;
    orb.orbCost = 1;
    struct Case {
        const char* what;
        std::vector<UpgradeDefinition::Tier> tiers;
        bool consumable;
        const char* unlockedBy;
        Items owned;
        std::int32_t after;  // the upgrade's count afterwards; above the owned count: given
        std::int32_t limit = 0;  // 0: the number of tiers
    };
    const Case cases[] = {
        {"free", {free}, false, "", {}, 1},
        {"free and at its limit", {free}, false, "", {{"jump", 1}}, 1},
        {"priced in cash", {cash}, false, "", {}, 0},
        {"priced in orbs", {orb}, false, "", {}, 0},
        {"a counted item", {free}, true, "", {}, 0},
        {"locked", {free}, false, "key", {}, 0},
        {"unlocked", {free}, false, "key", {{"key", 1}}, 1},
        {"its second tier free after a priced first", {cash, free}, false, "", {{"jump", 1}}, 2},
        {"its second tier priced after a free first", {free, cash}, false, "", {{"jump", 1}}, 1},
        {"without tiers", {undeclared}, false, "", {}, 0},
        {"without tiers, unlocked", {undeclared}, false, "key", {{"key", 1}}, 0},
        // A limit beyond the declared tiers gave the last tier again for every level up to it.
        {"one free tier of a limit of 3", {free}, false, "", {}, 1, 3},
        {"one free tier of a limit of 3, owning 1", {free}, false, "", {{"jump", 1}}, 1, 3},
        {"one free tier of a limit of 3, owning 2", {free}, false, "", {{"jump", 2}}, 2, 3},
        {"two tiers of a limit of 3, owning 2", {cash, free}, false, "", {{"jump", 2}}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpgradeDefinition upgrade;
        upgrade.name = "jump";
        upgrade.tiers = c.tiers;
        // A case's limit of 0 stands for the number of tiers, so only the limit-of-3 cases reach
        // past the declared tiers; there, owning 1 of a single free tier gives nothing more,
        // because the second level has no declared tier.
        upgrade.limit = c.limit > 0 ? c.limit : std::int32_t(c.tiers.size());
        upgrade.consumable = c.consumable;
        upgrade.unlockedByUpgrade = c.unlockedBy;
        // With unlockedBy set, the unlocking upgrade must be owned at tier 1: the unlocked case
        // owns key at a count of 1 and the locked case owns none.
        upgrade.unlockedByTier = 1;
        ItemCountMap items = itemsOf(c.owned);
        const std::int32_t before = itemCount("jump", items);
        // The result must say whether the count rose, and the count must land on after: owning 1
        // of {cash, free} gives 2, as the second tier is free, while {free, cash} stays at 1.
        EXPECT_EQ(grantFreeUpgrade(upgrade, items), c.after > before);
        EXPECT_EQ(itemCount("jump", items), c.after);
    }
}

} // namespace
} // namespace zor
