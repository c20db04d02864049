#pragma once
// Whether a thing or a cell of the world shows to a player in the frame the game draws now:
// in the camera's view, under no piece of the interface (PlayCover.h: what it draws over the
// play now, and nothing while a screen blurs the world) and lit enough by the cells' light
// (presentation/CellLight.h, the rule the light map is drawn by; the light of lamps set and
// of glows is not counted, so what those alone light does not show). A thing's box shows
// where some point of it does; a cell shows where the middle of its ore's picture does, the
// picture drawn centred on the cell and as large as it (presentation/TileLayerRecords.h),
// its lumps spread over it: the light falls off smoothly from what the lamp has seen, so a
// cell whose middle is lit shows the half of its picture toward the light brighter still,
// and one whose middle is black (a cell beside what was seen only by its corner) shows at
// most a sliver of its picture at that corner. An empty cell is judged as a rock cell is.
//
//     PlayCover cover(harness);  // followed after every step
//     const ShownInView shown(world, cover);
//     if (shown.shows(object->physicalObject.getBounds())) ...
//     for (const iVector2& cell : shown.cellsShown()) ...

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

#include <vector>

namespace zor {
class World;
} // namespace zor

namespace zor::test {

class PlayCover;

class ShownInView {
public:
    // The World and the cover must outlive it; the frame is the World's as it stands.
    ShownInView(const World& world, const PlayCover& cover);

    bool shows(const fpRect& box) const;
    bool showsCell(const iVector2& cell) const;
    // The cells of the level that show, a row after another.
    std::vector<iVector2> cellsShown() const;

private:
    bool showsPoint(const fpVector2& point) const;

    const World& m_world;
    const PlayCover& m_cover;
    fpRect m_view;
    fpVector2 m_tileLightRange;
};

} // namespace zor::test
