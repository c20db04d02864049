/*
 * Places the small map's window of cells within the level and fits it, with square cells, into the
 * map's drawing area.
 */
#include "game/presentation/MapWindow.h"

#include "Framework/core/math/Scalar.h"

#include <algorithm>

namespace zor::presentation {

fpVector2 mapWindowOrigin(const fpVector2& levelCells, const fpVector2& playerCells) {
    const float level[2] = {levelCells.x, levelCells.y};
    const float player[2] = {playerCells.x, playerCells.y};
    float origin[2];
    for (int axis = 0; axis < 2; ++axis) {
        const float free = level[axis] - MapWindowCells[axis];
        // A level 20 cells wide gives 10 - 15.5 = -5.5, which rounds to -6. A level 40 wide with
        // the player at 10 gives -5.5, which is clamped to 0.
        origin[axis] = free < 0.0f ? roundHalfAway(level[axis] / 2.0f - MapWindowCells[axis] / 2.0f)
                                   : std::clamp(player[axis] - MapWindowCells[axis] / 2.0f, 0.0f, free);
    }
    return {origin[0], origin[1]};
}

fpRect mapWindowDrawn(const fpRect& area) {
    // The smaller of the two ratios keeps the cells square. The leftover space on the other axis
    // is split evenly on both sides.
    const float scale = std::min(area.w / MapWindowCells[0], area.h / MapWindowCells[1]);
    const float width = MapWindowCells[0] * scale;
    const float height = MapWindowCells[1] * scale;
    return {area.x + (area.w - width) / 2.0f, area.y + (area.h - height) / 2.0f, width, height};
}

} // namespace zor::presentation
