// The boss's set-up, its choice of attack and the release of enemies through its hatch.

#include "game/simulation/behavior/instructions/BossInstructions.h"

#include "game/simulation/behavior/BehaviorData.h"
#include "game/simulation/behavior/BossFight.h"
#include "game/simulation/behavior/EnemySimulator.h"
#include "game/simulation/behavior/instructions/BossSupport.h"
#include "game/simulation/behavior/instructions/InstructionSupport.h"

#include "game/definitions/MachineTables.h"
#include "game/definitions/NameEnumerations.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/Projectile.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Randomizer.h"

#include <algorithm>
#include <cstdint>

namespace zor {

namespace {

// The boss's aim at set-up: down and to the left, toward the arena floor (3 pi / 4).
constexpr float StartAimAngle = 2.3561945f;
// The hatch stays shut while this many crawlers live or are on their way as eggs: more at
// once wear down a player who strikes each as it comes.
constexpr std::int32_t MaxBrood = 3;
// A crawler struck dead is not replaced for this long: a miner who sees the next egg half a
// second late still has the blow's worth of room to break a generator.
constexpr float HatchShutAfterADeath = 4.0f;
// In the last phase a draw at or above this releases again.
constexpr float SecondReleaseDraw = 0.3f;
constexpr float HeartbeatShortening = 0.5f;  // seconds below HeartBeatTime
// Each phase won brings the next attack this much sooner: half a second, where a whole one
// left the last phase's lasers and broods hardly a pause between them for a player who sees
// each half a second late.
constexpr float PhaseHaste = 0.5f;

// The part gets a machine of its own from the animation table; a missing machine leaves
// the part as it was, reported once.
void installPartMachine(ActorObject& boss, const BehaviorData& data, const std::string& part,
                        const std::string& machineName) {
    const MachineTable& table = animationMachineTable();
    const auto found = table.find(machineName);
    if (found == table.end() || !found->second) {
        if (!data.enemySimulator || data.enemySimulator->firstWarning("boss animation", machineName))
            LogHandler::log(LogHandler::Warning, "Behavior",
                            "The boss '" + boss.definition().name + "' needs the animation machine '" + machineName +
                                "' for its part '" + part + "', which does not exist");
        return;
    }
    AnimationPart& entry = boss.animationParts[part];
    entry.machine = makeBehaviorMachine(found->second);
}

bool ofTheBrood(const ActorObject& actor) {
    return (actor.definition().collisionGroup & CollisionGroup::Enemies) != 0;
}

// The creatures alive in the arena and the boss's eggs still in flight, which hatch into
// creatures.
std::int32_t brood(const ActorObject& boss, const World& world) {
    std::int32_t count = 0;
    for (const auto& [id, object] : world.gameObjects()) {
        if (!object->alive()) continue;
        if (object->kind() == GameObjectKind::Actor) {
            const auto& actor = static_cast<const ActorObject&>(*object);
            if (actor.isAlive() && ofTheBrood(actor)) ++count;
        } else if (object->kind() == GameObjectKind::Projectile &&
                   static_cast<const Projectile&>(*object).ownerId == boss.id()) {
            ++count;
        }
    }
    return count;
}

} // namespace

// Takes two steps when the constant sound already plays, so that it starts again. A boss
// fallen before claims nothing: its generators, which wait for a claimed boss, stay hidden.
MachineInstruction bossSetup(ActorObject& boss, BehaviorData& data) {
    if (hasItemAmount(BossFallenItem, data.world->progress.items, 1)) {
        boss.constantSound.clear();
        post(boss, "fallen");
        return MachineInstruction::Finished;
    }
    const std::string& sound = boss.definition().constantSound;
    // Without a sound of its own there is nothing to restart, and waiting would never end.
    if (!sound.empty() && boss.constantSound == sound) {
        boss.constantSound.clear();
        return MachineInstruction::Running;
    }
    boss.ownedEntityIds.clear();
    data.world->bossId = boss.id();
    boss.aimAngle = StartAimAngle;
    boss.constantSound = sound;
    post(boss, "done");
    return MachineInstruction::Finished;
}

MachineInstruction bossStart(ActorObject& boss, BehaviorData& data) {
    installPartMachine(boss, data, BossPart::Eye, "BossEye");
    installPartMachine(boss, data, BossPart::Eyelids, "BossEye");
    installPartMachine(boss, data, BossPart::Hatch, "BossHatch");
    World& world = *data.world;
    boss.facing = fpVector2();
    world.cameraFocusTargetId = boss.id();
    BossFight& fight = *data.bossFight;
    fight = BossFight();
    // The phases won before stay won: the fight goes on with the first one left.
    const std::int32_t won = std::clamp(itemCount(BossPhasesWonItem, world.progress.items), 0, BossPhases - 1);
    world.bossPhase = won;
    boss.hitPoints = boss.definition().hitPoints - BossHitPointsPerPhase * float(won);
    for (std::int32_t phase = 0; phase < won; ++phase) fight.backdropColour = darkerBackdrop(fight.backdropColour);
    boss.aimTurnSpeed += float(won);
    world.bossFieldTimeLeft = 0.0f;
    boss.constantSound = boss.definition().constantSound;
    post(boss, "done");
    return MachineInstruction::Finished;
}

// As the fight's end left it: the body, eye and lids destroyed, tinted as the last phase
// tints them; no hum, no contact, no hurt, and no fight for the status display to show.
MachineInstruction bossFallen(ActorObject& boss, BehaviorData& data) {
    if (!data.firstStep) return MachineInstruction::Running;
    installPartMachine(boss, data, BossPart::Eye, "BossEye");
    installPartMachine(boss, data, BossPart::Eyelids, "BossEye");
    for (const std::string* part : {&BossPart::Body, &BossPart::Eye, &BossPart::Eyelids})
        boss.sendAnimationInput("destroyed", *part);
    boss.hidden = true;
    boss.invulnerable = true;
    boss.constantSound.clear();
    World& world = *data.world;
    world.bossPhase = BossPhases;
    // The fight's view, whose update reaches every generator at once: each hides at its first
    // step, and none stands shown at the view's edge until the miner comes near.
    world.cameraFocusTargetId = boss.id();
    return MachineInstruction::Running;
}

// Later phases beat faster: the wait before the next heartbeat shrinks with the phase.
MachineInstruction bossIdle(ActorObject& boss, BehaviorData& data) {
    const std::int32_t phase = data.world->bossPhase;
    if (data.firstStep && phase > 0 &&
        boss.heartbeatCountdown > boss.definition().heartbeatTime - HeartbeatShortening)
        boss.heartbeatCountdown -= PhaseHaste * float(phase);
    return MachineInstruction::Running;
}

MachineInstruction bossAttack(ActorObject& boss, BehaviorData& data) {
    const float r = data.world->random().nextFloat();
    const char* attack = "spawnEnemy";
    switch (data.world->bossPhase) {
    case 1:
        if (r >= 0.5f) attack = "targetLaser";
        break;
    case 2:
        if (r >= 0.7f)
            attack = "spinLaser";
        else if (r >= 0.35f)
            attack = "targetLaser";
        break;
    default:
        break;
    }
    post(boss, attack);
    return MachineInstruction::Finished;
}

// Room for one more of the brood, and no death lately that keeps the hatch shut.
bool hatchMayOpen(const ActorObject& boss, const BehaviorData& data) {
    return brood(boss, *data.world) < MaxBrood && !(data.bossFight->hatchShutFor > 0.0f);
}

// Set at the death itself, not from a count of the living: crawlers hatch while the boss is
// busy with other attacks, and a count taken between them misses a hatch and a kill that
// cancel out.
void shutHatchAfterADeath(const ActorObject& actor, const World& world, BossFight& fight) {
    if (world.bossFightOn() && ofTheBrood(actor)) fight.hatchShutFor = HatchShutAfterADeath;
}

void countDownHatch(BossFight& fight, float step) { fight.hatchShutFor = std::max(0.0f, fight.hatchShutFor - step); }

// The release itself is the boss's weapon attack: weapon 1 early on, weapon 2 in the last
// phase, which may release again.
MachineInstruction spawnEnemy(ActorObject& boss, BehaviorData& data) {
    const std::int32_t phase = data.world->bossPhase;
    if (data.firstStep) {
        if (!hatchMayOpen(boss, data)) {
            post(boss, "done");
            return MachineInstruction::Finished;
        }
        if (phase == 0 || phase == 1)
            chooseWeapon(boss, 1);
        else if (phase == 2)
            chooseWeapon(boss, 2);
        boss.attackPressed = true;
        boss.sendAnimationInput("open", BossPart::Hatch);
        boss.pendingSounds.emplace_back("boss_open_hatch");
    }
    if (attackUnderWay(boss)) return MachineInstruction::Running;
    if (hatchMayOpen(boss, data) && phase == 2 && data.world->random().nextFloat() >= SecondReleaseDraw) {
        boss.attackPressed = true;
        return MachineInstruction::Running;
    }
    boss.sendAnimationInput("close", BossPart::Hatch);
    post(boss, "done");
    return MachineInstruction::Finished;
}

} // namespace zor
