#include "game/ui/DrawingSwitches.h"

#include "Framework/core/debug/DebugFlags.h"

namespace zor {

namespace {

// Declared as the program starts, so the command line finds them.
DebugFlag& screensSwitch = declareDebugToggle(DebugToggle("hideScreens", DebugToggle::Toggle, "game debug"));
DebugFlag& picturesSwitch = declareDebugToggle(DebugToggle("hidePictures", DebugToggle::Toggle, "game debug"));

} // namespace

bool screensHidden() { return screensSwitch; }
bool picturesHidden() { return picturesSwitch; }

} // namespace zor
