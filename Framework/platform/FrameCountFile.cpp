#include "Framework/platform/FrameCountFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace zor {

FrameCountFile::FrameCountFile() {
    const char* path = std::getenv(Variable);
    if (path && *path) m_fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

FrameCountFile::~FrameCountFile() {
    if (m_fd >= 0) ::close(m_fd);
}

void FrameCountFile::countFrame(bool drawn) {
    if (m_fd < 0) return;
    ++m_frames;
    if (drawn) ++m_drawn;
    // Fixed width, written at the start in one call: a reader never sees a shorter number
    // with the tail of a longer one.
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%20" PRIu64 " %20" PRIu64 "\n", m_frames, m_drawn);
    if (::pwrite(m_fd, line, std::size_t(length), 0) != length) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace zor
