#pragma once
// Layout type "inventoryslot": one slot of the inventory bar. Its node shows the frame
// "locked" (beyond the pouch's capacity), "empty" or "used"; a used slot draws the item's
// icon from the tile texture set centred on the node, a fill bar ("label_slot_counter")
// for stackable items or a single mark ("label_slot_counter_single") otherwise, and the
// stack's value ("label_combined_value"), and a node "selection" while it is selected. A
// pointer press on the node fires `pressed`.
//
// The owning screen calls bind after the layout is built, before the first update.

#include <cstdint>
#include <string>

#include "Framework/core/events/EventList.h"
#include "Framework/core/math/Vector.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/menu/AbstractMenuItem.h"

namespace zor {

class IngameGraphics;
class LabelMenuItem;
class World;

class InventorySlotMenuItem : public AbstractMenuItem {
public:
    enum SlotState : std::int32_t { Locked = 0, Empty = 1, Used = 2 };

    InventorySlotMenuItem(MenuItemContext* context, const std::string& name, const NameParameters* nameParameters,
                          AbstractMenuItem* parent);
    ~InventorySlotMenuItem() override;

    // The slot it shows, where its items come from, and its counter labels.
    void bind(std::int32_t slotIndex, World& world, const IngameGraphics& graphics);

    void update(const UpdateRecord& record) override;
    bool handleInput(InputState& input) override;

    EventList<std::int32_t> pressed;

    std::int32_t slotIndex() const { return m_slotIndex; }
    std::int32_t state() const { return m_state; }
    const std::string& itemName() const { return m_itemName; }
    std::int32_t count() const { return m_count; }
    std::int32_t maxPerStack() const { return m_maxPerStack; }
    const TextureSetReference& icon() const { return m_icon; }
    bool selected = false;
    fpVector2 iconScale{0.85f, 0.85f};

private:
    void showState(std::int32_t state);
    void refreshCounters();
    void drawIcon();

    World* m_world = nullptr;
    const IngameGraphics* m_graphics = nullptr;
    TextureSetReference m_icon;
    AbstractMenuItem* m_counter = nullptr;
    LabelMenuItem* m_combinedValue = nullptr;
    AbstractMenuItem* m_counterSingle = nullptr;
    std::int32_t m_slotIndex = 0;
    std::int32_t m_state = Locked;
    std::string m_itemName;
    std::int32_t m_count = 0;
    std::int32_t m_maxPerStack = 4;
};

} // namespace zor
