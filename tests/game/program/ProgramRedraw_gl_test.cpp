// Frames that would change nothing are not drawn: the window keeps showing the last picture.
// What it shows must still be, pixel for pixel, what drawing every frame shows
// ("Screen.SkipUnchangedFrames" 0): after a change on the main menu, after the pause
// menu's highlight moved over the paused town, and after another window covered the game's
// for a moment. The debug switch "still" stops time, so both pictures are of one moment. A
// control run plants the fault (the debug switch "staleFrames": a changed frame counts as
// unchanged), and the same check must find the window showing another picture.

#include "tests/game/program/DisplayConnection.h"
#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zor::test {
namespace {

// The window is as large as the screen.
class RedrawProgramTest : public ProgramTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    RedrawProgramTest() : ProgramTest("640x360x24") {}


    // The screen once the game has run a while of steps (its clock may stand still), which
    // draw the frames the window then shows.
    ScreenImage shownAfterAWhile(GameProcess& game) const {
        waitSteps(game, 90);
        return DisplayConnection(display.name()).screen();
    }

    // Stops time, compares the window with the frame drawn every time, and lets time go
    // on; notes the screen among the differing when they differ. `meanwhile` runs once time
    // stands still.
    void compareWindowWithWholeFrame(GameProcess& game, const std::string& screen,
                                     const std::function<void()>& meanwhile = {}) {
        ASSERT_TRUE(flipDebugSwitch(game, "system", "still"));
        if (meanwhile) {
            shownAfterAWhile(game);
            meanwhile();
        }
        const ScreenImage skipping = shownAfterAWhile(game);
        sendCommand({"-set", "Screen.SkipUnchangedFrames", "0"});
        const ScreenImage whole = shownAfterAWhile(game);
        sendCommand({"-set", "Screen.SkipUnchangedFrames", "1"});
        flipDebugSwitch(game, "system", "still");
        ASSERT_EQ(skipping.pixels.size(), whole.pixels.size()) << screen;
        ASSERT_FALSE(whole.pixels.empty()) << screen;
        int differing = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) differing += skipping.pixels[i] == whole.pixels[i] ? 0 : 1;
        if (differing != 0) differs += screen + ": " + std::to_string(differing) + " pixels differ; ";
    }

    std::string differs;
};

TEST_P(RedrawProgramTest, AMenuDrawnOnlyWhenItChangesShowsWhatDrawingEveryFrameShows) {
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log(), GetParam().arguments);
    GameProcess& game = *running;
    ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
    ASSERT_TRUE(pressUntilLogged(game, "Return", log(), "Opened screen main menu")) << failureText();
    waitGameTime(1s, &game);
    // Each press is taken, and the highlight has moved, before time stands still.
    for (const char* key : {"Down", "Down", "Up"}) {
        pressKey(key);
        waitGameTime(600ms, &game);
    }
    compareWindowWithWholeFrame(game, "the main menu");
    compareWindowWithWholeFrame(game, "the main menu after another window covered it",
                                [&] { DisplayConnection(display.name()).coverScreenForAMoment(); });

    // Into the town from the claims' first slot.
    pressKey("Up");
    ASSERT_TRUE(playFromTheMenus(game, log())) << failureText();
    ASSERT_TRUE(pressUntilLogged(game, "Escape", log(), "Opened screen ui_pause")) << failureText();
    // The blur behind the menu eases in before the paused town is kept as a picture.
    waitGameTime(1s, &game);
    pressKey("Up");
    waitGameTime(600ms, &game);
    compareWindowWithWholeFrame(game, "the pause menu over the paused town");
    expectFinding(GetParam(), differs, "the whole frame in the window");

    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(120s), 0) << failureText();
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

INSTANTIATE_TEST_SUITE_P(Redraw, RedrawProgramTest,
                         ::testing::Values(PictureRun{"Drawn", {}, true},
                                           PictureRun{"Stale", {"-debug", "system", "staleFrames"}, false}),
                         pictureRunName);

} // namespace
} // namespace zor::test
