/*
 * Plays menu cues, gives the index of the last viewport, and logs missing layout items as
 * warnings.
 */
#include "game/ui/MenuScreens.h"

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/screen/Screen.h"

namespace zor {

void playMenuCue(const char* cue) {
    if (AudioHandler::exists()) AudioHandler::instance().playCue(cue, 0, 0.0f, 1.0f, 1.0f);
}

// With no viewports this gives -1.
int lastViewport() { return static_cast<int>(Screen::viewports().size()) - 1; }

void warnMissingItem(const std::string& layout, const std::string& name) {
    LogHandler::log(LogHandler::Warning, "Menu", "The menu layout '" + layout + "' has no item '" + name + "'");
}

} // namespace zor
