#pragma once
// The rules a Simulator and its GameObjectSimulator play by, one object for each group:
// the game's own (ownSimulationRules), or the recorders the tests' harness puts in their
// place. Every Simulator is made with a fresh set (a demo restart makes new ones).

#include "game/simulation/WorldPersistence.h"
#include "game/simulation/digging/HitRules.h"
#include "game/simulation/movement/ActorSteps.h"
#include "game/simulation/movement/ObjectPhysicsSteps.h"
#include "game/simulation/quest/QuestTracking.h"
#include "game/simulation/rules/GameRules.h"
#include "game/simulation/rules/ObjectLifeRules.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace zor {

// The GameObjectSimulator's: the actors' and objects' steps, hits and the end of objects.
struct ObjectRules {
    std::unique_ptr<ActorSteps> actorSteps;
    std::unique_ptr<ObjectPhysicsSteps> physicsSteps;
    std::unique_ptr<HitRules> hitRules;
    std::unique_ptr<ObjectLifeRules> lifeRules;
};

struct SimulationRules {
    std::unique_ptr<GameRules> gameRules;
    std::unique_ptr<QuestTracking> quests;
    std::unique_ptr<WorldPersistence> persistence;
    ObjectRules objects;
};

// ActorMovement, ObjectPhysics, TileHitRules, ObjectLife, PlayRules, TrackedQuests and the
// save slot's persistence, which writes its files on a save writer thread.
SimulationRules ownSimulationRules();

// The types of the rule objects in the order of the members, the object rules' last: what
// a check of which rules a game plays by compares (Simulator::ruleTypes).
std::vector<std::type_index> ruleTypes(const SimulationRules& rules);

} // namespace zor
