#pragma once
// How deep the two XML parsers of the program nest on a text, measured on what they build:
// pugixml (the game data's reader) and the parser under the property tree reader (the user
// files' reader, which recurses once per element). Also on text they stop at: the depth
// counts what they had opened when they stopped. The nesting check must never let through
// a text that either nests deeper than its bound.
//
// Token strings made of every piece of XML syntax the check reads give the differential
// tests and the fuzz target their texts.

#include <boost/property_tree/detail/rapidxml.hpp>

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zor::test {

namespace xmldepth {

namespace rx = boost::property_tree::detail::rapidxml;

template <class Node, class Children>
std::size_t treeDepth(Node root, Children children) {
    std::size_t deepest = 0;
    std::vector<std::pair<Node, std::size_t>> open{{root, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        children(node, [&open, depth = depth](Node child) { open.emplace_back(child, depth + 1); });
    }
    return deepest;
}

// The property tree reader's parse (the flags read_xml uses without comments): true with
// the element depth of the tree, or false with the fault's offset and text.
struct RapidParse {
    bool read = false;
    std::size_t depth = 0;
    std::size_t faultOffset = 0;
    std::string fault;
};

// The parses made by this thread, for the tests that bound the measure's work.
inline thread_local std::size_t rapidParses = 0;

inline RapidParse rapidParse(std::string_view text) {
    ++rapidParses;
    // The reader parses a zero-terminated copy, so a zero byte ends its text.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rx::xml_document<char> document;
    RapidParse result;
    try {
        document.parse<0>(buffer.data());
    } catch (const rx::parse_error& error) {
        result.faultOffset = std::size_t(error.where<char>() - buffer.data());
        result.fault = error.what();
        return result;
    }
    result.read = true;
    result.depth = treeDepth<rx::xml_node<char>*>(&document, [](rx::xml_node<char>* node, auto add) {
        for (rx::xml_node<char>* child = node->first_node(); child; child = child->next_sibling())
            if (child->type() == rx::node_element) add(child);
    });
    return result;
}

inline std::string closings(std::size_t count) {
    std::string text;
    text.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) text += "</x>";
    return text;
}

// The elements open when the parser stands right after `cut` (just past a '>'): the number
// of closing tags that complete the text up to there, in two parses. Given more closings
// than there are '<' before the cut, the parser closes what is open and stops at the
// first closing left over, whose place tells the count; the text completed with that many
// must then read. False when it does not (the cut lies inside a comment, a value or
// another construct, which takes in the closings). With `deepest`, the depth of the
// completed tree.
inline bool openAt(std::string_view text, std::size_t cut, std::size_t& open, std::size_t& deepest) {
    const std::string prefix(text.substr(0, cut));
    const std::size_t most = std::size_t(std::count(prefix.begin(), prefix.end(), '<')) + 1;
    const RapidParse over = rapidParse(prefix + closings(most));
    if (over.read || over.faultOffset <= prefix.size() || (over.faultOffset - prefix.size()) % 4 != 1) return false;
    open = (over.faultOffset - prefix.size()) / 4;
    const RapidParse exact = rapidParse(prefix + closings(open));
    deepest = exact.depth;
    return exact.read;
}

// Start tags tried before the fault, last first, before the measure gives up: each costs
// two parses of the text, so the measure's time grows with the text's length alone.
constexpr std::size_t TriedStartTags = 32;

} // namespace xmldepth

// The depth of the elements the property tree reader's parser opens on `text`, counting
// the element it was reading when it stopped at a fault; none when the parser stopped
// after more start tag ends ('>') inside unterminated constructs than the measure tries.
inline std::optional<std::size_t> propertyTreeParserDepth(std::string_view text) {
    using namespace xmldepth;
    const RapidParse whole = rapidParse(text);
    if (whole.read) return whole.depth;
    // Whether the parser went into an element at the '<' at `at` before the fault.
    const auto readingElementAt = [&](std::size_t at) {
        return at < whole.faultOffset &&
               (at + 1 == text.size() || std::string_view("/!?").find(text[at + 1]) == std::string_view::npos);
    };
    // Every element's start tag ends in a '>' after which the parser reads its content: the
    // last such place before the fault has the count of the elements open there, and the
    // tree up to there has the deepest before.
    std::size_t end = whole.faultOffset;
    for (std::size_t tried = 0; end > 0 && (end = text.rfind('>', end - 1)) != std::string_view::npos; ++tried) {
        if (tried == TriedStartTags) return std::nullopt;
        std::size_t open = 0;
        std::size_t deepest = 0;
        if (!openAt(text, end + 1, open, deepest)) continue;
        return std::max(deepest, open + (readingElementAt(text.find('<', end + 1)) ? 1 : 0));
    }
    // No start tag was read to its end: at most the first element was being read.
    return readingElementAt(text.find('<')) ? 1 : 0;
}

// The depth of the elements pugixml builds from `text` with the game data reader's options;
// a text it stops at keeps what was built before the fault.
inline std::size_t pugixmlDepth(std::string_view text) {
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    return xmldepth::treeDepth<pugi::xml_node>(document, [](pugi::xml_node node, auto add) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) add(child);
    });
}

// The pieces token strings are made of: elements and closings whole and cut, comments, CDATA
// sections, declarations with and without a subset, processing instructions, quotes, '=',
// entities, white space, a zero byte, and the characters that read "<!--" once the text is
// UTF-16 of either byte order (EncodedXml.h).
inline const std::vector<std::string_view>& xmlTokens() {
    static const std::vector<std::string_view> tokens = {
        "<a>", "<b x='1'>", "</a>", "</b>", "</>", "<a/>", "<a", "</a", "<", "</", ">", "/>", "/", " ", "\n",
        "<!--", "-->", "--", "-", "<![CDATA[", "]]>", "]", "[", "<!DOCTYPE d [", "<!DOCTYPE d>", "]>",
        "<!ENTITY e 'x'>", "<!", "<!-", "<![", "<?", "?>", "<?xml ", "<?pi ", "?", "'", "\"", "=", "a",
        " b=", " b='", "' ", " b=\"", "\" ", "<'", "<\"", "<a=\"", "&", "&lt;", std::string_view("\0", 1),
        "\xE2\x84\xBC\xE2\xB4\xAD", "\xE3\xB0\xA1\xE2\xB4\xAD",
    };
    return tokens;
}

// The text of a token string: each byte picks a token.
inline std::string xmlFromTokens(const std::uint8_t* bytes, std::size_t count) {
    const std::vector<std::string_view>& tokens = xmlTokens();
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += tokens[bytes[i] % tokens.size()];
    return text;
}

} // namespace zor::test
