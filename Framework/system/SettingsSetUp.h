#pragma once
// The settings of the program: declared in code, then in "Definitions/settings.xml" of the
// game data, then the user's values from "settings.xml" of the user folder.

#include "Framework/core/settings/SettingsHandler.h"

#include <cstdint>
#include <string>

namespace zor {

// The settings the user's "settings.xml" holds.
inline constexpr std::uint32_t UserSettingsMask = SettingPersistent | SettingPermanent;

// The version of this build, stored in the setting "Version".
std::string buildVersion();

// Creates the SettingsHandler and fills it; runs once (later calls return at once). A
// stored "Version" other than this build's is replaced and "settings.xml" rewritten.
// A broken declaration file throws CheckReleaseError; a user "settings.xml" that cannot be
// read is moved aside as "settings.xml.corrupt-N" (the first N not taken) with a warning,
// and the defaults stay. A value outside the range of its setting (the volumes, the
// brightness and "Visualizer.TileLight" 0 to 1, "Screen.VSync" -1 to 1, the letterbox's
// aspect ratio 1 to 10 and ease time 0 to 10 s) is refused with a warning (refuseSetting):
// its default is used and saved.
void setUpSettings();

} // namespace zor
