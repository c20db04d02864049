/*
 * Gives the reason a text counts as empty: no bytes at all, or only blanks, tabs, line feeds and
 * carriage returns.
 */
#include "Framework/core/io/EmptyFile.h"

namespace zor {

const char* emptyFileReason(std::string_view bytes) {
    if (bytes.empty()) return "it is empty";
    return bytes.find_first_not_of(" \t\n\r") == std::string_view::npos ? "it is empty but for white space" : nullptr;
}

} // namespace zor
