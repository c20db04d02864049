#pragma once
// A world save whose string table holds names no record refers to, as a table that only
// ever grew held them: the file the game writes for a state, with names appended to its
// table up to a size and its checksum made anew.

#include "game/world/SaveFile.h"
#include "game/world/progress/SaveState.h"

#include "Framework/core/io/ByteReader.h"
#include "Framework/core/io/ByteWriter.h"
#include "Framework/core/io/StringTable.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zor::test {

inline std::vector<std::uint8_t> saveWithUnusedNames(SaveState& state, std::size_t tableSize) {
    const ByteWriter file = SaveFile::encode(state);
    ByteReader reader(file.data(), file.size(), 2);
    StringTable table;
    table.read(reader);
    const std::size_t bodyStart = reader.position();
    const std::size_t bodyEnd = file.size() - SaveFile::ChecksumBytes;

    ByteWriter made(file.size() + tableSize * 16);
    made.writeU16(SaveFile::Version);
    made.writeU16(std::uint16_t(tableSize));
    for (const std::string& name : table.strings()) made.writeString(name);
    for (std::size_t i = table.size(); i < tableSize; ++i) made.writeString("unused_" + std::to_string(i));
    made.writeBytes(file.data().get() + bodyStart, bodyEnd - bodyStart);
    made.writeU32(std::uint32_t(crc32(crc32(0L, Z_NULL, 0), made.data().get(), uInt(made.size()))));
    return std::vector<std::uint8_t>(made.data().get(), made.data().get() + made.size());
}

} // namespace zor::test
