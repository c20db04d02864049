/*
 * Implements the game's rules by routing each hook to a helper that works on the World's progress.
 * A gained item reapplies the upgrades to the live player, recomputes the pouch capacity and feeds
 * the achievement counters. A discard clears a slot when allowed, and a prospector's conversation
 * starts the sale kept in m_sale, which updateSale then advances step by step. Debug commands that
 * report a change are handled like a gained item with no name.
 */
#include "game/simulation/rules/PlayRules.h"

#include "game/definitions/ConversationDefinition.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/audio/GameAudio.h"
#include "game/simulation/rules/Discarding.h"
#include "game/simulation/rules/ExperienceLevels.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/simulation/tools/ToolUse.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "Framework/store/AchievementStore.h"

#include <optional>

namespace zor {

namespace {

// Gaining `item` raises `counter` by one.
struct RegionCounter {
    const char* item;
    const char* counter;
};
constexpr RegionCounter RegionCounters[] = {
    {"reached_mireth", "cntr_mireth"},
    {"reached_deep_vault", "cntr_deep_vault"},
    {"reached_quellox", "cntr_quellox"},
};

// The upgrades whose counts together make the "fully loaded" counter.
constexpr const char* FullLoadout[] = {"punch_1",         "water_process",    "drill_efficiency", "punch_speed",
                                       "armor_reduce",    "pickaxe_3",        "pickaxe_speed_1",  "pickaxe_damage_1",
                                       "light_3",         "armor_3",          "water_3",          "pouch_3",
                                       "drill_2"};

// The loadout total is recounted from the owned items on every gain, not only when a listed
// upgrade arrives. For example, owning pickaxe_3 once and drill_2 once passes 2, whatever name was
// gained.
void countGainedItem(const std::string& name, const ItemCountMap& items) {
    for (const RegionCounter& region : RegionCounters)
        if (name == region.item) updateAchievementCounter(1, false, region.counter);
    std::int32_t loadout = 0;
    for (const char* upgrade : FullLoadout) loadout += itemCount(upgrade, items);
    updateAchievementCounter(loadout, false, "cntr_fully_loaded");
}

} // namespace

void PlayRules::onItemGained(Simulator& simulator, const std::string& name) {
    World& world = simulator.world();
    if (ActorObject* player = world.player()) {
        // Refill is on here, so a maximum that rose fills the matching vital value at once.
        zor::applyPlayerUpgrades(world.progress.items, *player, true);
        holdGainedTool(world, *player, name);
    }
    // This reads only the progress, so the capacity is recomputed even when no player exists.
    zor::pouchCapacity(world.progress);
    countGainedItem(name, world.progress.items);
    saveAchievementProgress();
}

void PlayRules::onDiscardRequested(Simulator& simulator, std::int32_t slot) {
    World& world = simulator.world();
    InventorySlotList& inventory = world.progress.inventory;
    // A refused discard returns before the slot check, with no event or sound.
    if (!discardAllowed(world.progress)) return;
    // A negative or out-of-range slot is ignored silently.
    if (slot < 0 || std::size_t(slot) >= inventory.slots.size()) return;
    inventory.clearSlot(slot);
    world.inventoryChanged.fireNoArgs();
    simulator.audio().playCue("inventory_discard", 1.0f, 1.0f, std::nullopt);
}

void PlayRules::onConversationEnded(Simulator& simulator, const ConversationDefinition* conversation) {
    // A null conversation, or one without a prospector, starts nothing.
    if (conversation && conversation->prospector) sellInventory(simulator);
}

void PlayRules::onSecretFound(Simulator& simulator) { simulator.gameObjects().onSecretFound(); }

void PlayRules::serveDebugCommands(Simulator& simulator) {
    // With an empty name no region counter matches, but the upgrades, capacity and loadout counter
    // are still refreshed.
    if (m_debugCommands.serve(simulator.world())) onItemGained(simulator, std::string());
}

void PlayRules::sellInventory(Simulator& simulator) {
    m_sale.begin(simulator, experienceTable());
}

void PlayRules::updateSale(Simulator& simulator, float step) {
    m_sale.update(simulator, step);
}

void PlayRules::applyPlayerUpgrades(Simulator& simulator, ActorObject& player) {
    // No refill at a level start: the upgraded definition is installed and the current vital
    // values stay as they are.
    zor::applyPlayerUpgrades(simulator.world().progress.items, player, false);
}

std::int32_t PlayRules::pouchCapacity(Simulator& simulator) {
    PlayerProgress& progress = simulator.world().progress;
    // The capacity is recomputed first, so the value returned matches the current pouch counts.
    zor::pouchCapacity(progress);
    return progress.inventory.capacity;
}

} // namespace zor
