#pragma once
// What the game's menu screens share: the cues they play for keyboard and gamepad input
// (clicks play their item's own), the pause button, the viewport they are shown in, and
// item lookups. Items are named as their layout nodes: "<type>_<name>" optionally followed
// by "__" parameters (a label's font, anchor, line).

#include <string>

#include "Framework/menu/AbstractMenuItem.h"
#include "Framework/menu/SwitchMenuItem.h"

namespace zor {

inline constexpr const char* CueSelect = "menu_select";
inline constexpr const char* InputPause = "pause";

// Plays the cue once, centred; nothing without an audio service.
void playMenuCue(const std::string& cue);

// Screens are shown in the last viewport (the interface's own when the game has two).
int lastViewport();

// A layout item the screen works without: a missing or mistyped one is a warning naming
// the sprite set, the layout and the item, and null.
void warnMissingItem(const GenericSwitchMenuItem& root, const std::string& layout, const std::string& name);
template <class Item>
Item* findScreenItem(const GenericSwitchMenuItem& root, const std::string& layout, const std::string& name) {
    Item* item = root.findItemOf<Item>(name);
    if (!item) warnMissingItem(root, layout, name);
    return item;
}

// The first item below `parent` (depth first) named `name`, with or without parameters.
AbstractMenuItem* findNamedChild(const AbstractMenuItem& parent, const std::string& name);

} // namespace zor
