/*
 * Tests the nesting check, which refuses text under a depth bound. firstRefusedMarkup gives the
 * offset of the first markup it refuses, or npos when it takes the text. refusedMarkupDescription
 * turns that offset back into a reason. refusedXml also refuses zero bytes and the byte-order
 * marks of UTF-16 and UTF-32, and returns the offset and reason together. Comments, CDATA
 * sections, processing instructions and quoted values hide what they hold.
 */
#include "Framework/core/xml/XmlNesting.h"

#include "tests/support/common/NestedXml.h"

#include <gtest/gtest.h>

#include <string>

namespace zor {
namespace {

// npos stands for a text taken whole.
constexpr std::size_t None = std::string::npos;

TEST(XmlNesting, OnlyElementsCountAndTheFirstOneTooDeepOrADeclarationIsFound) {
    struct Case {
        const char* what;
        std::string text;
        // This is the offset of the '<' that opens the refused markup: in "three deep", "<a>" and
        // "<b>" take bytes 0 to 5, so <c/> starts at 6.
        std::size_t expected;  // with at most two elements deep
    };
    // In "a quoted '/>' closes no element", the ten bytes of "<a t='/>'>" leave <a> open, so <b>
    // is the second level and <c/> at offset 13 the third.
    const Case cases[] = {
        {"two deep", "<a><b/></a>", None},
        {"three deep", "<a><b><c/></b></a>", 6},
        {"closed siblings", "<a><b></b><b><!----></b></a>", None},
        {"a comment", "<a><!-- <b><c><d> --></a>", None},
        {"a CDATA section", "<a><![CDATA[<b><c><d>]]></a>", None},
        {"declaration and instruction", "<?xml version=\"1.0\"?><a><?pi <b><c> ?></a>", None},
        // Every "<!" but a comment's and a CDATA section's is refused where it stands.
        {"a doctype", "<?xml version=\"1.0\"?><!DOCTYPE a><a/>", 21},
        {"a doctype with a subset", "<a><!DOCTYPE d [</></>]></a>", 3},
        {"an entity", "<a><!ENTITY e \"x\"></a>", 3},
        {"an unknown declaration", "<!x><a/>", 0},
        {"an empty declaration", "<a><!></a>", 3},
        {"a comment's opening cut short", "<a><!-x--></a>", 3},
        {"a CDATA opening misspelt", "<a><![CDATA <b>]]></a>", 3},
        {"a declaration in a comment", "<a><!-- <!DOCTYPE --></a>", None},
        {"a declaration in a CDATA section", "<a><![CDATA[<!ENTITY]]></a>", None},
        {"a declaration in a value", "<a t='<!DOCTYPE'/>", None},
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
    // Every case uses a bound of two, so the third element open at once is the first one refused.
    for (const Case& c : cases) EXPECT_EQ(firstRefusedMarkup(c.text, 2), c.expected) << c.what;
}

// The two shapes that passed earlier checks while the parser nested a hundred thousand deep.
TEST(XmlNesting, TheKnownBypassesAreRefused) {
    const std::string subset = test::doctypeSubsetXml("Root", 1000);
    // This is refused as a declaration, not for its depth: the reason read back at that offset
    // names <!DOCTYPE.
    EXPECT_EQ(firstRefusedMarkup(subset, MaxXmlDepth), 6 + 99 * 3);
    EXPECT_EQ(refusedMarkupDescription(subset, 6 + 99 * 3, MaxXmlDepth),
              "declaration <!DOCTYPE is not allowed (no file of the game holds one)");
    const std::string quoted = test::quotedNameXml("Root", 100000);
    // This is refused for depth: the expected offset has the same nesting count as nestedXml's
    // below, two bytes further on, and the reason names <a>.
    const std::size_t offset = firstRefusedMarkup(quoted, MaxXmlDepth);
    EXPECT_EQ(offset, 8 + (MaxXmlDepth - 1) * 3);
    EXPECT_EQ(refusedMarkupDescription(quoted, offset, MaxXmlDepth), "element <a> is nested deeper than 100 elements");
}

TEST(XmlNesting, TheBoundHoldsAtAnyDepth) {
    // The document element is the first level: 99 nested inside it are the bound exactly.
    EXPECT_EQ(firstRefusedMarkup(test::nestedXml("Root", MaxXmlDepth - 1), MaxXmlDepth), None);
    // Past the bound the offset no longer moves, because the scan stops at the first element too
    // deep. A million levels are refused at the same byte as a hundred and one.
    for (const std::size_t depth : {MaxXmlDepth, std::size_t(100000), std::size_t(1000000)}) {
        const std::string text = test::nestedXml("Root", depth);
        const std::size_t offset = firstRefusedMarkup(text, MaxXmlDepth);
        // The 6 is "<Root>", followed by 99 three-byte "<a>" before the first <a> beyond the
        // bound.
        EXPECT_EQ(offset, 6 + (MaxXmlDepth - 1) * 3) << depth;
        EXPECT_EQ(refusedMarkupDescription(text, offset, MaxXmlDepth), "element <a> is nested deeper than 100 elements");
    }
}

TEST(XmlNesting, TheDescriptionNamesTheElement) {
    // The reason keeps only the element's name, not its attribute, and the line breaks before it
    // change nothing.
    const std::string text = "<a>\n <b>\n  <c key='1'/>";
    EXPECT_EQ(refusedMarkupDescription(text, firstRefusedMarkup(text, 2), 2),
              "element <c> is nested deeper than 2 elements");
    // A declaration's reason names its keyword as written, here <!ELEMENT.
    const std::string declaration = "<a><!ELEMENT a ANY>";
    EXPECT_EQ(refusedMarkupDescription(declaration, firstRefusedMarkup(declaration, 2), 2),
              "declaration <!ELEMENT is not allowed (no file of the game holds one)");
}

// What the readers refuse before parsing: text the parsers would not read as the UTF-8 the
// check read, then the markup above, with reasons no message cuts short.
TEST(XmlNesting, TheReadersRefuseOtherEncodingsAndZeroBytesWithPrintableReasons) {
    using namespace std::string_literals;
    const std::string readAs = " is not allowed (XML files are read as UTF-8)";
    struct Case {
        const char* what;
        std::string text;
        std::size_t offset;  // None: taken
        std::string reason;
    };
    // A UTF-8 mark is taken. FF FE 00 00 counts as UTF-32LE's mark, not UTF-16LE's, so the zero
    // bytes after a two-byte mark decide between them. A zero byte is refused anywhere, even after
    // the document. Bytes below 0x20 and 0x7F appear in a reason as \xHH in upper-case hex.
    const Case cases[] = {
        {"UTF-8", "<a><b/></a>", None, ""},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF<a><b/></a>", None, ""},
        {"UTF-16LE's mark", "\xFF\xFE<\0a\0/\0>\0"s, 0, "byte-order mark of UTF-16LE" + readAs},
        {"UTF-16BE's mark", "\xFE\xFF\0<\0a\0/\0>"s, 0, "byte-order mark of UTF-16BE" + readAs},
        {"UTF-32LE's mark", "\xFF\xFE\0\0<\0\0\0"s, 0, "byte-order mark of UTF-32LE" + readAs},
        {"UTF-32BE's mark", "\0\0\xFE\xFF\0\0\0<"s, 0, "byte-order mark of UTF-32BE" + readAs},
        {"a zero byte beside a '<'", "<\0a\0/\0>\0"s, 1, "zero byte" + readAs},
        {"a zero byte after the document", "<a/>\0"s, 4, "zero byte" + readAs},
        {"a zero byte before markup refused", "<a><b>\0<c/></b></a>"s, 6, "zero byte" + readAs},
        {"markup refused", "<a><b><c/></b></a>", 6, "element <c> is nested deeper than 2 elements"},
        {"control bytes in a name", "<a><b><c\x01\x1B\x7F/></b></a>", 6,
         "element <c\\x01\\x1B\\x7F> is nested deeper than 2 elements"},
        {"control bytes in a declaration", "<!\x02" "DOCTYPE a><a/>", 0,
         "declaration <!\\x02DOCTYPE is not allowed (no file of the game holds one)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refused = refusedXml(c.text, 2);
        // Whether a refusal comes is asserted first, so offset and reason are only read from a
        // real refusal.
        ASSERT_EQ(refused.has_value(), c.offset != None);
        if (!refused) continue;
        EXPECT_EQ(refused->offset, c.offset);
        EXPECT_EQ(refused->reason, c.reason);
    }
}

} // namespace
} // namespace zor
