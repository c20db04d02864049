/*
 * Builds a button prompt from the layout item's name parameters and drives it: each update centres
 * it on the item's hit bounds and copies the node's alpha, draw queues it into the shared quad
 * batch, and a language change reloads the label from its stored line id and rebuilds the row. An
 * item missing either of the first two parameters holds no prompt, so every method returns early.
 */
#include "game/ui/widgets/IndicatorMenuItem.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/system/SystemComponents.h"
#include "game/ui/widgets/Indicator.h"

namespace zor {

namespace {

// Without a localisation handler the line id itself stands as the label.
std::string localised(const std::string& lineId) {
    return LocalizationHandler::exists() ? LocalizationHandler::instance().getLine(lineId) : lineId;
}

} // namespace

IndicatorMenuItem::IndicatorMenuItem(MenuItemContext* context, const std::string& name,
                                     const NameParameters* nameParameters, AbstractMenuItem* parent)
    : AbstractMenuItem(parent, name, context, nameParameters) {
    std::string buttons;
    std::string lineId;
    if (!textNameParameter(0, buttons) || !textNameParameter(1, lineId)) return;
    std::string side;
    textNameParameter(2, side);
    // The side names where the label goes: "right" gives RowLeft (icons end at the centre, label
    // on their right), "left" gives RowRight.
    const int alignment = side == "right"  ? Indicator::RowLeft
                          : side == "left" ? Indicator::RowRight
                                           : Indicator::Centred;
    m_labelLineId = lineId;
    m_prompt = std::make_shared<Indicator>(this->context().gameContext, buttons, localised(lineId), alignment);
}

IndicatorMenuItem::~IndicatorMenuItem() = default;

void IndicatorMenuItem::update(const UpdateRecord& record) {
    AbstractMenuItem::update(record);
    if (!m_prompt || !visible()) return;
    const fpRect bounds = getHitBounds();
    m_prompt->x = bounds.x + bounds.w / 2.0f;
    m_prompt->y = bounds.y + bounds.h / 2.0f;
    // Fades with the layout's intro and outro.
    m_prompt->alpha = node() ? node()->worldColor()[3] : 1.0f;
    m_prompt->update(record);
}

void IndicatorMenuItem::draw() {
    AbstractMenuItem::draw();
    const SystemComponents* game = context().gameContext;
    if (!m_prompt || !visible() || !game || !game->quadBatch) return;
    m_prompt->draw(*game->quadBatch);
}

void IndicatorMenuItem::refreshText() {
    if (!m_prompt || m_labelLineId.empty()) return;
    m_prompt->setLabel(localised(m_labelLineId));
    m_prompt->build();
}

} // namespace zor
