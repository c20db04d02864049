#pragma once
// For measuring only: the number of frames a program has shown, kept in the file that the
// environment variable ZOR_FRAME_COUNT_FILE names, so a script can read the frame rate from
// outside. One line, rewritten in place after every frame: the frames shown, then those of
// them that drew anything (a frame whose picture did not change shows the last picture
// again without drawing it). Nothing is written when the variable is not set.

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
    // One more frame shown, drawn or not.
    void countFrame(bool drawn);

private:
    int m_fd = -1;
    std::uint64_t m_frames = 0;
    std::uint64_t m_drawn = 0;
};

} // namespace zor
