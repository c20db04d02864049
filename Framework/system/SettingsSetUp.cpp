#include "Framework/system/SettingsSetUp.h"

#include "Framework/core/io/BackedUpFile.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/FramePacing.h"
#include "Framework/system/RefusedSetting.h"
#include "Framework/system/WindowSize.h"

namespace zor {

namespace {

const char* const LogSource = "Settings";
const char* const UserSettingsFile = "settings.xml";

// The user's settings with a range the program can use: a value outside it (or no number)
// would reach the program as it stands and be saved again. Vectors are held component by
// component. The frame rates are ordered besides, when the main loop reads them
// (FramePacing); their range here holds the set command and the level-editor channel too.
struct SettingRange {
    const char* key;
    float lowest;
    float highest;
    bool vector;
};
constexpr SettingRange UserSettingRanges[] = {
    {"MusicVolume", 0.0f, 1.0f, false},
    {"SoundVolume", 0.0f, 1.0f, false},
    {"Screen.VSync", -1.0f, 1.0f, false},
    {"Visualizer.Brightness", 0.0f, 1.0f, false},
    {"Visualizer.TileLight", 0.0f, 1.0f, true},
    {"Visualizer.LetterBoxingAspectRatio", 1.0f, 10.0f, false},
    {"Visualizer.LetterBoxingEaseTime", 0.0f, 10.0f, false},
    {"System.UpdatesPerSecond", LowestPacingRate, HighestPacingRate, false},
    {"System.MaxFramesPerSecond", LowestPacingRate, HighestPacingRate, false},
    {"System.MinFramesPerSecond", LowestPacingRate, HighestPacingRate, false},
};

// The largest window side the set command takes; the display's own area is checked when
// the window is made (WindowSize.h).
constexpr float LargestWindowSide = 16384.0f;

// Settings the declarations leave out have no range to keep. The set command keeps the
// same ranges, so that a refused value never reaches the file.
void refuseValuesOutsideTheirRanges(SettingsHandler& settings) {
    settings.limitRange("Screen.WindowSize", float(MinimumWindowSize.y), LargestWindowSide);
    for (const SettingRange& range : UserSettingRanges) {
        if (!settings.setting(range.key).DefaultValue.isSet) continue;
        settings.limitRange(range.key, range.lowest, range.highest);
        if (range.vector)
            refuseVector2Outside(settings, range.key, range.lowest, range.highest);
        else
            refuseFloatOutside(settings, range.key, range.lowest, range.highest);
    }
}

// A file that cannot be read is kept aside rather than overwritten by the defaults at the
// next save, so the player's values can still be mended by hand; numbered, so a second
// damaged file does not replace the first.
void readUserSettings(SettingsHandler& settings) {
    std::string error;
    if (settings.readValues(UserSettingsFile, UserSettingsMask, &error) || error.empty()) return;
    settings.resetToDefaults(UserSettingsMask);
    const std::string path = resolvePath(UserSettingsFile, FileLocation::User);
    // One warning says it all: the reason, where the file went and what is used instead.
    std::string moveError;
    const std::string aside = renameAsCorrupt(UserSettingsFile, moveError);
    const std::string kept = aside.empty() ? "it could not be kept aside (" + moveError + ")" : "it is kept as " + aside;
    LogHandler::log(LogHandler::Warning, LogSource,
                    "The settings file " + path + " cannot be read (" + error + "); " + kept +
                        " and the default settings are used");
}

} // namespace

std::string buildVersion() { return "1.05"; }

void setUpSettings() {
    ApplicationState& app = appState();
    if (app.settingsSetUp) return;
    if (!SettingsHandler::exists()) new SettingsHandler();
    SettingsHandler& settings = SettingsHandler::instance();
    settings.declare("Version", "The version number of this build.", buildVersion(), SettingPermanent,
                     SettingInternal);
    settings.declare("MusicVolume", "Normalized music volume. Range[0,1]. Example: \"0.3\".", 0.3f, SettingPermanent,
                     SettingPublic);
    settings.declare("SoundVolume", "Normalized sound volume. Range[0,1]. Example: \"0.8\".", 0.8f, SettingPermanent,
                     SettingPublic);
    settings.loadDefinitions("Definitions/settings.xml");
    readUserSettings(settings);
    refuseValuesOutsideTheirRanges(settings);
    if (settings.getString("Version") != buildVersion()) {
        settings.setValue("Version", buildVersion());
        std::string error;
        if (!settings.writeValues(UserSettingsFile, UserSettingsMask, &error))
            LogHandler::log(LogHandler::Warning, LogSource, "Could not save the settings to " + error);
    }
    app.settingsSetUp = true;
}

} // namespace zor
