/*
 * Computes a point's brightness without drawing. It takes the lamp level from tileLightLevel and
 * the player's lamp timer, applies cellLightShare to each seen cell near the point and keeps the
 * largest share.
 */
#include "game/presentation/CellLight.h"

#include "game/presentation/DrawableRules.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"

#include <cmath>

namespace zor::presentation {

bool lightMapped(const Level& level) { return !level.disableLight; }

float cellLightAt(const World& world, const fpVector2& tileLightRange, const fpVector2& point) {
    const Level* level = world.level.get();
    if (!level || !lightMapped(*level)) return 1.0f;
    // A light-mapped level with no layers or no tile map reads fully dark.
    if (level->layers.empty() || !level->tileMap) return 0.0f;
    const PersistentTileMap& map = *level->tileMap;
    const ActorObject* player = world.player();
    // Without a player, the lamp counts at the range's full-lamp level y.
    const float lamp = std::clamp(player ? tileLightLevel(tileLightRange, player->lightTime, player->definition().lightTime)
                                         : tileLightRange.y,
                                  0.0f, 1.0f);
    const float x = point.x / TileSize;
    const float y = point.y / TileSize;
    // Cells 2 or more cells away get no light, since ceil(1.5) = 2. So a 5 by 5 block around the
    // point's cell covers all that can light it.
    const auto reach = std::int32_t(std::ceil(CellLightNone));
    float share = 0.0f;
    for (std::int32_t row = std::int32_t(std::floor(y)) - reach; row <= std::int32_t(std::floor(y)) + reach; ++row)
        for (std::int32_t column = std::int32_t(std::floor(x)) - reach; column <= std::int32_t(std::floor(x)) + reach;
             ++column) {
            if (column < 0 || row < 0 || column >= map.width() || row >= map.height()) continue;
            if (!(map.get(column, row, 0) & TileBits::Seen)) continue;
            // Distance is measured in cells to the cell's centre; e.g. the point (2.0, 3.5) is 0.5
            // from the centre of cell (2, 3), under 0.725, so it has that cell's full share.
            share = std::max(share, cellLightShare(std::hypot(x - (float(column) + 0.5f), y - (float(row) + 0.5f))));
        }
    return lamp * share;
}

} // namespace zor::presentation
