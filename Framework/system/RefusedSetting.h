#pragma once
// Settings whose stored value the program cannot use are refused the same way everywhere:
// a warning names the setting, the value and why, and the declared default goes back, so
// the value does not outlive the run either.

#include <string>

namespace zor {

class SettingsHandler;

// Logs "<key> <value> refused (<why>); the default <default> is kept" and sets the
// declared default again (a setting without one keeps its value).
void refuseSetting(SettingsHandler& settings, const std::string& key, const std::string& why);

// Refuses a float setting outside `lowest` to `highest` (a value that is no number
// included); true when it was in range.
bool refuseFloatOutside(SettingsHandler& settings, const std::string& key, float lowest, float highest);
// The same for both components of a vector setting.
bool refuseVector2Outside(SettingsHandler& settings, const std::string& key, float lowest, float highest);

} // namespace zor
