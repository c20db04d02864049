/*
 * Builds the player's upgraded definition. applyPlayerUpgrades copies the registered definition by
 * name, upgradeDefinition and upgradeWeapons add each owned upgrade's effect as read through
 * UpgradeCounts, and the copy then replaces the player's definition. pouchCapacity derives the
 * inventory size from the pouch counts. grantFreeUpgrade adds one tier of an upgrade whose next
 * declared tier costs nothing.
 */
#include "game/simulation/rules/PlayerUpgrades.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/rules/ShopStock.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/PlayerProgress.h"

#include "Framework/core/log/LogHandler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace zor {

namespace {

constexpr const char* LogSource = "PlayerUpgrades";

// Indices into definition.weapons; weapon 0 gets no upgrades.
constexpr std::size_t Pickaxe = 1;
constexpr std::size_t Drill = 2;
constexpr std::size_t Punch = 3;
constexpr std::int32_t BasePouchSlots = 3;
constexpr float SecondsPerLightUpgrade = 60.0f;

class UpgradeCounts {
public:
    // Keeps only a reference, so it must not outlive the item map it was given.
    explicit UpgradeCounts(const ItemCountMap& items) : m_items(items) {}

    std::int32_t count(const char* name) const { return itemCount(name, m_items); }
    bool owned(const char* name) const { return hasItemAmount(name, m_items, 1); }
    bool any(const char* name) const { return count(name) > 0; }
    // The third name is optional, so two-tier upgrades can share this helper.
    std::int32_t sum(const char* a, const char* b, const char* c = nullptr) const {
        return count(a) + count(b) + (c ? count(c) : 0);
    }

private:
    const ItemCountMap& m_items;
};

// Data with fewer weapons than the upgrades expect is unusual but playable: say so once.
void reportMissingWeapons(const ActorDefinition& definition) {
    // The set persists for the process, so each definition name is warned about only once.
    static std::set<std::string> reported;  // main thread only, like every caller
    if (!reported.insert(definition.name).second) return;
    LogHandler::log(LogHandler::Warning, LogSource,
                    "Actor definition '" + definition.name + "' has " + std::to_string(definition.weapons.size()) +
                        " weapons; the upgrades of the weapons 1 to 3 it lacks are skipped");
}

ActorDefinition::Weapon* weaponAt(ActorDefinition& definition, std::size_t index) {
    return index < definition.weapons.size() ? &definition.weapons[index] : nullptr;
}

void upgradeWeapons(ActorDefinition& definition, const UpgradeCounts& upgrades) {
    // A weapon list of size 3 or less lacks index 3, the punch, so it is reported. A missing
    // pickaxe or drill is simply skipped below.
    if (definition.weapons.size() <= Punch) reportMissingWeapons(definition);
    if (ActorDefinition::Weapon* pickaxe = weaponAt(definition, Pickaxe)) {
        DamageData& damage = pickaxe->attackDamage;
        // Each pickaxe tier count adds 2; for example, counts 1, 1 and 1 add 6 to tileReduction.
        damage.tileReduction += 2 * upgrades.sum("pickaxe_1", "pickaxe_2", "pickaxe_3");
        if (upgrades.any("pickaxe_damage_1")) damage.enemyReduction += 1.0f;
        if (upgrades.any("pickaxe_speed_1")) pickaxe->cooldown *= 0.8f;
        // Without the first pickaxe upgrade the pick only scratches, whatever the data says.
        const bool sharpened = upgrades.any("pickaxe_pre");
        if (sharpened) damage.tier += 1;
        // The type is always overwritten, so the data's own damage type never survives for this
        // weapon.
        damage.type = sharpened ? DamageType::Normal : DamageType::Weak;
    }
    if (ActorDefinition::Weapon* drill = weaponAt(definition, Drill)) {
        // Each drill count adds 4; drill_1 and drill_2 at 1 each add 8.
        drill->attackDamage.tileReduction += 4 * upgrades.sum("drill_1", "drill_2");
        if (upgrades.any("drill_efficiency")) drill->waterDrain *= 0.66667f;
    }
    if (ActorDefinition::Weapon* punch = weaponAt(definition, Punch)) {
        const std::int32_t punches = upgrades.count("punch_1");
        // With punch_1 at a count of n, tile reduction rises by 2n and enemy reduction by n.
        punch->attackDamage.tileReduction += 2 * punches;
        punch->attackDamage.enemyReduction += float(punches);
        if (upgrades.any("punch_speed")) {
            punch->chargeTime *= 0.5f;
            punch->pitchTime *= 0.5f;
        }
    }
}

void upgradeDefinition(ActorDefinition& definition, const UpgradeCounts& upgrades) {
    if (upgrades.owned("fall_dampeners")) definition.fallDamageIgnored = true;
    // Armor and water upgrades add one point each per count, on top of the registered values.
    definition.hitPoints += float(upgrades.sum("armor_1", "armor_2", "armor_3"));
    definition.waterCapacity += float(upgrades.sum("water_1", "water_2", "water_3"));
    definition.enableChargeJump = upgrades.owned("enable_charge_jump");
    // The charge jump brings 2 more water capacity, stacked on the water upgrades.
    if (definition.enableChargeJump) definition.waterCapacity += 2.0f;
    // Each light count adds 60 seconds; two counts add 120.
    definition.lightTime += float(upgrades.sum("light_1", "light_2", "light_3")) * SecondsPerLightUpgrade;
    // The fields from here on are set outright rather than added, so each of them depends only on
    // ownership.
    definition.lightRefillMultiplier = upgrades.owned("light_refill_1") ? 1.5f : 1.0f;
    upgradeWeapons(definition, upgrades);
    definition.enableRun = upgrades.owned("enable_run");
    definition.enableDoubleJump = upgrades.owned("enable_jump_double");
    definition.damageReduction = upgrades.any("armor_reduce") ? 0.25f : 0.0f;
    definition.waterReduction = upgrades.any("water_reduce") ? 0.25f : 0.0f;
    // Each water_process count adds half; a count of 2 gives a multiplier of 2.0.
    definition.drainWaterMultiplier = 1.0f + 0.5f * float(upgrades.count("water_process"));
    definition.chargeJumpFactor = upgrades.owned("chargejump_1") ? 0.5f : 1.0f;
    // Set regardless of the upgrades owned.
    definition.autoRefillLight = true;
}

// A raised maximum fills up; an unchanged one leaves the value alone.
void fillRaised(float& value, float oldMaximum, float newMaximum) {
    // A lowered maximum also leaves the value untouched.
    if (oldMaximum < newMaximum) value = newMaximum;
}

} // namespace

void applyPlayerUpgrades(const ItemCountMap& items, ActorObject& player, bool refill) {
    // Copying from the registry each time keeps repeated calls from stacking the upgrades.
    auto upgraded = std::make_shared<ActorDefinition>(findActorDefinition(player.definition().name));
    upgradeDefinition(*upgraded, UpgradeCounts(items));
    if (refill) {
        const ActorDefinition& old = player.definition();
        fillRaised(player.hitPoints, old.hitPoints, upgraded->hitPoints);
        fillRaised(player.water, old.waterCapacity, upgraded->waterCapacity);
        fillRaised(player.lightTime, old.lightTime, upgraded->lightTime);
        // A weapon index of 0 or below asks for weapon 1.
        player.requestedWeapon = player.weaponIndex > 0 ? player.weaponIndex : 1;
    }
    // Installed last, because the refill above compares against the old definition.
    player.installDefinition(std::move(upgraded));
}

void pouchCapacity(PlayerProgress& progress) {
    // For example, pouch_1 and pouch_2 at 1 each give 3 + 2 = 5 slots.
    progress.inventory.capacity = BasePouchSlots + UpgradeCounts(progress.items).sum("pouch_1", "pouch_2", "pouch_3");
}

bool grantFreeUpgrade(const UpgradeDefinition& upgrade, ItemCountMap& items) {
    const std::int32_t owned = itemCount(upgrade.name, items);
    // Only a tier the data declares is given: the tier look-up clamps to the last one, so a
    // limit beyond the tiers would have given that last tier's price to every level above it.
    if (owned >= std::int32_t(upgrade.tiers.size())) return false;
    // Tiers are looked up one-based: owning 2 asks for tier 3.
    const UpgradeDefinition::Tier& next = upgrade.tier(owned + 1);
    // An upgrade without tiers is granted by its own rule (a quest, a pocket), not by a price it lacks.
    if (!next.declared || upgrade.consumable || owned >= upgrade.limit || next.goldCost != 0 || next.orbCost != 0)
        return false;
    if (upgradeLocked(upgrade, items)) return false;
    // Only the count changes here; the caller must fire itemGained for the upgrade to take effect.
    items.counts[upgrade.name] = owned + 1;
    return true;
}

} // namespace zor
