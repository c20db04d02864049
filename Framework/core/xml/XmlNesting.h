#pragma once
// How deep the elements of XML text nest, measured without building anything. The property
// tree reader recurses once per nested element, and so do a tree's copy and destruction; a
// bound checked first keeps a hostile file from overflowing the stack of any reader.

#include <cstddef>
#include <string>
#include <string_view>

namespace zor {

// Far beyond any file of the game (none nests past 6), far below what a thread's stack holds.
constexpr std::size_t MaxXmlDepth = 100;

// The offset of the '<' of the first element that lies more than `maxDepth` elements deep
// (the document element is at depth 1), or npos when none does. Comments, CDATA sections,
// processing instructions and declarations hold no elements, and a '>' inside a quoted
// attribute value ends no tag. On text that is not well-formed the count never falls below
// the depth a parser reaches before it stops at the fault.
std::size_t firstElementDeeperThan(std::string_view text, std::size_t maxDepth);

// "element <name> is nested deeper than M elements", for the error of a reader that
// refuses the text at `offset` (as returned above).
std::string tooDeepDescription(std::string_view text, std::size_t offset, std::size_t maxDepth);

} // namespace zor
