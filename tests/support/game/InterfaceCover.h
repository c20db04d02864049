#pragma once
// What the in-game interface always covers of the play's view, in the viewport's units,
// read from its layouts as its screens lay them out (the interface's sprite set without its
// textures, LayoutStates.h): each piece of the status display along the top (its bars,
// icons, slots and counter) and the inventory bar's plate at the bar's small size along the
// bottom (the plate the bar measures what it covers by, for the camera); and, while a talk
// is open, the talk box.

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

#include <vector>

namespace zor::test {

// For a viewport of the size (the layouts stand at its middle); read once a size.
const std::vector<fpRect>& interfaceCover(const fpVector2& viewportSize);
// What the talk box at the top covers besides while a talk is open, likewise: its plate and
// text, the speakers' portrait frames on both sides, the read-more mark and the next line's
// key prompt.
const std::vector<fpRect>& talkBoxCover(const fpVector2& viewportSize);

} // namespace zor::test
