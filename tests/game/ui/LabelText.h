#pragma once
// Whether a label shows all of its text.

#include <algorithm>
#include <string>

#include "Framework/core/math/Anchor.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/menu/LabelMenuItem.h"

namespace zor::test {

// The label's box holds its whole text: none of it is left over, as a last digit once was.
inline bool showsWhole(const LabelMenuItem& label) {
    if (!label.font() || !label.textMesh()) return false;
    const fpRect box = label.getHitBounds();
    std::string rest;
    Font::buildWrappedText(&rest, *label.font(), label.textMesh()->text, {0.0f, 0.0f, box.w, box.h},
                           CompassAnchor::Centre, 0);
    return rest.empty();
}

// The label draws a glyph for every letter of its text (blanks aside): a line its box
// cannot hold loses what follows, as a German shop name lost all but its first word.
inline bool drawsEveryLetter(const LabelMenuItem& label) {
    if (!label.textMesh()) return false;
    const std::string& text = label.textMesh()->text;
    const GlyphQuads& quads = label.textMesh()->quads;
    const auto letters = std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u && byte != ' ';
    });
    return std::count_if(quads.begin(), quads.end(), [](const GlyphQuad& quad) { return quad.codePoint != ' '; }) ==
           letters;
}

} // namespace zor::test
