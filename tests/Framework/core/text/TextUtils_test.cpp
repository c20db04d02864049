/*
 * Table-driven checks of the text helpers: each test walks an array of inputs with the exact
 * result expected and streams the input into the failure message, so a failing row names itself.
 * The tests of helpers that append to a caller's vector seed that vector with a "kept" entry. They
 * then check that it stays in front, that new pieces follow it, and that the returned count covers
 * only the new pieces.
 */
#include "Framework/core/text/TextUtils.h"

#include "Framework/core/settings/SettingValue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace zor {
namespace {

using Lines = std::vector<std::string>;

// One input for a single-argument path helper and the exact string it must return; shared by the
// four tables of PathParts.
struct PathCase {
    std::string input;
    std::string expected;
};

// Trailing blanks and slashes leave base, and leading and trailing ones leave name, before one "/"
// joins them. Worked: "/root/ /" + "a" sheds " /" and "/" to "/root", giving "/root/a". A
// non-empty base keeps its slash even with an empty name ("/root/"), while an empty base adds none
// ("x").
TEST(TextUtilsTest, JoinPathTrimsBlanksAndSlashes) {
    struct Case {
        std::string base, name, expected;
    };
    const Case cases[] = {
        {"data/", "/Levels/a.xml ", "data/Levels/a.xml"},
        {"", " x ", "x"},
        {"/root", "", "/root/"},
        {"/root/ /", "a", "/root/a"},
        {" ", "/a/b/", "a/b"},
        {"a", "b", "a/b"},
        {"", "", ""},
        {"///", " / ", ""},
        {"base\t", "n", "base\t/n"}, // only blanks and "/" are trimmed
    };
    for (const Case& c : cases) EXPECT_EQ(joinPath(c.base, c.name), c.expected) << c.base << " + " << c.name;
}

// fileNameOf cuts at the last slash of either kind, but directoryOf only at the last forward slash
// and keeps it. So "a\\b.txt" has file name "b.txt" yet no directory, and "a/b\\c" has directory
// "a/".
TEST(TextUtilsTest, PathParts) {
    const PathCase fileNames[] = {
        {"a/b.txt", "b.txt"}, {"a\\b.txt", "b.txt"}, {"a\\b/c", "c"}, {"plain", "plain"}, {"dir/", ""}, {"", ""},
    };
    for (const PathCase& c : fileNames) EXPECT_EQ(fileNameOf(c.input), c.expected) << c.input;

    const PathCase directories[] = {
        {"a\\b.txt", ""}, {"a/b/c.txt", "a/b/"}, {"x", ""}, {"/x", "/"}, {"a/b\\c", "a/"},
    };
    for (const PathCase& c : directories) EXPECT_EQ(directoryOf(c.input), c.expected) << c.input;

    // extensionOf takes everything after the last dot wherever it stands, even before a slash
    // ("dir.x/file" gives "x/file"), and a leading dot counts; removeExtension instead leaves a
    // path unchanged when its last dot lies before a separator of either kind.
    const PathCase extensions[] = {
        {"dir.x/file", "x/file"}, {"a.b.c", "c"}, {"noext", ""}, {"file.", ""}, {".hidden", "hidden"},
    };
    for (const PathCase& c : extensions) EXPECT_EQ(extensionOf(c.input), c.expected) << c.input;

    const PathCase withoutExtension[] = {
        {"dir.x/file", "dir.x/file"}, {"dir.x\\file", "dir.x\\file"}, {"a.b.c", "a.b"},
        {"Fonts/big.fnt", "Fonts/big"}, {"file.", "file"}, {"noext", "noext"},
    };
    for (const PathCase& c : withoutExtension) EXPECT_EQ(removeExtension(c.input), c.expected) << c.input;

    // Each backslash becomes one slash, so a doubled backslash stays doubled.
    EXPECT_EQ(toForwardSlashes("a\\b\\\\c/d"), "a/b//c/d");
}

// The result is relative to the folder of base, that is base up to its last slash, with one "../"
// for each folder of it left after the common part. Worked: "a/x" from "a/b/c/file" shares "a/",
// leaving "b" and "c", so "../../x". A base with no slash leaves the path as it is, and a path
// equal to the base folder gives "".
TEST(TextUtilsTest, RelativePathClimbsOutOfTheBaseFolder) {
    struct Case {
        std::string path, base, expected;
    };
    const Case cases[] = {
        {"Sprites/a/b.png", "Sprites/set.txt", "a/b.png"},
        {"Fonts/x.png", "Sprites/set.txt", "../Fonts/x.png"},
        {"a/x", "a/b/c/file", "../../x"},
        {"a/f", "a/g", "f"},
        {"a/b", "file", "a/b"},
        {"ab/x", "a/file", "../ab/x"}, // components compare whole, not as prefixes
        {"a/b/", "a/b/c", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(relativePath(c.path, c.base), c.expected) << c.path << " from " << c.base;
}

// A break is "\r\n" or "\n\r" taken as one, or a lone "\r" or "\n"; two equal characters in a row
// are two breaks. Text ending in a break gives a final empty line, empty text gives one empty
// line, and a zero byte is an ordinary character.
TEST(TextUtilsTest, SplitLinesTreatsMixedPairsAsOneBreak) {
    struct Case {
        std::string text;
        Lines expected;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n", {"a", ""}},
        {"\r\n", {"", ""}},
        {"a\r\n\n", {"a", "", ""}},
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitLines(c.text), c.expected) << testing::PrintToString(c.text);
}

// Only the four letters, in any mix of case, count: no trimming, no digits or other words, and a
// byte above ASCII in place of a letter fails.
TEST(TextUtilsTest, IsTrueOnlyForTheWordInAnyCase) {
    const std::pair<std::string, bool> cases[] = {
        {"true", true}, {"True", true}, {"TRUE", true}, {"tRuE", true}, {"true ", false}, {" true", false},
        {"1", false},   {"", false},    {"tru", false}, {"yes", false}, {"tr\xd5" "e", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(isTrue(text), expected) << text;
}

// Tab and line feed stay, as do well-formed UTF-8 sequences in general; other control bytes,
// delete, and every byte of a stray, cut-short, overlong, surrogate or out-of-range sequence
// become \xHH in upper-case hex. The listed line-turning characters are escaped byte by byte,
// though well formed.
TEST(TextUtilsTest, EscapeNonPrintableKeepsTextAndWellFormedCharactersOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text\twith tab\nand line", "plain text\twith tab\nand line"},
        {"Grube \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "Grube \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {std::string("nul\0bell\a\x1B[2Jcr\r", 16), "nul\\x00bell\\x07\\x1B[2Jcr\\x0D"},
        {"del\x7F", "del\\x7F"},
        {"stray \x80 \xBF lead \xC3", "stray \\x80 \\xBF lead \\xC3"},
        {"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"beyond \xF4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
        {"c1 \xC2\x85", "c1 \\xC2\\x85"},
        // Characters that turn or break the line around them.
        {"abc\xE2\x80\xAE" "def", "abc\\xE2\\x80\\xAEdef"},
        {"\xE2\x80\xAA\xE2\x80\x8F\xE2\x81\xA6\xE2\x81\xA9\xD8\x9C",
         "\\xE2\\x80\\xAA\\xE2\\x80\\x8F\\xE2\\x81\\xA6\\xE2\\x81\\xA9\\xD8\\x9C"},
        {"line\xE2\x80\xA8sep\xE2\x80\xA9", "line\\xE2\\x80\\xA8sep\\xE2\\x80\\xA9"},
        // Their neighbours are ordinary characters.
        {"\xE2\x80\x94 \xE2\x80\xAF \xE2\x81\xA5 \xE2\x81\xAA \xD8\x9B",
         "\xE2\x80\x94 \xE2\x80\xAF \xE2\x81\xA5 \xE2\x81\xAA \xD8\x9B"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(escapeNonPrintable(text), shown) << shown;
}

// A value quoted in one line must not start another: no line feed, return or tab stays.
TEST(TextUtilsTest, EscapeWithinLineKeepsNoLineBreakOrTab) {
    // Unlike escapeNonPrintable, line feed, return and tab are escaped too, so the quoted value
    // cannot begin a line of its own; other rules match, keeping well-formed text above ASCII.
    const std::pair<std::string, std::string> cases[] = {
        {"0.5\n                 Settings Warning: FORGED LINE",
         "0.5\\x0A                 Settings Warning: FORGED LINE"},
        {"a\r\nb\tc", "a\\x0D\\x0Ab\\x09c"},
        {"Grube \xC3\xA4 \xE2\x80\xAE", "Grube \xC3\xA4 \\xE2\\x80\\xAE"},
        {"\x1B[31m\x01\xFF\xC0\xAF", "\\x1B[31m\\x01\\xFF\\xC0\\xAF"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(escapeWithinLine(text), shown) << shown;
}

// An empty prefix matches any text, even empty text; a prefix longer than the text never matches.
TEST(TextUtilsTest, StartsWith) {
    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_TRUE(startsWith("", ""));
    EXPECT_TRUE(startsWith("abc", "ab"));
    EXPECT_TRUE(startsWith("abc", "abc"));
    EXPECT_FALSE(startsWith("ab", "abc"));
    EXPECT_FALSE(startsWith("abc", "b"));
}

// Every character of the separator string splits, runs of them yield no empty pieces, and text of
// separators only yields none.
TEST(TextUtilsTest, SplitTokensDropsEmptyPieces) {
    const struct {
        const char* text;
        Lines pieces;
    } cases[] = {
        {"a; b;c", {"a", "b", "c"}},
        {";;a;;", {"a"}},
        {"", {}},
        {" ;\t; ", {}},
        {"rock_a\n  rock_b", {"rock_a", "rock_b"}},
    };
    for (const auto& c : cases) {
        Lines pieces{"kept"};
        EXPECT_EQ(splitTokens(c.text, "; \t\n", pieces), c.pieces.size()) << c.text;
        Lines expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << c.text;
    }
}

// The texts of parsed values; every one must be a set string.
Lines textsOf(const std::vector<OptionalSettingValue>& values) {
    Lines texts;
    for (const OptionalSettingValue& v : values) {
        EXPECT_TRUE(v.isSet);
        const auto* text = std::get_if<std::string>(&v.value);
        EXPECT_NE(text, nullptr);
        // A value that is not a string still adds a placeholder, so the lists keep the same length
        // and the comparison shows where it went wrong.
        texts.push_back(text ? *text : "<not a string>");
    }
    return texts;
}

// Options are the comma-separated entries of the last bracket pair, trimmed of blanks. Commas at
// the ends or doubled yield nothing, yet blanks between commas yield an empty option ("x[a, ,b]"
// gives "a", "", "b"). A reversed or unclosed pair yields none.
TEST(TextUtilsTest, ParseOptionList) {
    struct Case {
        std::string name;
        Lines expected;
    };
    const Case cases[] = {
        {"Textures/glow[nonpremul].png", {"nonpremul"}},
        {"x[ a , b ]", {"a", "b"}},
        {"x[a,,b]", {"a", "b"}},
        {"x[,a,]", {"a"}},
        {"x[a, ,b]", {"a", "", "b"}},
        {"x[]", {}},
        {"x]a[", {}},
        {"x[a", {}},
        {"x[old][new,one]", {"new", "one"}},
        {"plain", {}},
    };
    for (const Case& c : cases) {
        std::vector<OptionalSettingValue> values{OptionalSettingValue(SettingValue(std::string("kept")))};
        EXPECT_EQ(parseOptionList(c.name, values), c.expected.size()) << c.name;
        Lines expected{"kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(textsOf(values), expected) << c.name;
    }
}

// The name is cut in place at the first double underscore, and each further double underscore
// starts another parameter. Worked: "a____b" splits at positions 1 and 3 into base "a" and
// parameters "" and "b", while "a___b" splits once, leaving "_b". A name without a double
// underscore stays whole with no parameters.
TEST(TextUtilsTest, ParseNameParametersCutsTheName) {
    struct Case {
        std::string name, base;
        Lines expected;
    };
    const Case cases[] = {
        {"base__8__loop", "base", {"8", "loop"}},
        {"a___b", "a", {"_b"}},
        {"a____b", "a", {"", "b"}},
        {"a__", "a", {""}},
        {"__x", "", {"x"}},
        {"single_under", "single_under", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        std::vector<OptionalSettingValue> values;
        EXPECT_EQ(parseNameParameters(name, values), c.expected.size()) << c.name;
        EXPECT_EQ(name, c.base) << c.name;
        EXPECT_EQ(textsOf(values), c.expected) << c.name;
    }
}

TEST(TextUtilsTest, SleepSecondsSleepsAtLeastTheRoundedTime) {
    using Clock = std::chrono::steady_clock;
    // Measured on a steady clock, so changes to the wall clock cannot shorten or stretch a sleep;
    // the 0.5 s bounds below only leave room for scheduling delays on a busy machine.
    auto measure = [](double seconds) {
        const auto start = Clock::now();
        sleepSeconds(seconds);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    EXPECT_GE(measure(0.0296), 0.0299); // 29.6 ms rounds up to 30 ms
    EXPECT_LT(measure(-1.0), 0.5);
    EXPECT_LT(measure(std::nan("")), 0.5);
    EXPECT_LT(measure(0.0004), 0.5); // rounds to no sleep at all
}

} // namespace
} // namespace zor
