#pragma once
// Where the text banners stand. Their home is low in the view, under the miner whom the
// camera keeps about the middle; but where a level's edge stops the camera the miner walks
// lower in the view, under that place. Then the banners stand at their home mirrored into
// the upper half, and go back only when the miner comes under them there: a banner moves
// only off the miner, never to and fro over him. A key prompt it would cover moves it too,
// but only to a place clear of the miner and of every prompt: a lesson ("Choose the drill:
// 2") is not hidden while a goal is read. The choice carries over to the next banner.

#include <vector>

#include "Framework/core/math/Rect.h"

namespace zor {

class BannerPlace {
public:
    // `home`: the bounds a banner covers at its home place; `mirroredOffset`: how far down
    // it moves to stand mirrored (BannerUI); `miner`: the miner's body; `prompts`: the key
    // prompts shown over the play. All in view pixels.
    void follow(const fpRect& home, float mirroredOffset, const fpRect& miner, const std::vector<fpRect>& prompts);
    // How far below its home place the banner stands (above when negative).
    float offset() const { return m_mirrored ? m_mirroredOffset : 0.0f; }

private:
    // Kept as the choice, not as a distance: a home that moves (into the fight's place and
    // out of it) keeps the banner at its own mirrored place.
    bool m_mirrored = false;
    float m_mirroredOffset = 0.0f;
};

} // namespace zor
