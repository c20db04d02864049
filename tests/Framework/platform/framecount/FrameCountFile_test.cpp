/*
 * Checks the frame count file: when the path variable names a writable file, constructing
 * FrameCountFile empties that file. Each countFrame then rewrites it as the number of frames
 * shown, then drawn, then a newline. With an empty variable or an uncreatable file the object is
 * inactive, and countFrame must still be callable.
 */
#include "Framework/platform/FrameCountFile.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace zor {
namespace {

TEST(FrameCountFileTest, TheFileHoldsTheFramesCountedSoFar) {
    test::TempFolder temp;
    temp.write("frames.txt", "an earlier run's count that is longer than the new one\n");
    test::ScopedEnv variable(FrameCountFile::Variable, (temp / "frames.txt").string());
    FrameCountFile frames;
    ASSERT_TRUE(frames.active());
    // The constructor empties the earlier run's longer text rather than writing over its start.
    EXPECT_EQ(temp.read("frames.txt"), "");
    // i % 3 == 0 holds for 0, 3, 6 and 9, so 12 frames are shown and 4 drawn.
    for (int i = 0; i < 12; ++i) frames.countFrame(i % 3 == 0);
    std::istringstream line(temp.read("frames.txt"));
    std::uint64_t shown = 0, drawn = 0;
    line >> shown >> drawn;
    EXPECT_EQ(shown, 12u);
    EXPECT_EQ(drawn, 4u);
    EXPECT_EQ(temp.read("frames.txt").back(), '\n');
}

TEST(FrameCountFileTest, CountsNothingWithoutTheVariableOrAFileToWrite) {
    test::TempFolder temp;
    const struct {
        const char* what;
        std::string value;
    } cases[] = {
        {"variable empty", ""},
        {"folder missing", (temp / "missing" / "frames.txt").string()},
    };
    for (const auto& c : cases) {
        test::ScopedEnv variable(FrameCountFile::Variable, c.value);
        FrameCountFile frames;
        EXPECT_FALSE(frames.active()) << c.what;
        // Must do nothing harmful on an inactive object.
        frames.countFrame(true);
    }
}

} // namespace
} // namespace zor
