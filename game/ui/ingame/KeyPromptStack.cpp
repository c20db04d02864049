#include "game/ui/ingame/KeyPromptStack.h"

namespace zor {

KeyPromptStack::KeyPromptStack(float feet, float roomTop)
    : m_roomTop(roomTop), m_nextAbove(feet - PromptHeight), m_nextBelow(feet + Gap) {}

float KeyPromptStack::place(float reachUp, float reachDown) {
    if (m_nextAbove - reachUp >= m_roomTop) {
        const float above = m_nextAbove;
        m_nextAbove -= Lift;
        return above;
    }
    const float below = m_nextBelow + reachUp;
    m_nextBelow = below + reachDown + Gap;
    return below;
}

} // namespace zor
