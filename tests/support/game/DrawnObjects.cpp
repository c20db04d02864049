/*
 * Maps each drawable's sprite to its entity, then walks the frame's draw entries in order, keeping
 * the owner of each sprite entry.
 */
#include "tests/support/game/DrawnObjects.h"

#include "game/presentation/Visualizer.h"

#include <unordered_map>

namespace zor::test {

std::vector<const GameObject*> drawnObjects(const presentation::Visualizer& frame) {
    // A list entry names only its sprite; the object's drawable owns that sprite.
    std::unordered_map<const Sprite*, const GameObject*> owners;
    for (const auto& [id, record] : frame.gameObjectDrawables()) owners.emplace(record.sprite.get(), record.entity);
    std::vector<const GameObject*> objects;
    for (const presentation::DrawEntry& entry : frame.drawEntries()) {
        // Entries of any other kind name no sprite and are passed over.
        if (entry.kind != presentation::DrawEntry::SpriteKind) continue;
        const auto owner = owners.find(&entry.asSprite());
        // A sprite that no game-object drawable owns is left out of the result.
        if (owner != owners.end()) objects.push_back(owner->second);
    }
    return objects;
}

} // namespace zor::test
