// The level-editor channel of a running game, used the way the level editor and pipe_send
// use it.

#include "tests/game/program/ProgramFixture.h"
#include "tests/support/common/SilentConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace zor::test {
namespace {

class ChannelProgramTest : public ProgramTest {
protected:
    // Runs pipe_send with the words on the game's channel; its exit code, or -1 when it
    // did not end within the time limit.
    int pipeSend(const std::vector<std::string>& words) {
        GameProcess sender(fs::current_path(), {{"XDG_RUNTIME_DIR", runtime.path().string()}}, words,
                           output / "pipe_send.txt", fs::path(), ZOR_PIPE_SEND_PATH);
        return sender.exitCode(20s);
    }
    // Starts the game and waits until its channel takes messages.
    void startGame(std::optional<GameProcess>& game) {
        game.emplace(fs::current_path(), environment(), std::vector<std::string>{"-set", "Screen.VSync", "0"},
                     output / "stderr.txt", output / "log.txt");
        const auto listening = [&] { return pipeSend({"-set", "Language.Custom", "en"}) == 0; };
        ASSERT_TRUE(game->waitUntil(listening, 60s)) << readText(output / "log.txt");
    }
    // pipe_send ends once its message is sent, not once the game ran it, and a game ended
    // then drops what it has not run: a debug switch sent last, once the log says it was
    // flipped, says the game ran every message sent before it.
    bool ranEverythingSent(GameProcess& game) {
        const std::string flipped = "Debug flag \"perf\"/\"minmax\" ";
        const std::size_t before = logged(flipped);
        if (pipeSend({"-debug", "perf", "minmax"}) != 0) return false;
        const auto ran = [&] { return logged(flipped) > before; };
        return game.waitUntil(ran, 30s) && ran();
    }
    std::string settingsFile() const { return readText(user / "settings.xml"); }
};

TEST_F(ChannelProgramTest, BackToBackMessagesEachRunOnTheirOwn) {
    std::optional<GameProcess> game;
    ASSERT_NO_FATAL_FAILURE(startGame(game));
    for (int pair = 0; pair < 20; ++pair) {
        SCOPED_TRACE(pair);
        // One short message: it runs nothing, and the next one runs as it was sent.
        if (pair == 7)
            EXPECT_EQ(pipeSend({"-set", "Screen.VSync"}), 0) << readText(output / "pipe_send.txt");
        else
            EXPECT_EQ(pipeSend({"-set", "Screen.VSync", std::to_string(pair % 2)}), 0)
                << readText(output / "pipe_send.txt");
        EXPECT_EQ(pipeSend({"-debug", "perf", "minmax"}), 0) << readText(output / "pipe_send.txt");
    }
    EXPECT_TRUE(ranEverythingSent(*game)) << logText();
    game->signal(SIGTERM);
    EXPECT_EQ(game->exitCode(30s), 0) << readText(output / "stderr.txt");
    // The last pair set 1, the default: nothing is saved, and never "-debug".
    EXPECT_FALSE(contains(settingsFile(), "Screen.VSync")) << settingsFile();
}

// The game drops a connection that stays silent after two seconds of the wall clock; a
// message sent meanwhile is taken while the silent ones wait, not once they are dropped.
// Whether they still wait is asked of the connections themselves once pipe_send is done:
// a busy machine may take the two seconds before pipe_send gets through, and then the try
// is made again, with new silent connections.
TEST_F(ChannelProgramTest, PipeSendGetsThroughWhileTenSilentConnectionsAreOpen) {
    std::optional<GameProcess> game;
    ASSERT_NO_FATAL_FAILURE(startGame(game));
    const std::string path = (runtime / kLevelEditorPipeName).string();
    bool takenWhileTheyWait = false;
    for (int attempt = 0; attempt < 5 && !takenWhileTheyWait; ++attempt) {
        std::vector<int> silent;
        for (int i = 0; i < 10; ++i) {
            silent.push_back(connectSilently(path));
            EXPECT_GE(silent.back(), 0);
        }
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(pipeSend({"-set", "Screen.VSync", "0"}), 0) << readText(output / "pipe_send.txt");
        const bool inTime = std::chrono::steady_clock::now() - started < 2s;
        takenWhileTheyWait = std::all_of(silent.begin(), silent.end(), stillHeld);
        for (const int fd : silent) ::close(fd);
        // Within the two seconds the game must have held them all: no new try.
        if (inTime) break;
    }
    EXPECT_TRUE(takenWhileTheyWait) << "the message was taken only once the silent connections were dropped";
    EXPECT_TRUE(ranEverythingSent(*game)) << logText();
    game->signal(SIGTERM);
    EXPECT_EQ(game->exitCode(30s), 0) << readText(output / "stderr.txt");
    // Run once: the value is there.
    EXPECT_TRUE(contains(settingsFile(), "Key=\"Screen.VSync\" Value=\"0\"")) << settingsFile();
}

} // namespace
} // namespace zor::test
