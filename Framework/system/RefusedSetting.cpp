/*
 * Refuses settings whose stored value cannot be used. refuseSetting logs one warning with the key,
 * the current value, the reason and the declared default, then stores that default again. The two
 * range checks test a float, or both components of a vector, against an inclusive range, and call
 * refuseSetting only when a value falls outside it.
 */
#include "Framework/system/RefusedSetting.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"

#include <sstream>

namespace zor {

void refuseSetting(SettingsHandler& settings, const std::string& key, const std::string& why) {
    // The default is read once, so the warning and the restore name the same value; when isSet is
    // false nothing is written back and the current value stays.
    const OptionalSettingValue defaultValue = settings.setting(key).DefaultValue;
    LogHandler::log(LogHandler::Warning, "System",
                    key + " " + settings.getString(key) + " refused (" + why + "); the default " +
                        valueAsString(defaultValue) + " is kept");
    if (defaultValue.isSet) settings.setValue(key, defaultValue.value);
}

namespace {

// Inclusive at both ends, so within(1.0, 0, 1) is true; a NaN fails both comparisons and therefore
// counts as outside.
bool within(float value, float lowest, float highest) { return value >= lowest && value <= highest; }

void refuseOutside(SettingsHandler& settings, const std::string& key, float lowest, float highest,
                   const char* what) {
    std::ostringstream range;
    // `what` carries its own trailing space, so a float checked against 0 and 1 is refused as "not
    // from 0 to 1".
    range << what << "from " << lowest << " to " << highest;
    refuseSetting(settings, key, range.str());
}

} // namespace

bool refuseFloatOutside(SettingsHandler& settings, const std::string& key, float lowest, float highest) {
    if (within(settings.getFloat(key), lowest, highest)) return true;
    refuseOutside(settings, key, lowest, highest, "not ");
    return false;
}

bool refuseVector2Outside(SettingsHandler& settings, const std::string& key, float lowest, float highest) {
    const fpVector2 value = settings.getVector2(key);
    if (within(value.x, lowest, highest) && within(value.y, lowest, highest)) return true;
    refuseOutside(settings, key, lowest, highest, "not both ");
    return false;
}

} // namespace zor
