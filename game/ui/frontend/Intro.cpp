/*
 * Runs the intro film state across two threads. The constructor saves the session on the main
 * thread and posts three worker jobs: load the scene set, load the button set, then build the
 * scene and post start back to the main thread. Until start runs, input, update and render go only
 * to the loader overlay. After that the scene plays in viewport 0 and the skip prompt fades in the
 * last viewport. The shared Loading record lets worker jobs that run late see that the state is
 * gone, and finish marks the film seen and asks for the game state.
 */
#include "game/ui/frontend/Intro.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/graphics/sprite/SpriteScene.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/simulation/GameSession.h"
#include "game/ui/DrawingSwitches.h"
#include "game/ui/frontend/FrontEndStates.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/widgets/Indicator.h"

namespace zor {
namespace {

constexpr const char* LogSource = "Intro";
constexpr const char* ButtonSet = "Sprites/buttons";

} // namespace

Intro::Intro(StateRequestFunction request, SystemComponents& components)
    : Intro(std::move(request), components, InputState::global()) {}

Intro::Intro(StateRequestFunction request, SystemComponents& components, InputState& input)
    : StateSurface(firstViewportArea()),
      m_request(std::move(request)),
      m_components(components),
      m_input(input),
      m_loading(std::make_shared<Loading>()),
      m_loader(std::make_unique<LoaderOverlay>(components)) {
    // host is how the posted start reaches this state; the destructor clears it, so a start that
    // runs late finds null and does nothing.
    m_loading->host = this;
    // The session and the profile settings it writes belong to the main thread.
    if (components.gameSession) {
        // A failed save is only logged; the film still loads.
        try {
            components.gameSession->save();
        } catch (const std::exception& error) {
            LogHandler::log(LogHandler::Warning, LogSource, error.what());
        }
    }
    ApplicationState& app = appState();
    ThreadedWorkQueue& worker = *app.threadedQueue;
    SpriteManagers* managers = components.spriteManagers.get();
    worker.post([managers] { managers->get(SceneSet); });
    worker.post([managers] { managers->get(ButtonSet); });
    PumpedWorkQueue* main = app.pumpedQueue.get();
    // The job holds its own share of m_loading, so it may run after the state is destroyed;
    // cancelled turns it into a no-op then.
    worker.post([loading = m_loading, managers, main] {
        if (loading->cancelled) return;
        ISpriteManager* scenes = managers->find(SceneSet);
        // A missing set or sprite leaves the scene null. start still runs, and with no scene
        // update never calls finish by itself, so only a skip leaves.
        loading->scene = scenes ? scenes->createSprite(SceneName) : SpritePtr();
        if (!loading->scene)
            LogHandler::log(LogHandler::Warning, LogSource,
                            std::string("Sprite set ") + SceneSet + " has no sprite " + SceneName);
        else
            startScene(*loading->scene, true);
        // Posted rather than called here: start reads the input state and drives audio on the main
        // thread, and it checks host on the same thread that clears it.
        main->post([loading] {
            if (loading->host) loading->host->start();
        });
        appState().backgroundLoading = false;
    });
    app.backgroundLoading = true;
}

Intro::~Intro() {
    // Clearing host stops a start that is already posted from reaching this state; cancelled stops
    // a scene job that has not begun.
    m_loading->host = nullptr;
    m_loading->cancelled = true;
    m_scene.reset();
    m_skipPrompt.reset();
    ApplicationState& app = appState();
    // m_loader still set means start has not run, so the scene job may be pending or running; the
    // set is released only after that job's turn, through the worker and then the main thread.
    if (m_loader && app.threadedQueue && app.pumpedQueue) {
        // The worker may still make the scene: it lets go of it there, and the set goes
        // on the main thread after that.
        PumpedWorkQueue* main = app.pumpedQueue.get();
        SpriteManagers* managers = m_components.spriteManagers.get();
        app.threadedQueue->post([loading = m_loading, main, managers] {
            loading->scene.reset();
            main->post([managers] { managers->release(SceneSet); });
        });
        return;
    }
    // Either start has run, so the scene is in m_scene and already reset, or there are no queues
    // to defer to; the set can go at once.
    m_loading->scene.reset();
    if (m_components.spriteManagers) m_components.spriteManagers->release(SceneSet);
}

void Intro::start() {
    // Takes the worker's scene, which may be null.
    m_scene = std::move(m_loading->scene);
    // Made here rather than on the worker: the prompt reads the input state, which the
    // main thread writes.
    const std::string label =
        LocalizationHandler::exists() ? LocalizationHandler::instance().getLine(menu::InputSkip) : std::string();
    m_skipPrompt = std::make_shared<Indicator>(&m_components, menu::InputSkip, label, Indicator::Centred, m_input);
    if (AudioHandler::exists()) {
        AudioHandler& audio = AudioHandler::instance();
        audio.setMusicTrack("intro");
        audio.startMusic(AudioHandler::PlayOnce, 0.0f);
    }
    // Dropping the loader is what switches handleInput, update and render from the loading screen
    // to the film.
    m_loader.reset();
    // Input seen while loading opens the prompt for its full time at once.
    if (m_inputWhileLoading) m_promptTime = PromptSeconds;
}

void Intro::finish() {
    if (SettingsHandler::exists()) SettingsHandler::instance().setValue("Profile.SeenIntro", std::int32_t(1));
    if (AudioHandler::exists()) AudioHandler::instance().stopMusic(0.2f);
    m_request({RequestState, StateIngame});
}

bool Intro::handleInput(InputState& input) {
    if (m_loader) {
        // Kept for the film: a player who pressed while it loaded sees at once how to skip.
        if (!input.isIdle()) m_inputWhileLoading = true;
        return false;
    }
    // The first input only opens the prompt, and skip counts only while it shows, so a single
    // press cannot both open it and skip.
    if (m_promptTime <= 0.0f) {
        if (!input.isIdle()) m_promptTime = PromptSeconds;
    } else if (input.wasPressed(menu::InputSkip)) {
        finish();
    }
    // Returns false in every case, so input is never reported as consumed.
    return false;
}

void Intro::update(const UpdateRecord& record) {
    if (m_loader) {
        m_loader->update(record);
        return;
    }
    // Counts the prompt down and clamps it at zero.
    m_promptTime = std::max(m_promptTime - record.stepLength, 0.0f);
    if (m_scene && m_scene->isFinished()) finish();
    if (!m_skipPrompt) return;
    // The prompt sits in the last viewport, centred across its visible area, offset from the
    // area's y by 7% of the virtual height.
    const Screen::Viewport& last = Screen::viewports().back();
    m_skipPrompt->x = last.visibleArea.x + 0.5f * last.visibleArea.w;
    m_skipPrompt->y = last.visibleArea.y + 0.07f * last.virtualHeight;
    // fromMiddle is 1 at both ends of the prompt's time and 0 halfway. For example, with 2.25 s
    // left it is |2.25 - 1.5| / 1.5 = 0.5, so alpha is 1 - 0.125 = 0.875.
    const float fromMiddle = std::fabs(m_promptTime - PromptSeconds / 2.0f) / (PromptSeconds / 2.0f);
    m_skipPrompt->alpha = 1.0f - fromMiddle * fromMiddle * fromMiddle;
    m_skipPrompt->update(record);
}

void Intro::render() {
    if (m_loader) {
        m_loader->draw();
        return;
    }
    QuadBatch& batch = *m_components.quadBatch;
    const std::int32_t viewport = Screen::currentViewportIndex();
    // The scene is advanced from render by frame time, and only in viewport 0, so it steps once
    // per frame however many viewports draw.
    if (viewport == 0 && m_scene) {
        // The film runs on with its drawing left out: its end leads on.
        m_scene->updateWithCues(Screen::frameTime(), &playMenuCue);
        if (!picturesHidden()) {
            batch.begin();
            drawScene(batch, *m_scene);
            batch.flush(0);
        }
    }
    // The prompt draws only in the last viewport, and only while its time lasts.
    if (viewport == std::int32_t(Screen::viewports().size()) - 1 && m_promptTime > 0.0f && m_skipPrompt) {
        batch.begin();
        m_skipPrompt->draw(batch);
        batch.flush(0);
    }
}

} // namespace zor
