#include "Framework/platform/LargeBlockRelease.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace zor {

namespace {

// Small enough for a 256 x 256 image to have its own mapping, large enough that the many
// small blocks of the program stay in the heap.
constexpr int LargeBlockBytes = 256 * 1024;

} // namespace

bool releaseLargeBlocksWhenFreed() {
#if defined(M_MMAP_THRESHOLD)
    return mallopt(M_MMAP_THRESHOLD, LargeBlockBytes) == 1;
#else
    return false;
#endif
}

} // namespace zor
