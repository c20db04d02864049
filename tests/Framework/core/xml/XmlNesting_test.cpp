#include "Framework/core/xml/XmlNesting.h"

#include "tests/support/common/NestedXml.h"

#include <gtest/gtest.h>

#include <string>

namespace zor {
namespace {

constexpr std::size_t None = std::string::npos;

TEST(XmlNesting, OnlyElementsCountAndTheFirstOneTooDeepIsFound) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t expected;  // with at most two elements deep
    };
    const Case cases[] = {
        {"two deep", "<a><b/></a>", None},
        {"three deep", "<a><b><c/></b></a>", 6},
        {"closed siblings", "<a><b></b><b><!----></b></a>", None},
        {"a comment", "<a><!-- <b><c><d> --></a>", None},
        {"a CDATA section", "<a><![CDATA[<b><c><d>]]></a>", None},
        {"declaration, doctype, instruction", "<?xml version=\"1.0\"?><!DOCTYPE a><a><?pi <b><c> ?></a>", None},
        {"a quoted '>' ends no tag", "<a t=\"><b><c>\"><b/></a>", None},
        {"a quoted '/>' closes no element", "<a t='/>'><b><c/></b></a>", 13},
        {"values quoted after white space", "<a t = '>' u=\"'\"><b><c/></b></a>", 20},
        // Quotes that open no value, as the parsers read them: in a name, after an '=' in
        // a name, and in place of an attribute's name.
        {"a quote in a name", "<'x><b><c/></b></'x>", 7},
        {"an '=' in a name", "<a=\"><b><c/></b></a>", 8},
        {"a quote where an attribute's name stands", "<a 'x><b><c/></b></a>", 9},
        {"an element cut short", "<a><b><c", 6},
        {"a comment cut short", "<a><b><!-- <c>", None},
        {"more closing tags than open", "</a></a><a><b><c/></b></a>", 14},
    };
    for (const Case& c : cases) EXPECT_EQ(firstElementDeeperThan(c.text, 2), c.expected) << c.what;
}

TEST(XmlNesting, TheBoundHoldsAtAnyDepth) {
    // The document element is the first level: 99 nested inside it are the bound exactly.
    EXPECT_EQ(firstElementDeeperThan(test::nestedXml("Root", MaxXmlDepth - 1), MaxXmlDepth), None);
    for (const std::size_t depth : {MaxXmlDepth, std::size_t(100000), std::size_t(1000000)}) {
        const std::string text = test::nestedXml("Root", depth);
        const std::size_t offset = firstElementDeeperThan(text, MaxXmlDepth);
        EXPECT_EQ(offset, 6 + (MaxXmlDepth - 1) * 3) << depth;
        EXPECT_EQ(tooDeepDescription(text, offset, MaxXmlDepth), "element <a> is nested deeper than 100 elements");
    }
}

TEST(XmlNesting, TheDescriptionNamesTheElement) {
    const std::string text = "<a>\n <b>\n  <c key='1'/>";
    EXPECT_EQ(tooDeepDescription(text, firstElementDeeperThan(text, 2), 2),
              "element <c> is nested deeper than 2 elements");
}

} // namespace
} // namespace zor
