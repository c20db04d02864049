#include "game/presentation/DeepAir.h"

#include "game/world/PersistentTileMap.h"
#include "game/world/level/Level.h"
#include "game/world/level/TileType.h"

#include <algorithm>
#include <cmath>

namespace zor::presentation {

namespace {

// A hidden cell is open but drawn as rock until the light finds it.
bool looksSolid(const Level& level, std::int32_t column, std::int32_t row) {
    const PersistentTileMap& map = *level.tileMap;
    if (column < 0 || row < 0 || column >= map.width() || row >= map.height()) return true;
    const std::uint8_t flags = map.get(column, row, TileBits::Solid);
    if (flags & TileBits::Solid) return true;
    if (flags & TileBits::Seen) return false;
    const TileLayerGrid& main = level.mainLayer();
    return main.contains(column, row) && (main.at(column, row) & TileWord::NotPresent) != 0;
}

// Whole open cells between the cell and its floor, counted no further than the darkest.
std::int32_t cellsAboveFloor(const Level& level, std::int32_t column, std::int32_t row) {
    constexpr auto Enough = std::int32_t(DarkestAboveCells);
    std::int32_t height = 0;
    while (height < Enough && !looksSolid(level, column, row + 1 + height)) ++height;
    return height;
}

} // namespace

bool drawsDeepAir(const Level& level) {
    return !level.atSurface && !level.isCave && !level.layers.empty() && level.tileMap;
}

float deepAirShare(float cellsAboveFloor) {
    return std::clamp((cellsAboveFloor - LadderReachCells) / (DarkestAboveCells - LadderReachCells), 0.0f, 1.0f);
}

void findDeepAir(const Level& level, const CellRect& cells, std::vector<DeepAirCell>& out) {
    out.clear();
    if (!drawsDeepAir(level)) return;
    for (std::int32_t row = cells.row; row < cells.row + cells.rows; ++row)
        for (std::int32_t column = cells.column; column < cells.column + cells.columns; ++column) {
            if (looksSolid(level, column, row)) continue;
            // The bottom edge is as high over the floor as the open cells under it reach.
            const float bottom = float(cellsAboveFloor(level, column, row));
            const float bottomShare = deepAirShare(bottom);
            const float topShare = deepAirShare(bottom + 1.0f);
            if (topShare > 0.0f) out.push_back({column, row, topShare, bottomShare});
        }
}

} // namespace zor::presentation
