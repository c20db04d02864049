/*
 * Turns a label node into wrapped, localised text drawn through a draw hook, scaled by textScale
 * about the text's own centre. The name parameters pick the font, the anchor and the line id in
 * that order. setText builds the mesh, update aligns it and computes the transform only when size,
 * position, scale or the dirty flag change, and drawText paints it with the node's colour. Without
 * a font, a hit area or a node, nothing is drawn.
 */
#include "Framework/menu/LabelMenuItem.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/sprite/NamedShared.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/system/SystemComponents.h"

namespace zor {

LabelMenuItem::LabelMenuItem(MenuItemContext* context, const std::string& name,
                             const NameParameters* nameParameters, AbstractMenuItem* parent)
    : AbstractMenuItem(parent, name, context, nameParameters) {
    std::string text;
    // Parameters that are missing keep the defaults: no font, a centred anchor and no line id.
    if (textNameParameter(0, text)) readFont(text);
    if (textNameParameter(1, text)) setTextAnchor(parseAnchor(text));
    // Without a localisation handler the line id is still kept, but no text is set.
    if (textNameParameter(2, m_lineId) && LocalizationHandler::exists()) {
        setText(LocalizationHandler::instance().getLine(m_lineId));
    }
    drawHooks().push_back({DrawOrder, [this] { drawText(); }});
}

void LabelMenuItem::readFont(const std::string& fontName) {
    const SystemComponents* game = context().gameContext;
    // The font stays null when there is no game context or font set.
    if (game && game->fontSet) m_font = getNamedShared(fontName, *game->fontSet);
    if (m_font) return;
    // A font the set lacks is a data fault of the layout, not of the program.
    const Sprite* layout = context().layoutSprite.get();
    LogHandler::log(LogHandler::Warning, "LabelMenuItem",
                    "Layout '" + (layout ? layout->name() : std::string()) + "' names the font '" + fontName +
                        "', which the font set lacks: label '" + this->name() + "' shows no text");
}

void LabelMenuItem::setText(const std::string& text, std::string* overflow) {
    if (hitArea() && m_font) {
        // The text is drawn scaled by textScale, so it wraps in the hit area unscaled by it:
        // a zoomed-out box holds what the shrunk text needs (at full size there, "12263"
        // lost its last digit).
        fpRect box = hitArea()->worldBounds();
        // For example, a 100 by 40 area at textScale 0.5 wraps in 200 by 80, which fills 100 by 40
        // once shrunk. A scale of zero or less leaves the box as it is.
        if (textScale > 0.0f) {
            box.w /= textScale;
            box.h /= textScale;
        }
        m_textMesh = Font::buildWrappedText(overflow, *m_font, text, box, m_textAnchor, m_alignMode);
    }
    // Set even when no mesh was built, which forces a realignment once a mesh exists.
    m_dirty = true;
}

void LabelMenuItem::setTextIfChanged(const std::string& text) {
    // Without a mesh there is nothing to compare, so the text is always set.
    if (m_textMesh && m_textMesh->text == text) return;
    setText(text);
}

void LabelMenuItem::setTextAnchor(CompassAnchor anchor) {
    m_textAnchor = anchor;
    // Any anchor change also resets the alignment mode to AlignEachLine.
    m_alignMode = AlignEachLine;
    if (m_textMesh && (m_textMesh->anchor != anchor || m_textMesh->mode != m_alignMode)) {
        // The text is copied first because setText replaces m_textMesh, the owner of the string,
        // which would leave a reference dangling.
        const std::string text = m_textMesh->text;
        setText(text);
    }
}

void LabelMenuItem::refreshText() {
    if (m_lineId.empty() || !LocalizationHandler::exists()) return;
    setTextIfChanged(LocalizationHandler::instance().getLine(m_lineId));
}

fpRect LabelMenuItem::getTextBounds() const { return m_textMesh ? m_textMesh->bounds : fpRect(); }

void LabelMenuItem::update(const UpdateRecord& record) {
    AbstractMenuItem::update(record);
    if (!m_font || !m_textMesh || !visible()) return;
    const fpRect r = getHitBounds();
    // A change of size or content realigns the mesh inside a rect at the origin. Only position or
    // scale changes skip the realignment and just recompute the transform, and if nothing changed
    // the method returns at once.
    if (m_dirty || r.w != m_lastRect.w || r.h != m_lastRect.h) {
        TextMesh::align(AlignEachLine, *m_textMesh, fpRect(0.0f, 0.0f, r.w, r.h), m_textAnchor);
    } else if (m_lastScale == textScale && r.x == m_lastRect.x && r.y == m_lastRect.y) {
        return;
    }
    if (textScale == 1.0f) {
        m_transform = fpMatrix4::translation(r.x, r.y, 0.0f);
    } else {
        const fpRect& b = m_textMesh->bounds;
        const float cx = b.x + b.w / 2.0f;
        const float cy = b.y + b.h / 2.0f;
        fpMatrix4 scaled;
        fpMatrix4::translation(r.x + cx, r.y + cy, 0.0f).multiply(fpMatrix4::scaling(textScale, textScale, 1.0f),
                                                                 scaled);
        // Equal to translate(r + c) · scale · translate(-c), which keeps the bounds centre fixed.
        // With centre (50,20), r at (10,10) and scale 2, point (50,20) maps to (60,30) as it would
        // unscaled, and (0,0) maps to (-40,-10).
        scaled.multiply(fpMatrix4::translation(-cx, -cy, 0.0f), m_transform);
    }
    m_lastScale = textScale;
    m_lastRect = r;
    m_dirty = false;
}

void LabelMenuItem::drawText() {
    const SystemComponents* game = context().gameContext;
    if (!visible() || !m_font || !m_textMesh || !node() || !game) return;
    // Tinted and faded with the node's packed colour, so the text follows its node.
    m_textMesh->draw(*game->quadBatch, node()->packedColor(), m_transform);
}

} // namespace zor
