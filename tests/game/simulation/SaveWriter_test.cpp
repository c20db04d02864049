// The save writer: writes run in posting order off the posting thread, finish and the
// destructor wait for every posted write, and failures are kept in order until taken.

#include "game/simulation/SaveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zor {
namespace {

// Fifty writes are posted, and the first one sleeps for 20 ms so the other 49 queue behind it. The
// test reads order and threads only after finish returns, so it relies on finish having waited for
// every write.
TEST(SaveWriterTest, WritesRunInOrderOffThePostingThreadAndFinishWaitsForThem) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    SaveWriter writer;
    for (int i = 0; i < 50; ++i)
        writer.post([&order, &threads, i] {
            // A slow first write: the rest queue behind it.
            if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    writer.finish();
    ASSERT_EQ(order.size(), 50u);
    // Index i holds write i, so no queued write overtook the slow first one.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[std::size_t(i)], i);
    // Every recorded id differs from the test thread's id, so post never ran a write inline.
    for (const std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(writer.takeFailures().empty());
}

TEST(SaveWriterTest, FailuresAreKeptInOrderAndTakenOnceAndTheWritesAfterThemStillRun) {
    int done = 0;
    SaveWriter writer;
    // The first and third writes throw and the second does not, which shows that a failure does
    // not stop the queue.
    writer.post([] { throw std::runtime_error("Failed to write savegame! disk full"); });
    writer.post([&done] { ++done; });
    writer.post([] { throw std::runtime_error("Could not save session! read-only"); });
    writer.finish();
    EXPECT_EQ(done, 1);
    // The failures come back as the exceptions' messages, in posting order.
    EXPECT_EQ(writer.takeFailures(), (std::vector<std::string>{"Failed to write savegame! disk full",
                                                               "Could not save session! read-only"}));
    // Taking the failures empties them, so a second take returns nothing.
    EXPECT_TRUE(writer.takeFailures().empty());
}

TEST(SaveWriterTest, TheDestructorWritesEverythingPostedBeforeItReturns) {
    // The counter is atomic because the writer's thread increments it and this thread reads it.
    std::atomic<int> done{0};
    {
        SaveWriter writer;
        for (int i = 0; i < 20; ++i)
            writer.post([&done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++done;
            });
    }
    // It is read after the writer's scope has closed with no call to finish, so 20 means the
    // destructor waited for all twenty writes.
    EXPECT_EQ(done.load(), 20);
}

TEST(SaveWriterTest, AWriterWithoutWritesFinishesAtOnce) {
    SaveWriter writer;
    // finish returns with nothing queued, and there are no failures to take.
    writer.finish();
    EXPECT_TRUE(writer.takeFailures().empty());
}

} // namespace
} // namespace zor
