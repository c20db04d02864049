#pragma once
// How many of an item the player may own. An upgrade is bought tier by tier up to its limit
// (its tier count, unless it declares another): a count above it gives what no play gives
// (a pouch count of 200 empties the pack bar). Counted goods (consumables) are a stock, not
// tiers, and items that are no upgrade are counted as they come; a save holds 0 to
// ItemCountMap::MaxRecordCount of either.

#include "game/world/progress/Amounts.h"

#include <cstdint>
#include <string>

namespace zor {

struct ItemCountMap;

// The most of the item the player may own.
std::int32_t ownableCount(const std::string& name);

// One more of the item, unless that is more than may be owned; true when it was given.
bool gainOwnedItem(ItemCountMap& items, const std::string& name);

// Brings every count within 0 to ownableCount, each change noted (by name order) for a
// warning naming the file.
void boundOwnedCounts(ItemCountMap& items, RangeNotes* notes);

} // namespace zor
