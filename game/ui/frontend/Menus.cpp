/*
 * Runs the front end in two phases. The constructor posts two worker jobs: one loads the menus
 * sprite set, the other (onMenusLoaded) builds the title background and then posts onMenusReady to
 * the pumped queue. The shared Loading record lets those jobs find the state gone. Until ready,
 * update and render show only the loader overlay and input is refused. After that, each open
 * method builds a menu, connects its events back to this state and hands both to switchTo, which
 * either shows the menu at once or parks it in m_next until update sees the shown menu finished.
 */
#include "game/ui/frontend/Menus.h"

#include <utility>

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SystemComponents.h"
#include "game/ui/DrawingSwitches.h"
#include "game/ui/frontend/CreditsMenu.h"
#include "game/ui/frontend/FrontEndStates.h"
#include "game/ui/widgets/LoaderOverlay.h"
#include "game/ui/frontend/MainBgMenu.h"
#include "game/ui/frontend/MainMenu.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/options/OptionsUI.h"
#include "game/ui/frontend/ProfileMenu.h"

namespace zor {
namespace {

constexpr const char* MainMenuName = "main menu";
constexpr const char* OptionsLayout = "ui_options";

} // namespace

Menus::Menus(StateRequestFunction request, SystemComponents& gameContext)
    : StateSurface(firstViewportArea()),
      m_request(std::move(request)),
      m_gameContext(gameContext),
      m_loaderOverlay(std::make_unique<LoaderOverlay>(gameContext)),
      m_loading(std::make_shared<Loading>()) {
    // Cleared again by the destructor, so a ready call posted after the state is gone does
    // nothing.
    m_loading->host = this;
    ApplicationState& app = appState();
    SpriteManagers* managers = gameContext.spriteManagers.get();
    app.threadedQueue->post([managers] { managers->get(MenusSet); });
    // The worker builds the background; the settings it reads are taken here, on their thread.
    app.threadedQueue->post([loading = m_loading, context = &gameContext, scene = MainBgMenu::takeSceneName()] {
        onMenusLoaded(loading, *context, scene);
    });
}

Menus::~Menus() {
    // The cancelled flag stops a job that has not started yet, and the null host stops a ready
    // call already posted; the Loading record itself lives on in the jobs' captures.
    m_loading->host = nullptr;
    m_loading->cancelled = true;
    m_next.reset();
    m_current.reset();
    m_nextConnections.clear();
    m_connections.clear();
    m_background.reset();
    m_loaderOverlay.reset();
    // Before it is ready the worker may still be building on the set: it stays registered
    // then, and the next visit finds it loaded.
    if (m_ready && m_gameContext.spriteManagers) m_gameContext.spriteManagers->release(MenusSet);
}

void Menus::onMenusLoaded(const std::shared_ptr<Loading>& loading, SystemComponents& gameContext,
                          const std::string& backgroundScene) {
    if (loading->cancelled) return;
    // Sets may have been let go since they were posted (the game releases what it loaded):
    // load what is missing rather than fail.
    ISpriteManager& menus = *gameContext.spriteManagers->get(MenusSet);
    gameContext.spriteManagers->get(InterfaceSet);
    // The record owns the background until onMenusReady moves it out; if the state is gone by
    // then, it is freed with the record.
    loading->background = std::make_unique<MainBgMenu>(menus, gameContext, backgroundScene);
    appState().pumpedQueue->post([loading] {
        // Host is read here on the main thread, the same thread where the destructor writes it.
        if (loading->host) loading->host->onMenusReady();
    });
}

void Menus::onMenusReady() {
    m_menusSprites = m_gameContext.spriteManagers->find(MenusSet);
    m_uiSprites = m_gameContext.spriteManagers->find(InterfaceSet);
    m_background = std::move(m_loading->background);
    bool showCredits = false;
    if (SettingsHandler::exists()) {
        SettingsHandler& settings = SettingsHandler::instance();
        // With Menus.ShowCredits set the credits open first, and the main menu follows when they
        // finish; the key is taken right after it is read.
        showCredits = settings.getBool("Menus.ShowCredits");
        settings.takeString("Menus.ShowCredits");
    }
    if (showCredits)
        openCredits();
    else
        openMainMenu();
    // Set only after the first menu is chosen: from here on, input, update and render go to the
    // menus instead of the loader.
    m_ready = true;
    // The menus draw only through the batches: a frame that changes nothing is not drawn.
    setFramesHashable(true);
    // Render sets this back to true on every frame drawn while not ready.
    appState().backgroundLoading = false;
    if (AudioHandler::exists()) {
        AudioHandler& audio = AudioHandler::instance();
        audio.setMusicTrack(MusicTrack);
        audio.startMusic(AudioHandler::PlayLooping, 0.0f);
    }
}

// A change requested while another waits is dropped. With a menu shown, the new one and its
// connections wait in the next slots while close() plays the shown one's outro, and update makes
// the swap and logs the name. Only a menu opened with none shown is shown and logged at once.
void Menus::switchTo(std::shared_ptr<AbstractMenu> menu, std::vector<EventConnection> connections, const char* name) {
    if (m_next) return;
    if (m_current) {
        m_next = std::move(menu);
        m_nextConnections = std::move(connections);
        m_nextName = name;
        m_current->close();
        return;
    }
    m_current = std::move(menu);
    m_connections = std::move(connections);
    logScreenOpened(name);
}

void Menus::openMainMenu() {
    if (m_next) return;
    auto menu = std::make_shared<MainMenu>(m_gameContext, *m_menusSprites, lastViewport());
    std::vector<EventConnection> connections;
    connections.push_back(menu->selectProfileEvent.connect(this, [](Menus* state) { state->openProfileMenu(); }));
    connections.push_back(menu->creditsEvent.connect(this, [](Menus* state) { state->openCredits(); }));
    connections.push_back(menu->optionsEvent.connect(this, [](Menus* state) { state->openOptions(); }));
    // Quitting opens no menu: the request goes straight to the owner of the state, bypassing
    // switchTo.
    connections.push_back(
        menu->quitEvent.connect(this, [](Menus* state) { state->m_request({RequestQuit, 0}); }));
    switchTo(std::move(menu), std::move(connections), MainMenuName);
    // The logo shows with the main menu and is hidden by credits and options; the profile menu
    // leaves it as it is.
    if (m_background) m_background->showLogo();
}

void Menus::openProfileMenu() {
    if (m_next) return;
    auto menu = std::make_shared<ProfileMenu>(*m_menusSprites, m_gameContext, lastViewport());
    std::vector<EventConnection> connections;
    connections.push_back(menu->profileSelectedEvent.connect(this, [](Menus* state) { state->startGame(); }));
    connections.push_back(menu->backEvent.connect(this, [](Menus* state) { state->openMainMenu(); }));
    switchTo(std::move(menu), std::move(connections), ProfileMenu::Layout);
}

void Menus::openCredits() {
    if (m_next) return;
    auto menu = std::make_shared<CreditsMenu>(*m_menusSprites, m_gameContext);
    std::vector<EventConnection> connections;
    connections.push_back(menu->finishedEvent.connect(this, [](Menus* state) { state->openMainMenu(); }));
    switchTo(std::move(menu), std::move(connections), CreditsMenu::Layout);
    if (m_background) m_background->hideLogo();
}

void Menus::openOptions() {
    if (m_next) return;
    auto menu = std::make_shared<OptionsUI>(*m_uiSprites, m_gameContext);
    std::vector<EventConnection> connections;
    connections.push_back(menu->closedEvent.connect(this, [](Menus* state) { state->openMainMenu(); }));
    switchTo(std::move(menu), std::move(connections), OptionsLayout);
    if (m_background) m_background->hideLogo();
}

void Menus::startGame() {
    // Without a settings handler the slot counts as not having seen the intro, so the intro starts
    // and the menu music is stopped with the IntroMusicFade argument.
    const bool seenIntro = SettingsHandler::exists() && SettingsHandler::instance().getBool("Profile.SeenIntro");
    if (!seenIntro) {
        if (AudioHandler::exists()) AudioHandler::instance().stopMusic(IntroMusicFade);
        m_request({RequestState, StateIntro});
    } else {
        m_request({RequestState, StateIngame});
    }
    if (SettingsHandler::exists()) SettingsHandler::instance().takeString("Menus.MainMenuScene");
}

bool Menus::handleInput(InputState& input) {
    // Returns false while loading, with no menu, or while a change waits, so keys pressed during
    // an outro reach neither menu.
    if (!m_ready || !m_current || m_next) return false;
    return m_current->handleInput(input);
}

void Menus::update(const UpdateRecord& record) {
    if (!m_ready) {
        m_loaderOverlay->update(record);
        return;
    }
    // The waiting menu takes over once the shown one has finished, or at once if none is shown;
    // the exchange also clears the name for the next change.
    if (m_next && (!m_current || m_current->isFinished())) {
        m_current = std::move(m_next);
        m_connections = std::move(m_nextConnections);
        // Named once it is shown, which is when it takes keys: not while the old one leaves.
        logScreenOpened(std::exchange(m_nextName, nullptr));
    }
    if (m_current) m_current->update(record);
    if (m_background) m_background->update(record);
}

void Menus::render() {
    if (!m_ready) {
        m_loaderOverlay->draw();
        appState().backgroundLoading = true;
        return;
    }
    // With screens hidden the menu is not drawn, and with pictures hidden the background is
    // skipped and the menu draws alone; otherwise the background draws the menu through
    // renderUnder.
    AbstractMenu* screen = m_current && !screensHidden() ? m_current.get() : nullptr;
    if (m_background && !picturesHidden()) {
        if (screen) return m_background->renderUnder(*screen);
        return m_background->render();
    }
    if (screen) screen->render();
}

} // namespace zor
