/*
 * Turns a SaveState into a slot's save file and back, through the backed-up file helpers that keep
 * the previous file beside it as a ".backup". Writing is split into encoding in memory, which
 * throws before any file is touched, and the write itself. Both the write and the read judge a
 * file by whether SaveFile::decode accepts it. discardSaveKeepCurrentLevel trims the level records
 * in place and deletes the slot's two files.
 */
#include "game/world/WorldSaveFiles.h"

#include "game/world/SaveFile.h"
#include "game/world/World.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"

#include <memory>
#include <utility>

namespace zor {

std::string worldSaveFileName(std::int32_t slot) {
    return "savegame_" + std::to_string(slot) + ".dat";
}

void writeWorldSave(SaveState& state, const std::string& name) {
    writeEncodedWorldSave(encodeWorldSave(state, name), name);
}

// Every limit of the format is checked while the file is made in memory, before any file
// is touched.
ByteWriter encodeWorldSave(SaveState& state, const std::string& name) {
    try {
        return SaveFile::encode(state);
    } catch (const CheckReleaseError& error) {
        throw CheckReleaseError("Failed to write savegame! " + resolvePath(name, FileLocation::User) + ": " +
                                error.what());
    }
}

void writeEncodedWorldSave(const ByteWriter& file, const std::string& name) {
    std::string cause;
    // The check decodes into a throwaway state, so judging the present file changes nothing that
    // is kept. The refusal text becomes the reason given when the file is moved aside.
    const auto reads = [](const ByteArray& data, std::size_t size) {
        SaveState scratch;
        std::string refusal;
        return SaveFile::decode(data, size, scratch, nullptr, &refusal) ? FileVerdict(true)
                                                                         : FileVerdict::refused(refusal);
    };
    if (!writeBackedUpFile(name, file.data().get(), file.size(), reads, &cause, FolderInPlace::MovedAside))
        throw CheckReleaseError("Failed to write savegame! " + cause);
}

BackedUpLoad readWorldSave(SaveState& state, const std::string& name) {
    RangeNotes notes;
    const BackedUpLoad load = loadBackedUpFile(
        name,
        [&state, &notes](const ByteArray& data, std::size_t size) {
            // The warning that moves a refused file aside says why.
            std::string refusal;
            return SaveFile::decode(data, size, state, &notes, &refusal) ? FileVerdict(true)
                                                                         : FileVerdict::refused(refusal);
        },
        FolderInPlace::MovedAside);
    // With no source nothing was read, so there is nothing to warn of. Otherwise the warning names
    // the file that was actually read: the main file or its backup.
    if (load.source != BackedUpLoad::None)
        warnOfRangeNotes("WorldSave",
                         resolvePath(load.source == BackedUpLoad::Main ? name : name + ".backup", FileLocation::User),
                         notes);
    return load;
}

void discardSaveKeepCurrentLevel(World& world, std::int32_t slot) {
    auto& levels = world.saveState.levels;
    std::shared_ptr<PersistentLevelInfo> kept;
    if (world.level) {
        const auto found = levels.find(world.level->name);
        // The current level's record is moved out before clear so that it survives. Its emptied
        // entry is then dropped with the rest.
        if (found != levels.end()) kept = std::move(found->second);
    }
    levels.clear();
    if (kept) levels.emplace(world.level->name, std::move(kept));
    // Without a slot the records are still trimmed; only the file deletion is skipped.
    if (slot == NoSaveSlot) return;
    const std::string file = worldSaveFileName(slot);
    deleteUserFile(file);
    deleteUserFile(file + ".backup");
}

} // namespace zor
