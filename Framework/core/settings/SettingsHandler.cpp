#include "Framework/core/settings/SettingsHandler.h"

#include "Framework/core/Errors.h"
#include "Framework/core/commands/Commands.h"
#include "Framework/core/io/BackedUpFile.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/core/xml/XmlTree.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zor {

namespace {

namespace pt = boost::property_tree;

constexpr std::size_t kInitialBuckets = 11;

const char* const LogSource = "Settings";

std::uint32_t persistenceOf(const std::string& text) {
    if (text == "temporary") return SettingTemporary;
    if (text == "persistent") return SettingPersistent;
    if (text == "permanent") return SettingPermanent;
    if (text == "profile") return SettingProfile;
    return SettingProfile | SettingTemporary;
}

// Whether the bytes are a value file in the form readValues takes: a Settings element whose
// children all carry Key and Value. The tree read is kept in `tree` when they are.
FileVerdict readValueFile(const ByteArray& data, std::size_t size, pt::ptree& tree) {
    try {
        pt::ptree read;
        parseXmlTree(std::string_view(reinterpret_cast<const char*>(data.get()), size), read, "profile settings",
                     FileLocation::User);
        for (const auto& child : read.get_child("Settings")) {
            const pt::ptree& attributes = child.second.get_child("<xmlattr>");
            attributes.get<std::string>("Key");
            attributes.get<std::string>("Value");
        }
        tree = std::move(read);
        return true;
    } catch (const std::exception& error) {
        return FileVerdict::refused(error.what());
    }
}

FileVerdict valueFileReads(const ByteArray& data, std::size_t size) {
    pt::ptree ignored;
    return readValueFile(data, size, ignored);
}

std::string formatValueTree(const pt::ptree& tree) {
    std::ostringstream text;
    pt::write_xml(text, tree, pt::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
    return text.str();
}

std::int32_t visibilityOf(const std::string& text) {
    if (text == "internal") return SettingInternal;
    if (text == "public") return SettingPublic;
    return SettingOtherVisibility;
}

// A declared default in its type's text form: white space allowed around the numbers,
// nothing else left over.
template <class T>
T declaredDefault(const pt::ptree& attributes, const std::string& type) {
    const auto text = attributes.get<std::string>("DefaultValue");
    std::istringstream stream(text);
    T value;
    stream >> value;
    if (!stream.eof()) stream >> std::ws;
    if (stream.fail() || stream.get() != std::char_traits<char>::eof())
        throw std::runtime_error("DefaultValue \"" + text + "\" does not read as type " + type);
    return value;
}

// The getters' rule: the value when it is set and converts, else the default, converted
// once each.
template <class T>
T convertedValue(const SettingsHandler::Setting& record) {
    T out;
    if (record.Value.isSet && convertSetting(record.Value.value, out)) return out;
    convertSetting(record.DefaultValue.value, out);
    return out;
}

// The float getter: the text decides between value and default; the number returned is
// taken directly.
float convertedFloat(const SettingsHandler::Setting& record) {
    float ignored;
    if (record.Value.isSet && convertSetting(record.Value.value, ignored)) return directFloat(record.Value.value);
    return directFloat(record.DefaultValue.value);
}

// Works out every getter's answer after a change of value or default.
void refreshReads(SettingsHandler::Setting& record) {
    SettingsHandler::Reads& reads = record.reads;
    reads.asInt = convertedValue<std::int32_t>(record);
    reads.asBool = convertedValue<bool>(record);
    reads.asFloat = convertedFloat(record);
    reads.asString = convertedValue<std::string>(record);
    reads.asVector2 = convertedValue<fpVector2>(record);
}

const SettingsHandler::Setting& unknownSetting() {
    static const SettingsHandler::Setting record = [] {
        SettingsHandler::Setting empty;
        refreshReads(empty);
        return empty;
    }();
    return record;
}

// What a value file's text must be for each alternative a file sets.
template <class T>
const char* wholeTextForm() {
    if constexpr (std::is_same_v<T, std::int32_t>) return "a whole number from -2147483648 to 2147483647";
    if constexpr (std::is_same_v<T, float>) return "a finite number";
    if constexpr (std::is_same_v<T, fpVector2>) return "two finite numbers joined by ';'";
    if constexpr (std::is_same_v<T, fpVector3>) return "three finite numbers joined by ';'";
    return "four finite numbers joined by ';'";
}

// The numbers a value of a number type holds, for its range.
std::vector<float> numbersOf(std::int32_t value) { return {float(value)}; }
std::vector<float> numbersOf(float value) { return {value}; }
std::vector<float> numbersOf(const fpVector2& value) { return {value.x, value.y}; }
std::vector<float> numbersOf(const fpVector3& value) { return {value.x, value.y, value.z}; }
std::vector<float> numbersOf(const fpRect& value) { return {value.x, value.y, value.w, value.h}; }

// Why the text is no value the setting can hold as the alternative `shape` holds, as the
// words that follow "it" ("is outside 0 to 1"), or an empty text: a number must parse whole
// with every number in the setting's range, and a text must be well-formed and stay on one
// line (a control byte or a line feed in a saved file would reach every later start). A C
// string value is built into the program; no text replaces it.
std::string refusalOf(const SettingsHandler::Setting& record, const SettingValue& shape, const std::string& text) {
    return std::visit(
        [&](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return escapeWithinLine(text) == text ? "" : "is no well-formed text of printable characters";
            } else if constexpr (std::is_same_v<T, const char*>) {
                return "is built into the program";
            } else {
                T parsed;
                if (!parseWholeText(text, parsed)) return std::string("is not ") + wholeTextForm<T>();
                for (const float number : numbersOf(parsed))
                    if (!(number >= record.lowest && number <= record.highest))
                        return "is outside " + settingTextForm(record.lowest) + " to " +
                               settingTextForm(record.highest);
                return {};
            }
        },
        shape);
}

// What is wrong with a `set` of the key to the text, or an empty text.
std::string setCommandFault(const SettingsHandler& handler, const std::string& key, const std::string& text) {
    const auto found = handler.settings().find(key);
    if (found == handler.settings().end() || !found->second.DefaultValue.isSet)
        return "set: there is no setting '" + escapeWithinLine(key) + "'";
    const std::string refusal = refusalOf(found->second, found->second.DefaultValue.value, text);
    if (refusal.empty()) return {};
    return "set: '" + escapeWithinLine(text) + "' is no value the setting '" + key + "' can hold (it " + refusal +
           "); it keeps " + escapeWithinLine(settingTextForm(found->second.Value.value));
}

// Parses the whole text into the alternative the value holds when refusalOf takes it;
// otherwise, and for a C string value, which no file sets, the value stays as it was.
// Returns why the text was not taken, or an empty text.
std::string assignText(SettingsHandler::Setting& record, const std::string& text) {
    if (std::holds_alternative<const char*>(record.Value.value)) return {};
    std::string refusal = refusalOf(record, record.Value.value, text);
    if (!refusal.empty()) return refusal;
    std::visit(
        [&text](auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>)
                held = text;
            else if constexpr (!std::is_same_v<T, const char*>)
                parseWholeText(text, held);
        },
        record.Value.value);
    return {};
}

} // namespace

SettingsHandler::SettingsHandler() : m_settings(kInitialBuckets) {
    m_settings.max_load_factor(1.0f);
    registerCommand("set", 2, [](const std::vector<std::string>& arguments) {
        if (!SettingsHandler::exists()) return;
        SettingsHandler& handler = SettingsHandler::instance();
        // A refused value is never set, so it is never saved over the player's own either.
        const auto found = handler.settings().find(arguments[0]);
        const bool declared = found != handler.settings().end() && found->second.DefaultValue.isSet;
        const std::string fault = setCommandFault(handler, arguments[0], arguments[1]);
        if (!fault.empty()) LogHandler::log(LogHandler::Warning, LogSource, fault);
        if (fault.empty() || !declared) handler.setValue(arguments[0], arguments[1]);
    });
}

SettingsHandler::~SettingsHandler() = default;

void SettingsHandler::declare(const std::string& key, const std::string& description, const SettingValue& value,
                              std::uint32_t persistence, std::int32_t visibility) {
    Setting& declared = record(key);
    declared.Value = value;
    declared.DefaultValue = value;
    declared.Description = description;
    declared.Persistence = persistence;
    declared.Visibility = visibility;
    refreshReads(declared);
}

void SettingsHandler::setValue(const std::string& key, const SettingValue& value) {
    Setting& changed = record(key);
    const OptionalSettingValue previous = changed.Value;
    changed.Value = value;
    refreshReads(changed);
    m_changed.fire(key, previous, changed);
}

void SettingsHandler::limitRange(const std::string& key, float lowest, float highest) {
    Setting& limited = record(key);
    limited.lowest = lowest;
    limited.highest = highest;
}

void SettingsHandler::correctValue(const std::string& key, const SettingValue& value) {
    Setting& corrected = record(key);
    corrected.Value = value;
    refreshReads(corrected);
}

std::string SettingsHandler::takeString(const std::string& key) {
    std::string text = getString(key);
    const SettingValue defaultValue = setting(key).DefaultValue.value;
    setValue(key, defaultValue);
    return text;
}

bool SettingsHandler::valueEquals(const std::string& key, const std::string& text) const {
    const auto found = m_settings.find(key);
    if (found == m_settings.end()) return false;
    const OptionalSettingValue& current = found->second.Value;
    if (!current.isSet) return text.empty();
    return std::visit(
        [&text](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                return std::atoi(text.c_str()) == held;
            } else if constexpr (std::is_same_v<T, const char*>) {
                return false;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return text == held;
            } else {
                T parsed;
                return parseWholeText(text, parsed) && parsed == held;
            }
        },
        current.value);
}

const SettingsHandler::Setting& SettingsHandler::setting(const std::string& key) const {
    const auto found = m_settings.find(key);
    return found == m_settings.end() ? unknownSetting() : found->second;
}

void SettingsHandler::resetToDefaults(std::uint32_t mask) {
    for (auto& entry : m_settings) {
        if (!(entry.second.Persistence & mask)) continue;
        entry.second.Value = entry.second.DefaultValue;
        refreshReads(entry.second);
    }
}

void SettingsHandler::loadDefinitions(const std::string& path) {
    try {
        pt::ptree tree;
        readXml(path, tree, FileLocation::GameData);
        for (const auto& child : tree.get_child("Settings")) {
            if (child.first != "Setting") continue;
            const pt::ptree& attributes = child.second.get_child("<xmlattr>");
            const auto key = attributes.get<std::string>("Key");
            const auto description = attributes.get<std::string>("Description");
            const auto type = attributes.get<std::string>("Type");
            const std::uint32_t persistence = persistenceOf(attributes.get<std::string>("Persistence"));
            const std::int32_t visibility = visibilityOf(attributes.get<std::string>("Visibility"));
            SettingValue value;
            if (type == "int")
                value = declaredDefault<std::int32_t>(attributes, type);
            else if (type == "float")
                value = declaredDefault<float>(attributes, type);
            else if (type == "bool")
                value = std::int32_t(isTrue(attributes.get<std::string>("DefaultValue")) ? 1 : 0);
            else if (type == "string")
                value = attributes.get<std::string>("DefaultValue");
            else if (type == "vec2")
                value = declaredDefault<fpVector2>(attributes, type);
            else if (type == "vec3")
                value = declaredDefault<fpVector3>(attributes, type);
            else
                continue;
            declare(key, description, value, persistence, visibility);
            // A switch is off or on: the set command and the value files take 0 and 1 alone.
            if (type == "bool") limitRange(key, 0.0f, 1.0f);
        }
    } catch (const std::exception& error) {
        throw CheckReleaseError("Could not read settings definition " + path + ", reason: " + error.what());
    }
}

bool SettingsHandler::readValues(const std::string& path, std::uint32_t mask, std::string* error) {
    try {
        pt::ptree tree;
        if (readXml(path, tree, FileLocation::User) == 0) return false;
        for (const auto& child : tree.get_child("Settings")) {
            const pt::ptree& attributes = child.second.get_child("<xmlattr>");
            const auto found = m_settings.find(attributes.get<std::string>("Key"));
            if (found == m_settings.end() || !(found->second.Persistence & mask)) continue;
            const auto text = attributes.get<std::string>("Value");
            if (const std::string refused = assignText(found->second, text); !refused.empty()) {
                const std::string warning = resolvePath(path, FileLocation::User) + ": " + found->first + " \"" +
                                            escapeWithinLine(text) + "\" " + refused + "; it keeps " +
                                            escapeWithinLine(settingTextForm(found->second.Value.value));
                // A claim's profile is read when the session loads and again when the claim is
                // chosen: its value is told once.
                if (m_toldRefusals.insert(warning).second) LogHandler::log(LogHandler::Warning, LogSource, warning);
            }
            refreshReads(found->second);
        }
        return true;
    } catch (const std::exception& fault) {
        if (error) *error = fault.what();
        return false;
    }
}

bool SettingsHandler::writeValues(const std::string& path, std::uint32_t mask, std::string* error) {
    return writeValueText(path, formatValues(mask), mask, error);
}

std::string SettingsHandler::formatValues(std::uint32_t mask) const {
    pt::ptree tree;
    pt::ptree& root = tree.add_child("Settings", pt::ptree());
    for (const auto& [key, record] : m_settings) {
        if (!(record.Persistence & mask)) continue;
        std::string value;
        std::string defaultValue;
        convertSetting(record.Value.value, value);
        convertSetting(record.DefaultValue.value, defaultValue);
        if (value == defaultValue) continue;
        pt::ptree& element = root.add_child("Setting", pt::ptree());
        element.put("<xmlattr>.Key", key);
        element.put("<xmlattr>.Value", value);
    }
    return formatValueTree(tree);
}

bool SettingsHandler::writeValueText(const std::string& path, const std::string& text, std::uint32_t mask,
                                     std::string* error) {
    if (mask == SettingProfile)
        return writeBackedUpFile(path, text.data(), text.size(), &valueFileReads, error, FolderInPlace::Kept,
                                 MaxUserXmlSize);
    return writeFile(path, text.data(), text.size(), 0u, error);
}

bool SettingsHandler::writeValueInto(const std::string& path, const std::string& key, const std::string& text,
                                     std::string* error) {
    pt::ptree kept;
    loadBackedUpFile(
        path, [&kept](const ByteArray& data, std::size_t size) { return readValueFile(data, size, kept); },
        FolderInPlace::Kept, MaxUserXmlSize);
    pt::ptree tree;
    pt::ptree& root = tree.add_child("Settings", pt::ptree());
    if (const auto settings = kept.get_child_optional("Settings"))
        for (const auto& child : *settings)
            if (child.second.get<std::string>("<xmlattr>.Key") != key) root.push_back(child);
    pt::ptree& element = root.add_child("Setting", pt::ptree());
    element.put("<xmlattr>.Key", key);
    element.put("<xmlattr>.Value", text);
    return writeValueText(path, formatValueTree(tree), SettingProfile, error);
}

bool SettingsHandler::saveUserSettings(std::string* error) {
    return writeValues("settings.xml", SettingPersistent | SettingPermanent, error);
}

void SettingsHandler::loadProfileSettings(const std::string& path) {
    resetToDefaults(SettingProfile);
    for (const std::string& file : {path, path + ".backup"}) {
        std::string error;
        if (readValues(file, SettingProfile, &error)) return;
        if (error.empty()) continue;
        // A file is moved aside at once, with the one warning that says why: the next write
        // would otherwise move it aside, saying so a second time. A folder stays (its writes
        // fail, saying so).
        if (isUserFolder(file))
            LogHandler::log(LogHandler::Warning, LogSource,
                            "The profile settings " + resolvePath(file, FileLocation::User) + " cannot be read (" +
                                error + ")");
        else
            moveAsideAsCorrupt(file, "cannot be read (" + error + ")");
    }
}

} // namespace zor
