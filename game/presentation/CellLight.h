#pragma once
// How the world's drawing lights a point, free of GL, so that the drawing and a run without
// a screen judge darkness by one rule. A level with its light on is drawn multiplied by its
// light map: each cell the miner has seen shines a soft light centred on it (the light
// tile, drawn by this fall-off) at the lamp's level, the brightest light kept where they
// overlap; lamps set, glows and lasers add their own sprites' light on top. A level with
// its light off is drawn as it is.

#include <algorithm>

namespace zor {
class World;
struct Level;
struct fpVector2;
} // namespace zor

namespace zor::presentation {

// The cell light's reach from the cell's middle, in cells: full to just past its corners
// (half its diagonal is 0.707), so a run of seen cells reads as one even light, and none one
// cell beyond its sides, so the edge of what was seen fades out softly.
constexpr float CellLightFull = 0.725f;
constexpr float CellLightNone = 1.5f;

// The share of a cell's light at the distance (in cells) from its middle.
inline float cellLightShare(float distanceInCells) {
    const float t = std::clamp((distanceInCells - CellLightFull) / (CellLightNone - CellLightFull), 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// Whether the level is drawn through its light map.
bool lightMapped(const Level& level);

// How bright the cells' light draws the world point, from 0 (black) to 1 (as made): the
// lamp's level (tileLightLevel of the range) times the share of the nearest seen cell's
// light; 1 everywhere on a level drawn without its light map. The lights set and the
// lasers' glows are not counted.
float cellLightAt(const World& world, const fpVector2& tileLightRange, const fpVector2& point);

} // namespace zor::presentation
