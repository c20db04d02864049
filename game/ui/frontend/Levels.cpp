/*
 * Connects the debug level chooser to the state machine: both of its events lead to the game
 * state, and a chosen level is first stored as a setting.
 */
#include "game/ui/frontend/Levels.h"

#include <utility>

#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "game/ui/frontend/DebugLevelMenu.h"
#include "game/ui/frontend/FrontEndStates.h"

namespace zor {

Levels::Levels(StateRequestFunction request, SystemComponents& gameContext)
    : StateSurface(firstViewportArea()),
      m_request(std::move(request)),
      m_gameContext(gameContext),
      m_levelMenu(std::make_shared<DebugLevelMenu>(gameContext)) {
    // Each connection is kept in m_connections, which lives as long as the state.
    m_connections.push_back(m_levelMenu->levelChosenEvent.connect(
        this, [](Levels* state, const std::string& name) { state->onLevelChosen(name); }));
    m_connections.push_back(m_levelMenu->closedEvent.connect(
        this, [](Levels* state) { state->m_request({RequestState, StateIngame}); }));
}

Levels::~Levels() = default;

void Levels::onLevelChosen(const std::string& name) {
    // The level is stored before the game state is requested.
    SettingsHandler::instance().setValue("Debug.SetLevel", name);
    m_request({RequestState, StateIngame});
}

// Input counts as consumed only when the chooser exists and takes it.
bool Levels::handleInput(InputState& input) { return m_levelMenu && m_levelMenu->handleInput(input); }

void Levels::update(const UpdateRecord& record) {
    if (m_levelMenu) m_levelMenu->update(record);
}

void Levels::render() {
    // Drawn only in the viewport the chooser reports as its own.
    if (m_levelMenu && Screen::currentViewportIndex() == m_levelMenu->viewport()) m_levelMenu->render();
}

} // namespace zor
