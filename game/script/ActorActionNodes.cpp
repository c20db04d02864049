/*
 * Implements the player and actor action nodes. Player nodes change one thing on the player in a
 * single pass. Actor nodes look their actor up by stored id at every act, fill its
 * NPCBehaviorData, post an event and queue it with the simulator's game objects. Walk, follow and
 * stop nodes then keep returning false on later passes, reading the machine's state name and
 * counting their own timer down by the pass's dt. They return true once that state is left, the
 * timer runs out or the actor is lost, and reset their timer or busy flag so a later pass starts
 * afresh.
 */
#include "game/script/ActorActionNodes.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptProperties.h"
#include "game/script/ScriptWorldLinks.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/NPCBehaviorData.h"

#include "Framework/core/log/LogHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zor {

namespace {

constexpr const char* LogSource = "ScriptSystem";
// Events the behaviour machines know and the states the nodes watch.
constexpr const char* WalkToEvent = "walkTo";
constexpr const char* TimeoutEvent = "timeout";
constexpr const char* StopEvent = "stop";
constexpr const char* WalkToState = "WalkTo";
constexpr const char* StopState = "Stop";
// A configured patrol ends its current walk or pause almost at once, in its direction.
const float PatrolRestart = std::ldexp(1.0f, -23);

// A walk under way that loses its walker, area or target ends as its timeout would: the
// walker, when it is still there and walking, is told "timeout".
void endWalk(ActorObject* walker) {
    // Callers invoke this only when their timer or busy flag shows a walk they started, so a lost
    // walk is ended at most once.
    if (walker && behaviorStateName(*walker) == WalkToState) postBehaviorEvent(*walker, TimeoutEvent);
}

} // namespace

void ScriptNodePlayerInputFrozen::readProperties(const ScriptProperties& properties) {
    m_frozen = properties.flag("Frozen");
}

// Only the BusyFlag::Script bit is touched, so repeating the node with the same flag changes
// nothing further; without a player the node still ends at once.
bool ScriptNodePlayerInputFrozen::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    ActorObject* player = scripts.world().player();
    if (!player) return true;
    if (m_frozen)
        player->busyFlags |= BusyFlag::Script;
    else
        player->busyFlags &= ~BusyFlag::Script;
    return true;
}

void ScriptNodePlayerVital::readProperties(const ScriptProperties& properties) {
    m_fraction = properties.number("Fraction");
}

bool ScriptNodePlayerVital::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    ActorObject* player = scripts.world().player();
    // The member pointers pick the fields, so for PlayerHealth hitPoints becomes
    // definition().hitPoints times Fraction; a maximum of 100 with Fraction 0.25 gives 25.
    // Fraction is not clamped here.
    if (player) player->*m_value = player->definition().*m_maximum * m_fraction;
    return true;
}

ScriptNodePlayerHealth::ScriptNodePlayerHealth()
    : ScriptNodePlayerVital("PlayerHealth", &ActorObject::hitPoints, &ActorDefinition::hitPoints) {}

ScriptNodePlayerLight::ScriptNodePlayerLight()
    : ScriptNodePlayerVital("PlayerLight", &ActorObject::lightTime, &ActorDefinition::lightTime) {}

ScriptNodePlayerWater::ScriptNodePlayerWater()
    : ScriptNodePlayerVital("PlayerWater", &ActorObject::water, &ActorDefinition::waterCapacity) {}

void ScriptNodeTriggerBehavior::readProperties(const ScriptProperties& properties) {
    m_event = properties.text("Behavior");
}

void ScriptNodeTriggerBehavior::bindEntity(const std::string& slot, Entity& entity, World&) {
    if (slot == "entity" && isActor(entity)) m_actorId = entity.id();
}

bool ScriptNodeTriggerBehavior::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    ActorObject* actor = findActor(scripts.world(), m_actorId);
    // An empty Behavior posts nothing and leaves the actor unqueued; in every case the node ends
    // in the same pass.
    if (actor && !m_event.empty()) {
        postBehaviorEvent(*actor, m_event);
        queueActor(scripts.simulator().gameObjects(), *actor);
    }
    return true;
}

void ScriptNodeWalkTo::readProperties(const ScriptProperties& properties) { m_timeout = properties.number("Timeout"); }

void ScriptNodeWalkTo::bindEntity(const std::string& slot, Entity& entity, World&) {
    if (slot == "entity" && isActor(entity)) m_actorId = entity.id();
    if (slot == "shape") m_shapeId = entity.id();
}

bool ScriptNodeWalkTo::act(LevelScriptSimulator& scripts, ScriptUpdateData& data) {
    ActorObject* actor = findActor(scripts.world(), m_actorId);
    const auto area = linkedBounds(scripts.world(), m_shapeId);
    // Any missing piece ends the node at once: Timeout exactly 0, an actor id that finds no actor,
    // or a shape whose bounds are not found.
    if (!actor || !area || m_timeout == 0.0f) {
        // A positive timer means a walk this node started is still under way.
        if (m_timer > 0.0f) endWalk(actor);
        m_timer = 0.0f;
        return true;
    }
    // A timer of 0 marks the first pass of a new walk; loading Timeout makes it nonzero. A
    // negative Timeout is also loaded and runs out on the first counted pass.
    if (m_timer == 0.0f) {
        m_timer = m_timeout;
        NPCBehaviorData& walk = actor->npcBehaviorData();
        // Clears a target entity or direction another node may have left, so this walk is steered
        // only by targetX.
        walk.targetId = 0;
        walk.walkDirection = 0.0f;
        // With area x 10 and right() 50, an actor at 70 gets targetX 50, while one at 30 keeps its
        // own x.
        walk.targetX = std::clamp(actor->getPosition().x, area->x, area->right());
        postBehaviorEvent(*actor, WalkToEvent);
        queueActor(scripts.simulator().gameObjects(), *actor);
        return false;
    }
    // Time counts only while the machine is in its walk state. Timeout 2 with dt 0.5 reaches 0 on
    // the fourth walking pass and posts timeout. A walker that left the state first ends the node
    // without it.
    if (behaviorStateName(*actor) == WalkToState) {
        m_timer -= data.dt;
        if (m_timer > 0.0f) return false;
        postBehaviorEvent(*actor, TimeoutEvent);
    }
    // Back to 0 so the next run of the node starts a new walk.
    m_timer = 0.0f;
    return true;
}

void ScriptNodeFollow::readProperties(const ScriptProperties& properties) {
    m_range = properties.number("Range");
    m_stopAtTarget = properties.flag("StopAtTarget");
    m_timeout = properties.number("Timeout");
}

void ScriptNodeFollow::bindEntity(const std::string& slot, Entity& entity, World&) {
    if (slot == "entity" && isActor(entity)) m_followerId = entity.id();
    if (slot == "target") m_targetId = entity.id();
}

bool ScriptNodeFollow::act(LevelScriptSimulator& scripts, ScriptUpdateData& data) {
    World& world = scripts.world();
    ActorObject* follower = findActor(world, m_followerId);
    // A target id of 0 means the player; a nonzero id that finds nothing leaves the target null
    // and ends the node.
    const Entity* target = m_targetId != 0 ? world.findEntity(m_targetId) : world.player();
    if (!follower || !target) {
        if (m_busy) endWalk(follower);
        m_busy = false;
        return true;
    }
    if (!m_busy) {
        m_busy = true;
        m_timer = m_timeout;
        NPCBehaviorData& walk = follower->npcBehaviorData();
        walk.walkDirection = 0.0f;
        // Unlike WalkTo, this sets the target entity and arrival settings and leaves targetX as it
        // was.
        walk.targetId = std::uint32_t(target->id());
        walk.arrivalDistance = m_range;
        walk.releaseOnArrival = m_stopAtTarget;
        postBehaviorEvent(*follower, WalkToEvent);
        queueActor(scripts.simulator().gameObjects(), *follower);
        return false;
    }
    if (behaviorStateName(*follower) == WalkToState) {
        // With Timeout 0 or less the timer is never touched, so only leaving the walk state or
        // losing the follower or target ends the node.
        if (m_timeout <= 0.0f) return false;
        m_timer -= data.dt;
        if (m_timer > 0.0f) return false;
        postBehaviorEvent(*follower, TimeoutEvent);
    }
    m_busy = false;
    return true;
}

void ScriptNodePatrolConfig::update(ScriptUpdateData& data) {
    if (!passGate(data)) return;
    // act's result is dropped: the output is the OR of this pass's inputs, so a true input emits
    // true even when no actor is found.
    const bool run = anyInputTrue(data);
    actWhen(run, data);
    emit(run, data, outputs);
}

void ScriptNodePatrolConfig::readProperties(const ScriptProperties& properties) {
    m_noticeDistance = properties.number("WaitOnCogsbyRadius");
    m_turnChance = properties.number("IdleTurnChance");
    m_minPause = properties.number("IdleTimeMin");
    m_maxPause = properties.number("IdleTimeMax");
    m_minWalk = properties.number("PatrolTimeMin");
    m_maxWalk = properties.number("PatrolTimeMax");
    // Pairs given the wrong way round are swapped, e.g. IdleTimeMin 5 and IdleTimeMax 2 become 2
    // and 5.
    if (m_minPause > m_maxPause) std::swap(m_minPause, m_maxPause);
    if (m_minWalk > m_maxWalk) std::swap(m_minWalk, m_maxWalk);
}

void ScriptNodePatrolConfig::bindEntity(const std::string& slot, Entity& entity, World&) {
    if (slot == "entity" && isActor(entity)) m_actorId = entity.id();
    if (slot == "shape") m_shapeId = entity.id();
}

void ScriptNodePatrolConfig::resolveAtBuild(LevelScriptSimulator& scripts) {
    // Only warns at build; act still writes every other setting when no shape is linked.
    if (m_shapeId != 0) return;
    LogHandler::log(LogHandler::Warning, LogSource,
                    "Level '" + scripts.levelName() + "': the PatrolConfig node '" + name +
                        "' has no patrol area; the actor keeps the one it has");
}

bool ScriptNodePatrolConfig::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    ActorObject* actor = findActor(scripts.world(), m_actorId);
    if (!actor) return true;
    NPCBehaviorData& patrol = actor->npcBehaviorData();
    // homeArea changes only when the linked shape's bounds are found.
    if (const auto area = linkedBounds(scripts.world(), m_shapeId)) patrol.homeArea = *area;
    patrol.turnChance = m_turnChance;
    patrol.noticeDistance = m_noticeDistance;
    patrol.minPause = m_minPause;
    patrol.maxPause = m_maxPause;
    patrol.minWalk = m_minWalk;
    patrol.maxWalk = m_maxWalk;
    // A timer of exactly 0 is left as it is; any other, such as 3.5 or -1.2, becomes PatrolRestart
    // with the same sign.
    if (patrol.patrolTimer != 0.0f) patrol.patrolTimer = std::copysign(PatrolRestart, patrol.patrolTimer);
    return true;
}

void ScriptNodeStop::update(ScriptUpdateData& data) {
    if (!passGate(data)) return;
    m_lastInput = anyInputTrue(data);
    // act runs while the timer is 0 or above, or on a true input; a timer of -1 is the idle state,
    // in which a false input does nothing.
    emit(actWhen(m_timer >= 0.0f || m_lastInput, data), data, outputs);
}

void ScriptNodeStop::readProperties(const ScriptProperties& properties) { m_timeout = properties.number("Timeout"); }

void ScriptNodeStop::bindEntity(const std::string&, Entity& entity, World&) {
    // Any entity of GameObject type is taken, whatever the slot.
    if (entity.type() == EntityType::GameObject) m_actorId = entity.id();
}

bool ScriptNodeStop::act(LevelScriptSimulator& scripts, ScriptUpdateData& data) {
    ActorObject* actor = findActor(scripts.world(), m_actorId);
    if (!actor) {
        // -1 puts the node back to idle, so only a new true input calls act again.
        m_timer = -1.0f;
        return true;
    }
    if (m_lastInput) {
        // Each true pass reloads the timer and posts stop again, so the hold ends Timeout seconds
        // after the last true input.
        m_timer = m_timeout;
        postBehaviorEvent(*actor, StopEvent);
        return false;
    }
    // Timeout 1 and dt 0.25 after the input falls: 0.75, 0.5, 0.25 and 0 still hold; the fifth
    // pass reaches -0.25 and posts timeout, leaving the timer negative and the node idle.
    m_timer -= data.dt;
    if (m_timer < 0.0f) {
        postBehaviorEvent(*actor, TimeoutEvent);
        return true;
    }
    // An actor that left the stop state early ends the node at once, with no timeout posted.
    if (behaviorStateName(*actor) == StopState) return false;
    m_timer = -1.0f;
    return true;
}

} // namespace zor
