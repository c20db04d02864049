#pragma once
// Whether the inventory's stacks may be thrown away: not before the pick has been sharpened,
// so that the first haul, which pays for the sharpening, is sold rather than lost. The
// inventory screen asks it too, to offer the throw-away key only when it works and to say
// why it does not.

namespace zor {

struct PlayerProgress;

bool discardAllowed(const PlayerProgress& progress);

} // namespace zor
