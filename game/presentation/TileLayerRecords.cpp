/*
 * Builds the records the tile layers are drawn from. build walks the library's tile types in
 * order: it finds each type's texture rectangle in the tile set, turns it into texture
 * coordinates, and then tests it for full opacity. Through fringeSet and findOverlay it also turns
 * the type's edge and second-edge names into eight anchored pieces each. Resources and veins each
 * get one overlay centred at (20, 20), the middle of the 0 to 40 span the fringe anchors cover.
 * Every overlay quad comes from anchoredQuad, in view units relative to a cell's top-left corner.
 */
#include "game/presentation/TileLayerRecords.h"

#include "Framework/graphics/texture/OpaqueTexels.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/world/level/PatchLibraryTables.h"

#include <cmath>

namespace zor::presentation {

namespace {

// The vertex colour of every anchored quad.
constexpr PackedColor White(0xFFFFFFFFu);

struct PieceName {
    const char* suffix;
    float anchorX;
    float anchorY;
};

// Where each piece of a fringe family sits on its cell.
constexpr PieceName FringePieces[FringeSet::PieceCount] = {
    {"_n", 20, 0}, {"_w", 0, 20}, {"_e", 40, 20}, {"_s", 20, 40},
    {"_ne", 0, 0}, {"_nw", 40, 0}, {"_sw", 0, 0}, {"_se", 40, 0},
};

// Fails without a lookup on an empty name, and fails on a name the set lacks; either way `out` is
// left as it was, so a caller's default record keeps its null texture.
bool findOverlay(const TextureSet& set, const std::string& name, float anchorX, float anchorY, float viewUnit,
                 OverlayRecord& out) {
    TextureSetReference image;
    if (name.empty() || !set.findTexture(name, image)) return false;
    out.texture = image.texture;
    out.quad = anchoredQuad(image, anchorX, anchorY, viewUnit);
    return true;
}

// An empty base gives a set with present false. A non-empty base is present even if none of its
// pieces is found, and each missing piece keeps a null texture. Piece names are base plus suffix,
// so base "rock" asks for "rock_n", "rock_w" and so on.
FringeSet fringeSet(const TextureSet& set, const std::string& base, float viewUnit) {
    FringeSet fringes;
    if (base.empty()) return fringes;
    fringes.present = true;
    for (int piece = 0; piece < FringeSet::PieceCount; ++piece) {
        const PieceName& name = FringePieces[piece];
        findOverlay(set, base + name.suffix, name.anchorX, name.anchorY, viewUnit, fringes.pieces[piece]);
    }
    return fringes;
}

// The rectangle grown by the texel that linear filtering reads beyond each edge.
bool opaqueTile(const TileRecord& tile) {
    // A texture without opaque-texel data counts as not opaque.
    const OpaqueTexels* texels = tile.texture ? tile.texture->opaqueTexels() : nullptr;
    if (!texels) return false;
    const float w = float(texels->width());
    const float h = float(texels->height());
    // With a 64-texel-wide texture, left 0.25 gives floor(16) - 1 = 15 and right 0.5 gives
    // ceil(32) + 1 = 33, so texels 15 to 33 are tested across.
    return texels->opaque(int(std::floor(tile.left * w)) - 1, int(std::floor(tile.top * h)) - 1,
                          int(std::ceil(tile.right * w)) + 1, int(std::ceil(tile.bottom * h)) + 1);
}

} // namespace

// Corners are floored separately. For a 15-pixel-wide image at anchor 20, floor(12.5) = 12 and
// floor(27.5) = 27, so the quad is still 15 pixels wide. Vertices go top-left, bottom-left,
// top-right, bottom-right, with texture coordinates from the rectangle times the texture's
// reciprocal size.
Quad anchoredQuad(const TextureSetReference& image, float anchorX, float anchorY, float viewUnit) {
    const float w = image.rect.w;
    const float h = image.rect.h;
    const float x0 = std::floor(anchorX - w / 2) * viewUnit;
    const float y0 = std::floor(anchorY - h / 2) * viewUnit;
    const float x1 = std::floor(anchorX + w / 2) * viewUnit;
    const float y1 = std::floor(anchorY + h / 2) * viewUnit;
    const float rw = image.texture->reciprocalWidth();
    const float rh = image.texture->reciprocalHeight();
    const float u0 = image.rect.x * rw;
    const float v0 = image.rect.y * rh;
    const float u1 = (image.rect.x + w) * rw;
    const float v1 = (image.rect.y + h) * rh;
    Quad quad;
    quad.vertices[0] = {x0, y0, 0.0f, White, u0, v0};
    quad.vertices[1] = {x0, y1, 0.0f, White, u0, v1};
    quad.vertices[2] = {x1, y0, 0.0f, White, u1, v0};
    quad.vertices[3] = {x1, y1, 0.0f, White, u1, v1};
    return quad;
}

// Every vector is reassigned to the type count, so a type whose texture name is empty or missing
// keeps a default record: null texture, opaque false. opaqueTile runs last because it reads the
// coordinates just set.
void TileLayerRecords::build(const PatchLibraryTables& library, const TextureSet& tileTextures,
                             const std::vector<std::shared_ptr<ResourceDefinition>>& resourceDefinitions,
                             const std::vector<std::string>& veinTextures, float viewUnit) {
    const std::size_t typeCount = library.tileTypes.size();
    tiles.assign(typeCount, TileRecord());
    edgeSets.assign(typeCount, FringeSet());
    overlaySets.assign(typeCount, FringeSet());
    for (std::size_t type = 0; type < typeCount; ++type) {
        const TileType& tileType = library.tileTypes[type];
        TextureSetReference image;
        if (!tileType.texture.empty() && tileTextures.findTexture(tileType.texture, image)) {
            TileRecord& record = tiles[type];
            record.texture = image.texture;
            record.left = image.rect.x * image.texture->reciprocalWidth();
            record.top = image.rect.y * image.texture->reciprocalHeight();
            record.right = (image.rect.x + image.rect.w) * image.texture->reciprocalWidth();
            record.bottom = (image.rect.y + image.rect.h) * image.texture->reciprocalHeight();
            record.opaque = opaqueTile(record);
        }
        edgeSets[type] = fringeSet(tileTextures, tileType.edgeTexture, viewUnit);
        overlaySets[type] = fringeSet(tileTextures, tileType.secondEdgeTexture, viewUnit);
    }

    // Indexed like the definitions, each of which must be non-null. A resource that uses the vein
    // texture gets no overlay of its own and keeps a null texture.
    resources.assign(resourceDefinitions.size(), OverlayRecord());
    for (std::size_t index = 0; index < resourceDefinitions.size(); ++index) {
        const ResourceDefinition& resource = *resourceDefinitions[index];
        if (!resource.useVeinTileTexture)
            findOverlay(tileTextures, resource.tileTexture, 20, 20, viewUnit, resources[index]);
    }

    // Only found veins are kept, so an index into veins need not match the position of its name in
    // veinTextures.
    veins.clear();
    for (const std::string& name : veinTextures) {
        OverlayRecord vein;
        if (findOverlay(tileTextures, name, 20, 20, viewUnit, vein)) veins.push_back(vein);
    }
}

} // namespace zor::presentation
