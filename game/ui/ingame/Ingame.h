#pragma once
// Game state 3, the host of a running Game. It saves the session, then loads on the worker,
// in order: the definitions, the game-wide graphics, the sprite sets of the game not yet
// registered, and the Game itself, showing the loader meanwhile; once the Game is handed
// back it gives it every step, input and frame, except while the Game builds a level. Its
// own key requests the next linked level, in a game started with a debug setting only. When play has ended (the World's quitRequested
// list, fired by the pause menu's way back to the main menu) and the Game's fade-out is
// over, it tells the World it is leaving, destroys the Game and then the graphics on the
// worker and asks for the menus.
//
// While the Game is paused its world stands still once the blur behind the open screen has
// faded in: the state then keeps a picture of it, taken after a frame drew the world, and
// draws that picture under the interface instead of the world's passes, so paused frames
// (pause menu, inventory) can be hashed and are drawn only when the interface changes.

#include "game/ui/ingame/LinkedLevelKey.h"
#include "game/ui/widgets/LoaderOverlay.h"

#include "Framework/core/events/EventList.h"
#include "Framework/graphics/render/ViewportPicture.h"
#include "Framework/system/surface/StateRequest.h"
#include "Framework/system/surface/StateSurface.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace zor {

class Game;
class IngameGraphics;
class SystemComponents;

class Ingame : public StateSurface {
public:
    // The sprite sets loaded before the Game is built, in posting order.
    static const std::vector<std::string>& preloadSpriteSets();

    // Main thread: saves the session (a failure is a warning) and posts the loads and the
    // Game's construction to the threaded work queue.
    Ingame(StateRequestFunction request, SystemComponents& components);
    // A Game still held is destroyed on the worker once every job that may hand it back
    // has run; at shutdown, when the worker is gone, here.
    ~Ingame() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;
    // Where the miner is while the Game runs: "miner at (740, 120) in mine1, on the ground"
    // (his feet, in whole units; "on a ladder", "on the ground" or "in the air").
    std::string traceText() const override;

    // The Game has been handed back and play has not ended.
    bool playing() const { return m_phase == Phase::Running; }
    // The Game while playing(), else null. Its World is the worker's while it builds a level.
    Game* game() const { return playing() ? m_slot->game.get() : nullptr; }
    const LoaderOverlay& loader() const { return m_loader; }

private:
    enum class Phase { Loading, Running, Ending };

    // Shared with the worker's jobs, which may outlive the state. The Game and the graphics
    // are written by the worker before its hand-back is posted, and read by the main
    // thread after it.
    struct GameSlot {
        std::unique_ptr<IngameGraphics> graphics;
        std::unique_ptr<Game> game;
        // Main thread only.
        Ingame* host = nullptr;   // null once the state is gone
        bool handedBack = false;  // recreateGraphics has run
        bool destroyed = false;   // the worker destroyed the Game at the end of play

        // Worker: the Game first, then the graphics it borrowed.
        void release();
    };

    void postLoads();
    void onGameBuilt();
    void endGame();
    bool gameReady() const;
    // Keeps or drops the world's picture as the Game's world stands still or not.
    void followPause(const Game& game);

    StateRequestFunction m_request;
    SystemComponents& m_components;
    std::shared_ptr<GameSlot> m_slot;
    // The sprite sets registered before the game loaded its own: the end of play lets go
    // of the others.
    std::vector<std::string> m_setsBefore;
    std::vector<EventConnection> m_connections;
    LoaderOverlay m_loader;
    LinkedLevelKey m_levelKey;
    bool m_developerKeys = false;  // the game started with a debug setting
    ViewportPicture m_pausedWorld;
    bool m_takePausedWorld = false;
    UpdateRecord m_renderRecord;
    Phase m_phase = Phase::Loading;
    bool m_unfocused = false;
    bool m_loaderShown = true;
};

} // namespace zor
