#pragma once
// Lookups and cues the front-end screens share. Items are named as their layout nodes:
// "<type>_<name>" optionally followed by "__" parameters (a label's font, anchor, line).

#include <string>

#include "Framework/core/Errors.h"
#include "Framework/menu/AbstractMenuItem.h"
#include "Framework/menu/SwitchMenuItem.h"

namespace zor {

// The first item below `parent` (depth first) named `name`, with or without parameters.
AbstractMenuItem* findNamedChild(const AbstractMenuItem& parent, const std::string& name);

// An item the screen cannot work without: CheckReleaseError naming the layout and the
// item when the layout lacks it (or it is of another type).
template <class Item>
Item& requireItem(const SwitchMenuItem& root, const std::string& layout, const std::string& name) {
    Item* item = root.findItemOf<Item>(name);
    if (!item) throw CheckReleaseError("Layout '" + layout + "' has no item '" + name + "'");
    return *item;
}

// Plays a menu cue when there is audio.
void playMenuCue(const std::string& cue);

} // namespace zor
