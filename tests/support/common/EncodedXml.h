#pragma once
// XML text in the encodings pugixml converts when left to guess: UTF-16 and UTF-32, little
// and big endian, with and without a byte-order mark. The readers read UTF-8 alone; these
// texts are what a file saved in another encoding, or made to pass for one, holds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::test {

struct TextEncoding {
    const char* name;
    std::size_t unitBytes;  // 2 or 4
    bool bigEndian;
    bool byteOrderMark;
};

inline constexpr std::array<TextEncoding, 8> ForeignEncodings = {{
    {"UTF-16LE", 2, false, true},
    {"UTF-16BE", 2, true, true},
    {"UTF-32LE", 4, false, true},
    {"UTF-32BE", 4, true, true},
    {"UTF-16LE without a byte-order mark", 2, false, false},
    {"UTF-16BE without a byte-order mark", 2, true, false},
    {"UTF-32LE without a byte-order mark", 4, false, false},
    {"UTF-32BE without a byte-order mark", 4, true, false},
}};

// The characters of UTF-8 `text` in `encoding`; a byte that starts no well-formed character
// stands for the character of its value. Characters past the first plane do not occur here.
inline std::string encodeText(std::string_view text, const TextEncoding& encoding) {
    std::string out;
    const auto unit = [&](std::uint32_t value) {
        for (std::size_t i = 0; i < encoding.unitBytes; ++i) {
            const std::size_t shift = 8 * (encoding.bigEndian ? encoding.unitBytes - 1 - i : i);
            out += char((value >> shift) & 0xFF);
        }
    };
    if (encoding.byteOrderMark) unit(0xFEFF);
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(text[at + i])); };
        const std::uint32_t lead = byte(0);
        const std::size_t length = lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC0 && lead < 0xE0 ? 2 : 1;
        if (length > 1 && at + length <= text.size()) {
            std::uint32_t value = lead & (length == 3 ? 0x0F : 0x1F);
            for (std::size_t i = 1; i < length; ++i) value = value << 6 | (byte(i) & 0x3F);
            unit(value);
        } else {
            unit(lead);
        }
        at += length > 1 && at + length <= text.size() ? length : 1;
    }
    return out;
}

// Two characters whose bytes read "<!--" in UTF-16 of that byte order (U+213C U+2D2D in
// little endian, U+3C21 U+2D2D in big endian), in UTF-8: to a check reading the bytes as
// UTF-8, they open a comment that hides the rest of the text.
inline std::string commentOpeningIn(bool bigEndian) {
    return bigEndian ? "\xE3\xB0\xA1\xE2\xB4\xAD" : "\xE2\x84\xBC\xE2\xB4\xAD";
}

} // namespace zor::test
