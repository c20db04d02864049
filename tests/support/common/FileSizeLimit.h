#pragma once
// While it lives, no file of this process grows past `bytes`: a write beyond fails with
// EFBIG ("File too large") instead of raising SIGXFSZ. Unlike permissions it holds for
// root too, so a test can make the larger of two files fail to be written:
//
//     test::FileSizeLimit limit(256);  // a short profile file lands, the session does not

#include <sys/resource.h>

#include <csignal>

namespace zor::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace zor::test
