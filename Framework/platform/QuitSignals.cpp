/*
 * Turns SIGINT, SIGTERM and SIGHUP into a flag that forwardQuitSignals() turns into one SDL quit
 * event. After exitOnQuitSignal() they instead end the process at once, first sending SIGTERM to a
 * recorded process group. The handler only touches sig_atomic_t globals and calls kill and _exit,
 * which may be called from a handler.
 */
#include "Framework/platform/QuitSignals.h"

#include <SDL.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace zor {

namespace {

constexpr int QuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler and read or cleared on the main thread.
volatile std::sig_atomic_t g_quitSignal = 0;
volatile std::sig_atomic_t g_exitOnSignal = 0;
volatile std::sig_atomic_t g_exitCode = 0;
volatile std::sig_atomic_t g_endedGroup = 0;

void onQuitSignal(int) {
    if (g_exitOnSignal) {
        // The negative pid addresses the whole group; 0 means no group was recorded.
        if (g_endedGroup > 0) ::kill(-pid_t(g_endedGroup), SIGTERM);
        _exit(g_exitCode);
    }
    g_quitSignal = 1;
}

void install(int signal, int flags) {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

} // namespace

void installQuitSignalHandlers() {
    // One-shot: the next signal of this kind is handled the default way.
    for (const int signal : QuitSignals) install(signal, SA_RESTART | SA_RESETHAND);
}

bool quitSignalPending() { return g_quitSignal != 0; }

bool forwardQuitSignals() {
    if (!g_quitSignal) return false;
    // Cleared before the push, so each received signal yields at most one quit event.
    g_quitSignal = 0;
    SDL_Event event{};
    event.type = SDL_QUIT;
    return SDL_PushEvent(&event) == 1;
}

void exitOnQuitSignal(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    // Only the low 8 bits reach a waiting parent; e.g. 256 becomes 0.
    g_exitCode = exitCode & 0xFF;
    g_exitOnSignal = 1;
    // Again, as a first signal may have put back the default course.
    for (const int signal : QuitSignals) install(signal, SA_RESTART);
}

void restoreDefaultQuitSignals() {
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    for (const int signal : QuitSignals) {
        std::signal(signal, SIG_DFL);
        sigaddset(&quitSignals, signal);
    }
    // A quit signal left blocked in the mask would stay pending instead of ending the process.
    sigprocmask(SIG_UNBLOCK, &quitSignals, nullptr);
}

void endProcessGroupOnQuitSignal(int processGroup) { g_endedGroup = processGroup; }

} // namespace zor
