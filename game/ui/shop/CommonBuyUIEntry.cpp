/*
 * Shows one row of the shop list and keeps it up to date: its name, icon, price columns, badge and
 * backgrounds, each found by name in the row layout and each allowed to be missing. What the row
 * shows comes from virtual queries (getTitle, getCost, isLocked, isMaxed, isConsumable, isNew,
 * canAfford) answered by the concrete row types. refresh reapplies all of them, while
 * refreshHighlight reapplies only the background and brightness. update runs every step to fade
 * the new badge, place and fade the icon and fix the row's size; render queues the icon before the
 * layout.
 */
#include "game/ui/shop/CommonBuyUIEntry.h"

#include <algorithm>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuSprites.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/shop/ValueCounterLabel.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {
namespace {

// Both helpers accept null, since any named layout item may be absent.
void show(AbstractMenuItem* item, bool shown) {
    if (item) item->setVisible(shown, true);
}

void setText(LabelMenuItem* label, const std::string& text) {
    if (label) label->setTextIfChanged(text);
}

// Half the height between two prices stacked in the row, in the layout's units.
constexpr float StackedPriceOffset = 7.5f;

// A missing item or node gives the origin.
fpVector2 nodePlace(const AbstractMenuItem* item) {
    const Sprite* node = item ? item->node() : nullptr;
    return node ? fpVector2(node->localState().x, node->localState().y) : fpVector2();
}

void placeNode(AbstractMenuItem* item, const fpVector2& place) {
    Sprite* node = item ? item->node() : nullptr;
    // The position is set only on a change, so a refresh where nothing moved leaves the node
    // alone.
    if (node && (node->localState().x != place.x || node->localState().y != place.y))
        node->setPosition(place.x, place.y);
}

} // namespace

CommonBuyUIEntry::CommonBuyUIEntry(std::shared_ptr<ShopItem> item, SystemComponents& gameContext,
                                   ISpriteManager& spriteManager)
    : AbstractInlinedMenu(spriteManager, gameContext, Layout),
      m_item(std::move(item)),
      m_name(findScreenItem<LabelMenuItem>(root(), Layout, "label_item_name")),
      m_narrowName(findScreenItem<LabelMenuItem>(root(), Layout, "label_item_name_narrow")),
      m_percentage(findScreenItem<LabelMenuItem>(root(), Layout, "label_item_percentage")),
      m_col1(findScreenItem<LabelMenuItem>(root(), Layout, "label_col1")),
      m_col2(findScreenItem<LabelMenuItem>(root(), Layout, "label_col2")),
      m_iconPlace(findScreenItem<AbstractMenuItem>(root(), Layout, "label_item_icon")),
      m_newItem(findScreenItem<AbstractMenuItem>(root(), Layout, "label_newitem")),
      m_bgRed(findScreenItem<AbstractMenuItem>(root(), Layout, "label_bg_red")),
      m_bgGreen(findScreenItem<AbstractMenuItem>(root(), Layout, "label_bg_green")),
      m_bgBrown(findScreenItem<AbstractMenuItem>(root(), Layout, "label_bg_brown")),
      m_locked(findScreenItem<AbstractMenuItem>(root(), Layout, "label_locked")),
      m_details(findScreenItem<AbstractMenuItem>(root(), Layout, "label_item_details")),
      m_col1Home(nodePlace(m_col1)),
      m_col2Home(nodePlace(m_col2)) {}

CommonBuyUIEntry::~CommonBuyUIEntry() = default;

void CommonBuyUIEntry::setIcon(const std::string& reference) {
    // refresh calls this every time; an unchanged reference keeps the current sprite, and an empty
    // one removes the icon.
    if (reference == m_iconReference) return;
    m_iconReference = reference;
    if (reference.empty()) {
        m_icon.reset();
        return;
    }
    const std::string name = spriteNameOfReference(reference);
    m_icon = createNamedSprite(spriteManager(), name);
    if (m_icon) {
        // Bounds are measured after a zero-length update so they reflect the sprite's frame;
        // placeIcon uses them to fit the icon.
        m_icon->update(0.0f, false);
        m_iconBounds = m_icon->computeBoundsRelative();
    }
}

void CommonBuyUIEntry::refresh() {
    setIcon(getIconReference());
    const bool locked = isLocked();
    const bool maxed = isMaxed();
    const bool consumable = isConsumable();
    // The badge is re-enabled at full alpha while the row is new; once the row is seen, update
    // fades it.
    if (m_newItem && m_newItem->node()) {
        m_newItem->node()->setEnabled(isNew());
        m_newItem->node()->setAlpha(1.0f);
    }
    showTitle(getTitle());
    if (consumable) setText(m_percentage, getAmountText());
    show(m_percentage, consumable);
    show(m_locked, locked);
    // Green marks a maxed row that is not consumable.
    show(m_bgGreen, maxed && !consumable);
    refreshHighlight();
    if (m_col1 && m_col2) {
        // A full row sells nothing more: a price there (the healing's "0" at full health)
        // would be one the player cannot pay.
        if (locked || maxed) {
            show(m_col1, false);
            show(m_col2, false);
        } else {
            showColumns();
        }
    }
}

void CommonBuyUIEntry::showTitle(const std::string& title) {
    // Unchanged text is skipped; otherwise the label reports in cut what did not fit, and any cut
    // moves the title to the narrow label when the layout has one, hiding the wide label.
    if (!m_name || (m_name->textMesh() && m_name->textMesh()->text == title)) return;
    // The box holds one line: a name that wraps would show only its first words.
    std::string cut;
    m_name->setText(title, &cut);
    const bool narrow = !cut.empty() && m_narrowName;
    show(m_name, !narrow);
    show(m_narrowName, narrow);
    if (narrow) m_narrowName->setTextIfChanged(title);
}

void CommonBuyUIEntry::showColumns() {
    // Both columns start hidden with their currency icons on, then showColumn reveals the ones in
    // use.
    for (LabelMenuItem* column : {m_col1, m_col2}) {
        show(column, false);
        if (Sprite* currency = column->node() ? column->node()->findCurrencyChild() : nullptr) currency->setEnabled(true);
    }
    const BuyCost cost = getCost();
    // Cash always takes column 2; orbs take column 2 alone or column 1 beside cash. A cost of 40
    // cash and 3 orbs shows 40 coins in column 2 and 3 orbs in column 1.
    if (LabelMenuItem* cash = priceColumn(Currency::Cash)) showColumn(cash, cost.cash, "coins");
    if (LabelMenuItem* orbs = priceColumn(Currency::Orbs)) showColumn(orbs, cost.orbs, "orbs");
    // A free row still shows 0 coins in column 2.
    if (cost.cash == 0 && cost.orbs <= 0) showColumn(m_col2, 0, "coins");
    stackPrices();
}

void CommonBuyUIEntry::stackPrices() {
    // Side by side, two prices left the name a box too narrow for the longer ones ("Sparsamer
    // Dampfsprung"), which then showed in the narrow font.
    const bool both = m_col1->visible() && m_col2->visible();
    // With both shown they stack at column 2's x, column 1 at y + 7.5 and column 2 at y - 7.5; a
    // single price returns to its own layout place.
    placeNode(m_col1, both ? fpVector2(m_col2Home.x, m_col2Home.y + StackedPriceOffset) : m_col1Home);
    placeNode(m_col2, both ? fpVector2(m_col2Home.x, m_col2Home.y - StackedPriceOffset) : m_col2Home);
}

LabelMenuItem* CommonBuyUIEntry::priceColumn(Currency currency) const {
    const BuyCost cost = getCost();
    // This mapping must match showColumns, since priceBox uses it to find where a price was drawn.
    if (currency == Currency::Cash) return cost.cash > 0 ? m_col2 : nullptr;
    if (cost.orbs <= 0) return nullptr;
    return cost.cash > 0 ? m_col1 : m_col2;
}

fpRect CommonBuyUIEntry::priceBox(Currency currency) const {
    const LabelMenuItem* column = priceColumn(currency);
    // A hidden column, as on a locked or maxed row, gives an empty box.
    return column && column->visible() ? placedTextBox(*column) : fpRect();
}

void CommonBuyUIEntry::showColumn(LabelMenuItem* column, std::int32_t amount, const char* currencyFrame) {
    show(column, true);
    if (Sprite* currency = column->node() ? column->node()->findCurrencyChild() : nullptr) {
        currency->setFrameByName(currencyFrame);
    }
    column->setTextIfChanged(std::to_string(amount));
}

void CommonBuyUIEntry::refreshHighlight() {
    show(m_bgRed, false);
    show(m_bgBrown, false);
    const bool locked = isLocked();
    const bool maxed = isMaxed();
    if (highlighted) {
        // A highlighted row is red when it cannot be bought now (locked, or not maxed and not
        // affordable) and brown otherwise; maxed rows count as not refused.
        const bool refused = locked || (!maxed && !canAfford());
        show(refused ? m_bgRed : m_bgBrown, true);
        m_brightness = 1.0f;
    } else if (maxed) {
        m_brightness = 1.0f;
    } else if (locked) {
        m_brightness = DimmedBrightness;
    } else {
        m_brightness = canAfford() ? 1.0f : DimmedBrightness;
    }
    // The details and the icon take the brightness as alpha; update afterwards keeps the icon's
    // alpha no higher than the details'.
    if (m_details && m_details->node()) m_details->node()->setAlpha(m_brightness);
    if (m_icon) m_icon->setAlpha(m_brightness);
}

void CommonBuyUIEntry::update(const UpdateRecord& record) {
    AbstractInlinedMenu::update(record);
    const float step = record.fading ? 0.0f : record.stepLength;
    if (Sprite* badge = m_newItem ? m_newItem->node() : nullptr; badge && badge->enabled() && !isNew()) {
        // The "new" badge fades out once the entry has been seen.
        const float alpha = badge->localState().a - step;
        badge->setAlpha(std::max(alpha, 0.0f));
        if (alpha < 0.0f) badge->setEnabled(false);
    }
    if (m_icon) {
        placeIcon();
        const float detailsAlpha = m_details && m_details->node() ? m_details->node()->localState().a : 1.0f;
        // The icon follows both the row's layout fade and its dimming, the latter through the
        // details' alpha.
        m_icon->setAlpha(std::min(layoutSprite().localState().a, detailsAlpha));
        m_icon->update(step, false);
    }
    // The area keeps the row's position but fixes its size to Width by Height on every step.
    setArea(iRect(m_area.x, m_area.y, Width, Height));
}

void CommonBuyUIEntry::placeIcon() {
    // Icons of other sizes (the tools' icons) are fitted into the icon box and centred.
    const fpRect place = m_iconPlace ? m_iconPlace->getHitBounds() : fpRect();
    // When the box or the icon has no size, the icon goes to the box's corner without being
    // rescaled.
    if (place.w <= 0.0f || place.h <= 0.0f || m_iconBounds.w <= 0.0f || m_iconBounds.h <= 0.0f) {
        m_icon->setPosition(place.x, place.y);
        return;
    }
    // Example: a 40 by 40 box and 80 by 40 icon bounds at the origin give a scale of 0.5, a 40 by
    // 20 icon and a vertical margin of 10; subtracting the bounds' origin times the scale cancels
    // any offset between the sprite's drawing and its position.
    const float scale = std::min(place.w / m_iconBounds.w, place.h / m_iconBounds.h);
    m_icon->setUniformScale(scale);
    m_icon->setPosition(place.x + (place.w - m_iconBounds.w * scale) / 2.0f - m_iconBounds.x * scale,
                        place.y + (place.h - m_iconBounds.h * scale) / 2.0f - m_iconBounds.y * scale);
}

void CommonBuyUIEntry::render() {
    // The icon is queued before the layout's items are rendered.
    if (m_icon) m_icon->draw(*gameContext().quadBatch);
    AbstractInlinedMenu::render();
}

} // namespace zor
