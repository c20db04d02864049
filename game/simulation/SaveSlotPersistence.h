#pragma once
// The world save of the current slot: the level flow's saves, checkpoints and visited
// levels go through it. Saves are off while "World.DisableSaves" is set and for a game
// without a session; then no file is looked at.

#include "game/simulation/SaveWriter.h"
#include "game/simulation/WorldPersistence.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zor {

enum class SaveWrites {
    AtOnce,      // save returns with the files written
    InBackground // save makes the files in memory; a SaveWriter writes and syncs them
};

class SaveSlotPersistence final : public WorldPersistence {
public:
    explicit SaveSlotPersistence(SaveWrites writes = SaveWrites::AtOnce);
    // Writes what is still queued.
    ~SaveSlotPersistence() override;

    // Writes the slot's world save, then the session. Throws CheckReleaseError when the
    // save breaks a limit of the format (no file changes) and, writing at once, when a
    // file could not be written; in the background that failure comes from
    // takeWriteFailures. A session whose world save failed is not written. A profile file
    // that cannot be written while the rest was is a warning naming what was saved.
    void save(World& world, const GameSession* session) override;
    void saveSession(const GameSession* session) override;
    void keepProfileSetting(const GameSession* session, const std::string& key) override;
    std::vector<std::string> takeWriteFailures() override;
    std::size_t takeWrittenSaves() override;
    // Reads after every queued write has finished.
    LoadResult loadSave(World& world, const GameSession* session) override;
    void writeEntities(const std::vector<Entity*>& entities, std::vector<std::uint8_t>& record,
                       StringTableDynamic& names) override;
    void readEntities(World& world, const std::vector<std::uint8_t>& record, const StringTable& names,
                      std::vector<GameObject*>& out) override;

private:
    void write(SaveWriter::Write write);

    // Before the writer, whose thread counts into it until the writer is gone.
    std::atomic<std::size_t> m_writtenSaves{0};
    std::unique_ptr<SaveWriter> m_writer;  // null: writes at once
};

} // namespace zor
