/*
 * Implements the drawing rules as plain functions of their inputs. drawingRandomizer picks the
 * generator that drawing's random effects take, and passesStepLabel reads a sprite's frame labels.
 */
#include "game/presentation/DrawableRules.h"

#include "Framework/core/math/Randomizer.h"
#include "Framework/core/math/Scalar.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/graphics/sprite/SpriteDefinition.h"
#include "Framework/system/ApplicationState.h"

#include <algorithm>
#include <cmath>

namespace zor::presentation {

namespace {

constexpr float Pi = 3.14159265358979323846f;

} // namespace

bool resourceBlinkShown(float remaining) {
    // Below 3 s the text shows while the fraction of 3r lies in (0, 0.5); e.g. r = 2.8 (3r = 8.4)
    // shows and r = 2.9 (8.7) is hidden.
    return !(remaining < 3.0f) || std::sin(2.0f * Pi * 3.0f * remaining) > 0.0f;
}

bool invulnerabilityBlinkShown(float invulnerabilityTime) {
    return std::sin(2.0f * Pi * 5.0f * invulnerabilityTime) > 0.0f;
}

FloatColor hitFlashTint(const FloatColor& base, float remaining, float duration) {
    if (!(duration > 0.0f) || !(remaining > 0.0f)) return base;
    const float h = clamp01(remaining / duration);
    // Each channel moves linearly from the base at h = 0 to red 1, green 0, blue 0, alpha 1 at h =
    // 1; e.g. half the flash left turns white into (1, 0.5, 0.5, 1).
    return {base.red * (1.0f - h) + h, base.green * (1.0f - h), base.blue * (1.0f - h), base.alpha * (1.0f - h) + h};
}

Shake shakeActor(float strength, float facingAngle, Randomizer& random) {
    Shake shake;
    const fpVector2 direction = random.nextDirection();
    shake.offset = {direction.x * strength, direction.y * strength};
    const float k = strength > 0.1f ? 1.0f : 0.0f;
    // Subtracting pi/64 centres the random turn on the facing angle, and k = 0 removes the turn
    // for strengths up to 0.1.
    shake.rotation = facingAngle + random.nextFloatScaled(k * Pi / 32.0f) - k * Pi / 64.0f;
    return shake;
}

std::uint32_t chargeFistFrame(float chargeProgress, float chargeTime) {
    const float c = chargeProgress / chargeTime;
    // Up to a full charge, b grows as (4c) squared, so |sin b| swings faster as the charge builds;
    // past it, b grows as 32c. Multiplying by 5 and capping at 4 gives frames 0 to 4; e.g. c =
    // 0.25 gives b = 1, |sin| of about 0.84 and frame 4.
    const float b = c <= 1.0f ? (4.0f * c) * (4.0f * c) : 32.0f * c;
    return std::min(std::uint32_t(std::fabs(std::sin(b)) * 5.0f), 4u);
}

std::uint32_t tileDamageStage(float damageFraction) {
    // Stage by quarters: under 0.25 gives 0, 0.25 up to 0.5 gives 1, 0.5 up to 0.75 gives 2, and
    // 0.75 up gives 3. Negative or NaN input gives 0.
    const float stage = std::trunc(damageFraction * 4.0f);
    if (!(stage > 0.0f)) return 0;
    return stage > 2.0f ? 3 : std::uint32_t(stage);
}

float gammaPower(float brightness) {
    // Two lines that meet at 1 for brightness 0.5; e.g. 0.75 gives 1 - 0.25 * 0.75 = 0.8125.
    return brightness > 0.5f ? 1.0f - (brightness - 0.5f) * 0.75f : (0.5f - brightness) * 1.5f + 1.0f;
}

float letterboxBarHeight(float virtualWidth, float virtualHeight, float aspectRatio, float time, float easeTime) {
    if (!(time > 0.0f) || !(easeTime > 0.0f) || !(aspectRatio > 0.0f)) return 0.0f;
    const float u = 1.0f - time / easeTime;
    const float eased = 1.0f - u * u;
    // The full bar is half the height left over when the whole virtual width is shown at the
    // aspect ratio. u falls from 1 to 0 as time nears easeTime, so 1 - u squared eases out. E.g.
    // 800 by 600 at ratio 2, fully eased, gives (600 - 400) / 2 = 100.
    return roundHalfAway((virtualHeight - virtualWidth / aspectRatio) * eased * 0.5f);
}

float backdropCoverage(float top, float bottom, float viewTop, float viewHeight) {
    if (!(viewHeight > 0.0f)) return 0.0f;
    // A range wholly outside the view gives a negative overlap, which is clamped to 0.
    return clamp01((std::min(bottom, viewTop + viewHeight) - std::max(top, viewTop)) / viewHeight);
}

float tileLightLevel(const fpVector2& range, float lightTimeLeft, float lightTime) {
    const float share = lightTime > 0.0f ? clamp01(lightTimeLeft / lightTime) : 1.0f;
    // E.g. a range of (0.2, 1) with half the lamp left gives 0.6.
    return range.x + (range.y - range.x) * share;
}

Randomizer& drawingRandomizer() {
    // Drawing tests run without the program's generator.
    static Randomizer fallback = Randomizer::fromSeed(1);
    // The fallback has a fixed seed, so drawing without the program's generator repeats the same
    // sequence on every run.
    return appState().randomizer ? *appState().randomizer : fallback;
}

bool passesStepLabel(const Sprite& node, std::uint32_t from) {
    const SpriteDefinition* definition = node.definition();
    const std::uint32_t to = node.currentFrame();
    if (!definition || definition->labels.empty() || to == from) return false;
    const auto labelled = [&](std::uint32_t first, std::uint32_t last) {
        // lower_bound means only labels on frames first through last are visited, in frame order.
        for (auto it = definition->labels.lower_bound(first); it != definition->labels.end() && it->first <= last; ++it)
            if (it->second == "playStep") return true;
        return false;
    };
    if (to > from) return labelled(from + 1, to);
    // Wrapped: e.g. going from frame 6 to frame 2 on a loop ending at 7 checks frame 7 and then
    // frames 0 to 2. The starting frame is never checked.
    return labelled(from + 1, node.lastFrame()) || labelled(0, to);
}

} // namespace zor::presentation
