// A claim whose play goes on at the deep vault's landing walks through the door beside it
// into the sentinel's vault, by key presses alone in the real program, and the fight's
// instruction floats over the vault in its own colour, in English and in German. The frame
// without it shows the same moment, the game's time standing still, with the floating texts'
// drawing switched off over the level-editor channel (the only messages the game is sent;
// play goes on by keys alone). The control run starts with that switch on, and the same
// check must find no instruction there.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// Where the instruction stands in the window of 640 x 360 just after the arrival: its lines
// over the top of the view.
constexpr FrameArea OrdersArea{0, 0, 640, 120};
// The instruction's colour as the vault's script gives it, and its edges over the dark
// vault, measured once.
const SubjectLook OrdersLook{{{255, 236, 200, 0.005}}, 12};

class VaultOrdersTest : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {};

TEST_P(VaultOrdersTest, TheVaultShowsTheFightsInstructionOnEntry) {
    writeClaim(user, claimAtTheVaultLanding());
    // The language is read from the settings file before any argument.
    const bool german = GetParam().name == "DrawnInGerman";
    const std::unique_ptr<GameProcess> running = startShownGame(
        errors(), log(), GetParam().arguments,
        german ? "<Setting Key=\"Language.Custom\" Value=\"de\"/>" : std::string());
    GameProcess& game = *running;
    ASSERT_TRUE(walkIntoTheVault(game)) << failureText();
    const std::string name = "vault-orders-" + GetParam().name;
    // The instruction floats for a while of the game's time: both frames show one moment
    // of it, a few steps drawn apart.
    waitGameTime(2000ms, &game);
    const std::optional<FramePair> frames = stillFramesAcrossSwitch(game, name, "hideWorldTexts");
    ASSERT_TRUE(frames) << failureText();
    expectFinding(GetParam(), subjectMissing(frames->shown, frames->switched, OrdersArea, OrdersLook),
                  "the instruction");

    expectAnEndWithoutErrors(game);
}

// The instruction in either language, and the control run.
INSTANTIATE_TEST_SUITE_P(WorldTexts, VaultOrdersTest, ::testing::ValuesIn(drawnHiddenAndInGerman("hideWorldTexts")),
                         pictureRunName);

} // namespace
} // namespace zor::test
