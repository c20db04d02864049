#pragma once
// What the in-game interface always covers of the play's view, in the viewport's units,
// read from its layouts as its screens lay them out (the interface's sprite set without its
// textures, LayoutStates.h): each piece of the status display along the top (its bars,
// icons, slots and counter) and the inventory bar's plate at the bar's small size along the
// bottom (the plate the bar measures what it covers by, for the camera); and what it draws
// over the play only at times (PlayCover.h follows when): the talk box, the small map, a
// banner, the fight's strength.

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

#include <string>
#include <vector>

namespace zor::test {

// For a viewport of the size (the layouts stand at its middle); read once a size.
const std::vector<fpRect>& interfaceCover(const fpVector2& viewportSize);
// What the talk box at the top covers besides while a talk is open, likewise: its plate and
// text, the speakers' portrait frames on both sides, the read-more mark and the next line's
// key prompt.
const std::vector<fpRect>& talkBoxCover(const fpVector2& viewportSize);
// The small map's area, which its window is fitted into (the map item's hit shape, as the
// inventory bar hands it to the map), and what the map covers: that area and its backing.
const fpRect& smallMapArea(const fpVector2& viewportSize);
const std::vector<fpRect>& smallMapCover(const fpVector2& viewportSize);
// What a banner's layout covers standing idle at its home place: the parts that draw.
const std::vector<fpRect>& bannerCover(const std::string& layout, const fpVector2& viewportSize);
// What the fight's strength and the seconds of its fallen field cover: their text boxes.
const std::vector<fpRect>& fightStatusCover(const fpVector2& viewportSize);

} // namespace zor::test
