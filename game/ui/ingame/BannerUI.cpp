/*
 * Builds the banner menus and runs their lifetime. The base constructor measures the layout
 * standing idle at its home rectangle before the intro starts. The two offsets are derived from
 * that measurement, and setPlaceOffset moves the root rectangle and the layout together by them.
 * update counts down the display time only while the banner is idle, then closes it. The text and
 * game-over banners write their lines at construction and again on refreshTexts. The experience
 * banner crops its two bar images and writes its money and level figures.
 */
#include "game/ui/ingame/BannerUI.h"

#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {
namespace {

// The image a bar label shows: its node's visible child.
Sprite* barOf(LabelMenuItem* label) {
    // A null label or a label without a node gives null, so each helper below does nothing for an
    // item the layout lacks.
    Sprite* node = label ? label->node() : nullptr;
    return node ? node->findVisibleChild() : nullptr;
}

void cropBar(LabelMenuItem* label, float x, float width) {
    if (Sprite* bar = barOf(label)) bar->setCrop(fpRect(x, 0.0f, width, 1.0f));
}

void setText(LabelMenuItem* label, const std::string& text) {
    if (label) label->setTextIfChanged(text);
}

void setAlpha(LabelMenuItem* label, float alpha) {
    if (label && label->node()) label->node()->setAlpha(alpha);
}

// money(48) gives "$48".
std::string money(int amount) { return "$" + std::to_string(amount); }

// The parts of the layout that draw: its children with an extent (a node without an image
// has bounds of a point at its origin, which covers nothing).
fpRect drawnBounds(const Sprite& layout) {
    // When no part draws, the default rectangle is returned unchanged.
    fpRect bounds;
    bool any = false;
    for (int i = 0; i < layout.childCount(); ++i) {
        const Sprite& part = layout.child(i);
        if (!part.enabled()) continue;
        const fpRect partBounds = part.computeBounds();
        // Zero-extent parts are skipped; otherwise a point at the origin would stretch the union
        // out to it.
        if (partBounds.w <= 0.0f || partBounds.h <= 0.0f) continue;
        if (any)
            bounds.unite(partBounds);
        else
            bounds = partBounds;
        any = true;
    }
    return bounds;
}

} // namespace

// m_home is taken from the root rectangle before any offset is applied, so every later offset is
// measured from it.
BannerUI::BannerUI(SystemComponents& gameContext, ISpriteManager& spriteManager, const std::string& layoutName,
                   float displayTime)
    : AbstractMenu(spriteManager, gameContext, layoutName, 0), displayTime(displayTime), m_home(root().rect()) {
    // Measured at its home before the intro starts, which moves the layout to its first frame.
    setPlaceOffset(0.0f);
    Sprite& layout = layoutSprite();
    // update(0, true) applies the idle frame without advancing time. A layout with no "idle" frame
    // is measured at whatever frame it stands on.
    if (layout.setFrameByName("idle")) layout.update(0.0f, true);
    m_homePlace = drawnBounds(layout);
    // The layout is restarted after measuring because the measurement moved it to the idle frame;
    // without the restart, the intro would not begin from its first frame.
    setState(SwitchMenuItem::Intro);
    layout.restart();
}

float BannerUI::mirroredOffset() const {
    // The place's middle is (y + bottom) / 2, and the result is twice its distance to the home's
    // middle. With home y 0 and h 200 (middle 100) and a place from 20 to 60, the offset is 200 -
    // 80 = 120, which moves the place to 140..180.
    return 2.0f * (m_home.y + m_home.h / 2.0f) - (m_homePlace.y + m_homePlace.bottom());
}

float BannerUI::bottomOffset() const {
    // Clear of the view's edge by as much as its home place stands clear of the miner.
    constexpr float EdgeMargin = 4.0f;
    // With a home bottom of 200 and a place bottom of 60, the offset is 200 - 4 - 60 = 136, so the
    // place ends at 196.
    return m_home.bottom() - EdgeMargin - m_homePlace.bottom();
}

void BannerUI::setPlaceOffset(float offset) {
    // The root item keeps the layout on the middle of its rectangle at every update.
    const fpRect place(m_home.x, m_home.y + offset, m_home.w, m_home.h);
    root().setRect(place);
    Sprite& layout = layoutSprite();
    // The layout is re-laid out, without advancing time, only when setPosition returns true.
    if (layout.setPosition(place.x + place.w / 2.0f, place.y + place.h / 2.0f)) layout.update(0.0f, false);
}

void BannerUI::update(const UpdateRecord& record) {
    AbstractMenu::update(record);
    // Intro and outro time does not count against the display time.
    if (root().stateIndex() != SwitchMenuItem::Idle) return;
    displayTime -= record.stepLength;
    // The comparison is strict. With 1.0 seconds and steps of 0.5, the time goes 0.5, 0.0, -0.5,
    // so the banner closes on the third idle step.
    if (displayTime < 0.0f) close();
}

TextBannerUI::TextBannerUI(SystemComponents& gameContext, ISpriteManager& spriteManager,
                           const std::string& headerTextId, const std::string& itemTextId,
                           const std::string& layoutName, float displayTime)
    : BannerUI(gameContext, spriteManager, layoutName, displayTime),
      m_headerTextId(headerTextId),
      m_itemTextId(itemTextId) {
    // The lines are written at construction so that the first drawn frame already shows them.
    showTexts();
}

void TextBannerUI::refreshTexts() {
    BannerUI::refreshTexts();
    showTexts();
}

// An empty id leaves that label's layout text as it is.
void TextBannerUI::showTexts() {
    if (!m_headerTextId.empty()) setText(root().findItemOf<LabelMenuItem>("label_header"), localLine(m_headerTextId));
    if (!m_itemTextId.empty()) setText(root().findItemOf<LabelMenuItem>("label_item"), localLine(m_itemTextId));
}

ExpBannerUI::ExpBannerUI(SystemComponents& gameContext, ISpriteManager& spriteManager)
    : BannerUI(gameContext, spriteManager, ExpLayout, Forever),
      m_bar(findScreenItem<LabelMenuItem>(root(), ExpLayout, "label_expbar")),
      m_gained(findScreenItem<LabelMenuItem>(root(), ExpLayout, "label_expbar_green")),
      m_collected(findScreenItem<LabelMenuItem>(root(), ExpLayout, "label_expbar_collected")),
      m_collectedGlow(findScreenItem<LabelMenuItem>(root(), ExpLayout, "label_expbar_collected_glow")),
      m_total(findScreenItem<LabelMenuItem>(root(), ExpLayout, "label_expbar_totalexp")),
      m_totalGlow(findScreenItem<LabelMenuItem>(root(), ExpLayout, "label_expbar_totalexp_glow")),
      m_currentLevel(findScreenItem<LabelMenuItem>(root(), ExpLayout, "label_expbar_currentlevel")),
      m_nextLevel(findScreenItem<LabelMenuItem>(root(), ExpLayout, "label_expbar_nextlevel")) {}

// Each glow copy carries the same text as its figure and differs from it only in alpha.
void ExpBannerUI::setMoney(int collected, int total, float collectedGlow, float totalGlow) {
    const std::string sold = (LocalizedFormat("exp_bar_sold") % money(collected)).str();
    const std::string earned = (LocalizedFormat("exp_bar_earned") % money(total)).str();
    setText(m_collected, sold);
    setText(m_collectedGlow, sold);
    setAlpha(m_collectedGlow, collectedGlow);
    setText(m_total, earned);
    setText(m_totalGlow, earned);
    setAlpha(m_totalGlow, totalGlow);
}

void ExpBannerUI::setProgress(float owned, float reached, int collected, int total, int level, int nextLevelCost,
                              float collectedGlow, float totalGlow) {
    // The gained image starts where the owned part ends and spans reached - owned.
    cropBar(m_bar, 0.0f, owned);
    cropBar(m_gained, owned, reached - owned);
    setMoney(collected, total, collectedGlow, totalGlow);
    // Level 3 reads as the "exp_bar_level" line followed by "3"; the next-level line is formatted
    // with 4 and the cost.
    setText(m_currentLevel, localLine("exp_bar_level") + std::to_string(level));
    setText(m_nextLevel, (LocalizedFormat("exp_bar_next_level") % (level + 1) % money(nextLevelCost)).str());
}

void ExpBannerUI::setMaxLevel(int collected, int total, float collectedGlow, float totalGlow) {
    // During the intro the call does nothing at all, so it has to be made again once the intro
    // ends.
    if (root().stateIndex() == SwitchMenuItem::Intro) return;
    cropBar(m_bar, 0.0f, 1.0f);
    // The gained image is disabled so that the full bar stands alone.
    if (Sprite* gained = barOf(m_gained)) gained->setEnabled(false);
    setText(m_currentLevel, localLine("exp_bar_level") + "MAX");
    setText(m_nextLevel, std::string());
    setMoney(collected, total, collectedGlow, totalGlow);
}

GameOverBannerUI::GameOverBannerUI(SystemComponents& gameContext, ISpriteManager& spriteManager,
                                   const std::string& titleId)
    : BannerUI(gameContext, spriteManager, "gameover", Forever), m_titleId(titleId) {
    showTitle();
}

void GameOverBannerUI::refreshTexts() {
    BannerUI::refreshTexts();
    showTitle();
}

void GameOverBannerUI::showTitle() { setText(root().findItemOf<LabelMenuItem>("label_title"), localLine(m_titleId)); }

} // namespace zor
