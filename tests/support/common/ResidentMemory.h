#pragma once

#include <fstream>

#include <unistd.h>

namespace zor::test {

// A sanitizer's allocator holds freed blocks in quarantine and grows its own tables, so soak
// tests show the resident memory but judge it only in a plain build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool JudgeResidentMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool JudgeResidentMemory = false;
#else
constexpr bool JudgeResidentMemory = true;
#endif
#else
constexpr bool JudgeResidentMemory = true;
#endif

// The process's resident memory in bytes.
inline double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * double(sysconf(_SC_PAGESIZE));
}

} // namespace zor::test
