// The nesting check against the parsers themselves: whatever text it lets through, neither
// pugixml nor the property tree reader's parser opens elements deeper than the bound, on
// text they read and on text they stop at. The first byte chooses how the rest is read: its
// lowest bit set, as the text itself, else as a token string (each byte picks a piece of XML
// syntax: elements, closings, comments, CDATA, declarations, DOCTYPE subsets, processing
// instructions, quotes, '='); the other seven bits plus 1 are the bound.
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZOR_FUZZ=ON -DZOR_BENCHMARKS=OFF
//   cmake --build build-fuzz --target fuzz_xml_nesting
//   build-fuzz/fuzz/fuzz_xml_nesting -max_total_time=60 build-fuzz/fuzz/corpus/xml_nesting

#include "Framework/core/xml/XmlNesting.h"
#include "fuzz/support/FuzzFolders.h"
#include "tests/support/common/XmlParserDepth.h"

#include <cstdint>
#include <string>

namespace {
// The measures parse prefixes of a text the parser stops at again and again, so their time
// grows with the square of its length; nesting past any bound (at most 128) takes a few
// hundred bytes, so longer texts are only checked.
constexpr std::size_t MeasuredBytes = 16 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zor::fuzz::check;
    if (size == 0) return 0;
    const std::size_t bound = std::size_t(data[0] >> 1) + 1;
    const std::string text = (data[0] & 1) ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                           : zor::test::xmlFromTokens(data + 1, size - 1);
    const std::size_t refused = zor::firstRefusedMarkup(text, bound);
    if (refused != std::string::npos) {
        check(text[refused] == '<');
        return 0;
    }
    if (text.size() > MeasuredBytes) return 0;
    check(zor::test::propertyTreeParserDepth(text) <= bound);
    check(zor::test::pugixmlDepth(text) <= bound);
    return 0;
}
