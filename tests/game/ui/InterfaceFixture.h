#pragma once
// The sample game data for the in-game screens: definitions, the English table, the fonts,
// the sets "Sprites/ui" and "Sprites/portraits" at the program's art scale, a 640 x 360
// viewport and the menu keys.

#include <memory>
#include <string>
#include <vector>

#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/LoadAllDefinitions.h"
#include "game/world/level/PatchLibrarySections.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

namespace zor::test {

// The settings, the English table and every definition of the sample data, at the
// program's art scale. The definitions load once per process, so the patch library's
// reader is installed first, as start-up does: loaded without it, the levels of every later
// test in the program would have no tiles.
inline void loadSampleGameData(std::unique_ptr<SettingsHandler>& settings,
                               std::unique_ptr<LocalizationHandler>& localization) {
    initFileSystem("BundlePC");
    installPatchLibraryReader();
    textureScale = textureMapScale = 1.0f / 3.0f;
    if (!SettingsHandler::exists()) settings = std::make_unique<SettingsHandler>();
    SettingsHandler::instance().loadDefinitions("Definitions/settings.xml");
    localization = std::make_unique<LocalizationHandler>();
    localization->init("Language");
    loadAllDefinitions();
    registerMenuItemTypes();
}

class InterfaceFixture : public ::testing::Test {
protected:
    InterfaceFixture() {
        loadSampleGameData(settings, localization);
        Screen::initViewports();
        setViewport(Screen::viewports().front(), 640.0f, 360.0f);
        Screen::setCurrentViewportIndex(0);
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        components = std::make_unique<SystemComponents>(nullptr, nullptr, nullptr, nullptr, fonts);
        ui = components->spriteManagers->get("Sprites/ui");
        components->spriteManagers->get("Sprites/portraits");
        for (const char* name : {"menu_accept:Key.Return", "menu_skip:Key.Tab", "menu_cancel:Key.Escape"}) {
            const std::string binding(name);
            input.bind(binding.substr(0, binding.find(':')), binding.substr(binding.find(':') + 1));
        }
        if (!LogHandler::exists()) log = std::make_unique<LogHandler>();
        warningSink = LogHandler::instance().addSink(
            [this](const std::string& line, LogHandler::LevelType level) {
                if (level == LogHandler::Warning) warnings.push_back(line);
            },
            1, LogHandler::Warning, "%1%");
    }
    ~InterfaceFixture() override {
        LogHandler::instance().removeSink(warningSink);
        components.reset();
        Texture::purgeCache();
        textureScale = textureMapScale = 1.0f;
    }

    static void setViewport(Screen::Viewport& viewport, float width, float height) {
        viewport.windowWidth = viewport.width = static_cast<int>(width * 2.0f);
        viewport.windowHeight = viewport.height = static_cast<int>(height * 2.0f);
        viewport.virtualWidth = width;
        viewport.virtualHeight = height;
        viewport.updateScale();
    }

    // Presses the key for one step and hands the input to `take`.
    template <class Take>
    bool press(const char* key, Take take) {
        input.setKeyPressed(*findKeyCode(key), true);
        const bool taken = take(input);
        input.setKeyPressed(*findKeyCode(key), false);
        input.update(0.0f);
        return taken;
    }
    // Steps of `step` seconds until `seconds` have passed.
    template <class Surface>
    static void run(Surface& surface, float seconds, float step = 1.0f / 60.0f) {
        UpdateRecord record;
        record.stepLength = step;
        const int steps = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < steps; ++i) surface.update(record);
    }

    std::unique_ptr<LogHandler> log;
    TempFolder user;
    ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<LocalizationHandler> localization;
    std::unique_ptr<SystemComponents> components;
    ISpriteManager* ui = nullptr;
    InputState input;
    std::vector<std::string> warnings;
    int warningSink = 0;
};

} // namespace zor::test
