#pragma once
// A harness game in the sample town with the real in-game interface over the recorders, or
// in the program's own context (its rules, quest tracker and level scripts): the screens
// draw through a GL context, the menu item types are the program's.

#include <memory>
#include <string>

#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "game/presentation/IngameGraphics.h"
#include "game/script/PlayContext.h"
#include "game/simulation/Game.h"
#include "game/simulation/ports/ForwardingPorts.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/ingame/IngameInterface.h"
#include "game/world/World.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/gl/GLTestContext.h"

namespace zor::test {

class InterfacePorts final : public ForwardingPorts {
public:
    using ForwardingPorts::ForwardingPorts;
    std::shared_ptr<UserInterface> makeUserInterface(IngameGraphics* graphics, SystemComponents* components,
                                                     World& world) const override {
        return std::make_shared<IngameInterface>(graphics, components, world);
    }
};

class IngameInterfaceFixture : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VertexBufferPool::init();
        registerMenuItemTypes();
        MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
    }
    void TearDown() override {
        harness.reset();
        settings.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        GLTest::TearDown();
    }

    // Without `gameInterface` the game's interface is the recorder: screens a test makes
    // are then its own. With `ownGame` the game plays in the program's own context.
    void start(bool workerThread = false, const std::string& level = "shalebury", bool gameInterface = true,
               bool ownGame = false) {
        HarnessOptions options(7, level);
        if (ownGame) options.playContext = &playContext;
        options.screens = true;
        options.workerThread = workerThread;
        options.drawnFrames = drawnFrames;
        options.gameMovement = gameMovement;
        // The tile set alone: the inventory's item icons.
        options.graphics = [](SystemComponents& components) {
            auto graphics = std::make_shared<IngameGraphics>(components);
            graphics->loadTileAtlas();
            return graphics;
        };
        if (gameInterface) {
            options.ports = [](std::shared_ptr<const GamePorts> recorders) -> std::shared_ptr<const GamePorts> {
                return std::make_shared<InterfacePorts>(std::move(recorders));
            };
        }
        // The settings the program declares itself, which the options screen shows.
        if (!SettingsHandler::exists()) settings = std::make_unique<SettingsHandler>();
        SettingsHandler& handler = SettingsHandler::instance();
        if (handler.settings().count("MusicVolume") == 0) {
            handler.declare("Version", "", std::string("1.05"), SettingPermanent, SettingInternal);
            handler.declare("MusicVolume", "", 0.3f, SettingPermanent, SettingPublic);
            handler.declare("SoundVolume", "", 0.8f, SettingPermanent, SettingPublic);
        }
        harness = std::make_unique<GameHarness>(options);
        harness->runSteps(2);
    }

    IngameInterface& ui() { return static_cast<IngameInterface&>(harness->game().userInterface()); }
    World& world() { return harness->world(); }
    // One step with the virtual button pressed, then released.
    void tap(const std::string& button) {
        harness->press(button);
        harness->runSteps(1);
        harness->release(button);
        harness->runSteps(1);
    }

    // The game's frames prepared as the renderer prepares them (harness->frame()).
    bool drawnFrames = false;
    // The game's own movement and camera, so that the view stands where the game puts it.
    bool gameMovement = false;
    TempFolder user;
    ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<GameHarness> harness;
};

} // namespace zor::test
