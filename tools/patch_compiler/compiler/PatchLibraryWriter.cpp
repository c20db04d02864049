/*
 * Serialises a LibraryFile into the bytes of patchsets.bin. writePatchLibrary sends the tile
 * section, the patch-set section and the level-link section through one SectionWriter. That writer
 * appends each value to a body buffer, replaces each name with its 16-bit index in a string table
 * it builds as it goes, and checks integers against their field sizes. finish() then lays out a
 * zero 32-bit word, the string table and the body, so it has to run after all sections. A value
 * that does not fit, or a grid of the wrong size, throws CheckReleaseError labelled with the
 * record being written, and no bytes are returned.
 */
#include "tools/patch_compiler/compiler/PatchLibraryWriter.h"

#include <variant>

#include "Framework/core/Errors.h"
#include "Framework/core/io/ByteWriter.h"
#include "Framework/core/io/StringTable.h"

namespace zor {

namespace {

// Writes the sections' values, checking that each fits its field, and gathers the names.
class SectionWriter {
public:
    // This label is named in every failure until the next call. The section writers set it per
    // record, so an error points at the tile type, set, patch or level being written.
    void setRecord(std::string record) { m_record = std::move(record); }

    // A name costs the body only its two-byte table index, and that index is only meaningful
    // against the table finish() writes ahead of the body.
    void name(const std::string& text) { m_body.writeU16(static_cast<std::uint16_t>(m_strings.indexOf(text))); }
    // Checked against 0 to 255 before narrowing, so 256 fails instead of being written as 0.
    void u8(std::int64_t value, const char* field) { m_body.writeU8(static_cast<std::uint8_t>(fit(value, 0, 255, field))); }
    void u16(std::int64_t value, const char* field) {
        m_body.writeU16(static_cast<std::uint16_t>(fit(value, 0, 65535, field)));
    }
    // Checked as a signed value, then stored in two's complement: -1 is written as 0xFFFF, and
    // 40000 fails.
    void s16(std::int64_t value, const char* field) {
        m_body.writeU16(static_cast<std::uint16_t>(fit(value, -32768, 32767, field)));
    }
    // u32, f32 and flag write without any check; a flag is one byte, 1 or 0.
    void u32(std::uint32_t value) { m_body.writeU32(value); }
    void f32(float value) { m_body.writeFloat(value); }
    void flag(bool value) { m_body.writeU8(value ? 1 : 0); }
    void words(const std::vector<std::uint16_t>& values) {
        for (std::uint16_t value : values) m_body.writeU16(value);
    }

    // Throws, so no later line of the caller runs. The current record label is appended in
    // parentheses.
    [[noreturn]] void fail(const std::string& reason) const {
        throw CheckReleaseError("Could not write patchsets.bin: " + reason + " (" + m_record + ")");
    }

    // Header, string table, sections.
    std::string finish() const {
        // The header and string table go into a writer of their own, and the finished body is
        // appended to the returned string after them.
        ByteWriter file(m_body.size() + 1024);
        file.writeU32(0);
        m_strings.write(file);
        std::string bytes(reinterpret_cast<const char*>(file.data().get()), file.size());
        bytes.append(reinterpret_cast<const char*>(m_body.data().get()), m_body.size());
        return bytes;
    }

private:
    // Returns the value unchanged when it lies in low to high inclusive. Otherwise it fails with
    // the field, the value and the range, for example "flags 300 is outside 0 to 255".
    std::int64_t fit(std::int64_t value, std::int64_t low, std::int64_t high, const char* field) const {
        if (value < low || value > high)
            fail(std::string(field) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                 std::to_string(high));
        return value;
    }

    ByteWriter m_body{4096};
    // Gathers every text passed to name(), in the order indexOf receives them.
    StringTableDynamic m_strings;
    std::string m_record;
};

// Layout: a count of tile types, each written as four name indices and five bytes; then a count of
// tile sets, each written as its name, its entry count and its 16-bit tile indices.
void writeTileSection(SectionWriter& out, const LibraryFile& library) {
    out.setRecord("tile types");
    out.u16(static_cast<std::int64_t>(library.tileTypes.size()), "tile type count");
    for (std::size_t i = 0; i < library.tileTypes.size(); ++i) {
        const TileType& type = library.tileTypes[i];
        out.setRecord("tile type " + std::to_string(i));
        out.name(type.texture);
        out.name(type.edgeTexture);
        out.name(type.secondEdgeTexture);
        out.name(type.material);
        out.u8(type.flags, "flags");
        out.u8(type.requiredTier, "required tier");
        out.u8(type.hardnessBase, "hardness base");
        out.u8(type.hardnessStep, "hardness step");
        out.u8(type.openSide, "open side");
    }
    out.setRecord("tile sets");
    out.u16(static_cast<std::int64_t>(library.tileSets.size()), "tile set count");
    for (const LibraryFile::TileSet& set : library.tileSets) {
        out.setRecord("tile set '" + set.name + "'");
        out.name(set.name);
        out.u16(static_cast<std::int64_t>(set.tiles.size()), "entry count");
        out.words(set.tiles);
    }
}

// Writes one entry per layer in order; writePatch has already written the count. An absent layer
// is just a scale byte of 0. A present layer is its scale, its value and exactly
// (height/scale)*(width/scale) words; for example, 24 high by 40 wide at scale 4 needs 6*10 = 60.
void writeTileLayers(SectionWriter& out, const PatchSet::Patch& patch) {
    for (const auto& layer : patch.tileLayers) {
        if (!layer) {
            out.u8(0, "scale");
            continue;
        }
        out.u8(layer->scale, "scale");
        // The scale byte is written before this check, but the failure throws, so no bytes are
        // returned. Because the check comes first, the divisions below never divide by zero, and a
        // scale above 255 has already failed in u8.
        if (layer->scale == 0) out.fail("a present tile layer has scale 0");
        out.u16(layer->value, "layer value");
        const std::size_t needed = static_cast<std::size_t>(patch.height / layer->scale) *
                                   static_cast<std::size_t>(patch.width / layer->scale);
        if (layer->tiles.size() != needed)
            out.fail("a tile layer of scale " + std::to_string(layer->scale) + " holds " +
                     std::to_string(layer->tiles.size()) + " tiles, not " + std::to_string(needed));
        out.words(layer->tiles);
    }
}

// Layout: each kind is a u16 count followed by its records, in the order decals, sprites, markers,
// exits, entities, then rectangles and points. Field order differs between kinds: entities put
// their id before their names, decals after. A reader must follow the order exactly.
void writeObjects(SectionWriter& out, const PatchSet::Patch& patch) {
    out.u16(static_cast<std::int64_t>(patch.transformObjects.size()), "decal count");
    for (const PatchTransformObject& decal : patch.transformObjects) {
        out.name(decal.name);
        out.u32(decal.id);
        // Every value of the decal's matrix is written, in the order the matrix stores them.
        for (float value : decal.transform.m) out.f32(value);
    }
    out.u16(static_cast<std::int64_t>(patch.pointObjects.size()), "sprite count");
    for (const PatchPointObject& sprite : patch.pointObjects) {
        out.name(sprite.name);
        out.u32(sprite.id);
        for (float value : {sprite.x, sprite.y, sprite.depth, sprite.scaleX, sprite.scaleY, sprite.angle})
            out.f32(value);
        out.u32(sprite.value);
    }
    out.u16(static_cast<std::int64_t>(patch.markers.size()), "marker count");
    for (const PatchMarker& marker : patch.markers) {
        out.name(marker.name);
        out.f32(marker.x);
        out.f32(marker.y);
        out.flag(marker.facesRight);
    }
    out.u16(static_cast<std::int64_t>(patch.exits.size()), "exit count");
    for (const PatchExit& exit : patch.exits) {
        out.name(exit.name);
        out.f32(exit.x);
        out.f32(exit.y);
        out.f32(exit.halfSize);
        // These four texts go in as name indices, in this order, between halfSize and the
        // automatic flag.
        for (const std::string* text : {&exit.targetLevel, &exit.targetEntry, &exit.requiredItem, &exit.useEvent})
            out.name(*text);
        out.flag(exit.automatic);
        out.name(exit.prompt);
        out.flag(exit.takenWithDown);
    }
    out.u16(static_cast<std::int64_t>(patch.entities.size()), "entity count");
    for (const PatchEntity& entity : patch.entities) {
        out.u32(entity.id);
        out.name(entity.definitionName);
        out.name(entity.name);
        out.flag(entity.settle);
        out.flag(entity.randomQuarterTurn);
        for (float value : {entity.x, entity.y, entity.facingX, entity.facingY, entity.angle}) out.f32(value);
    }
    std::vector<const PatchTypedObject*> rectangles;
    std::vector<const PatchTypedObject*> points;
    // Rectangles and points are split apart, each keeping its own order. Both counts come first,
    // then all rectangles, then all points. Points are written with only name, id and position.
    for (const PatchTypedObject& object : patch.typedObjects)
        (object.kind == PatchTypedObject::Rectangle ? rectangles : points).push_back(&object);
    out.u16(static_cast<std::int64_t>(rectangles.size()), "rectangle count");
    out.u16(static_cast<std::int64_t>(points.size()), "point count");
    for (const PatchTypedObject* rectangle : rectangles) {
        out.name(rectangle->name);
        out.u32(rectangle->id);
        for (float value : {rectangle->x, rectangle->y, rectangle->width, rectangle->height}) out.f32(value);
    }
    for (const PatchTypedObject* point : points) {
        out.name(point->name);
        out.u32(point->id);
        out.f32(point->x);
        out.f32(point->y);
    }
}

void writeGraphNodes(SectionWriter& out, const PatchSet::Patch& patch) {
    out.u16(static_cast<std::int64_t>(patch.graphNodes.size()), "graph node count");
    for (const PatchGraphNode& node : patch.graphNodes) {
        out.u32(node.id);
        out.name(node.name);
        out.name(node.typeName);
        for (float value : {node.x, node.y, node.width, node.height}) out.f32(value);
        // Both counts come before the properties and links, and the links follow all properties
        // rather than being interleaved with them.
        out.u16(static_cast<std::int64_t>(node.properties.size()), "property count");
        out.u16(static_cast<std::int64_t>(node.links.size()), "link count");
        for (const auto& [key, value] : node.properties) {
            out.name(key);
            // A true property is written as kind byte 3 and a false one as 1, each with nothing
            // after it. A text property is kind 0 followed by the text's name index.
            if (const bool* truth = std::get_if<bool>(&value)) {
                out.u8(*truth ? 3 : 1, "property kind");
            } else {
                out.u8(0, "property kind");
                out.name(std::get<std::string>(value));
            }
        }
        // Each link is written as slot, second name and target id only.
        for (const PatchGraphLink& link : node.links) {
            out.name(link.slot);
            out.name(link.secondName);
            out.u32(link.targetId);
        }
    }
}

// Writes the patch header in a fixed order. The layer count is written here, so writeTileLayers
// writes its entries without a count of its own. The resource grid follows only when its flag byte
// is 1, and then holds width*height words; for example, 40 by 24 needs 960.
void writePatch(SectionWriter& out, const PatchSet::Patch& patch) {
    out.name(patch.name);
    out.name(patch.deckName);
    out.u16(patch.width, "width");
    out.u16(patch.height, "height");
    out.u16(static_cast<std::int64_t>(patch.tileLayers.size()), "tile layer count");
    out.u16(patch.count, "count");
    out.u16(patch.maxUses, "max uses");
    out.u16(patch.priority, "priority");
    // margin, fixedX and fixedY are signed 16-bit fields, so negative values such as -1 fit.
    out.s16(patch.margin, "margin");
    out.flag(patch.onCarvedOnly);
    out.flag(patch.onUnpaintedOnly);
    out.f32(patch.weight);
    out.s16(patch.fixedX, "fixed x");
    out.s16(patch.fixedY, "fixed y");
    out.flag(patch.resourceGrid != nullptr);
    if (patch.resourceGrid) {
        const std::size_t needed = static_cast<std::size_t>(patch.width) * static_cast<std::size_t>(patch.height);
        if (patch.resourceGrid->cells.size() != needed)
            out.fail("the resource grid holds " + std::to_string(patch.resourceGrid->cells.size()) + " cells, not " +
                     std::to_string(needed));
        out.words(patch.resourceGrid->cells);
    }
    writeTileLayers(out, patch);
    writeObjects(out, patch);
    writeGraphNodes(out, patch);
}

void writePatchSetSection(SectionWriter& out, const LibraryFile& library) {
    out.setRecord("patch sets");
    out.u16(static_cast<std::int64_t>(library.patchSets.size()), "patch set count");
    for (const LibraryFile::PatchSetRecord& set : library.patchSets) {
        out.setRecord("patch set '" + set.name + "'");
        out.name(set.name);
        out.u16(static_cast<std::int64_t>(set.patches.size()), "patch count");
        for (const PatchSet::Patch& patch : set.patches) {
            // The label names both the set and the patch, so a failure in any of the patch's
            // layers, objects or nodes reports both.
            out.setRecord("patch set '" + set.name + "', patch '" + patch.name + "'");
            writePatch(out, patch);
        }
    }
}

void writeLevelLinkSection(SectionWriter& out, const LibraryFile& library) {
    out.setRecord("levels");
    out.u16(static_cast<std::int64_t>(library.levels.size()), "level count");
    for (const LibraryFile::LevelRecord& level : library.levels) {
        out.setRecord("level '" + level.name + "'");
        out.name(level.name);
        // The sub-level value is written as one byte and checked to lie in 0 to 255.
        out.u8(level.subLevel, "sub-level byte");
        out.u16(static_cast<std::int64_t>(level.links.size()), "link count");
        // Only each link's target name and required item are written.
        for (const LevelLinkEntry& link : level.links) {
            out.name(link.targetName);
            out.name(link.requiredItem);
        }
    }
}

} // namespace

// The sections go in this order, and finish() comes last because it needs the complete string
// table and body.
std::string writePatchLibrary(const LibraryFile& library) {
    SectionWriter out;
    writeTileSection(out, library);
    writePatchSetSection(out, library);
    writeLevelLinkSection(out, library);
    return out.finish();
}

} // namespace zor
