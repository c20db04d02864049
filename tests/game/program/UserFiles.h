#pragma once
// The user folder's claim files as a program test writes them before a start, and reads
// them after the game saved.

#include "game/definitions/QuestDefinition.h"
#include "game/world/SaveFile.h"
#include "game/world/progress/SaveState.h"
#include "tests/support/world/ScopedDefinitions.h"
#include "tests/game/program/ProgramFixture.h"
#include "tests/support/common/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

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

// A claim in slot 0, well into the game: the town's first talks and the mine's welcome seen
// and Crake's ladders given, at the quest named, carrying the items, its play going on at
// the arrival of `level` (the town when empty).
struct PlayedClaim {
    std::string quest;
    std::unordered_map<std::string, std::int32_t> items;
    std::string level;
    std::int32_t cash = 60;
    std::int32_t experience = 120;
    std::int32_t toolIndex = 0;  // the tool in hand, by its place in the miner's list of tools
    // The lamp's seconds left at the claim's checkpoint, the miner's health and water full; below
    // 0, no checkpoint, so the lamp is full too.
    float lampSeconds = -1.0f;
};
inline void writeClaim(const TempFolder& user, const PlayedClaim& claim) {
    user.write("session.xml", sessionWithSlot(0, "<TimePlayed>900</TimePlayed><MaxDepth>22</MaxDepth>"));
    const std::string level =
        claim.level.empty() ? std::string() : "<Setting Key=\"Profile.RespawnLevel\" Value=\"" + claim.level + "\"/>";
    user.write("profile_0.xml", "<Settings><Setting Key=\"Profile.SeenIntro\" Value=\"1\"/>"
                                "<Setting Key=\"Profile.GivenLadders\" Value=\"1\"/>"
                                "<Setting Key=\"Profile.SeenMineWelcome\" Value=\"1\"/>" + level + "</Settings>");
    SaveState state;
    state.progress.cash = claim.cash;
    state.progress.experience = claim.experience;
    state.progress.items.counts = claim.items;
    state.toolIndex = claim.toolIndex;
    if (claim.lampSeconds >= 0.0f) {
        // The miner's four hit points and four measures of water, as the game's data gives them.
        state.hitPoints = 4.0f, state.water = 4.0f;
        state.lightTime = claim.lampSeconds;
    }
    // The save names its quest; this process has none, so the one is lent for the write.
    ScopedDefinitions definitions(ScopedDefinitions::Empty);
    auto quest = std::make_shared<QuestDefinition>();
    quest->name = claim.quest;
    questRegistry().add(quest->name, quest);
    state.progress.questIndex = 0;
    writeSave(user, "savegame_0.dat", state);
}
// A claim whose play goes on at the deep vault's landing, on the quest that leads into the
// sentinel's vault.
inline PlayedClaim claimAtTheVaultLanding() {
    return {"q_deep_vault",
            {{"pickaxe", 1}, {"pickaxe_pre", 1}, {"reached_deep_vault", 1}, {"enable_tube_deepvault", 1}},
            "deepvault"};
}

} // namespace zor::test
