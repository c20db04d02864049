#pragma once
// The game's own screens over the sample data: "Sprites/ui" with its fonts, the English and
// German tables, the settings the game declares, a temporary user folder and the menu keys.

#include <memory>
#include <string>

#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
#include "Framework/menu/AbstractMenu.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/LayoutMenuItem.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

namespace zor::test {

// Over any test base (a GL one for drawing); its SetUp runs first.
template <class Base = ::testing::Test>
class ScreenFixtureOf : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        initFileSystem("BundlePC");
        // The art is drawn at three pixels a layout unit, as the program reads it.
        textureScale = 1.0f / 3.0f;
        textureMapScale = 1.0f / 3.0f;
        if (!SystemEvents::exists()) events = std::make_unique<SystemEvents>();
        settings = std::make_unique<SettingsHandler>();
        settings->declare("Version", "", std::string("1.05"), SettingPermanent, SettingInternal);
        settings->declare("MusicVolume", "", 0.3f, SettingPermanent, SettingPublic);
        settings->declare("SoundVolume", "", 0.8f, SettingPermanent, SettingPublic);
        settings->loadDefinitions("Definitions/settings.xml");
        localization = std::make_unique<LocalizationHandler>();
        localization->init("Language");
        ASSERT_TRUE(localization->setLanguage("en"));
        registerMenuItemTypes();
        // The pause screen's ability markers are plain items; prompts are another layout's.
        MenuItemFactoryRegistry::instance().addType<LayoutMenuItem>("indicator");
        Screen::initViewports();
        Screen::Viewport& view = Screen::viewports().front();
        view.virtualWidth = 640.0f;
        view.virtualHeight = 360.0f;
        view.visibleArea = {0.0f, 0.0f, 640.0f, 360.0f};
        for (const char* binding : {"menu_accept:Key.Return", "menu_cancel:Key.Escape", "menu_left:Key.Left",
                                    "menu_right:Key.Right", "menu_up:Key.Up", "menu_down:Key.Down", "pause:Key.P"}) {
            const std::string text(binding);
            input.bind(text.substr(0, text.find(':')), text.substr(text.find(':') + 1));
        }
        fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        makeComponents(nullptr, nullptr);
        manager = std::make_unique<SpriteManager>("Sprites/ui");
    }
    void TearDown() override {
        manager.reset();
        components.reset();
        // The fonts' textures, loaded at the art's scale, go too: kept in the cache, they would
        // be handed at that scale to a later test that loads the fonts at another.
        fonts.reset();
        Texture::purgeCache();
        localization.reset();
        settings.reset();
        textureScale = 1.0f;
        textureMapScale = 1.0f;
        Base::TearDown();
    }

    void makeComponents(std::shared_ptr<QuadBatch> quads, std::shared_ptr<PrimitiveBatch> primitives) {
        components = std::make_unique<SystemComponents>(std::move(quads), std::move(primitives), nullptr, nullptr, fonts);
    }

    // Presses the key for one step; whether the screen took it.
    bool press(AbstractMenu& menu, const char* key) {
        input.setKeyPressed(*findKeyCode(key), true);
        const bool taken = menu.handleInput(input);
        input.setKeyPressed(*findKeyCode(key), false);
        input.update(0.0f);
        return taken;
    }
    void run(AbstractMenu& menu, float seconds) {
        UpdateRecord record;
        record.stepLength = 1.0f / 30.0f;
        for (float t = 0.0f; t < seconds; t += record.stepLength) menu.update(record);
    }
    // A pointer press and release at the item's centre.
    void click(AbstractMenu& menu, const AbstractMenuItem& item) {
        const fpRect bounds = item.getHitBounds();
        const fpVector2 centre{bounds.x + bounds.w / 2.0f, bounds.y + bounds.h / 2.0f};
        input.pointerPressed({centre});
        menu.handleInput(input);
        input.update(0.05f);
        input.pointerReleased({centre});
        menu.handleInput(input);
        input.update(0.05f);
    }
    // The mouse moved from a corner of the screen onto the item's centre, no button down.
    void hover(AbstractMenu& menu, const AbstractMenuItem& item) {
        const fpRect bounds = item.getHitBounds();
        input.setPointerPosition({0.0f, 0.0f});
        input.update(0.05f);
        input.setPointerPosition({bounds.x + bounds.w / 2.0f, bounds.y + bounds.h / 2.0f});
        menu.handleInput(input);
        input.update(0.05f);
    }
    static std::string textOf(const AbstractMenu& menu, const std::string& label) {
        const auto* item = menu.root().findItemOf<LabelMenuItem>(label);
        return item && item->textMesh() ? item->textMesh()->text : std::string("<no label>");
    }
    static std::string line(const std::string& id) { return LocalizationHandler::instance().getLine(id); }

    TempFolder user;
    ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<SystemEvents> events;
    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<LocalizationHandler> localization;
    std::shared_ptr<FontSet> fonts;
    std::unique_ptr<SystemComponents> components;
    std::unique_ptr<SpriteManager> manager;
    InputState input;
};

using ScreenFixture = ScreenFixtureOf<>;

} // namespace zor::test
