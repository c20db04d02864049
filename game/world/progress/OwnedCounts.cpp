/*
 * Caps how many of each item the player may own. ownableCount gives the cap, gainOwnedItem adds
 * one only while the count is below it, and boundOwnedCounts clamps every stored count to it after
 * a load.
 */
#include "game/world/progress/OwnedCounts.h"

#include "game/definitions/UpgradeDefinition.h"
#include "game/world/progress/ItemCountMap.h"

#include <algorithm>
#include <vector>

namespace zor {

std::int32_t ownableCount(const std::string& name) {
    const std::shared_ptr<UpgradeDefinition> upgrade = findUpgradeDefinitionOrNull(name);
    // With no upgrade definition, or with a consumable, only the record's count field limits the
    // count.
    if (!upgrade || upgrade->consumable) return ItemCountMap::MaxRecordCount;
    return std::clamp(upgrade->limit, 0, ItemCountMap::MaxRecordCount);
}

bool gainOwnedItem(ItemCountMap& items, const std::string& name) {
    const std::int32_t owned = itemCount(name, items);
    if (owned >= ownableCount(name)) return false;
    items.counts[name] = owned + 1;
    return true;
}

void boundOwnedCounts(ItemCountMap& items, RangeNotes* notes) {
    std::vector<std::string> names;
    for (const auto& entry : items.counts) names.push_back(entry.first);
    // Sorted so the range notes come out in name order, whatever order the counts container
    // iterates in.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        bringIntoRange(items.counts[name], 0, ownableCount(name), "upgrade " + name, notes);
}

} // namespace zor
