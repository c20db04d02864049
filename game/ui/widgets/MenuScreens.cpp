/*
 * Small helpers for menu screens: cue playback, the last viewport's index, the missing-item
 * warning and a recursive name search.
 */
#include "game/ui/widgets/MenuScreens.h"

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/menu/MenuSprites.h"

namespace zor {

void playMenuCue(const std::string& cue) {
    if (AudioHandler::exists()) AudioHandler::instance().playCue(cue, 0, 0.0f, 1.0f, 1.0f);
}

// With one viewport this is 0; with two, 1.
int lastViewport() { return static_cast<int>(Screen::viewports().size()) - 1; }

void warnMissingItem(const GenericSwitchMenuItem& root, const std::string& layout, const std::string& name) {
    const ISpriteManager* sprites = root.context().spriteManager;
    const std::string set = sprites ? spriteSetName(*sprites) : std::string("an unnamed sprite set");
    LogHandler::log(LogHandler::Warning, "Menu",
                    "The menu layout '" + layout + "' of the sprite set '" + set + "' has no item '" + name + "'");
}

AbstractMenuItem* findNamedChild(const AbstractMenuItem& parent, const std::string& name) {
    for (const auto& child : parent.children()) {
        const std::string& own = child->name();
        // A child matches on the exact name, or on the name followed by "__" and parameters:
        // "label_title" finds "label_title__small" but not "label_titles".
        if (own == name || (own.compare(0, name.size(), name) == 0 && own.compare(name.size(), 2, "__") == 0))
            return child.get();
        // Depth first: a child's whole subtree is searched before its next sibling.
        if (AbstractMenuItem* found = findNamedChild(*child, name)) return found;
    }
    return nullptr;
}

} // namespace zor
