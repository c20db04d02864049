#pragma once
// The in-game screens' sample data with a World holding a player, and small upgrade and
// shop definitions of the tests' own (names "test_..."), loaded once per test program.

#include <memory>
#include <string>

#include "Framework/core/math/Randomizer.h"
#include "game/definitions/ActorDefinition.h"
#include "game/definitions/ShopDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/InterfaceFixture.h"
#include "tests/support/game/FixtureDefinitions.h"

namespace zor::test {

// test_tiers: Limit 0 and two tiers (10, then 20 cash and 1 orb). test_first and
// test_second: one group, 5 and 7 cash. test_free: costs nothing. test_unlocker: two tiers
// of 4 cash; test_locked is unlocked by it with count 0 (its limit). test_hidden needs one
// test_unlocker to show; test_high needs level 99. test_pack: a consumable of limit 9.
// test_orbs: three tiers of 3 orbs, 1 orb, then 40 cash and 2 orbs.
inline const char* const ShopTestUpgrades = R"(
  <Upgrade><Name>test_tiers</Name><IconSprite>Sprites/ui;up_drill</IconSprite>
    <Tiers><Tier Title="up_drill" Desc="up_drill_1_desc" CostGold="10" CostOrbs="0"/>
           <Tier Title="up_pickaxe" Desc="up_drill_2_desc" CostGold="20" CostOrbs="1"/></Tiers></Upgrade>
  <Upgrade><Name>test_first</Name><IconSprite>Sprites/ui;up_armor</IconSprite>
    <Tiers><Tier Title="up_armor" Desc="up_armor_desc" CostGold="5" CostOrbs="0"/></Tiers></Upgrade>
  <Upgrade><Name>test_second</Name><IconSprite>Sprites/ui;up_boots</IconSprite>
    <Tiers><Tier Title="up_run" Desc="up_armor_desc" CostGold="7" CostOrbs="0"/></Tiers></Upgrade>
  <Upgrade><Name>test_free</Name><IconSprite>Sprites/ui;up_light</IconSprite>
    <Tiers><Tier Title="up_light" Desc="up_light_desc" CostGold="0" CostOrbs="0"/></Tiers></Upgrade>
  <Upgrade><Name>test_unlocker</Name><IconSprite>Sprites/ui;up_water</IconSprite>
    <Tiers><Tier Title="up_water" Desc="up_water_desc" CostGold="4" CostOrbs="0"/>
           <Tier Title="up_water" Desc="up_water_desc" CostGold="4" CostOrbs="0"/></Tiers></Upgrade>
  <Upgrade><Name>test_locked</Name><IconSprite>Sprites/ui;up_pouch</IconSprite>
    <UnlockedBy Name="test_unlocker" Tier="0"/>
    <Tiers><Tier Title="up_pouch" Desc="up_pouch_desc" CostGold="500" CostOrbs="0"/></Tiers></Upgrade>
  <Upgrade><Name>test_hidden</Name><IconSprite>Sprites/ui;up_sling</IconSprite>
    <UnhiddenBy Name="test_unlocker" Tier="1"/>
    <Tiers><Tier Title="up_sling" Desc="up_sling_desc" CostGold="3" CostOrbs="0"/></Tiers></Upgrade>
  <Upgrade><Name>test_high</Name><IconSprite>Sprites/ui;up_run</IconSprite><LevelRequired>99</LevelRequired>
    <Tiers><Tier Title="up_run" Desc="up_armor_desc" CostGold="3" CostOrbs="0"/></Tiers></Upgrade>
  <Upgrade><Name>test_pack</Name><IconSprite>Sprites/ui;icon_lamp</IconSprite><Consumable>true</Consumable>
    <Limit>9</Limit><Tiers><Tier Title="item_lamp" Desc="item_lamp_desc" CostGold="2" CostOrbs="0"/></Tiers></Upgrade>
  <Upgrade><Name>test_orbs</Name><IconSprite>Sprites/ui;up_punch</IconSprite>
    <Tiers><Tier Title="up_punch" Desc="up_punch_1_desc" CostGold="0" CostOrbs="3"/>
           <Tier Title="up_punch" Desc="up_punch_2_desc" CostGold="0" CostOrbs="1"/>
           <Tier Title="up_punch" Desc="up_punch_2_desc" CostGold="40" CostOrbs="2"/></Tiers></Upgrade>)";

// test_one: one page of two rows, with the hidden and the too-high upgrades left out.
// test_five: health and four rows. test_six: six rows, the last on page 2. test_prices:
// rows priced in cash, in orbs, in both and at nothing.
inline const char* const ShopTestShops = R"(
  <Shop><Name>test_one</Name><Character>wenna</Character>
    <Upgrades>test_tiers;test_hidden;test_high;test_first,test_second</Upgrades></Shop>
  <Shop><Name>test_five</Name><Character>brannoc</Character><RestockHealth>1</RestockHealth>
    <Upgrades>test_tiers;test_first;test_free;test_locked</Upgrades></Shop>
  <Shop><Name>test_six</Name><Character>wenna</Character>
    <Upgrades>test_tiers;test_first;test_free;test_locked;test_unlocker;test_pack</Upgrades></Shop>
  <Shop><Name>test_empty</Name><Character>wenna</Character><Upgrades>test_high</Upgrades></Shop>
  <Shop><Name>test_prices</Name><Character>wenna</Character>
    <Upgrades>test_tiers;test_orbs;test_free</Upgrades></Shop>)";

class ShopFixture : public InterfaceFixture {
protected:
    ShopFixture() {
        static const bool loaded = [] {
            addDefinitions(upgradeRegistry(), "Definitions/upgrades.xml", ShopTestUpgrades);
            addDefinitions(shopRegistry(), "Definitions/shops.xml", ShopTestShops);
            return true;
        }();
        (void)loaded;
        player = world.spawnPlayer();
        // Experience level 1, which the upgrades need by default.
        world.progress.experience = 100;
    }

    // Gives the player a maximum of `hitPoints` and the current `current`.
    void setHealth(float maximum, float current) {
        auto definition = std::make_shared<ActorDefinition>(player->definition());
        definition->hitPoints = maximum;
        player->installDefinition(definition);
        player->hitPoints = current;
    }
    void own(const std::string& upgrade, std::int32_t count) { world.progress.items.counts[upgrade] = count; }
    static std::vector<std::shared_ptr<const UpgradeDefinition>> group(std::initializer_list<const char*> names) {
        std::vector<std::shared_ptr<const UpgradeDefinition>> upgrades;
        for (const char* name : names) upgrades.push_back(findUpgradeDefinitionOrNull(name));
        return upgrades;
    }

    Randomizer random{1, 2};
    World world{random};
    ActorObject* player = nullptr;
};

} // namespace zor::test
