#pragma once
// The credits roll's text: a file of lines whose leading "$" commands set the font ("$f"),
// the anchor ("$a") and the column count ("$c") of what follows, laid out into rows of
// one or more cells in the roll's own coordinates (y grows downwards from the top of the
// first row). Every line adds one cell, also an empty one or one of commands only; a
// line before the first usable font is dropped, the first with text before any "$f" with
// a warning naming the file and the line.

#include <deque>
#include <string>
#include <vector>

#include "Framework/core/math/Anchor.h"
#include "Framework/graphics/text/TextMesh.h"

namespace zor {

class Font;
class FontSet;

struct CreditsCommand {
    char letter = 0;
    std::string argument;
};

struct CreditsLine {
    std::vector<CreditsCommand> commands;
    std::string text;
};

// A command is "$", its letter, one skipped character and the argument up to the next
// space; commands are read while more than three characters are left at the position.
CreditsLine parseCreditsLine(const std::string& line);

struct CreditsRow {
    int columns = 1;
    std::vector<TextMeshPtr> items;  // at most `columns`
    float y = 0.0f;                  // top, in the roll's coordinates
    float height = 0.0f;
};

class CreditsLayout {
public:
    // The roll is `width` wide; a cell wraps within two roll heights. `source` names the
    // file in warnings. Without a font set every line is dropped.
    CreditsLayout(const FontSet* fonts, float width, float height, std::string source);

    void addFileLine(const std::string& line);
    // Aligns every cell in its box: its share of the row's width less 8 units each side.
    void placeCells();

    std::deque<CreditsRow>& rows() { return m_rows; }
    const std::deque<CreditsRow>& rows() const { return m_rows; }
    const Font* font() const { return m_font; }
    CompassAnchor anchor() const { return m_anchor; }
    int columns() const { return m_columns; }

private:
    void apply(const CreditsCommand& command);
    void addLine(const std::string& text);
    float cellWidth(int columns) const { return m_width / float(columns) - 16.0f; }

    const FontSet* m_fonts;
    float m_width;
    float m_height;
    std::string m_source;
    const Font* m_font = nullptr;
    CompassAnchor m_anchor = CompassAnchor::Centre;
    int m_columns = 1;
    bool m_warnedFont = false;
    bool m_fontNamed = false;    // a "$f" command came, usable or not
    bool m_warnedNoFont = false;
    int m_lineNumber = 0;
    std::deque<CreditsRow> m_rows;
};

// "Language/credits.<code>" of the interface language when anything stands at that name
// (readCreditsLines tells one that cannot be read), else of the fallback language. A code that could name another folder is never used: an unusable
// interface code goes to the fallback, an unusable fallback gives an empty name.
std::string creditsFileName(const std::string& language, const std::string& fallback);

// The lines of creditsFileName, read as lines of the game data; when that file cannot be
// read (empty, a folder, a named pipe, a device, a file too large, a link that leads
// nowhere), a warning names it and why and the fallback language's are read instead, and
// when neither can be, there are none.
// `file` becomes the name read, empty when none was.
std::vector<std::string> readCreditsLines(const std::string& language, const std::string& fallback, std::string& file);

} // namespace zor
