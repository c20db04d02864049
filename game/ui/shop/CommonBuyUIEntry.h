#pragma once
// One row of the shop list, an inlined menu over the layout "menu_item_bar": icon, title
// (in a narrow font where the row's would cut it), price columns (with their currency
// frames; two prices one over the other, so that the name keeps the row's width), owned
// amount, and the backgrounds that show it selected, refused, maxed or
// locked. The row's item (ShopSales.h) says what it sells and what it costs; derived
// entries say how it reads. Every layout item may be missing: its feature is off.

#include <string>

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AbstractInlinedMenu.h"
#include "game/simulation/rules/ShopSales.h"

#include <memory>

namespace zor {

class AbstractMenuItem;
class LabelMenuItem;

class CommonBuyUIEntry : public AbstractInlinedMenu {
public:
    static constexpr const char* Layout = "menu_item_bar";
    // Every entry has this size in the list.
    static constexpr int Width = 240;
    static constexpr int Height = 33;
    // The brightness of an entry the player cannot buy now.
    static constexpr float DimmedBrightness = 0.5f;

    CommonBuyUIEntry(std::shared_ptr<ShopItem> item, SystemComponents& gameContext, ISpriteManager& spriteManager);
    ~CommonBuyUIEntry() override;

    void update(const UpdateRecord& record) override;
    void render() override;

    virtual std::string getTitle() const = 0;
    virtual std::string getDescription() const = 0;
    virtual std::string getAmountText() const = 0;
    // As the definitions name it ("Sprites/ui;up_pickaxe"), or empty.
    virtual std::string getIconReference() const = 0;
    virtual bool isNew() const { return false; }
    virtual void markSeen() {}

    ShopItem& item() const { return *m_item; }
    std::string getItemName() const { return m_item->getItemName(); }
    BuyCost getCost() const { return m_item->getCost(); }
    bool canAfford() const { return m_item->canAfford(); }
    bool isLocked() const { return m_item->isLocked(); }
    bool isMaxed() const { return m_item->isMaxed(); }
    // Bought without confirmation; shows an amount.
    bool isConsumable() const { return m_item->isConsumable(); }

    // Shows every part again from the entry's answers; a locked or full row shows no price.
    void refresh();
    enum class Currency { Cash, Orbs };
    // The on-screen box of the price the row shows in the currency; empty when it shows none.
    fpRect priceBox(Currency currency) const;
    // Backgrounds and brightness after a selection change or a purchase.
    void refreshHighlight();
    // Replaces the icon unless it shows the reference already; an empty reference drops
    // it, an unknown sprite is a warning.
    void setIcon(const std::string& reference);

    const SpritePtr& icon() const { return m_icon; }
    float brightness() const { return m_brightness; }

    // Set by the shop while the entry is selected.
    bool highlighted = false;

private:
    void placeIcon();
    // The name in the row's font, or whole in the narrow one where it would be cut there.
    void showTitle(const std::string& title);
    void showColumns();
    // Two prices stand one over the other at the row's right end, the coin's on top; one
    // stands where the layout puts it.
    void stackPrices();
    // The column showing the price in the currency, by the cost's columns; null for none.
    LabelMenuItem* priceColumn(Currency currency) const;
    void showColumn(LabelMenuItem* column, std::int32_t amount, const char* currencyFrame);

    std::shared_ptr<ShopItem> m_item;
    LabelMenuItem* m_name;
    LabelMenuItem* m_narrowName;
    LabelMenuItem* m_percentage;
    LabelMenuItem* m_col1;
    LabelMenuItem* m_col2;
    AbstractMenuItem* m_iconPlace;
    AbstractMenuItem* m_newItem;
    AbstractMenuItem* m_bgRed;
    AbstractMenuItem* m_bgGreen;
    AbstractMenuItem* m_bgBrown;
    AbstractMenuItem* m_locked;
    AbstractMenuItem* m_details;
    // Where the layout puts the price columns, in their parent's units.
    fpVector2 m_col1Home;
    fpVector2 m_col2Home;
    SpritePtr m_icon;
    std::string m_iconReference;
    fpRect m_iconBounds;
    float m_brightness = 1.0f;
};

} // namespace zor
