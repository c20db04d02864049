#pragma once
// XML text read into a boost property tree, the one way the program does so. Text nested
// deeper than MaxXmlDepth, holding a declaration or not in UTF-8 is refused before a tree is
// built (XmlNesting.h says why), and so is a user file larger than MaxUserXmlSize: no file
// the game writes comes near it, and reading a huge one would only stall the start, so its
// readers pass the bound to the read as well.

#include "Framework/core/io/Files.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace zor {

constexpr std::size_t MaxUserXmlSize = std::size_t(1) << 20;

// Parses `text` into `tree` (comments dropped, white space kept); `tree` changes only when
// the text is taken. Throws boost::property_tree::xml_parser_error naming `fileName` when
// the text is empty or only white space (EmptyFile.h), is not well-formed, nests too deep,
// holds a declaration, a zero byte or another encoding's byte-order mark or, for a file of
// the user folder, is too large.
void parseXmlTree(std::string_view text, boost::property_tree::ptree& tree, const std::string& fileName,
                  FileLocation location);

} // namespace zor
