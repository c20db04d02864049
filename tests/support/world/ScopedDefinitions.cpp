/*
 * Sets aside, for one object's life, all the shared game data a test could disturb: each registry
 * listed in keepEveryRegistry, both machine tables, the patch library pointer and the loaded flag,
 * gathered in one Saved. With Empty, the constructor then clears every one of them. The destructor
 * moves each saved item back, so anything loaded or added inside the scope is gone afterwards.
 */
#include "tests/support/world/ScopedDefinitions.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/BeamDefinition.h"
#include "game/definitions/CharacterDefinition.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/EffectDefinition.h"
#include "game/definitions/EnvironmentDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/InventoryItemDefinition.h"
#include "game/definitions/LoadAllDefinitions.h"
#include "game/definitions/MachineDefinition.h"
#include "game/definitions/MachineTables.h"
#include "game/definitions/MaterialDefinition.h"
#include "game/definitions/MaxCountDefinition.h"
#include "game/definitions/ProjectileDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/definitions/ShopDefinition.h"
#include "game/definitions/TextureDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/world/level/PatchLibraryTables.h"

#include <tuple>
#include <utility>

namespace zor::test {

namespace {

// A registry's contents, kept aside from the registry they are put back into.
template <class T>
struct KeptRegistry {
    // The contents are held as a value of their own, apart from the registry, so that clearing or
    // refilling the registry leaves them as they were.
    explicit KeptRegistry(DefinitionRegistry<T>& registry) : registry(registry), contents(registry.contents()) {}
    DefinitionRegistry<T>& registry;
    typename DefinitionRegistry<T>::Contents contents;
};

template <class... T>
std::tuple<KeptRegistry<T>...> keep(DefinitionRegistry<T>&... registries) {
    // One KeptRegistry for each registry passed, in the same order.
    return std::tuple<KeptRegistry<T>...>(KeptRegistry<T>(registries)...);
}

// Eighteen registries; one missing from this list would keep whatever a test put into it.
auto keepEveryRegistry() {
    return keep(actorRegistry(), animationRegistry(), beamRegistry(), behaviorRegistry(), characterRegistry(),
                conversationRegistry(), effectRegistry(), environmentRegistry(), experienceRegistry(),
                inventoryItemRegistry(), materialRegistry(), maxCountRegistry(), projectileRegistry(),
                questRegistry(), resourceRegistry(), shopRegistry(), textureRegistry(), upgradeRegistry());
}

} // namespace

struct ScopedDefinitions::Saved {
    // The tuple's type comes from the call itself, and the initializer takes the snapshot when the
    // constructor makes the Saved.
    decltype(keepEveryRegistry()) registries = keepEveryRegistry();
    MachineTable animationMachines = animationMachineTable();
    MachineTable behaviorMachines = behaviorMachineTable();
    std::shared_ptr<const PatchLibraryTables> patchLibrary = zor::patchLibrary();
    bool allLoaded = allDefinitionsLoaded();
};

ScopedDefinitions::ScopedDefinitions(Start start) : m_saved(std::make_unique<Saved>()) {
    // AsTheyAre changes nothing now but is still restored at destruction, so records added inside
    // do not outlive the object.
    if (start == AsTheyAre) return;
    // A fold expression empties each registry in turn.
    std::apply([](auto&... kept) { (kept.registry.setContents({}), ...); }, m_saved->registries);
    animationMachineTable().clear();
    behaviorMachineTable().clear();
    // An empty library is set rather than a null one, so readers still find a library in use.
    setPatchLibrary(std::make_shared<PatchLibraryTables>());
    setAllDefinitionsLoaded(false);
}

ScopedDefinitions::~ScopedDefinitions() {
    // The contents are moved back, as the Saved is not used again.
    std::apply([](auto&... kept) { (kept.registry.setContents(std::move(kept.contents)), ...); }, m_saved->registries);
    animationMachineTable() = std::move(m_saved->animationMachines);
    behaviorMachineTable() = std::move(m_saved->behaviorMachines);
    setPatchLibrary(std::move(m_saved->patchLibrary));
    setAllDefinitionsLoaded(m_saved->allLoaded);
}

} // namespace zor::test
