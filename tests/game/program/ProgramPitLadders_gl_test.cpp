// A fresh claim digs a pit five cells deep in the mine and climbs out of it with the three
// ladders Crake hands over, by key presses alone in the real program: no debug command that
// changes the play is sent (the step trace says where the miner is, to end each walk, dig
// and climb there). Each ladder is set until the log says where it stands, which also proves the pit's
// depth and each climb; the walk out by the way up into the town proves the last climb, and
// the save written on the way the cells dug and the ladders spent.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include "game/world/PersistentTileMap.h"
#include "game/world/progress/ItemCountMap.h"
#include "game/world/progress/SaveState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

// The mine's entry room lies 12 cells right of the level's left edge. Its top floor is at
// y 120, where the way up to the town opens at x 560 to 640; the room's wall on the left
// ends at x 560, and the shale under the top floor's dirt lies at y 280; the shale pillar
// right of the vein begins at x 840.
const std::string ShaftLadder = "(580, 280)";   // at the shaft's foot, against the wall
const std::string PitLadder = "(820, 480)";     // at the foot of a pit five cells under y 280
const std::string UpperPitLadder = "(820, 360)";  // on the first one's top
constexpr std::int32_t PitColumn = 20;
constexpr std::int32_t CorridorRow = 6;
constexpr std::int32_t ShaftColumn = 14;
constexpr int TopFloor = 120;
constexpr int PitFloor = 480;
// The way up to the town opens over the top floor from x 560 to 640.
constexpr int WayUpMiddle = 610;

class PitLaddersTest : public PlayerTest {
protected:
    void keep(GameProcess& game, const std::string& name) { keepFrame(game, "pit-" + numbered(name), 300ms); }

    // Sets a ladder where the miner stands, the ladder tool chosen first (it is the only
    // tool a fresh claim can use, so the choice always ends on it), until the log says where
    // the ladder stands; between tries the miner climbs on, as the ladder climbed may not
    // have been left at its top yet. The place as the log gives it, or empty.
    std::string setLadder(GameProcess& game) {
        const std::string line = "Placed ladder at ";
        const std::size_t before = logged(line);
        const auto placed = [&] { return logged(line) > before; };
        for (int attempt = 0; attempt < 10 && game.running() && !placed(); ++attempt) {
            if (attempt > 0) holdKeysUntilStill(game, "w", 1000ms);
            pressKeys({"r", "k"});
            waitUntilWithin(game, placed, 3s);
        }
        if (!placed()) return std::string();
        const std::string text = logText();
        const std::size_t at = text.rfind(line) + line.size();
        return text.substr(at, text.find(')', at) + 1 - at);
    }

    // Out of the shaft's top onto the top floor, into the way up and through it: "activate"
    // until the town is entered; between tries a climb to the ladder's top and a jump to the
    // right onto the top floor while the miner is below it, else a step to the way up's
    // middle (a jump may carry past it).
    bool climbOutToTheTown(GameProcess& game) {
        const std::string line = "Entered shalebury at ";
        const std::size_t before = logged(line);
        const auto entered = [&] { return logged(line) > before; };
        for (int attempt = 0; attempt < 12 && game.running() && !entered(); ++attempt) {
            pressKey("e");
            if (waitUntilWithin(game, entered, 3s)) break;
            const std::optional<MinerPlace> at = minerPlace();
            if (!at) continue;
            if (at->y > TopFloor) {
                holdKeysUntilStill(game, "w", 1000ms);
                holdKeysUntil(game, "Right space", [](const MinerPlace& now) {
                    return now.y <= TopFloor && now.onTheGround();
                }, 20s);
            } else if (at->x > WayUpMiddle) {
                holdKeysUntil(game, "Left", [](const MinerPlace& now) { return now.x <= WayUpMiddle; }, 20s);
            } else {
                holdKeysUntil(game, "Right", [](const MinerPlace& now) { return now.x >= WayUpMiddle; }, 20s);
            }
        }
        return entered();
    }

    // The deepest point of the first slot as the session file holds it; -1 when none.
    std::int32_t maxDepth() const {
        const std::string session = readText(user / "session.xml");
        const std::size_t slot = session.find("<Profile>");
        const std::string tag = "<MaxDepth>";
        const std::size_t depth = slot == std::string::npos ? slot : session.find(tag, slot);
        return depth == std::string::npos ? -1 : std::atoi(session.c_str() + depth + tag.size());
    }
    // The first slot's world save, once it is a whole file that holds the mine's cells.
    std::optional<SaveState> save() const {
        std::optional<SaveState> state = readSave(user / "savegame_0.dat");
        if (!state) return state;
        const auto mine = state->levels.find("mine1");
        if (mine == state->levels.end() || !mine->second->tileMap) return std::nullopt;
        return state;
    }
};

TEST_F(PitLaddersTest, AFreshClaimDigsAPitFiveCellsDeepAndClimbsOutWithLadders) {
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_NO_FATAL_FAILURE(playInto(game, "shalebury"));

    // The first step onto the hatch, right of the arrival, has Crake hand over three ladders.
    ASSERT_NO_FATAL_FAILURE(walkIntoTheMine(game));
    keep(game, "mine");

    // Left to the wall by the way up, down to the shale, along it to the right to the shale
    // pillar: each walk ends at a wall and each dig at stone the blunt pick only sparks on,
    // where the miner stands still.
    ASSERT_TRUE(holdKeysUntilStill(game, "Left")) << failureText();
    ASSERT_TRUE(holdKeysUntilStill(game, "Down j")) << failureText();
    keep(game, "shaft");
    ASSERT_TRUE(holdKeysUntilStill(game, "Right j")) << failureText();
    keep(game, "corridor");

    // The pit, against the pillar: one strike a cell, each after the miner has landed in
    // the cell before. Its first ladder stands on its floor.
    ASSERT_TRUE(holdWhileTappingUntil(game, "Down", "j", [](const MinerPlace& at) {
        return at.y >= PitFloor && at.onTheGround();
    })) << "the pit's floor was never reached: " << describe(minerPlace()) << "\n" << failureText();
    keep(game, "pit");
    ASSERT_EQ(setLadder(game), PitLadder) << failureText();
    keep(game, "pit-ladder");

    // A ladder reaches three cells up, so the second, set on the first one's top, reaches
    // the corridor. The cell over the pit is dug while climbing, the miner climbs on to the
    // ladder's top, digs the cell left of it, steps off and walks back to the shaft.
    ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << failureText();
    ASSERT_EQ(setLadder(game), UpperPitLadder) << failureText();
    ASSERT_TRUE(holdKeysUntilStill(game, "w j")) << failureText();
    keep(game, "upper-ladder-top");
    ASSERT_TRUE(holdKeysUntilStill(game, "Left j")) << failureText();
    keep(game, "back-at-the-shaft");

    // The third ladder up the shaft, from whose top a jump reaches the top floor.
    ASSERT_EQ(setLadder(game), ShaftLadder) << failureText();
    ASSERT_TRUE(holdKeysUntilStill(game, "w", 1000ms)) << failureText();
    keep(game, "shaft-ladder-top");
    // The files of the way into the mine are there already: only the notice that the way
    // into the town's save was written says the session file holds the pit.
    const std::string savedNotice = "Showed notice: Progress saved.";
    const std::size_t savesBefore = logged(savedNotice);
    ASSERT_TRUE(climbOutToTheTown(game)) << failureText();
    keep(game, "town");

    // The way into the town saved the game: the pit's floor was the deepest point, five
    // cells under the corridor's.
    const auto saved = [&] { return logged(savedNotice) > savesBefore && save().has_value(); };
    ASSERT_TRUE(game.waitUntil(saved, 30s) && saved()) << readText(user / "session.xml") << failureText();
    EXPECT_EQ(maxDepth(), 12) << readText(user / "session.xml");
    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << failureText();

    const std::optional<SaveState> state = save();
    ASSERT_TRUE(state);
    const PersistentTileMap& cells = *state->levels.at("mine1")->tileMap;
    const auto solid = [&](std::int32_t column, std::int32_t row) {
        return (*cells.cell(column, row) & TileBits::Solid) != 0;
    };
    for (std::int32_t row = CorridorRow + 1; row <= CorridorRow + 5; ++row)
        EXPECT_FALSE(solid(PitColumn, row)) << "pit row " << row;
    EXPECT_TRUE(solid(PitColumn, CorridorRow + 6)) << "under the pit";
    for (std::int32_t row = 3; row <= CorridorRow; ++row) EXPECT_FALSE(solid(ShaftColumn, row)) << "shaft row " << row;
    EXPECT_EQ(itemCount("ladder", state->progress.items), 0);
    EXPECT_EQ(logged("Opened screen message_gameover"), 0u) << failureText();
    EXPECT_FALSE(contains(logText(), " Error: ")) << logText();
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

} // namespace
} // namespace zor::test
