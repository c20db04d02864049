#include "game/ui/GameStates.h"

#include "Framework/graphics/screen/Screen.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/graphics/text/TextMesh.h"
#include "Framework/system/GameHooks.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/StateMachine.h"
#include "game/definitions/TextureDefinition.h"
#include "game/script/LevelScriptPorts.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/StateRequests.h"
#include "game/simulation/ports/GamePorts.h"
#include "game/ui/frontend/ErrorMenu.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/ingame/Ingame.h"
#include "game/ui/frontend/Intro.h"
#include "game/ui/ingame/InventorySlotMenuItem.h"
#include "game/ui/widgets/KeyTextures.h"
#include "game/ui/frontend/FrontEndStates.h"
#include "game/ui/frontend/Levels.h"
#include "game/ui/frontend/Logos.h"
#include "game/ui/MenuDebugCommands.h"
#include "game/ui/frontend/Menus.h"
#include "game/ui/ProgramPorts.h"
#include "game/ui/SettingsDebugMenu.h"
#include "game/world/level/LevelDefinition.h"
#include "game/world/level/PatchLibrarySections.h"
#include "game/world/physics/PhysicsDebugCanvas.h"
#include "game/world/physics/ShapePairTests.h"

#include <utility>

namespace zor {

namespace {

// A factory of the state class, which says in the log that the state started.
template <class State>
StateFactory factoryOf(const char* name) {
    return [name](StateRequestFunction request, SystemComponents* components) -> std::unique_ptr<StateSurface> {
        auto state = std::make_unique<State>(std::move(request), *components);
        logStateStarted(name);
        return state;
    };
}

void setViewSize(Screen::Viewport& viewport, float width, float height) {
    viewport.virtualWidth = width;
    viewport.virtualHeight = height;
    viewport.scaleMode = Screen::ScaleCover;
    viewport.updateScale();
}

} // namespace

void registerGameFactories() {
    registerStateFactory(StateLogos, factoryOf<Logos>("Logos"));
    registerStateFactory(StateMenus, factoryOf<Menus>("Menus"));
    registerStateFactory(StateIntro, factoryOf<Intro>("Intro"));
    registerStateFactory(StateIngame, factoryOf<Ingame>("Ingame"));
    registerStateFactory(StateLevels, factoryOf<Levels>("Levels"));
    registerStateFactory(StateErrorMenu, factoryOf<ErrorMenu>("ErrorMenu"));
    // The physics' debug switches, offered before the first level exists.
    physicsDebugSwitches();
    installShapePairTests();
    registerLevelScriptNodeTypes();
    MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
    MenuItemFactoryRegistry::instance().addType<InventorySlotMenuItem>("inventoryslot");
    // The load-all job, posted later, fills the world's patch library tables.
    installPatchLibraryReader();
}

void setDefaultViewSizes() {
    std::vector<Screen::Viewport>& viewports = Screen::viewports();
    if (!viewports.empty()) {
        setViewSize(viewports[0], 640.0f, 360.0f);
        // The whole view shows in any window, bars on the axis the window has to spare.
        viewports[0].fitToWindow(viewports[0].windowWidth, viewports[0].windowHeight);
        setLevelViewWidth(viewports[0].virtualWidth);
    }
    if (viewports.size() > 1) setViewSize(viewports[1], 320.0f, 240.0f);
    // Text alignment offsets stay unrounded from here on.
    setTextPixelSnap(false);
}

std::shared_ptr<GameSession> createGameSession() {
    gameSession() = std::make_shared<GameSession>();
    return gameSession();
}

void installGameHooks() {
    GameHooks& hooks = gameHooks();
    programGamePorts() = std::make_shared<ProgramPorts>();
    // The menu item types and the game's hold on the state manager join with the menu
    // library and the game.
    hooks.registerMenuItemTypes = &registerMenuItemTypes;
    hooks.registerGameFactories = &registerGameFactories;
    hooks.setDefaultViewSizes = &setDefaultViewSizes;
    hooks.createGameSession = &createGameSession;
    hooks.loadKeyTextures = &loadKeyTextures;
    hooks.loadStartUpDefinitions = &loadTextureDefinitions;
    hooks.loadGameSession = [](GameSession& session) { session.load(); };
    hooks.watchForcedPatchSetting = &watchForcedPatchSetting;
    hooks.serveStateRequests = &serveStateRequests;
    hooks.registerMenuDebugCommands = &registerMenuDebugCommands;
    hooks.createSettingsDebugMenu = [](SystemComponents& components,
                                       std::int32_t page) -> std::unique_ptr<ISettingsDebugMenu> {
        return std::make_unique<SettingsDebugMenu>(components, page);
    };
}

} // namespace zor
