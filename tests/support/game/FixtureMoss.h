#pragma once
// Moss planted into a harness game's fixture level (FixtureLevels.h: tile type 4, material
// "loam", growing back after 2 s) and cells broken out of it as the player's pick breaks
// them, each queueing its own regrowth.

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

namespace zor {

class GameObjectSimulator;
struct Level;

namespace test {

// Moss in every cell of `cells` (columns x to x + w - 1, rows y to y + h - 1), as the level
// builder leaves it.
void plantMoss(Level& level, const iRect& cells);
// One blow that breaks any tile nothing forbids (not bedrock); false when the cell did not
// break.
bool digOut(GameObjectSimulator& objects, const iVector2& cell);

} // namespace test
} // namespace zor
