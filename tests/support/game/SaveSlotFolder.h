#pragma once
// A user folder of its own with the settings the save slot's files read, for tests that
// save and load a slot without a game.

#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "tests/support/common/TempFolder.h"

#include <string>

namespace zor::test {

struct SaveSlotFolder {
    SaveSlotFolder() {
        initFileSystem("BundlePC");
        settings.declare("World.DisableSaves", "", 0, SettingTemporary, SettingInternal);
        settings.declare("Profile.RespawnLevel", "", std::string("shalebury"), SettingProfile, SettingInternal);
    }

    TempFolder user;
    ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    SettingsHandler settings;
};

} // namespace zor::test
