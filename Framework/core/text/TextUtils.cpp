/*
 * Text and path helpers: slash-separated paths are joined, split into tokens and related to one
 * another, UTF-8 is checked and escaped so that stored or shown text cannot carry hidden control
 * or layout characters, lines and tokens are split, bracketed option lists and "__" name
 * parameters become setting values, and a sleep rounds to milliseconds. relativePath tokenizes
 * with pathTokens and rebuilds with joinPath, and the escaping and validation functions share
 * multiByteCharacter's notion of well-formed UTF-8. Each function works on its arguments alone and
 * keeps no state.
 */
#include "Framework/core/text/TextUtils.h"

#include "Framework/core/settings/SettingValue.h"

#include <boost/algorithm/string/trim.hpp>

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace zor {

namespace {

// Only spaces and forward slashes are trimmed; backslashes stay, so a path with backslashes goes
// through toForwardSlashes first.
bool isPathTrim(char c) { return c == ' ' || c == '/'; }

std::string_view trimEnd(std::string_view text) {
    while (!text.empty() && isPathTrim(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trimBoth(std::string_view text) {
    while (!text.empty() && isPathTrim(text.front())) text.remove_prefix(1);
    return trimEnd(text);
}

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// Path tokens: each "/" is a token of its own, the text between them another.
std::vector<std::string> pathTokens(const std::string& path) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    // Example: "a//b/" gives "a", "/", "/", "b", "/", so repeated slashes stay visible to
    // relativePath's token comparison.
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) tokens.push_back(path.substr(start, slash - start));
        if (slash < path.size()) tokens.emplace_back("/");
        start = slash + 1;
    }
    return tokens;
}

} // namespace

// Trailing spaces and slashes leave the base, and both ends of the name lose theirs, so
// joinPath("a/", "/b ") gives "a/b". An empty base returns the trimmed name, so ("", "/x") gives
// "x" with no leading slash.
std::string joinPath(const std::string& base, const std::string& name) {
    const std::string_view head = trimEnd(base);
    const std::string_view tail = trimBoth(name);
    if (head.empty()) return std::string(tail);
    std::string result;
    result.reserve(head.size() + 1 + tail.size());
    result.append(head).append("/").append(tail);
    return result;
}

// Cuts at either kind of slash, while directoryOf cuts only at '/', keeping it: for "a/b" the
// directory is "a/", and for "a\\b" it is empty while the file name is "b".
std::string fileNameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string directoryOf(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The last dot anywhere in the path decides, also one in a folder name: "a.b/c" gives "b/c".
std::string extensionOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// The last dot or separator decides, so "c.tar.gz" gives "c.tar", while "a.b/c" is returned whole
// because a slash comes last.
std::string removeExtension(const std::string& path) {
    const std::size_t cut = path.find_last_of("./\\");
    if (cut == std::string::npos || path[cut] != '.') return path;
    return path.substr(0, cut);
}

std::string toForwardSlashes(const std::string& path) {
    std::string result = path;
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

// Example: path "a/c/d", base "a/b/f": base tokens "a","/","b","/" and path tokens share "a","/";
// the remaining "b" becomes "..", and "c/d" is appended, giving "../c/d". Tokens compare exactly,
// case included.
std::string relativePath(const std::string& path, const std::string& base) {
    const std::vector<std::string> from = pathTokens(directoryOf(base));
    const std::vector<std::string> to = pathTokens(path);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;

    std::string up;
    for (std::size_t i = common; i < from.size(); ++i) {
        if (from[i] == "/") continue;
        up += up.empty() ? ".." : "/..";
    }
    std::string rest;
    for (std::size_t i = common; i < to.size(); ++i) rest += to[i];
    return joinPath(up, rest);
}

namespace {

// The length of the well-formed UTF-8 character of two to four bytes at `at`, or 0.
std::size_t multiByteCharacter(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // Leads 0xC0 and 0xC1 could only encode ASCII overlong, and leads from 0xF5 up lie past
    // U+10FFFF, so they get length 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    if (length == 0 || at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    // Only the second byte needs a narrowed range; the range already excludes overlong, surrogate
    // and out-of-range forms, so the later bytes just need the 10xxxxxx pattern.
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // The C1 controls U+0080 to U+009F show nothing either.
    if (lead == 0xC2 && byte(at + 1) <= 0x9F) return 0;
    return length;
}

} // namespace

namespace {

// Characters that reorder or break the text shown around them: the bidirectional
// controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and the line and
// paragraph separators (U+2028, U+2029). A quoted value holding one could make a line read
// backwards or as two.
bool isLayoutControl(std::string_view character) {
    if (character == "\xD8\x9C") return true;
    if (character.size() != 3 || character[0] != '\xE2') return false;
    const unsigned char second = static_cast<unsigned char>(character[1]);
    const unsigned char third = static_cast<unsigned char>(character[2]);
    // With 0xE2 0x80 the third byte picks U+2000 to U+203F: 0x8E and 0x8F are U+200E and U+200F,
    // and 0xA8 to 0xAE are U+2028 to U+202E.
    if (second == 0x80) return third == 0x8E || third == 0x8F || (third >= 0xA8 && third <= 0xAE);
    return second == 0x81 && third >= 0xA6 && third <= 0xA9;
}

// Each byte that is not kept becomes \x and two uppercase hex digits, one byte at a time: a
// carriage return becomes "\x0D", and a broken three-byte sequence becomes three escapes. A
// backslash already in the text is kept as it is.
std::string escaped(std::string_view text, bool keepLineFeedsAndTabs) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if ((c >= 0x20 && c < 0x7F) || (keepLineFeedsAndTabs && (c == '\n' || c == '\t')))
            length = 1;
        else if (const std::size_t multiByte = multiByteCharacter(text, i);
                 multiByte > 0 && !isLayoutControl(text.substr(i, multiByte)))
            length = multiByte;
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0xF];
            ++i;
        }
    }
    return out;
}

} // namespace

// Line feeds and tabs pass here, for text shown over several lines; escapeWithinLine escapes them
// too, so its result stays on one line.
std::string escapeNonPrintable(std::string_view text) { return escaped(text, true); }

std::string escapeWithinLine(std::string_view text) { return escaped(text, false); }

// Byte-order marks count only at offset 0 and are checked before the zero-byte search, so a
// UTF-32BE mark is reported by name rather than as a zero byte at 0. A UTF-8 mark is not among
// them and passes.
std::optional<RefusedText> refusedEncoding(std::string_view text) {
    using namespace std::string_view_literals;
    // UTF-32LE's mark begins with UTF-16LE's, so it is looked for first.
    constexpr std::pair<std::string_view, const char*> Marks[] = {
        {"\xFF\xFE\0\0"sv, "UTF-32LE"}, {"\0\0\xFE\xFF"sv, "UTF-32BE"},
        {"\xFF\xFE"sv, "UTF-16LE"},      {"\xFE\xFF"sv, "UTF-16BE"},
    };
    for (const auto& [mark, encoding] : Marks)
        if (text.substr(0, mark.size()) == mark) return RefusedText{0, std::string("byte-order mark of ") + encoding};
    const std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos) return RefusedText{zero, "zero byte"};
    return std::nullopt;
}

// Every ASCII byte passes, controls included; C1 controls count as malformed because
// multiByteCharacter refuses them. The offset of the first byte that starts no well-formed
// character is returned, or npos.
std::size_t firstMalformedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (const std::size_t length = multiByteCharacter(text, i); length > 0) {
            i += length;
        } else {
            return i;
        }
    }
    return std::string_view::npos;
}

// CR, LF, CRLF and LFCR each end one line, while "\r\r" ends two. "a\r\nb\n" gives "a", "b", "",
// and empty text gives one empty line.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t position = 0;
    for (;;) {
        std::size_t end = position;
        while (end < text.size() && !isLineBreak(text[end])) ++end;
        lines.emplace_back(text.substr(position, end - position));
        if (end == text.size()) break;
        position = end + 1;
        if (position < text.size() && isLineBreak(text[position]) && text[position] != text[end]) ++position;
    }
    return lines;
}

// ORing 0x20 folds only the uppercase forms of these four letters, so "TRUE" and "True" match;
// spaces or other words do not.
bool isTrue(std::string_view text) {
    static constexpr std::string_view word = "true";
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((text[i] | 0x20) != word[i]) return false;
    return true;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Pieces are appended without clearing, and the count of those added is returned. Runs of
// separators make no empty pieces: "a,,b" with "," adds "a" and "b" and returns 2.
std::size_t splitTokens(std::string_view text, std::string_view separators, std::vector<std::string>& pieces) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) {
            pieces.emplace_back(text.substr(start, end - start));
            ++count;
        }
        start = end + 1;
    }
    return count;
}

// Only the text between the last '[' and the last ']' is read. "x[1, 2,,3]" appends the strings
// "1", "2", "3"; an entry of only spaces becomes an empty string, and ']' before '[' reads
// nothing.
std::size_t parseOptionList(const std::string& name, std::vector<OptionalSettingValue>& values) {
    const std::size_t open = name.rfind('[');
    const std::size_t close = name.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return 0;
    std::size_t count = 0;
    std::size_t start = open + 1;
    while (start < close) {
        std::size_t comma = name.find(',', start);
        if (comma == std::string::npos || comma > close) comma = close;
        if (comma > start) {
            values.emplace_back(SettingValue(boost::algorithm::trim_copy(name.substr(start, comma - start))));
            ++count;
        }
        start = comma + 1;
    }
    return count;
}

// The name is cut at its first "__", and each piece after that becomes a string value, empty
// pieces included: "fog__0.5__red" leaves "fog" with "0.5", "red", and "a____b" gives "" and "b".
std::size_t parseNameParameters(std::string& name, std::vector<OptionalSettingValue>& values) {
    const std::size_t first = name.find("__");
    if (first == std::string::npos) return 0;
    std::size_t count = 0;
    for (std::size_t at = first; at != std::string::npos; ++count) {
        const std::size_t next = name.find("__", at + 2);
        const std::size_t end = next == std::string::npos ? name.size() : next;
        values.emplace_back(SettingValue(name.substr(at + 2, end - at - 2)));
        at = next;
    }
    name.erase(first);
    return count;
}

void sleepSeconds(double seconds) {
    // The negated test also catches NaN, so NaN, zero and negative seconds return at once.
    if (!(seconds > 0.0)) return;
    // Whole microseconds are rounded to the nearest millisecond: 0.25 sleeps 250 ms, while 0.0004
    // rounds to 0 and does not sleep.
    const auto microseconds = static_cast<long long>(seconds * 1e6);
    const auto milliseconds = std::llround(static_cast<double>(microseconds) / 1000.0);
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace zor
