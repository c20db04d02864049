// The first moss a miner sees grow back says so over him, by key presses alone in the real
// program: from the mine's arrival he walks left to the wall by the way up, digs down to the
// shale and along it to the pillar, through the two cells of moss in the corridor's floor
// row, which grow back behind him once he has gone on past the cells around him. The log
// says when the line comes; the frame with it and the same moment with the floating texts'
// drawing switched off over the level-editor channel (the game's time standing still)
// differ over the miner, in English and in German. The control run starts with that switch
// on, and the same check must find no line there.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {
namespace {

const std::string ToldLine = "told the miner tile_regrows";
// The band of the window of 640 x 360 over the miner, under the status display, where the
// line floats once he stands at the pillar; and the line's white.
constexpr FrameArea OverTheMiner{0, 40, 640, 140};
const SubjectLook LineLook{{{255, 255, 255, 0.004}}, 12};

class MossGrowsBackTest : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    std::string where() const { return describe(minerPlace()) + "\n" + failureText(); }
};

TEST_P(MossGrowsBackTest, TheFirstMossGrowingBackInViewSaysSoOverTheMiner) {
    const bool german = GetParam().name == "DrawnInGerman";
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"-set", "Language.Custom", german ? "de" : "en"});
    // The blunt pick of a fresh claim, which only sparks on shale.
    const std::unique_ptr<GameProcess> running = playTheClaim({"q_full_pack", {{"pickaxe", 1}}, "mine1"}, arguments);
    ASSERT_TRUE(running);
    GameProcess& game = *running;

    // Each walk ends at a wall and each dig at stone the pick only sparks on. The moss grows
    // back a few seconds after the miner has gone on, and the line may wait a second for the
    // pick's own line about the shale.
    ASSERT_TRUE(holdKeysUntilStill(game, "Left")) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "Down j")) << where();
    ASSERT_TRUE(holdKeysUntilStill(game, "Right j")) << where();
    ASSERT_TRUE(waitUntilWithin(game, [&] { return logged(ToldLine) > 0; }, 10s)) << "no line: " << where();
    EXPECT_EQ(logged(ToldLine), 1u);

    const std::string name = "moss-grows-back-" + GetParam().name;
    const std::optional<FramePair> frames = stillFramesAcrossSwitch(game, name, "hideWorldTexts");
    ASSERT_TRUE(frames) << failureText();
    expectFinding(GetParam(), subjectMissing(frames->shown, frames->switched, OverTheMiner, LineLook),
                  "the line over the miner");

    expectAnEndWithoutErrors(game);
}

// The line in either language, and the control run.
INSTANTIATE_TEST_SUITE_P(WorldTexts, MossGrowsBackTest, ::testing::ValuesIn(drawnHiddenAndInGerman("hideWorldTexts")),
                         pictureRunName);

} // namespace
} // namespace zor::test
