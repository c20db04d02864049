/*
 * Runs the upgrade podium. When the player steps onto the podium of an upgrade not yet owned, the
 * player is locked in place, refilled, granted the upgrade and released, and then the music
 * returns. The stage and its countdown live as floats in the podium's namedValues under "State"
 * and "Delay". That lets the instruction return Running on every step and pick up where it left
 * off. Each stage waits for the delay to run out, does its work, sets the next delay and moves on.
 * The podium's name is the upgrade's name.
 */
#include "game/simulation/behavior/instructions/GeneralInstructions.h"

#include "game/simulation/Simulator.h"
#include "game/simulation/audio/GameAudio.h"
#include "game/simulation/behavior/BehaviorData.h"
#include "game/simulation/behavior/EnemySimulator.h"
#include "game/simulation/behavior/instructions/InstructionSupport.h"
#include "game/simulation/ports/UserInterface.h"

#include "game/definitions/UpgradeDefinition.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/OwnedCounts.h"

#include "Framework/core/log/LogHandler.h"

namespace zor {

namespace {

// The stages of the sequence, kept in the podium's named value "State".
enum Stage : int { Waiting = 0, Refill = 1, Grant = 2, Release = 3, MusicBack = 4, Over = 5 };

// These four delays space out the stages after the lock. The refill comes 0.5 s after it, the
// grant 1.3 s later, the release 1.0 s after that and the music 1.0 s after the release, 3.8 s in
// all.
constexpr float RefillDelay = 0.5f;
constexpr float GrantDelay = 1.3f;
constexpr float ReleaseDelay = 1.0f;
constexpr float MusicDelay = 1.0f;
constexpr float SlideSeconds = 0.05f;
// Music plays at half strength from the lock until the MusicBack stage sets it back to 1.
constexpr float MusicAttenuation = 0.5f;
constexpr float BannerSeconds = 2.5f;

void attenuateMusic(const BehaviorData& data, float factor) {
    if (data.simulator) data.simulator->audio().setMusicAttenuation(factor);
}

// The podium's upgrade, or null, logged once per podium name: the banner and the grant of
// a tool's start items need a registered upgrade.
const UpgradeDefinition* upgradeOrWarn(const BehaviorData& data, const std::string& upgrade,
                                       const std::string& podium) {
    const auto definition = findUpgradeDefinitionOrNull(upgrade);
    // Whether a repeat is logged depends on firstWarning with the upgrade name as the key. Without
    // an enemy simulator, every miss is logged.
    if (!definition && (!data.enemySimulator || data.enemySimulator->firstWarning("podium upgrade", upgrade)))
        LogHandler::log(LogHandler::Warning, "Behavior",
                        "The podium '" + podium + "' names the upgrade '" + upgrade +
                            "', which is not registered; no banner or start items for it");
    return definition.get();
}

// The player slides onto the podium's centre and is held there.
void lockPlayer(ActorObject& podium, ActorObject& player, const BehaviorData& data) {
    const fpVector2 from = player.getPosition();
    // Only x changes. A player at (100, 40) with the podium centre at x 120 is placed at (120, 40)
    // with a timedOffset of (20, 0) that runs for SlideSeconds.
    const fpVector2 to(podium.center().x, from.y);
    player.setPosition(to);
    player.timedOffset = to - from;
    player.timedOffsetRemaining = SlideSeconds;
    player.timedOffsetDuration = SlideSeconds;
    // mayTarget in EnemySearch refuses any candidate whose busyFlags are not zero, so enemies
    // cannot target the player while this flag is set.
    player.busyFlags |= BusyFlag::Podium;
    // The velocity is zeroed so the player does not carry momentum off the podium.
    player.physicalObject.velocity = fpVector2();
    attenuateMusic(data, MusicAttenuation);
}

void refill(ActorObject& podium, ActorObject& player, World& world) {
    const ActorDefinition& definition = player.definition();
    // Hit points, water and light are all set to the definition's full values, not raised by some
    // amount.
    player.hitPoints = definition.hitPoints;
    player.water = definition.waterCapacity;
    player.lightTime = definition.lightTime;
    player.sendAnimationInput("assimilated", std::string());
    podium.sendAnimationInput("active", std::string());
    world.soundRequests.push_back({"power_up", podium.getPosition(), 1.0f});
}

// The first weapon and the first tool the upgrade unlocks become the current ones; the
// tool comes with the start items of the upgrade it counts.
void selectUnlocked(ActorObject& player, const std::string& upgrade, const BehaviorData& data,
                    const std::string& podium) {
    const ActorDefinition& definition = player.definition();
    const auto& weapons = definition.weapons;
    for (std::size_t index = 0; index < weapons.size(); ++index) {
        // Only the first weapon that needs this upgrade is chosen, because of the break. If none
        // matches, the current weapon stays.
        if (weapons[index].requiredUpgrade != upgrade) continue;
        player.weaponIndex = player.requestedWeapon = player.requestedWeaponIndex = std::int32_t(index);
        break;
    }
    const auto& tools = definition.tools;
    for (std::size_t index = 0; index < tools.size(); ++index) {
        if (tools[index].requiredUpgrade != upgrade) continue;
        player.toolIndex = player.requestedToolIndex = std::int32_t(index);
        const std::string& counted = tools[index].countedUpgrade;
        // A tool with no counted upgrade gives no start items.
        if (counted.empty()) break;
        if (const UpgradeDefinition* start = upgradeOrWarn(data, counted, podium))
            data.world->progress.items.counts[counted] += start->startWith;
        break;
    }
}

void grant(ActorObject& podium, ActorObject& player, const BehaviorData& data) {
    World& world = *data.world;
    const std::string& upgrade = podium.name;
    player.sendAnimationInput("yay", std::string());
    // The item is counted from here on, so a podium that starts again at Waiting goes straight to
    // Over.
    gainOwnedItem(world.progress.items, upgrade);
    world.itemGained.fire(upgrade);
    const UpgradeDefinition* definition = upgradeOrWarn(data, upgrade, upgrade);
    // The banner needs both a registered upgrade and a user interface, and either can be missing
    // on its own.
    if (definition && data.userInterface)
        data.userInterface->showBanner("banner_upgrade", definition->bannerHeaderId, definition->tier(1).title,
                                       BannerSeconds);
    world.soundRequests.push_back({"player_pickup_research", podium.getPosition(), 1.0f});
    selectUnlocked(player, upgrade, data, upgrade);
}

} // namespace

MachineInstruction podiumUpdate(ActorObject& podium, BehaviorData& data) {
    ActorObject* player = playerOf(data);
    // With no live player, nothing runs, including the countdown below, so the sequence pauses
    // where it is.
    if (!player) return MachineInstruction::Running;
    float& delay = namedEntry(podium.namedValues, "Delay");
    float& stage = namedEntry(podium.namedValues, "State");
    // The delay counts down in every stage, Waiting and Over included. Each timed stage is entered
    // only after its delay has been set, so values left from earlier steps do not matter.
    delay -= data.stepTime();
    const bool expired = delay <= 0.0f;

    // The stage is stored as a float and cast to int here; a fresh entry is 0, which is Waiting.
    switch (int(stage)) {
    case Waiting:
        // An upgrade already owned disables the podium at once and skips the whole sequence.
        if (itemCount(podium.name, data.world->progress.items) > 0) {
            podium.sendAnimationInput("disabled", std::string());
            post(podium, "done");
            stage = Over;
        } else if (firstBodiesOverlap(podium, *player)) {
            lockPlayer(podium, *player, data);
            delay = RefillDelay;
            stage = Refill;
        }
        break;
    case Refill:
        // With a step of 1/60 s, the 0.5 s refill delay runs out on the 30th step.
        if (!expired) break;
        refill(podium, *player, *data.world);
        delay = GrantDelay;
        stage = Grant;
        break;
    case Grant:
        if (!expired) break;
        grant(podium, *player, data);
        delay = ReleaseDelay;
        stage = Release;
        break;
    case Release:
        if (!expired) break;
        podium.sendAnimationInput("active", std::string());
        post(podium, "done");
        // The player is freed here, one second before the music comes back.
        player->busyFlags &= ~BusyFlag::Podium;
        delay = MusicDelay;
        stage = MusicBack;
        break;
    case MusicBack:
        if (!expired) break;
        attenuateMusic(data, 1.0f);
        stage = Over;
        break;
    // Over, and any other value, do nothing; the podium stays on this instruction.
    default:
        break;
    }
    // This never returns Finished; the podium's machine hears "done" at Release or in Waiting
    // instead.
    return MachineInstruction::Running;
}

} // namespace zor
