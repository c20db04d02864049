/*
 * Keeps the game's session (the profile slots and which one is current) in a backed-up file, next
 * to each slot's profile settings file and world save. load reads the main file or its ".backup"
 * copy; when neither parses, it only marks the slots that have a world save. save formats the
 * current slot's profile settings and the session text, then writes both, throwing when either
 * fails. selectProfile loads a slot's settings or, when creating it, clears old files and resets
 * the defaults, and eraseProfile records a slot as empty before deleting its files.
 */
#include "game/simulation/GameSession.h"

#include "game/simulation/GameSessionFile.h"
#include "game/world/WorldSaveFiles.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/BackedUpFile.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/core/xml/XmlTree.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace zor {

namespace {

constexpr const char* LogSource = "GameSession";

std::size_t checkedSlot(std::int32_t slot) {
    // E.g. with a ProfileCount of 3, slot 3 throws "slots are 0 to 2".
    if (slot < 0 || slot >= GameSession::ProfileCount)
        throw std::out_of_range("Profile slot " + std::to_string(slot) + " does not exist: slots are 0 to " +
                                std::to_string(GameSession::ProfileCount - 1));
    return std::size_t(slot);
}

// The session the bytes hold, kept in `read`, and the reader's verdict on them.
FileVerdict parseSession(const ByteArray& data, std::size_t size, std::optional<GameSession>& read,
                         RangeNotes* notes = nullptr) {
    std::string refusal;
    read = parseSessionText(reinterpret_cast<const char*>(data.get()), size, notes, &refusal);
    return read ? FileVerdict(true) : FileVerdict::refused(refusal);
}

// Deletes the slot's profile file, its world save and then both ".backup" copies; a missing
// one is no error, nor is a folder in a file's place (no reader takes it for a file, and each
// says so), and a file that stays is a warning naming it.
void deleteSlotFiles(std::int32_t slot) {
    const std::string names[] = {GameSession::profileFileName(slot), GameSession::savegameFileName(slot)};
    for (const std::string& suffix : {std::string(), std::string(".backup")})
        for (const std::string& name : names) {
            if (deleteUserFile(name + suffix)) continue;
            // errno is read right after the failed delete, before the path and log calls can
            // change it.
            const int cause = errno;
            if (cause != ENOENT && cause != EISDIR)
                LogHandler::log(LogHandler::Warning, LogSource,
                                "Could not delete " + resolvePath(name + suffix, FileLocation::User) + " of slot " +
                                    std::to_string(slot) + ": " + std::strerror(cause));
        }
}

} // namespace

bool GameSession::ProfileSlot::operator==(const ProfileSlot& other) const {
    // Two slots are equal when these seven fields match.
    return exists == other.exists && finished == other.finished && timePlayed == other.timePlayed &&
           maxDepth == other.maxDepth && totalExperience == other.totalExperience && totalOrbs == other.totalOrbs &&
           deaths == other.deaths;
}

bool GameSession::load() {
    std::optional<GameSession> read;
    RangeNotes notes;
    const BackedUpLoad load = loadBackedUpFile(
        FileName,
        [&read, &notes](const ByteArray& data, std::size_t size) { return parseSession(data, size, read, &notes); },
        FolderInPlace::MovedAside, MaxUserXmlSize);
    // Without a readable session the profile list keeps its old contents, apart from the existence
    // flags set here, and no profile is selected.
    if (!read) {
        for (std::int32_t slot = 0; slot < ProfileCount; ++slot) {
            const std::string save = savegameFileName(slot);
            if (fileExists(save, FileLocation::User) || fileExists(save + ".backup", FileLocation::User))
                profiles[std::size_t(slot)].exists = true;
        }
        // Whether this warning is logged depends only on load.lost().
        if (load.lost())
            LogHandler::log(LogHandler::Warning, LogSource,
                            "No session could be read; the slots with a world save are listed");
        return false;
    }
    // The range notes are reported against the copy that was actually read.
    const std::string source = load.source == BackedUpLoad::Main ? FileName : std::string(FileName) + ".backup";
    warnOfRangeNotes(LogSource, resolvePath(source, FileLocation::User), notes);
    profiles = read->profiles;
    // An out-of-range stored current profile makes checkedSlot throw here, after the profiles have
    // been replaced.
    selectProfile(read->currentProfile, false);
    return true;
}

void GameSession::save() const { filesToSave().write(); }

GameSession::Files GameSession::filesToSave() const {
    Files files;
    // An empty profileName makes Files::write skip the profile settings entirely.
    if (currentSlot().exists) {
        files.profileName = currentProfileFileName();
        files.profileText = SettingsHandler::instance().formatValues(SettingProfile);
    }
    files.sessionText = formatSessionText(*this);
    return files;
}

void GameSession::Files::write() const {
    std::string profileError;
    const bool profileWritten = profileName.empty() ||
                                SettingsHandler::writeValueText(profileName, profileText, SettingProfile, &profileError);
    std::string sessionError;
    // The session is written even when the profile settings failed; each copy is checked by
    // parsing the bytes back.
    const bool sessionWritten = writeBackedUpFile(
        FileName, sessionText.data(), sessionText.size(),
        [](const ByteArray& data, std::size_t size) {
            std::optional<GameSession> read;
            return parseSession(data, size, read);
        },
        &sessionError, FolderInPlace::MovedAside, MaxUserXmlSize);
    // A session failure takes precedence and carries the profile error with it; a profile failure
    // alone throws only after the session was saved.
    if (!sessionWritten)
        throw CheckReleaseError("Could not save session! " + sessionError +
                                (profileWritten ? std::string() : "; nor the profile settings: " + profileError));
    if (!profileWritten) throw ProfileSettingsNotSaved(profileError);
}

void GameSession::selectProfile(std::int32_t slot, bool create) {
    ProfileSlot& selected = profiles[checkedSlot(slot)];
    // The slot becomes current even when it neither exists nor is created.
    currentProfile = slot;
    if (selected.exists) {
        SettingsHandler::instance().loadProfileSettings(profileFileName(slot));
    } else if (create) {
        // An erase cut short after the session recorded the slot as empty leaves its files
        // behind: they are the erased claim's, never the new one's.
        deleteSlotFiles(slot);
        selected.exists = true;
        SettingsHandler::instance().resetToDefaults(SettingProfile);
    }
}

void GameSession::eraseProfile(std::int32_t slot) {
    // The slot is emptied before saving, so the saved session already lists it as empty when its
    // files are deleted.
    profiles[checkedSlot(slot)] = ProfileSlot();
    // The files go once the session records the slot as empty, though the current slot's
    // profile settings could not be written with it.
    std::optional<ProfileSettingsNotSaved> profileNotSaved;
    try {
        // Only ProfileSettingsNotSaved is held back; any other failure propagates before deletion
        // and leaves the slot's files in place.
        save();
    } catch (const ProfileSettingsNotSaved& error) {
        profileNotSaved = error;
    }
    deleteSlotFiles(slot);
    if (profileNotSaved) throw *profileNotSaved;
}

std::string GameSession::profileFileName(std::int32_t slot) {
    return "profile_" + std::to_string(slot) + ".xml";
}

std::string GameSession::savegameFileName(std::int32_t slot) {
    return worldSaveFileName(slot);
}

std::shared_ptr<GameSession>& gameSession() {
    // The session starts null and lives for the whole program; callers set it through the returned
    // reference.
    static std::shared_ptr<GameSession> session;
    return session;
}

} // namespace zor
