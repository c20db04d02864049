#pragma once
// Whether a box in the world shows to a player in the frame the game draws now: some point
// of it lies in the camera's view, under no piece of the interface (the status display's
// and the inventory bar's, InterfaceCover.h) and lit enough by the cells' light
// (presentation/CellLight.h, the rule the light map is drawn by; the light of lamps set and
// of glows is not counted, so a box lit by those alone does not show).
//
//     const ShownInView shown(world);
//     if (shown.shows(object->physicalObject.getBounds())) ...

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

#include <vector>

namespace zor {
class World;
} // namespace zor

namespace zor::test {

class ShownInView {
public:
    // The World must outlive it; the frame is the World's as it stands.
    explicit ShownInView(const World& world);

    bool shows(const fpRect& box) const;

private:
    const World& m_world;
    fpRect m_view;
    fpVector2 m_viewport;
    const std::vector<fpRect>& m_covered;
    fpVector2 m_tileLightRange;
};

} // namespace zor::test
