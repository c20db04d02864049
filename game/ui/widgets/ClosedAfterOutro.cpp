/*
 * Fires the screen's closed list when its outro ends, gated by the leaving flag when one is given.
 */
#include "game/ui/widgets/ClosedAfterOutro.h"

namespace zor {

ClosedAfterOutro::ClosedAfterOutro(EventList<>& outroFinished, const bool& leaving, EventList<>& closed)
    : m_leaving(&leaving), m_closed(closed) {
    // The flag is read at each outro end, not here, so an owner that clears it before a replay
    // closes nothing.
    m_connection = outroFinished.connect(this, [](ClosedAfterOutro* steps) {
        if (!steps->m_leaving || *steps->m_leaving) steps->m_closed.fire();
    });
}

ClosedAfterOutro::ClosedAfterOutro(EventList<>& outroFinished, EventList<>& closed)
    : m_leaving(nullptr), m_closed(closed) {
    m_connection = outroFinished.connect(this, [](ClosedAfterOutro* steps) { steps->m_closed.fire(); });
}

ClosedAfterOutro::~ClosedAfterOutro() {
    m_connection = EventConnection();
    m_closed.disconnectAll();
}

} // namespace zor
