// What the Visualizer builds once per level: the tile records, the decoration tree with
// the level's decals and level sprites, and the backdrops.

#include "game/presentation/Visualizer.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/texture/Texture.h"
#include "game/definitions/BeamDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/World.h"
#include "game/world/level/PatchLibraryTables.h"

#include <cmath>
#include <limits>

namespace zor::presentation {

namespace {

// Opaque white at full value in every channel, given to each decal vertex so the decal texture's
// own colours show as they are.
constexpr PackedColor White(0xFFFFFFFFu);

// Takes x and y through the matrix's x column (elements 0, 1), y column (4, 5) and translation
// (12, 13); z and w are dropped, so the result is the 2D position in the level.
fpVector2 applyToPoint(const fpMatrix4& m, float x, float y) {
    return {m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]};
}

} // namespace

void Visualizer::rebuildLevelLayers() {
    // With the count at zero, wasStale treats any record whose step is not -1 as stale, so records
    // stepped before the rebuild snap to their new state instead of sliding from where they were.
    m_updateCount = 0;
    const std::shared_ptr<Level> level = m_world.level;
    m_levelSprites.clear();
    m_decals.clear();
    // Emptied first, so a failed lookup in findDeepAirImage leaves no image from the previous
    // level.
    m_deepAirImage = TextureSetReference();
    // Without a view scale yet, the first computeViewScale on the main thread builds them.
    if (!level || level->layers.empty() || m_viewUnit <= 0.0f) {
        // Dropping the tree here means no entry is left pointing into the decals and level sprites
        // just cleared.
        m_decorations.reset();
        return;
    }
    // Without a library or a tile set, m_tiles is not rebuilt and keeps what it held before.
    if (level->library && m_assets.tiles)
        m_tiles.build(*level->library, *m_assets.tiles, resourceRegistry().definitions(), level->veinTextures,
                      m_viewUnit);
    const TileLayerGrid& main = level->mainLayer();
    // The tree covers the main layer at 40 units per tile: a 100 by 50 tile layer gives a 4000 by
    // 2000 rectangle.
    m_decorations = std::make_unique<DecorationTree>(
        fpRect(0, 0, float(main.width) * 40.0f, float(main.height) * 40.0f), m_virtualSize.y / 2);
    // The tree must exist before these two calls, because both insert into it.
    buildDecals(*level, m_virtualSize.x);
    buildLevelSprites(*level, m_virtualSize.x);
    buildBackdrops(*level);
    findDeepAirImage(*level);
}

void Visualizer::findDeepAirImage(const Level& level) {
    // Returns when deep air is not drawn, when there is no decal set, or when findTexture finds
    // the image and fills m_deepAirImage; only a missing image goes on to the warning.
    if (!drawsDeepAir(level) || !m_assets.decals || m_assets.decals->findTexture(DeepAirImage, m_deepAirImage)) return;
    // insert's second is true only when the name is new to the set, and the set is not cleared on
    // rebuild, so the warning is logged once however many levels load.
    if (m_reportedSprites.insert(DeepAirImage).second)
        LogHandler::log(LogHandler::Warning, "Visualizer",
                        std::string("The decal set has no image \"") + DeepAirImage +
                            "\": the air over deep drops is drawn as light as any");
}

// Widens each side by 0.55 of the visible size times z: with an 800 by 600 view and z 0.5, dx is
// 220 and dy 165, so the box grows by 440 across and 330 down.
fpRect Visualizer::growForDepth(const fpRect& bounds, float z) const {
    const float dx = m_visibleSize.x * 0.55f * z;
    const float dy = m_visibleSize.y * 0.55f * z;
    return {bounds.x - dx, bounds.y - dy, bounds.w + 2 * dx, bounds.h + 2 * dy};
}

void Visualizer::buildDecals(const Level& level, float virtualWidth) {
    // Without a decal set no decals are built and m_decals stays empty.
    if (!m_assets.decals) return;
    // Reserved whole first: the tree's entries point into the vector.
    m_decals.reserve(level.transformObjects.size());
    for (const PatchTransformObject& object : level.transformObjects) {
        TextureSetReference image;
        // Objects whose name has no image in the decal set are skipped without a warning.
        if (!m_assets.decals->findTexture(object.name, image)) continue;
        fpMatrix4 m = object.transform;
        // Element 14 carries the level depth; it is replaced by the converted z so the placed
        // vertices take that z.
        const float z = levelDepthToZ(m[14], virtualWidth);
        m[14] = z;
        const float w = image.rect.w, h = image.rect.h;
        const fpVector2 centre = applyToPoint(m, w / 2, h / 2);
        // Half extents of the transformed image's axis-aligned box. A quarter turn (m0 0, m4 -1,
        // m1 1, m5 0) of a 40 by 20 image gives halfX 10 and halfY 20.
        const float halfX = std::fabs(m[0]) * w / 2 + std::fabs(m[4]) * h / 2;
        const float halfY = std::fabs(m[1]) * w / 2 + std::fabs(m[5]) * h / 2;
        Decal decal;
        decal.priority = 0;  // level decals carry none
        decal.texture = image.texture;
        decal.bounds = growForDepth({centre.x - halfX, centre.y - halfY, 2 * halfX, 2 * halfY}, z);
        fpMatrix4 placed;
        m_unitMatrix.multiply(m, placed);
        const float rw = image.texture->reciprocalWidth(), rh = image.texture->reciprocalHeight();
        // Texture coordinates come from the reciprocal size: a region at x 64, 32 wide, on a
        // 256-wide texture gives u0 0.25 and u1 0.375.
        const float u0 = image.rect.x * rw, v0 = image.rect.y * rh;
        const float u1 = (image.rect.x + w) * rw, v1 = (image.rect.y + h) * rh;
        // Corner order is top-left, bottom-left, top-right, bottom-right, each with its u and v.
        const float corners[4][4] = {{0, 0, u0, v0}, {0, h, u0, v1}, {w, 0, u1, v0}, {w, h, u1, v1}};
        for (int i = 0; i < 4; ++i) {
            const float x = corners[i][0], y = corners[i][1];
            decal.quad.vertices[i] = {placed[0] * x + placed[4] * y + placed[12],
                                      placed[1] * x + placed[5] * y + placed[13],
                                      placed[2] * x + placed[6] * y + placed[14], White, corners[i][2],
                                      corners[i][3]};
        }
        m_decals.push_back(decal);
        // m_decals.back() stays valid for the tree only because the reserve above keeps push_back
        // from reallocating.
        m_decorations->insert(DrawEntry::decal(z, decal.priority, m_decals.back()), decal.bounds);
    }
}

void Visualizer::buildLevelSprites(const Level& level, float virtualWidth) {
    for (const PatchPointObject& object : level.pointObjects) {
        SpritePtr sprite = makeSprite(object.name);
        // Point objects that makeSprite cannot build are skipped.
        if (!sprite) continue;
        const float z = levelDepthToZ(object.depth, virtualWidth);
        sprite->setPosition(object.x, object.y);
        sprite->setZ(z);
        sprite->setScale(object.scaleX, object.scaleY);
        sprite->setRotation(object.angle);
        // Restarting and updating with zero time poses the sprite at its start, so computeBounds
        // measures that pose before insertion.
        sprite->restart();
        sprite->update(0.0f, false);
        // The carried value is the priority, as signed.
        const std::int32_t priority = std::int32_t(object.value);
        m_decorations->insert(DrawEntry::sprite(z, priority, *sprite), growForDepth(sprite->computeBounds(), z));
        m_levelSprites.push_back(std::move(sprite));
    }
}

void Visualizer::buildBackdrops(const Level& level) {
    // Builds a layer spanning top to bottom; a texture is created only when the description names
    // one, and vertical wrapping follows repeatDown.
    const auto backdropOf = [](const Backdrop& description, float top, float bottom) {
        BackdropLayer layer;
        layer.description = description;
        layer.top = top;
        layer.bottom = bottom;
        if (!description.texture.empty()) {
            TextureSampling sampling;
            sampling.minFilter = 1;
            sampling.magFilter = 1;
            sampling.wrapS = 1;
            sampling.wrapT = description.repeatDown ? 1 : 0;
            layer.texture = std::make_shared<Texture>(description.texture, false, sampling);
        }
        return layer;
    };
    // The level's own backdrop spans the whole float range, so it covers every height.
    const float infinity = std::numeric_limits<float>::max();
    m_defaultBackdrop = backdropOf(level.backdrop, -infinity, infinity);
    m_sliceBackdrops.clear();
    float top = 0.0f;
    for (const LevelSlice& slice : level.slices) {
        // Slices stack downward from 0 at 40 units per tile row: heights 10 and 5 give 0 to 400
        // and 400 to 600. A slice without a texture adds no layer but still moves top down.
        const float bottom = top + float(slice.height) * 40.0f;
        if (!slice.backdrop.texture.empty()) m_sliceBackdrops.push_back(backdropOf(slice.backdrop, top, bottom));
        top = bottom;
    }
}

// For each lightning stem, gathers the images stem0, stem1 and so on, stopping at the first
// missing index or at 256. Definitions that share a stem share one list, and lists already made
// stay from earlier calls.
void Visualizer::buildBeamTextureLists() {
    if (!m_assets.beams) return;
    for (const std::shared_ptr<BeamDefinition>& definition : beamRegistry().definitions()) {
        if (definition->type != BeamType::Lightning || definition->textures.empty()) continue;
        if (m_beamTextures.count(definition->textures)) continue;
        auto list = std::make_shared<BeamTextureList>();
        for (int index = 0; index < 256; ++index) {
            TextureSetReference image;
            if (!m_assets.beams->findTexture(definition->textures + std::to_string(index), image)) break;
            list->push_back(image);
        }
        m_beamTextures[definition->textures] = std::move(list);
    }
}

} // namespace zor::presentation
