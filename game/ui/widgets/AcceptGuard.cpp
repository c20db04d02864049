/*
 * Opens once the screen's root is found idle or in its outro and then stays open, so only later
 * accept presses count.
 */
#include "game/ui/widgets/AcceptGuard.h"

#include "Framework/input/InputState.h"
#include "Framework/menu/AbstractMenu.h"
#include "Framework/menu/MenuNames.h"

namespace zor {

void AcceptGuard::follow(const AbstractMenu& screen) {
    const int state = screen.root().stateIndex();
    if (state == SwitchMenuItem::Idle || state == SwitchMenuItem::Outro) m_open = true;
}

bool AcceptGuard::accepted(const InputState& input) const {
    return m_open && input.wasPressed(menu::InputAccept);
}

} // namespace zor
