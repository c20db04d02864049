#pragma once
// Sprites a menu asks its set for by name. A name the set lacks is a data fault the menu
// survives: one warning naming the set and the name, and the caller goes on without it.

#include <string>

#include "Framework/graphics/sprite/Sprite.h"

namespace zor {

class ISpriteManager;

// The sprite name of a reference "set;name"; a reference without ";" is the name itself.
std::string spriteNameOfReference(const std::string& reference);

// The folder of the manager's set ("Sprites/ui"); "an unnamed sprite set" for a manager
// that is not one of the registry's kind.
std::string spriteSetName(const ISpriteManager& manager);

// Logs "The sprite set '<set>' has no <what> '<name>'".
void warnMissingSprite(const ISpriteManager& manager, const std::string& what, const std::string& name);

// The named sprite, or null after the warning.
SpritePtr createNamedSprite(ISpriteManager& manager, const std::string& name);

// The layout sprite of a menu; without one in the set, after the warning, an empty layout
// (no nodes, no items, no animations), so that the menu opens and closes at once.
SpritePtr createMenuLayout(ISpriteManager& manager, const std::string& layoutName);

} // namespace zor
