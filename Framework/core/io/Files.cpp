/*
 * Whole-file reads and writes below the two roots that initFileSystem sets, which must run before
 * any other function here reads them. Reads check the file's kind and size before any byte is
 * read. problemReading puts into words why readFile would give nothing. Each write fills a
 * temporary file beside the target, syncs it and renames it over the target, so the target is only
 * ever the old or the new file. A backup is copied through the same prepare and commit steps. A
 * lock-guarded set of this process's temporaries in use lets the cleanup before each write tell a
 * leftover file from one still being written.
 */
#include "Framework/core/io/Files.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/CaseInsensitiveLookup.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/core/xml/XmlTree.h"
#include "Framework/platform/UserFolder.h"
#include "Framework/platform/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

namespace zor {

namespace {

// Set once by initFileSystem, before any other thread runs; read-only afterwards.
std::string g_roots[2];

// Indexes g_roots by the enum's value: GameData is 0 and User is 1.
const std::string& rootOf(FileLocation location) {
    return g_roots[static_cast<int>(location)];
}

// write may take fewer bytes than asked, so this loops until all are written. EINTR is retried;
// any other failure returns false with errno set.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

// Appends the whole of `source` to `fd`; a missing source adds nothing.
bool appendFileContent(int fd, const std::string& source) {
    // A missing source counts as success, so appending to a file not yet created writes just the
    // new bytes; any other open failure returns false with errno set.
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return errno == ENOENT;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // End of the source: every byte has been copied.
        if (got == 0) return true;
        if (!writeAll(fd, chunk, static_cast<std::size_t>(got))) return false;
    }
}

// The temporary files this process is writing now; any other of its own is left over.
struct TemporariesInUse {
    // Guards `paths` against concurrent writes on several threads registering and releasing their
    // temporaries.
    std::mutex mutex;
    std::set<std::string> paths;
};

TemporariesInUse& temporariesInUse() {
    // Built on first use; C++ makes that initialisation thread-safe.
    static TemporariesInUse inUse;
    return inUse;
}

// Temporary files are named target + ".tmp-<process id>-<number>".
const char* const TemporaryInfix = ".tmp-";

// A new file beside `target` that no one else uses, opened for writing and marked in use.
int createTemporaryBeside(const std::string& target, std::string& temporary) {
    // Atomic so that two threads creating temporaries at once draw different numbers.
    static std::atomic<unsigned> counter{0};
    // Only EEXIST moves on to the next number; any other open failure returns -1 at once. After
    // 100 taken names it returns -1 with errno still EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For target "saves/a.sav", process 4321 and counter 7, this gives
        // "saves/a.sav.tmp-4321-7".
        temporary = target + TemporaryInfix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL never opens or truncates a file that already has this name; the umask trims the
        // 0666 mode.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            TemporariesInUse& inUse = temporariesInUse();
            const std::lock_guard<std::mutex> lock(inUse.mutex);
            // Registered under the lock before the descriptor is returned, so a cleanup on another
            // thread never counts this file as stale.
            inUse.paths.insert(temporary);
        }
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Called once the temporary has been renamed or unlinked; from then on a file of that name would
// count as stale.
void releaseTemporary(const std::string& temporary) {
    TemporariesInUse& inUse = temporariesInUse();
    const std::lock_guard<std::mutex> lock(inUse.mutex);
    inUse.paths.erase(temporary);
}

// Whether a temporary file of `target` was left by an interrupted write: its writer has
// ended, or it is this process and no write of it is going on.
bool temporaryIsStale(const std::string& path, const std::string& target) {
    // The rest of the name is "<process id>-<number>".
    const std::string rest = path.substr(target.size() + std::strlen(TemporaryInfix));
    // For "saves/a.sav.tmp-4321-7" with target "saves/a.sav", `rest` is "4321-7" and `dash` is 4.
    const std::size_t dash = rest.find('-');
    const auto isNumber = [](const std::string& text) {
        // At most 9 digits keeps the value within a long and a pid_t.
        return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    // A name that does not follow the pattern, such as "a.sav.tmp-notes", is never counted as
    // stale and is kept.
    if (dash == std::string::npos || !isNumber(rest.substr(0, dash)) || !isNumber(rest.substr(dash + 1))) return false;
    const long writer = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    // For this process, the file is stale only when no write of it is going on.
    if (writer == static_cast<long>(::getpid())) {
        TemporariesInUse& inUse = temporariesInUse();
        const std::lock_guard<std::mutex> lock(inUse.mutex);
        return inUse.paths.count(path) == 0;
    }
    // Signal 0 only probes the process. ESRCH means it has ended; EPERM means it lives under
    // another user, so the file is kept. A writer of 0 is excluded because kill(0, ...) addresses
    // the process group.
    return writer > 0 && ::kill(static_cast<pid_t>(writer), 0) != 0 && errno == ESRCH;
}

const char* const BackupSuffix = ".backup";

// Removes what interrupted writes of `target` and of its backup left beside them: a kill
// while the backup was copied leaves the backup's temporary file.
void removeStaleTemporaries(const std::string& target) {
    // For "saves/a.sav", folder is "saves/" (with its slash), fileName is "a.sav", and the owners
    // are "a.sav" and "a.sav.backup".
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string fileName = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string owners[] = {fileName, fileName + BackupSuffix};
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        for (const std::string& owner : owners) {
            // "a.sav.backup.tmp-..." does not start with "a.sav.tmp-", so an entry matches at most
            // one owner.
            if (name.compare(0, owner.size() + std::strlen(TemporaryInfix), owner + TemporaryInfix) != 0) continue;
            const std::string path = slash == std::string::npos ? name : folder + name;
            const std::string ownerPath = slash == std::string::npos ? owner : folder + owner;
            // Folder and owner are joined the same way as the entry, so temporaryIsStale can cut
            // the owner's prefix off by its length.
            if (temporaryIsStale(path, ownerPath)) stale.push_back(path);
        }
    }
    // Entries are unlinked only after the listing ends, not while readdir walks the folder.
    for (const std::string& path : stale) ::unlink(path.c_str());
}

// Syncing the folder puts the rename itself on disk; a failed open or sync is ignored.
void syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "a" gives ".", "/a" gives "/", and "x/a" gives "x".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// Writes a complete, synced file beside `target` holding the content of `prefix` (when
// given) and then the bytes, and names it in `temporary`; nothing is left on failure.
// errno tells the cause of a failure.
bool prepareReplacement(const std::string& target, const std::string* prefix, const void* bytes, std::size_t length,
                        std::string& temporary) {
    FileDescriptor out(createTemporaryBeside(target, temporary));
    if (out.get() < 0) return false;
    // In append mode, `prefix` is the target, so the whole old content is copied first and the
    // file is rewritten in full. The fsync puts the data on disk before any name points at it.
    bool ok = (!prefix || appendFileContent(out.get(), *prefix)) &&
              writeAll(out.get(), static_cast<const std::uint8_t*>(bytes), length) && ::fsync(out.get()) == 0;
    // close runs first, even after an earlier failure, so the descriptor is closed before the
    // unlink; a failed close also counts as failure.
    ok = out.close() && ok;
    if (!ok) {
        // Saved because unlink may overwrite errno, and callers report strerror(errno).
        const int cause = errno;
        ::unlink(temporary.c_str());
        releaseTemporary(temporary);
        errno = cause;
    }
    return ok;
}

// Renames the prepared file over `target` in one step, so readers and crashes see either
// the old or the new file, never a torn one. errno tells the cause of a failure.
bool commitReplacement(const std::string& temporary, const std::string& target) {
    const bool renamed = ::rename(temporary.c_str(), target.c_str()) == 0;
    // Taken right after rename, before unlink can change errno.
    const int cause = errno;
    if (!renamed) ::unlink(temporary.c_str());
    // Released on success and on failure alike; after a failure the temporary has already been
    // removed.
    releaseTemporary(temporary);
    if (!renamed) {
        errno = cause;
        return false;
    }
    syncFolderOf(target);
    return true;
}

// Reads errno, so it must be called before anything else can change it. It always returns false,
// which lets callers write `return writeFailed(...)`.
bool writeFailed(std::string* error, const std::string& path) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
}

// Windows wildcard matching: "*" any run of characters, "?" one character, all else literal.
bool matchesWildcard(const char* pattern, const char* name, bool ignoreCase) {
    auto same = [ignoreCase](char a, char b) {
        return ignoreCase ? std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b))
                          : a == b;
    };
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && same(*pattern, *name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

} // namespace

void initFileSystem(const std::string& bundleFolder) {
    g_roots[0] = bundleFolder;
    const std::string overridden = userFolderOverride();
    // The documents folder is asked for only when there is no override.
    const std::string documents = overridden.empty() ? documentsFolder() : std::string();
    // Without an override, the user root is "My Games/<game>" inside the documents folder. When no
    // documents folder is known, it is that relative path below the working folder.
    g_roots[1] = overridden.empty() ? joinPath(documents, joinPath("My Games", "Morrowdeep")) : overridden;
    // Only the relative case warns, naming the absolute path; a failing current_path is ignored.
    if (overridden.empty() && documents.empty()) {
        std::error_code ignored;
        LogHandler::log(LogHandler::Warning, "Files",
                        "No home folder is known: settings and saves go to " +
                            (std::filesystem::current_path(ignored) / g_roots[1]).string());
    }
    // A failure here is not reported; a later write tries to create the folder again.
    createDirectories(toBackslashes(g_roots[1]));
}

std::string resolvePath(const std::string& name, FileLocation location) {
    const std::string path = joinPath(rootOf(location), name);
    // User paths are used as joined. Game data tries the exact spelling first, and only a miss
    // pays for the case-blind lookup.
    if (location != FileLocation::GameData || ::access(path.c_str(), F_OK) == 0) return toBackslashes(path);
    const std::string found = findIgnoringCase(rootOf(location), name);
    // When the lookup finds nothing, the exact path is returned, so the caller's failure names it.
    return toBackslashes(found.empty() ? path : found);
}

std::string gamePath(const std::string& name) {
    return resolvePath(name, FileLocation::GameData);
}

std::string toBackslashes(const std::string& path) {
    return path;
}

std::size_t readFile(ByteArray& buffer, const std::string& name, FileLocation location, bool required,
                     std::size_t maxSize) {
    const std::string path = resolvePath(name, location);
    // Non-blocking so that opening a named pipe cannot hang; it is refused below.
    FileDescriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // A missing file and an empty file both give 0; readXml tells them apart with fileExists.
    if (in.get() < 0) {
        if (required) throw CheckReleaseError("Could not open file: " + path);
        return 0;
    }
    struct stat info;
    if (::fstat(in.get(), &info) != 0) throw CheckReleaseError("Could not measure file: " + path);
    // A folder can be opened read-only, so it is refused here, along with pipes and devices.
    if (!S_ISREG(info.st_mode)) throw CheckReleaseError("Not a regular file: " + path);
    // Checked before allocating, so an oversized file never costs memory.
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxSize)
        throw CheckReleaseError("File too large: " + path + " (" + std::to_string(info.st_size) + " bytes, at most " +
                                std::to_string(maxSize) + ")");

    const auto size = static_cast<std::size_t>(info.st_size);
    // A 0-byte file gets a zero-length allocation, which is valid.
    ByteArray content(new std::uint8_t[size]);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(in.get(), content.get() + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw CheckReleaseError("Could not read file: " + path);
        }
        // A read of 0 before `size` means the file shrank since fstat; only the bytes read are
        // counted and returned.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // `buffer` is replaced only after a complete read; every throw above leaves it alone.
    buffer = std::move(content);
    return got;
}

FileProblem problemReading(const std::string& name, FileLocation location, std::size_t maxSize) {
    const std::string path = resolvePath(name, location);
    FileProblem problem;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        const int cause = errno;
        struct stat link;
        // stat follows links and lstat does not, so a failed stat on an existing link means a
        // dangling or looping link.
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            problem.reason = cause == ELOOP ? "its links loop" : "it is a link that leads nowhere";
        } else if (cause == ENOENT) {
            problem.missing = true;
            const std::size_t slash = path.rfind('/');
            // A path directly below "/" has no folder to check.
            const std::string folder = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
            // Example: "saves/a.sav" with no "saves" folder gives "there is no folder
            // <root>/saves".
            problem.reason = !folder.empty() && ::stat(folder.c_str(), &info) != 0 ? "there is no folder " + folder
                                                                                     : "it does not exist";
        } else {
            problem.reason = std::strerror(cause);
        }
        return problem;
    }
    if (S_ISDIR(info.st_mode)) {
        problem.reason = "it is a folder";
    } else if (!S_ISREG(info.st_mode)) {
        problem.reason = "it is no regular file (a named pipe or a device)";
    } else if (static_cast<std::uint64_t>(info.st_size) > maxSize) {
        problem.reason = "it holds " + std::to_string(info.st_size) + " bytes, more than " + std::to_string(maxSize);
    } else if (info.st_size == 0) {
        problem.reason = "it is empty";
    } else if (FileDescriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)); in.get() < 0) {
        problem.reason = std::strerror(errno);
    }
    return problem;
}

std::size_t readText(const std::string& name, std::string& text) {
    ByteArray buffer;
    const std::size_t size = readFile(buffer, name, FileLocation::GameData, false);
    // `text` keeps its old value when the file is missing or empty.
    if (size > 0) text.assign(reinterpret_cast<const char*>(buffer.get()), size);
    return size;
}

std::size_t readLines(const std::string& name, std::vector<std::string>& lines, FileLocation location,
                      bool required, std::size_t maxSize) {
    ByteArray buffer;
    const std::size_t size = readFile(buffer, name, location, required, maxSize);
    if (size == 0) return 0;
    lines = splitLines(std::string_view(reinterpret_cast<const char*>(buffer.get()), size));
    // Only one empty last element is removed; earlier empty lines stay.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return size;
}

std::size_t readXml(const std::string& name, boost::property_tree::ptree& tree, FileLocation location) {
    // A user file over the bound parseXmlTree holds it to is refused before it is read.
    ByteArray buffer;
    const std::size_t size =
        readFile(buffer, name, location, false, location == FileLocation::User ? MaxUserXmlSize : MaxReadFileSize);
    // An empty file is there, and refused as empty: taken for a missing one, it went unsaid.
    if (size == 0 && !fileExists(name, location)) return 0;
    parseXmlTree(std::string_view(reinterpret_cast<const char*>(buffer.get()), size), tree,
                 resolvePath(name, location), location);
    return size;
}

bool writeFile(const std::string& name, const void* data, std::size_t length, unsigned flags, std::string* error) {
    // The folder is created first, so the temporary can be made beside the target.
    std::string folder = resolvePath(directoryOf(name), FileLocation::User);
    if (!createDirectories(folder)) {
        // The trailing slash is cut only for the message.
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return writeFailed(error, folder);
    }
    const std::string target = resolvePath(name, FileLocation::User);
    // Leftovers are cleared before a new temporary is made, with or without a backup.
    removeStaleTemporaries(target);

    std::string temporary;
    if (!prepareReplacement(target, (flags & WriteFileAppend) ? &target : nullptr, data, length, temporary))
        return writeFailed(error, target);
    struct stat info;
    // The backup is copied only after the new content is prepared, so a failed prepare leaves the
    // old backup untouched. It is made before the commit, so it holds the previous version.
    if ((flags & WriteFileBackup) && ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // The target is always a complete file, so this never copies a torn one. A failed
        // backup does not stop the write, but it is told.
        const std::string backup = target + BackupSuffix;
        std::string backupTemporary;
        if (!prepareReplacement(backup, &target, nullptr, 0, backupTemporary) ||
            !commitReplacement(backupTemporary, backup))
            LogHandler::log(LogHandler::Warning, "Files",
                            "Could not keep the backup " + backup + " (" + std::strerror(errno) + "); " + target +
                                " is written without one");
    }
    // `||` calls writeFailed only when the commit fails, while errno still holds the rename's
    // cause.
    return commitReplacement(temporary, target) || writeFailed(error, target);
}

bool renameUserFile(const std::string& from, const std::string& to) {
    // rename replaces an existing `to` in one step.
    return ::rename(resolvePath(from, FileLocation::User).c_str(), resolvePath(to, FileLocation::User).c_str()) == 0;
}

bool fileExists(const std::string& name, FileLocation location) {
    struct stat info;
    // stat follows links, so a dangling link counts as absent.
    return ::stat(resolvePath(name, location).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::size_t listFiles(FileLocation location, std::vector<std::string>& names, const std::string& pattern) {
    const std::string folderPart = directoryOf(pattern);
    const std::string filePattern = pattern.substr(folderPart.size());
    const std::string folder = resolvePath(folderPart, location);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return 0;

    // Letter case is ignored only for game data, as in resolvePath's lookup.
    const bool ignoreCase = location == FileLocation::GameData;
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        // Folders that match are listed too; only "." and ".." are skipped.
        if (matchesWildcard(filePattern.c_str(), entryName.c_str(), ignoreCase)) found.push_back(folderPart + entryName);
    }
    // readdir's order is unspecified, so only the newly found names are sorted; names already in
    // `names` keep their place.
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
    return found.size();
}

bool createDirectories(const std::string& nativePath) {
    std::string path = nativePath;
    // Without this, the walk would try a path with a trailing slash.
    if (!path.empty() && path.back() == '/') path.pop_back();

    // Walk up to the nearest folder that exists; an existing plain file does not stop it.
    std::vector<std::string> missing;
    // For "a/b/c" where only "a" exists, `missing` becomes "a/b/c" then "a/b", and both are
    // created in reverse order. An empty path creates nothing and returns true.
    for (std::string ancestor = path; !ancestor.empty();) {
        struct stat info;
        if (::stat(ancestor.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) break;
        missing.push_back(ancestor);
        const std::size_t slash = ancestor.rfind('/');
        ancestor = slash == std::string::npos ? std::string() : ancestor.substr(0, slash);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) == 0) continue;
        // Another thread or process may have made it meanwhile.
        struct stat info;
        if (errno == EEXIST && ::stat(it->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        // A plain file stands where a folder should be.
        if (errno == EEXIST) errno = ENOTDIR;
        return false;
    }
    return true;
}

bool deleteUserFile(const std::string& name) {
    // unlink does not remove folders, so a folder at the name gives false.
    return ::unlink(resolvePath(name, FileLocation::User).c_str()) == 0;
}

} // namespace zor
