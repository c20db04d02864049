#pragma once
// While it lives, nothing is written to the file or folder, nor created in a folder, by
// this user: root too, whom permissions do not stop. The system's immutable flag is set
// where this process may set it (root); otherwise the write permissions are taken away.
// Both are undone at the end, so the temporary folder can be removed.
//
//     test::Unwritable locked(user.path());
//     if (!locked.holds()) GTEST_SKIP() << locked.why();

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace zor::test {

class Unwritable {
public:
    explicit Unwritable(std::string path) : m_path(std::move(path)) {
        if (setImmutable(true)) {
            m_immutable = true;
        } else if (::stat(m_path.c_str(), &m_before) == 0 &&
                   ::chmod(m_path.c_str(), m_before.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            m_chmodded = true;
        }
        m_holds = (m_immutable || m_chmodded) && !writable();
        if (!m_holds) m_why = m_path + " stays writable for this user (" + std::strerror(errno) + ")";
    }
    ~Unwritable() { undo(); }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    // Makes it writable again at once.
    void undo() {
        if (m_immutable) setImmutable(false);
        if (m_chmodded) ::chmod(m_path.c_str(), m_before.st_mode & 07777);
        m_immutable = m_chmodded = false;
    }
    bool holds() const { return m_holds; }
    // The immutable flag, not only permissions: nothing renames or deletes it either.
    bool immutable() const { return m_immutable; }
    const std::string& why() const { return m_why; }

private:
    bool setImmutable(bool on) const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    // Whether a write still goes through: a file opened for writing, or one made in a folder.
    bool writable() const {
        struct stat info {};
        if (::stat(m_path.c_str(), &info) != 0) return false;
        if (!S_ISDIR(info.st_mode)) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        }
        const std::string probe = m_path + "/.unwritable-probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    std::string m_path;
    struct stat m_before {};
    bool m_immutable = false;
    bool m_chmodded = false;
    bool m_holds = false;
    std::string m_why;
};

} // namespace zor::test
