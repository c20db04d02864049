// Starting play: the slot's save, the debug requests of the start, the single-patch debug
// level, and the demo.

#include "game/simulation/Simulator.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/LevelSource.h"
#include "game/simulation/WorldPersistence.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/simulation/quest/QuestTracking.h"
#include "game/simulation/rules/GameRules.h"
#include "game/world/World.h"
#include "game/world/level/LevelDefinition.h"

#include "game/definitions/QuestDefinition.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/core/text/TextUtils.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <utility>

namespace zor {

namespace {

// Source name given to every warning and note that the start functions below log.
constexpr const char* LogSource = "Simulator";
// The respawn level is read for the start level whenever no set level is given; it is put back to
// its default when a load fails or is lost, or when it names no level.
constexpr const char* RespawnLevelKey = "Profile.RespawnLevel";
// Used here only to name the source in the warning of playableStartLevel when a set level names no
// level.
constexpr const char* SetLevelKey = "Debug.SetLevel";
// startDemo starts this quest only when the quest registry holds more than 16 definitions, that is
// at least 17.
constexpr std::int32_t DemoQuestIndex = 16;

// What the debug start gives when the player has less.
const char* const BaseItems[] = {"pickaxe", "pickaxe_pre", "enable_charge_jump", "enable_run"};
// Unlike the base items, jump plates are added on every call: two calls of giveBaseItems leave
// four more plates.
constexpr const char* JumpPlates = "jump_plate";
constexpr std::int32_t JumpPlateCount = 2;

// startDemo writes these counts over the player's, so a count the player had above them is
// lowered; items not listed keep their counts.
const std::pair<const char*, std::int32_t> DemoItems[] = {
    {"pickaxe", 1},          {"pickaxe_pre", 1},     {"reached_deep_vault", 1}, {"enable_tube_deepvault", 1},
    {"enable_run", 1},       {"enable_charge_jump", 1}, {"pickaxe_1", 4},       {"pickaxe_2", 1},
    {"drill", 1},            {"light_1", 2},         {"armor_1", 2},            {"armor_2", 1},
    {"water_1", 2},          {"water_2", 1},         {"pouch_1", 3},            {"experience_shop_1", 1},
    {"reached_quellox", 1},  {"enable_tube_quellox", 1}};

// Gives the setting's default value, not its current one; the respawn key's default serves as the
// town every fallback goes to.
std::string defaultString(const std::string& key) {
    return valueAsString(SettingsHandler::instance().setting(key).DefaultValue);
}

} // namespace

// A non-empty set level wins and is checked as a set level, so a bad one never resets the respawn
// setting. Once a load has reset it, m_respawnLevelReset makes the default be taken at once
// instead of reading the setting.
std::string Simulator::startLevelOf(const PlayStart& start) {
    if (!start.setLevel.empty()) return playableStartLevel(start.setLevel, false);
    const SettingsHandler& settings = SettingsHandler::instance();
    return playableStartLevel(
        m_respawnLevelReset ? defaultString(RespawnLevelKey) : settings.getString(RespawnLevelKey), true);
}

// Gives the level unchanged when it exists; otherwise it warns and gives the default respawn
// level.
std::string Simulator::playableStartLevel(const std::string& level, bool isRespawnLevel) {
    if (levelExists(level)) return level;
    const std::string town = defaultString(RespawnLevelKey);
    // Without a session, the warning names "the profile" instead of the profile file's path.
    const GameSession* slots = session();
    const std::string source =
        !isRespawnLevel ? std::string(SetLevelKey)
                        : std::string(RespawnLevelKey) + " of " +
                              (slots ? resolvePath(slots->currentProfileFileName(), FileLocation::User)
                                     : std::string("the profile"));
    // For example, a respawn level "mine_9" that does not exist gives the warning that
    // Profile.RespawnLevel of the profile file names no level and play starts at the arrival of
    // the town.
    LogHandler::log(LogHandler::Warning, LogSource,
                    source + " names no level: " + quotedLevelName(level) + "; play starts at the arrival of " + town);
    // Mended for good: the next save writes the town.
    if (isRespawnLevel)
        m_mainThreadWork.run([] {
            SettingsHandler& settings = SettingsHandler::instance();
            settings.setValue(RespawnLevelKey, settings.setting(RespawnLevelKey).DefaultValue.value);
        });
    return town;
}

void Simulator::start(const PlayStart& start) {
    // A new game never reads the save, so its result is Skipped and nothing below is reset or
    // checked.
    const WorldPersistence::LoadResult loaded =
        start.newGame ? WorldPersistence::LoadResult::Skipped : m_persistence->loadSave(m_world, session());
    // Failed and Lost both reset the respawn level, through the flag for this start and the
    // setting on the main thread.
    if (loaded == WorldPersistence::LoadResult::Failed || loaded == WorldPersistence::LoadResult::Lost) {
        m_respawnLevelReset = true;
        m_mainThreadWork.run([] {
            SettingsHandler& settings = SettingsHandler::instance();
            settings.setValue(RespawnLevelKey, settings.setting(RespawnLevelKey).DefaultValue.value);
        });
    }
    // Only Lost, where unreadable files were there, also tells the player.
    if (loaded == WorldPersistence::LoadResult::Lost)
        m_mainThreadWork.run([&userInterface = m_userInterface] { userInterface.showSaveLost(); });
    // Only a save that was read can hold a return point naming a level that no longer exists.
    if (loaded == WorldPersistence::LoadResult::Loaded) forgetUnplayableReturnPoint();
    bool patchLevel = false;
    // Saves are switched off for any forced patch, even one whose value is malformed and so is
    // ignored.
    if (!start.forcedPatch.empty()) {
        m_mainThreadWork.run([] { SettingsHandler::instance().setValue("World.DisableSaves", 1); });
        std::vector<std::string> parts;
        splitTokens(start.forcedPatch, ";", parts);
        // "caves;entrance" splits into two parts and builds that patch; "caves" or "a;b;c" only
        // logs the warning.
        if (parts.size() == 2) {
            buildSpecificPatchLevel(parts[0], parts[1]);
            // When the build left no level, the normal start below runs instead.
            patchLevel = m_world.level != nullptr;
        } else {
            LogHandler::log(LogHandler::Warning, LogSource,
                            "Debug.ForceSpecificPatch '" + start.forcedPatch +
                                "' is not '<patch set>;<patch>': the game starts normally, without saves");
        }
    }
    if (!patchLevel) {
        // The start level is requested and built only when no patch level stands.
        requestLevel(startLevelOf(start), StartEntry, fpVector2());
        buildLevel();
    }
    ActorObject* player = m_world.player();
    // The forced position is used only when both coordinates are non-zero: (0, 120) is ignored.
    if (player && start.forcedStartPosition.x != 0.0f && start.forcedStartPosition.y != 0.0f)
        player->setPosition(positionInLevel(start.forcedStartPosition, "Debug.ForceStartPosition"));
    // Base items are given after the level is built, so the player whose water is refilled is the
    // one in that level.
    if (start.giveBaseItems) giveBaseItems();
    // The slot the player chose must be known at the next start, saved or not.
    m_mainThreadWork.run([this] {
        // A session that cannot be written is only logged; the start goes on.
        try {
            m_persistence->saveSession(session());
        } catch (const std::exception& error) {
            LogHandler::log(LogHandler::Warning, LogSource, std::string("The session could not be saved: ") + error.what());
        }
    });
}

void Simulator::forgetUnplayableReturnPoint() {
    PlayerProgress& progress = m_world.saveState.progress;
    // An empty return point, or one naming an existing level, is left as it is.
    if (progress.returnLevel.empty() || levelExists(progress.returnLevel)) return;
    const GameSession* slots = session();
    LogHandler::log(LogHandler::Warning, LogSource,
                    "The return point of " +
                        (slots ? resolvePath(slots->currentSavegameFileName(), FileLocation::User)
                               : std::string("the save")) +
                        " names no level: " + quotedLevelName(progress.returnLevel) +
                        "; it is forgotten and the town's teleporter stays hidden");
    // The level and the position are both cleared, so no half of the return point is left.
    progress.returnLevel.clear();
    progress.returnPosition = fpVector2();
}

fpVector2 Simulator::positionInLevel(const fpVector2& requested, const std::string& what) const {
    // Needs a built level: m_world.level is dereferenced without a check.
    const Level& level = *m_world.level;
    // Each coordinate is kept between 0 and the level's size in pixels minus one, so the player
    // stands on a tile of the level.
    const fpVector2 clamped(std::clamp(requested.x, 0.0f, float(level.width) * TileSize - 1.0f),
                            std::clamp(requested.y, 0.0f, float(level.height) * TileSize - 1.0f));
    if (clamped != requested) {
        std::ostringstream text;
        text << what << " " << requested << " lies outside " << level.name << "; the player starts at " << clamped;
        LogHandler::log(LogHandler::Warning, LogSource, text.str());
    }
    return clamped;
}

void Simulator::giveBaseItems() {
    ItemCountMap& items = m_world.progress.items;
    for (const char* item : BaseItems)
        if (!hasItemAmount(item, items, 1)) ++items.counts[item];
    items.counts[JumpPlates] += JumpPlateCount;
    // Refills the water to the player definition's capacity, if there is a player.
    if (ActorObject* player = m_world.player()) player->water = player->definition().waterCapacity;
    // The empty name stands for items in general.
    m_mainThreadWork.run([&world = m_world] { world.itemGained.fire(std::string()); });
}

void Simulator::buildSpecificPatchLevel(const std::string& patchSetName, const std::string& patchName) {
    // Entities are removed before the build, so they are gone even when the build fails.
    m_world.removeAllEntities();
    try {
        m_world.level = m_levels->buildSpecificPatchLevel(patchSetName, patchName, m_world.random());
    } catch (const std::exception& error) {
        // The build failed and the World has no level: levelStarted is not fired.
        if (!m_world.level) {
            // Nothing to start again: play starts as without the request.
            LogHandler::log(LogHandler::Warning, LogSource,
                            std::string("The patch level could not be built: ") + error.what());
            return;
        }
        // An older level is still set, so it stays and levelStarted is fired for it below.
        LogHandler::log(LogHandler::Warning, LogSource,
                        std::string("The patch level could not be built; the level stays: ") + error.what());
    }
    m_world.levelStarted.fireNoArgs();
}

void Simulator::startDemo() {
    // The normal start runs first; the demo then writes its own quest, money, items and level over
    // it.
    start(takePlayStart(session()));
    m_world.demo = true;
    // The quest may be missing from a shorter list of quests.
    if (std::int32_t(questRegistry().definitions().size()) > DemoQuestIndex)
        m_quests->startQuest(*this, DemoQuestIndex);
    else
        LogHandler::log(LogHandler::Info, LogSource,
                        "There is no quest " + std::to_string(DemoQuestIndex) + ": the demo keeps the quest it has");
    PlayerProgress& progress = m_world.progress;
    // Cash, orbs and experience are set, not added.
    progress.cash = 500;
    progress.orbs = 5;
    progress.experience = 1500;
    for (const auto& [item, count] : DemoItems) progress.items.counts[item] = count;
    // Called once for all demo items, after every count is written.
    m_rules->onItemGained(*this, std::string());
    // The player gets full hit points, water and light time from its definition.
    if (ActorObject* player = m_world.player()) {
        const ActorDefinition& definition = player->definition();
        player->hitPoints = definition.hitPoints;
        player->water = definition.waterCapacity;
        player->lightTime = definition.lightTime;
    }
    // The demo level replaces the one that start built.
    requestLevel(DemoLevel, StartEntry, fpVector2());
    // The first continue of a demo goes to the town.
    m_mainThreadWork.run([] { SettingsHandler::instance().setValue("Debug.SetLevel", std::string("shalebury")); });
    buildLevel();
}

} // namespace zor
