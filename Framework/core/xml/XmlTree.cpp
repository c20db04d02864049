#include "Framework/core/xml/XmlTree.h"

#include "Framework/core/io/EmptyFile.h"
#include "Framework/core/xml/XmlNesting.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <sstream>

namespace zor {

namespace pt = boost::property_tree;

void parseXmlTree(std::string_view text, pt::ptree& tree, const std::string& fileName, FileLocation location) {
    if (location == FileLocation::User && text.size() > MaxUserXmlSize)
        throw pt::xml_parser_error("larger than " + std::to_string(MaxUserXmlSize) + " bytes (" +
                                       std::to_string(text.size()) + ")",
                                   fileName, 0);
    // The parser takes such a text for a document of no element.
    if (const char* empty = emptyFileReason(text)) throw pt::xml_parser_error(empty, fileName, 0);
    if (const auto refused = refusedXml(text, MaxXmlDepth)) {
        const auto end = text.begin() + static_cast<std::ptrdiff_t>(refused->offset);
        const auto line = std::count(text.begin(), end, '\n') + 1;
        throw pt::xml_parser_error(refused->reason, fileName, static_cast<unsigned long>(line));
    }
    // This parser reads the bytes as they are, as the check did (it converts no encoding).
    std::istringstream in{std::string(text)};
    pt::ptree parsed;
    try {
        pt::read_xml(in, parsed, pt::xml_parser::no_comments);
    } catch (const pt::xml_parser_error& error) {
        // Read from memory, the parser knows no file name.
        throw pt::xml_parser_error(error.message(), fileName, error.line());
    }
    tree.swap(parsed);
}

} // namespace zor
