// A settings writer killed inside a write or between writes leaves the last complete file,
// and the next write clears away what the killed one left half done.

#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <thread>
#include <string>

namespace zor {
namespace {

constexpr std::uint32_t UserMask = SettingPersistent | SettingPermanent;
// Settings enough that a write is a file of some size that a kill could tear.
constexpr int FillerSettings = 400;

void declareSettings(SettingsHandler& settings) {
    settings.declare("Test.Counter", "", std::int32_t(0), SettingPersistent, SettingPublic);
    for (int i = 0; i < FillerSettings; ++i)
        settings.declare("Test.Filler" + std::to_string(i), "", std::string(), SettingPersistent, SettingPublic);
}

// Writes the file again and again, each time with the next counter value, and reports
// each value on `done` once its write has returned.
[[noreturn]] void writeForever(int done) {
    SettingsHandler settings;
    declareSettings(settings);
    for (int i = 0; i < FillerSettings; ++i)
        settings.setValue("Test.Filler" + std::to_string(i), std::string(40, char('a' + i % 26)));
    for (std::int32_t counter = 1;; ++counter) {
        settings.setValue("Test.Counter", counter);
        if (!settings.saveUserSettings()) _exit(3);
        if (::write(done, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

// The last counter value the writer reported before it died.
std::int32_t lastReported(int done) {
    std::int32_t last = 0;
    std::int32_t value = 0;
    while (::read(done, &value, sizeof value) == sizeof value) last = value;
    return last;
}

std::vector<std::string> temporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) found.push_back(entry.path());
    return found;
}

// Where a round kills the writer. Each is a state the test waits for, never a time, so a
// slow or busy machine changes nothing.
enum class Moment {
    // Right after a write has returned: between writes, or early in the next one.
    AfterAWrite,
    // Inside a write: the writer is stopped while its temporary file stands beside the
    // settings, and killed there.
    InsideAWrite,
};

// Stops the writer (reaped with its wait status when it ended by itself instead).
bool stop(pid_t writer, int& status) {
    ::kill(writer, SIGSTOP);
    return ::waitpid(writer, &status, WUNTRACED) == writer && WIFSTOPPED(status);
}

// Kills the writer at the moment and reaps it; its wait status. A report read on the way
// goes to `reported`.
int killAt(Moment moment, pid_t writer, int reports, std::int32_t& reported, const std::filesystem::path& folder) {
    int status = 0;
    if (moment == Moment::AfterAWrite) {
        if (::read(reports, &reported, sizeof reported) == sizeof reported && !stop(writer, status)) return status;
    } else {
        for (;;) {
            if (temporaryFiles(folder).empty()) {
                std::this_thread::yield();
                continue;
            }
            if (!stop(writer, status)) return status;
            if (!temporaryFiles(folder).empty()) break;
            // The write ended between the look and the stop: the next one.
            ::kill(writer, SIGCONT);
        }
    }
    ::kill(writer, SIGKILL);
    ::waitpid(writer, &status, 0);
    return status;
}

TEST(SettingsWriterKill, TheLastCompleteFileSurvivesAndTheNextWriteLeavesNoTemporaryFile) {
    test::TempFolder user;
    test::ScopedEnv userEnv("ZOR_USER_DIR", user.path().string());
    initFileSystem(user.path().string());

    for (int round = 0; round < 24; ++round) {
        const Moment moment = round % 2 == 0 ? Moment::InsideAWrite : Moment::AfterAWrite;
        SCOPED_TRACE(std::to_string(round) + (moment == Moment::InsideAWrite ? ", inside a write" : ", after a write"));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(fds[0]);
            writeForever(fds[1]);
        }
        ::close(fds[1]);
        // At least one complete write first.
        std::int32_t seen = 0;
        ASSERT_EQ(::read(fds[0], &seen, sizeof seen), ssize_t(sizeof seen));
        const int status = killAt(moment, writer, fds[0], seen, user.path());
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
        const std::int32_t reported = std::max(seen, lastReported(fds[0]));
        ::close(fds[0]);

        // The file is whole: the last reported write, or the one that was renamed in place
        // just before the kill.
        if (moment == Moment::InsideAWrite) {
            EXPECT_FALSE(temporaryFiles(user.path()).empty()) << "killed while its temporary file stood";
        }
        SettingsHandler settings;
        declareSettings(settings);
        ASSERT_TRUE(settings.readValues("settings.xml", UserMask)) << user.read("settings.xml");
        const std::int32_t counter = settings.getInt("Test.Counter");
        EXPECT_TRUE(counter == reported || counter == reported + 1) << counter << " after " << reported;
        EXPECT_EQ(settings.getString("Test.Filler7"), std::string(40, 'h'));

        ASSERT_TRUE(settings.saveUserSettings());
        EXPECT_TRUE(temporaryFiles(user.path()).empty());
    }
}

} // namespace
} // namespace zor
