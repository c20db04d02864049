#pragma once
// Writes save files on a thread of its own, in the order they were posted, so that a save's
// file writes and syncs never stall the main thread. The files are made in memory before
// they are posted; a write only puts bytes on disk.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zor {

class SaveWriter {
public:
    using Write = std::function<void()>;

    SaveWriter() = default;
    // Finishes every posted write, then stops its thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues the write; the thread starts with the first. The message of a std::exception
    // the write throws is kept for takeFailures.
    void post(Write write);
    // Returns once every write posted before has finished.
    void finish();
    // The failures since the last call, oldest first.
    std::vector<std::string> takeFailures();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Write> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    std::vector<std::string> m_failures;
    std::thread m_thread;
};

} // namespace zor
