#pragma once
// XML text whose elements nest `depth` deep inside the document element `root`, every one
// closed: the shape that overflowed the stack of a reader recursing once per element.

#include "tests/support/common/EncodedXml.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zor::test {

inline std::string nestedXml(const std::string& root, std::size_t depth) {
    std::string text;
    text.reserve(root.size() * 2 + 5 + depth * 7);
    text += "<" + root + ">";
    for (std::size_t level = 0; level < depth; ++level) text += "<a>";
    for (std::size_t level = 0; level < depth; ++level) text += "</a>";
    return text + "</" + root + ">";
}

// The two shapes that once passed the nesting check while the parser nested about 100 for
// each round or element: elements with their closing tags hidden in a DOCTYPE's internal
// subset (a scan ended the DOCTYPE at its first '>' and counted the rest as closings), and
// elements after a quote in a tag's name (a scan took the quote as opening a value).
inline std::string doctypeSubsetXml(const std::string& root, std::size_t rounds) {
    std::string round;
    for (int i = 0; i < 99; ++i) round += "<a>";
    round += "<!DOCTYPE d [";
    for (int i = 0; i < 101; ++i) round += "</>";
    round += "]>";
    std::string text = "<" + root + ">";
    text.reserve(text.size() + rounds * round.size());
    for (std::size_t i = 0; i < rounds; ++i) text += round;
    return text;
}

inline std::string quotedNameXml(const std::string& root, std::size_t depth) {
    return "<'" + nestedXml(root, depth);
}

// Depths far past where the recursive reader failed: about 10,000 elements under the
// address sanitizer, 40,000 in an optimized build.
constexpr std::size_t HostileDepths[] = {10000, 100000};

// Every hostile shape a reader is offered, each under 1 MiB (the size bound of user files),
// with the words of the refusal: nested past the depths above, the two bypasses, and
// 10,000 deep in UTF-16 and UTF-32 (EncodedXml.h), where in UTF-16 a character that reads
// "<!--" as UTF-8 hid the nesting from the check while pugixml converted and nested on.
struct HostileXml {
    std::string what;
    std::string text;
    std::string reason;
};

inline std::vector<HostileXml> hostileXml(const std::string& root) {
    std::vector<HostileXml> shapes;
    for (const std::size_t depth : HostileDepths)
        shapes.push_back({std::to_string(depth) + " deep", nestedXml(root, depth), "is nested deeper than"});
    shapes.push_back({"closings hidden in a DOCTYPE", doctypeSubsetXml(root, 1500), "<!DOCTYPE is not allowed"});
    shapes.push_back({"a quote in a name", quotedNameXml(root, 100000), "is nested deeper than"});
    for (const TextEncoding& encoding : ForeignEncodings) {
        const std::string hidden = encoding.unitBytes == 2 ? commentOpeningIn(encoding.bigEndian) : "";
        const std::string text = "<" + root + ">" + hidden + nestedXml(root, 10000).substr(root.size() + 2);
        shapes.push_back({std::string("10000 deep in ") + encoding.name, encodeText(text, encoding),
                          encoding.byteOrderMark ? std::string("byte-order mark of ") + encoding.name
                                                 : std::string("zero byte is not allowed")});
    }
    return shapes;
}

} // namespace zor::test
