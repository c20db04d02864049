/*
 * Helpers shared by the boss and generator instructions: they find the boss actor through the
 * World's boss id, judge a generator by whether it is shown, set an actor's weapon fields, route
 * music attenuation and sounds through the simulator and the player, and change colours, beams and
 * the camera shake. Each is a free function that works only on the objects passed in; the
 * file-local constants are their only shared data.
 */
#include "game/simulation/behavior/instructions/BossSupport.h"

#include "game/simulation/Simulator.h"
#include "game/simulation/audio/GameAudio.h"
#include "game/simulation/behavior/BehaviorData.h"
#include "game/simulation/behavior/instructions/InstructionSupport.h"

#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include <algorithm>
#include <cstdint>

namespace zor {

namespace {

constexpr std::int32_t StopShakeCurve = 10;
// darkerBackdrop subtracts these channel by channel, leaving red and alpha alone: (255, 210, 210)
// becomes (255, 105, 105), and one more phase gives (255, 0, 0).
constexpr std::uint8_t BackdropStep[] = {0, 105, 105};  // red, green, blue lost per phase

} // namespace

namespace BossPart {
const std::string Body = "body";
const std::string Eye = "eye";
const std::string Eyelids = "eyelids";
const std::string Hatch = "hatch";
} // namespace BossPart

ActorObject* bossOf(const BehaviorData& data) {
    // A boss id of 0 means the World names no boss, and a missing World is treated the same way.
    if (!data.world || data.world->bossId == 0) return nullptr;
    GameObject* boss = data.world->findGameObject(data.world->bossId);
    // The kind check is what makes the static_cast below valid: a non-actor object under the boss
    // id gives null instead.
    if (!boss || boss->kind() != GameObjectKind::Actor) return nullptr;
    return static_cast<ActorObject*>(boss);
}

bool isStandingGenerator(const World& world, std::int32_t id) {
    const GameObject* generator = world.findGameObject(id);
    // An id that the World cannot find counts as not standing.
    return generator && generator->visible;
}

bool attackUnderWay(const ActorObject& actor) {
    return actor.attackPressed || actor.weaponCooldown > 0.0f || actor.attackTimer > 0.0f;
}

void chooseWeapon(ActorObject& actor, std::int32_t index) {
    actor.weaponIndex = index;
    actor.requestedWeapon = index;
}

void setMusicAttenuation(const BehaviorData& data, float factor) {
    if (data.simulator) data.simulator->audio().setMusicAttenuation(factor);
}

void queuePlayerSound(const BehaviorData& data, std::string_view cue) {
    // Without a live player, the cue is dropped.
    if (ActorObject* player = playerOf(data)) player->pendingSounds.emplace_back(cue);
}

PackedColor fadeColour(PackedColor from, PackedColor to, float fraction) {
    return lerpColor(from, to, std::clamp(fraction, 0.0f, 1.0f));
}

void putOutLasers(ActorObject& boss, World& world) {
    boss.beamsEnabled = false;
    // Every beam entity is removed before the id list is emptied, so no removed id stays in the
    // list.
    for (const std::int32_t id : boss.beamIds) world.removeEntityById(id);
    boss.beamIds.clear();
}

void stopCameraShake(World& world) { world.shakeCamera(0.0f, 0.0f, StopShakeCurve); }

PackedColor darkerBackdrop(PackedColor colour) {
    // Alpha is always set to 255, whatever the input's alpha.
    return PackedColor::fromChannels(std::uint8_t(colour.red() - BackdropStep[0]),
                                     std::uint8_t(colour.green() - BackdropStep[1]),
                                     std::uint8_t(colour.blue() - BackdropStep[2]), 255);
}

} // namespace zor
