#include "Framework/core/xml/XmlNesting.h"

#include "Framework/core/text/TextUtils.h"

#include <algorithm>

namespace zor {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The offset just past the first `marker` at or after `from`; npos when there is none.
std::size_t past(std::string_view text, std::size_t from, std::string_view marker) {
    const std::size_t found = text.find(marker, from);
    return found == npos ? npos : found + marker.size();
}

// The offset of the '>' that ends the tag whose name starts at `from`; npos when the tag
// does not end. As the parsers read a tag: its name runs to white space, '/', '>' or '?',
// and past it only an '=' followed by a quote opens a value, which runs to the same quote.
// A quote anywhere else is an ordinary character to them, and so it is here.
std::size_t tagEnd(std::string_view text, std::size_t from) {
    constexpr std::string_view Space = " \t\r\n";
    for (std::size_t at = text.find_first_of(" \t\r\n/>?", from); at < text.size(); ++at) {
        const char c = text[at];
        if (c == '>') return at;
        if (c != '=') continue;
        const std::size_t value = text.find_first_not_of(Space, at + 1);
        if (value == npos) return npos;
        if (text[value] == '"' || text[value] == '\'') {
            at = text.find(text[value], value + 1);
            if (at == npos) return npos;
        } else {
            at = value - 1;
        }
    }
    return npos;
}

bool startsAt(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

} // namespace

std::size_t firstRefusedMarkup(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    for (std::size_t at = text.find('<'); at != npos; ) {
        std::size_t next;
        if (startsAt(text, at, "<!--")) {
            next = past(text, at + 4, "-->");
        } else if (startsAt(text, at, "<![CDATA[")) {
            next = past(text, at + 9, "]]>");
        } else if (startsAt(text, at, "<!")) {
            return at;
        } else if (startsAt(text, at, "<?")) {
            next = past(text, at + 2, "?>");
        } else if (startsAt(text, at, "</")) {
            if (depth > 0) --depth;
            next = past(text, at + 2, ">");
        } else {
            if (depth + 1 > maxDepth) return at;
            const std::size_t end = tagEnd(text, at + 1);
            if (end == npos) return npos;
            if (text[end - 1] != '/') ++depth;
            next = end + 1;
        }
        if (next == npos) return npos;
        at = text.find('<', next);
    }
    return npos;
}

std::string refusedMarkupDescription(std::string_view text, std::size_t offset, std::size_t maxDepth) {
    const bool declaration = startsAt(text, offset, "<!");
    const std::string_view rest = text.substr(offset + (declaration ? 2 : 1));
    const std::string_view nameEnds = declaration ? " \t\r\n>[" : " \t\r\n/>";
    const std::size_t nameLength = std::min<std::size_t>(rest.find_first_of(nameEnds), 40);
    const std::string name = escapeNonPrintable(rest.substr(0, nameLength));
    if (declaration) return "declaration <!" + name + " is not allowed (no file of the game holds one)";
    return "element <" + name + "> is nested deeper than " + std::to_string(maxDepth) + " elements";
}

std::optional<RefusedXml> refusedXml(std::string_view text, std::size_t maxDepth) {
    if (const auto refused = refusedEncoding(text))
        return RefusedXml{refused->offset, refused->reason + " is not allowed (XML files are read as UTF-8)"};
    const std::size_t refused = firstRefusedMarkup(text, maxDepth);
    if (refused == npos) return std::nullopt;
    return RefusedXml{refused, refusedMarkupDescription(text, refused, maxDepth)};
}

} // namespace zor
