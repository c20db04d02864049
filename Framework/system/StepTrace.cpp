#include "Framework/system/StepTrace.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/system/surface/StateSurface.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace zor {

namespace {

// Declared as the program starts, so the command line finds it.
DebugFlag& traceSwitch = declareDebugToggle(DebugToggle("trace", DebugToggle::Toggle, "system"));

// A tenth of a second at the standard rate: often enough to stop a walk near its goal, and
// counted in steps rather than by the clock, so the trace goes on while time stands still.
constexpr std::int64_t StepsPerLine = 6;

// Main thread only.
std::int64_t stepsTaken = 0;

} // namespace

void traceStep(double clock, const StateSurface* state) {
    ++stepsTaken;
    if (!traceSwitch || stepsTaken % StepsPerLine != 0) return;
    char head[64];
    std::snprintf(head, sizeof head, "Step %lld at %.2f s", static_cast<long long>(stepsTaken), clock);
    const std::string added = state ? state->traceText() : std::string();
    LogHandler::log(LogHandler::Debug, "Trace", added.empty() ? std::string(head) : head + (": " + added));
}

} // namespace zor
