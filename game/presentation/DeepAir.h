#pragma once
// Open air high over the floor below it is drawn dark, between what lies behind the level's
// rock and the rock itself: behind an open cell the mines show a backdrop or a far layer of
// rock, so a shaft beside the floor a miner walked on looked like one more wall until he fell
// down it. The dark deepens with the height above the floor under the cell, from nothing at
// a ladder's reach (a drop a ladder brings a miner back from) to the darkest a few cells
// higher: the lip of a deep drop stands out against it, and the drop's floor shows as it is.
// The rock, the sprites and the light are drawn as ever. Free of GL.

#include "game/presentation/TileLayerDrawing.h"

#include <cstdint>
#include <vector>

namespace zor {
struct Level;
} // namespace zor

namespace zor::presentation {

// The drop a ladder climbs back out of, in cells; air higher over its floor is drawn dark.
inline constexpr float LadderReachCells = 3.0f;
// From this height over its floor on, in cells, air is drawn as dark as the image makes it.
inline constexpr float DarkestAboveCells = 6.0f;
// The decal image drawn over deep air, its darkest.
inline constexpr const char* DeepAirImage = "Textures/decals/deep_air.png";

// Whether the level draws its deep air: below the surface, where a fall may leave a miner
// without a way back; not in a cave, whose ways keep every drop shallow and whose vault
// fight is lit as it is.
bool drawsDeepAir(const Level& level);

// The share of the image's darkness at a height over the floor, in cells: 0 up to a
// ladder's reach, 1 from DarkestAboveCells, in between in proportion.
float deepAirShare(float cellsAboveFloor);

// An open cell with dark air, and the share at its top and its bottom edge.
struct DeepAirCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
    float topShare = 0.0f;
    float bottomShare = 0.0f;
};

// Replaces `out` with the cells of the rectangle (of the main layer) whose air is drawn dark,
// row by row. The floor under a cell is the first cell below it that looks solid to the
// player: a solid cell, a hidden one he has not found (it is drawn as rock), or the grid's
// edge.
void findDeepAir(const Level& level, const CellRect& cells, std::vector<DeepAirCell>& out);

} // namespace zor::presentation
