/*
 * Serializes PlayerProgress in a fixed field order that read follows step for step, with names
 * stored as u16 indices into a shared string table. write checks the lengths of the lists before
 * the first byte goes out, so a list that is too long throws with the writer untouched. read
 * guards each field with the reader's overflow flag, so a short record leaves the fields it did
 * not reach as they were. It also clamps amounts and owned counts, adding a note for each change.
 * swap exchanges every member, including those that are never saved.
 */
#include "game/world/progress/PlayerProgress.h"

#include "game/definitions/QuestDefinition.h"
#include "game/world/progress/OwnedCounts.h"
#include "game/world/progress/RecordLimits.h"

#include "Framework/core/io/ByteReader.h"
#include "Framework/core/io/ByteWriter.h"
#include "Framework/core/io/StringTable.h"

#include <utility>

namespace zor {

namespace {

// The current quest's name, empty when the index names no quest definition.
const std::string& questName(std::int32_t index) {
    // A function-local static, so the returned reference stays valid after the call returns.
    static const std::string none;
    const auto& quests = questRegistry().definitions();
    // With three quest definitions, an index of 3 or -1 gives the empty name, which write stores
    // through the table like any other name.
    return index >= 0 && std::size_t(index) < quests.size() ? quests[std::size_t(index)]->name : none;
}

std::int32_t questIndexOf(const std::string& name) {
    // The quest is found again by its name on load, so reordering the definitions keeps the saved
    // quest; an empty or unknown name falls back to quest 0.
    return !name.empty() && hasQuest(name) ? questIndexByName(name) : 0;
}

// A 32-bit amount that a cut record leaves alone, brought into `lowest` to MaxAmount.
void readAmount(ByteReader& reader, std::int32_t& field, std::int32_t lowest, const char* what, RangeNotes* notes) {
    std::int32_t value = reader.readS32();
    // On a short read the field keeps its previous value instead of a partial one.
    if (reader.overflow()) return;
    // The value is clamped before it is assigned, so the field never holds an out-of-range value;
    // any change is added to the notes when they are given.
    bringIntoRange(value, lowest, MaxAmount, what, notes);
    field = value;
}

// The lists written after the inventory, whose own check comes first.
void checkLimits(const PlayerProgress& progress) {
    // These checks must all run before writeCashAndInventory emits cash, because an exception
    // thrown after it would leave a partial record.
    checkRecordCount(progress.items.counts.size(), ItemCountMap::MaxRecordEntries, "item counts");
    checkRecordCount(progress.items.names.size(), ItemCountMap::MaxRecordEntries, "item names");
    checkRecordCount(progress.conversations.nextVariants.size(), ConversationProgress::MaxRecordEntries,
                     "conversation variants");
    checkRecordCount(progress.conversations.started.size(), ConversationProgress::MaxRecordEntries,
                     "started conversations");
}

} // namespace

void PlayerProgress::write(ByteWriter& writer, StringTableDynamic& table) const {
    // Must come before every write; a CheckReleaseError raised later would leave part of the
    // record in the writer.
    checkLimits(*this);
    // Its slot count is checked before the cash is written.
    writeCashAndInventory(writer, table);
    items.write(writer, table);
    conversations.write(writer, table);
    // The quest is stored by name rather than by index, so that read can map it onto the current
    // definitions.
    writer.writeU16(recordNameIndex(table, questName(questIndex)));
    // Stored as u32; readAmount reads it back as s32 and brings it into 0 to MaxAmount.
    writer.writeU32(std::uint32_t(experience));
    writer.writeU16(recordNameIndex(table, returnLevel));
    writer.writeFloat(returnPosition.x);
    writer.writeFloat(returnPosition.y);
    writer.writeU16(secretsFound);
}

void PlayerProgress::read(ByteReader& reader, const StringTable& table, std::uint16_t version, RangeNotes* notes) {
    readCashAndInventory(reader, table, notes);
    items.read(reader, table);
    // Clamps the counts just read against the current definitions' limits, so a count above what
    // play can give never reaches the game.
    boundOwnedCounts(items, notes);
    conversations.read(reader, table);
    const std::string& quest = table.at(reader.readU16());
    // questIndex changes only when the table index was read in full.
    if (!reader.overflow()) questIndex = questIndexOf(quest);
    readAmount(reader, experience, 0, "experience", notes);
    const std::string& level = table.at(reader.readU16());
    if (!reader.overflow()) returnLevel = level;
    reader.readFloat(returnPosition.x);
    reader.readFloat(returnPosition.y);
    // Files older than SecretsVersion end here, so secretsFound keeps its current value.
    if (version >= SecretsVersion) {
        const std::uint16_t secrets = reader.readU16();
        if (!reader.overflow()) secretsFound = secrets;
    }
}

void PlayerProgress::writeCashAndInventory(ByteWriter& writer, StringTableDynamic& table) const {
    checkRecordCount(inventory.slots.size(), InventorySlotList::MaxRecordSlots, "inventory slots");
    writer.writeS32(cash);
    writer.writeS32(orbs);
    inventory.write(writer, table);
}

void PlayerProgress::readCashAndInventory(ByteReader& reader, const StringTable& table, RangeNotes* notes) {
    // Cash and orbs may be negative, down to -MaxAmount; experience is bounded below by 0 instead.
    readAmount(reader, cash, -MaxAmount, "cash", notes);
    readAmount(reader, orbs, -MaxAmount, "orbs", notes);
    inventory.read(reader, table);
}

// Swaps member by member, including lastDeathCause and lastDeathLeftHaul, which are never saved.
void PlayerProgress::swap(PlayerProgress& other) noexcept {
    using std::swap;
    swap(inventory, other.inventory);
    swap(cash, other.cash);
    swap(orbs, other.orbs);
    swap(items, other.items);
    swap(conversations, other.conversations);
    swap(questIndex, other.questIndex);
    swap(experience, other.experience);
    swap(returnLevel, other.returnLevel);
    swap(returnPosition, other.returnPosition);
    swap(lastDeathCause, other.lastDeathCause);
    swap(lastDeathLeftHaul, other.lastDeathLeftHaul);
    swap(secretsFound, other.secretsFound);
}

} // namespace zor
