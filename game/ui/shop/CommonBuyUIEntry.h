#pragma once
// One row of the shop list, an inlined menu over the layout "menu_item_bar": icon, title,
// price columns (with their currency frames), owned amount, and the backgrounds that show
// it selected, refused, maxed or locked. Derived entries say what they sell; the shop asks
// only through these operations. Every layout item may be missing: its feature is off.

#include <string>

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AbstractInlinedMenu.h"
#include "game/ui/shop/BuyCost.h"

namespace zor {

class AbstractMenuItem;
class LabelMenuItem;
class World;

class CommonBuyUIEntry : public AbstractInlinedMenu {
public:
    static constexpr const char* Layout = "menu_item_bar";
    // Every entry has this size in the list.
    static constexpr int Width = 240;
    static constexpr int Height = 33;
    // The brightness of an entry the player cannot buy now.
    static constexpr float DimmedBrightness = 0.5f;

    // `iconReference` as the definitions name it ("Sprites/ui;up_pickaxe"), or empty.
    CommonBuyUIEntry(const std::string& iconReference, SystemComponents& gameContext, ISpriteManager& spriteManager,
                     World& world);
    ~CommonBuyUIEntry() override;

    void update(const UpdateRecord& record) override;
    void render() override;

    virtual std::string getTitle() const = 0;
    // The key of the player's item counts.
    virtual std::string getItemName() const = 0;
    virtual std::string getDescription() const = 0;
    virtual BuyCost getCost() const = 0;
    virtual std::string getAmountText() const = 0;
    // Cash and orbs both cover the cost.
    virtual bool canAfford() const;
    virtual bool isLocked() const { return false; }
    virtual bool isMaxed() const = 0;
    virtual bool isNew() const { return false; }
    // Bought without confirmation; shows an amount.
    virtual bool isConsumable() const = 0;
    // Pays and grants one purchase.
    virtual void buy() = 0;
    virtual void markSeen() {}

    // Shows every part again from the entry's answers.
    void refresh();
    // Backgrounds and brightness after a selection change or a purchase.
    void refreshHighlight();
    // Replaces the icon; an empty reference drops it, an unknown sprite is a warning.
    void setIcon(const std::string& reference);

    const SpritePtr& icon() const { return m_icon; }
    float brightness() const { return m_brightness; }

    // Set by the shop while the entry is selected.
    bool highlighted = false;

protected:
    World& world() const { return *m_world; }

private:
    void placeIcon();
    void showColumns();
    void showColumn(LabelMenuItem* column, std::int32_t amount, const char* currencyFrame);

    World* m_world;
    LabelMenuItem* m_name;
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
    SpritePtr m_icon;
    fpRect m_iconBounds;
    float m_brightness = 1.0f;
};

} // namespace zor
