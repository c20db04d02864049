/*
 * Folds a built level's whole content into one 64-bit value with StateHash, adding the size, tile
 * layers, cell grid, cell records, camera clamps, decals, sprites, markers, exits, placements,
 * typed objects and script nodes in a fixed order. Two 32-bit values are often packed into one
 * 64-bit word. Where a count goes in ahead of a list, the hash also depends on where that list
 * ends.
 */
#include "tests/support/world/LevelHash.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/world/level/Level.h"
#include "tests/support/game/StateHash.h"

namespace zor::test {

namespace {

// The count goes first so that the same entities split differently between the actor and resource
// lists do not hash alike.
void addEntities(StateHash& hash, const std::vector<PatchEntity>& entities) {
    hash.add(std::uint64_t(entities.size()));
    for (const PatchEntity& e : entities) {
        hash.add(std::uint64_t(e.id));
        // The cast through uint32 keeps a negative placement number from being sign-extended into
        // the high bits.
        hash.add(std::uint64_t(std::uint32_t(e.placementNumber)));
        hash.add(e.definitionName);
        hash.add(e.name);
        // The two flags share one word, settle in bit 0 and the quarter turn in bit 1.
        hash.add(std::uint64_t(e.settle) | std::uint64_t(e.randomQuarterTurn) << 1);
        for (float value : {e.x, e.y, e.facingX, e.facingY, e.angle, e.centreOffsetX, e.centreOffsetY}) hash.add(value);
    }
}

} // namespace

std::uint64_t levelHash(const Level& level) {
    StateHash hash;
    // Width goes in the high 32 bits and height in the low; casting each through uint32 keeps a
    // negative value from spilling into the other half.
    hash.add(std::uint64_t(std::uint32_t(level.width)) << 32 | std::uint32_t(level.height));
    hash.add(std::uint64_t(level.layers.size()));
    for (const TileLayerGrid& layer : level.layers) {
        hash.add(std::uint64_t(std::uint32_t(layer.width)) << 32 | std::uint32_t(layer.height));
        hash.add(std::uint64_t(std::uint32_t(layer.scale)));
        hash.add(layer.depth);
        // The tiles are hashed as raw bytes, two for each tile.
        hash.add(layer.tiles.data(), layer.tiles.size() * sizeof(std::uint16_t));
    }
    hash.add(std::uint64_t(std::uint32_t(level.tileMap->width())) << 32 | std::uint32_t(level.tileMap->height()));
    // The cell grid holds one byte per cell, so its size is the byte count.
    hash.add(level.tileMap->data().data(), level.tileMap->data().size());

    // The records are copied and sorted by cell, so the value follows the cells and not the order
    // the container yields them in.
    std::vector<std::pair<std::int32_t, CellRecord>> records(level.cellRecords.begin(), level.cellRecords.end());
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    hash.add(std::uint64_t(records.size()));
    for (const auto& [cell, record] : records) {
        hash.add(std::uint64_t(std::uint32_t(cell)));
        hash.add(std::uint64_t(std::uint32_t(record.tileDamageId)) << 32 | std::uint32_t(record.resourceIndex));
    }

    hash.add(std::uint64_t(level.cameraClamps.size()));
    for (const fpSegment& clamp : level.cameraClamps) {
        hash.add(clamp.start);
        hash.add(clamp.end);
    }
    for (const PatchTransformObject& decal : level.transformObjects) {
        hash.add(decal.name);
        hash.add(std::uint64_t(decal.id));
        for (float value : decal.transform.m) hash.add(value);
    }
    for (const PatchPointObject& sprite : level.pointObjects) {
        hash.add(sprite.name);
        hash.add(std::uint64_t(sprite.id) << 32 | sprite.value);
        for (float value : {sprite.x, sprite.y, sprite.depth, sprite.scaleX, sprite.scaleY, sprite.angle}) hash.add(value);
    }
    for (const auto& [name, markers] : level.markers) {
        hash.add(name);
        for (const LevelMarker& marker : markers) {
            hash.add(marker.x);
            hash.add(marker.y);
            hash.add(std::uint64_t(marker.facesRight));
        }
    }
    for (const auto& [name, exits] : level.exits)
        for (const PatchExit& exit : exits) {
            // The group's name is added once for each exit, which ties each exit to its group.
            hash.add(name);
            for (float value : {exit.x, exit.y, exit.halfSize}) hash.add(value);
            for (const std::string* text :
                 {&exit.targetLevel, &exit.targetEntry, &exit.requiredItem, &exit.useEvent, &exit.prompt})
                hash.add(*text);
            hash.add(std::uint64_t(exit.automatic));
            hash.add(std::uint64_t(exit.takenWithDown));
        }
    addEntities(hash, level.actorPlacements);
    addEntities(hash, level.resourcePlacements);
    for (const PatchTypedObject& object : level.typedObjects) {
        hash.add(object.name);
        hash.add(std::uint64_t(object.id) << 32 | std::uint32_t(object.placementNumber));
        hash.add(std::uint64_t(std::uint32_t(object.kind)));
        for (float value : {object.x, object.y, object.width, object.height}) hash.add(value);
    }
    for (const PatchGraphNode& node : level.graphNodes) {
        hash.add(std::uint64_t(node.id) << 32 | std::uint32_t(node.placementNumber));
        hash.add(node.name);
        hash.add(node.typeName);
        for (float value : {node.x, node.y, node.width, node.height}) hash.add(value);
        for (const auto& [key, value] : node.properties) {
            hash.add(key);
            // A property holds either a bool, added as 0 or 1, or a string.
            if (const bool* flag = std::get_if<bool>(&value))
                hash.add(std::uint64_t(*flag));
            else
                hash.add(std::get<std::string>(value));
        }
        for (const PatchGraphLink& link : node.links) {
            hash.add(link.slot);
            hash.add(link.secondName);
            hash.add(std::uint64_t(link.targetId) << 32 | std::uint32_t(link.placementNumber));
        }
    }
    return hash.value();
}

} // namespace zor::test
