/*
 * Holds the local achievement definitions and progress. define() builds counters and achievements
 * from the decoded achievements file, loadProgress() replays a saved progress.xml through the same
 * unlock and updateCounter paths the game uses, and saveProgress() writes it back, checking the
 * bytes with the same parseProgress that loading uses. Counters and achievements live in unordered
 * maps keyed by name, with first-definition-order vectors of pointers into them; those pointers
 * stay valid because unordered_map elements keep their address on rehash and nothing here erases
 * an entry. Changes fire one of four event lists, and the free functions at the end all forward to
 * the single static store.
 */
#include "Framework/store/AchievementStore.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/BackedUpFile.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/core/xml/XmlTree.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <limits>
#include <sstream>

namespace zor {

namespace pt = boost::property_tree;

namespace {

constexpr const char* kLogSource = "Achievements";

// Whether the bytes are a progress file with both of its lists; the parsed file goes to
// `tree` only then.
FileVerdict parseProgress(const ByteArray& data, std::size_t size, pt::ptree& tree) {
    pt::ptree parsed;
    try {
        // The view covers exactly `size` bytes, so the buffer needs no terminating zero.
        parseXmlTree(std::string_view(reinterpret_cast<const char*>(data.get()), size), parsed,
                     AchievementStore::ProgressFileName, FileLocation::User);
    } catch (const pt::ptree_error& error) {
        // A parse error becomes a refusing verdict, so the caller gets a reason instead of an
        // exception.
        return FileVerdict::refused(error.what());
    }
    // These are dotted paths: "Progress.Unlocked" is the Unlocked child of the root Progress
    // element, which applyProgress then takes for granted.
    for (const char* list : {"Progress.Unlocked", "Progress.Counters"})
        if (!parsed.get_child_optional(list)) return FileVerdict::refused(std::string("it has no ") + list);
    tree.swap(parsed);
    return true;
}

} // namespace

void AchievementStore::init() {
    loadDefinitions();
    // Without a settings handler the store stays disabled: nothing is loaded and saveProgress
    // writes nothing.
    m_enabled = SettingsHandler::exists() && SettingsHandler::instance().getBool(EnabledSetting);
    if (m_enabled) loadProgress();
}

void AchievementStore::loadDefinitions() {
    ByteArray bytes;
    const std::size_t size = readFile(bytes, AchievementFileName, FileLocation::GameData, false);
    // A size of 0 defines nothing and leaves any earlier definitions in place.
    if (size == 0) return;
    AchievementFile file;
    try {
        // Decoded into a local first, so a damaged file throws before define touches the store.
        file = decodeAchievementFile(bytes.get(), size);
    } catch (const CheckReleaseError& error) {
        // Rethrown with the file name, so the message says which file failed.
        throw CheckReleaseError(std::string("Could not load achievements from file '") + AchievementFileName +
                                "', reason: " + error.what());
    }
    define(file);
}

void AchievementStore::define(const AchievementFile& file) {
    for (const AchievementFile::Counter& definition : file.counters) {
        AchievementCounter& counter = counterEntry(definition.name);
        // Redefining an existing counter resets its value and links too, e.g. on a second
        // loadDefinitions.
        counter.value = 0;
        counter.mode = definition.mode;
        counter.quiet = false;
        counter.storeStat = definition.storeStat;
        counter.achievements.clear();
    }
    for (const AchievementFile::Entry& definition : file.achievements) {
        Achievement& achievement = achievementEntry(definition.name);
        // A counter not listed in the file is made here through counterEntry, with the default add
        // mode.
        achievement.counter = &counterEntry(definition.counter);
        achievement.threshold = definition.threshold;
        achievement.unlocked = false;
    }
    // Linked last, so that an achievement defined twice joins only its final counter, once.
    for (AchievementCounter* counter : m_counterOrder) counter->achievements.clear();
    // Example: achievement A listed first on counter X and again on Y reaches only Y's list, once,
    // since achievementEntry returns the same entry both times and X's list was cleared.
    for (Achievement* achievement : m_achievementOrder) achievement->counter->achievements.push_back(achievement);
}

void AchievementStore::loadProgress() {
    pt::ptree tree;
    const BackedUpLoad load = loadBackedUpFile(
        ProgressFileName, [&tree](const ByteArray& data, std::size_t size) { return parseProgress(data, size, tree); },
        FolderInPlace::Kept, MaxUserXmlSize);
    if (load.source == BackedUpLoad::Backup)
        LogHandler::log(LogHandler::Warning, kLogSource,
                        std::string(ProgressFileName) + " could not be read; the progress of its backup is used");
    else if (load.lost())
        LogHandler::log(LogHandler::Warning, kLogSource,
                        std::string(ProgressFileName) + " and its backup could not be read; they are kept aside");
    // With no file read, every counter keeps the 0 that define gave it.
    if (load.source == BackedUpLoad::None) return;
    // Names the file that actually supplied the tree, so warnings point at the backup when it was
    // used.
    const std::string read = load.source == BackedUpLoad::Main ? ProgressFileName
                                                               : std::string(ProgressFileName) + ".backup";
    applyProgress(tree, resolvePath(read, FileLocation::User));
}

void AchievementStore::applyProgress(const pt::ptree& tree, const std::string& path) {
    // get_child would throw on a missing child, but parseProgress refused every tree lacking
    // either list.
    const pt::ptree& progress = tree.get_child("Progress");

    // Children are taken by their element names, never as paths, so names with dots stay whole.
    for (const auto& [name, element] : progress.get_child("Unlocked")) {
        const auto found = m_achievements.find(name);
        // Unknown names are skipped, so they vanish at the next save; a known one fires its unlock
        // event even when already unlocked.
        if (found != m_achievements.end()) unlock(found->second);
    }
    for (const auto& [name, element] : progress.get_child("Counters")) {
        const auto found = m_counters.find(name);
        if (found == m_counters.end()) continue;
        // Read as 64 bits so that, e.g., 3000000000 still parses and is then refused by the range
        // check with its number in the warning.
        const boost::optional<std::int64_t> value = element.get_value_optional<std::int64_t>();
        if (!value) {
            LogHandler::log(LogHandler::Warning, kLogSource,
                            path + ": counter " + name + " \"" + escapeNonPrintable(element.data()) +
                                "\" is no number; it keeps " + std::to_string(found->second.value));
            continue;
        }
        // Counters count what was done, from 0 up: a negative one would have to be made good
        // before an achievement could unlock.
        constexpr std::int64_t Highest = HighestCounter;
        if (*value < 0 || *value > Highest) {
            LogHandler::log(LogHandler::Warning, kLogSource,
                            path + ": counter " + name + " " + std::to_string(*value) + " is outside 0 to " +
                                std::to_string(Highest) + "; it keeps " + std::to_string(found->second.value));
            continue;
        }
        const std::int32_t mode = found->second.mode;
        // Any mode but add or maximum counts as fixed and is set outright; an add counter, still
        // at 0 after define, gains the saved value, e.g. 0 + 5 gives 5.
        const bool fixed = mode != AchievementCounterAdd && mode != AchievementCounterMaximum;
        // The narrowing is exact, since the value passed the range check.
        updateCounter(std::int32_t(*value), fixed, name);
    }
}

void AchievementStore::saveProgress() {
    if (m_enabled) {
        pt::ptree tree;
        pt::ptree& progress = tree.add_child("Progress", pt::ptree());
        pt::ptree& unlocked = progress.add_child("Unlocked", pt::ptree());
        for (const Achievement* achievement : m_achievementOrder)
            if (achievement->unlocked) unlocked.push_back({achievement->name, pt::ptree()});
        pt::ptree& counters = progress.add_child("Counters", pt::ptree());
        for (const AchievementCounter* counter : m_counterOrder)
            if (!counter->quiet) counters.push_back({counter->name, pt::ptree(std::to_string(counter->value))});

        std::ostringstream text;
        pt::write_xml(text, tree, pt::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
        const std::string bytes = text.str();
        pt::ptree check;
        std::string error;
        // The check parses the bytes into a throwaway tree, applying the same rules that loading
        // applies.
        if (!writeBackedUpFile(
                ProgressFileName, bytes.data(), bytes.size(),
                [&check](const ByteArray& data, std::size_t size) { return parseProgress(data, size, check); }, &error,
                FolderInPlace::Kept, MaxUserXmlSize))
            LogHandler::log(LogHandler::Warning, kLogSource, "Could not write the progress file: " + error);
    }
    // Fired also when disabled or when the write failed, so listeners hear of every call.
    m_saved.fireNoArgs();
}

void AchievementStore::updateCounter(std::int32_t value, bool set, const std::string& name) {
    AchievementCounter& counter = counterEntry(name);
    const std::int32_t old = counter.value;
    // Held within what a progress file keeps: a count that wrapped, or went below 0, would
    // be refused at the next start and the whole count lost.
    if (set) {
        // A set is clamped too, so a negative set stores 0.
        counter.value = std::clamp(value, 0, HighestCounter);
    } else if (counter.mode == AchievementCounterAdd) {
        // Summed in 64 bits: 2147483647 + 1 clamps to 2147483647 instead of wrapping, and 3 +
        // (-10) stops at 0.
        counter.value = std::int32_t(std::clamp<std::int64_t>(std::int64_t(old) + value, 0, HighestCounter));
    } else if (counter.mode == AchievementCounterMaximum) {
        // A fixed counter updated without set falls through every branch and keeps its value.
        counter.value = std::max(old, value);
    }
    // No change means no events, e.g. a maximum counter at 10 given 7.
    if (counter.value == old) return;

    // By index: a listener may raise other counters meanwhile.
    for (std::size_t i = 0; i < counter.achievements.size(); ++i) {
        Achievement* achievement = counter.achievements[i];
        // Achievements already unlocked get neither an unlock nor a progress event.
        if (achievement->unlocked) continue;
        if (counter.value >= achievement->threshold) unlock(*achievement);
        // Fires after any unlock, and also for achievements still below their threshold.
        if (!counter.quiet) m_progress.fire(achievement);
    }
}

void AchievementStore::unlock(const std::string& name) {
    Achievement* achievement = findAchievement(name);
    // Guarded, so an unknown name or a second unlock fires nothing.
    if (achievement && !achievement->unlocked) unlock(*achievement);
}

void AchievementStore::unlock(Achievement& achievement) {
    achievement.unlocked = true;
    m_unlocked.fire(&achievement);
}

void AchievementStore::reset() {
    // Set directly, not through updateCounter, so no progress or unlock events fire; only the save
    // and the reset event follow.
    for (AchievementCounter* counter : m_counterOrder) counter->value = 0;
    for (Achievement* achievement : m_achievementOrder) achievement->unlocked = false;
    saveProgress();
    m_reset.fireNoArgs();
}

Achievement* AchievementStore::findAchievement(const std::string& name) {
    const auto found = m_achievements.find(name);
    return found == m_achievements.end() ? nullptr : &found->second;
}

AchievementCounter* AchievementStore::findCounter(const std::string& name) {
    const auto found = m_counters.find(name);
    return found == m_counters.end() ? nullptr : &found->second;
}

AchievementCounter& AchievementStore::counterEntry(const std::string& name) {
    // A default entry is made only for a new name, whose pointer is then recorded once, keeping
    // the order of first definition.
    const auto [entry, added] = m_counters.try_emplace(name);
    if (added) {
        entry->second.name = name;
        m_counterOrder.push_back(&entry->second);
    }
    return entry->second;
}

Achievement& AchievementStore::achievementEntry(const std::string& name) {
    const auto [entry, added] = m_achievements.try_emplace(name);
    if (added) {
        entry->second.name = name;
        m_achievementOrder.push_back(&entry->second);
    }
    return entry->second;
}

AchievementStore& localAchievements() {
    // A function-local static, built on its first use.
    static AchievementStore store;
    return store;
}

void initLocalAchievements() { localAchievements().init(); }
void loadAchievementDefinitions() { localAchievements().loadDefinitions(); }
void loadAchievementProgress() { localAchievements().loadProgress(); }
void saveAchievementProgress() { localAchievements().saveProgress(); }
void updateAchievementCounter(std::int32_t value, bool set, const std::string& name) {
    localAchievements().updateCounter(value, set, name);
}
void unlockAchievement(const std::string& name) { localAchievements().unlock(name); }
Achievement* findAchievement(const std::string& name) { return localAchievements().findAchievement(name); }
bool hasAchievementCounter(const std::string& name) { return localAchievements().hasCounter(name); }
void resetAchievements() { localAchievements().reset(); }

} // namespace zor
