/*
 * Enforces the save record's size limits. Each check throws CheckReleaseError with a message that
 * names the limit and the offending value, before the table or the writer is changed.
 */
#include "game/world/progress/RecordLimits.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/StringTable.h"

namespace zor {

void checkRecordCount(std::size_t count, std::size_t most, const char* what) {
    if (count > most)
        throw CheckReleaseError("A save holds at most " + std::to_string(most) + " " + what + ", not " +
                                std::to_string(count));
}

std::uint16_t recordNameIndex(StringTableDynamic& names, const std::string& name) {
    // A 70,000-byte name throws here, and the message quotes only its first 40 bytes.
    if (name.size() > std::numeric_limits<std::uint16_t>::max())
        throw CheckReleaseError("A save holds names of at most 65535 bytes, not " + std::to_string(name.size()) +
                                " (\"" + name.substr(0, 40) + "...\")");
    // A name that is already present needs no new index, so it is still accepted when the table is
    // full.
    if (!names.contains(name) && names.size() >= StringTable::MaxEntries)
        throw CheckReleaseError("A save holds at most " + std::to_string(StringTable::MaxEntries) +
                                " names; \"" + name + "\" is one more");
    return std::uint16_t(names.indexOf(name));
}

} // namespace zor
