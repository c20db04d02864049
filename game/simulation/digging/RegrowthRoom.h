#pragma once
// Where a tile that grows back must wait: the cells a miner needs to get about. Growth that
// filled them would shut him in where he cannot dig himself out, and a ladder set under them
// would find no room. So a regrowing cell stays open while
// - anything stands in it;
// - it is the miner's own cell or one around it (beside, above, below, and the corners);
// - it is the room a climber needs over a ladder's top, or beside that, where he steps off;
// - the cell under it is open: a hole's mouth and every cell of a shaft above its floor are
//   a way up, so growth closes a dug way from its floor upward, never from above.
// A waiting cell is tried again later. Reads the level's grid, the player and the physics
// only: deterministic, and free of allocations once `ladders` has grown.

#include "Framework/core/math/Vector.h"

#include <vector>

namespace zor {

class ActorObject;
class PersistentTileMap;
class PhysicalObject;
class PhysicsSystem;

// `player` may be null (no miner in the level); `ladders` is scratch space.
bool regrowthWaits(PhysicsSystem& physics, const PersistentTileMap& grid, const ActorObject* player,
                   const iVector2& cell, std::vector<PhysicalObject*>& ladders);

} // namespace zor
