// The step trace as the program writes it to its log (StepTrace.h, in the console's layout)
// reads back as the program tests read it (GameTrace.h): every sixth step, with the step's
// number, the clock and the miner's place the state tells, and nothing with the switch off.

#include "tests/game/program/GameTrace.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/system/StepTrace.h"
#include "Framework/system/surface/StateSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {
namespace {

class TracedState : public StateSurface {
public:
    explicit TracedState(std::string text) : m_text(std::move(text)) {}
    std::string traceText() const override { return m_text; }

private:
    std::string m_text;
};

// The log as the program's console writes it, while the object lives, with the trace
// switched as asked; the switch and the log as they were afterwards.
class TracedLog {
public:
    explicit TracedLog(bool traced) : m_switch(*findDebugFlag("system", "trace")), m_was(m_switch) {
        if (!LogHandler::exists()) m_handler = std::make_unique<LogHandler>();
        m_sink = LogHandler::instance().addSink([this](const std::string& line, LogHandler::LevelType) { text += line; },
                                                77, LogHandler::Verbose, LogHandler::DefaultLayout);
        m_switch = traced;
    }
    ~TracedLog() {
        m_switch = m_was;
        LogHandler::instance().removeSink(m_sink);
    }
    TracedLog(const TracedLog&) = delete;
    TracedLog& operator=(const TracedLog&) = delete;

    std::string text;

private:
    DebugFlag& m_switch;
    bool m_was;
    std::unique_ptr<LogHandler> m_handler;
    std::int32_t m_sink = 0;
};

// Twelve steps a sixtieth of a second apart from the clock 100 on, traced for the state.
std::vector<TraceLine> twelveSteps(bool traced, const StateSurface* state) {
    TracedLog log(traced);
    for (int step = 0; step < 12; ++step) traceStep(100.0 + step / 60.0, state);
    return traceLines(log.text);
}

TEST(GameTraceTest, EverySixthStepReadsBackWithItsClockAndTheMinersPlace) {
    const TracedState miner("miner at (740, -12) in mine1, on a ladder");
    const std::vector<TraceLine> lines = twelveSteps(true, &miner);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].step - lines[0].step, 6);
    EXPECT_NEAR(lines[1].clock - lines[0].clock, 0.1, 0.011);
    EXPECT_GE(lines[0].clock, 100.0);
    EXPECT_LT(lines[1].clock, 100.2);
    for (const TraceLine& line : lines) {
        ASSERT_TRUE(line.miner) << line.step;
        EXPECT_EQ(line.miner->x, 740);
        EXPECT_EQ(line.miner->y, -12);
        EXPECT_EQ(line.miner->level, "mine1");
        EXPECT_EQ(line.miner->footing, "on a ladder");
        EXPECT_FALSE(line.miner->onTheGround());
    }
}

TEST(GameTraceTest, TheFightToldAfterTheMinersPlaceLeavesHisFootingAsItIs) {
    const TracedState fight("miner at (443, 400) in sentinel_vault, on the ground; sentinel call in phase 2, "
                            "0 of 3 generators standing");
    const std::vector<TraceLine> lines = twelveSteps(true, &fight);
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(lines[0].miner);
    EXPECT_EQ(lines[0].miner->level, "sentinel_vault");
    EXPECT_TRUE(lines[0].miner->onTheGround()) << lines[0].miner->footing;
}

TEST(GameTraceTest, AStateWithNothingToTellOrNoStateGivesTheClockAlone) {
    const TracedState front("");
    for (const StateSurface* state : {static_cast<const StateSurface*>(&front), static_cast<const StateSurface*>(nullptr)}) {
        const std::vector<TraceLine> lines = twelveSteps(true, state);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_FALSE(lines[0].miner);
        EXPECT_GE(lines[0].clock, 100.0);
    }
}

TEST(GameTraceTest, NothingIsTracedWithTheSwitchOff) {
    const TracedState miner("miner at (740, 120) in mine1, on the ground");
    EXPECT_TRUE(twelveSteps(false, &miner).empty());
}

TEST(GameTraceTest, TheLastWholeLineCountsAndALineStillBeingWrittenDoesNot) {
    const std::string log = "  Trace Debug: Step 6 at 0.10 s\n"
                            "  Menus Info: Opened screen main menu\n"
                            "  Trace Debug: Step 12 at 0.20 s: miner at (200, 320) in shalebury, on the ground\n"
                            "  Trace Debug: Step 18 at 0.3";
    const std::optional<TraceLine> last = lastTraceLine(log);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->step, 12);
    ASSERT_TRUE(last->miner);
    EXPECT_TRUE(last->miner->onTheGround());
    EXPECT_EQ(describe(last->miner), "at (200, 320) in shalebury, on the ground");
    EXPECT_EQ(traceLines(log).size(), 2u);
}

} // namespace
} // namespace zor::test
