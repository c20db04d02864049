/*
 * Snapshots every definition registry and the patch library in use as a list of checks, one
 * closure per kind, each holding what it saw at construction. `changes` runs them later and joins
 * their reports. A record check keeps the record's shared pointer and a copy of its bytes, so both
 * a replaced record and a field written in place show. Reports come in the constructor's argument
 * order, with the patch library last.
 */
#include "tests/support/game/DefinitionSnapshot.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/BeamDefinition.h"
#include "game/definitions/CharacterDefinition.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/EffectDefinition.h"
#include "game/definitions/EnvironmentDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/InventoryItemDefinition.h"
#include "game/definitions/MachineDefinition.h"
#include "game/definitions/MaterialDefinition.h"
#include "game/definitions/MaxCountDefinition.h"
#include "game/definitions/ProjectileDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/definitions/ShopDefinition.h"
#include "game/definitions/TextureDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/world/level/PatchLibraryTables.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace zor::test {

namespace {

// A record, held so that its address stays its own, and its bytes then.
struct RecordImage {
    std::shared_ptr<const void> record;
    std::vector<std::uint8_t> bytes;
};

template <class T>
std::vector<RecordImage> imagesOf(const DefinitionRegistry<T>& registry) {
    std::vector<RecordImage> images;
    for (const std::shared_ptr<T>& record : registry.definitions()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.get());
        // Copies only the object's own sizeof(T) bytes, so what its members point to (list
        // elements, heap-held texts) is not in the copy.
        images.push_back({record, std::vector<std::uint8_t>(bytes, bytes + sizeof(T))});
    }
    return images;
}

template <class T>
std::string nameAt(const DefinitionRegistry<T>& registry, std::size_t position) {
    // A linear search of the name index for the entry at this position; a position no name points
    // at is reported by number, e.g. "number 3".
    for (const auto& [name, index] : registry.nameIndex())
        if (std::size_t(index) == position) return "'" + name + "'";
    return "number " + std::to_string(position);
}

template <class T>
DefinitionSnapshot::KindCheck checkOf(const DefinitionRegistry<T>& registry) {
    // The registry is held by reference and read again at each call, while `then` is the image
    // list taken once, here.
    return [&registry, then = imagesOf(registry)]() -> std::string {
        const std::vector<RecordImage> now = imagesOf(registry);
        const std::string kind = registry.elementName();
        // A change in count, e.g. "12 became 13", ends the check before positions are compared.
        if (now.size() != then.size())
            return kind + " records: " + std::to_string(then.size()) + " became " + std::to_string(now.size());
        // Only the first differing position is reported; pointers are compared before bytes, so a
        // replacement is not reported as an edit.
        for (std::size_t position = 0; position < now.size(); ++position) {
            if (now[position].record != then[position].record)
                return kind + " " + nameAt(registry, position) + " was replaced";
            if (now[position].bytes != then[position].bytes)
                return kind + " " + nameAt(registry, position) + " was changed";
        }
        return std::string();
    };
}

template <class... T>
std::vector<DefinitionSnapshot::KindCheck> checksOf(const DefinitionRegistry<T>&... registries) {
    // Expands to one check per registry, in the order given.
    return {checkOf(registries)...};
}

} // namespace

DefinitionSnapshot::DefinitionSnapshot()
    : m_kinds(checksOf(actorRegistry(), animationRegistry(), beamRegistry(), behaviorRegistry(), characterRegistry(),
                       conversationRegistry(), effectRegistry(), environmentRegistry(), experienceRegistry(),
                       inventoryItemRegistry(), materialRegistry(), maxCountRegistry(), projectileRegistry(),
                       questRegistry(), resourceRegistry(), shopRegistry(), textureRegistry(), upgradeRegistry())) {
    // Compared with == against the library in use now; its contents are not copied.
    m_kinds.push_back([library = patchLibrary()]() -> std::string {
        return patchLibrary() == library ? std::string() : "the patch library was replaced";
    });
}

std::string DefinitionSnapshot::changes() const {
    std::string found;
    // Non-empty reports are joined with "; ": two changed kinds give "A; B", and none gives the
    // empty string.
    for (const KindCheck& kind : m_kinds) {
        const std::string change = kind();
        if (!change.empty()) found += (found.empty() ? "" : "; ") + change;
    }
    return found;
}

} // namespace zor::test
