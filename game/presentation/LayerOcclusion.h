#pragma once
// Which parts of the view the level's tile layers cover with opaque tiles, for leaving out
// what is drawn behind them: a layer farther away, or a backdrop, shows nowhere a nearer
// layer's opaque cells cover, as those are drawn later and replace every pixel they cover.
// Under a software renderer that is most of a mine's fill. Free of GL; built per frame.
//
// A point of depth z is shown scaled by 1 / (1 + z) towards the view's centre (the world
// perspective at zoom 1), so the occluders of a rectangle at depth z are found by carrying
// it from the view onto each nearer layer.

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

#include <vector>

namespace zor {
struct Level;
struct TileLayerGrid;
} // namespace zor

namespace zor::presentation {

struct TileLayerRecords;

// Where the world at depth z shows in the view: scaled by 1 / (1 + z) towards the centre.
fpRect shownAt(const fpRect& world, float z, fpVector2 centre);
// The inverse: the world rectangle at depth z that shows in the view rectangle.
fpRect worldAt(const fpRect& shown, float z, fpVector2 centre);

class LayerOcclusion {
public:
    // No occluders: hides nothing.
    LayerOcclusion() = default;
    // The level's tile layers as the view shows them (visible rectangle in world pixels,
    // the viewport's virtual width for the layers' depths).
    LayerOcclusion(const Level& level, const TileLayerRecords& records, const fpRect& view, float virtualWidth);

    // Whether the view rectangle (world pixels at the game plane) is covered, for what is
    // drawn at depth z, by the opaque cells of one layer nearer than z.
    bool hides(const fpRect& shown, float z) const;
    fpVector2 centre() const { return m_centre; }

private:
    struct Occluder {
        const TileLayerGrid* layer;
        float z;
        bool main;  // its unexplored cells show as their shown tile
    };
    bool covers(const Occluder& occluder, const fpRect& world) const;
    bool opaqueCell(const Occluder& occluder, std::int32_t column, std::int32_t row) const;

    const Level* m_level = nullptr;
    const TileLayerRecords* m_records = nullptr;
    fpVector2 m_centre;
    std::vector<Occluder> m_occluders;
};

} // namespace zor::presentation
