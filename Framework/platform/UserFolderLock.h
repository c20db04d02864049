#pragma once
// One game per user folder: two games on one folder would each save over the other's
// progress without a word. The lock is the kernel's (a POSIX record lock on the folder's
// "game.lock"), so it ends with its process however that ends, kill -9 included: a lock
// file an ended game left behind stops nothing.

#include <string>
#include <sys/types.h>

namespace zor {

struct UserFolderLock {
    enum Outcome {
        Held,         // this process holds the folder until it ends
        HeldByOther,  // another running process holds it
        Unavailable,  // the folder cannot be locked (a read-only folder, a file system without locks)
    };

    Outcome outcome = Unavailable;
    pid_t holder = 0;   // HeldByOther: the process that holds it, when the system tells (else 0)
    std::string path;   // the lock file
    std::string cause;  // Unavailable: why
};

constexpr const char* UserFolderLockName = "game.lock";

// Locks the folder for the rest of the process's life; a process locks one folder at a time,
// so locking another lets the first go. Never throws.
UserFolderLock lockUserFolder(const std::string& folder);

} // namespace zor
