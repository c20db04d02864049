#pragma once
// Where the floating texts of the world (pickups, messages over the miner, a level's lines)
// are drawn: each whole inside the view, none over another, over a key prompt of the
// interface or over the miner; a text whose place lies wholly beside the view is left there,
// unseen. A text keeps the shift it was given (texts float together, so once apart they stay
// apart) and is shifted further only while it would still cover something, by the least
// move that clears everything: up or down (a word said over the miner stands over his
// prompts, not cells away beside them), or sideways where that is nearer. Its step into the
// view is for the frame only, as the view moves. Level pixels throughout; free of GL.

#include <vector>

#include "Framework/core/math/Rect.h"
#include "game/world/Camera.h"

namespace zor::presentation {

struct FloatingTextPlace {
    fpRect box;              // where the text stands unshifted this frame
    fpVector2 shift;         // kept from frame to frame
    fpVector2 drawnShift;    // this frame's: the kept shift and the step into the view
};

// Clear space kept around a text, so that two never touch.
inline constexpr float FloatingTextGap = 2.0f;

// The part of the level the floating texts stand in: the camera's view below what the
// interface always covers along its top (the status display) and above what it covers along
// its foot (the small inventory bar), or below and above the letterbox's bars where these
// are taller, and a gap in from its sides, so that a text never touches the frame.
fpRect floatingTextArea(const Camera& camera, float letterboxBar);

// `texts` in the order they came: earlier ones keep their places first. `clearOf`: what no
// text may cover (the key prompts, the miner). `view` is the part of the level the player
// sees, without what the interface always covers.
void placeFloatingTexts(const std::vector<FloatingTextPlace*>& texts, const std::vector<fpRect>& clearOf,
                        const fpRect& view);

} // namespace zor::presentation
