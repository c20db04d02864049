/*
 * Writes moss straight into a level's cells and breaks single cells through the object simulator
 * with one heavy downward blow.
 */
#include "tests/support/game/FixtureMoss.h"

#include "game/definitions/DamageData.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/world/level/Level.h"

namespace zor::test {

namespace {

constexpr std::uint16_t MossTile = 4;

} // namespace

void plantMoss(Level& level, const iRect& cells) {
    for (std::int32_t row = cells.y; row < cells.y + cells.h; ++row)
        for (std::int32_t column = cells.x; column < cells.x + cells.w; ++column) {
            // Both the main layer's tile type and the tile map's Solid bit are written, so the
            // cell is moss in both places.
            level.mainLayer().at(column, row) = MossTile;
            *level.tileMap->cell(column, row) |= TileBits::Solid;
        }
}

bool digOut(GameObjectSimulator& objects, const iVector2& cell) {
    DamageData blow;
    blow.amount = 100.0f;
    return objects.digCell(cell, {0.0f, 1.0f}, blow);
}

} // namespace zor::test
