/*
 * Turns a level's tile layers into textured quads gathered in WorldQuads. drawTileLayer walks the
 * cells that visibleCells gives for the layer's depth. It picks each cell's word: the shown word
 * on the main layer, the stored word on the others, and a border tile beyond the grid. It drops
 * cells with no textured record or hidden by nearer layers, and writes a quad at the layer's z
 * with the word's orientation applied. For the main layer it then adds three fringe passes and the
 * resource overlays over cell ranges clamped to the grid. isCellRevealed and shownTileWord decide
 * what an unexplored cell shows here and in LayerOcclusion.
 */
#include "game/presentation/TileLayerDrawing.h"

#include "game/presentation/LayerOcclusion.h"
#include "game/presentation/TileLayerRecords.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/SharedConstants.h"
#include "game/world/level/Level.h"
#include "game/world/level/PatchLibraryTables.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zor::presentation {

namespace {

constexpr PackedColor White(0xFFFFFFFFu);

// A cell outside the tile map's data reads as no flags, so isCellRevealed falls through to the
// tile word.
std::uint8_t gridFlags(const Level& level, std::int32_t cell) {
    const std::vector<std::uint8_t>& grid = level.tileMap->data();
    return cell >= 0 && std::size_t(cell) < grid.size() ? grid[std::size_t(cell)] : 0;
}

// Returns null for a type index past the library's types. hiddenType and weightOf treat null as
// not hidden with weight 0.
const TileType* typeOf(const Level& level, std::uint16_t word) {
    const std::vector<TileType>& types = level.library->tileTypes;
    const std::size_t index = TileWord::typeIndex(word);
    return index < types.size() ? &types[index] : nullptr;
}

// Flag bit 0 of a tile type: its unexplored cells are hidden, and it takes part in the
// fringe rules with its first number as weight.
bool hiddenType(const TileType* type) { return type && (type->flags & 0x01) != 0; }
std::int32_t weightOf(const TileType* type) { return type ? type->requiredTier : 0; }

// The tile list drawn outside a layer: the named set, the patch library's default list for an empty
// one; an empty result draws nothing.
const std::vector<std::uint16_t>& borderTiles(const Level& level, const std::string& setName) {
    const std::vector<std::uint16_t>& tiles = level.library->findTileSet(setName).tiles;
    return tiles.empty() ? defaultTileList : tiles;
}

// Other layers are chosen by their depth truncated to an integer. A depth of 1.7 picks the
// midground. 0 picks the foreground, and every other value, negative ones included, picks the
// background.
const std::string& borderSetName(const Level& level, const TileLayerGrid& layer, bool mainLayer) {
    if (mainLayer) return level.fillers.borders;
    switch (std::int32_t(layer.depth)) {
    case 0: return level.fillers.foreground;
    case 1: return level.fillers.midground;
    default: return level.fillers.background;
    }
}

// This relies on the vertex order drawTileLayer writes: 0 is top-left, 1 bottom-left, 2 top-right
// and 3 bottom-right. Mirroring in x swaps u between the left and right corners, and mirroring in
// y swaps v between the top and bottom ones. The quarter turn runs after both mirrors: corners 0,
// 1, 3 and 2 each take the texture coordinate of the next one in that round.
void applyOrientation(Quad& quad, std::uint16_t word) {
    Vertex* v = quad.vertices;
    if (word & TileWord::MirrorX) {
        std::swap(v[0].u, v[2].u);
        std::swap(v[1].u, v[3].u);
    }
    if (word & TileWord::MirrorY) {
        std::swap(v[0].v, v[1].v);
        std::swap(v[2].v, v[3].v);
    }
    if (word & TileWord::QuarterTurn) {
        const float u0 = v[0].u, v0 = v[0].v;
        v[0].u = v[1].u, v[0].v = v[1].v;
        v[1].u = v[3].u, v[1].v = v[3].v;
        v[3].u = v[2].u, v[3].v = v[2].v;
        v[2].u = u0, v[2].v = v0;
    }
}

// The piece's quad is prepared relative to a cell's corner; the copy is moved to the cell at (x,
// y).
void drawPiece(WorldQuads& quads, const OverlayRecord& piece, float x, float y) {
    Quad& quad = quads.claim(*piece.texture);
    quad = piece.quad;
    for (Vertex& vertex : quad.vertices) {
        vertex.x += x;
        vertex.y += y;
    }
}

// The cell tests of the three fringe passes, over the main layer.
class FringeRules {
public:
    // Reads the main layer only. type indexes its tiles unchecked, so callers pass only cells
    // inside the grid.
    explicit FringeRules(const Level& level) : m_level(level), m_layer(level.mainLayer()) {}

    const TileType* type(std::int32_t cell) const { return typeOf(m_level, m_layer.tiles[std::size_t(cell)]); }
    bool revealed(std::int32_t cell) const { return isCellRevealed(m_level, cell); }
    // Heavy and light split the revealed cells of hidden types by weight: above 0 is heavy, 0 or
    // below is light.
    bool heavy(std::int32_t cell) const {
        const TileType* t = type(cell);
        return revealed(cell) && hiddenType(t) && weightOf(t) > 0;
    }
    bool light(std::int32_t cell) const {
        const TileType* t = type(cell);
        return revealed(cell) && hiddenType(t) && weightOf(t) <= 0;
    }
    // Overlaid cells have a second edge texture. plainHeavy is a heavy cell without one, which is
    // what the overlay pass edges against.
    bool overlaid(std::int32_t cell) const {
        const TileType* t = type(cell);
        return revealed(cell) && t && !t->secondEdgeTexture.empty();
    }
    bool plainHeavy(std::int32_t cell) const {
        const TileType* t = type(cell);
        return revealed(cell) && t && t->secondEdgeTexture.empty() && hiddenType(t) && weightOf(t) > 0;
    }

private:
    const Level& m_level;
    const TileLayerGrid& m_layer;
};

// For each cell in the range that passes drawn, this looks up the fringe set by the cell's type.
// It tests the four edge neighbours with edge and the two upper diagonals with corner, guarding
// the grid's borders so that a row-0 cell never has an up piece. Corner pieces need both their
// edge and their diagonal.
template <class Drawn, class Edge, class Corner>
void fringePass(WorldQuads& quads, const Level& level, const std::vector<FringeSet>& sets, const CellRect& cells,
                float cellSize, Drawn drawn, Edge edge, Corner corner) {
    const TileLayerGrid& layer = level.mainLayer();
    const std::int32_t width = layer.width;
    const std::int32_t height = layer.height;
    for (std::int32_t k = cells.row; k < cells.row + cells.rows; ++k) {
        for (std::int32_t i = cells.column; i < cells.column + cells.columns; ++i) {
            // The range must lie inside the grid, as the callers' clamped ranges do, because c
            // indexes the tiles unchecked.
            const std::int32_t c = k * width + i;
            if (!drawn(c)) continue;
            const std::size_t type = TileWord::typeIndex(layer.tiles[std::size_t(c)]);
            // A type with no present set gets no fringe.
            if (type >= sets.size() || !sets[type].present) continue;
            const bool up = k > 0 && edge(c - width);
            const bool left = i > 0 && edge(c - 1);
            const bool right = i < width - 1 && edge(c + 1);
            const bool down = k < height - 1 && edge(c + width);
            const bool upLeft = i > 0 && k > 0 && corner(c - width - 1);
            const bool upRight = k > 0 && i < width - 1 && corner(c - width + 1);
            const bool shown[FringeSet::PieceCount] = {up, left, right, down,
                                                       up && upLeft, up && upRight, left && upLeft, right && upRight};
            for (int piece = 0; piece < FringeSet::PieceCount; ++piece) {
                const OverlayRecord& record = sets[type].pieces[std::size_t(piece)];
                if (shown[piece] && record.texture) drawPiece(quads, record, float(i) * cellSize, float(k) * cellSize);
            }
        }
    }
}

// The three passes run in this order. First, overlaid cells get overlay edges toward plain heavy
// neighbours. Second, heavy cells get edges toward unrevealed neighbours. Third, light cells get
// edges toward every neighbour that is not light.
void drawFringes(WorldQuads& quads, const Level& level, const TileLayerRecords& records, const CellRect& cells,
                 float cellSize) {
    const FringeRules rules(level);
    fringePass(quads, level, records.overlaySets, cells, cellSize,
               [&](std::int32_t c) { return rules.overlaid(c); }, [&](std::int32_t n) { return rules.plainHeavy(n); },
               [&](std::int32_t n) { return rules.overlaid(n); });
    fringePass(quads, level, records.edgeSets, cells, cellSize, [&](std::int32_t c) { return rules.heavy(c); },
               [&](std::int32_t n) { return !rules.revealed(n); }, [&](std::int32_t n) { return rules.heavy(n); });
    fringePass(quads, level, records.edgeSets, cells, cellSize, [&](std::int32_t c) { return rules.light(c); },
               [&](std::int32_t n) { return !rules.light(n); }, [&](std::int32_t n) { return rules.light(n); });
}

void drawResources(WorldQuads& quads, const Level& level, const TileLayerRecords& records, const CellRect& cells,
                   float cellSize) {
    const TileLayerGrid& layer = level.mainLayer();
    for (std::int32_t k = cells.row; k < cells.row + cells.rows; ++k) {
        for (std::int32_t i = cells.column; i < cells.column + cells.columns; ++i) {
            const std::int32_t c = k * layer.width + i;
            // Only cells whose word carries HasCellRecord are looked up in the level's cell
            // records.
            if (!(layer.tiles[std::size_t(c)] & TileWord::HasCellRecord)) continue;
            const auto found = level.cellRecords.find(c);
            if (found == level.cellRecords.end() || found->second.resourceIndex == 0) continue;
            // A resource number beyond the records (a changed registry) shows nothing.
            const std::size_t resource = std::size_t(std::uint32_t(found->second.resourceIndex) - 1u);
            if (resource >= records.resources.size()) continue;
            const OverlayRecord* overlay = &records.resources[resource];
            // A resource record without a texture takes one of the veins, picked by veinHash, so a
            // given cell always shows the same vein.
            if (!overlay->texture) {
                if (records.veins.empty()) continue;
                overlay = &records.veins[veinHash(std::uint32_t(i), std::uint32_t(k)) % records.veins.size()];
            }
            drawPiece(quads, *overlay, float(i) * cellSize, float(k) * cellSize);
        }
    }
}

} // namespace

CellRect visibleCells(const TileLayerGrid& layer, const fpRect& view, float virtualWidth, std::int32_t margin,
                      bool clamp) {
    const float z = levelDepthToZ(layer.depth, virtualWidth);
    // e widens the view on each side by a share of its size for deeper layers. At z = 0, e = 0 and
    // the range is just the view's cells.
    const float e = (z + 1.0f) * z / 2.0f;
    const float h = 40.0f * float(layer.scale);
    std::int32_t firstColumn = std::int32_t(std::floor((view.x - view.w * e) / h)) - margin;
    // The last column and row are exclusive, hence + 1. Worked example: z = 1 gives e = 1, so a
    // view at x 0, width 320 with 40-pixel cells spans columns -8 up to 17.
    std::int32_t lastColumn = std::int32_t(std::floor((view.x + view.w * (e + 1.0f)) / h)) + margin + 1;
    std::int32_t firstRow = std::int32_t(std::floor((view.y - view.h * e) / h)) - margin;
    std::int32_t lastRow = std::int32_t(std::floor((view.y + view.h * (e + 1.0f)) / h)) + margin + 1;
    // Clamping keeps both ends within 0 to the layer's size. The min and abs below keep a reversed
    // range from giving a negative count.
    if (clamp) {
        firstColumn = std::min(std::max(firstColumn, 0), layer.width);
        lastColumn = std::min(std::max(lastColumn, 0), layer.width);
        firstRow = std::min(std::max(firstRow, 0), layer.height);
        lastRow = std::min(std::max(lastRow, 0), layer.height);
    }
    return {std::min(firstColumn, lastColumn), std::min(firstRow, lastRow), std::abs(lastColumn - firstColumn),
            std::abs(lastRow - firstRow)};
}

bool isCellRevealed(const Level& level, std::int32_t cell) {
    const std::uint8_t flags = gridFlags(level, cell);
    // A Solid cell counts as revealed even when Seen is also set. Otherwise Seen makes it
    // unrevealed, and failing both, the word's NotPresent bit decides.
    if (flags & TileBits::Solid) return true;
    if (flags & TileBits::Seen) return false;
    // The tiles are indexed unchecked here, so the cell must lie inside the main layer.
    return (level.mainLayer().tiles[std::size_t(cell)] & TileWord::NotPresent) != 0;
}

std::uint16_t shownTileWord(const Level& level, std::int32_t cell) {
    const std::uint16_t word = level.mainLayer().tiles[std::size_t(cell)];
    if (isCellRevealed(level, cell)) return word;
    // An unrevealed cell of a hidden type shows as word 0. An unrevealed cell of any other type
    // shows its own word.
    return hiddenType(typeOf(level, word)) ? 0 : word;
}

// Mixes column and row so that each cell gets a fixed value, the same on every frame.
std::uint32_t veinHash(std::uint32_t column, std::uint32_t row) {
    const std::uint32_t a = column + 0x9E3779B9u;
    return a ^ (row + 0x9E3779B9u + (a << 6) + (a >> 2));
}

void drawTileLayer(WorldQuads& quads, const Level& level, const TileLayerGrid& layer,
                   const TileLayerRecords& records, const TileLayerView& view, const LayerOcclusion* occlusion) {
    const bool mainLayer = &layer == &level.mainLayer();
    const bool shown = mainLayer;  // the main layer hides unexplored cells
    // Borders are always drawn beyond the other layers, and beyond the main layer only when
    // bordersDontClampCamera is set.
    const bool bordered = !mainLayer || level.bordersDontClampCamera;
    const std::vector<std::uint16_t>* border = bordered ? &borderTiles(level, borderSetName(level, layer, mainLayer))
                                                        : nullptr;
    const float z = levelDepthToZ(layer.depth, view.virtualWidth);
    // s is a cell's side in draw units. cellPixels below is the same side in level pixels, which
    // the occlusion test works in.
    const float s = float(layer.scale) * 40.0f * view.viewUnit;
    const CellRect cells = visibleCells(layer, view.view, view.virtualWidth, 0, false);
    const float cellPixels = float(layer.scale) * 40.0f;
    // Only layers behind the game plane (z > 0) are tested, so nearer layers are always drawn.
    const bool culled = occlusion && z > 0.0f;
    for (std::int32_t row = cells.row; row < cells.row + cells.rows; ++row) {
        for (std::int32_t column = cells.column; column < cells.column + cells.columns; ++column) {
            const std::uint32_t index = std::uint32_t(row) * std::uint32_t(layer.width) + std::uint32_t(column);
            std::uint16_t word = 0;
            // The unsigned compare also sends negative columns and rows to the border branch.
            // Outside the grid, index serves only to pick a border tile, by index modulo the
            // list's size.
            if (std::uint32_t(column) < std::uint32_t(layer.width) && std::uint32_t(row) < std::uint32_t(layer.height))
                word = shown ? shownTileWord(level, std::int32_t(index)) : layer.tiles[index];
            else if (border && !border->empty())
                word = (*border)[index % border->size()];
            else if (border)
                continue;
            const std::size_t type = TileWord::typeIndex(word);
            if (type >= records.tiles.size() || !records.tiles[type].texture) continue;
            const TileRecord& tile = records.tiles[type];
            if (culled) {
                const fpRect world(float(column) * cellPixels, float(row) * cellPixels, cellPixels, cellPixels);
                // The cell's world rectangle is carried to where it shows in the view, which is
                // the frame hides expects.
                if (occlusion->hides(shownAt(world, z, occlusion->centre()), z)) continue;
            }
            const float x0 = float(column) * s, y0 = float(row) * s;
            const float x1 = float(column + 1) * s, y1 = float(row + 1) * s;
            Quad& quad = quads.claim(*tile.texture);
            // The corner order (0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right) is the one
            // applyOrientation swaps by.
            quad.vertices[0] = {x0, y0, z, White, tile.left, tile.top};
            quad.vertices[1] = {x0, y1, z, White, tile.left, tile.bottom};
            quad.vertices[2] = {x1, y0, z, White, tile.right, tile.top};
            quad.vertices[3] = {x1, y1, z, White, tile.right, tile.bottom};
            applyOrientation(quad, word);
        }
    }
    if (!mainLayer) return;
    const float cellSize = 40.0f * view.viewUnit;
    // Fringes use a one-cell margin, so pieces from cells just outside the view that overhang into
    // it are still drawn. Clamping keeps every cell inside the grid, as FringeRules needs.
    drawFringes(quads, level, records, visibleCells(layer, view.view, view.virtualWidth, 1, true), cellSize);
    drawResources(quads, level, records, visibleCells(layer, view.view, view.virtualWidth, 0, true), cellSize);
}

} // namespace zor::presentation
