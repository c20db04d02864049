#pragma once
// The empty shapes of a user file, each with the words its reader is to refuse it in: a
// write cut off before its first byte, and one that left only line ends behind. Their
// readers named the first thing they missed instead ("its document element is no Session").

#include <string>
#include <vector>

namespace zor::test {

struct EmptyFile {
    std::string what;
    std::string text;
    std::string reason;
};

inline std::vector<EmptyFile> emptyFiles() {
    return {{"no byte", "", "it is empty"}, {"only white space", " \r\n\t\n", "it is empty but for white space"}};
}

} // namespace zor::test
