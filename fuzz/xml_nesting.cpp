// The nesting check against the parsers themselves: whatever text the readers' check lets
// through, neither pugixml nor the property tree reader's parser opens elements deeper than
// the bound, on text they read and on text they stop at; what it refuses, it refuses with a
// reason of printable bytes. The first byte chooses how the rest is read: its lowest bit
// set, as the text itself, else as an encoding and a token string (each byte picks a piece
// of XML syntax: elements, closings, comments, CDATA, declarations, DOCTYPE subsets,
// processing instructions, quotes, '=', characters that read "<!--" in UTF-16); the other
// seven bits plus 1 are the bound. The encoding byte modulo 9: 0 UTF-8, else one of the
// UTF-16 and UTF-32 forms of tests/support/common/EncodedXml.h, counted from 1.
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZOR_FUZZ=ON -DZOR_BENCHMARKS=OFF
//   cmake --build build-fuzz --target fuzz_xml_nesting
//   build-fuzz/fuzz/fuzz_xml_nesting -max_total_time=60 build-fuzz/fuzz/corpus/xml_nesting

#include "Framework/core/xml/XmlNesting.h"
#include "fuzz/support/FuzzFolders.h"
#include "tests/support/common/EncodedXml.h"
#include "tests/support/common/XmlParserDepth.h"

#include <cstdint>
#include <string>

namespace {
// The measures' time grows with the text's length (a bounded number of parses each);
// nesting past any bound (at most 128) takes a few hundred bytes, so longer texts are only
// checked.
constexpr std::size_t MeasuredBytes = 16 * 1024;

// The text the input stands for (see the top).
std::string textOf(const std::uint8_t* data, std::size_t size) {
    if (data[0] & 1) return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    if (size < 2) return std::string();
    const std::string tokens = zor::test::xmlFromTokens(data + 2, size - 2);
    const std::size_t encoding = data[1] % (zor::test::ForeignEncodings.size() + 1);
    return encoding == 0 ? tokens : zor::test::encodeText(tokens, zor::test::ForeignEncodings[encoding - 1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zor::fuzz::check;
    if (size == 0) return 0;
    const std::size_t bound = std::size_t(data[0] >> 1) + 1;
    const std::string text = textOf(data, size);
    if (const auto refused = zor::refusedXml(text, bound)) {
        const char at = text[refused->offset];
        check(at == '<' || at == '\0' || (refused->offset == 0 && refused->reason.rfind("byte-order mark", 0) == 0));
        for (const char c : refused->reason) check(static_cast<unsigned char>(c) >= 0x20);
        return 0;
    }
    if (text.size() > MeasuredBytes) return 0;
    // The measure gives up where the parser stopped past many '>' inside constructs.
    check(zor::test::propertyTreeParserDepth(text).value_or(0) <= bound);
    check(zor::test::pugixmlDepth(text) <= bound);
    return 0;
}
