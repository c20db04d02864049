// Noises that enemies hear, and the reaction to a secret the light revealed.

#include "game/simulation/GameObjectSimulator.h"

#include "game/simulation/ports/UserInterface.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/level/Level.h"
#include "game/world/physics/PhysicsSystem.h"

#include "game/definitions/NameEnumerations.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/debug/DebugDraw.h"
#include "Framework/store/AchievementStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zor {

namespace {

// Each noise that gets through makeNoise adds this much to the object's cooldown. While that
// cooldown lasts, a noise only passes if it is louder than the last one.
constexpr float NoiseInterval = 0.3f;
constexpr float NoiseDebugSeconds = 0.3f;
constexpr PackedColor NoiseDebugColor{0xff00ffff};
// The hearing query returns only bodies in these groups, so only enemies can react to a noise.
constexpr std::uint32_t HearingGroups = CollisionGroup::Enemies | CollisionGroup::WallEnemies;
constexpr float SecretBannerSeconds = 2.0f;

// The function-local static declares the toggle once, on the first call, and returns the same flag
// on every later call.
DebugFlag& noiseSwitch() {
    static DebugFlag& flag = declareDebugToggle(DebugToggle("noise", DebugToggle::Toggle, "game debug"));
    return flag;
}

// Debug drawing happens only when the toggle is on and a DebugDraw instance exists to draw into.
bool showingNoise() { return noiseSwitch().load(std::memory_order_relaxed) && DebugDraw::exists(); }

// The chance that an actor with the threshold reacts to what it has heard.
float reactionChance(float heard, float low, float high) {
    // Equal thresholds make a step, which also avoids dividing by zero. With both at 2, a heard
    // amount of 2.5 gives 1 and exactly 2 gives 0.
    if (high == low) return heard > high ? 1.0f : 0.0f;
    // A straight ramp between the thresholds: with low 1 and high 3, heard 2 gives 0.5. Below low
    // the result is negative, so the actor never reacts. Above high it passes 1, so the actor
    // always reacts.
    return (heard - low) / (high - low);
}

} // namespace

void GameObjectSimulator::makeNoise(GameObject& object, const NoiseLevel& level) {
    // During the cooldown, a noise no louder than the last one is dropped. A louder one still
    // passes, so an amount rising from 3 to 5 is heard twice.
    if (object.noiseCooldown > 0.0f && level.amount <= object.lastNoiseAmount) return;
    // The interval is added, not assigned, so louder noises inside one cooldown push the next
    // quiet one further away.
    object.noiseCooldown += NoiseInterval;
    object.lastNoiseAmount = level.amount;
    emitNoise(level, object.getPosition(), object.id());
}

void GameObjectSimulator::emitNoise(const NoiseLevel& level, const fpVector2& position, std::int32_t sourceId) {
    // Without a physics system there is nobody to hear, and no debug circle is drawn.
    if (!m_physics) return;
    const float radius = level.radius;
    m_overlapQuery.clear();
    // The query box is the square around the noise circle; the exact distance check below trims it
    // back to the circle.
    m_physics->queryBodies(fpRect(position.x - radius, position.y - radius, 2.0f * radius, 2.0f * radius),
                           HearingGroups, m_overlapQuery);
    const bool debug = showingNoise();
    if (debug)
        DebugDraw::instance().worldLayer.addCircle(position.x, position.y, radius, NoiseDebugSeconds, NoiseDebugColor);

    for (PhysicalObject* physical : m_overlapQuery) {
        Entity* owner = physical->ownerEntity;
        // The object that made the noise never hears itself.
        if (!owner || owner->type() != EntityType::GameObject || owner->id() == sourceId) continue;
        auto& object = static_cast<GameObject&>(*owner);
        if (object.kind() != GameObjectKind::Actor || physical->bodies().empty()) continue;
        auto& actor = static_cast<ActorObject&>(object);
        const float distance = (actor.center() - position).length();
        // Written as a negation so a NaN distance is skipped as well as one outside the radius.
        if (!(distance < radius)) continue;
        const ActorDefinition& definition = actor.definition();
        const float low = definition.noiseThresholdLow;
        const float high = definition.noiseThresholdHigh;
        // An actor whose thresholds are both zero or below is deaf.
        if (!(low > 0.0f || high > 0.0f)) continue;

        // Loudness falls off linearly to zero at the edge and adds up across noises until the
        // actor reacts. Amount 10 at distance 25 with radius 100 adds 7.5.
        actor.heardNoise += level.amount * (1.0f - std::min(std::max(distance / radius, 0.0f), 1.0f));
        const float chance = reactionChance(actor.heardNoise, low, high);
        // A chance of 1 or more skips the random draw, so no random number is used for a certain
        // reaction.
        if (!(chance >= 1.0f || m_world.random().nextFloat() < chance)) continue;
        if (debug) {
            const fpVector2 at = actor.center();
            DebugDraw& draw = DebugDraw::instance();
            draw.addMessage(fpRect(at.x, at.y, 0.0f, 0.0f), draw.worldLayer, std::to_string(actor.heardNoise) + "!",
                            NoiseDebugSeconds, NoiseDebugColor);
        }
        // Reacting empties what the actor has heard, so the next reaction has to build up again
        // from zero.
        actor.heardNoise = 0.0f;
        if (actor.behaviorMachine) actor.behaviorMachine->postEvent("heardNoise");
    }
}

void GameObjectSimulator::onSecretFound() {
    if (ActorObject* player = m_world.player()) player->pendingSounds.emplace_back("found_secret");
    m_userInterface.showBanner("banner_quest", "found_secret_header", "found_secret", SecretBannerSeconds);
    // The sound and banner come for every secret, but the count and the achievement counter only
    // change in a cave level.
    if (!m_world.level || !m_world.level->isCave) return;
    std::uint16_t& found = m_world.progress.secretsFound;
    // The count is saved in 16 bits: it stops at the top instead of starting over.
    if (found < std::numeric_limits<std::uint16_t>::max()) ++found;
    updateAchievementCounter(found, false, "cntr_found_secrets");
}

} // namespace zor
