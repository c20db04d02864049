/*
 * Finds menu items by layout name through a depth-first search and plays front-end cues.
 */
#include "game/ui/FrontEndItems.h"

#include "Framework/audio/AudioHandler.h"

namespace zor {

AbstractMenuItem* findNamedChild(const AbstractMenuItem& parent, const std::string& name) {
    for (const auto& child : parent.children()) {
        const std::string& own = child->name();
        // An exact name matches, and so does the name followed by "__" parameters: "label_title"
        // matches "label_title__big" but not "label_titles".
        if (own == name || (own.compare(0, name.size(), name) == 0 && own.compare(name.size(), 2, "__") == 0))
            return child.get();
        if (AbstractMenuItem* found = findNamedChild(*child, name)) return found;
    }
    return nullptr;
}

void playMenuCue(const std::string& cue) {
    if (AudioHandler::exists()) AudioHandler::instance().playCue(cue, 0, 0.0f, 1.0f, 1.0f);
}

} // namespace zor
