/*
 * Loads and writes a user file that keeps a .backup copy beside it, and renames any copy the
 * caller's reader refuses. loadBackedUpFile tries the main file, then the backup, and asks the
 * FileReader for a verdict on each. It reports the first copy taken as the source and renames
 * every refused one to name.corrupt-N. writeBackedUpFile asks the same reader about the present
 * file first, so only a file the reader takes is written with WriteFileBackup.
 */
#include "Framework/core/io/BackedUpFile.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/platform/RenameNoReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace zor {

namespace {

constexpr const char* LogSource = "Files";

// The reader's verdict on the present user file; a file that cannot be read is refused
// with the reason.
FileVerdict readerVerdict(const std::string& name, const FileReader& read, std::size_t maxSize) {
    ByteArray data;
    std::size_t size = 0;
    // A read error becomes a refusal, so one unreadable copy does not stop the backup from being
    // tried.
    try {
        size = readFile(data, name, FileLocation::User, false, maxSize);
    } catch (const std::exception& error) {
        return FileVerdict::refused(error.what());
    }
    return read(data, size);
}

// Moves the refused file aside, saying why when the verdict knows.
void moveAsideAsRefused(const std::string& name, const FileVerdict& verdict) {
    // An empty reason gives the generic "Unreadable ... was moved aside" message.
    moveAsideAsCorrupt(name, verdict.reason.empty() ? std::string() : "cannot be read (" + verdict.reason + ")");
}

// True when a folder stood in the file's place and was to be moved aside.
bool folderMovedAside(const std::string& name, FolderInPlace folder) {
    // With any FolderInPlace value but MovedAside, nothing is moved.
    if (folder != FolderInPlace::MovedAside || !isUserFolder(name)) return false;
    moveAsideAsCorrupt(name, "is a folder, not a file");
    return true;
}

} // namespace

bool isUserFolder(const std::string& name) {
    struct stat info;
    // lstat does not follow a symlink, so a link to a folder is not counted as a folder.
    return ::lstat(resolvePath(name, FileLocation::User).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string renameAsCorrupt(const std::string& name, std::string& error) {
    const std::string from = resolvePath(name, FileLocation::User);
    // Numbers are tried from 1 upward until renameNoReplace succeeds: if save.corrupt-1 exists,
    // save becomes save.corrupt-2. Any error other than EEXIST returns an empty name and fills
    // error.
    for (unsigned number = 1;; ++number) {
        const std::string aside = name + ".corrupt-" + std::to_string(number);
        if (renameNoReplace(from, resolvePath(aside, FileLocation::User))) return aside;
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return std::string();
        }
    }
}

std::string moveAsideAsCorrupt(const std::string& name, const std::string& reason) {
    const std::string from = resolvePath(name, FileLocation::User);
    std::string error;
    const std::string aside = renameAsCorrupt(name, error);
    // An empty name means the rename failed and the file is still in place.
    if (aside.empty())
        LogHandler::log(LogHandler::Warning, LogSource, "Unreadable " + from + " could not be moved aside: " + error);
    else
        LogHandler::log(LogHandler::Warning, LogSource,
                        reason.empty() ? "Unreadable " + from + " was moved aside as " + aside
                                       : from + " " + reason + "; it was moved aside as " + aside);
    return aside;
}

BackedUpLoad loadBackedUpFile(const std::string& name, const FileReader& read, FolderInPlace folder,
                              std::size_t maxSize) {
    BackedUpLoad load;
    const std::string candidates[] = {name, name + ".backup"};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& candidate = candidates[i];
        if (folderMovedAside(candidate, folder)) {
            load.refused.push_back(candidate);
            continue;
        }
        // A folder kept in place is said at once, not only when a write fails at the end.
        if (isUserFolder(candidate)) {
            LogHandler::log(LogHandler::Warning, LogSource,
                            resolvePath(candidate, FileLocation::User) +
                                " is a folder, not a file; it is left in place, and nothing is read from it");
            load.refused.push_back(candidate);
            continue;
        }
        // A missing copy is skipped without being listed as refused.
        if (!fileExists(candidate, FileLocation::User)) continue;
        const FileVerdict verdict = readerVerdict(candidate, read, maxSize);
        if (verdict.taken) {
            load.source = i == 0 ? BackedUpLoad::Main : BackedUpLoad::Backup;
            return load;
        }
        load.refused.push_back(candidate);
        // A refused main file is moved aside before the backup is tried.
        moveAsideAsRefused(candidate, verdict);
    }
    return load;
}

bool writeBackedUpFile(const std::string& name, const void* data, std::size_t length, const FileReader& read,
                       std::string* error, FolderInPlace folder, std::size_t maxSize) {
    unsigned flags = 0;
    // A folder moved aside, or a missing file, leaves flags at 0; a file the reader refuses is
    // moved aside instead of being kept as the backup.
    if (!folderMovedAside(name, folder) && fileExists(name, FileLocation::User)) {
        const FileVerdict verdict = readerVerdict(name, read, maxSize);
        if (verdict.taken)
            flags = WriteFileBackup;
        else
            moveAsideAsRefused(name, verdict);
    }
    // A folder where the backup goes would turn every backup off without a word.
    folderMovedAside(name + ".backup", FolderInPlace::MovedAside);
    // The result of the backup folder check above is ignored, and the write goes ahead either way.
    return writeFile(name, data, length, flags, error);
}

} // namespace zor
