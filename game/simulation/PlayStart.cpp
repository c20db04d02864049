/*
 * Collects the one-shot debug settings for the next game into a PlayStart. The session's slot is
 * selected first, and then each setting is read and put back to its default, so a request applies
 * to only one game.
 */
#include "game/simulation/PlayStart.h"

#include "game/simulation/GameSession.h"
#include "game/simulation/StateRequests.h"

#include "Framework/core/settings/SettingsHandler.h"

namespace zor {

namespace {

// Reads the setting and puts its default back.
template <class T, class Read>
T take(SettingsHandler& settings, const std::string& key, Read read) {
    // Calls the given SettingsHandler getter through a member-function pointer, which lets one
    // helper serve vectors and booleans.
    const T value = (settings.*read)(key);
    // Restoring the default right after reading is what makes the setting one-shot.
    settings.setValue(key, settings.setting(key).DefaultValue.value);
    return value;
}

} // namespace

bool PlayStart::hasDebugSetting() const {
    // Both coordinates must be nonzero, so a position like (0, 5) counts as no forced start.
    const bool forcedPosition = forcedStartPosition.x != 0.0f && forcedStartPosition.y != 0.0f;
    return !setLevel.empty() || !forcedPatch.empty() || forcedPosition || giveBaseItems;
}

PlayStart takePlayStart(GameSession* session) {
    SettingsHandler& settings = SettingsHandler::instance();
    // The slot is selected before any debug setting is read.
    if (session) session->selectProfile(session->currentProfile, true);
    PlayStart start;
    start.forcedPatch = settings.takeString("Debug.ForceSpecificPatch");
    start.setLevel = settings.takeString("Debug.SetLevel");
    start.forcedStartPosition = take<fpVector2>(settings, "Debug.ForceStartPosition", &SettingsHandler::getVector2);
    start.giveBaseItems = take<bool>(settings, "Debug.GiveBaseItems", &SettingsHandler::getBool);
    start.newGame = takeNewGameRequest();
    return start;
}

} // namespace zor
