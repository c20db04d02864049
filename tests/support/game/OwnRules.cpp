/*
 * Checks that a simulator plays the program's own game. playsOwnRulesOnly compares the simulator's
 * rule types, in order, with those of ownSimulationRules. OwnGameCheck runs every check and joins
 * what fails into one message: the rules, the level source's and script simulator's dynamic types,
 * a debug start, debug flags that are on, settings off their declarations, and changed
 * definitions. The settings file is read once per program into a static list, and each declared
 * default is compared with the handler's by text form. Types are named by their demangled names.
 */
#include "tests/support/game/OwnRules.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/simulation/LevelSource.h"
#include "game/simulation/PlayStart.h"
#include "game/simulation/SimulationRules.h"
#include "game/simulation/Simulator.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/core/text/TextUtils.h"

#include <boost/property_tree/ptree.hpp>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zor::test {

namespace {

constexpr const char* DeclaredSettingsFile = "Definitions/settings.xml";
// Keys that start with this are front-end requests; they are not held to their default even when
// their persistence is temporary.
constexpr const char* FrontEndSection = "Menus.";

// Demangles through the C++ ABI, which returns a malloc'd buffer that the unique_ptr hands to
// std::free; on a nonzero status or a null result the raw mangled name is returned.
std::string readableName(const std::type_index& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// One Setting element of the settings file, brought to the form the handler's values are compared
// in.
struct DeclaredSetting {
    std::string key;
    // The default's text form as the handler keeps it; empty when the file's text does not
    // read as its type (the handler refuses the file then).
    std::string defaultText;
    // Kept by no file, and written by nothing in play: at its default in the program's game.
    bool neverSet = false;
};

// Brings a declared default to the handler's text form, so that two spellings of one value compare
// equal: as floats, "1.50" and "1.5" both become the text form of 1.5. Strings pass unchanged.
// Bools go through isTrue and never fail, so any text becomes 1 or 0. A type not listed here, or
// text that does not read whole, gives the empty string.
std::string textFormOf(const std::string& type, const std::string& text) {
    if (type == "string") return text;
    if (type == "bool") return settingTextForm(std::int32_t(isTrue(text) ? 1 : 0));
    SettingValue value;
    bool read = false;
    if (type == "int") {
        std::int32_t number = 0;
        read = parseWholeText(text, number);
        value = number;
    } else if (type == "float") {
        float number = 0.0f;
        read = parseWholeText(text, number);
        value = number;
    } else if (type == "vec2") {
        fpVector2 vector;
        read = parseWholeText(text, vector);
        value = vector;
    } else if (type == "vec3") {
        fpVector3 vector;
        read = parseWholeText(text, vector);
        value = vector;
    }
    return read ? settingTextForm(value) : std::string();
}

// The game data's declarations, read once for the program.
const std::vector<DeclaredSetting>& declaredSettings() {
    // The function-local static runs the lambda only on the first call. ptree's get_child and get
    // throw when the Settings node, an attribute list or an attribute is missing, so a malformed
    // file throws from here.
    static const std::vector<DeclaredSetting> declared = [] {
        boost::property_tree::ptree tree;
        readXml(DeclaredSettingsFile, tree, FileLocation::GameData);
        std::vector<DeclaredSetting> settings;
        for (const auto& [element, setting] : tree.get_child("Settings")) {
            // Other children of Settings, such as comments, are skipped.
            if (element != "Setting") continue;
            const boost::property_tree::ptree& attributes = setting.get_child("<xmlattr>");
            const auto key = attributes.get<std::string>("Key");
            // The front end's requests, which the end of the game makes.
            const bool frontEndRequest = key.rfind(FrontEndSection, 0) == 0;
            // neverSet is marked only for temporary settings outside the front-end section.
            settings.push_back(
                {key, textFormOf(attributes.get<std::string>("Type"), attributes.get<std::string>("DefaultValue")),
                 attributes.get<std::string>("Persistence") == "temporary" && !frontEndRequest});
        }
        return settings;
    }();
    return declared;
}

// Each setting the game data declares, as it declares it; empty when all are.
std::string settingsChanged() {
    std::ostringstream found;
    const SettingsHandler& handler = SettingsHandler::instance();
    for (const DeclaredSetting& declared : declaredSettings()) {
        const SettingsHandler::Setting& setting = handler.setting(declared.key);
        const std::string defaultText = settingTextForm(setting.DefaultValue.value);
        if (!setting.DefaultValue.isSet || defaultText != declared.defaultText)
            found << " " << declared.key << " declared with " << defaultText;
        else if (declared.neverSet && setting.Value.isSet && settingTextForm(setting.Value.value) != defaultText)
            found << " " << declared.key << " set to " << settingTextForm(setting.Value.value);
    }
    return found.str();
}

// Lists " category name" for each declared toggle whose flag is found and reads as on; a toggle
// with no registered flag counts as off.
std::string debugFlagsOn() {
    std::string on;
    for (const DebugToggle& toggle : declaredDebugToggles())
        if (const DebugFlag* flag = findDebugFlag(toggle.category, toggle.name); flag && flag->load())
            on += " " + toggle.category + " " + toggle.name;
    return on;
}

} // namespace

::testing::AssertionResult playsOwnRulesOnly(const Simulator& simulator) {
    // The two lists are compared position by position, so the same rules in another order also
    // fail. A size difference fails first, without naming any type.
    const std::vector<std::type_index> own = ruleTypes(ownSimulationRules());
    const std::vector<std::type_index> played = simulator.ruleTypes();
    if (played.size() != own.size()) return ::testing::AssertionFailure() << "the game plays another set of rules";
    for (std::size_t rule = 0; rule < own.size(); ++rule)
        if (played[rule] != own[rule])
            return ::testing::AssertionFailure() << "the game plays " << readableName(played[rule]) << " in place of "
                                                 << readableName(own[rule]);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult OwnGameCheck::operator()(Simulator& simulator, const LevelSource* levels,
                                                    const PlayStart& start) const {
    std::vector<std::string> found;
    // No check stops the others, so a single failure names every difference at once.
    if (const ::testing::AssertionResult rules = playsOwnRulesOnly(simulator); !rules) found.push_back(rules.message());
    // typeid on the dereferenced pointer gives its dynamic type, so a subclass of LevelSource
    // fails as well. A null pointer means the game's own levels and passes.
    if (levels && typeid(*levels) != typeid(LevelSource))
        found.push_back("the levels come from " + readableName(typeid(*levels)));
    const ScriptSimulator& scripts = simulator.scriptSimulator();
    if (typeid(scripts) != typeid(LevelScriptSimulator))
        found.push_back("the level scripts run in " + readableName(typeid(scripts)));
    // A new-game request counts as a debug request here, just like a debug setting.
    if (start.hasDebugSetting() || start.newGame) found.push_back("the game started with a debug request");
    if (const std::string on = debugFlagsOn(); !on.empty()) found.push_back("debug flags on:" + on);
    if (const std::string settings = settingsChanged(); !settings.empty())
        found.push_back(std::string("settings not as ") + DeclaredSettingsFile + " declares them:" + settings);
    if (const std::string definitions = m_definitions.changes(); !definitions.empty())
        found.push_back("definitions changed: " + definitions);
    if (found.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // The parts are joined as "a; b; c".
    for (std::size_t part = 0; part < found.size(); ++part) failure << (part == 0 ? "" : "; ") << found[part];
    return failure;
}

} // namespace zor::test
