/*
 * Turns the pacing settings into a FramePacing of a fixed update step and frame-time bounds, then
 * plans each main-loop pass from the measured frame time. readFramePacing checks the three rates
 * and fromRates inverts them into seconds. planFramePass carries the accumulator from pass to pass
 * and decides how many fixed steps to run, and passSleepSeconds sizes the sleep from that plan.
 * UnpacedSyncWatch checks whether vertical sync really paces the frames; once it finds that it
 * does not, it caps the frame rate at the display's refresh rate.
 */
#include "Framework/system/FramePacing.h"

#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/system/RefusedSetting.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zor {

namespace {

constexpr float DefaultUpdatesPerSecond = 60.0f;
// Seconds each pass sleeps while the window has no focus.
constexpr double UnfocusedSleepSeconds = 0.020;

constexpr const char* UpdatesKey = "System.UpdatesPerSecond";
constexpr const char* MaxFramesKey = "System.MaxFramesPerSecond";
constexpr const char* MinFramesKey = "System.MinFramesPerSecond";

bool inRange(float rate) {
    return rate >= LowestPacingRate && rate <= HighestPacingRate;
}

// The setting's rate, else (its default refused too) `fallback`.
float usableRate(SettingsHandler& settings, const char* key, float fallback) {
    const float rate = settings.getFloat(key);
    return inRange(rate) ? rate : fallback;
}

// Puts the declared default back and returns it; `fallback` when even that is unusable.
float refuse(SettingsHandler& settings, const char* key, const std::string& why, float fallback) {
    refuseSetting(settings, key, why);
    return usableRate(settings, key, fallback);
}

float rateOf(SettingsHandler& settings, const char* key, float fallback) {
    refuseFloatOutside(settings, key, LowestPacingRate, HighestPacingRate);
    return usableRate(settings, key, fallback);
}

} // namespace

FramePacing readFramePacing(SettingsHandler& settings) {
    const FramePacing standard;
    // Each fallback is the standard value inverted: a step of 1/60 s gives 60 updates a second.
    const float updates = rateOf(settings, UpdatesKey, float(1.0 / standard.step));
    float maxFrames = rateOf(settings, MaxFramesKey, 1.0f / standard.minFrameTime);
    float minFrames = rateOf(settings, MinFramesKey, 1.0f / standard.maxFrameTime);
    // The minimum is refused first. The maximum is refused only if the minimum's own default still
    // lies above it.
    if (minFrames > maxFrames) {
        minFrames = refuse(settings, MinFramesKey, std::string("above ") + MaxFramesKey, 1.0f / standard.maxFrameTime);
        if (minFrames > maxFrames)
            maxFrames = refuse(settings, MaxFramesKey, std::string("below ") + MinFramesKey, 1.0f / standard.minFrameTime);
    }
    return FramePacing::fromRates(updates, maxFrames, minFrames);
}

FramePacing FramePacing::fromRates(float updatesPerSecond, float maxFramesPerSecond, float minFramesPerSecond) {
    FramePacing pacing;
    // A zero, negative, infinite or NaN rate falls back to 60, so step stays finite and positive.
    const float updates =
        updatesPerSecond > 0.0f && std::isfinite(updatesPerSecond) ? updatesPerSecond : DefaultUpdatesPerSecond;
    pacing.step = 1.0 / double(updates);
    pacing.minFrameTime = 1.0f / maxFramesPerSecond;
    pacing.maxFrameTime = 1.0f / minFramesPerSecond;
    return pacing;
}

FramePass planFramePass(const FramePacing& pacing, float frameTime, double accumulator) {
    FramePass pass;
    // Clamping bounds the catch-up after a stall: with a step of 1/60 and a maxFrameTime of 0.25,
    // a 1 s stall runs 15 steps, not 60.
    pass.frameTime = frameTime > pacing.maxFrameTime ? pacing.maxFrameTime : frameTime;
    pass.accumulator = accumulator;
    // A frame no longer than minFrameTime leaves the accumulator and kind untouched, so the caller
    // keeps its start time and the time keeps adding up. A negative time, from a counter that went
    // back, asks for a reset.
    if (pass.frameTime > pacing.minFrameTime) {
        pass.kind = FramePass::Frame;
        pass.accumulator += double(pass.frameTime);
        // With accumulator 0.01, frame 0.02 and step about 0.01667, the total of 0.03 gives one
        // step and leaves about 0.0133.
        while (pass.accumulator >= pacing.step) {
            pass.accumulator -= pacing.step;
            ++pass.steps;
        }
    } else if (pass.frameTime < 0.0f) {
        pass.kind = FramePass::Reset;
    }
    return pass;
}

double frameSleepSeconds(float frameTime, float minFrameTime, double timerResolution) {
    // The sleep stops short by the timer resolution and FrameSpinSeconds, so the wake-up does not
    // overshoot minFrameTime.
    const double remaining = double(minFrameTime) - double(frameTime) - timerResolution - FrameSpinSeconds;
    return remaining > 0.0 ? remaining : 0.0;
}

double passSleepSeconds(const FramePass& pass, const FramePacing& pacing, const SleepRules& rules) {
    if (rules.disableSleep) return 0.0;
    double seconds = 0.0;
    if (pass.kind == FramePass::Wait && !rules.busyWait)
        seconds += frameSleepSeconds(pass.frameTime, pacing.minFrameTime, rules.timerResolution);
    // This is added to every pass, a Frame pass too, while the window has no focus.
    if (rules.unfocused) seconds += UnfocusedSleepSeconds;
    return seconds;
}

UnpacedSyncWatch::UnpacedSyncWatch(double refreshRate)
    : m_refreshRate(refreshRate > 0.0 && std::isfinite(refreshRate) ? refreshRate : 60.0) {}

bool UnpacedSyncWatch::observe(float frameTime, bool syncAsked) {
    if (m_unpaced) return false;
    // Any frame without sync, or with a non-positive time, restarts the count of WatchedFrames.
    if (!syncAsked || !(frameTime > 0.0f)) {
        m_frames = 0;
        m_seconds = 0.0;
        return false;
    }
    m_seconds += double(frameTime);
    if (++m_frames < WatchedFrames) return false;
    // Unpaced means the average frame time, multiplied by FasterThan, is still shorter than one
    // refresh period. Once set, observe returns false from then on, so the caller reports it once.
    m_unpaced = m_seconds / m_frames * FasterThan < 1.0 / m_refreshRate;
    m_frames = 0;
    m_seconds = 0.0;
    return m_unpaced;
}

float UnpacedSyncWatch::minFrameTime(float configured, bool syncAsked) const {
    if (!m_unpaced || !syncAsked) return configured;
    // Raises the minimum frame time to one refresh period but never lowers the configured one.
    return std::max(configured, float(1.0 / m_refreshRate));
}

} // namespace zor
