// What the real program tells in passing stands clear of the play, as a player meets it:
// "Progress saved.", after a press of E at the save stone by the mine's arrival, stands at
// the top of the view between the status display's bars, not over the miner and the stone's
// key cap in the view's middle; and the lesson of a miner stranded deep in the mine ("No way
// up? Cut a stair...") stands under his feet, off the cells over his head it speaks of. Each
// in English in a window of 1280 x 720 and in German in the smallest, 320 x 180. Each
// subject is found as the difference between one still moment drawn as it is and drawn once
// the game has switched the subject's drawing off ("hideNotices", "hideKeyLessons"); the
// control run starts with that drawing left out, and the same check must find the subject
// missing. The frames are kept as "screenshots/clear-<subject>-<run>-<language>.png".

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// The window of each language's run.
struct Window {
    const char* language;
    const char* size;  // as the setting takes it
};
const Window Windows[] = {{"en", "1280;720"}, {"de", "320;180"}};

// The box, in pixels from the frame's top left, of the pixels where `shown` has what
// `absent` of the same moment has not, by `drawn(shown pixel, absent pixel)`; nothing when
// fewer than `least` of the frame's pixels have it (a few pixels of the rock that pass for a
// cap's face, covered in the other frame).
template <class Drawn>
std::optional<FrameArea> drawnBox(const CapturedImage& shown, const CapturedImage& absent, Drawn drawn,
                                  double least) {
    if (shown.width != absent.width || shown.height != absent.height) return std::nullopt;
    int left = shown.width, top = shown.height, right = -1, bottom = -1, pixels = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            if (!drawn(storedPixel(shown, x, shown.height - 1 - y), storedPixel(absent, x, shown.height - 1 - y)))
                continue;
            ++pixels;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (pixels < least * shown.width * shown.height) return std::nullopt;
    return FrameArea{left, top, right - left + 1, bottom - top + 1};
}

// White text over the play: the pixel near white, and much brighter than without it (a
// light flickering in the mine brightens no pixel that much).
bool whiteText(const std::uint8_t* p, const std::uint8_t* q) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200 && p[0] + p[1] + p[2] - q[0] - q[1] - q[2] > 90;
}
// A key prompt: its label's white text, or its caps' dark face.
bool promptDrawn(const std::uint8_t* p, const std::uint8_t* q) { return whiteText(p, q) || (keyFace(p) && !keyFace(q)); }

// His shirt's strong blue, in the lantern's light; the mine's crystals are paler.
bool shirtBlue(PixelColour c) {
    return c.blue >= 170 && c.blue - c.red >= 110 && c.blue - c.green >= 30 && c.green >= 70;
}

// The rows of the miner's shirt, below the status display and above the inventory bar;
// nothing when it does not show.
std::optional<std::pair<int, int>> shirtRows(const CapturedImage& frame) {
    const int from = frame.height * 17 / 100, to = frame.height * 80 / 100;
    int top = frame.height, bottom = -1, pixels = 0;
    for (int y = from; y < to; ++y) {
        const int row = int(shareWhere(frame, {0, y, frame.width * 85 / 100, 1}, shirtBlue) * frame.width * 0.85 + 0.5);
        if (row == 0) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        pixels += row;
    }
    if (pixels < 4) return std::nullopt;
    return std::make_pair(top, bottom);
}

// The rows the miner stands in, from the top of his head to his feet: his head above the
// shirt and his legs below it are each about its height.
std::optional<std::pair<int, int>> minerRows(const CapturedImage& frame) {
    const std::optional<std::pair<int, int>> shirt = shirtRows(frame);
    if (!shirt) return std::nullopt;
    const int height = shirt->second - shirt->first + 1;
    return std::make_pair(shirt->first - height, shirt->second + height);
}

std::string boxText(const FrameArea& box) {
    std::ostringstream text;
    text << "(" << box.x << ", " << box.y << ") " << box.width << " x " << box.height;
    return text.str();
}

class ClearOfThePlayTest : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    // The claim in the user folder played from the menus into its level, in the window and
    // the language (the settings file's, as a player's), the control run's switch given;
    // play has begun once the quest's banner shows.
    std::unique_ptr<GameProcess> playIn(const Window& window) {
        user.write("settings.xml", "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"" +
                                       std::string(window.size) + "\"/>" + languageSetting(window.language) +
                                       "</Settings>");
        std::vector<std::string> arguments = traceSwitch();
        arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0"});
        arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
        return playFromTheMenusOn(
            std::make_unique<GameProcess>(fs::current_path(), environment(), arguments, errors(), log()));
    }
    // The moment drawn as it is and without the subject, kept as screenshots.
    std::optional<FramePair> subjectFrames(GameProcess& game, const std::string& subject, const Window& window,
                                           const std::string& hidingSwitch) {
        return stillFramesAcrossSwitch(game, "clear-" + subject + "-" + GetParam().name + "-" + window.language,
                                       hidingSwitch);
    }
};

// A claim at the mine's arrival, beside the save stone, whose key cap shows there; pressed,
// the stone saves and the notice comes.
TEST_P(ClearOfThePlayTest, TheSavedNoticeStandsAtTheTopBetweenTheBars) {
    for (const Window& window : Windows) {
        SCOPED_TRACE(window.language);
        writeClaim(user, PlayedClaim{"q_full_pack", {{"pickaxe", 1}}, "mine1"});
        const std::unique_ptr<GameProcess> running = playIn(window);
        ASSERT_TRUE(running) << failureText();
        GameProcess& game = *running;
        ASSERT_TRUE(game.waitUntil([&] { return logged("Showing the prompt prompt_save") > 0; }, 60s)) << failureText();
        const std::string notice = "Showed notice: " + lineOf(window.language, "ui_saved_game");
        ASSERT_TRUE(pressUntilAnotherLogged(game, "e", notice)) << failureText();
        // Towards its fullest, a third of its second and a half.
        waitGameTime(350ms, &game);
        const std::optional<FramePair> frames = subjectFrames(game, "notice", window, "hideNotices");
        ASSERT_TRUE(frames) << failureText();
        const CapturedImage& shown = frames->shown;
        std::ostringstream missing;
        const std::optional<FrameArea> box = drawnBox(shown, frames->switched, whiteText, 1.0 / 20000.0);
        const std::optional<std::pair<int, int>> miner = minerRows(shown);
        EXPECT_TRUE(miner) << "the miner shows";
        if (!box) {
            missing << "no notice is drawn; ";
        } else {
            // The view's top, above the tool slots' foot; between the health and water bars
            // (a sixth of the width) and the lamp's (the last eighth).
            if (box->y + box->height > shown.height / 8) missing << "reaches down to " << boxText(*box) << "; ";
            if (box->x < shown.width / 6 || box->x + box->width > shown.width * 7 / 8)
                missing << "stands beside the bars, at " << boxText(*box) << "; ";
            if (box->height < shown.height / 40) missing << "too low to be a line of text: " << boxText(*box) << "; ";
            if (miner && box->y + box->height > miner->first) missing << "reaches the miner's height; ";
        }
        expectFinding(GetParam(), missing.str(), "the notice at the top");
        expectAnEndWithoutErrors(game);
    }
}

// A claim at the mine's arrival with no way up in the pack, every lesson learnt but that
// one: left to the wall by the way up and down to the shale, some four cells under the
// arrival, the lesson for the stranded comes up under his feet.
class StrandedLessonTest : public ClearOfThePlayTest {};

TEST_P(StrandedLessonTest, TheStrandedLessonStandsUnderTheMinersFeet) {
    // The lessons' bits as the claim's profile keeps them: all thirteen but the stranded's.
    constexpr int AllButStranded = ((1 << 13) - 1) & ~(1 << 11);
    for (const Window& window : Windows) {
        SCOPED_TRACE(window.language);
        writeClaim(user, PlayedClaim{"q_full_pack", {{"pickaxe", 1}}, "mine1"});
        user.write("profile_0.xml", "<Settings><Setting Key=\"Profile.SeenIntro\" Value=\"1\"/>"
                                    "<Setting Key=\"Profile.GivenLadders\" Value=\"1\"/>"
                                    "<Setting Key=\"Profile.SeenMineWelcome\" Value=\"1\"/>"
                                    "<Setting Key=\"Profile.RespawnLevel\" Value=\"mine1\"/>"
                                    "<Setting Key=\"Profile.KeyLessons\" Value=\"" +
                                        std::to_string(AllButStranded) + "\"/></Settings>");
        const std::unique_ptr<GameProcess> running = playIn(window);
        ASSERT_TRUE(running) << failureText();
        GameProcess& game = *running;
        const std::string lesson = "Showing the key prompt lesson_stranded";
        ASSERT_TRUE(holdKeysUntilStill(game, "Left")) << failureText();
        ASSERT_TRUE(holdKeysUntilStill(game, "Down j")) << failureText();
        ASSERT_TRUE(game.waitUntil([&] { return logged(lesson) > 0; }, 30s) && logged(lesson) > 0) << failureText();
        // The pick's last blows on the shale said so over the miner, and a lesson waits for
        // a line near him to go: past its life and the lesson's fade in.
        waitGameTime(4s, &game);
        const std::optional<FramePair> frames = subjectFrames(game, "stranded", window, "hideKeyLessons");
        ASSERT_TRUE(frames) << failureText();
        const CapturedImage& shown = frames->shown;
        std::ostringstream missing;
        const std::optional<FrameArea> box = drawnBox(shown, frames->switched, promptDrawn, 1.0 / 500.0);
        const std::optional<std::pair<int, int>> miner = minerRows(shown);
        const std::optional<std::pair<int, int>> shirt = shirtRows(shown);
        EXPECT_TRUE(miner && shirt) << "the miner shows";
        if (!box) {
            missing << "no lesson is drawn; ";
        } else if (miner && box->y <= shirt->second) {
            missing << "the lesson at " << boxText(*box) << " reaches above the foot of the miner's shirt at row "
                    << shirt->second << "; ";
        } else if (box->x <= 0 || box->x + box->width >= shown.width) {
            missing << "the lesson at " << boxText(*box) << " runs off the view's side; ";
        }
        expectFinding(GetParam(), missing.str(), "the stranded lesson under the miner");
        expectAnEndWithoutErrors(game);
    }
}

INSTANTIATE_TEST_SUITE_P(Notices, ClearOfThePlayTest, ::testing::ValuesIn(drawnAndHidden("hideNotices")),
                         pictureRunName);
INSTANTIATE_TEST_SUITE_P(KeyLessons, StrandedLessonTest, ::testing::ValuesIn(drawnAndHidden("hideKeyLessons")),
                         pictureRunName);

} // namespace
} // namespace zor::test
