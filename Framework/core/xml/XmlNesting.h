#pragma once
// What XML text holds that no reader is given, found without building anything. The
// property tree reader recurses once per nested element, and so do a tree's copy and
// destruction: a bound on the nesting, checked first, keeps a hostile file from overflowing
// the stack of any reader. The bound is only as good as the scan's idea of where elements
// open and close, so the scan reads no more of XML than our files use: a declaration other
// than a comment or a CDATA section (<!DOCTYPE, <!ENTITY, ...) is refused outright. A
// DOCTYPE's internal subset is skipped by each parser by rules of its own, and text hidden
// in it once passed for closing tags while the parser nested a hundred thousand deep.
// Likewise the scan reads bytes as UTF-8 and the parsers are told to do the same, so text
// in another encoding is refused outright: pugixml, left to guess, converted UTF-16 whose
// characters read "<!--" to the scan and hid a nesting of any depth behind them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zor {

// Far beyond any file of the game (none nests past 6), far below what a thread's stack holds.
constexpr std::size_t MaxXmlDepth = 100;

// The offset of the '<' that starts the first refused markup, or npos when there is none:
// an element lying more than `maxDepth` elements deep (the document element is at depth 1),
// or a "<!" that opens neither a comment nor a CDATA section. Comments, CDATA sections and
// processing instructions hold no elements, and a '>' inside a quoted attribute value ends
// no tag. On text that is not well-formed the count never falls below the depth a parser
// reaches before it stops at the fault.
std::size_t firstRefusedMarkup(std::string_view text, std::size_t maxDepth);

// Why the markup at `offset` (as returned above) is refused, for the reader's error:
// "element <name> is nested deeper than M elements" or "declaration <!NAME is not
// allowed (no file of the game holds one)".
std::string refusedMarkupDescription(std::string_view text, std::size_t offset, std::size_t maxDepth);

// What no reader parses, checked before either parser sees the text: a byte-order mark of
// UTF-16 or UTF-32 (at offset 0) or a zero byte, which UTF-8 XML never holds, and then the
// markup refused above. The reason holds no control byte: a name's is written as \xNN
// (escapeNonPrintable), so that no message is cut at a zero byte.
struct RefusedXml {
    std::size_t offset;
    std::string reason;
};
std::optional<RefusedXml> refusedXml(std::string_view text, std::size_t maxDepth);

} // namespace zor
