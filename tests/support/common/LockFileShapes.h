#pragma once
// The shapes that may stand at the user folder's lock file's name and must be set aside
// rather than followed or opened, each with the reason its warning gives. A unit test and
// the program's test both walk them.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace zor::test {

struct LockFileShape {
    const char* what;
    // Puts the shape at `lock` (the lock file's path); `elsewhere` is a folder outside the
    // user folder that holds a file "shared".
    std::function<void(const std::filesystem::path& lock, const std::filesystem::path& elsewhere)> make;
    const char* reason;  // why it is set aside, as the warning says after the path
};

inline std::vector<LockFileShape> lockFileShapesSetAside() {
    namespace fs = std::filesystem;
    return {
        {"a link to a path elsewhere",
         [](const fs::path& lock, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "made-outside", lock); },
         "is a symbolic link"},
        {"a dangling link",
         [](const fs::path& lock, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "gone/none", lock); },
         "is a symbolic link"},
        {"a link to /dev/null", [](const fs::path& lock, const fs::path&) { fs::create_symlink("/dev/null", lock); },
         "is a symbolic link"},
        {"a link to a shared file",
         [](const fs::path& lock, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "shared", lock); },
         "is a symbolic link"},
        {"a folder",
         [](const fs::path& lock, const fs::path&) {
             fs::create_directory(lock);
             std::ofstream(lock / "inside") << "kept";
         },
         "is a folder, not a file"},
        {"a named pipe", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         "is a named pipe, not a file"},
    };
}

} // namespace zor::test
