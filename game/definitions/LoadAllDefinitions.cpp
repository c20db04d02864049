/*
 * Runs the load-all job and keeps the flag that says whether it has finished. The job reads the
 * registries' files in a fixed order and then builds the machines and patch sets. The flag is set
 * only after the last step. A throwing step therefore leaves it false, and a later posting runs
 * every step again from the first file.
 */
#include "game/definitions/LoadAllDefinitions.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/BeamDefinition.h"
#include "game/definitions/CharacterDefinition.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/EffectDefinition.h"
#include "game/definitions/EnvironmentDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/MachineDefinition.h"
#include "game/definitions/MachineTables.h"
#include "game/definitions/MaterialDefinition.h"
#include "game/definitions/MaxCountDefinition.h"
#include "game/definitions/PatchLibrary.h"
#include "game/definitions/ProjectileDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/definitions/ShopDefinition.h"
#include "game/definitions/UpgradeDefinition.h"

#include <atomic>

namespace zor {

namespace {

// Written by the job on the worker thread; the main thread asks whether it has finished.
std::atomic<bool> g_definitionsLoaded{false};

} // namespace

void loadAllDefinitions() {
    // Returns early only once a run has completed, because the flag is stored last.
    if (g_definitionsLoaded)
        return;
    characterRegistry().loadFile("Definitions/characters.xml");
    shopRegistry().loadFile("Definitions/shops.xml");
    materialRegistry().loadFile("Definitions/materials.xml");
    maxCountRegistry().loadFile("Definitions/maxcounts.xml");
    experienceRegistry().loadFile("Definitions/experience.xml");
    animationRegistry().loadFile(kAnimationsFile);
    behaviorRegistry().loadFile(kBehaviorsFile);
    actorRegistry().loadFile("Definitions/actors.xml");
    projectileRegistry().loadFile("Definitions/projectiles.xml");
    upgradeRegistry().loadFile("Definitions/upgrades.xml");
    resourceRegistry().loadFile("Definitions/resources.xml");
    // Runs right after the resources file and before the later files.
    registerResourceInventoryItems();
    effectRegistry().loadFile("Definitions/effects.xml");
    conversationRegistry().loadFile("Definitions/conversations.xml");
    beamRegistry().loadFile("Definitions/beams.xml");
    questRegistry().loadFile("Definitions/quests.xml");
    environmentRegistry().loadFile("Definitions/environments.xml");
    // The machines and patch sets are built only after every definitions file has been read.
    buildAnimationMachines();
    buildBehaviorMachines();
    loadPatchSets();
    // This release store pairs with the acquire load in allDefinitionsLoaded. A thread that sees
    // true also sees every registry write the job made before it.
    g_definitionsLoaded.store(true, std::memory_order_release);
}

bool allDefinitionsLoaded() {
    return g_definitionsLoaded.load(std::memory_order_acquire);
}

// Only the flag changes; the registries are left as they are.
void setAllDefinitionsLoaded(bool loaded) {
    g_definitionsLoaded.store(loaded, std::memory_order_release);
}

} // namespace zor
