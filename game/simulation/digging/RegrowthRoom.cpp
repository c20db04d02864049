#include "game/simulation/digging/RegrowthRoom.h"

#include "game/definitions/NameEnumerations.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/SharedConstants.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/physics/PhysicalObject.h"
#include "game/world/physics/PhysicsSystem.h"

namespace zor {

namespace {

bool openBelow(const PersistentTileMap& grid, const iVector2& cell) {
    // Under the last row lies the level's frame, never a way.
    return cell.y + 1 < grid.height() && (grid.get(cell.x, cell.y + 1, TileBits::Solid) & TileBits::Solid) == 0;
}

bool inMinersReach(const ActorObject* player, const fpRect& cell) {
    if (!player || !player->alive() || player->physicalObject.bodies().empty()) return false;
    const fpRect body = player->physicalObject.bodies().front().getBounds();
    const fpRect reach(body.x - TileSize, body.y - TileSize, body.w + 2.0f * TileSize, body.h + 2.0f * TileSize);
    return rectsOverlap(reach, cell);
}

// The row over a ladder's top in its column and the two beside it: the climber stands
// there on the top and steps off sideways.
fpRect climbersRoom(const fpRect& ladder) {
    const float column = float(flooredCell(ladder.x + ladder.w / 2.0f));
    return fpRect((column - 1.0f) * TileSize, ladder.y - TileSize, 3.0f * TileSize, TileSize);
}

bool inClimbersRoom(PhysicsSystem& physics, const fpRect& cell, std::vector<PhysicalObject*>& ladders) {
    ladders.clear();
    // Only a ladder reaching into the cell's row or the one under it can need the cell.
    physics.queryBodies(fpRect(cell.x - TileSize, cell.y, 3.0f * TileSize, 2.0f * TileSize), CollisionGroup::Ladders,
                        ladders);
    for (const PhysicalObject* ladder : ladders)
        if (rectsOverlap(climbersRoom(ladder->getBounds()), cell)) return true;
    return false;
}

} // namespace

bool regrowthWaits(PhysicsSystem& physics, const PersistentTileMap& grid, const ActorObject* player,
                   const iVector2& cell, std::vector<PhysicalObject*>& ladders) {
    const fpRect area(float(cell.x) * TileSize, float(cell.y) * TileSize, TileSize, TileSize);
    return openBelow(grid, cell) || inMinersReach(player, area) || physics.testRect(area, CollisionGroup::Occupants) ||
           inClimbersRoom(physics, area, ladders);
}

} // namespace zor
