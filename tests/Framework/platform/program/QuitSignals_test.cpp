/*
 * Checks how quit signals are handled. After installQuitSignalHandlers, SIGINT, SIGTERM or SIGHUP
 * only marks a request as pending, and forwardQuitSignals turns that into a single SDL_QUIT event.
 * The first caught signal leaves the default disposition behind, so a second one ends the process.
 * exitOnQuitSignal makes any quit signal exit with the given code, and restoreDefaultQuitSignals
 * hands them back to the default even if they were blocked. A last check bounds the timer
 * resolution.
 */
#include "Framework/platform/QuitSignals.h"
#include "Framework/platform/TimerResolution.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

namespace zor {
namespace {

bool quitEventWaiting() {
    SDL_PumpEvents();
    SDL_Event event;
    // SDL_GETEVENT removes the event it finds, so each call consumes at most one quit request.
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1;
}

TEST(QuitSignals, SigintSigtermAndSighupBecomeOneSdlQuitRequest) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Installed again on each pass, because the signal caught on the pass before left the
        // default disposition in place.
        installQuitSignalHandlers();
        EXPECT_FALSE(forwardQuitSignals());
        ASSERT_EQ(std::raise(signal), 0);  // the process goes on
        EXPECT_TRUE(quitSignalPending());
        EXPECT_FALSE(quitEventWaiting());  // nothing reaches SDL until it is forwarded
        EXPECT_TRUE(forwardQuitSignals());
        EXPECT_FALSE(quitSignalPending());
        EXPECT_TRUE(quitEventWaiting());
        EXPECT_FALSE(forwardQuitSignals());  // one signal, one request
        EXPECT_FALSE(quitEventWaiting());
    }
    SDL_Quit();
}

TEST(QuitSignals, SecondSignalTakesItsDefaultCourse) {
    installQuitSignalHandlers();
    // The first SIGTERM is caught and the second one kills; _Exit(0) is reached only if neither
    // does.
    EXPECT_EXIT(
        {
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST(QuitSignals, WhileTheErrorBoxWaitsAnySignalEndsTheProcessWithTheErrorsCode) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                installQuitSignalHandlers();
                std::raise(SIGTERM);  // served the usual way: the handler is now the default one
                exitOnQuitSignal(-1);
                std::raise(signal);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(255), "");
    }
}

TEST(QuitSignals, AChildWithTheDefaultsBackIsKilledByAnyQuitSignalEvenWhenTheParentBlockedIt) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                installQuitSignalHandlers();
                exitOnQuitSignal(-1);
                sigset_t blocked;
                sigemptyset(&blocked);
                sigaddset(&blocked, signal);
                sigprocmask(SIG_BLOCK, &blocked, nullptr);
                restoreDefaultQuitSignals();
                std::raise(signal);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "");
    }
}

TEST(TimerResolution, PositiveAndBelowASecond) {
    const double resolution = timerResolution();
    EXPECT_GT(resolution, 0.0);
    // At most 0.02 seconds.
    EXPECT_LE(resolution, 0.02);
}

} // namespace
} // namespace zor
