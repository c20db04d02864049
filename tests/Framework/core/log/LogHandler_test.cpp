/*
 * Tests for LogHandler. Each fixture owns one handler whose sink 1 prints to stdout, and records
 * what it receives on extra sinks added with addSink. An added sink takes a callback, a number, a
 * level and a layout. The tests check the console format and its byte escaping, how sink ids are
 * handed out, and level filtering across channels. They also cover the six layout arguments,
 * refused layouts and channels, sinks that change the sink table from their own callback, lines
 * from several threads, and the static helpers that work with no handler at all.
 */
#include "Framework/core/log/LogHandler.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zor {
namespace {

using Level = LogHandler::LevelType;

// One line as a recorder sink got it, with the level passed alongside it.
struct Received {
    std::string line;
    Level level;
};

class LogHandlerTest : public ::testing::Test {
protected:
    // A sink that keeps what it receives.
    int32_t addRecorder(Level level, const std::string& layout, int32_t number = 22) {
        // Every call appends to received, so tests clear it before each case; the returned id is
        // what removeSink and findSink take.
        return log.addSink([this](const std::string& line, Level l) { received.push_back({line, l}); },
                           number, level, layout);
    }

    // Everything the default sink printed for one line.
    std::string console(Level level, const std::string& source, const std::string& text) {
        // The default sink writes to stdout, so capturing around a single write yields exactly the
        // text it printed for that line.
        testing::internal::CaptureStdout();
        log.write(level, source, text);
        return testing::internal::GetCapturedStdout();
    }

    // Each test gets a fresh handler holding only the default sink 1; while it lives, the static
    // LogHandler::log reaches it.
    LogHandler log;
    std::vector<Received> received;
};

TEST_F(LogHandlerTest, TheDefaultSinkRightAlignsTheSourceOnEveryLine) {
    // Sink 1 exists from construction, with number 24 and one Verbose level for each of the 24
    // channels.
    const LogHandler::Sink* sink = log.findSink(1);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->number, 24);
    EXPECT_EQ(sink->levels, std::vector<Level>(24, LogHandler::Verbose));

    // The source column is 25 wide: 'Files' has 5 characters, so 20 spaces precede it, and an
    // empty source gets all 25 spaces before the level.
    const std::string pad20(20, ' ');
    EXPECT_EQ(console(LogHandler::Warning, "Files", "disk full"), pad20 + "Files Warning: disk full\n");
    EXPECT_EQ(console(LogHandler::Verbose, "Audio", "cue"), pad20 + "Audio Verbose: cue\n")
        << "the padding must survive reuse of the layout";
    EXPECT_EQ(console(LogHandler::Error, "", "x"), std::string(25, ' ') + " Error: x\n");
    const std::string longSource = "ThreadedWorkQueue::workerLoop";
    // A 29-character source overflows the column as it stands, with no padding and nothing cut.
    EXPECT_EQ(console(LogHandler::Info, longSource, "stop"), longSource + " Info: stop\n")
        << "a long source is not cut";
}

// writeToConsole is static and adds no line end of its own; the expected output shows which bytes
// stay as they are and which become four-character \xNN escapes.
TEST_F(LogHandlerTest, WriteToConsolePrintsTheTextWithItsRawBytesEscaped) {
    testing::internal::CaptureStdout();
    LogHandler::writeToConsole("no line end", LogHandler::Error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no line end");
    testing::internal::CaptureStdout();
    LogHandler::writeToConsole("actor '\x1B]0;\x01\xFF' \xC3\xA4\n", LogHandler::Error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "actor '\\x1B]0;\\x01\\xFF' \xC3\xA4\n");
    // A quoted value cannot forge a line of its own, nor turn the line around.
    testing::internal::CaptureStdout();
    // The embedded newline, carriage return and tab come out as \x0A, \x0D and \x09, so only the
    // final newline actually ends a line.
    LogHandler::writeToConsole("Value=\"0.5\n                 Settings Warning: FORGED\r\tLINE\xE2\x80\xAE\"\n",
                               LogHandler::Warning);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Value=\"0.5\\x0A                 Settings Warning: FORGED\\x0D\\x09LINE\\xE2\\x80\\xAE\"\n");
}

// The default sink holds id 1, so the first added sink gets 2. removeSink returns how many sinks
// it removed, which is 0 for an id already gone or never given. The next sink gets 3, not the
// freed 2.
TEST_F(LogHandlerTest, IdsCountUpFromTheDefaultSinkAndAreNeverReused) {
    const int32_t first = addRecorder(LogHandler::Info, "%1%");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(log.removeSink(first), 1u);
    EXPECT_EQ(log.removeSink(first), 0u);
    EXPECT_EQ(log.removeSink(77), 0u);
    EXPECT_EQ(addRecorder(LogHandler::Info, "%1%"), 3);
    EXPECT_EQ(log.findSink(first), nullptr);
}

TEST_F(LogHandlerTest, ASinkKeepsItsNumberAndOneLevelPerChannel) {
    const int32_t id = addRecorder(LogHandler::Info, "%1%", 22);
    const LogHandler::Sink* sink = log.findSink(id);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->number, 22);
    // addSink fills one level per channel, ChannelCount entries in all, each set to the level
    // given.
    EXPECT_EQ(sink->levels, std::vector<Level>(LogHandler::ChannelCount, LogHandler::Info));
    EXPECT_EQ(LogHandler::ChannelCount, 24);
}

TEST_F(LogHandlerTest, ASinkReceivesLinesAtOrAboveItsLevel) {
    struct Case {
        Level sinkLevel;
        Level lineLevel;
        bool received;
    };
    // Levels rank Verbose, Debug, Info, Warning, Error, Critical, Fatal; a line reaches a sink
    // when its level is not below the sink's level.
    const Case cases[] = {
        {LogHandler::Verbose, LogHandler::Verbose, true},
        {LogHandler::Info, LogHandler::Debug, false},
        {LogHandler::Info, LogHandler::Info, true},
        {LogHandler::Info, LogHandler::Fatal, true},
        {LogHandler::Warning, LogHandler::Info, false},
        {LogHandler::Warning, LogHandler::Warning, true},
        {LogHandler::Error, LogHandler::Warning, false},
        {LogHandler::Error, LogHandler::Critical, true},
        {LogHandler::Fatal, LogHandler::Critical, false},
    };
    log.removeSink(1); // keep the test output quiet
    for (const Case& c : cases) {
        received.clear();
        const int32_t id = addRecorder(c.sinkLevel, "%1%");
        // Channels 0 and 23 bound the table; a sink that accepts the level gets one line from
        // each, hence 2.
        for (int channel : {0, LogHandler::ChannelCount - 1})
            log.write(c.lineLevel, "Test", "line", channel);
        EXPECT_EQ(received.size(), c.received ? 2u : 0u)
            << "sink level " << c.sinkLevel << ", line level " << c.lineLevel;
        for (const Received& r : received)
            EXPECT_EQ(r.level, c.lineLevel);
        // Removing the sink keeps it from counting lines in the next case.
        log.removeSink(id);
    }
}

TEST_F(LogHandlerTest, LayoutsPickAnySubsetOfTheSixArguments) {
    struct Case {
        const char* layout;
        const char* line;
    };
    // With write(Error, "Smelter", "melted", 7), %1% is the text and %2% the level's number (Error
    // is 4). %3% is the channel, %5% the level name and %6% the source; %4% is checked below.
    // Positional forms such as %5$s work too, and one line end is added unless the layout already
    // ends with one.
    const Case cases[] = {
        {"%1%", "melted\n"},
        {"%2%/%3%", "4/7\n"},
        {"%5%", "Error\n"},
        {"%6%", "Smelter\n"},
        {"[%6%] %1%", "[Smelter] melted\n"},
        {"%1% %1%", "melted melted\n"},
        {"static text", "static text\n"},
        {"%1%%7%", "melted\n"},      // a directive beyond the arguments stays empty
        {"%1%\n", "melted\n"},       // a layout's own line end is not doubled
        {"%5$s:%1$s", "Error:melted\n"},
    };
    log.removeSink(1);
    for (const Case& c : cases) {
        received.clear();
        const int32_t id = addRecorder(LogHandler::Verbose, c.layout);
        log.write(LogHandler::Error, "Smelter", "melted", 7);
        ASSERT_EQ(received.size(), 1u) << c.layout;
        EXPECT_EQ(received[0].line, c.line) << c.layout;
        log.removeSink(id);
    }

    received.clear();
    // This recorder is never removed; it goes away with the fixture's handler.
    addRecorder(LogHandler::Verbose, "%4%");
    log.write(LogHandler::Info, "", "");
    ASSERT_EQ(received.size(), 1u);
    // %4% is a number with exactly three decimals that changes between runs, so it is matched by
    // pattern rather than compared.
    EXPECT_TRUE(std::regex_match(received[0].line, std::regex("[0-9]+\\.[0-9]{3}\n"))) << received[0].line;
}

TEST_F(LogHandlerTest, AMalformedLayoutIsRefusedWithoutTakingAnId) {
    // The unterminated directive makes addSink throw boost's bad_format_string. The next good sink
    // still gets id 2, so the refusal used up no id.
    EXPECT_THROW(addRecorder(LogHandler::Info, "%1"), boost::io::bad_format_string);
    EXPECT_EQ(addRecorder(LogHandler::Info, "%1%"), 2);
}

TEST_F(LogHandlerTest, AChannelOutsideTheTableIsRefused) {
    // Valid channels run from 0 to ChannelCount - 1; write throws std::out_of_range for -1 and for
    // ChannelCount.
    for (int channel : {-1, LogHandler::ChannelCount})
        EXPECT_THROW(log.write(LogHandler::Info, "", "x", channel), std::out_of_range) << channel;
}

TEST_F(LogHandlerTest, SinksMayChangeTheTableFromTheirCallback) {
    log.removeSink(1);

    // Two sinks that each remove the other: whichever runs first keeps the
    // other from receiving the line.
    int calls = 0;
    int32_t first = 0;
    int32_t second = 0;
    // Both ids are captured by reference, so each callback sees the other's id once both are
    // assigned, before the write.
    first = log.addSink([&](const std::string&, Level) { ++calls; log.removeSink(second); }, 1,
                        LogHandler::Verbose, "%1%");
    second = log.addSink([&](const std::string&, Level) { ++calls; log.removeSink(first); }, 1,
                         LogHandler::Verbose, "%1%");
    log.write(LogHandler::Info, "", "once");
    // Only one of the two callbacks runs, so a sink removed during a write is skipped for the rest
    // of that write.
    EXPECT_EQ(calls, 1);

    // A sink that removes itself and writes again is not called for its own line.
    std::vector<std::string> lines;
    int32_t self = 0;
    self = log.addSink(
        [&](const std::string& line, Level) {
            lines.push_back(line);
            log.removeSink(self);
            // A nested write from inside a callback must return. By then this sink is already
            // removed, so it never receives 'from inside'.
            log.write(LogHandler::Info, "", "from inside");
        },
        1, LogHandler::Verbose, "%1%");
    log.write(LogHandler::Info, "", "outside");
    EXPECT_EQ(lines, std::vector<std::string>{"outside\n"});
}

TEST_F(LogHandlerTest, LinesFromSeveralThreadsAllArrive) {
    log.removeSink(1);
    int count = 0; // sinks are called one line at a time
    log.addSink([&count](const std::string&, Level) { ++count; }, 1, LogHandler::Verbose, "%6% %1%");
    std::vector<std::thread> threads;
    // Four threads each send 500 lines through the static LogHandler::log to this fixture's
    // handler, so the single sink must count 4 × 500 = 2000.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i)
                LogHandler::log(LogHandler::Info, "worker", std::to_string(i));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(count, 2000);
}

TEST(LogHandlerStatic, LinesWithoutAHandlerAreDropped) {
    // A plain TEST has no fixture and so no handler; the Fatal line is dropped rather than
    // printed.
    ASSERT_FALSE(LogHandler::exists());
    testing::internal::CaptureStdout();
    LogHandler::log(LogHandler::Fatal, "Boot", "too early");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(LogHandlerStatic, LevelsShownAsWarningsAndErrors) {
    struct Case {
        int level;
        const char* name;
        bool warning;
        bool error;
    };
    // Only Warning (3) counts as a warning, and Error, Critical and Fatal (4 to 6) count as
    // errors. The out-of-range 7 is named Info and is neither.
    const Case cases[] = {
        {0, "Verbose", false, false}, {1, "Debug", false, false},   {2, "Info", false, false},
        {3, "Warning", true, false},  {4, "Error", false, true},    {5, "Critical", false, true},
        {6, "Fatal", false, true},    {7, "Info", false, false},
    };
    for (const Case& c : cases) {
        const auto level = static_cast<Level>(c.level);
        EXPECT_STREQ(LogHandler::levelName(level), c.name) << c.level;
        EXPECT_EQ(LogHandler::isWarning(level), c.warning) << c.level;
        EXPECT_EQ(LogHandler::isError(level), c.error) << c.level;
    }
}

} // namespace
} // namespace zor
