#pragma once
// The part of a level the small map shows, free of GL, so that the map and a run without a
// screen agree on it: a window of 31 x 45 cells around the player's middle, kept inside the
// level, or centred on a level narrower or lower than it, drawn with square cells into the
// middle of the map's area.

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

namespace zor::presentation {

constexpr float MapWindowCells[2] = {31.0f, 45.0f};

// The window's top-left corner in cells, for a level of the size and the player's middle,
// both in cells: whole cells where the window is centred on the level, else wherever the
// player's middle puts it.
fpVector2 mapWindowOrigin(const fpVector2& levelCells, const fpVector2& playerCells);

// Where the window is drawn in the map's area (both in screen units): as large as its cells
// kept square let it, in the area's middle.
fpRect mapWindowDrawn(const fpRect& area);

} // namespace zor::presentation
