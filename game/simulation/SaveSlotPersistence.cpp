/*
 * Saves and loads the current slot's world save. save encodes the world on the calling thread,
 * then passes the file writes to write, which runs them at once or queues them on a SaveWriter.
 * loadSave waits for that queue to empty before reading. Queued writes report back through the
 * writer's failure list and an atomic count of finished saves, which the caller collects.
 */
#include "game/simulation/SaveSlotPersistence.h"

#include "game/simulation/GameSession.h"
#include "game/world/EntityRecords.h"
#include "game/world/World.h"
#include "game/world/WorldSaveFiles.h"

#include "Framework/core/io/ByteReader.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"

#include <cstring>
#include <utility>

namespace zor {

namespace {

constexpr const char* LogSource = "WorldSave";

// save, saveSession, keepProfileSetting and loadSave check this first, so the session they use
// afterwards is never null.
bool savesOff(const GameSession* session) {
    return !session || SettingsHandler::instance().getBool("World.DisableSaves");
}

// A profile file that cannot be written costs the profile settings alone, and after the
// world save a session file costs the slots' totals alone: the progress is in the files
// that were written, so that is a warning saying which.
void writeSessionFiles(const GameSession::Files& files, const std::string& savedBefore) {
    try {
        files.write();
    } catch (const ProfileSettingsNotSaved& error) {
        // With no world save before it, the exception's own message is logged; after one, the
        // message names the save and adds only error.cause.
        LogHandler::log(LogHandler::Warning, LogSource,
                        savedBefore.empty() ? std::string(error.what())
                                            : "The world save " + savedBefore +
                                                  " and the session were saved; the profile settings were not: " +
                                                  error.cause);
    } catch (const CheckReleaseError& error) {
        // From saveSession, which passes no world save, the failure propagates: to the caller when
        // writing at once, to the writer's failure list in the background.
        if (savedBefore.empty()) throw;
        LogHandler::log(LogHandler::Warning, LogSource,
                        "The world save " + savedBefore + " was saved; the session was not: " + error.what());
    }
}

} // namespace

SaveSlotPersistence::SaveSlotPersistence(SaveWrites writes)
    : m_writer(writes == SaveWrites::InBackground ? std::make_unique<SaveWriter>() : nullptr) {}

SaveSlotPersistence::~SaveSlotPersistence() = default;

void SaveSlotPersistence::save(World& world, const GameSession* session) {
    if (savesOff(session)) return;
    const std::string name = session->currentSavegameFileName();
    // Encoding happens before anything is queued, so a format-limit error reaches the caller with
    // no file touched. The shared pointer lets copies of the queued std::function share the bytes
    // instead of copying them.
    auto file = std::make_shared<const ByteWriter>(encodeWorldSave(world.saveState, name));
    write([this, file, name, files = session->filesToSave()] {
        // If this throws, the session files and the count are skipped, so a failed save is never
        // counted.
        writeEncodedWorldSave(*file, name);
        writeSessionFiles(files, name);
        m_writtenSaves.fetch_add(1, std::memory_order_acq_rel);
    });
}

void SaveSlotPersistence::saveSession(const GameSession* session) {
    if (savesOff(session)) return;
    // An empty name means no world save came first, so a failed session write is not turned into a
    // warning.
    write([files = session->filesToSave()] { writeSessionFiles(files, std::string()); });
}

void SaveSlotPersistence::keepProfileSetting(const GameSession* session, const std::string& key) {
    if (savesOff(session) || !session->currentSlot().exists) return;
    // After the writes posted before it, which may hold the same file.
    write([file = session->currentProfileFileName(), key, value = SettingsHandler::instance().getString(key)] {
        std::string error;
        if (!SettingsHandler::writeValueInto(file, key, value, &error))
            LogHandler::log(LogHandler::Warning, LogSource, key + " could not be kept in the profile settings: " + error);
    });
}

std::vector<std::string> SaveSlotPersistence::takeWriteFailures() {
    // Without a writer, a failure throws from save itself, so there is nothing to collect.
    return m_writer ? m_writer->takeFailures() : std::vector<std::string>();
}

std::size_t SaveSlotPersistence::takeWrittenSaves() {
    // Resets to zero so each save is reported once: two saves finished between calls give 2, and
    // the next call gives 0.
    return m_writtenSaves.exchange(0, std::memory_order_acq_rel);
}

void SaveSlotPersistence::write(SaveWriter::Write write) {
    if (m_writer)
        m_writer->post(std::move(write));
    else
        write();
}

WorldPersistence::LoadResult SaveSlotPersistence::loadSave(World& world, const GameSession* session) {
    if (savesOff(session)) return LoadResult::Skipped;
    // A save still queued for the same file reaches the disk before this reads it.
    if (m_writer) m_writer->finish();
    const BackedUpLoad load = readWorldSave(world.saveState, session->currentSavegameFileName());
    if (load.source == BackedUpLoad::Backup)
        LogHandler::log(LogHandler::Warning, LogSource,
                        "The save of slot " + std::to_string(session->currentProfile) + " came from its backup");
    if (load.lost()) return LoadResult::Lost;
    return load.source == BackedUpLoad::None ? LoadResult::Failed : LoadResult::Loaded;
}

void SaveSlotPersistence::writeEntities(const std::vector<Entity*>& entities, std::vector<std::uint8_t>& record,
                                        StringTableDynamic& names) {
    // Qualified so that it calls the free function, not this member.
    zor::writeEntities(entities, record, names);
}

void SaveSlotPersistence::readEntities(World& world, const std::vector<std::uint8_t>& record,
                                       const StringTable& names, std::vector<GameObject*>& out) {
    if (record.empty()) return;
    ByteArray bytes(new std::uint8_t[record.size()]);
    std::memcpy(bytes.get(), record.data(), record.size());
    ByteReader reader(bytes, record.size());
    zor::readEntities(reader, names, world.random(), out);
    // The count in the warning is out's size, which includes anything out held before the call.
    if (reader.overflow())
        LogHandler::log(LogHandler::Warning, LogSource,
                        "The stored entities of " + (world.level ? world.level->name : std::string()) +
                            " end in a fault; " + std::to_string(out.size()) + " were restored");
}

} // namespace zor
