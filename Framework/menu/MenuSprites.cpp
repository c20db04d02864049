/*
 * Fetches menu sprites from a sprite manager by name and logs one warning naming the set and the
 * name for each lookup that comes back empty. A missing plain sprite is returned as null for the
 * caller to skip. A missing layout is replaced by a sprite built from a shared definition with no
 * descendants, so the menu still gets a node to work on.
 */
#include "Framework/menu/MenuSprites.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/sprite/SpriteDefinition.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/sprite/SpriteSet.h"

namespace zor {
namespace {

const SpriteDefinition& emptyLayout() {
    // Built once, on first use; descendantCount is zero, so a sprite made from it has no child
    // nodes.
    static const SpriteDefinition empty = [] {
        SpriteDefinition definition;
        definition.descendantCount = 0;
        return definition;
    }();
    return empty;
}

} // namespace

std::string spriteNameOfReference(const std::string& reference) {
    // Only the first ';' splits, so "a;b;c" gives "b;c".
    const std::size_t separator = reference.find(';');
    return separator == std::string::npos ? reference : reference.substr(separator + 1);
}

std::string spriteSetName(const ISpriteManager& manager) {
    // Only a SpriteManager knows its set's folder; any other ISpriteManager falls back to the
    // fixed phrase.
    const auto* named = dynamic_cast<const SpriteManager*>(&manager);
    return named ? named->spriteSet().folder() : std::string("an unnamed sprite set");
}

void warnMissingSprite(const ISpriteManager& manager, const std::string& what, const std::string& name) {
    LogHandler::log(LogHandler::Warning, "Menu",
                    "The sprite set '" + spriteSetName(manager) + "' has no " + what + " '" + name + "'");
}

SpritePtr createNamedSprite(ISpriteManager& manager, const std::string& name) {
    SpritePtr sprite = manager.createSprite(name);
    if (!sprite) warnMissingSprite(manager, "sprite", name);
    return sprite;
}

SpritePtr createMenuLayout(ISpriteManager& manager, const std::string& layoutName) {
    if (SpritePtr layout = manager.createSprite(layoutName)) return layout;
    warnMissingSprite(manager, "menu layout", layoutName);
    SpritePtr empty(new Sprite);
    empty->initFromDefinition(emptyLayout(), manager);
    return empty;
}

} // namespace zor
