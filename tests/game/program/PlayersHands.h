#pragma once
// A player's hands are not on the machine the game runs on: a key a person lets go after a
// tenth of a second reaches the game a tenth of a second later however busy the machine is.
// A test's keys travel through xdotool and the X server, which a machine loaded with other
// games would keep waiting as long as the game itself, so a walk held a tenth of a second
// became a walk of nearly a second. The test's own process, and with it its X server, its
// xdotool presses and its reading of the trace, therefore runs at a higher priority than
// the games around it; the game under test goes back to the priority the test was started
// with (gameNiceness), and so stays as slow as the load makes it.

#include <sys/resource.h>

#include <cerrno>
#include <cstdio>

namespace zor::test {

// Raises the test's process once, the first time it is asked, and answers the niceness the
// test was started with, the one for the game. Without the right to raise (no privilege for
// a negative niceness) the test runs on at its own, and says so once.
inline int gameNiceness() {
    static const int started = [] {
        errno = 0;
        const int niceness = getpriority(PRIO_PROCESS, 0);
        if (errno != 0) return 0;
        constexpr int Raise = 10;
        if (setpriority(PRIO_PROCESS, 0, niceness - Raise) != 0)
            std::fprintf(stderr, "The test's keys run at the game's priority (no right to raise it): "
                                 "on a busy machine they may reach the game late.\n");
        return niceness;
    }();
    return started;
}

} // namespace zor::test
