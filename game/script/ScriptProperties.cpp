/*
 * Reads record properties by turning each stored value into a SettingValue and letting the setting
 * conversions make the type asked for.
 */
#include "game/script/ScriptProperties.h"

#include "Framework/core/settings/SettingValue.h"

namespace zor {

namespace {

SettingValue settingOf(const std::map<std::string, PatchGraphValue>& values, const std::string& key) {
    const auto found = values.find(key);
    // A missing key gives the default SettingValue, so has() is the only way to tell a missing key
    // from a stored zero.
    if (found == values.end()) return SettingValue();
    // A flag becomes the integer 1 or 0; every other value is passed on as its text, and the
    // conversion to the asked type happens in the valueAs functions.
    if (const bool* flag = std::get_if<bool>(&found->second)) return SettingValue(std::int32_t(*flag ? 1 : 0));
    return SettingValue(std::get<std::string>(found->second));
}

} // namespace

std::int32_t ScriptProperties::integer(const std::string& key) const { return valueAsInt(settingOf(m_values, key)); }

float ScriptProperties::number(const std::string& key) const { return valueAsFloat(settingOf(m_values, key)); }

bool ScriptProperties::flag(const std::string& key) const { return valueAsBool(settingOf(m_values, key)); }

std::string ScriptProperties::text(const std::string& key) const { return valueAsString(settingOf(m_values, key)); }

fpVector2 ScriptProperties::vector(const std::string& key) const { return valueAsVector2(settingOf(m_values, key)); }

fpRect ScriptProperties::rect(const std::string& key) const { return valueAsRect(settingOf(m_values, key)); }

} // namespace zor
