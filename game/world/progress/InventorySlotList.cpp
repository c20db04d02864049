/*
 * Keeps a player's item slots. Adding fills stacks of the same item first and then empty slots up
 * to `capacity`. Clearing and dropping on death empty slots in place and trim empty ones from the
 * end. Reading and writing turn the list into a save record whose names go through a string table.
 * Item rules such as stack size, value and dropping on death come from the item definitions looked
 * up by name.
 */
#include "game/world/progress/InventorySlotList.h"

#include "game/definitions/InventoryItemDefinition.h"
#include "game/world/progress/RecordLimits.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/ByteReader.h"
#include "Framework/core/io/ByteWriter.h"
#include "Framework/core/io/StringTable.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zor {

namespace {

bool dropsOnDeath(const InventorySlot& slot) {
    if (slot.itemName.empty()) return false;
    const auto item = findInventoryItemDefinitionOrNull(slot.itemName);
    return item && item->droppedOnDeath;
}

} // namespace

std::int32_t InventorySlotList::add(const std::string& itemName, std::int32_t count) {
    const auto item = findInventoryItemDefinitionOrNull(itemName);
    // For an unknown item nothing is added and the whole count is returned.
    if (!item) return count;
    // A limit below 1 in the data would otherwise hand out negative stacks and return
    // more than it was given.
    const std::int32_t stack = std::max(item->maxCountPerStack, 1);
    std::int32_t remaining = count;
    for (InventorySlot& slot : slots) {
        if (remaining <= 0) break;
        if (slot.itemName != itemName) continue;
        // Fills the same item's stacks up to the stack limit, computed in 64 bits. Example: a
        // limit of 20, a slot holding 15 and 12 to add give a take of 5, leaving 7.
        const std::int32_t take = std::int32_t(std::min<std::int64_t>(std::int64_t(stack) - slot.count, remaining));
        slot.count += take;
        remaining -= take;
    }
    // The second pass places the rest in empty slots by index up to capacity, growing the vector
    // with empty slots as needed. Continuing the example, the first empty slot gets the 7.
    for (std::int32_t i = 0; i < capacity && remaining > 0; ++i) {
        if (slots.size() <= std::size_t(i)) slots.resize(std::size_t(i) + 1);
        InventorySlot& slot = slots[std::size_t(i)];
        // Any named slot is skipped here: other items, and same-item stacks the first pass already
        // filled.
        if (!slot.itemName.empty()) continue;
        const std::int32_t put = std::min(stack, remaining);
        slot.itemName = itemName;
        // A nameless slot holds no items, whatever count a damaged save left in it.
        slot.count = put;
        remaining -= put;
    }
    // What did not fit, or 0 when everything was placed.
    return remaining;
}

void InventorySlotList::clearSlot(std::int32_t index) {
    if (index < 0 || std::size_t(index) >= slots.size()) return;
    slots[std::size_t(index)] = InventorySlot();
    // Trimming only pops from the end, so a slot cleared in the middle stays as an empty gap that
    // add can refill.
    trimTrailingEmpty();
}

std::int32_t InventorySlotList::countOf(const std::string& itemName) const {
    std::int64_t total = 0;
    for (const InventorySlot& slot : slots)
        if (slot.itemName == itemName) total += slot.count;
    // Summed in 64 bits, so many full stacks saturate instead of wrapping.
    return saturated<std::int32_t>(total);
}

InventorySlotList InventorySlotList::takeDropOnDeath() {
    InventorySlotList dropped;
    for (InventorySlot& slot : slots) {
        if (!dropsOnDeath(slot)) continue;
        dropped.slots.emplace_back();
        // The swap leaves an empty slot where the item was, so the indices of the remaining slots
        // do not shift; only trailing empty slots are then trimmed.
        std::swap(dropped.slots.back(), slot);
    }
    trimTrailingEmpty();
    return dropped;
}

bool InventorySlotList::holdsDropOnDeath() const {
    return std::any_of(slots.begin(), slots.end(), dropsOnDeath);
}

std::uint32_t InventorySlotList::totalValue() const {
    std::uint32_t total = 0;
    for (const InventorySlot& slot : slots) {
        if (slot.itemName.empty()) continue;
        if (const auto item = findInventoryItemDefinitionOrNull(slot.itemName))
            total += std::uint32_t(slot.count) * std::uint32_t(item->value);
    }
    return total;
}

void InventorySlotList::write(ByteWriter& writer, StringTableDynamic& names) const {
    // Every limit is checked first, so a refused list leaves the writer as it was; wrapping
    // would silently turn the rest of the save into another record.
    if (slots.size() > MaxRecordSlots)
        throw CheckReleaseError("An inventory record holds at most " + std::to_string(MaxRecordSlots) +
                                " slots, not " + std::to_string(slots.size()));
    std::vector<std::uint16_t> indices;
    indices.reserve(slots.size());
    for (const InventorySlot& slot : slots) indices.push_back(recordNameIndex(names, slot.itemName));
    writer.writeU8(std::uint8_t(slots.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        writer.writeU16(indices[i]);
        // Counts are clamped to 0 to MaxRecordCount before being narrowed to 16 bits.
        writer.writeU16(std::uint16_t(std::clamp(slots[i].count, 0, MaxRecordCount)));
    }
}

void InventorySlotList::read(ByteReader& reader, const StringTable& names) {
    // All slots are created empty up front from the stored count.
    slots.assign(reader.readU8(), InventorySlot());
    for (InventorySlot& slot : slots) {
        // On a short record the loop stops, and the slots not yet read stay empty.
        if (reader.overflow()) break;
        slot.itemName = names.at(reader.readU16());
        slot.count = reader.readU16();
        // A name with no item definition becomes an empty slot in the same position, so the slots
        // after it keep their indices.
        if (!slot.itemName.empty() && !hasInventoryItemDefinition(slot.itemName)) slot = InventorySlot();
    }
    trimTrailingEmpty();
}

void InventorySlotList::trimTrailingEmpty() {
    while (!slots.empty() && (slots.back().itemName.empty() || slots.back().count <= 0)) slots.pop_back();
}

} // namespace zor
