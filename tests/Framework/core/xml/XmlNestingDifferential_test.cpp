// The nesting check against the parsers themselves: whatever text it lets through, neither
// pugixml nor the property tree reader's parser opens elements deeper than its bound, on
// well-formed text and on text they stop at alike.

#include "Framework/core/xml/XmlNesting.h"

#include "tests/support/common/EncodedXml.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/common/XmlParserDepth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zor {
namespace {

// The measures count what each parser opened, bypasses of earlier checks included.
TEST(XmlNestingDifferential, TheMeasuresSeeWhatEachParserOpens) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t propertyTree;
        std::size_t pugixml;
    };
    const Case cases[] = {
        {"well-formed", "<a><b><c/></b><b/></a>", 3, 3},
        {"cut after start tags", "<a><b><c><d>", 4, 4},
        {"cut inside a start tag", "<a><b><c x='1' ", 3, 3},
        {"cut inside a closing tag", "<a><b></b></a", 2, 2},
        {"a comment cut short", "<a><!-- <b><c> ", 1, 1},
        {"a value holding '>'", "<a t='>'><b>", 2, 2},
        {"no element", "text <!-- x", 0, 0},
        {"one element cut", "<a", 1, 1},
        // pugixml refuses both shapes where they start; the other parser nests on.
        {"closings hidden in a DOCTYPE", "<a><b><!DOCTYPE d [</></>]><c><d></d>", 4, 2},
        {"a quote in a name", "<'<a><b><c>", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(test::propertyTreeParserDepth(c.text).value_or(SIZE_MAX), c.propertyTree);
        EXPECT_EQ(test::pugixmlDepth(c.text), c.pugixml);
    }
}

// The measure's work grows with the text's length alone, so that a fuzzer never waits on
// it: a parser stopped past thousands of '>' in a comment or a value, which the measure
// once tried one by one with a dozen parses each, costs it a bounded number of parses.
TEST(XmlNestingDifferential, TheMeasureParsesATextABoundedNumberOfTimes) {
    const std::string many(4000, '>');
    const std::string shapes[] = {
        "<a><b><!-- " + many,
        "<a><b><c x='" + many,
        "<a><b><?pi " + many,
    };
    for (const std::string& text : shapes) {
        SCOPED_TRACE(text.substr(0, 16));
        const std::size_t before = test::xmldepth::rapidParses;
        test::propertyTreeParserDepth(text);
        EXPECT_LE(test::xmldepth::rapidParses - before, 1 + 2 * test::xmldepth::TriedStartTags);
    }
}

// Random strings of the tokens the check reads, against a bound of 3 so that many strings
// reach it; half the tokens are whole elements and closings (the first seven), which build
// the depth the rest may hide. Half the strings are UTF-8 as they stand, the others in
// UTF-16 or UTF-32 (EncodedXml.h), where the characters that read "<!--" hid any nesting
// from the check while pugixml converted the text. Each refusal is checked too: at an
// element start, a "<!", a zero byte or a byte-order mark, with a reason of printable bytes.
TEST(XmlNestingDifferential, NothingTheCheckLetsThroughNestsDeeperThanItsBound) {
    constexpr std::size_t Bound = 3;
    std::mt19937 random(79);
    std::uniform_int_distribution<int> length(1, 48);
    std::uniform_int_distribution<int> element(0, 6);
    std::uniform_int_distribution<int> any(0, int(test::xmlTokens().size()) - 1);
    std::uniform_int_distribution<std::size_t> foreign(0, test::ForeignEncodings.size() - 1);
    std::bernoulli_distribution half(0.5);
    std::size_t atTheBound = 0;
    std::size_t encoded = 0;
    std::size_t unmeasured = 0;
    for (int round = 0; round < 80000; ++round) {
        std::vector<std::uint8_t> bytes(std::size_t(length(random)));
        for (std::uint8_t& byte : bytes) byte = std::uint8_t(half(random) ? element(random) : any(random));
        std::string text = test::xmlFromTokens(bytes.data(), bytes.size());
        if (half(random)) {
            text = test::encodeText(text, test::ForeignEncodings[foreign(random)]);
            ++encoded;
        }
        if (const auto refused = refusedXml(text, Bound)) {
            ASSERT_TRUE(std::string_view("<\0", 2).find(text[refused->offset]) != std::string_view::npos ||
                        refused->reason.rfind("byte-order mark", 0) == 0)
                << text;
            ASSERT_EQ(std::find_if(refused->reason.begin(), refused->reason.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                      refused->reason.end())
                << refused->reason;
            continue;
        }
        const std::optional<std::size_t> propertyTree = test::propertyTreeParserDepth(text);
        if (!propertyTree) ++unmeasured;
        ASSERT_LE(propertyTree.value_or(0), Bound) << text;
        ASSERT_LE(test::pugixmlDepth(text), Bound) << text;
        if (propertyTree == Bound) ++atTheBound;
    }
    EXPECT_GT(atTheBound, 250u) << "the strings reach the bound";
    EXPECT_GT(encoded, 30000u) << "the strings are encoded";
    EXPECT_LT(unmeasured, 100u) << "the measure gives up on few strings";
}

// At the program's own bound, the shapes that passed earlier checks are refused before the
// parsers see them, and the deepest text the check takes is one the parsers nest to the bound.
TEST(XmlNestingDifferential, AtTheProgramsBound) {
    EXPECT_NE(firstRefusedMarkup(test::doctypeSubsetXml("Root", 2000), MaxXmlDepth), std::string::npos);
    EXPECT_NE(firstRefusedMarkup(test::quotedNameXml("Root", 100000), MaxXmlDepth), std::string::npos);
    const std::string deepest = test::nestedXml("Root", MaxXmlDepth - 1);
    ASSERT_EQ(firstRefusedMarkup(deepest, MaxXmlDepth), std::string::npos);
    EXPECT_EQ(test::propertyTreeParserDepth(deepest).value_or(0), MaxXmlDepth);
    EXPECT_EQ(test::pugixmlDepth(deepest), MaxXmlDepth);
}

} // namespace
} // namespace zor
