// The user's XML files are bounded to 1 MiB before they are read: a 511 MiB session.xml
// (sparse, so it costs the disk nothing) lifted the start's peak memory from 151 MB to 616 MB
// while the bound was checked only once the file was in memory.

#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/store/AchievementStore.h"
#include "game/simulation/GameSession.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/ResidentMemory.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace zor {
namespace {

// The growth of the peak resident memory while `read` runs in a child process, in kB, and
// whether the reader told the file's size: in a warning or in the error `read` returns.
struct Growth {
    long kilobytes = -1;
    bool told = false;
};

Growth peakGrowthOf(const std::function<std::string()>& read) {
    int report[2];
    if (::pipe(report) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(report[0]);
        test::LogCapture log;
        const long before = test::statusKilobytes("VmRSS:");
        std::string told = read();
        Growth growth{test::statusKilobytes("VmHWM:") - before, false};
        for (const std::string& warning : log.warnings) told += warning;
        growth.told = told.find("File too large: ") != std::string::npos;
        ::_exit(::write(report[1], &growth, sizeof growth) == sizeof growth ? 0 : 1);
    }
    ::close(report[1]);
    Growth growth;
    const bool reported = ::read(report[0], &growth, sizeof growth) == sizeof growth;
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return reported && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : Growth{};
}

TEST(UserXmlFiles, AHugeFileCostsLittleMemoryAtStart) {
    struct Case {
        const char* file;
        std::function<std::string()> read;
    };
    const Case cases[] = {
        {"session.xml", [] { return GameSession().load() ? "read" : ""; }},
        {"progress.xml",
         [] {
             AchievementStore().loadProgress();
             return "";
         }},
        {"settings.xml",
         [] {
             std::string error;
             SettingsHandler().readValues("settings.xml", SettingPersistent, &error);
             return error;
         }},
        {"profile_0.xml",
         [] {
             SettingsHandler().loadProfileSettings("profile_0.xml");
             return "";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempFolder user;
        test::ScopedEnv userDir("ZOR_USER_DIR", user.path().string());
        initFileSystem("BundlePC");
        user.write(c.file, "");
        std::filesystem::resize_file(user / c.file, std::uintmax_t(511) << 20);
        const Growth growth = peakGrowthOf(c.read);
        ASSERT_GE(growth.kilobytes, 0) << "the child reported";
        EXPECT_LT(growth.kilobytes, 100 * 1000) << "kB of peak resident memory";
        EXPECT_TRUE(growth.told) << "the file's size is told";
    }
    initFileSystem("BundlePC");
}

} // namespace
} // namespace zor
