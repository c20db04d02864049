#pragma once
// The user folder's claim files as a program test writes them before a start, and reads
// them after the game saved.

#include "game/world/SaveFile.h"
#include "game/world/progress/SaveState.h"
#include "tests/game/program/ProgramFixture.h"
#include "tests/support/common/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace zor::test {

// A session whose slot `current` exists, with the given children of its record.
inline std::string sessionWithSlot(std::int32_t current, const std::string& children) {
    const std::string empty = "<Exists>false</Exists><Finished>false</Finished><TimePlayed>0</TimePlayed>"
                              "<MaxDepth>0</MaxDepth>";
    std::string profiles;
    for (std::int32_t slot = 0; slot < 3; ++slot)
        profiles += "<Profile>" +
                    (slot == current ? "<Exists>true</Exists><Finished>false</Finished>" + children : empty) +
                    "</Profile>";
    return "<Session><CurrentProfile>" + std::to_string(current) + "</CurrentProfile><Profiles>" + profiles +
           "</Profiles></Session>";
}

// A slot's world save as the game writes it.
inline void writeSave(const TempFolder& folder, const std::string& name, SaveState& state) {
    const ByteWriter bytes = SaveFile::encode(state);
    folder.write(name, std::string(reinterpret_cast<const char*>(bytes.data().get()), bytes.size()));
}

// The world save in the file, once it is a whole one.
inline std::optional<SaveState> readSave(const fs::path& file) {
    const std::string bytes = readText(file);
    if (bytes.empty()) return std::nullopt;
    ByteArray data(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    SaveState state;
    if (!SaveFile::decode(data, bytes.size(), state)) return std::nullopt;
    return state;
}

} // namespace zor::test
