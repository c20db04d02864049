#pragma once
// Game state 4, reached with the debug command "state levels": the level chooser. A chosen
// level is stored in "Debug.SetLevel" and the game starts there; closing the chooser
// starts the game without changing the setting.

#include <memory>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/system/surface/StateRequest.h"
#include "Framework/system/surface/StateSurface.h"

namespace zor {

class DebugLevelMenu;
class SystemComponents;

class Levels : public StateSurface {
public:
    Levels(StateRequestFunction request, SystemComponents& gameContext);
    ~Levels() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    // Only in the chooser's viewport.
    void render() override;

    DebugLevelMenu& levelMenu() const { return *m_levelMenu; }

private:
    void onLevelChosen(const std::string& name);

    StateRequestFunction m_request;
    SystemComponents& m_gameContext;
    std::vector<EventConnection> m_connections;
    std::shared_ptr<DebugLevelMenu> m_levelMenu;
};

} // namespace zor
