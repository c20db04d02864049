#pragma once

#include <fstream>
#include <string>

#include <malloc.h>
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

// A field of the process's status in kilobytes ("VmRSS:" now, "VmHWM:" the peak so far,
// which a child process starts at what it was forked with); -1 when there is none.
inline long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string name; status >> name;) {
        if (name == field) {
            long kilobytes = -1;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return -1;
}

// The resident memory once the allocator has handed back the pages it holds wholly free.
// glibc keeps freed arena pages for reuse, and a program that builds and frees tens of
// megabytes in many sizes leaves them scattered between live blocks: the untrimmed figure
// then creeps with the arena's layout, not with what the program holds. Trimming returns
// only pages with nothing live on them, so a leak still counts in full.
inline double trimmedResidentBytes() {
    malloc_trim(0);
    return residentBytes();
}

// Bytes handed out by the allocator and not yet freed, arena chunks and mapped blocks
// alike, whichever library asked for them.
inline double heapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

} // namespace zor::test
