#pragma once
// The three save slots (profiles) and the slot in use, with the totals the profile menus
// show. Kept in "session.xml" of the user folder (see GameSessionFile.h); each slot has
// its profile settings in "profile_<slot>.xml" and its world save in "savegame_<slot>.dat",
// all with ".backup" copies. Main thread only.

#include "Framework/core/Errors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zor {

class GameSession {
public:
    static constexpr std::int32_t ProfileCount = 3;
    static constexpr const char* FileName = "session.xml";
    // Seconds, about 31 years: whole hours and seconds of it fit any count the menus show.
    static constexpr double MaxTimePlayed = 999'999'999.0;
    // Metres, far below the bottom of any level (a saved level is at most 1024 tiles high).
    static constexpr std::int32_t MaxDepth = 99'999;

    // A cleared slot is all zero. The simulator keeps the totals of the current slot.
    struct ProfileSlot {
        bool exists = false;
        bool finished = false;
        double timePlayed = 0.0;  // seconds
        std::int32_t maxDepth = 0;
        std::int32_t totalExperience = 0;
        std::int32_t totalOrbs = 0;
        std::int32_t deaths = 0;

        bool operator==(const ProfileSlot& other) const;
        bool operator!=(const ProfileSlot& other) const { return !(*this == other); }
    };

    // Reads "session.xml", else its ".backup"; a file neither form reads, or a folder in its
    // place, is moved aside as ".corrupt-N". Totals outside their ranges (parseSessionText) are brought in with one
    // warning naming the file. On success a current slot outside 0 to 2 becomes 0 and that
    // slot is selected (its profile settings loaded). When neither file is read the session
    // keeps what it held, except that every slot with a world save (or its backup) is listed
    // as existing, so a lost session hides no game. Needs the SettingsHandler.
    bool load();
    // Writes the current slot's profile settings when it exists, then "session.xml", whose
    // present version becomes the ".backup" only when it reads (a folder in its place is
    // moved aside). Throws CheckReleaseError
    // "Could not save session!" with the cause when the session could not be written, and
    // ProfileSettingsNotSaved when it was but the profile settings were not.
    void save() const;
    // The files save writes, made where the session and the settings are kept (the main
    // thread); `write` writes them from any thread, as save does.
    struct Files {
        std::string profileName;  // empty: the current slot does not exist, no profile file
        std::string profileText;
        std::string sessionText;

        // Throws as save does.
        void write() const;
    };
    Files filesToSave() const;
    // Makes the slot current. An existing slot loads its profile settings; an empty one
    // with `create` becomes existing with default profile settings, once the files an
    // erase may have left of an earlier claim are deleted; otherwise the profile settings
    // keep their values. Throws std::out_of_range for a slot outside 0 to 2.
    void selectProfile(std::int32_t slot, bool create);
    // Clears the slot and saves (the current slot stays), then deletes its profile file, its
    // world save and both ".backup" copies. Cut short after the save, the erase is finished
    // when the slot is claimed again (selectProfile). Throws std::out_of_range for a slot outside 0 to 2
    // and what save throws (after the deletions when only the profile settings failed).
    void eraseProfile(std::int32_t slot);

    static std::string profileFileName(std::int32_t slot);
    static std::string savegameFileName(std::int32_t slot);
    std::string currentProfileFileName() const { return profileFileName(currentProfile); }
    std::string currentSavegameFileName() const { return savegameFileName(currentProfile); }

    ProfileSlot& currentSlot() { return profiles[std::size_t(currentProfile)]; }
    const ProfileSlot& currentSlot() const { return profiles[std::size_t(currentProfile)]; }

    std::array<ProfileSlot, ProfileCount> profiles{};
    std::int32_t currentProfile = 0;  // 0 to 2
};

// The session file was written, the profile settings were not: the progress is saved, so
// the game goes on (a warning, not an error).
class ProfileSettingsNotSaved : public CheckReleaseError {
public:
    // `cause`: the profile file's path and why it could not be written.
    explicit ProfileSettingsNotSaved(const std::string& cause)
        : CheckReleaseError("The session was saved; the profile settings were not: " + cause), cause(cause) {}

    std::string cause;
};

// The program's one session, made at system initialisation and kept until the end.
std::shared_ptr<GameSession>& gameSession();

} // namespace zor
