#pragma once
// The port of the world's renderer. A Game makes its Visualizer on the worker thread, so
// a constructor may read the World and the definitions only; GPU resources and
// process-wide lists wait for createRenderResources on the main thread.

namespace zor {

class InputState;
struct UpdateRecord;

class VisualizerPort {
public:
    virtual ~VisualizerPort() = default;

    // Main thread: after the Game is handed back, and after a demo restart.
    virtual void createRenderResources() = 0;
    // Per step; with step length 0 while the game is paused.
    virtual void update(const UpdateRecord& record) = 0;
    // Draws the level with the host's draw record.
    virtual void render(const UpdateRecord& drawRecord) = 0;
    // The debug input handler: true when it takes the event before the game sees it.
    virtual bool handleDebugInput(InputState& input) = 0;
    // While the game is paused: whether render draws the same picture from now on (an
    // overlay easing in or out still changes it), so a host may keep a copy of it.
    virtual bool standsStill() const { return true; }
};

} // namespace zor
