#pragma once
// The lines of one language: line id to text, read from a tab-separated table.
//
// Table format, one line per entry: id TAB text [TAB note]. Empty fields after the id are
// dropped, so runs of tabs separate as one; a line with an empty id (one starting with a
// tab, or ""), one field or more than three, or an id that came before, is skipped, and
// lines starting with "#" and blank lines are ignored. In every field backslash-n becomes a line
// feed, then one pair of enclosing double quotes is removed. Fields are not trimmed.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace zor {

using LanguageTable = std::unordered_map<std::string, std::string>;

// A line that holds no entry though it is no comment or blank line, by its number from 1.
struct SkippedTableLine {
    std::size_t line;
    std::string reason;  // "an empty id", "the id x comes again (first on line 2); the first is kept", ...
};

// Adds the entries of the lines to the table; an id already present keeps its text.
// Returns the lines skipped (their field count, an empty id, an id again), for the caller
// to tell.
std::vector<SkippedTableLine> readLanguageTable(const std::vector<std::string>& lines, LanguageTable& table);

} // namespace zor
