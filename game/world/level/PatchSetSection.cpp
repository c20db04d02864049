/*
 * Reads the patch-set section into tables.patchSets. readPatchSetSection loops over the sets and
 * their patches, and readPatch reads each patch's header, then its optional resource grid, tile
 * layers, object records and graph nodes. The stream carries no field tags, so the order of the
 * cursor calls is the layout itself: swapping two reads misreads everything after them. A record
 * label is set before each record, so a failure names the set and patch being read.
 */
#include "game/world/level/PatchLibraryCursor.h"
#include "game/world/level/PatchLibrarySections.h"
#include "game/world/level/PatchLibraryTables.h"

namespace zor {

namespace {

using Patch = PatchSet::Patch;

// Checks each of the width * height words against the resource count: 0 is none and the rest are
// 1-based, so with 5 resources the values 0 to 5 pass and 6 fails.
void readResourceGrid(PatchLibraryCursor& in, Patch& patch, std::size_t resourceCount) {
    auto grid = std::make_shared<PatchSet::ResourceLayer>();
    grid->cells = in.u16Array(static_cast<std::size_t>(patch.width) * static_cast<std::size_t>(patch.height));
    for (std::uint16_t value : grid->cells)
        if (value > resourceCount)
            in.fail("resource " + std::to_string(value) + " is beyond the resource registry (" +
                    std::to_string(resourceCount) + " resources)");
    patch.resourceGrid = std::move(grid);
}

// A scale of 0 marks an absent layer, kept as a null entry so indexes still match the file. A
// present layer reads (height / scale) rows of (width / scale) words by integer division: a 7 by
// 10 patch at scale 2 reads 3 * 5 = 15 words. Scales 1 and 2 together leave a step of 2.
void readTileLayers(PatchLibraryCursor& in, Patch& patch, std::uint16_t layerCount, std::size_t tileTypeCount) {
    for (std::uint16_t i = 0; i < layerCount; ++i) {
        const std::uint8_t scale = in.u8();
        if (scale == 0) {
            patch.tileLayers.push_back(nullptr);
            continue;
        }
        auto layer = std::make_shared<PatchSet::TileLayer>();
        layer->scale = scale;
        layer->value = in.u16();
        layer->tiles = in.u16Array(static_cast<std::size_t>(patch.height / scale) *
                                   static_cast<std::size_t>(patch.width / scale));
        in.checkTileWords(layer->tiles, tileTypeCount, true);
        patch.step = combineStep(patch.step, scale);
        patch.tileLayers.push_back(std::move(layer));
    }
}

// Each record list is preceded by its u16 count, and the lists come in a fixed order; a count of 0
// reads nothing.
void readObjects(PatchLibraryCursor& in, Patch& patch) {
    for (std::uint16_t n = in.u16(); n > 0; --n) {
        PatchTransformObject& decal = patch.transformObjects.emplace_back();
        decal.name = in.name();
        decal.id = in.u32();
        for (float& value : decal.transform.m)
            value = in.f32();
    }
    for (std::uint16_t n = in.u16(); n > 0; --n) {
        PatchPointObject& sprite = patch.pointObjects.emplace_back();
        sprite.name = in.name();
        sprite.id = in.u32();
        sprite.x = in.f32();
        sprite.y = in.f32();
        sprite.depth = in.f32();
        sprite.scaleX = in.f32();
        sprite.scaleY = in.f32();
        sprite.angle = in.f32();
        sprite.value = in.u32();
    }
    for (std::uint16_t n = in.u16(); n > 0; --n) {
        PatchMarker& marker = patch.markers.emplace_back();
        marker.name = in.name();
        marker.x = in.f32();
        marker.y = in.f32();
        marker.facesRight = in.flag();
    }
    for (std::uint16_t n = in.u16(); n > 0; --n) {
        PatchExit& exit = patch.exits.emplace_back();
        exit.name = in.name();
        exit.x = in.f32();
        exit.y = in.f32();
        exit.halfSize = in.f32();
        exit.targetLevel = in.name();
        exit.targetEntry = in.name();
        exit.requiredItem = in.name();
        exit.useEvent = in.name();
        exit.automatic = in.flag();
        exit.prompt = in.name();
        exit.takenWithDown = in.flag();
    }
    for (std::uint16_t n = in.u16(); n > 0; --n) {
        PatchEntity& entity = patch.entities.emplace_back();
        entity.id = in.u32();
        entity.definitionName = in.name();
        entity.name = in.name();
        entity.settle = in.flag();
        entity.randomQuarterTurn = in.flag();
        entity.x = in.f32();
        entity.y = in.f32();
        entity.facingX = in.f32();
        entity.facingY = in.f32();
        entity.angle = in.f32();
    }
    // Both counts precede both lists, and rectangles are read first, which gives typedObjects its
    // rectangles-then-points order. Points read no size, so their width and height stay 0.
    const std::uint16_t rectangleCount = in.u16();
    const std::uint16_t pointCount = in.u16();
    for (std::uint16_t n = rectangleCount; n > 0; --n) {
        PatchTypedObject& rectangle = patch.typedObjects.emplace_back();
        rectangle.kind = PatchTypedObject::Rectangle;
        rectangle.name = in.name();
        rectangle.id = in.u32();
        rectangle.x = in.f32();
        rectangle.y = in.f32();
        rectangle.width = in.f32();
        rectangle.height = in.f32();
    }
    for (std::uint16_t n = pointCount; n > 0; --n) {
        PatchTypedObject& point = patch.typedObjects.emplace_back();
        point.kind = PatchTypedObject::Point;
        point.name = in.name();
        point.id = in.u32();
        point.x = in.f32();
        point.y = in.f32();
    }
}

// Each node gives its property and link counts after its box, then all its properties, then all
// its links. A key repeated within one node keeps its last value.
void readGraphNodes(PatchLibraryCursor& in, Patch& patch) {
    for (std::uint16_t n = in.u16(); n > 0; --n) {
        PatchGraphNode& node = patch.graphNodes.emplace_back();
        node.id = in.u32();
        node.name = in.name();
        node.typeName = in.name();
        node.x = in.f32();
        node.y = in.f32();
        node.width = in.f32();
        node.height = in.f32();
        const std::uint16_t propertyCount = in.u16();
        const std::uint16_t linkCount = in.u16();
        for (std::uint16_t p = 0; p < propertyCount; ++p) {
            std::string key = in.name();
            // For example, kind 3 gives true, kind 1 gives false, and kind 0 or 2 reads a text.
            const std::uint8_t kind = in.u8();
            // Bit 0: a boolean, whose value is bit 1; otherwise a text follows.
            if (kind & 1)
                node.properties[key] = (kind & 2) != 0;
            else
                node.properties[key] = in.name();
        }
        for (std::uint16_t l = 0; l < linkCount; ++l) {
            PatchGraphLink& link = node.links.emplace_back();
            link.slot = in.name();
            link.secondName = in.name();
            link.targetId = in.u32();
        }
    }
}

// The owner is the set being filled; moving the set's shared pointer into the tables later does
// not move the set itself. Counts and limits are read unsigned, 0 to 65535, while margin and the
// fixed coordinates are signed so that -1 can mean free.
std::shared_ptr<Patch> readPatch(PatchLibraryCursor& in, const PatchSet& set, std::size_t resourceCount,
                                 std::size_t tileTypeCount) {
    auto patch = std::make_shared<Patch>();
    patch->owner = &set;
    patch->name = in.name();
    in.setRecord("patch set " + quoted(set.name) + ", patch " + quoted(patch->name));
    patch->deckName = in.name();
    patch->width = in.u16();
    patch->height = in.u16();
    const std::uint16_t layerCount = in.u16();
    patch->count = in.u16();
    patch->maxUses = in.u16();
    patch->priority = in.u16();
    patch->margin = in.s16();
    patch->onCarvedOnly = in.flag();
    patch->onUnpaintedOnly = in.flag();
    patch->weight = in.f32();
    patch->fixedX = in.s16();
    patch->fixedY = in.s16();
    // Any nonzero byte means a grid follows; 0 leaves the grid as none.
    if (in.u8() != 0)
        readResourceGrid(in, *patch, resourceCount);
    readTileLayers(in, *patch, layerCount, tileTypeCount);
    readObjects(in, *patch);
    readGraphNodes(in, *patch);
    return patch;
}

} // namespace

// Empties the set table first, so a section with no bytes leaves no sets. The tile-type table's
// current size bounds the tile words, so that table must be filled before this runs.
void readPatchSetSection(ByteReader& reader, const StringTable& strings, std::size_t resourceCount,
                         PatchLibraryTables& tables) {
    PatchLibraryCursor in(reader, strings, "patch-set section");
    tables.patchSets.clear();
    if (in.atEnd()) return;
    const std::uint16_t setCount = in.u16();
    for (std::uint16_t s = 0; s < setCount; ++s) {
        // Until the name is read, the label names the set by its index; after that, by its name.
        in.setRecord("patch set " + std::to_string(s));
        auto set = std::make_shared<PatchSet>();
        set->name = in.name();
        in.setRecord("patch set " + quoted(set->name));
        const std::uint16_t patchCount = in.u16();
        for (std::uint16_t p = 0; p < patchCount; ++p) {
            in.setRecord("patch set " + quoted(set->name) + ", patch " + std::to_string(p));
            set->patches.push_back(readPatch(in, *set, resourceCount, tables.tileTypes.size()));
        }
        // A later set with an existing name replaces the earlier one.
        tables.patchSets[set->name] = std::move(set);
    }
}

} // namespace zor
