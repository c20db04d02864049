// A fresh claim digs a pit five cells deep in the mine and climbs out of it with the three
// ladders Crake hands over, by key presses alone in the real program: no debug command is
// sent. The session's deepest point proves the pit, the walk out by the way up into the
// town the climb, and the save the ladders set.

#include "tests/game/program/PlayerFixture.h"

#include "game/world/SaveFile.h"
#include "game/world/progress/ItemCountMap.h"
#include "game/world/progress/SaveState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace zor::test {
namespace {

class PitLaddersTest : public PlayerTest {
protected:
    void keep(GameProcess& game, const std::string& name) { keepFrame(game, "pit-" + numbered(name), 300ms); }

    // The deepest point of the first slot as the session file holds it; -1 when none.
    int maxDepth() const {
        const std::string session = readText(user / "session.xml");
        const std::size_t slot = session.find("<Profile>");
        const std::string tag = "<MaxDepth>";
        const std::size_t depth = slot == std::string::npos ? slot : session.find(tag, slot);
        return depth == std::string::npos ? -1 : std::atoi(session.c_str() + depth + tag.size());
    }
    // The first slot's world save, once it is a whole file.
    std::optional<SaveState> save() const {
        const std::string bytes = readText(user / "savegame_0.dat");
        if (bytes.empty()) return std::nullopt;
        ByteArray data(new std::uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        SaveState state;
        if (!SaveFile::decode(data, bytes.size(), state)) return std::nullopt;
        return state;
    }
};

TEST_F(PitLaddersTest, AFreshClaimDigsAPitFiveCellsDeepAndClimbsOutWithLadders) {
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
    ASSERT_TRUE(playFromTheMenus(game, log())) << failureText();
    ASSERT_TRUE(game.waitUntil([&] { return logged("Entered shalebury at [start]") > 0; }, 60s)) << failureText();

    const auto start = std::chrono::steady_clock::now();
    const auto stage = [&](const char* name) {
        std::fprintf(stderr, "STAGE %s %.1f\n", name,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    stage("town");
    // The first step onto the hatch, right of the arrival, has Crake hand over three ladders.
    holdKey("Right", 2500ms);
    if (!game.waitUntil([&] { return logged("Started conversation crake_ladders") > 0; }, 3s)) {
        ASSERT_TRUE(walkUntilLogged(game, "Right", "Started conversation crake_ladders")) << failureText();
    }
    ASSERT_TRUE(leaveTalk(game)) << failureText();
    stage("ladders");
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    stage("mine");
    keep(game, "mine");

    // Left to the wall by the way up, down to the shale, along it to the right to the shale
    // pillar: each dig ends at stone the blunt pick only sparks on.
    holdKey("Left", 3000ms);
    keep(game, "wall");
    holdKeys("Down j", 8000ms);
    keep(game, "shaft");
    holdKeys("Right j", 10000ms);
    keep(game, "corridor");
    stage("corridor");

    // The pit, against the pillar: one strike a cell.
    holdWhileTapping("Down", "j", 5, 1200ms);
    keep(game, "pit");
    stage("pit");

    // The ladder tool (after the lamp), set at the pit's foot and climbed; on its top the
    // next one, climbed to the corridor's ceiling.
    pressKeys({"r"});
    keep(game, "ladder-tool");
    pressKeys({"k"});
    holdKey("w", 2000ms);
    keep(game, "first-ladder");
    pressKeys({"k"});
    holdKey("w", 2000ms);
    keep(game, "second-ladder");
    holdWhileTapping("w", "j", 1, 1500ms);
    keep(game, "ceiling-dug");
    holdKey("w", 1000ms);
    keep(game, "second-ladder-top");
    holdWhileTapping("Left", "j", 1, 1500ms);
    keep(game, "beside-dug");
    holdKeys("Left j", 5000ms);
    keep(game, "back-at-the-shaft");
    stage("shaft");
    pressKeys({"k"});
    holdKey("w", 2000ms);
    keep(game, "third-ladder");
    pressKey("space");
    holdKey("Right", 400ms);
    keep(game, "top-floor");
    ASSERT_TRUE(walkUntilLogged(game, "Left", "Entered shalebury at", 3s)) << failureText();
    stage("out");
    keep(game, "town");

    EXPECT_TRUE(game.waitUntil([&] { return maxDepth() >= 12; }, 30s)) << readText(user / "session.xml");
    EXPECT_GE(maxDepth(), 12);
    game.signal(SIGTERM);
    EXPECT_EQ(game.exitCode(60s), 0) << failureText();
    const std::optional<SaveState> saved = save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(itemCount("ladder", saved->progress.items), 0);
    EXPECT_EQ(logged("Opened screen message_gameover"), 0u) << failureText();
    EXPECT_FALSE(contains(logText(), " Error: ")) << logText();
    EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
}

} // namespace
} // namespace zor::test
