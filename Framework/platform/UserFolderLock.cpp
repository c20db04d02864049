#include "Framework/platform/UserFolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zor {

namespace {

// Kept open for the process's life: closing any descriptor of the file would drop the lock.
int g_lockFile = -1;

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

UserFolderLock unavailable(UserFolderLock result, int cause) {
    result.outcome = UserFolderLock::Unavailable;
    result.cause = std::strerror(cause);
    return result;
}

} // namespace

UserFolderLock lockUserFolder(const std::string& folder) {
    UserFolderLock result;
    result.path = folder.empty() || folder.back() == '/' ? folder + UserFolderLockName
                                                         : folder + "/" + UserFolderLockName;
    // A record lock belongs to the process, not to the descriptor, and is not inherited by a
    // forked child: the message box's process never keeps a folder. Closing any descriptor
    // of a file drops the process's lock on it, so the earlier lock goes first.
    if (g_lockFile >= 0) ::close(g_lockFile);
    g_lockFile = -1;
    const int fd = ::open(result.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return unavailable(result, errno);
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &lock) != 0) {
        const int cause = errno;
        if (cause != EACCES && cause != EAGAIN) {
            ::close(fd);
            return unavailable(result, cause);
        }
        struct flock holder = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) result.holder = holder.l_pid;
        ::close(fd);
        result.outcome = UserFolderLock::HeldByOther;
        return result;
    }
    g_lockFile = fd;
    result.outcome = UserFolderLock::Held;
    return result;
}

} // namespace zor
