/*
 * Plays the start-up logo scenes one after another while the worker loads the front end's sprite
 * sets and the game definitions. The constructor builds the scene list, starts the first scene and
 * posts five jobs, one of which sets the shared ready flag right after the loader set's load. Each
 * update advances the current scene and starts the next one when it finishes. It asks for the
 * menus once the flag is set and the scenes are either over or skipped.
 */
#include "game/ui/frontend/Logos.h"

#include <boost/format.hpp>

#include <chrono>
#include <exception>
#include <utility>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/LoadAllDefinitions.h"
#include "game/ui/DrawingSwitches.h"
#include "game/ui/frontend/FrontEndStates.h"

namespace zor {
namespace {

constexpr const char* LogSource = "Logos";

// The load-all job, timed for the start-up figures.
void loadAllDefinitionsTimed() {
    // steady_clock keeps the figure unaffected by wall-clock changes.
    const auto started = std::chrono::steady_clock::now();
    loadAllDefinitions();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Three decimals, so 2.5 s is logged as "Game data loaded in 2.500 s".
    LogHandler::log(LogHandler::Info, "Loading", (boost::format("Game data loaded in %.3f s") % seconds).str());
}

} // namespace

Logos::Logos(StateRequestFunction request, SystemComponents& gameContext)
    : StateSurface(firstViewportArea()), m_gameContext(gameContext), m_request(std::move(request)) {
    m_logoScenes.push_back("logos");
    // The partner scene is appended after the main one only for Japanese.
    if (LocalizationHandler::exists() && LocalizationHandler::instance().currentLanguage() == "ja")
        m_logoScenes.push_back("logos_partner");
    startNextLogo();

    ApplicationState& app = appState();
    app.backgroundLoading = true;
    ThreadedWorkQueue& worker = *app.threadedQueue;
    SpriteManagers* managers = gameContext.spriteManagers.get();
    worker.post([managers] { managers->get(LoaderSet); });
    // Posted right after the loader set's load. The job captures its own share of the flag, so it
    // can run after the state is gone.
    worker.post([ready = m_loaderReady] { ready->store(true, std::memory_order_release); });
    worker.post([managers] { managers->get(MenusSet); });
    worker.post([managers] { managers->get(InterfaceSet); });
    worker.post(&loadAllDefinitionsTimed);
}

Logos::~Logos() {
    m_currentLogo.reset();
    // Only the logo set is released here, not the sets the constructor posted.
    if (m_gameContext.spriteManagers) m_gameContext.spriteManagers->release(LogoSet);
}

bool Logos::startNextLogo() {
    // Past the last scene it returns false, which update takes as the logos being over.
    if (m_nextLogoIndex >= int(m_logoScenes.size())) return false;
    const std::string& scene = m_logoScenes[std::size_t(m_nextLogoIndex)];
    // The index moves on even if this scene fails, so a missing scene is skipped rather than
    // retried.
    ++m_nextLogoIndex;
    m_currentLogo.reset();
    ISpriteManager* logos = nullptr;
    // get may throw; the failure is logged and treated like a missing scene.
    try {
        logos = m_gameContext.spriteManagers->get(LogoSet);
    } catch (const std::exception& error) {
        LogHandler::log(LogHandler::Warning, LogSource, error.what());
    }
    if (logos) m_currentLogo = logos->createSprite(scene);
    if (!m_currentLogo) {
        if (logos) LogHandler::log(LogHandler::Warning, LogSource, std::string("Sprite set ") + LogoSet + " has no sprite " + scene);
        // Returns true with no current logo, and update counts that as finished, moving to the
        // next scene on its next step.
        return true;
    }
    m_currentLogo->setFrame(0);
    m_currentLogo->resetToStart();
    const fpRect& view = Screen::viewports().front().visibleArea;
    // Centred in viewport 0's visible area.
    m_currentLogo->setPosition(view.x + view.w / 2.0f, view.y + view.h / 2.0f);
    m_currentLogo->playOnce();
    return true;
}

bool Logos::handleInput(InputState& input) {
    fpVector2 position;
    // Any accept press, or anything getPointerPosition reports, counts as a skip; the position
    // itself is unused.
    if (!input.wasPressed(menu::InputAccept) && !getPointerPosition(input, position)) return false;
    m_skipRequested = true;
    return true;
}

void Logos::update(const UpdateRecord& record) {
    if (m_currentLogo) m_currentLogo->update(record.stepLength, false);
    // A missing scene counts as finished, so the state never waits on absent art.
    const bool finished = !m_currentLogo || m_currentLogo->isFinished();
    // startNextLogo is called only when the current scene has finished, so done is true only when
    // no scene was left to start.
    const bool done = finished && !startNextLogo();
    // Skipping does not bypass the loader flag: a press during the first logo sets
    // m_skipRequested, but the logos keep playing until the flag is set.
    if (loaderReady() && (done || m_skipRequested)) m_request({RequestState, StateMenus});
}

void Logos::render() {
    // Draws only in viewport 0, only with a logo, and not while pictures are hidden.
    if (Screen::currentViewportIndex() != 0 || !m_currentLogo || picturesHidden()) return;
    QuadBatch& quads = *m_gameContext.quadBatch;
    quads.begin();
    m_currentLogo->draw(quads);
    quads.flush(0);
}

} // namespace zor
