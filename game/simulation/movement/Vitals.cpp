/*
 * Per-step upkeep of an actor's body. updateVitals regenerates hit points and water up to the
 * definition's caps, runs the lamp down, recomputes its light and counts down the idle sound,
 * queuing cues into the World's sound requests. updateLampLight turns the share of lamp time left
 * into a light scale and, near empty, a flickering and fading strength. The other functions are
 * small rules for the movement code: the peak of the recorded player speeds, a water drain
 * softened by the definition's reduction, and ending the double-jump animation.
 */
#include "game/simulation/movement/MovementRules.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/WorldText.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/math/Randomizer.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// Light scale at a full lamp. An empty lamp falls to the plain scale, which is the inverse of the
// definition's light scale.
constexpr float FullLampScale = 1.3f;
constexpr float FlickerBelow = 0.1f;  // share of the lamp's time
constexpr float FadeOutBelow = 0.0013f;

void queueCue(World& world, const ActorObject& actor, const std::string& cue) {
    world.soundRequests.push_back(SoundRequest{cue, actor.getPosition(), 1.0f});
}

// lightTime counts down only while it is positive, and on each such step the warning timer and
// told flag are reset. On the step it reaches zero the timer goes from 0 to -step, so the first
// cue is queued at once. A zero lightDepletedFrequency turns off every darkness warning.
void runLampDown(GameObjectSimulator& objects, ActorObject& actor, float step) {
    const ActorDefinition& definition = actor.definition();
    if (actor.lightTime > 0.0f) {
        actor.lightTime = std::max(0.0f, actor.lightTime - step);
        actor.lightWarningTimer = 0.0f;
        actor.lampDarkTold = false;
    }
    if (actor.lightTime > 0.0f || definition.lightDepletedFrequency == 0.0f) return;
    // The line is read once a darkness, as soon as it can show; said again and again it
    // would only stand over the miner. The cue keeps warning while the lamp stays dark.
    if (!actor.lampDarkTold) actor.lampDarkTold = objects.showPlayerMessage("light_time_depleted");
    actor.lightWarningTimer -= step;
    if (actor.lightWarningTimer > 0.0f) return;
    actor.lightWarningTimer = definition.lightDepletedFrequency;
    queueCue(objects.world(), actor, "light_time_depleted");
}

} // namespace

void updateVitals(GameObjectSimulator& objects, ActorObject& actor, float step) {
    const ActorDefinition& definition = actor.definition();
    World& world = objects.world();
    // Both values are clamped from above only, so a full bar stays at its cap.
    actor.hitPoints = std::min(definition.hitPoints, actor.hitPoints + definition.hitPointRegeneration * step);
    actor.water = std::min(definition.waterCapacity, actor.water + definition.waterRegeneration * step);

    const Level* level = world.level.get();
    // A zero lightTime in the definition means the actor has no lamp, and a level with
    // disableLight leaves the lamp alone. With a screen open the lamp does not run down, but the
    // light is still recomputed because the flicker follows level time.
    if (definition.lightTime != 0.0f && !(level && level->disableLight)) {
        if (!world.screenOpen) runLampDown(objects, actor, step);
        updateLampLight(actor, objects.levelTime());
    }

    // The countdown runs only while it is positive, so an actor whose countdown starts at zero
    // never sounds.
    if (actor.hasIdleSound && actor.idleSoundCountdown > 0.0f) {
        actor.idleSoundCountdown -= step;
        if (actor.idleSoundCountdown <= 0.0f) {
            const float spread = definition.idleSoundRandomTime;
            // The period is added to what is left, so any overshoot below zero carries over. For
            // example, with idleSoundTime 5 and a spread of 1, the next cue comes 4 to 6 seconds
            // later, less the overshoot.
            if (spread > 0.0f) actor.idleSoundCountdown += world.random().nextFloatRange(-spread, spread);
            actor.idleSoundCountdown += definition.idleSoundTime;
            if (!definition.idleSound.empty()) queueCue(world, actor, definition.idleSound);
        }
    }
}

void updateLampLight(ActorObject& actor, float levelTime) {
    const ActorDefinition& definition = actor.definition();
    const float fill =
        definition.lightTime != 0.0f ? std::clamp(actor.lightTime / definition.lightTime, 0.0f, 1.0f) : 0.0f;
    // A definition without a light scale counts as scale 1 rather than an endless light.
    const float plain = definition.light.scale > 0.0f ? 1.0f / definition.light.scale : 1.0f;
    // Example: a light scale of 2 gives plain 0.5. At half fill the scale is 0.5 + (1.3 - 0.5) *
    // 0.5 = 0.9.
    actor.lightScale = plain + (FullLampScale - plain) * fill;
    if (fill >= FlickerBelow) {
        actor.lightStrength = 1.0f;
        return;
    }
    // k runs from 0 at an empty lamp to 1 at a tenth full. At k = 1 the strength formula gives
    // exactly 1, so it meets the steady light above.
    const float k = fill / FlickerBelow;
    // fade is 0 at an empty lamp and reaches 1 at 0.13% fill, so the light goes fully dark only at
    // the very end.
    const float fade = std::min(1.0f, fill / FadeOutBelow);
    // wave stays within [-1, 1]. The flicker factor therefore swings between 0.55 when |wave| is 1
    // and 1 when wave is 0.
    const float wave = (1.0f - std::fabs(std::sin(23.22f * levelTime + 0.312f))) * std::sin(32.0f * levelTime);
    actor.lightStrength = ((0.55f + 0.45f * (1.0f - std::fabs(wave))) * (1.0f - k) + k * k) * fade;
}

float maxRecentPlayerSpeed(const GameObjectSimulator& objects) {
    const auto& history = objects.playerSpeedHistory;
    // With no recorded speeds the result is 0.
    return history.empty() ? 0.0f : *std::max_element(history.begin(), history.end());
}

void drainWater(ActorObject& actor, float amount) {
    // Example: with waterReduction 0.25, draining 10 takes 7.5. The result never drops below zero.
    actor.water = std::max(0.0f, actor.water - (1.0f - actor.definition().waterReduction) * amount);
}

void endDoubleJumpAnimation(ActorObject& actor) {
    actor.doubleJumpActive = false;
    actor.sendAnimationInput("jump_quellox_end", actor.definition().animationState);
}

void endDoubleJumpAnimationWhenSettled(ActorObject& actor) {
    // Ends the animation once no jump is counted, or once the vertical speed is within 150 px/s
    // either way.
    if (actor.jumpCount == 0 || std::fabs(actor.physicalObject.velocity.y) <= 150.0f) endDoubleJumpAnimation(actor);
}

} // namespace zor
