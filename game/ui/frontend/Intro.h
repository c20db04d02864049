#pragma once
// Game state 2, the film shown once before a new game: it loads "Sprites/movie-desert" and
// "Sprites/buttons" on the worker behind the loader, then plays the scene "intro" once in
// perspective in the first viewport with its music ("intro", once, at full gain) and its
// frame cues. Any input shows a "menu_skip" prompt in the last viewport for three seconds
// (fading in and out), input while it loads as soon as the film starts; "menu_skip" while
// the prompt shows skips the film. When the film ends or is skipped the slot has seen it
// ("Profile.SeenIntro"), the music fades out over 0.2 s and the game state is asked for.

#include <atomic>
#include <memory>

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/system/surface/StateRequest.h"
#include "Framework/system/surface/StateSurface.h"
#include "game/ui/widgets/LoaderOverlay.h"

namespace zor {

class Indicator;
class InputState;
class SystemComponents;

class Intro : public StateSurface {
public:
    static constexpr const char* SceneSet = "Sprites/movie-desert";
    static constexpr const char* SceneName = "intro";
    static constexpr float PromptSeconds = 3.0f;

    // Main thread: saves the session (a failure is a warning), then posts the loads.
    // `input` is the state the prompt reads its bindings and input mode from.
    Intro(StateRequestFunction request, SystemComponents& components, InputState& input);
    Intro(StateRequestFunction request, SystemComponents& components);
    ~Intro() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;

    bool loading() const { return m_loader != nullptr; }
    float promptTime() const { return m_promptTime; }
    const Sprite* scene() const { return m_scene.get(); }
    const Indicator* skipPrompt() const { return m_skipPrompt.get(); }

private:
    // What the worker's jobs share with the state, which may be gone when they run.
    struct Loading {
        std::atomic<bool> cancelled{false};
        SpritePtr scene;  // the worker's until start is posted, then the main thread's
        Intro* host = nullptr;  // main thread only
    };

    void start();
    void finish();

    StateRequestFunction m_request;
    SystemComponents& m_components;
    InputState& m_input;
    std::shared_ptr<Loading> m_loading;
    SpritePtr m_scene;
    std::shared_ptr<Indicator> m_skipPrompt;
    float m_promptTime = 0.0f;
    bool m_inputWhileLoading = false;
    std::unique_ptr<LoaderOverlay> m_loader;
};

} // namespace zor
