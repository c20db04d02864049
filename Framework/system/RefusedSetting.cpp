#include "Framework/system/RefusedSetting.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"

#include <sstream>

namespace zor {

void refuseSetting(SettingsHandler& settings, const std::string& key, const std::string& why) {
    const OptionalSettingValue defaultValue = settings.setting(key).DefaultValue;
    LogHandler::log(LogHandler::Warning, "System",
                    key + " " + settings.getString(key) + " refused (" + why + "); the default " +
                        valueAsString(defaultValue) + " is kept");
    if (defaultValue.isSet) settings.setValue(key, defaultValue.value);
}

bool refuseFloatOutside(SettingsHandler& settings, const std::string& key, float lowest, float highest) {
    const float value = settings.getFloat(key);
    if (value >= lowest && value <= highest) return true;
    std::ostringstream range;
    range << "not from " << lowest << " to " << highest;
    refuseSetting(settings, key, range.str());
    return false;
}

} // namespace zor
