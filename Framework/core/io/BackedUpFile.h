#pragma once
// User files that matter (the session, the world saves) keep their previous version as
// name + ".backup", and a version their reader refuses is never lost or rotated over a good
// backup: it is moved aside as name + ".corrupt-1", ".corrupt-2", ... and logged.

#include "Framework/core/io/ByteArray.h"
#include "Framework/core/io/Files.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zor {

// The reader's verdict on the bytes of a present file (possibly empty): taken, or refused
// with the reason when the reader knows one (a reader returning false gives none).
struct FileVerdict {
    FileVerdict(bool taken) : taken(taken) {}
    // A reason goes through refused(): as a bool, a text would pass for taken.
    FileVerdict(const char*) = delete;
    static FileVerdict refused(std::string reason) {
        FileVerdict verdict(false);
        verdict.reason = std::move(reason);
        return verdict;
    }

    bool taken;
    std::string reason;
};

// Loading keeps what an accepting reader read; writing only asks.
using FileReader = std::function<FileVerdict(const ByteArray& data, std::size_t size)>;

struct BackedUpLoad {
    enum Source { None, Main, Backup };
    Source source = None;
    // Files the reader refused, by their names before they were moved aside.
    std::vector<std::string> refused;

    // Nothing was read although a file was there: the saved state is lost (its files are
    // kept aside).
    bool lost() const { return source == None && !refused.empty(); }
};

// What becomes of a folder in a file's place, which no reader is offered and no write can
// replace: the files whose loss costs play (the world saves, the session) move it aside like
// a file that does not read, saying why; the others keep it (their writes fail, saying so).
enum class FolderInPlace { Kept, MovedAside };

// Offers `name` of the user folder, then name + ".backup", to `read` until it accepts one.
// A missing file is skipped; one the reader refuses, or that cannot be read (a file over
// `maxSize` is not read at all), is moved aside with the reason before the next is tried,
// and so is a folder with FolderInPlace::MovedAside; a folder kept is a warning.
BackedUpLoad loadBackedUpFile(const std::string& name, const FileReader& read,
                              FolderInPlace folder = FolderInPlace::Kept, std::size_t maxSize = MaxReadFileSize);

// writeFile into the user folder, where the present file becomes the ".backup" only when
// `read` accepts it; a present file it refuses is moved aside instead and the backup stays,
// and so is a folder with FolderInPlace::MovedAside. A folder at the ".backup" name is
// always moved aside, saying so, so that the backup can be made.
// False on failure, with the path and cause in `error` when given; the target is then the
// old file or, when that was refused, missing.
// A present file over `maxSize` is refused without being read.
bool writeBackedUpFile(const std::string& name, const void* data, std::size_t length, const FileReader& read,
                       std::string* error = nullptr, FolderInPlace folder = FolderInPlace::Kept,
                       std::size_t maxSize = MaxReadFileSize);

// Renames the user file to name + ".corrupt-N" for the smallest N not taken, never replacing
// a file, and logs it with the reason ("is a folder, not a file"; none: it is unreadable).
// The new name, or empty (and logged) when it could not be moved.
std::string moveAsideAsCorrupt(const std::string& name, const std::string& reason = std::string());
// Whether a folder stands at the name in the user folder.
bool isUserFolder(const std::string& name);
// The same rename, for a caller that says in its own words what happened: nothing is
// logged, and `error` receives why the file could not be moved.
std::string renameAsCorrupt(const std::string& name, std::string& error);

} // namespace zor
