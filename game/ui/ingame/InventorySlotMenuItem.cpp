/*
 * Keeps one bar slot in step with the world's pouch and draws it. bind records the slot index,
 * world and graphics and finds the counter and value labels. Each update then reads the pouch,
 * works out whether the slot is locked, empty or used, and only re-reads the item definition and
 * icon when the item or its count changes. showState swaps the node's frame, and a draw hook
 * paints the icon. Until bind has run, update only toggles the selection ring.
 */
#include "game/ui/ingame/InventorySlotMenuItem.h"

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuPointer.h"
#include "Framework/system/SystemComponents.h"
#include "game/definitions/InventoryItemDefinition.h"
#include "game/presentation/IngameGraphics.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/world/World.h"

namespace zor {
namespace {

constexpr int IconDrawOrder = 500;
// Indexed by the SlotState values (Locked 0, Empty 1, Used 2), so the order must match the enum.
const char* const StateFrames[] = {"locked", "empty", "used"};
// An optional ring the slot shows while it is selected.
constexpr const char* SelectionNode = "selection";

} // namespace

InventorySlotMenuItem::InventorySlotMenuItem(MenuItemContext* context, const std::string& name,
                                             const NameParameters* nameParameters, AbstractMenuItem* parent)
    : AbstractMenuItem(parent, name, context, nameParameters) {
    // The node starts on the locked frame, matching the default m_state.
    if (node()) node()->setFrameByName(StateFrames[Locked]);
    drawHooks().push_back({IconDrawOrder, [this] { drawIcon(); }});
}

InventorySlotMenuItem::~InventorySlotMenuItem() = default;

void InventorySlotMenuItem::bind(std::int32_t slotIndex, World& world, const IngameGraphics& graphics) {
    m_slotIndex = slotIndex;
    m_world = &world;
    m_graphics = &graphics;
    m_combinedValue = dynamic_cast<LabelMenuItem*>(findNamedChild(*this, "label_combined_value"));
    m_counter = findNamedChild(*this, "label_slot_counter");
    m_counterSingle = findNamedChild(*this, "label_slot_counter_single");
}

void InventorySlotMenuItem::update(const UpdateRecord& record) {
    if (m_world) {
        const InventorySlotList& inventory = m_world->progress.inventory;
        // An index past the end of the slot list gets no slot and is read as empty.
        const InventorySlot* slot = m_slotIndex < std::int32_t(inventory.slots.size())
                                        ? &inventory.slots[std::size_t(m_slotIndex)]
                                        : nullptr;
        std::int32_t state = Locked;
        // Any index at or above the capacity is Locked, whatever the list holds. For example, with
        // capacity 6, index 7 is Locked, while index 3 with no entry or a zero count is Empty.
        if (m_slotIndex < inventory.capacity) state = slot && slot->count > 0 ? Used : Empty;
        // Leaving Used clears the cached item, so the same item arriving again later still reloads
        // its definition and icon.
        if (m_state == Used && state != Used) {
            m_icon = {};
            m_itemName.clear();
            m_count = 0;
            m_maxPerStack = 4;
            refreshCounters();
        }
        // slot cannot be null here, since Used needs slot && count > 0.
        if (state == Used && slot->itemName != m_itemName) {
            m_itemName = slot->itemName;
            const InventoryItemDefinition& definition = findInventoryItemDefinition(m_itemName);
            m_icon = {};
            // The icon stays empty when the definition names none or there is no tile set, and
            // drawIcon then draws nothing.
            if (!definition.icon.empty() && m_graphics && m_graphics->tiles())
                m_graphics->tiles()->findTexture(definition.icon, m_icon);
            m_maxPerStack = definition.maxCountPerStack;
            m_count = slot->count;
            refreshCounters();
        } else if (state == Used && slot->count != m_count) {
            m_count = slot->count;
            refreshCounters();
        }
        if (state != m_state) showState(state);
    }
    if (Sprite* ring = node() ? node()->findChild(SelectionNode) : nullptr) ring->setEnabled(selected);
    AbstractMenuItem::update(record);
}

void InventorySlotMenuItem::showState(std::int32_t state) {
    // Only the first unlock (Locked to Empty) hides both counters; other changes leave them as
    // refreshCounters set them.
    if (m_state == Locked && state == Empty) {
        for (AbstractMenuItem* counter : {m_counter, m_counterSingle}) {
            if (counter) counter->setVisible(false, true);
        }
    }
    m_state = state;
    if (node()) node()->setFrameByName(StateFrames[state]);
    rebindNodes();
}

void InventorySlotMenuItem::refreshCounters() {
    // Anything but one per stack counts as stacked. With 3 of 4 the fill bar is cropped to 0.75 of
    // its width.
    const bool stacked = m_maxPerStack != 1;
    if (m_counter) {
        m_counter->setVisible(stacked && m_count > 0, true);
        if (m_counterSingle) m_counterSingle->setVisible(!stacked && m_count > 0, true);
        if (stacked && m_counter->node()) {
            if (Sprite* fill = m_counter->node()->findVisibleChild())
                fill->setCrop(fpRect(0.0f, 0.0f, float(m_count) / float(m_maxPerStack), 1.0f));
        }
    }
    if (!m_combinedValue) return;
    std::string value;
    if (m_count > 0 && !m_itemName.empty())
        value = "$" + std::to_string(findInventoryItemDefinition(m_itemName).value * m_count);
    m_combinedValue->setTextIfChanged(value);
}

bool InventorySlotMenuItem::handleInput(InputState& input) {
    if (visible() && node()) {
        const MenuPointer pointer = MenuPointer::read(input);
        // Reacts only on the frame the pointer goes down, inside the half-open hit bounds, and
        // consumes the input.
        if (pointer.held && pointer.wentDown) {
            const fpRect bounds = getHitBounds();
            if (pointer.position.x >= bounds.x && pointer.position.x < bounds.x + bounds.w &&
                pointer.position.y >= bounds.y && pointer.position.y < bounds.y + bounds.h) {
                pressed.fire(m_slotIndex);
                return true;
            }
        }
    }
    return AbstractMenuItem::handleInput(input);
}

void InventorySlotMenuItem::drawIcon() {
    if (!m_icon.texture || !node() || !visible()) return;
    QuadBatch& batch = *context().gameContext->quadBatch;
    const fpRect bounds = getHitBounds();
    const fpVector2 size(m_icon.rect.w * iconScale.x, m_icon.rect.h * iconScale.y);
    // The scaled icon is centred on the hit bounds.
    const fpVector2 topLeft(bounds.x + bounds.w / 2.0f - size.x / 2.0f, bounds.y + bounds.h / 2.0f - size.y / 2.0f);
    // The black copy is drawn first, 0.25 right and 2 down, so it sits under the icon as a shadow.
    const fpVector2 shadow(topLeft.x + 0.25f, topLeft.y + 2.0f);
    batch.drawRegion(*m_icon.texture, shadow, m_icon.rect, PackedColor(0xFF000000u), 0, 0.0f, {0.0f, 0.0f}, iconScale,
                     0, 0.0f);
    batch.drawRegion(*m_icon.texture, topLeft, m_icon.rect, PackedColor(0xFFFFFFFFu), 0xFF000000u, 0.0f,
                     {0.0f, 0.0f}, iconScale, 0, 0.0f);
}

} // namespace zor
