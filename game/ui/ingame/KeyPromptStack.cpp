/*
 * Places the prompts of one frame. place stacks prompts upward from the feet until one would pass
 * roomTop, and from then on stacks them under the feet. placeBelow tries under the feet first and
 * hands over to place past roomBottom.
 */
#include "game/ui/ingame/KeyPromptStack.h"

namespace zor {

KeyPromptStack::KeyPromptStack(float feet, float roomTop, float roomBottom)
    : m_roomTop(roomTop), m_roomBottom(roomBottom), m_nextAbove(feet - PromptHeight), m_nextBelow(feet + Gap) {}

float KeyPromptStack::place(float reachUp, float reachDown) {
    if (m_nextAbove - reachUp >= m_roomTop) {
        const float above = m_nextAbove;
        m_nextAbove -= Lift;
        return above;
    }
    // The place sits reachUp under the top that is kept, so its label clears the prompt above it.
    const float below = m_nextBelow + reachUp;
    m_nextBelow = below + reachDown + Gap;
    return below;
}

float KeyPromptStack::placeBelow(float reachUp, float reachDown) {
    const float below = m_nextBelow + reachUp;
    if (below + reachDown > m_roomBottom) return place(reachUp, reachDown);
    m_nextBelow = below + reachDown + Gap;
    return below;
}

} // namespace zor
