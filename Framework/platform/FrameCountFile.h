#pragma once
// For measuring only: the number of frames a program has shown, kept in the file that the
// environment variable ZOR_FRAME_COUNT_FILE names, so a script can read the frame rate from
// outside. The count is rewritten in place after every shown frame; nothing is written when
// the variable is not set.

#include <cstdint>

namespace zor {

class FrameCountFile {
public:
    static constexpr const char* Variable = "ZOR_FRAME_COUNT_FILE";

    // Opens (creates or empties) the named file; a file that cannot be opened counts nothing.
    FrameCountFile();
    ~FrameCountFile();
    FrameCountFile(const FrameCountFile&) = delete;
    FrameCountFile& operator=(const FrameCountFile&) = delete;

    bool active() const { return m_fd >= 0; }
    // One more frame shown: the file then holds the count as one line of text.
    void countFrame();

private:
    int m_fd = -1;
    std::uint64_t m_frames = 0;
};

} // namespace zor
