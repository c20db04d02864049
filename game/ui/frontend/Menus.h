#pragma once
// Game state 1, the front end: the loader until "Menus/menus" is loaded and the title
// background built on the worker, then the background with one menu in front of it (the
// main menu, the profile slots, the credits or the options), the menu music, and the way
// out: a chosen slot starts the intro (a slot that has not seen it) or the game, and a
// confirmed quit ends the program.
//
// Menus change without a fade: the shown one plays its outro and the next, already built,
// takes over once the outro has ended. While a change waits, input reaches no menu and a
// further change is dropped. The log names a screen ("Opened screen ...") in the step it
// is shown, from which on it takes the keys.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/system/surface/StateRequest.h"
#include "Framework/system/surface/StateSurface.h"

namespace zor {

class AbstractMenu;
class ISpriteManager;
class LoaderOverlay;
class MainBgMenu;
class SystemComponents;

class Menus : public StateSurface {
public:
    static constexpr const char* MenusSet = "Menus/menus";
    static constexpr const char* InterfaceSet = "Sprites/ui";
    static constexpr const char* MusicTrack = "menu";
    static constexpr float IntroMusicFade = 0.5f;

    Menus(StateRequestFunction request, SystemComponents& gameContext);
    ~Menus() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;

    void openMainMenu();
    void openProfileMenu();
    void openCredits();
    void openOptions();

    bool ready() const { return m_ready; }
    AbstractMenu* current() const { return m_current.get(); }
    AbstractMenu* next() const { return m_next.get(); }
    MainBgMenu* background() const { return m_background.get(); }

private:
    // What the worker's jobs share with the state, which may be gone when they run.
    struct Loading {
        std::atomic<bool> cancelled{false};
        std::unique_ptr<MainBgMenu> background;  // the worker's until ready is posted
        Menus* host = nullptr;                   // main thread only
    };

    static void onMenusLoaded(const std::shared_ptr<Loading>& loading, SystemComponents& gameContext,
                              const std::string& backgroundScene);
    void onMenusReady();
    // The menu comes with its connections, which go with it when it is dropped or replaced.
    void switchTo(std::shared_ptr<AbstractMenu> menu, std::vector<EventConnection> connections, const char* name);
    void startGame();

    StateRequestFunction m_request;
    SystemComponents& m_gameContext;
    std::vector<EventConnection> m_connections;      // to the current menu's lists
    std::vector<EventConnection> m_nextConnections;  // to the waiting menu's
    ISpriteManager* m_menusSprites = nullptr;
    ISpriteManager* m_uiSprites = nullptr;
    std::unique_ptr<MainBgMenu> m_background;
    std::shared_ptr<AbstractMenu> m_current;
    std::shared_ptr<AbstractMenu> m_next;
    const char* m_nextName = nullptr;
    std::unique_ptr<LoaderOverlay> m_loaderOverlay;
    std::shared_ptr<Loading> m_loading;
    bool m_ready = false;
};

} // namespace zor
