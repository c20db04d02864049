#pragma once
// The small rules that turn an entity's state into how it is drawn: blinking, flashing,
// shaking, weapon and crack frames, the brightness curve and the letterbox. Free of GL and
// of the Visualizer, so that each can be checked on its own numbers.

#include "Framework/core/math/Color.h"
#include "Framework/core/math/Vector.h"

#include <cstdint>

namespace zor {
class Randomizer;
class Sprite;
} // namespace zor

namespace zor::presentation {

// A resource with r seconds left: blinking three times a second under 3 s.
bool resourceBlinkShown(float remaining);
// An actor's invulnerability blink: five times a second.
bool invulnerabilityBlinkShown(float invulnerabilityTime);
// The base tint turned towards pure red by the share of the hit flash left.
FloatColor hitFlashTint(const FloatColor& base, float remaining, float duration);

struct Shake {
    fpVector2 offset;
    float rotation = 0.0f;  // the facing angle, turned only by a strong shake
};
// A shake of strength s above 0 moves by s in a random direction; one above 0.1 also turns
// within +-pi/64 of the facing angle. Draws from `random` only.
Shake shakeActor(float strength, float facingAngle, Randomizer& random);

// The "fist" frame of a charging weapon: 0 to 4, growing with the charge.
std::uint32_t chargeFistFrame(float chargeProgress, float chargeTime);
// The crack stage 0 to 3 of a tile damaged by the fraction.
std::uint32_t tileDamageStage(float damageFraction);

// The brightness curve's power: 1 at 0.5, 0.625 at 1, 1.75 at 0.
float gammaPower(float brightness);
// Each letterbox bar's height in virtual units, eased in over the ease time.
float letterboxBarHeight(float virtualWidth, float virtualHeight, float aspectRatio, float time, float easeTime);
// The share of the view [viewTop, viewTop + viewHeight) that the range [top, bottom) covers.
float backdropCoverage(float top, float bottom, float viewTop, float viewHeight);
// The grey of the cell lights: from the empty-lamp level to the full-lamp level by the
// lamp's share left; a lamp of no length counts as full.
float tileLightLevel(const fpVector2& range, float lightTimeLeft, float lightTime);

// The generator of what drawing shakes and flickers: the program's global one, never the
// Game's, so that drawing leaves the simulation's sequence alone.
Randomizer& drawingRandomizer();

// A frame label "playStep" on a frame after `from` up to the node's current frame, counted
// round the loop when the node wrapped.
bool passesStepLabel(const Sprite& node, std::uint32_t from);

} // namespace zor::presentation
