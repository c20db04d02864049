#pragma once
// Whether a label shows all of its text.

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

} // namespace zor::test
