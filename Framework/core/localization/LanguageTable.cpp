#include "Framework/core/localization/LanguageTable.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/trim.hpp>

namespace zor {

namespace {

std::string decodeField(std::string field) {
    boost::algorithm::replace_all(field, "\\n", "\n");
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    return field;
}

// Splits at tabs, dropping empty fields; stops counting past four, which is too many anyway.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size() && fields.size() < 4) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) tab = line.size();
        if (tab > start) fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

} // namespace

std::vector<SkippedTableLine> readLanguageTable(const std::vector<std::string>& lines, LanguageTable& table) {
    std::vector<SkippedTableLine> skipped;
    std::unordered_map<std::string, std::size_t> firstLines;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        if (!line.empty() && line[0] == '#') continue;
        if (boost::algorithm::trim_copy(line).empty()) continue;
        const std::vector<std::string> fields = fieldsOf(line);
        // A tab at the start would have the text taken for the id, and the note for the text.
        const std::string id = line[0] == '\t' || fields.empty() ? std::string() : decodeField(fields[0]);
        if (id.empty())
            skipped.push_back({index + 1, "an empty id"});
        else if (fields.size() == 1)
            // Mostly a text set off by blanks instead of a tab.
            skipped.push_back({index + 1, "1 field: an id without a text (fields are separated by tabs)"});
        else if (fields.size() > 3)
            skipped.push_back({index + 1, "4 fields or more: more than id, text and note"});
        else if (!table.emplace(id, decodeField(fields[1])).second)
            skipped.push_back({index + 1, "the id " + id + " comes again" +
                                              (firstLines.count(id) ? " (first on line " +
                                                                          std::to_string(firstLines[id]) + ")"
                                                                    : std::string()) +
                                              "; the first is kept"});
        else
            firstLines.emplace(id, index + 1);
    }
    return skipped;
}

} // namespace zor
