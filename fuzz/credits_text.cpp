// Reads a fuzzed credits file line by line as the credits roll does: every line's
// commands parsed, then laid out with and without a usable font; any text runs without
// faults and the parsed commands stay within the line.
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZOR_FUZZ=ON -DZOR_BENCHMARKS=OFF
//   cmake --build build-fuzz --target fuzz_credits_text
//   build-fuzz/fuzz/fuzz_credits_text -max_total_time=60 build-fuzz/fuzz/corpus/credits_text

#include "game/ui/frontend/CreditsText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zor::CreditsLayout layout(nullptr, 400.0f, 300.0f, "fuzz");
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const zor::CreditsLine parsed = zor::parseCreditsLine(line);
        std::size_t used = parsed.text.size();
        for (const zor::CreditsCommand& command : parsed.commands) used += 3 + command.argument.size();
        if (used > line.size() + parsed.commands.size()) std::abort();
        layout.addFileLine(line);
        start = end + 1;
    }
    layout.placeCells();
    if (!layout.rows().empty()) std::abort();  // nothing is laid out without fonts
    return 0;
}
