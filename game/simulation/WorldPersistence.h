#pragma once
// The world save file of the current slot and the entity records of visited levels. The
// game's is the save slot's (SaveSlotPersistence); the tests' harness records the calls and
// keeps nothing unless a test gives it a slot's files or records to hand back.
//
// Called inside the level flow: loadSave and the entity records on the worker while the
// Game is built or changes level, save always on the main thread (the level flow posts it
// there). A save may write its files later, on a thread of its own: its failures come
// from takeWriteFailures, and its success from takeWrittenSaves, on the main thread.

#include "game/world/progress/SaveState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zor {

class Entity;
class GameObject;
class GameSession;
class StringTable;
class StringTableDynamic;
class World;

class WorldPersistence {
public:
    enum class LoadResult {
        Loaded,   // the World's save state was replaced by the slot's
        Failed,   // neither the file nor its ".backup" could be read: a fresh start
        Lost,     // as Failed, but files were there: they are moved aside and the player told
        Skipped,  // saves are disabled, or there is no slot: nothing was looked at
    };

    virtual ~WorldPersistence() = default;

    // Writes the World's save state to the current slot's file; throws CheckReleaseError
    // when it cannot. Nothing for a null session or while "World.DisableSaves" is set.
    virtual void save(World& world, const GameSession* session) = 0;
    // Writes the session file alone (play has started in its current slot); throws
    // CheckReleaseError when it cannot. Nothing for a null session or while
    // "World.DisableSaves" is set.
    virtual void saveSession(const GameSession* session) = 0;
    // Writes the setting's value into the current slot's profile file, whose other values stay
    // as the last save wrote them: for what the player has learnt, which going on from that
    // save must not take back while the world goes back to it. A file that cannot be written
    // is a warning. Main thread; nothing for a null session, an empty slot or while
    // "World.DisableSaves" is set.
    virtual void keepProfileSetting(const GameSession* session, const std::string& key) = 0;
    // The causes of the saves that failed after save or saveSession returned, oldest first.
    virtual std::vector<std::string> takeWriteFailures() = 0;
    // How many saves (world save and session) were written whole since the last call: one
    // written at once counts as soon as save returns, one in the background once written.
    // A save that failed, or that saves being off kept from writing, is not counted.
    virtual std::size_t takeWrittenSaves() = 0;
    // Must not write settings: a Failed or Lost load resets "Profile.RespawnLevel", which
    // the level flow does on the main thread. Its only file change is moving aside a save
    // that does not read, which nothing on the main thread touches meanwhile.
    virtual LoadResult loadSave(World& world, const GameSession* session) = 0;
    // Replaces `record` by the entity record of `entities` (persistent actors and
    // resources, sorted by id); names go into `names`.
    virtual void writeEntities(const std::vector<Entity*>& entities, std::vector<std::uint8_t>& record,
                               StringTableDynamic& names) = 0;
    // Appends the game objects of an entity record, made and set up but not registered;
    // the caller owns them until it registers them. Stops at the first fault, keeping what
    // was read before it.
    virtual void readEntities(World& world, const std::vector<std::uint8_t>& record, const StringTable& names,
                              std::vector<GameObject*>& out) = 0;
};

} // namespace zor
