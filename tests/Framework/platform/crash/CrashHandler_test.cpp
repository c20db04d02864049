/*
 * Checks the crash handler by faulting on purpose and reading what it reports. Each death test
 * forks a child that first installs the translator or the dumper, then points the crash file at
 * the fixture's temporary folder, then faults. The parent then checks the exit code or signal, the
 * report on standard error and the contents of crash.txt. The faults are a read, a write or a jump
 * to a fixed unmapped address, an integer division by zero, a trap instruction, a read of a mapped
 * page that has no file bytes behind it, and a stack overflow. The last two tests call
 * formatCrashText directly to check the exact report text and how it is cut to a short buffer.
 */
#include "Framework/platform/CrashHandler.h"

#include "tests/support/common/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace zor {
namespace {

// What a POSIX parent sees of exit code -1.
const int reportedExitCode = static_cast<unsigned char>(crashExitCode);

// An address no program maps; volatile so the compiler cannot see the fault coming.
volatile std::uintptr_t badAddress = 0x10;

void readBadAddress() {
    // The load goes through a volatile pointer, so the compiler cannot drop it. The fault happens
    // here, so the printf is never reached; it only keeps the value in use.
    const int value = *reinterpret_cast<volatile int*>(badAddress);
    std::printf("%d\n", value);
}

void writeBadAddress() { *reinterpret_cast<volatile int*>(badAddress) = 1; }

// Calling the address as a function makes the faulting instruction address equal to badAddress.
// That is why the jump case expects badPointer in both places of the report.
void jumpToBadAddress() { reinterpret_cast<void (*)()>(badAddress)(); }

void divideByZero() {
#if defined(__x86_64__) || defined(__i386__)
    // The division instruction itself, out of reach of the undefined-behaviour sanitizer.
    unsigned quotient = 1;
    unsigned remainder = 0;
    const unsigned divisor = 0;
    // divl divides edx:eax by the operand, with quotient bound to eax and remainder to edx. A zero
    // divisor makes the processor trap, so the signal comes from a real division.
    asm volatile("divl %2" : "+a"(quotient), "+d"(remainder) : "r"(divisor));
    std::printf("%u\n", quotient);
#else
    // On other architectures the signal is raised by hand, so the handler still sees SIGFPE.
    std::raise(SIGFPE);
#endif
}

// The compiler's trapping instruction; the case expects it reported with code 0xC000001D.
void illegalInstruction() { __builtin_trap(); }

// Reading a mapped page whose file has no bytes behind it.
void readPastTheEndOfAMappedFile() {
    char name[] = "/tmp/zor-crash-XXXXXX";
    // mkstemp makes an empty file and unlink drops its name while fd keeps it open. Mapping 4096
    // bytes of a zero-length file succeeds, but touching the page faults.
    const int fd = mkstemp(name);
    unlink(name);
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    // Changing badAddress here is safe for later cases only because it happens in a forked child.
    // The parent's copy stays 0x10, and the report's fault address is therefore matched with
    // anyPointer.
    badAddress = reinterpret_cast<std::uintptr_t>(page);
    readBadAddress();
}

// Volatile, so the compiler cannot prove the recursion endless and remove or rewrite it.
volatile bool keepGoing = true;

int overflowTheStack(int depth) {
    // Each level takes at least 4096 bytes of stack, so the overflow comes after a bounded number
    // of calls.
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    // Adding frame[0] after the recursive call stops it from becoming a tail call, so every frame
    // stays on the stack.
    return keepGoing ? overflowTheStack(depth + 1) + frame[0] : 0;
}

// Two uppercase hex digits per pointer byte, so 16 digits on a 64-bit build.
const std::string anyPointer = "0x[0-9A-F]{" + std::to_string(sizeof(void*) * 2) + "}";
// badAddress at full pointer width: on 64 bits, 14 zeros and then "10", giving 0x0000000000000010.
const std::string badPointer = "0x" + std::string(sizeof(void*) * 2 - 2, '0') + "10";

// The children are forked (gtest's default style), so they see the parent's folder.
class CrashHandlerDeathTest : public ::testing::Test {
protected:
    test::TempFolder folder;
};

TEST_F(CrashHandlerDeathTest, AFaultEndsTheProcessWithTheReportOnStandardErrorAndInTheCrashFile) {
    struct Case {
        const char* name;
        void (*fault)();
        std::string report;  // a regular expression
    };
    // The division and trap reports end in ". " with a trailing space and no access part;
    // "Backtrace:\n" is appended to every pattern at use.
    const Case cases[] = {
        {"read", readBadAddress,
         "Unhandled exception 0xC0000005 at " + anyPointer + "\\. Access violation trying to read from " +
             badPointer + "\\.\n"},
        {"write", writeBadAddress,
         "Unhandled exception 0xC0000005 at " + anyPointer + "\\. Access violation trying to write to " +
             badPointer + "\\.\n"},
        {"jump", jumpToBadAddress,
         "Unhandled exception 0xC0000005 at " + badPointer + "\\. Access violation trying to jump to " +
             badPointer + "\\.\n"},
        {"division by zero", divideByZero, "Unhandled exception 0xC0000094 at " + anyPointer + "\\. \n"},
        {"illegal instruction", illegalInstruction, "Unhandled exception 0xC000001D at " + anyPointer + "\\. \n"},
        {"mapped file without data", readPastTheEndOfAMappedFile,
         "Unhandled exception 0xC0000006 at " + anyPointer + "\\. Access violation trying to read from " +
             anyPointer + "\\.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef __SANITIZE_THREAD__
        // ThreadSanitizer's signal interception itself dies on a jump to an unmapped
        // address, before any handler of ours runs.
        if (c.fault == jumpToBadAddress) continue;
#endif
        // The child installs the translator before setting the folder and faulting. The parent
        // expects the low byte of crashExitCode, 255, and the report on standard error.
        EXPECT_EXIT(
            {
                installCrashTranslator();
                setCrashFileFolder(folder.path().string());
                c.fault();
            },
            ::testing::ExitedWithCode(reportedExitCode), c.report + "Backtrace:\n");
        // Read in the parent after the child is gone, so the file must already be fully written
        // when the process exits. Each case overwrites the previous case's file.
        const std::string file = folder.read("crash.txt");
        EXPECT_THAT(file, ::testing::ContainsRegex(c.report + "Backtrace:\n"));
    }
}

// crash.txt is made a symbolic link, once pointing at an existing file and once at nothing. The
// handler must write a plain file of its own in place of the link.
TEST_F(CrashHandlerDeathTest, ALinkInTheCrashFilesPlaceIsReplacedNotFollowed) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool targetExists;
    };
    const Case cases[] = {{"link to a file of the user", true}, {"link to no file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = folder / "notes.txt";
        // Both files are removed first, so each case starts from only the link it makes.
        fs::remove(target);
        if (c.targetExists) folder.write("notes.txt", "the player's notes");
        fs::remove(folder / "crash.txt");
        fs::create_symlink(target, folder / "crash.txt");
        EXPECT_EXIT(
            {
                installCrashTranslator();
                setCrashFileFolder(folder.path().string());
                writeBadAddress();
            },
            ::testing::ExitedWithCode(reportedExitCode), "Backtrace:\n");
        // The target neither appears (dangling case) nor disappears, and its text is unchanged.
        EXPECT_EQ(fs::exists(target), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(folder.read("notes.txt"), "the player's notes");
        }
        EXPECT_FALSE(fs::is_symlink(folder / "crash.txt"));
        EXPECT_THAT(folder.read("crash.txt"), ::testing::HasSubstr("Access violation trying to write to"));
    }
}

// The fault comes with the thread's stack exhausted, so a report can only be written if the
// handler runs on a separate signal stack.
TEST_F(CrashHandlerDeathTest, AStackOverflowIsReportedFromTheAlternateStack) {
    EXPECT_EXIT(
        {
            installCrashTranslator();
            overflowTheStack(0);
        },
        ::testing::ExitedWithCode(reportedExitCode), "Unhandled exception 0xC0000005 at .*Backtrace:\n");
}

TEST_F(CrashHandlerDeathTest, AThreadWithoutTheTranslatorTakesTheDefaultCourse) {
    // Killed by SIGSEGV rather than exiting with 255: the fault in the new thread meets the
    // default disposition. The empty pattern leaves standard error unchecked.
    EXPECT_EXIT(
        {
            installCrashTranslator();  // for the main thread only
            std::thread(writeBadAddress).join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

// Formats into a fixed stack buffer and writes with write only, with no stdio. The heading's size
// minus one leaves out its terminating zero.
void announceDump(const CrashRecord& record, const siginfo_t&, const void*) {
    char text[128];
    const std::size_t length = formatCrashText(record, text, sizeof(text));
    static const char heading[] = "dump for: ";
    write(STDERR_FILENO, heading, sizeof(heading) - 1);
    write(STDERR_FILENO, text, length);
}

TEST_F(CrashHandlerDeathTest, TheDumperOnlyWritesTheDumpAndLetsTheFaultGoOn) {
    // The writer is set before the dumper is installed. The ^ anchor requires the dump to be the
    // first thing on standard error, and the SIGSEGV kill shows the fault carries on to its
    // default after the dump.
    EXPECT_EXIT(
        {
            setCrashDumpWriter(announceDump);
            installCrashDumper();
            writeBadAddress();
        },
        ::testing::KilledBySignal(SIGSEGV), "^dump for: Unhandled exception 0xC0000005 at .* write to " + badPointer);
}

TEST(CrashHandler, TheReportTextNamesCodeAddressAndAccess) {
    // The address is printed at pointer width and the case texts hold eight digits, so pad adds
    // the rest: 8 zeros on 64 bits, none on 32.
    const std::string pad(sizeof(void*) * 2 - 8, '0');
    struct Case {
        CrashRecord record;
        std::string text;
    };
    // The code is always eight hex digits (0x1D prints as 0x0000001D). Access None leaves only ".
    // " after the address. The return value is the text length without the terminator.
    const Case cases[] = {
        {{0xC0000005, 0x401A2C, CrashAccess::Write, 0},
         "Unhandled exception 0xC0000005 at 0x" + pad + "00401A2C. Access violation trying to write to 0x" + pad +
             "00000000."},
        {{0xC0000006, 0x10, CrashAccess::Jump, 0xBEEF0},
         "Unhandled exception 0xC0000006 at 0x" + pad + "00000010. Access violation trying to jump to 0x" + pad +
             "000BEEF0."},
        {{0xC0000094, 0xFFFF, CrashAccess::None, 0}, "Unhandled exception 0xC0000094 at 0x" + pad + "0000FFFF. "},
        {{0x1D, 0, CrashAccess::None, 0}, "Unhandled exception 0x0000001D at 0x" + pad + "00000000. "},
    };
    for (const Case& c : cases) {
        char buffer[256];
        EXPECT_EQ(formatCrashText(c.record, buffer, sizeof(buffer)), c.text.size());
        EXPECT_EQ(std::string(buffer), c.text);
    }
}

TEST(CrashHandler, TheReportTextIsCutToTheBufferAndStaysTerminated) {
    char buffer[21];
    // Filling with 'x' shows any byte written beyond the size that is passed in.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    const CrashRecord record{0xC0000005, 0x401A2C, CrashAccess::Read, 0x10};
    // With a size of 20, at most 19 characters fit before the terminator; "Unhandled exception" is
    // exactly 19. buffer[20] staying 'x' proves nothing is written past the given size.
    EXPECT_EQ(formatCrashText(record, buffer, 20), 19u);
    EXPECT_EQ(std::string(buffer), "Unhandled exception");
    EXPECT_EQ(buffer[20], 'x');
}

} // namespace
} // namespace zor
