/*
 * Connects the controls and gamepad mapping files to the input state. loadUserControls registers a
 * fresh ConfigFile with the InputState and loads it. It then reads the default controls to learn
 * the known actions, binds the player's entries that name those actions, and restores default
 * bindings for any action left unbound. installDefaultControls writes the defaults as the player's
 * file and then goes through loadUserControls, binding the defaults directly when the write fails.
 * Gamepad mappings live in a file-local shared pointer, set by loadGamepadMappings and read by the
 * lookups, which find nothing until it has run.
 */
#include "Framework/input/InputConfig.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/input/InputState.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <set>
#include <vector>

namespace zor {
namespace {

// Replaced by each loadGamepadMappings call; a caller still holding the previous pointer from
// gamepadMappings keeps the old file.
std::shared_ptr<ConfigFile> g_gamepadMappings;

// The skipped bindings of one file, told in one warning: a file of thousands of bad lines
// must not hold up the start with a warning each.
class SkippedBindings {
public:
    void add(std::size_t index, const std::string& reason) {
        if (m_count++ < ShownCount)
            m_shown += (m_shown.empty() ? "" : "; ") + ("line " + std::to_string(index + 1) + ": " + reason);
    }

    void log(const ConfigFile& file) const {
        if (m_count == 0) return;
        LogHandler::log(LogHandler::Warning, "input",
                        file.path() + ": " + std::to_string(m_count) + (m_count == 1 ? " binding" : " bindings") +
                            " skipped (" + m_shown + (m_count > ShownCount ? "; ..." : "") + ")");
    }

private:
    static constexpr std::size_t ShownCount = 3;
    std::size_t m_count = 0;
    std::string m_shown;
};

// The game's own controls, whose entries name every action there is.
ConfigFile defaultControls() {
    // A default file that yields no lines gives actionsOf an empty set, which loadUserControls
    // takes to mean every name is accepted.
    ConfigFile defaults(InputConfigFiles::DefaultControls);
    readLines(defaults.path(), defaults.lines(), FileLocation::GameData, false);
    return defaults;
}

std::set<std::string> actionsOf(const ConfigFile& controls) {
    std::set<std::string> actions;
    std::string name;
    std::string value;
    // getEntry already leaves out comments, malformed lines and the "version" line, and the set
    // keeps one copy of a name that appears on several lines.
    for (std::size_t index = 0; index < controls.lines().size(); ++index)
        if (controls.getEntry(index, name, value)) actions.insert(name);
    return actions;
}

// Why a line that is no entry is skipped, or an empty text for one skipped quietly: blank
// lines and comments.
std::string skippedLineReason(const std::string& line) {
    // This is only asked about lines getEntry turned down. A line with exactly one '=' that was
    // still turned down is the "version" line, as in "version = 3", so it gets no reason and is
    // skipped without a warning.
    if (ConfigFile::isComment(line) || boost::trim_copy(line).empty()) return {};
    const std::size_t equals = std::count(line.begin(), line.end(), '=');
    if (equals > 1) return "more than one '='";
    if (equals == 0) return "no '=' between an action and its inputs";
    return {};
}

// A cut or edited player file must not leave a button without keys: "accept" alone
// decides whether the game gets past its first screen.
void bindMissingDefaults(const ConfigFile& controls, const ConfigFile& defaults, const std::set<std::string>& bound,
                         InputState& input) {
    std::vector<std::string> restored;
    for (std::size_t index = 0; index < defaults.lines().size(); ++index) {
        std::string name;
        std::string value;
        // `bound` is never updated here, so an action named on several default lines gets the
        // bindings of all of them.
        if (!defaults.getEntry(index, name, value) || bound.count(name)) continue;
        std::vector<std::string> bindings;
        boost::split(bindings, value, boost::is_any_of(","));
        bool any = false;
        for (std::string& binding : bindings) {
            boost::trim(binding);
            // A default binding that fails is dropped without a message, and an action is reported
            // only when at least one of its bindings took.
            if (!binding.empty() && input.bind(name, binding)) any = true;
        }
        // The check keeps each name once in the warning, listed in the order the defaults file
        // first restores it.
        if (any && std::find(restored.begin(), restored.end(), name) == restored.end()) restored.push_back(name);
    }
    if (restored.empty()) return;
    std::string names;
    for (const std::string& name : restored) names += (names.empty() ? "" : ", ") + name;
    LogHandler::log(LogHandler::Warning, "input",
                    controls.path() + " binds nothing to " + names + "; those keep their default controls");
}

} // namespace

std::set<std::string> applyControls(const ConfigFile& controls, InputState& input,
                                    const std::set<std::string>* actions) {
    // Only names with at least one successful binding go in. An entry like "jump =" or one whose
    // every input is unknown leaves the action unbound, so loadUserControls restores its defaults.
    std::set<std::string> bound;
    SkippedBindings skipped;
    const std::vector<std::string>& lines = controls.lines();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string name;
        std::string value;
        if (!controls.getEntry(index, name, value)) {
            if (const std::string reason = skippedLineReason(lines[index]); !reason.empty()) skipped.add(index, reason);
            continue;
        }
        if (actions && !actions->count(name)) {
            skipped.add(index, "unknown action '" + name + "'");
            continue;
        }
        std::vector<std::string> bindings;
        boost::split(bindings, value, boost::is_any_of(","));
        for (std::string& binding : bindings) {
            boost::trim(binding);
            // Empty pieces, as in "a,,b" or a trailing comma, are dropped without a warning.
            if (binding.empty()) continue;
            // bind only adds to what the input state already holds, since nothing here clears
            // earlier bindings.
            if (input.bind(name, binding))
                bound.insert(name);
            else
                skipped.add(index, "unknown input '" + binding + "'");
        }
    }
    skipped.log(controls);
    return bound;
}

bool loadUserControls(InputState& input) {
    auto controls = std::make_shared<ConfigFile>(InputConfigFiles::UserControls);
    // The file is registered before loading, so the input state holds it even when load fails and
    // this returns false.
    input.setControlsConfig(controls);
    if (!controls->load()) return false;
    const ConfigFile defaults = defaultControls();
    const std::set<std::string> actions = actionsOf(defaults);
    // Without the game's own file every name counts as an action, as it did before.
    const std::set<std::string> bound = applyControls(*controls, input, actions.empty() ? nullptr : &actions);
    bindMissingDefaults(*controls, defaults, bound, input);
    return true;
}

void installDefaultControls(InputState& input) {
    auto controls = std::make_shared<ConfigFile>(InputConfigFiles::UserControls);
    input.setControlsConfig(controls);
    // loadDefault throws when the default file is missing, before anything is written or bound.
    controls->loadDefault(InputConfigFiles::DefaultControls);
    if (!controls->save()) {
        // An unwritable user folder must not leave the game without controls.
        LogHandler::log(LogHandler::Warning, "input",
                        std::string("Could not write ") + InputConfigFiles::UserControls +
                            "; playing with the default controls");
        // These are the defaults themselves, so there is no action filter and nothing for
        // bindMissingDefaults to restore.
        applyControls(*controls, input);
        return;
    }
    // Reloading from the written file binds exactly as a normal start does, and it registers a new
    // ConfigFile, replacing the one set above.
    loadUserControls(input);
}

void loadGamepadMappings() {
    g_gamepadMappings = std::make_shared<ConfigFile>(InputConfigFiles::UserGamepads);
    // Any readable, non-empty user file is used as it is. Otherwise the defaults are used in
    // memory even if saving them fails, since the save result is ignored.
    if (g_gamepadMappings->load()) return;
    g_gamepadMappings->loadDefault(InputConfigFiles::DefaultGamepads);
    g_gamepadMappings->save();
}

std::shared_ptr<const ConfigFile> gamepadMappings() {
    return g_gamepadMappings;
}

std::string findGamepadMapping(const ConfigFile& mappings, const std::string& guid) {
    for (const std::string& line : mappings.lines()) {
        // A prefix match over every line, comments included, so an empty GUID returns the first
        // line, if there is one.
        if (line.compare(0, guid.size(), guid) == 0 && line.size() >= guid.size()) return line;
    }
    return {};
}

std::string findGamepadMapping(const std::string& guid) {
    // Returns an empty text when loadGamepadMappings has not yet run.
    return g_gamepadMappings ? findGamepadMapping(*g_gamepadMappings, guid) : std::string();
}

} // namespace zor
