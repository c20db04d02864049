// The keys are taught over the miner where they are first needed, in English and in German:
// where a new claim starts in the town the prompt to walk, on the mine's arrival the prompt
// to dig down, once dug the one to jump, once jumped the one
// to dig sideways; the strike as the first creature comes into view, in Cinder Hollow. Each
// is a row of key caps, every key and mouse button bound to its actions ("Left click / J"),
// under its label in the language. The log names each prompt and its keys as it comes up;
// the frame shows the caps at the prompt's own place, against a frame of the same moment once
// the game has switched the lessons' drawing off (the debug switch "hideKeyLessons"), where
// the caps of another prompt, as the "activate" key's beside a door, stay: any one prompt
// left undrawn shows no caps of its own. The control run starts with the lessons' drawing
// left out, and the same check must find no cap. Each prompt looked at is kept as
// "screenshots/keys-<prompt>-<run>-<language>.png" beside the tests.
//
// A lesson learnt stays learnt when the player leaves for the main menu and goes on with
// the claim, though the game goes on from the save made before it was learnt.

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// Key-cap face in `shown` where the frame of the same moment without the caps has none, in
// the pixel and in the ones above and below it: a cap's face is a block some ten rows high,
// where a rim of the stone in the face's shade is in both frames and the speckles of the
// dirt that pass for it come and go pixel by pixel.
bool newFace(const CapturedImage& shown, const CapturedImage& absent, int x, int row) {
    for (int at = row - 1; at <= row + 1; ++at)
        if (!keyFace(storedPixel(shown, x, at)) || keyFace(storedPixel(absent, x, at))) return false;
    return true;
}

// What a prompt's row shows: the widest run of new face (the widest cap) and its row, the
// first and last column of new face about that row, and how many caps it holds.
struct CapRow {
    int widest = 0;
    int row = -1;
    int left = 0;
    int right = 0;
    int caps = 0;
};

// Rows above and below the widest run's that a cap's face may reach: its height, some 16
// rows, as the widest run may lie in its top or bottom row.
constexpr int FaceReach = 16;

CapRow capRow(const CapturedImage& shown, const CapturedImage& absent) {
    CapRow found;
    if (shown.width != absent.width || shown.height != absent.height) return found;
    for (int row = 1; row + 1 < shown.height; ++row) {  // bottom-up rows
        int run = 0;
        for (int x = 0; x <= shown.width; ++x) {
            if (x < shown.width && newFace(shown, absent, x, row)) {
                ++run;
                continue;
            }
            if (run > found.widest) found = {run, row, 0, 0, 0};
            run = 0;
        }
    }
    if (found.row < 0) return found;
    // The caps: runs of columns with new face in some row about the widest run's, at least
    // four pixels wide, as narrow as the face of a one-letter cap may get. No one row does:
    // the letters of a key's name cross its face, and a "g" below the line splits "Right"
    // in the rows under the others' letters.
    std::vector<bool> covered(std::size_t(shown.width), false);
    for (int row = std::max(1, found.row - FaceReach); row <= std::min(shown.height - 2, found.row + FaceReach); ++row)
        for (int x = 0; x < shown.width; ++x)
            if (newFace(shown, absent, x, row)) covered[std::size_t(x)] = true;
    int run = 0;
    found.left = shown.width;
    for (int x = 0; x <= shown.width; ++x) {
        if (x < shown.width && covered[std::size_t(x)]) {
            ++run;
            found.left = std::min(found.left, x);
            found.right = x;
            continue;
        }
        found.caps += run >= 4 ? 1 : 0;
        run = 0;
    }
    return found;
}

// The label's width: the columns with near-white text in the band just over the caps (over
// the face and its frame), within the width a label may take on either side of the row's
// middle.
int labelWidth(const CapturedImage& frame, const CapRow& caps, int band, int reach) {
    const int centre = (caps.left + caps.right) / 2;
    int top = caps.row;
    while (top + 1 < frame.height && keyFace(storedPixel(frame, caps.left + 1, top + 1))) ++top;
    const int start = top + 5;
    int left = frame.width;
    int right = -1;
    for (int row = start; row < std::min(frame.height, start + band); ++row)
        for (int x = std::max(0, centre - reach); x < std::min(frame.width, centre + reach); ++x) {
            const std::uint8_t* p = storedPixel(frame, x, row);
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    return right >= left ? right - left + 1 : 0;
}

// The keys a prompt's row names in the log: "S / Down + Left click / J" names four.
int keysNamed(const std::string& row) {
    if (row.empty()) return 0;
    return 1 + int(occurrences(row, " / ") + occurrences(row, " + "));
}

class KeyPromptsTest : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    struct Seen {
        std::string keys;  // the row as the log names it
        CapRow caps;
        int label = 0;
    };

    // The line the prompt writes as it comes up, up to the keys of its row: a label of two
    // lines ("\n" in the table) is logged with its break escaped.
    static std::string promptLine(const std::string& language, const std::string& lineId) {
        std::string label = lineOf(language, lineId);
        for (std::size_t at = label.find("\\n"); at != std::string::npos; at = label.find("\\n", at))
            label.replace(at, 2, "\\x0A");
        return "Showing the key prompt " + lineId + " \"" + label + "\" over ";
    }

    // Waits for the log to name the prompt with its label in the language (more often than
    // `before`), then, past the prompt's fade-in and while the game's time stands still,
    // looks at the frame and at the frame drawn once the game has taken the switch of the
    // lessons' drawing: one moment, however long a busy machine takes between the two. While
    // its caps are fewer than the keys the log names, the pair is taken again, a few times
    // at most. Both are kept as screenshots.
    std::optional<Seen> promptShown(GameProcess& game, const std::string& language, const std::string& lineId,
                                    std::size_t before = 0) {
        const std::string line = promptLine(language, lineId);
        if (!(game.waitUntil([&] { return logged(line) > before; }, 20s) && logged(line) > before)) {
            ADD_FAILURE() << "never logged: " << line << "\n" << failureText();
            return std::nullopt;
        }
        const std::string name = "keys-" + lineId + "-" + GetParam().name + "-" + language;
        Seen seen;
        seen.keys = loggedAfter(line);
        for (int look = 0; look < 3 && (look == 0 || seen.caps.caps != keysNamed(seen.keys)); ++look) {
            waitGameTime(500ms, &game);
            const std::optional<FramePair> frames = stillFramesAcrossSwitch(game, name, "hideKeyLessons");
            if (!frames) return std::nullopt;
            const CapturedImage& shown = frames->shown;
            seen.caps = capRow(shown, frames->switched);
            seen.label = seen.caps.row >= 0 ? labelWidth(shown, seen.caps, shown.height / 12, shown.width / 4) : 0;
        }
        return seen;
    }
    // What speaks against the prompt's caps at its place, empty when nothing does: as many
    // caps as the log names keys, at least `least`.
    static std::string capsMissing(const std::string& language, const std::string& lineId, const Seen& seen,
                                   int least) {
        const int named = keysNamed(seen.keys);
        std::ostringstream missing;
        if (named < least) missing << language << ": " << lineId << " names " << named << " keys (" << seen.keys << "); ";
        if (seen.caps.caps != named)
            missing << language << ": " << lineId << " shows " << seen.caps.caps << " key caps for \"" << seen.keys
                    << "\"; ";
        return missing.str();
    }
};

TEST_P(KeyPromptsTest, AFreshClaimIsTaughtItsFirstKeysInTheLanguage) {
    std::map<std::string, Seen> digDown;
    std::ostringstream missing;
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        emptyUserFolder();
        const std::unique_ptr<GameProcess> running = startShownGame(errors(), log(), GetParam().arguments,
                                                                    languageSetting(language));
        GameProcess& game = *running;
        ASSERT_NO_FATAL_FAILURE(playInto(game, "shalebury"));
        // Standing where a new claim starts, in the town: walk, "A / Left / D / Right", the
        // first key a new miner needs and no other.
        const std::optional<Seen> walk = promptShown(game, language, "lesson_walk");
        ASSERT_TRUE(walk);
        missing << capsMissing(language, "lesson_walk", *walk, 4);
        EXPECT_EQ(logged("Showing the key prompt "), 1u) << "no other key is taught in the town before it is needed";
        ASSERT_NO_FATAL_FAILURE(walkIntoTheMine(game));

        // On the arrival: dig down, "S / Down" and the strike's "Left click / J"; a dig down
        // learns it, and the jump's comes up.
        const std::optional<Seen> down = promptShown(game, language, "lesson_dig_down");
        ASSERT_TRUE(down);
        digDown[language] = *down;
        missing << capsMissing(language, "lesson_dig_down", *down, 4);
        ASSERT_TRUE(pressUntilAnotherLogged(game, "Down+j", promptLine(language, "lesson_jump"))) << failureText();
        // Jump, one cap ("Space", "Leertaste").
        const std::optional<Seen> jump = promptShown(game, language, "lesson_jump");
        ASSERT_TRUE(jump);
        missing << capsMissing(language, "lesson_jump", *jump, 1);
        // Once jumped and landed: dig sideways, "D / Right" and "Left click / J".
        ASSERT_TRUE(pressUntilAnotherLogged(game, "space", promptLine(language, "lesson_dig_sideways")))
            << failureText();
        const std::optional<Seen> sideways = promptShown(game, language, "lesson_dig_sideways");
        ASSERT_TRUE(sideways);
        missing << capsMissing(language, "lesson_dig_sideways", *sideways, 4);
        // A dig to the left, where the rock of the arrival's floor stops it (to the right a
        // dig leads on into the shaft), learns it: the next lesson comes, and not this again.
        // (While the pick's words on what it cannot cut float over the miner the lesson steps
        // aside, and may come back before it is learnt.)
        ASSERT_TRUE(pressUntilAnotherLogged(game, "Left+j", promptLine(language, "lesson_set_ladder")))
            << failureText();
        const std::size_t learntAfter = logged("Showing the key prompt lesson_dig_sideways");
        ASSERT_TRUE(waitSteps(game, 120)) << failureText();
        EXPECT_EQ(logged("Showing the key prompt lesson_dig_sideways"), learntAfter) << "a prompt learnt comes back:\n"
                                                                                     << failureText();
        expectAnEndWithoutErrors(game);
    }
    // "Nach unten graben" is twice as long as "Dig down": the label is the language's.
    if (GetParam().subjectDrawn) {
        EXPECT_GT(digDown["de"].label, digDown["en"].label * 3 / 2)
            << "labels en " << digDown["en"].label << ", de " << digDown["de"].label;
    }
    expectFinding(GetParam(), missing.str(), "the key caps of the first prompts");
}

// A claim that goes on in Cinder Hollow, where Crake sent the miner (the drill bought, none
// of the lessons learnt yet), walks on from the hollow's arrival until its first creature
// comes into view, unless one is in view at once.
TEST_P(KeyPromptsTest, TheStrikeIsTaughtAtTheFirstCreatureWithEachOfItsKeys) {
    std::ostringstream missing;
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        emptyUserFolder();
        writeClaim(user, {"q_glimmer", {{"ladder", 3}, {"pickaxe_pre", 1}, {"drill_1", 1}}, "cinder_hollow"});
        const std::unique_ptr<GameProcess> running = startShownGame(errors(), log(), GetParam().arguments,
                                                                    languageSetting(language));
        GameProcess& game = *running;
        ASSERT_NO_FATAL_FAILURE(playInto(game, "cinder_hollow"));
        const std::string line = promptLine(language, "lesson_strike");
        if (!waitUntilWithin(game, [&] { return logged(line) > 0; }, 3s)) {
            ASSERT_TRUE(walkUntilLogged(game, "Right", line)) << failureText();
        }
        const std::optional<Seen> strike = promptShown(game, language, "lesson_strike");
        ASSERT_TRUE(strike);
        const std::string both = lineOf(language, "keycap_Mouse.Left") + " / J";
        EXPECT_EQ(strike->keys, both) << "the mouse button and the key of the strike, in the language";
        missing << capsMissing(language, "lesson_strike", *strike, 2);
        expectAnEndWithoutErrors(game);
    }
    expectFinding(GetParam(), missing.str(), "the key caps of the strike's prompt");
}

INSTANTIATE_TEST_SUITE_P(KeyCaps, KeyPromptsTest, ::testing::ValuesIn(drawnAndHidden("hideKeyLessons")),
                         pictureRunName);

// The lesson learnt in the mine since the save its arrival made is not taught again once the
// player has left for the main menu and gone on with the claim, which goes on in the town:
// back in the mine the next lesson comes, to jump.
class KeyLessonsKeptTest : public PlayerTest {};

TEST_F(KeyLessonsKeptTest, ALessonLearntIsNotTaughtAgainAfterLeavingForTheMenuAndGoingOn) {
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_NO_FATAL_FAILURE(playInto(game, "shalebury"));
    ASSERT_NO_FATAL_FAILURE(walkIntoTheMine(game));
    const std::string digDown = "Showing the key prompt lesson_dig_down";
    const std::string jump = "Showing the key prompt lesson_jump";
    ASSERT_TRUE(game.waitUntil([&] { return logged(digDown) > 0; }, 30s) && logged(digDown) > 0) << failureText();
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Down+j", jump)) << failureText();

    ASSERT_TRUE(quitThroughPauseMenu(game, log())) << failureText();
    for (const char* screen : {"Opened screen menu_save", "Started state Ingame"})
        ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", screen)) << failureText();
    const std::string town = "Entered shalebury at [start]";
    ASSERT_TRUE(game.waitUntil([&] { return logged(town) == 2; }, 60s) && logged(town) == 2) << failureText();
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    const auto taught = [&] { return logged(jump) == 2 || logged(digDown) == 2; };
    ASSERT_TRUE(game.waitUntil(taught, 30s) && taught()) << failureText();
    EXPECT_EQ(logged(digDown), 1u) << "the lesson learnt came back:\n" << logText();
    EXPECT_EQ(logged(jump), 2u) << "the next lesson did not come";
    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
