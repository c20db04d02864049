#include "Framework/platform/UserFolderLock.h"
#include "Framework/platform/RenameNoReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zor {

namespace {

// Kept open for the process's life: closing any descriptor of the file would drop the lock.
int g_lockFile = -1;

// A folder that changes under every look (another game setting the same things aside) is
// given up on rather than looked at for ever.
constexpr int Attempts = 8;

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

UserFolderLock unavailable(UserFolderLock result, const std::string& cause) {
    result.outcome = UserFolderLock::Unavailable;
    result.cause = cause;
    return result;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Why what stands at the lock file's name is no lock file; empty for a plain file of one name.
// A second name (a hard link) would let a folder's lock stop a game on another folder.
std::string misshapen(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "is a symbolic link";
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return "is a named pipe, not a file";
    if (!S_ISREG(info.st_mode)) return "is a device or socket, not a file";
    if (info.st_nlink > 1) return "is a file with other names too (a hard link)";
    return {};
}

struct Opening {
    enum Kind { File, Gone, Misshapen, Failed } kind = Failed;
    int fd = -1;
    std::string why;   // Misshapen, Failed
    struct stat seen {};  // Misshapen: what stands there
};

// Opens the lock file without following a link, made afresh when missing; what stands there
// otherwise is judged by its own entry, before it is opened, so a named pipe or a device is
// never opened at all. Gone: it changed meanwhile, look again.
Opening openLockFile(const std::string& path) {
    Opening opening;
    opening.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (opening.fd >= 0) {
        opening.kind = Opening::File;
        return opening;
    }
    if (errno != EEXIST) {
        opening.why = std::strerror(errno);
        return opening;
    }
    if (::lstat(path.c_str(), &opening.seen) != 0) {
        opening.kind = errno == ENOENT ? Opening::Gone : Opening::Failed;
        opening.why = std::strerror(errno);
        return opening;
    }
    opening.why = misshapen(opening.seen);
    if (!opening.why.empty()) {
        opening.kind = Opening::Misshapen;
        return opening;
    }
    opening.fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opening.fd < 0) {
        if (errno == ENOENT || errno == ELOOP) {
            opening.kind = Opening::Gone;
            return opening;
        }
        // An immutable file, or one of another user's that this one may not write.
        opening.kind = Opening::Misshapen;
        opening.why = std::string("cannot be opened for writing (") + std::strerror(errno) + ")";
        return opening;
    }
    struct stat opened {};
    if (::fstat(opening.fd, &opened) != 0 || !sameFile(opened, opening.seen) || !misshapen(opened).empty()) {
        ::close(opening.fd);
        opening.fd = -1;
        opening.kind = Opening::Gone;
        return opening;
    }
    opening.kind = Opening::File;
    return opening;
}

struct Renaming {
    std::string name;   // the name it has now; empty when it was not moved
    bool raced = false; // what stood there changed meanwhile: look again
    std::string why;    // neither: why it could not be moved
};

// Renames what was seen at `name` to name + ".corrupt-N", the smallest N not taken. Should
// another game have put its fresh lock file there meanwhile, that is put back and nothing moved.
Renaming renameAside(const std::string& folder, const std::string& name, const struct stat& seen) {
    Renaming renaming;
    const std::string from = folder + "/" + name;
    for (unsigned number = 1;; ++number) {
        const std::string aside = name + ".corrupt-" + std::to_string(number);
        const std::string to = folder + "/" + aside;
        if (!renameNoReplace(from, to)) {
            if (errno == EEXIST) continue;
            renaming.raced = errno == ENOENT;
            renaming.why = std::strerror(errno);
            return renaming;
        }
        struct stat moved {};
        if (::lstat(to.c_str(), &moved) == 0 && !sameFile(moved, seen)) {
            renameNoReplace(to, from);
            renaming.raced = true;
            return renaming;
        }
        renaming.name = aside;
        return renaming;
    }
}

} // namespace

UserFolderLock lockUserFolder(const std::string& folder) {
    UserFolderLock result;
    const std::string base = folder.empty() || folder.back() != '/' ? folder : folder.substr(0, folder.size() - 1);
    // A record lock belongs to the process, not to the descriptor, and is not inherited by a
    // forked child: the message box's process never keeps a folder. Closing any descriptor
    // of a file drops the process's lock on it, so the earlier lock goes first.
    if (g_lockFile >= 0) ::close(g_lockFile);
    g_lockFile = -1;
    std::string name = UserFolderLockName;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        result.path = base + "/" + name;
        const Opening opening = openLockFile(result.path);
        if (opening.kind == Opening::Gone) continue;
        if (opening.kind == Opening::Failed) return unavailable(result, opening.why);
        if (opening.kind == Opening::Misshapen) {
            const Renaming renaming = renameAside(base, name, opening.seen);
            if (!renaming.name.empty())
                result.setAside.push_back({name, opening.why, renaming.name});
            else if (renaming.raced)
                continue;
            else if (name == UserFolderSpareLockName)
                return unavailable(result, opening.why + " and cannot be moved aside (" + renaming.why + ")");
            else {
                result.keptInPlace = opening.why + " and cannot be moved aside (" + renaming.why + ")";
                name = UserFolderSpareLockName;
            }
            continue;
        }
        const int fd = opening.fd;
        struct flock lock = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_SETLK, &lock) != 0) {
            const int cause = errno;
            if (cause != EACCES && cause != EAGAIN) {
                ::close(fd);
                return unavailable(result, std::strerror(cause));
            }
            struct flock holder = wholeFile(F_WRLCK);
            if (::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) result.holder = holder.l_pid;
            ::close(fd);
            result.outcome = UserFolderLock::HeldByOther;
            return result;
        }
        // Another game may have set the file aside between its opening and its lock: a lock
        // on a file no longer at the name would stop no one.
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd, &locked) != 0 || ::lstat(result.path.c_str(), &named) != 0 || !sameFile(locked, named)) {
            ::close(fd);
            continue;
        }
        g_lockFile = fd;
        result.outcome = UserFolderLock::Held;
        return result;
    }
    return unavailable(result, "what stands at its name kept changing");
}

} // namespace zor
