/*
 * Writes, reads and rewrites the entity record of a level. writeEntities counts the actors and
 * resources first, because the count leads the record, then writes each one's header (type, kind,
 * definition name index) and lets the object's own save write the rest. readEntities reads the
 * same headers, makes each object from its definition name, loads it and sets it up.
 * remapEntityNames walks the same layout without making objects and translates each name index
 * into another table. From the first entity it cannot follow, it copies the remaining bytes
 * unchanged. remapObjectRecord repeats the byte layout of the objects' save functions, so any
 * change to those saves must be made here too.
 */
#include "game/world/EntityRecords.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/GameObjectSetup.h"
#include "game/world/entity/ResourceObject.h"
#include "game/world/progress/RecordLimits.h"

#include "Framework/core/io/ByteReader.h"
#include "Framework/core/io/ByteWriter.h"
#include "Framework/core/io/StringTable.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zor {

namespace {

// Only actors and resources are stored; writeEntities uses this test for both the count and the
// loop, so the two always agree.
bool stored(const Entity& entity) {
    if (entity.type() != EntityType::GameObject) return false;
    const GameObjectKind kind = static_cast<const GameObject&>(entity).kind();
    return kind == GameObjectKind::Actor || kind == GameObjectKind::Resource;
}

// A fresh, reset object of the named definition, or null when none is registered.
std::unique_ptr<GameObject> make(std::uint8_t kind, const std::string& name) {
    std::unique_ptr<GameObject> object;
    if (kind == std::uint8_t(GameObjectKind::Actor)) {
        if (auto definition = findActorDefinitionPtr(name)) object = std::make_unique<ActorObject>(definition);
    } else if (kind == std::uint8_t(GameObjectKind::Resource)) {
        if (auto definition = findResourceDefinitionPtr(name)) object = std::make_unique<ResourceObject>(definition);
    }
    // The object is reset before the caller's load runs on it.
    if (object) object->reset();
    return object;
}

// An object's own record, as the save functions of its classes write it, with the names of
// a resource's contents turned into `to`'s indices; false, writing nothing, when it is cut
// short.
bool remapObjectRecord(ByteReader& reader, std::uint8_t kind, const StringTable& from, StringTableDynamic& to,
                       ByteWriter& out) {
    // Entity: the position. GameObject: the facing code, then the angle of one that rotates.
    std::uint8_t position[8] = {};
    // The position and the angle are copied as raw bytes and never interpreted; only the facing
    // code and the contents' name indices matter here.
    reader.readBytes(position, sizeof position);
    const std::uint8_t facing = reader.readU8();
    std::uint8_t angle[4] = {};
    if (facing == std::uint8_t(FacingCode::Angle)) reader.readBytes(angle, sizeof angle);
    // ResourceObject: the contents (a slot count, then per slot a name and a count), then the
    // remaining life time.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> slots;
    std::uint8_t lifeTime[4] = {};
    if (kind == std::uint8_t(GameObjectKind::Resource)) {
        // The slot count is one byte, so a record holds at most 255 slots.
        slots.resize(reader.readU8());
        for (auto& [name, count] : slots) {
            name = reader.readU16();
            count = reader.readU16();
        }
        reader.readBytes(lifeTime, sizeof lifeTime);
    }
    // Every read comes before any write, so a record cut short leaves `out` untouched and the
    // caller copies the object's bytes unchanged from `done`.
    if (reader.overflow()) return false;
    out.writeBytes(position, sizeof position);
    out.writeU8(facing);
    if (facing == std::uint8_t(FacingCode::Angle)) out.writeBytes(angle, sizeof angle);
    if (kind == std::uint8_t(GameObjectKind::Resource)) {
        out.writeU8(std::uint8_t(slots.size()));
        for (const auto& [name, count] : slots) {
            // recordNameIndex adds the name to `to` when it is not there yet.
            out.writeU16(recordNameIndex(to, from.at(name)));
            out.writeU16(count);
        }
        out.writeBytes(lifeTime, sizeof lifeTime);
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> remapEntityNames(const std::vector<std::uint8_t>& record, const StringTable& from,
                                           StringTableDynamic& to) {
    ByteArray bytes(new std::uint8_t[record.size() + 1]);
    std::copy(record.begin(), record.end(), bytes.get());
    ByteReader reader(bytes, record.size());
    ByteWriter out(record.size() + 1);
    // The bytes before this have been written to `out`, remapped.
    std::size_t done = 0;
    // A record shorter than the two count bytes writes nothing here, and the line after the loop
    // copies all of it unchanged.
    const std::uint16_t count = reader.readU16();
    if (!reader.overflow()) {
        out.writeU16(count);
        done = reader.position();
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint8_t type = reader.readU8();
            const std::uint8_t kind = reader.readU8();
            const std::uint16_t name = reader.readU16();
            // A header that does not read, or has another type or kind, ends the remapping before
            // anything of it is written.
            if (reader.overflow() || type != std::uint8_t(EntityType::GameObject) ||
                (kind != std::uint8_t(GameObjectKind::Actor) && kind != std::uint8_t(GameObjectKind::Resource)))
                break;
            out.writeU8(type);
            out.writeU8(kind);
            out.writeU16(recordNameIndex(to, from.at(name)));
            // Once the remapped header has been written, `done` moves past it. If the body then
            // fails, only the body is copied as it stands.
            done = reader.position();
            if (!remapObjectRecord(reader, kind, from, to, out)) break;
            done = reader.position();
        }
    }
    // For example, with a count of 2 where the second entity's kind is 2, the count and the first
    // entity are remapped, and every byte from the second entity's type byte on is copied as is.
    out.writeBytes(record.data() + done, record.size() - done);
    return std::vector<std::uint8_t>(out.data().get(), out.data().get() + out.size());
}

void writeEntities(const std::vector<Entity*>& entities, std::vector<std::uint8_t>& record,
                   StringTableDynamic& names) {
    std::size_t count = 0;
    for (const Entity* entity : entities) count += stored(*entity) ? 1 : 0;
    ByteWriter writer(256);
    // The object's save at 188 adds to `names` any further names it uses, such as a resource's
    // contents.
    writer.writeU16(std::uint16_t(count));
    for (const Entity* entity : entities) {
        if (!stored(*entity)) continue;
        const auto& object = static_cast<const GameObject&>(*entity);
        writer.writeU8(std::uint8_t(EntityType::GameObject));
        writer.writeU8(std::uint8_t(object.kind()));
        writer.writeU16(recordNameIndex(names, object.gameObjectDefinition().name));
        object.save(writer, names);
    }
    // The record is replaced, not appended to.
    record.assign(writer.data().get(), writer.data().get() + writer.size());
}

void readEntities(ByteReader& reader, const StringTable& names, Randomizer& random, std::vector<GameObject*>& out) {
    const std::uint16_t count = reader.readU16();
    for (std::uint16_t i = 0; i < count && !reader.overflow(); ++i) {
        const std::uint8_t type = reader.readU8();
        const std::uint8_t kind = reader.readU8();
        // The read index is checked for overflow only on the next line, after the lookup.
        const std::string& name = names.at(reader.readU16());
        if (reader.overflow()) return;
        std::unique_ptr<GameObject> object = type == std::uint8_t(EntityType::GameObject) ? make(kind, name) : nullptr;
        if (!object) {
            // A null object means another type, another kind or an unregistered definition.
            // Setting overflow lets the caller tell this stop apart from a complete read.
            reader.setOverflow();
            return;
        }
        object->load(reader, names);
        if (reader.overflow()) return;
        // Setup runs only after a complete load, with the shared randomizer.
        setupGameObject(*object, random);
        // Ownership passes to the caller through `out`.
        out.push_back(object.release());
    }
}

} // namespace zor
