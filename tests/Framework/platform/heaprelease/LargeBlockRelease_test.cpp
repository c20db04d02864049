#include "Framework/platform/LargeBlockRelease.h"
#include "tests/support/common/ResidentMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace zor {
namespace {

// Kept where the compiler cannot prove the blocks unused.
void* volatile sink = nullptr;

// Bytes the allocator holds in mappings of their own.
double mappedBytes() { return double(mallinfo2().hblkhd); }

TEST(LargeBlockReleaseTest, LargeBlocksKeepTheirOwnMappingAfterALargerOneWasFreed) {
    if (!test::JudgeResidentMemory) GTEST_SKIP() << "a sanitizer's allocator maps blocks its own way";
    ASSERT_TRUE(releaseLargeBlocksWhenFreed());
    // Freeing a mapped block of 16 MiB is what would raise glibc's own limit to 16 MiB.
    sink = std::malloc(16 << 20);
    std::memset(sink, 1, 16 << 20);
    std::free(sink);
    const struct {
        const char* what;
        std::size_t bytes;
        bool mapped;
    } cases[] = {
        {"a block of the program's many small ones", 64 << 10, false},
        {"a block just above the limit", 300 << 10, true},
        {"a decoded image of 1024 x 512", 2 << 20, true},
    };
    for (const auto& c : cases) {
        const double before = mappedBytes();
        sink = std::malloc(c.bytes);
        std::memset(sink, 1, c.bytes);
        EXPECT_EQ(mappedBytes() - before >= double(c.bytes), c.mapped) << c.what;
        std::free(sink);
        EXPECT_LE(mappedBytes(), before) << c.what << ": freed, it leaves no mapping behind";
    }
}

} // namespace
} // namespace zor
