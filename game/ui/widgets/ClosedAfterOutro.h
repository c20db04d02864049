#pragma once
// The closing steps of a screen the player leaves: when the screen's outro ends while its
// leaving flag is set, its closed list fires, last, since the owner may delete the screen from
// there. The flag is the screen's own (set by its close, cleared by an owner that reopens it),
// so that an outro played for another reason closes nothing. Held by the screen and declared
// after its flag and its closed list; going, it empties the closed list.

#include "Framework/core/events/EventList.h"

namespace zor {

class ClosedAfterOutro {
public:
    ClosedAfterOutro(EventList<>& outroFinished, const bool& leaving, EventList<>& closed);
    // Every end of the outro closes the screen.
    ClosedAfterOutro(EventList<>& outroFinished, EventList<>& closed);
    ~ClosedAfterOutro();

    ClosedAfterOutro(const ClosedAfterOutro&) = delete;
    ClosedAfterOutro& operator=(const ClosedAfterOutro&) = delete;

private:
    const bool* m_leaving;
    EventList<>& m_closed;
    EventConnection m_connection;
};

} // namespace zor
