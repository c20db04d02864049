/*
 * Builds the game's own rule set with one fresh object for each group, and lists the runtime types
 * of a set's rule objects.
 */
#include "game/simulation/SimulationRules.h"

#include "game/simulation/SaveSlotPersistence.h"
#include "game/simulation/digging/TileHitRules.h"
#include "game/simulation/movement/ActorMovement.h"
#include "game/simulation/movement/ObjectPhysics.h"
#include "game/simulation/quest/TrackedQuests.h"
#include "game/simulation/rules/ObjectLife.h"
#include "game/simulation/rules/PlayRules.h"

namespace zor {

SimulationRules ownSimulationRules() {
    SimulationRules rules;
    rules.gameRules = std::make_unique<PlayRules>();
    rules.quests = std::make_unique<TrackedQuests>();
    // Writes in the background, so its saves return before the files are written; Simulator
    // collects the results on later steps.
    rules.persistence = std::make_unique<SaveSlotPersistence>(SaveWrites::InBackground);
    rules.objects.actorSteps = std::make_unique<ActorMovement>();
    rules.objects.physicsSteps = std::make_unique<ObjectPhysics>();
    rules.objects.hitRules = std::make_unique<TileHitRules>();
    rules.objects.lifeRules = std::make_unique<ObjectLife>();
    return rules;
}

std::vector<std::type_index> ruleTypes(const SimulationRules& rules) {
    // typeid on each dereferenced pointer gives the object's own runtime type, not the declared
    // base.
    return {typeid(*rules.gameRules),          typeid(*rules.quests),
            typeid(*rules.persistence),        typeid(*rules.objects.actorSteps),
            typeid(*rules.objects.physicsSteps), typeid(*rules.objects.hitRules),
            typeid(*rules.objects.lifeRules)};
}

} // namespace zor
