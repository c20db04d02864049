/*
 * Follows a left pack through the memory's standing sightings of the bag. Each query first calls
 * lyingNow, which records the cell of the bag the memory holds now, so place, seen and fetched all
 * answer from the newest sightings.
 */
#include "tests/support/game/LeftPack.h"

#include "tests/support/game/MinerMemory.h"

#include "game/world/PersistentTileMap.h"

#include <cmath>
#include <utility>

namespace zor::test {

LeftPack::LeftPack(const MinerMemory& memory, std::string bag) : m_memory(memory), m_bag(std::move(bag)) {}

void LeftPack::leave(const std::string& level, const iVector2& cell) {
    m_level = level;
    m_fellAt = cell;
    m_seenAt.reset();
}

bool LeftPack::liesIn(const std::string& level) const { return m_level == level; }

bool LeftPack::lyingNow() {
    const std::vector<const MinerMemory::Sighting*> bags = m_memory.standing(m_bag);
    if (bags.empty()) return false;
    // The cell it lies in: its place is on its floor.
    const fpVector2 at = bags.front()->place;
    // The place is on the bag's floor, so one unit up lands inside the cell above it. With a tile
    // size of 16, a bag at (40, 32) lies in cell (2, 1), not row 2.
    m_seenAt = iVector2(std::int32_t(std::floor(at.x / TileSize)), std::int32_t(std::floor((at.y - 1.0f) / TileSize)));
    return true;
}

iVector2 LeftPack::place() {
    lyingNow();
    return m_seenAt.value_or(m_fellAt);
}

bool LeftPack::seen() {
    lyingNow();
    return m_seenAt.has_value();
}

// The memory drops a standing bag only when a view shows its place empty, so fetched needs the bag
// seen once and then seen gone.
bool LeftPack::fetched() { return !lyingNow() && m_seenAt.has_value(); }

void LeftPack::forget() {
    m_level.reset();
    m_seenAt.reset();
}

} // namespace zor::test
