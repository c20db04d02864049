/*
 * Tests a local message channel in which a NamedPipe serves a Unix socket named inside the runtime
 * folder, sendLocalMessage connects and delivers one text, and takeMessages hands back, in arrival
 * order, everything received since the previous take. Each test points XDG_RUNTIME_DIR at a fresh
 * temporary folder, so every socket path resolves there and tests cannot reach one another's
 * sockets. The cases cover back-to-back sends from another thread, connections that never send,
 * the size limit and zero bytes, socket permissions and removal, stale or foreign files at the
 * socket path, the TMPDIR fallback, and teardown of an idle server.
 */
#include "Framework/core/commands/Commands.h"
#include "Framework/core/commands/NamedPipe.h"
#include "Framework/platform/LocalSocket.h"
#include "tests/support/common/SilentConnection.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor {
namespace {

using Messages = std::vector<std::string>;
using namespace std::chrono_literals;

// Each test serves its own channel in a private runtime folder.
class NamedPipeTest : public ::testing::Test {
protected:
    test::TempFolder runtime;
    // Declared after runtime, so the folder exists before the variable points at it; members are
    // destroyed in reverse order, so the variable is restored before the folder is removed.
    test::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const std::string name = "zor_leveleditor_pipe";

    void send(const std::string& text) {
        std::string error;
        // ASSERT_TRUE in a void helper returns only from send, not from the test; the error text
        // is streamed so that a failed send shows its cause.
        ASSERT_TRUE(sendLocalMessage(name, text, &error)) << error;
    }
};

TEST_F(NamedPipeTest, MessagesArriveThroughTheSocketAndWaitApartUntilTaken) {
    NamedPipe pipe(name);
    ASSERT_TRUE(pipe.isServing());
    // The socket path is the runtime folder joined with the channel name.
    EXPECT_EQ(localSocketPath(name), (runtime / name).string());

    // With nothing sent yet, a take returns an empty list straight away.
    EXPECT_EQ(pipe.takeMessages(), Messages{});
    send(R"("-set" "Screen.VSync" "0")");
    send(R"("-set" "Debug.SetLevel" "Lantern Hollow")");
    // Both messages wait together and come back in send order, each exactly as sent, including the
    // space inside the quoted level name.
    EXPECT_EQ(pipe.takeMessages(),
              (Messages{R"("-set" "Screen.VSync" "0")", R"("-set" "Debug.SetLevel" "Lantern Hollow")"}));
    // A take empties the queue, so a second take right after it finds nothing.
    EXPECT_EQ(pipe.takeMessages(), Messages{});

    send("next");
    EXPECT_EQ(pipe.takeMessages(), Messages{"next"});
}

TEST_F(NamedPipeTest, TwentyPairsOfBackToBackMessagesOneMalformedRunExactlyAsSent) {
    std::vector<std::string> ran;
    // The callbacks record each run as text so order and arguments can be compared; as the
    // expected strings show, words holds only the arguments after the command name.
    registerCommand("set", 2, [&ran](const Messages& words) { ran.push_back("set " + words[0] + "=" + words[1]); });
    registerCommand("debug", 2, [&ran](const Messages& words) { ran.push_back("debug " + words[0] + "/" + words[1]); });
    NamedPipe pipe(name);

    // Each pair as two senders would send it, the next right after the last one returned.
    std::vector<std::string> expected;
    // Sending from a second thread lets messages arrive while the main loop is taking them, so
    // each take may see only part of the stream.
    std::thread sender([&] {
        for (int pair = 0; pair < 20; ++pair) {
            if (pair == 7) {
                send(R"("-set" "Screen.VSync")");  // one word short
            } else {
                // The value alternates 0, 1, 0, … by pair, so a reordered, lost or duplicated
                // message changes the sequence that is run.
                send("\"-set\" \"Screen.VSync\" \"" + std::to_string(pair % 2) + "\"");
            }
            send(R"("-debug" "perf" "minmax")");
        }
    });
    for (int pair = 0; pair < 20; ++pair) {
        // Pair 7's short set is expected to run nothing, so expected holds 39 entries although 40
        // messages arrive.
        if (pair != 7) expected.push_back("set Screen.VSync=" + std::to_string(pair % 2));
        expected.push_back("debug perf/minmax");
    }
    // Taken as the main loop takes them, once a frame, while they come in.
    Messages received;
    // The 20-second deadline keeps a lost message from hanging the test; the loop normally ends
    // once all 40 are in.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (received.size() < 40 && std::chrono::steady_clock::now() < end) {
        for (std::string& message : pipe.takeMessages()) received.push_back(std::move(message));
        std::this_thread::sleep_for(2ms);
    }
    sender.join();
    // All 40 must arrive, including the malformed one: only running it drops it.
    ASSERT_EQ(received.size(), 40u);
    // Running only after everything is received checks that order holds across the separate takes.
    for (const std::string& message : received) runPipeText(message);
    EXPECT_EQ(ran, expected);
}

TEST_F(NamedPipeTest, AMessageGetsThroughWhileTenSilentConnectionsAreOpen) {
    NamedPipe pipe(name);
    // Decided by the silent connections still being held once the message got through: it was
    // taken before they were given up. Only a try that a busy machine slowed past the two
    // seconds a silent connection is given is made again: there a correct channel drops them too.
    bool takenWhileTheyWait = false;
    // At most five tries; the loop ends early once a try sees every silent connection still held.
    for (int attempt = 0; attempt < 5 && !takenWhileTheyWait; ++attempt) {
        const auto started = std::chrono::steady_clock::now();
        std::vector<int> silent;
        // Ten connections that never send; a server that waited on each one in turn would keep the
        // message below from getting through until they were dropped.
        for (int i = 0; i < 10; ++i) silent.push_back(test::connectSilently(localSocketPath(name)));
        send(R"("-set" "Screen.VSync" "0")");
        // Timed before the holds are checked, so a slow try is recognised even if the server has
        // meanwhile let the silent ones go.
        const bool inTime = std::chrono::steady_clock::now() - started < 2s;
        takenWhileTheyWait = std::all_of(silent.begin(), silent.end(), test::stillHeld);
        EXPECT_EQ(pipe.takeMessages(), Messages{R"("-set" "Screen.VSync" "0")"});
        for (const int fd : silent) {
            // A negative descriptor would mean the silent connect itself failed; it is checked
            // here so every descriptor is still closed.
            EXPECT_GE(fd, 0);
            ::close(fd);
        }
        // A try within two seconds settles the result either way; only a slower one is repeated.
        if (inTime) break;
    }
    EXPECT_TRUE(takenWhileTheyWait) << "the message was taken only once the silent connections were given up";
}

TEST_F(NamedPipeTest, ASenderGivesUpWithinItsLimitWhenNoOneTakesTheConnection) {
    // A socket whose owner never accepts, its queue of waiting connections full.
    const std::string path = localSocketPath(name);
    const int server = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy writes no terminator; the zero-initialised address supplies the trailing zero byte.
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A backlog of 0 with no accept means queued connections soon fill the queue.
    ASSERT_EQ(::listen(server, 0), 0);
    std::vector<int> waiting;
    for (int i = 0; i < 64; ++i) {
        // Non-blocking, so once the queue is full connect fails at once instead of waiting; the
        // loop stops there, and 64 bounds it.
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        waiting.push_back(fd);
    }
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(sendLocalMessage(name, "hello", &error));
    const auto took = std::chrono::steady_clock::now() - started;
    // The sender must give up within its own limit rather than wait forever for an accept that
    // never comes.
    EXPECT_LT(took, 15s);
    EXPECT_FALSE(error.empty());
    for (const int fd : waiting) ::close(fd);
    ::close(server);
}

TEST_F(NamedPipeTest, AMessageOverTheLimitIsDroppedWholeAndTheChannelGoesOn) {
    NamedPipe pipe(name);
    const std::string full(NamedPipe::kMessageLimit, 'a');
    send(full);
    // A message of exactly kMessageLimit bytes still goes through whole.
    EXPECT_EQ(pipe.takeMessages(), Messages{full});

    std::string error;
    EXPECT_FALSE(sendLocalMessage(name, std::string(NamedPipe::kMessageLimit + 1, 'b'), &error));
    // One byte more is refused whole and the sender is told so; the next send shows the channel
    // still works.
    EXPECT_EQ(error, "the server did not take the message");
    send("after");
    EXPECT_EQ(pipe.takeMessages(), Messages{"after"});
}

TEST_F(NamedPipeTest, TextEndsAtAZeroByteAndEmptyMessagesAddNothing) {
    NamedPipe pipe(name);
    // The length is passed explicitly so the zero byte and "hidden" are sent; the text is cut at
    // the zero byte, leaving "first".
    send(std::string("first\0hidden", 12));
    // Starting with a zero byte, this message's text is empty and adds nothing to the queue.
    send(std::string("\0tail", 5));
    send("second");
    EXPECT_EQ(pipe.takeMessages(), (Messages{"first", "second"}));
}

TEST_F(NamedPipeTest, AClientThatLeavesWithoutSendingDoesNotBlockOthers) {
    NamedPipe pipe(name);
    ::close(test::connectSilently(localSocketPath(name)));
    send("hello");
    EXPECT_EQ(pipe.takeMessages(), Messages{"hello"});
}

TEST_F(NamedPipeTest, OnlyTheOwnerMayUseTheSocketAndItIsRemovedAtTheEnd) {
    const std::string path = localSocketPath(name);
    {
        NamedPipe pipe(name);
        struct stat info;
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        // Masking with 0777 keeps the permission bits: 0600 is read and write for the owner only.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_uid, ::geteuid());
    }
    // Destroying the pipe removes its socket file, so a later send finds nothing and fails with an
    // error.
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string error;
    EXPECT_FALSE(sendLocalMessage(name, "nobody", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(NamedPipeTest, AStaleSocketIsReplacedButALiveOneOrAPlainFileIsLeftAlone) {
    const std::string path = localSocketPath(name);
    {
        // A socket file left behind by a program that ended without removing it.
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    NamedPipe first(name);
    ASSERT_TRUE(first.isServing());
    {
        // A second pipe finds a socket that is answered, so it does not serve, and its destruction
        // at the end of the block must leave the first one's socket in place, as the send after it
        // shows.
        NamedPipe second(name);
        EXPECT_FALSE(second.isServing());
    }
    send("still first");
    EXPECT_EQ(first.takeMessages(), Messages{"still first"});

    runtime.write("plain", "keep me");
    // A regular file at the socket path is neither served over nor overwritten.
    NamedPipe onFile("plain");
    EXPECT_FALSE(onFile.isServing());
    EXPECT_EQ(runtime.read("plain"), "keep me");
}

TEST_F(NamedPipeTest, WithoutARuntimeFolderTheTemporaryFolderIsUsed) {
    // An empty XDG_RUNTIME_DIR makes localSocketPath use TMPDIR, pointed here at the same
    // temporary folder.
    test::ScopedEnv noRuntime("XDG_RUNTIME_DIR", "");
    test::ScopedEnv temp("TMPDIR", runtime.path().string());
    EXPECT_EQ(localSocketPath(name), (runtime / name).string());
}

TEST_F(NamedPipeTest, DestroyingAnIdlePipeStopsItsThread) {
    // Twenty create-and-destroy cycles under one name: each destruction must stop the serving
    // thread and free the path, or a later pipe would hang or fail to serve.
    for (int i = 0; i < 20; ++i) {
        NamedPipe pipe(name);
        EXPECT_TRUE(pipe.isServing());
    }
}

} // namespace
} // namespace zor
