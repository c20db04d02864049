#pragma once
// What the game's menu screens share: the cues they play for keyboard and gamepad input
// (clicks play their item's own), the pause button, and the viewport they are shown in.

#include <string>

#include "Framework/menu/SwitchMenuItem.h"

namespace zor {

inline constexpr const char* CueSelect = "menu_select";
inline constexpr const char* InputPause = "pause";

// Plays the cue once, centred; nothing without an audio service.
void playMenuCue(const char* cue);

// Screens are shown in the last viewport (the interface's own when the game has two).
int lastViewport();

// A layout item the screen works without: a missing or mistyped one is a warning naming
// the layout and the item, and null.
void warnMissingItem(const std::string& layout, const std::string& name);
template <class Item>
Item* findScreenItem(const SwitchMenuItem& root, const std::string& layout, const std::string& name) {
    Item* item = root.findItemOf<Item>(name);
    if (!item) warnMissingItem(layout, name);
    return item;
}

} // namespace zor
