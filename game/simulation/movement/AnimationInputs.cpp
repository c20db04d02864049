#include "game/simulation/movement/AnimationInputs.h"
#include "game/simulation/movement/AnimationInputNames.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/ObjectStepContext.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/ports/UserInterface.h"

#include "game/definitions/NameEnumerations.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/level/PatchSet.h"
#include "game/world/physics/PhysicsSystem.h"
#include "game/world/progress/ItemCountMap.h"

#include <cmath>
#include <limits>

namespace zor {

namespace {

// Below this horizontal speed an actor stands; below the second it is stopped outright.
constexpr float MovingSpeed = 4.0f;
constexpr float CreepSpeed = 0.5f;
constexpr float FirstActivationDelay = 0.5f;  // seconds of a new level
constexpr float ActivationPeriod = 0.2f;
constexpr float TalkReach = 120.0f;  // side of the square searched for townsfolk
const std::string ActivateIndicator = "activate";
const std::string DownIndicator = "move_down";
const std::string DefaultExitSound = "enter_cave";
using namespace animationInput;

bool attacking(const ActorObject& actor) {
    return actor.attackTimer > 0.0f || actor.weaponCooldown > 0.0f || actor.chargeTime > 0.0f;
}

void recoverAnimationSpeed(ActorObject& actor, float step) {
    if (!(actor.animationRecoveryDuration > 0.0f)) return;
    actor.animationRecoveryTime -= step;
    if (actor.animationRecoveryTime > 0.0f) {
        const float progress = 1.0f - actor.animationRecoveryTime / actor.animationRecoveryDuration;
        actor.animationSpeed = progress * progress;
    } else {
        actor.animationRecoveryDuration = 0.0f;
        actor.animationRecoveryTime = 0.0f;
    }
}

// The visible townsperson a body belongs to, or null.
const GameObject* visibleTownsperson(const PhysicalObject* body) {
    const Entity* owner = body->ownerEntity;
    if (!owner || owner->type() != EntityType::GameObject) return nullptr;
    const auto* object = static_cast<const GameObject*>(owner);
    return object->visible ? object : nullptr;
}

// Of the bodies found, the townsperson a shown quest marker stands on: the quest tracker
// keeps it on the centre of the one the quest names, so of townsfolk standing together it
// is the one whose centre lies nearest the marker; 0 none.
std::int32_t markedTownsperson(const World& world, const std::vector<PhysicalObject*>& found) {
    std::int32_t marked = 0;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& [id, marker] : world.destinations()) {
        if (!marker->alive() || !marker->shown) continue;
        for (const PhysicalObject* body : found) {
            const GameObject* townsperson = visibleTownsperson(body);
            if (!townsperson) continue;
            if (!body->getBounds().contains(marker->getPosition())) continue;
            const fpVector2 off = marker->getPosition() - townsperson->center();
            if (off.dot(off) < nearest) {
                nearest = off.dot(off);
                marked = townsperson->id();
            }
        }
    }
    return marked;
}

// The exit the player overlaps and may use; 0 none.
std::int32_t usableExit(GameObjectSimulator& objects, const ActorObject& player) {
    const fpRect bounds = player.physicalObject.bodies().front().getBounds();
    const PhysicalObject* exitBody = objects.physics()->findNearestOverlap(bounds, CollisionGroup::Exits);
    if (!exitBody || !exitBody->ownerEntity || exitBody->ownerEntity->type() != EntityType::Exit) return 0;
    const auto& exit = static_cast<const ExitObject&>(*exitBody->ownerEntity);
    const std::string& item = exit.link->requiredItem;
    return item.empty() || hasItemAmount(item, objects.world().progress.items, 1) ? exit.id() : 0;
}

// The visible townsperson in reach that the quest marker stands on, else the nearest one;
// 0 none. Townsfolk standing together are thus told apart by what the player sees over them.
std::int32_t townspersonInReach(GameObjectSimulator& objects, const ActorObject& player,
                                std::vector<PhysicalObject*>& scratch) {
    PhysicsSystem& physics = *objects.physics();
    const fpVector2 centre = player.center();
    scratch.clear();
    physics.queryRect(fpRect(centre.x - TalkReach / 2.0f, centre.y - TalkReach / 2.0f, TalkReach, TalkReach),
                      CollisionGroup::Npcs, scratch);
    if (const std::int32_t marked = markedTownsperson(objects.world(), scratch)) return marked;
    std::int32_t nearest = 0;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const PhysicalObject* found : scratch) {
        const GameObject* townsperson = visibleTownsperson(found);
        if (!townsperson) continue;
        const fpVector2 apart = townsperson->getPosition() - player.getPosition();
        const float distance = apart.dot(apart);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = townsperson->id();
        }
    }
    return nearest;
}

// What activate reaches: a townsperson in reach before the exit the player overlaps, as a
// press meant for one standing at a door or hatch must not lead away; the exit stays in
// reach of its own key where it has one (a hatch's Down).
void findActivationTargets(GameObjectSimulator& objects, ActorObject& player, std::vector<PhysicalObject*>& scratch) {
    player.activationExitId = usableExit(objects, player);
    const std::int32_t townsperson = townspersonInReach(objects, player, scratch);
    player.activationTargetId = townsperson != 0 ? townsperson : player.activationExitId;
}

const ExitObject* exitOf(const World& world, std::int32_t id) {
    const Entity* found = id != 0 ? world.findEntity(id) : nullptr;
    return found && found->type() == EntityType::Exit ? static_cast<const ExitObject*>(found) : nullptr;
}

// The exit of that id where Down takes it, else null.
const ExitObject* hatchOf(const World& world, std::int32_t id) {
    const ExitObject* exit = exitOf(world, id);
    return exit && exit->link->takenWithDown ? exit : nullptr;
}

void useExit(GameObjectSimulator& objects, ActorObject& player, const ExitObject& exit) {
    const PatchExit& link = *exit.link;
    // One press does one thing: script areas and pads touched as well let it be.
    player.activatePressed = false;
    player.lookUpRequest = false;
    const std::string& cue = link.useEvent.empty() ? DefaultExitSound : link.useEvent;
    objects.world().soundRequests.push_back(SoundRequest{cue, player.getPosition(), 1.0f});
    objects.owner().requestLevel(link.targetLevel, link.targetEntry, fpVector2());
}

// The exit as the target of activate: its own key takes it too, and activate's cap names it.
void offerExit(GameObjectSimulator& objects, ActorObject& player, const ExitObject& exit) {
    const PatchExit& link = *exit.link;
    if (player.activatePressed || link.automatic || (link.takenWithDown && player.downPressed)) {
        useExit(objects, player, exit);
        return;
    }
    objects.userInterface().showIndicator(ActivateIndicator, link.prompt);
}

void talkTo(GameObjectSimulator& objects, ActorObject& player, const GameObject& npc) {
    if (!player.activatePressed) {
        objects.userInterface().showIndicator(ActivateIndicator, npc.gameObjectDefinition().activatePrompt);
        return;
    }
    player.activatePressed = false;
    player.lookUpRequest = false;
    player.physicalObject.velocity = fpVector2();
    objects.owner().talkTo(npc.gameObjectDefinition().name);
}

} // namespace

void updateAnimationInputs(GameObjectSimulator& objects, ActorObject& actor, const ObjectStepContext& context) {
    if (actor.animationParts.empty()) return;
    recoverAnimationSpeed(actor, context.step);
    if (actor.climbing != 0) return;

    const ActorDefinition& definition = actor.definition();
    const std::string& body = definition.animationState;
    const bool onGround = actor.groundState != 0;
    float& speedX = actor.physicalObject.velocity.x;
    const float speed = std::fabs(speedX);
    if (speed >= MovingSpeed) {
        actor.sendAnimationInput(Move, body);
        actor.sendAnimationInput(AttackSide, body);
        if (onGround) actor.sendAnimationInput(Walk, LegsPart);
        actor.sendAnimationInput(speed <= definition.walkSpeed ? Walk : Run, body);
        if (&actor != objects.world().player()) return;
        if (!(actor.weaponCooldown > 0.0f) && !(actor.attackTimer > 0.0f) && onGround) {
            // The legs keep pace with the ground; a walker without a speed plays as is.
            actor.setAnimationSpeed(definition.walkSpeed > 0.0f ? speed / definition.walkSpeed : 1.0f, 0.0f);
            return;
        }
    } else {
        if (speed < CreepSpeed) speedX = 0.0f;
        actor.sendAnimationInput(Idle, body);
        if (onGround) actor.sendAnimationInput(Idle, LegsPart);
        const std::int32_t aimY = actor.aimDirection.y;
        if (attacking(actor)) {
            actor.sendAnimationInput(aimY < 0 ? AttackUp : aimY == 0 ? AttackSide : AttackDown, body);
        } else if (aimY < 0) {
            actor.lookUpRequest = true;
        } else if (aimY > 0 && onGround) {
            actor.sendAnimationInput(LookDown, body);
        }
    }
    actor.setAnimationSpeed(1.0f, 0.0f);
}

void updateActivation(GameObjectSimulator& objects, ActorObject& actor, std::vector<PhysicalObject*>& scratch) {
    World& world = objects.world();
    if (&actor != world.player() || !objects.physics() || actor.physicalObject.bodies().empty()) return;
    if (objects.levelTime() < FirstActivationDelay || objects.owner().levelChangePending()) return;
    if (actor.activationTimer <= 0.0f) {
        actor.activationTimer += ActivationPeriod;
        findActivationTargets(objects, actor, scratch);
    } else if ((actor.activatePressed && actor.activationTargetId != 0) ||
               (actor.downPressed && hatchOf(world, actor.activationExitId))) {
        // A press acts on what the player is at in its own step, not on a target up to
        // 0.2 s old (a townsperson just walked away from onto an exit). With nothing in
        // reach yet it waits for the search, so that a script area just stepped into acts
        // first.
        findActivationTargets(objects, actor, scratch);
    }
    if (actor.activationTargetId == 0 || actor.busyFlags != 0) return;
    const Entity* target = world.findEntity(actor.activationTargetId);
    if (!target) return;
    if (target->type() == EntityType::Exit) {
        offerExit(objects, actor, static_cast<const ExitObject&>(*target));
    } else if (target->type() == EntityType::GameObject) {
        // An exit beside the townsperson is taken with its own key alone, and its cap says
        // which: a player at the hatch with someone standing by still sees the way down.
        const ExitObject* beside = hatchOf(world, actor.activationExitId);
        if (beside && actor.downPressed) {
            useExit(objects, actor, *beside);
            return;
        }
        const bool pressed = actor.activatePressed;
        talkTo(objects, actor, static_cast<const GameObject&>(*target));
        if (beside && !pressed) objects.userInterface().showIndicator(DownIndicator, beside->link->prompt);
    }
}

} // namespace zor
