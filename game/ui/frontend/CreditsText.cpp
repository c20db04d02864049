/*
 * Turns credits lines into laid-out rows and finds the file to read. readCreditsLines tries the
 * names from creditsFileName and returns the lines of the first file that reads with lines. The
 * caller feeds each line to CreditsLayout::addFileLine, which parses it, applies its commands to
 * the current font, anchor and column count, and adds its text as a cell. placeCells must run
 * after the last line, since a row's height is final only then.
 */
#include "game/ui/frontend/CreditsText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/font/FontSet.h"

namespace zor {
namespace {

constexpr const char* LogSource = "Credits";

// The whole argument as a decimal integer, else false.
bool parseInteger(const std::string& text, long& value) {
    // Empty text is rejected up front because strtol would consume nothing and the end check would
    // still pass.
    if (text.empty()) return false;
    // Clearing errno lets an out-of-range value show as ERANGE. The end check rejects trailing
    // characters such as "3x".
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

} // namespace

CreditsLine parseCreditsLine(const std::string& line) {
    CreditsLine parsed;
    std::size_t pos = 0;
    // "$f:title $a:n Hello" gives commands f "title" and a "n", and the text "Hello". "$c:" alone
    // is text, since an argument character is needed. Only one space is consumed after each
    // argument.
    while (line.size() > pos + 3 && line[pos] == '$') {
        CreditsCommand command;
        command.letter = line[pos + 1];
        const std::size_t start = pos + 3;
        const std::size_t space = line.find(' ', start);
        command.argument = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
        parsed.commands.push_back(std::move(command));
        pos = space == std::string::npos ? line.size() : space + 1;
    }
    if (pos < line.size()) parsed.text = line.substr(pos);
    return parsed;
}

CreditsLayout::CreditsLayout(const FontSet* fonts, float width, float height, std::string source)
    : m_fonts(fonts), m_width(width), m_height(height), m_source(std::move(source)) {}

void CreditsLayout::addFileLine(const std::string& line) {
    // Every line is counted, including command-only lines, so the warnings give the file's own
    // line numbers.
    ++m_lineNumber;
    const CreditsLine parsed = parseCreditsLine(line);
    for (const CreditsCommand& command : parsed.commands) apply(command);
    // A file that never names a font (another file, random bytes) would roll nothing unsaid.
    if (!m_font && !m_fontNamed && !parsed.text.empty() && !m_warnedNoFont) {
        m_warnedNoFont = true;
        LogHandler::log(LogHandler::Warning, LogSource,
                        m_source + " line " + std::to_string(m_lineNumber) +
                            ": text before the first font (\"$f <font>\") is left out, as is all such text");
    }
    // Even empty text goes on, so a command-only line still adds a cell when a font is set.
    addLine(parsed.text);
}

void CreditsLayout::apply(const CreditsCommand& command) {
    switch (command.letter) {
    case 'a':
        m_anchor = parseAnchor(command.argument);
        break;
    case 'c': {
        long value = 0;
        // An unparsable count leaves the columns unchanged; 0 becomes 1 and 100 becomes 64.
        if (parseInteger(command.argument, value)) m_columns = int(std::clamp<long>(value, 1, 64));
        break;
    }
    case 'f': {
        m_fontNamed = true;
        const auto found = m_fonts ? m_fonts->find(command.argument) : FontSet::const_iterator();
        // An unknown name clears the font, so lines are dropped until a later $f names a font that
        // exists.
        m_font = m_fonts && found != m_fonts->end() ? found->second.get() : nullptr;
        if (!m_font && !m_warnedFont) {
            m_warnedFont = true;
            LogHandler::log(LogHandler::Warning, LogSource,
                            m_source + ": no font '" + command.argument + "'; its lines are left out");
        }
        break;
    }
    default:
        break;
    }
}

void CreditsLayout::addLine(const std::string& text) {
    if (!m_font) return;
    const fpRect box{0.0f, 0.0f, std::max(cellWidth(m_columns), 1.0f), 2.0f * m_height};
    TextMeshPtr mesh = Font::buildWrappedText(nullptr, *m_font, text, box, m_anchor, AlignEachLine);
    if (!mesh) return;
    const float meshHeight = mesh->bounds.h;
    // A cell joins the last row while that row has room and matches the current column count. With
    // $c:2, lines A, B and C give the rows [A B] and [C]. Changing $c in the middle of a row
    // starts a new row.
    if (!m_rows.empty()) {
        CreditsRow& last = m_rows.back();
        if (int(last.items.size()) < last.columns && last.columns == m_columns) {
            last.items.push_back(std::move(mesh));
            last.height = std::max(last.height, meshHeight);
            return;
        }
    }
    CreditsRow row;
    row.columns = m_columns;
    row.y = m_rows.empty() ? 0.0f : m_rows.back().y + m_rows.back().height;
    // A new row is at least one font line high; a cell that joins it can raise the height only to
    // its own mesh height.
    row.height = std::max(float(m_font->lineHeight), meshHeight);
    row.items.push_back(std::move(mesh));
    m_rows.push_back(std::move(row));
}

void CreditsLayout::placeCells() {
    for (CreditsRow& row : m_rows) {
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            TextMesh& mesh = *row.items[i];
            // With width 600 and 3 columns, the boxes start at x 8, 208 and 408, and each is 184
            // wide.
            const fpRect box{m_width * float(i) / float(row.columns) + 8.0f, row.y, cellWidth(row.columns),
                             row.height};
            TextMesh::align(mesh.mode, mesh, box, mesh.anchor);
        }
    }
}

std::string creditsFileName(const std::string& language, const std::string& fallback) {
    const auto named = [](const std::string& code) { return joinPath("Language", "credits." + code); };
    // Only a missing file is passed over here; an unreadable one is still chosen and left to
    // readCreditsLines.
    if (isAcceptedCode(language) && !problemReading(named(language), FileLocation::GameData).missing)
        return named(language);
    return isAcceptedCode(fallback) ? named(fallback) : std::string();
}

std::vector<std::string> readCreditsLines(const std::string& language, const std::string& fallback, std::string& file) {
    // The second candidate is the fallback's own file, added only when its name differs. An empty
    // name ends the list.
    std::vector<std::string> candidates = {creditsFileName(language, fallback)};
    const std::string standard = creditsFileName(fallback, fallback);
    if (standard != candidates.front()) candidates.push_back(standard);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < candidates.size() && !candidates[i].empty(); ++i) {
        try {
            // A read that yields no lines counts as a failure, as does a CheckReleaseError; either
            // way the next candidate is tried.
            if (readLines(candidates[i], lines, FileLocation::GameData, false) > 0) {
                file = candidates[i];
                return lines;
            }
        } catch (const CheckReleaseError&) {
            // The roll is no reason to end the game: problemReading says what stands there.
        }
        const FileProblem problem = problemReading(candidates[i], FileLocation::GameData);
        // A missing file moves on to the next candidate without a warning.
        if (problem.missing) continue;
        const bool last = i + 1 == candidates.size() || candidates[i + 1].empty();
        LogHandler::log(LogHandler::Warning, LogSource,
                        "The credits " + resolvePath(candidates[i], FileLocation::GameData) + " cannot be read (" +
                            (problem ? problem.reason : std::string("a read failed")) + ")" +
                            (last ? "; the roll is empty" : "; those of " + candidates[i + 1] + " are shown"));
    }
    file.clear();
    return lines;
}

} // namespace zor
