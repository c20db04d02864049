#pragma once
// One game per user folder: two games on one folder would each save over the other's
// progress without a word. The lock is the kernel's (a POSIX record lock on the folder's
// "game.lock"), so it ends with its process however that ends, kill -9 included: a lock
// file an ended game left behind stops nothing.
//
// The lock file is only ever a plain file of the folder itself: a link is never followed
// (so nothing is made outside the folder, and folders whose links meet in one file never
// lock each other), and whatever else stands at its name is renamed aside as
// "game.lock.corrupt-N" and a fresh file taken.

#include <string>
#include <sys/types.h>
#include <vector>

namespace zor {

struct UserFolderLock {
    enum Outcome {
        Held,         // this process holds the folder until it ends
        HeldByOther,  // another running process holds it
        Unavailable,  // the folder cannot be locked (a read-only folder, a file system without locks)
    };
    // Something found at the lock file's name that was no lock file, and renamed aside.
    struct SetAside {
        std::string from;    // the name it stood at, in the folder
        std::string reason;  // what it was: "is a symbolic link", "is a folder, not a file", ...
        std::string name;    // its name now
    };

    Outcome outcome = Unavailable;
    pid_t holder = 0;   // HeldByOther: the process that holds it, when the system tells (else 0)
    std::string path;   // the lock file
    std::string cause;  // Unavailable: why
    std::vector<SetAside> setAside;
    // Not empty when what stood at "game.lock" could not be renamed aside (an immutable
    // file): what it was and why it stays; the lock is then taken on UserFolderSpareLockName,
    // which every game that finds "game.lock" so takes.
    std::string keptInPlace;
};

constexpr const char* UserFolderLockName = "game.lock";
constexpr const char* UserFolderSpareLockName = "game.lock.spare";

// Locks the folder for the rest of the process's life; a process locks one folder at a time,
// so locking another lets the first go. Never throws.
UserFolderLock lockUserFolder(const std::string& folder);

} // namespace zor
