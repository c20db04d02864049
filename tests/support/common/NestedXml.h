#pragma once
// XML text whose elements nest `depth` deep inside the document element `root`, every one
// closed: the shape that overflowed the stack of a reader recursing once per element.

#include <cstddef>
#include <string>

namespace zor::test {

inline std::string nestedXml(const std::string& root, std::size_t depth) {
    std::string text;
    text.reserve(root.size() * 2 + 5 + depth * 7);
    text += "<" + root + ">";
    for (std::size_t level = 0; level < depth; ++level) text += "<a>";
    for (std::size_t level = 0; level < depth; ++level) text += "</a>";
    return text + "</" + root + ">";
}

// Depths far past where the recursive reader failed: about 10,000 elements under the
// address sanitizer, 40,000 in an optimized build.
constexpr std::size_t HostileDepths[] = {10000, 100000};

} // namespace zor::test
