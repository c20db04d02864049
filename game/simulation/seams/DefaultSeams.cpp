// The safe bodies of the seams, until the parts of the game they stand for arrive, and the
// make functions, which hand out the parts that have arrived.

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/SaveSlotPersistence.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/digging/TileHitRules.h"
#include "game/simulation/movement/ActorMovement.h"
#include "game/simulation/movement/ObjectPhysics.h"
#include "game/simulation/quest/TrackedQuests.h"
#include "game/simulation/rules/ObjectLife.h"
#include "game/simulation/rules/PlayRules.h"
#include "game/simulation/seams/ActorSteps.h"
#include "game/simulation/seams/GameRules.h"
#include "game/simulation/seams/HitRules.h"
#include "game/simulation/seams/ObjectLifeRules.h"
#include "game/simulation/seams/ObjectPhysicsSteps.h"
#include "game/simulation/seams/QuestTracking.h"
#include "game/simulation/seams/SeamFactory.h"
#include "game/simulation/seams/WorldPersistence.h"
#include "game/world/World.h"

#include "game/definitions/QuestDefinition.h"

#include <limits>

namespace zor {

// The base player step does nothing.
void ActorSteps::updatePlayer(GameObjectSimulator&, float) {}

// Returns false, so no input counts as handled.
bool ActorSteps::handlePlayerInput(GameObjectSimulator&, InputState&) { return false; }

void ActorSteps::finishPlayerInput(GameObjectSimulator&) {}

// The player is skipped here. Every other actor is ticked by the enemy simulator, and forceUpdate
// runs only when that tick returns true.
void ActorSteps::updateActor(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext&) {
    if (&actor == objects.world().player()) return;
    if (objects.enemySimulator().tickActor(actor, objects.updateRecord())) objects.forceUpdate(actor);
}

void ObjectPhysicsSteps::stepObjectPhysics(GameObjectSimulator&, GameObject&, ObjectStepContext&) {}

void ObjectPhysicsSteps::updateActorSenses(GameObjectSimulator&, ActorObject&, ObjectStepContext&) {}

void ObjectPhysicsSteps::updateCamera(GameObjectSimulator&, float) {}

void HitRules::onContact(GameObjectSimulator&, PhysicalCollision&) {}

// Removes the projectile from the world without any damage or blast.
void HitRules::detonateProjectile(GameObjectSimulator& objects, Projectile& projectile) {
    objects.world().removeEntity(&projectile);
}

// Always reports that no cell was dug.
bool HitRules::digCell(GameObjectSimulator&, std::int32_t, std::int32_t, const DamageData&, const fpVector2&) {
    return false;
}

// Infinity means that no finite depth ever reaches a hardness tier.
float HitRules::depthOfHardnessTier(GameObjectSimulator&, std::int32_t) {
    return std::numeric_limits<float>::infinity();
}


// The player stays in the world with 0 hit points, while any other actor is removed.
void ObjectLifeRules::killActor(GameObjectSimulator& objects, ActorObject& actor) {
    if (&actor == objects.world().player())
        actor.hitPoints = 0.0f;
    else
        objects.world().removeEntity(&actor);
}

// Resources and beams are not stepped by the base rules.
void ObjectLifeRules::updateResource(GameObjectSimulator&, ResourceObject&, float) {}

void ObjectLifeRules::updateBeams(GameObjectSimulator&, GameObject&, float) {}

void GameRules::onItemGained(Simulator&, const std::string&) {}

void GameRules::onDiscardRequested(Simulator&, std::int32_t) {}

void GameRules::onConversationEnded(Simulator&, const ConversationDefinition*) {}

// The only base game rule that acts: the find is passed to the game objects.
void GameRules::onSecretFound(Simulator& simulator) { simulator.gameObjects().onSecretFound(); }

void GameRules::serveDebugCommands(Simulator&) {}

void GameRules::sellInventory(Simulator&) {}

// No sale ever runs here, so updateSale has nothing to step.
bool GameRules::saleRunning() const { return false; }

void GameRules::updateSale(Simulator&, float) {}

void GameRules::applyPlayerUpgrades(Simulator&, ActorObject&) {}

// The pouch holds what the progress's inventory capacity says, with no upgrades added.
std::int32_t GameRules::pouchCapacity(Simulator& simulator) {
    return simulator.world().progress.inventory.capacity;
}

void QuestTracking::update(Simulator&, float) {}

void QuestTracking::talkTo(Simulator&, const std::string&) {}

// Sets the index as given, with no range check and no goal check.
void QuestTracking::startQuest(Simulator& simulator, std::int32_t index) {
    simulator.world().progress.questIndex = index;
}

// Example: with 4 definitions, index 2 becomes 3 and index 3 stays. With no definitions the bound
// is -1, so the index is never raised.
void QuestTracking::advanceQuest(Simulator& simulator) {
    std::int32_t& index = simulator.world().progress.questIndex;
    if (index < std::int32_t(questRegistry().definitions().size()) - 1) ++index;
}

void QuestTracking::finishQuests(Simulator&) {}

// The base persistence saves nothing, and loadSave reports Skipped.
void WorldPersistence::save(World&, const GameSession*) {}

void WorldPersistence::saveSession(const GameSession*) {}

WorldPersistence::LoadResult WorldPersistence::loadSave(World&, const GameSession*) {
    return LoadResult::Skipped;
}

// The record is cleared, so callers always get back an empty record.
void WorldPersistence::writeEntities(const std::vector<Entity*>&, std::vector<std::uint8_t>& record,
                                     StringTableDynamic&) {
    record.clear();
}

void WorldPersistence::readEntities(World&, const std::vector<std::uint8_t>&, const StringTable&,
                                    std::vector<GameObject*>&) {}

// Each make call returns a new concrete part, owned by the caller through its unique_ptr.
std::unique_ptr<ActorSteps> SeamFactory::makeActorSteps() const { return std::make_unique<ActorMovement>(); }

std::unique_ptr<ObjectPhysicsSteps> SeamFactory::makeObjectPhysicsSteps() const {
    return std::make_unique<ObjectPhysics>();
}

std::unique_ptr<HitRules> SeamFactory::makeHitRules() const { return std::make_unique<TileHitRules>(); }

std::unique_ptr<ObjectLifeRules> SeamFactory::makeObjectLifeRules() const { return std::make_unique<ObjectLife>(); }

std::unique_ptr<GameRules> SeamFactory::makeGameRules() const { return std::make_unique<PlayRules>(); }

std::unique_ptr<QuestTracking> SeamFactory::makeQuestTracking() const { return std::make_unique<TrackedQuests>(); }

// Save-slot persistence is created with its writes set to SaveWrites::InBackground.
std::unique_ptr<WorldPersistence> SeamFactory::makeWorldPersistence() const {
    return std::make_unique<SaveSlotPersistence>(SaveWrites::InBackground);
}

} // namespace zor
