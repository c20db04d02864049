#pragma once
// The step trace, for tests that drive the real program from outside: with the debug switch
// "system"/"trace" on, every sixth update step logs at debug level its number, the clock
// the steps have reached and what the current state adds (StateSurface::traceText), such
// as the miner's place: "Step 600 at 10.00 s: miner at (740, 120) in mine1, on the
// ground". A test waits by it for the game to get somewhere or for the game's own time to
// pass, which a busy machine does not stretch as it stretches the wall clock.

namespace zor {

class StateSurface;

// After every update step, with the clock after it (the sum of the scaled steps) and the
// current state, which may be null.
void traceStep(double clock, const StateSurface* state);

} // namespace zor
