// A fresh claim is taught its first keys over the miner, in English and in German: on the
// mine's arrival the prompt to dig down, once dug the one to jump, once jumped the one to dig
// sideways, each a row of key caps of the player's bindings under its label in the language.
// The log names each prompt as it comes up; the frame shows its key caps and label. The
// control run leaves the key caps' drawing out (the debug switch "hideKeyCaps"), and the
// same check must find none. Each prompt looked at is kept as
// "screenshots/keys-<prompt>-<run>-<language>.png" beside the tests.

#include "tests/game/program/PlayerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace zor::test {
namespace {

const std::uint8_t* pixel(const CapturedImage& frame, int x, int row) {
    return &frame.pixels[(std::size_t(row) * std::size_t(frame.width) + std::size_t(x)) * 4];
}

// The key caps' dark face, as the key frame's centre texture draws it: one flat colour, which
// the mine's speckled dirt of nearly the same shade never keeps for long.
bool keyFace(const std::uint8_t* p) {
    return std::abs(p[2] - 77) <= 3 && std::abs(p[1] - 71) <= 3 && std::abs(p[0] - 66) <= 3;
}

// What a prompt's row shows in a frame: the widest run of key-cap face (the widest cap), its
// row, and how many caps cross that row.
struct CapRow {
    int widest = 0;
    int row = -1;
    int left = 0;
    int right = 0;
    int caps = 0;
};

CapRow widestCapRow(const CapturedImage& frame) {
    CapRow found;
    for (int row = 0; row < frame.height; ++row) {  // bottom-up rows
        int run = 0;
        for (int x = 0; x <= frame.width; ++x) {
            if (x < frame.width && keyFace(pixel(frame, x, row))) {
                ++run;
                continue;
            }
            if (run > found.widest) found = {run, row, x - run, x - 1, 0};
            run = 0;
        }
    }
    if (found.row < 0) return found;
    // The caps of the row: runs of face at least a quarter as wide as a small cap's face.
    int run = 0;
    for (int x = 0; x <= frame.width; ++x) {
        if (x < frame.width && keyFace(pixel(frame, x, found.row))) {
            ++run;
            continue;
        }
        found.caps += run >= 4 ? 1 : 0;
        run = 0;
    }
    return found;
}

// The label's width: the columns with near-white text in the band just over the caps (over
// the widest cap's face and its frame), within the width a label may take on either side.
int labelWidth(const CapturedImage& frame, const CapRow& caps, int band, int reach) {
    const int centre = (caps.left + caps.right) / 2;
    int top = caps.row;
    while (top + 1 < frame.height && keyFace(pixel(frame, caps.left + 1, top + 1))) ++top;
    const int start = top + 5;
    int left = frame.width;
    int right = -1;
    for (int row = start; row < std::min(frame.height, start + band); ++row)
        for (int x = std::max(0, centre - reach); x < std::min(frame.width, centre + reach); ++x) {
            const std::uint8_t* p = pixel(frame, x, row);
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    return right >= left ? right - left + 1 : 0;
}

class KeyPromptsTest : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    struct Seen {
        CapRow caps;
        int label = 0;
    };

    // Waits for the log to name the prompt with its label in the language, then looks at the
    // frame, kept as a screenshot.
    std::optional<Seen> promptShown(GameProcess& game, const std::string& language, const std::string& lineId) {
        const std::string line = "Showing the key prompt " + lineId + " \"" + lineOf(language, lineId) + "\"";
        if (!waitUntilWithin(game, [&] { return logged(line) > 0; }, 20s)) {
            ADD_FAILURE() << "never logged: " << line << "\n" << failureText();
            return std::nullopt;
        }
        // Past the prompt's fade-in, and at full size between two beats of its pulse.
        waitGameTime(500ms, &game);
        const std::optional<CapturedImage> frame =
            keepFrame(game, "keys-" + lineId + "-" + GetParam().name + "-" + language);
        if (!frame) return std::nullopt;
        Seen seen;
        seen.caps = widestCapRow(*frame);
        seen.label = seen.caps.row >= 0 ? labelWidth(*frame, seen.caps, frame->height / 12, frame->width / 4) : 0;
        return seen;
    }
};

TEST_P(KeyPromptsTest, AFreshClaimIsTaughtItsFirstKeysInTheLanguage) {
    std::map<std::string, Seen> digDown;
    std::ostringstream missing;
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        for (const fs::directory_entry& entry : fs::directory_iterator(user.path())) fs::remove_all(entry.path());
        const std::unique_ptr<GameProcess> running = startShownGame(
            errors(), log(), GetParam().arguments, "<Setting Key=\"Language.Custom\" Value=\"" + language + "\"/>");
        GameProcess& game = *running;
        ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
        ASSERT_TRUE(playFromTheMenus(game, log())) << failureText();
        ASSERT_TRUE(game.waitUntil([&] { return logged("Entered shalebury at [start]") > 0; }, 60s)) << failureText();
        EXPECT_EQ(logged("Showing the key prompt "), 0u) << "no key is taught in the town before it is needed";
        ASSERT_TRUE(walkToCrakesLadders(game, 2500ms)) << failureText();
        ASSERT_TRUE(leaveTalk(game)) << failureText();
        ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();

        // On the arrival: dig down, "S" and the strike's "Left click" (two caps); the miner
        // digs the ore under him, which also ends the prompt.
        const std::optional<Seen> down = promptShown(game, language, "lesson_dig_down");
        ASSERT_TRUE(down);
        digDown[language] = *down;
        if (down->caps.caps < 2) missing << language << ": dig down shows " << down->caps.caps << " key caps; ";
        ASSERT_TRUE(holdKeysUntil(game, "Down j", [](const MinerPlace& at) { return at.y >= 160 && at.onTheGround(); }))
            << "not in the hole under the arrival: " << describe(minerPlace()) << "\n" << failureText();
        // In the hole: jump, one cap ("Space", "Leertaste").
        const std::optional<Seen> jump = promptShown(game, language, "lesson_jump");
        ASSERT_TRUE(jump);
        if (jump->caps.caps < 1) missing << language << ": jump shows no key cap; ";
        // Out of the hole to the left, where the rock of the arrival's floor stops any dig
        // along it (to the right a dig leads on into the shaft).
        ASSERT_TRUE(holdKeysUntil(game, "Left space", [](const MinerPlace& at) {
            return at.y <= 120 && at.onTheGround();
        })) << "not out of the hole: " << describe(minerPlace()) << "\n" << failureText();
        const std::optional<Seen> sideways = promptShown(game, language, "lesson_dig_sideways");
        ASSERT_TRUE(sideways);
        if (sideways->caps.caps < 2) missing << language << ": dig sideways shows " << sideways->caps.caps << " key caps; ";
        holdKeys("Left j", 600ms);
        const auto logsNothingNew = [&] { return logged("Showing the key prompt lesson_dig_sideways") == 1u; };
        EXPECT_TRUE(logsNothingNew()) << "a prompt learnt comes back:\n" << failureText();
        game.signal(SIGTERM);
        EXPECT_EQ(game.exitCode(30s), 0) << failureText();
        EXPECT_FALSE(contains(logText(), " Error: ")) << logText();
    }
    // "Nach unten graben" is twice as long as "Dig down": the label is the language's.
    if (GetParam().subjectDrawn) {
        EXPECT_GT(digDown["de"].label, digDown["en"].label * 3 / 2)
            << "labels en " << digDown["en"].label << ", de " << digDown["de"].label;
    }
    expectFinding(GetParam(), missing.str(), "the key caps of the first prompts");
}

INSTANTIATE_TEST_SUITE_P(KeyCaps, KeyPromptsTest, ::testing::ValuesIn(drawnAndHidden("hideKeyCaps")), pictureRunName);

} // namespace
} // namespace zor::test
