/*
 * Runs parseXmlTree over texts it takes and over texts it refuses for depth, declarations,
 * encoding, zero bytes or a user file's size. A refusal surfaces as a boost xml_parser_error whose
 * message starts with the file name, the line in brackets and the reason. It leaves the caller's
 * tree as it was, while a text taken replaces the tree.
 */
#include "Framework/core/xml/XmlTree.h"

#include "Framework/core/xml/XmlNesting.h"
#include "tests/support/common/EncodedXml.h"
#include "tests/support/common/NestedXml.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <string>

namespace zor {
namespace {

namespace pt = boost::property_tree;

// The reader's verdict: empty when it took the text, else its error.
std::string errorOf(const std::string& text, FileLocation location, pt::ptree& tree) {
    try {
        parseXmlTree(text, tree, "folder/file.xml", location);
    } catch (const pt::xml_parser_error& error) {
        // what() carries the whole message, file name and line included.
        return error.what();
    }
    return std::string();
}

TEST(XmlTree, TextNestedTooDeepADeclarationOrAUserFileTooLargeIsRefusedAndTheTreeKept) {
    const std::string tooDeep = "folder/file.xml(1): element <a> is nested deeper than 100 elements";
    const std::string doctype = "folder/file.xml(1): declaration <!DOCTYPE is not allowed";
    // A size refusal names no line, and the actual size follows in brackets.
    const std::string tooLarge = "folder/file.xml: larger than 1048576 bytes";
    // This fills "<Root></Root>" out to exactly MaxUserXmlSize bytes, so one more space exceeds it
    // by one: 1048577.
    const std::string spaces(MaxUserXmlSize - std::string("<Root></Root>").size(), ' ');
    struct Case {
        const char* what;
        std::string text;
        FileLocation location;
        std::string error;  // empty: taken
    };
    const Case cases[] = {
        {"as deep as the bound", test::nestedXml("Root", MaxXmlDepth - 1), FileLocation::User, ""},
        {"one deeper", test::nestedXml("Root", MaxXmlDepth), FileLocation::User, tooDeep},
        {"10,000 deep", test::nestedXml("Root", 10000), FileLocation::User, tooDeep},
        {"100,000 deep", test::nestedXml("Root", 100000), FileLocation::User, tooDeep},
        {"1,000,000 deep game data", test::nestedXml("Root", 1000000), FileLocation::GameData, tooDeep},
        {"closings hidden in a DOCTYPE", test::doctypeSubsetXml("Root", 1500), FileLocation::User, doctype},
        {"the same in game data", test::doctypeSubsetXml("Root", 1500), FileLocation::GameData, doctype},
        {"elements after a quote in a name", test::quotedNameXml("Root", 100000), FileLocation::User, tooDeep},
        {"an entity declared", "<!DOCTYPE Root [<!ENTITY e \"x\">]><Root>&e;</Root>", FileLocation::User, doctype},
        {"comments and CDATA", "<Root><!-- <!DOCTYPE --><![CDATA[<!ENTITY]]></Root>", FileLocation::User, ""},
        {"a user file as large as the bound", "<Root>" + spaces + "</Root>", FileLocation::User, ""},
        {"a user file one byte larger", "<Root>" + spaces + " </Root>", FileLocation::User,
         tooLarge + " (1048577)"},
        {"game data as large", "<Root>" + spaces + " </Root>", FileLocation::GameData, ""},
        {"not well-formed", "<Root><Item", FileLocation::User, "folder/file.xml(1): "},
        {"UTF-16LE", test::encodeText("<Root/>", test::ForeignEncodings[0]), FileLocation::User,
         "folder/file.xml(1): byte-order mark of UTF-16LE is not allowed"},
        {"UTF-32BE without its mark", test::encodeText("<Root/>", test::ForeignEncodings[7]), FileLocation::GameData,
         "folder/file.xml(1): zero byte is not allowed"},
        {"a zero byte on the second line", std::string("<Root>\n</Root>\0", 15), FileLocation::User,
         "folder/file.xml(2): zero byte is not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pt::ptree tree;
        // This marker must survive a refusal and vanish when a text is taken, since the tree taken
        // replaces the whole tree.
        tree.put("kept", 1);
        const std::string error = errorOf(c.text, c.location, tree);
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(tree.get_child_optional("Root"));
            EXPECT_FALSE(tree.get_child_optional("kept"));
        } else {
            // Comparing a prefix leaves unchecked the parser's own wording in "not well-formed"
            // and the bracketed tail of a declaration's reason.
            EXPECT_EQ(error.substr(0, c.error.size()), c.error);
            EXPECT_EQ(tree.get<int>("kept"), 1);
        }
    }
}

} // namespace
} // namespace zor
