// The caps over the miner say what their keys do, by keys on the real program, in English and
// in German: where Brannoc strolls up to the hatch's east end, the E cap says "Talk" and a
// second one over it says that Down takes the hatch ("Into the mine"), and Down does, without
// a talk. The log names each prompt, its words and its keys as it comes up; the frame shows two
// rows of caps, each under its words, against a frame of the same moment once the game has
// switched those prompts' drawing off (the debug switch "hideKeyPrompts"). The control run
// starts with their drawing left out, and the same check must find neither. Each frame looked
// at is kept as "screenshots/activate-prompts-<run>-<language>.png" beside the tests.

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zor::test {
namespace {

bool nearWhite(const std::uint8_t* p) { return p[0] >= 200 && p[1] >= 200 && p[2] >= 200; }

// A row of caps the prompts' drawing adds: the rows its new face spans, its columns, and how
// many columns of new near-white text stand just over it (its words).
struct CapBand {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    int words = 0;
};

// The rows of caps in `shown` that the frame of the same moment without the prompts has not,
// top first: rows of new face, each row with four pixels of it at least (as narrow as the
// face of a one-letter cap gets), joined where fewer than four rows lie between.
std::vector<CapBand> capBands(const CapturedImage& shown, const CapturedImage& absent) {
    std::vector<CapBand> bands;
    if (shown.width != absent.width || shown.height != absent.height) return bands;
    const auto faceRow = [&](int row, int& left, int& right) {
        int count = 0;
        for (int x = 0; x < shown.width; ++x) {
            if (!keyFace(storedPixel(shown, x, row)) || keyFace(storedPixel(absent, x, row))) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        return count >= 4;
    };
    for (int row = 0; row < shown.height; ++row) {  // the captures' rows run bottom-up
        int left = shown.width;
        int right = -1;
        if (!faceRow(row, left, right)) continue;
        if (!bands.empty() && row - bands.back().bottom < 4) {
            CapBand& band = bands.back();
            band.bottom = row;
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
        } else {
            bands.push_back({row, row, left, right, 0});
        }
    }
    // The words stand in the rows just over the caps: above them on the screen.
    for (CapBand& band : bands) {
        const int centre = (band.left + band.right) / 2;
        const int reach = shown.width / 4;
        int left = shown.width;
        int right = -1;
        for (int row = band.bottom + 1; row < std::min(shown.height, band.bottom + 1 + shown.height / 18); ++row)
            for (int x = std::max(0, centre - reach); x < std::min(shown.width, centre + reach); ++x) {
                if (!nearWhite(storedPixel(shown, x, row)) || nearWhite(storedPixel(absent, x, row))) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        band.words = right >= left ? right - left + 1 : 0;
    }
    return bands;
}

class ActivatePromptsTest : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    // The line the prompt writes as it comes up, with its keys.
    static std::string promptLine(const std::string& language, const std::string& lineId, const std::string& keys) {
        return "Showing the prompt " + lineId + " \"" + lineOf(language, lineId) + "\" over " + keys;
    }
    // On the hatch's last tiles, where Brannoc's stroll ends beside it: the miner walks up and
    // steps there by strokes (a walk held to the end runs past it on a busy machine, where Down
    // takes nothing), and stands until the log has named the prompt of Down. False when he
    // never gets there or it never comes.
    bool standAtTheHatchsEnd(GameProcess& game, const std::string& downLine) {
        holdKeysUntilTrace(
            game, "Right", [&](const TraceLine& trace) { return trace.miner && trace.miner->x >= HatchEastEnd - 40; },
            30s);
        if (!stepInto(game, HatchEastEnd - 20, HatchEastEnd)) return false;
        return waitUntilWithin(game, [&] { return logged(downLine) > 0; }, 48s);
    }
    // The rows of caps the prompts' drawing adds in one still moment, looked at again a few
    // times two seconds of the game's time apart until it shows two: the log names a prompt
    // as it comes up, not as it goes, and a townsperson walking by (Crake going home) brings
    // both caps and takes them away again before Brannoc stops for the miner. None when the
    // game took no frame pair.
    std::optional<std::vector<CapBand>> capsBesideBrannoc(GameProcess& game, const std::string& name) {
        std::vector<CapBand> bands;
        for (int look = 0; look < 8 && bands.size() != 2; ++look) {
            waitGameTime(look == 0 ? 300ms : 2000ms, &game);  // past the caps' fade-in
            const std::optional<FramePair> frames = stillFramesAcrossSwitch(game, name, "hideKeyPrompts");
            if (!frames) return std::nullopt;
            bands = capBands(frames->shown, frames->switched);
        }
        return bands;
    }
    // Where the hatch's last tiles end that Down takes, a little in.
    static constexpr int HatchEastEnd = 960;
};

TEST_P(ActivatePromptsTest, AtTheHatchBesideBrannocTheCapsSayTalkWithEAndIntoTheMineWithDown) {
    std::ostringstream missing;
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        emptyUserFolder();
        const std::unique_ptr<GameProcess> running = startShownGame(errors(), log(), GetParam().arguments,
                                                                    languageSetting(language));
        GameProcess& game = *running;
        ASSERT_NO_FATAL_FAILURE(playInto(game, "shalebury"));
        ASSERT_TRUE(walkToCrakesLadders(game, 2500ms)) << failureText();
        ASSERT_TRUE(leaveTalk(game)) << failureText();

        const std::string down = "S / " + lineOf(language, "keycap_Key.Down");
        const std::string downLine = promptLine(language, "prompt_into_mine", down);
        ASSERT_TRUE(standAtTheHatchsEnd(game, downLine)) << failureText();
        EXPECT_GT(logged(promptLine(language, "prompt_talk", "E")), 0u) << failureText();

        // Both prompts in one moment of the game's time.
        const std::string name = "activate-prompts-" + GetParam().name + "-" + language;
        const std::optional<std::vector<CapBand>> caps = capsBesideBrannoc(game, name);
        ASSERT_TRUE(caps);
        const std::vector<CapBand>& bands = *caps;
        if (bands.size() != 2) missing << language << ": " << bands.size() << " rows of caps, not two; ";
        for (const CapBand& band : bands)
            if (band.words < 8)
                missing << language << ": the caps at row " << band.top << " stand under no words; ";

        // Down takes the hatch; no talk opens.
        const std::size_t talks = logged("Started conversation ");
        ASSERT_TRUE(pressUntilLogged(game, "s", log(), "Entered mine1 at [start]")) << failureText();
        EXPECT_EQ(logged("Started conversation "), talks) << failureText();
        expectAnEndWithoutErrors(game);
    }
    expectFinding(GetParam(), missing.str(), "the caps with their words at the hatch");
}

INSTANTIATE_TEST_SUITE_P(KeyCaps, ActivatePromptsTest, ::testing::ValuesIn(drawnAndHidden("hideKeyPrompts")),
                         pictureRunName);

} // namespace
} // namespace zor::test
