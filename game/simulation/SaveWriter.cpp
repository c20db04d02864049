/*
 * Runs posted writes one at a time, in order, on a thread started by the first post. One mutex
 * guards the queue, the writing flag and the failures. m_wake rouses the thread, and m_idle
 * releases finish.
 */
#include "game/simulation/SaveWriter.h"

#include <exception>
#include <optional>
#include <utility>

namespace zor {

SaveWriter::~SaveWriter() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // run empties the queue before it acts on m_stopping, so the join waits for every posted
    // write.
    if (m_thread.joinable()) m_thread.join();
}

void SaveWriter::post(Write write) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(write));
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_all();
}

void SaveWriter::finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_writing; });
}

std::vector<std::string> SaveWriter::takeFailures() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_failures, {});
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        // Stopping still writes what was posted: a save is never dropped.
        if (m_queue.empty()) return;
        Write write = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        // Unlocked during the write so that post, finish and takeFailures never wait on the disk;
        // m_writing keeps finish from returning in the middle of a write.
        lock.unlock();
        std::optional<std::string> failure;
        try {
            write();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        lock.lock();
        m_writing = false;
        if (failure) m_failures.push_back(std::move(*failure));
        // Signalled only once the queue is empty, which is the state finish waits for.
        if (m_queue.empty()) m_idle.notify_all();
    }
}

} // namespace zor
