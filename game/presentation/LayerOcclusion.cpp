/*
 * Answers whether nearer tile layers hide a rectangle of the view, and carries rectangles between
 * the view and a depth. The constructor lists every tile layer as an occluder with its depth
 * turned to z and a flag for the main layer. hides grows the rectangle, carries it onto each
 * occluder nearer than the asked depth, and asks covers whether every cell it spans is opaque.
 * opaqueCell reads opacity from the records' tiles by type index. The level and records are kept
 * by pointer, so they must outlive the object.
 */
#include "game/presentation/LayerOcclusion.h"

#include "game/presentation/TileLayerDrawing.h"
#include "game/presentation/TileLayerRecords.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/level/Level.h"
#include "game/world/level/PatchLibraryTables.h"

#include <cmath>

namespace zor::presentation {

namespace {

// Kept clear of every occluder's edge: rounding never lets a pixel the hidden thing covers
// fall outside the cells that hide it.
constexpr float EdgeMargin = 0.5f;

} // namespace

// Worked example: z = 1 gives s = 0.5, so with the centre at (100, 100) a world x of 140 shows at
// 120 and a width of 40 shows as 20.
fpRect shownAt(const fpRect& world, float z, fpVector2 centre) {
    const float s = 1.0f / (1.0f + z);
    return {centre.x + (world.x - centre.x) * s, centre.y + (world.y - centre.y) * s, world.w * s, world.h * s};
}

// Multiplying by 1 + z undoes shownAt exactly: with z = 1 and the centre at (100, 100), a shown x
// of 120 carries back to 140.
fpRect worldAt(const fpRect& shown, float z, fpVector2 centre) {
    const float s = 1.0f + z;
    return {centre.x + (shown.x - centre.x) * s, centre.y + (shown.y - centre.y) * s, shown.w * s, shown.h * s};
}

LayerOcclusion::LayerOcclusion(const Level& level, const TileLayerRecords& records, const fpRect& view,
                               float virtualWidth)
    : m_level(&level), m_records(&records), m_centre(view.x + view.w / 2.0f, view.y + view.h / 2.0f) {
    // With no layers or no library the occluder list stays empty, so hides answers false for every
    // rectangle.
    if (level.layers.empty() || !level.library) return;
    for (const TileLayerGrid& layer : level.layers)
        m_occluders.push_back({&layer, levelDepthToZ(layer.depth, virtualWidth), &layer == &level.mainLayer()});
}

bool LayerOcclusion::hides(const fpRect& shown, float z) const {
    // The margin grows each side by half a pixel, so a 10 x 10 rectangle at (5, 5) is tested as 11
    // x 11 at (4.5, 4.5).
    const fpRect grown(shown.x - EdgeMargin, shown.y - EdgeMargin, shown.w + 2.0f * EdgeMargin,
                       shown.h + 2.0f * EdgeMargin);
    // Only layers strictly nearer than z count, so a layer never hides itself. One layer must
    // cover the whole rectangle alone; two layers that each cover part do not hide it.
    for (const Occluder& occluder : m_occluders)
        if (occluder.z < z && covers(occluder, worldAt(grown, occluder.z, m_centre))) return true;
    return false;
}

bool LayerOcclusion::covers(const Occluder& occluder, const fpRect& world) const {
    // A cell's side in level pixels on this layer.
    const float h = 40.0f * float(occluder.layer->scale);
    // floor rather than truncation, so x = -1 falls in column -1; opaqueCell treats that column as
    // open.
    const std::int32_t column0 = std::int32_t(std::floor(world.x / h));
    const std::int32_t row0 = std::int32_t(std::floor(world.y / h));
    // The far edge's own cell is included. With x = 0, w = 80 and h = 40, columns 0 to 2 are
    // tested.
    const std::int32_t column1 = std::int32_t(std::floor((world.x + world.w) / h));
    const std::int32_t row1 = std::int32_t(std::floor((world.y + world.h) / h));
    for (std::int32_t row = row0; row <= row1; ++row)
        for (std::int32_t column = column0; column <= column1; ++column)
            if (!opaqueCell(occluder, column, row)) return false;
    return true;
}

bool LayerOcclusion::opaqueCell(const Occluder& occluder, std::int32_t column, std::int32_t row) const {
    // Cells beyond the layer (its border tiles) count as open.
    const TileLayerGrid& layer = *occluder.layer;
    // A rectangle reaching past the layer therefore is never hidden by it.
    if (!layer.contains(column, row)) return false;
    const std::int32_t cell = row * layer.width + column;
    const std::uint16_t word = occluder.main ? shownTileWord(*m_level, cell) : layer.tiles[std::size_t(cell)];
    const std::size_t type = TileWord::typeIndex(word);
    // A type index beyond the records counts as not opaque.
    return type < m_records->tiles.size() && m_records->tiles[type].opaque;
}

} // namespace zor::presentation
