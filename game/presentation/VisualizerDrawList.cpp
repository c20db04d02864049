// The world's draw list: what is in view, in painter's order, handed to the drawing of its
// kind.

#include "game/presentation/Visualizer.h"

#include "Framework/graphics/screen/Screen.h"
#include "game/definitions/EffectDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/presentation/ObjectSight.h"
#include "game/presentation/TileLayerDrawing.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/level/PatchLibraryTables.h"
#include "game/world/World.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/EffectObject.h"
#include "game/definitions/NameEnumerations.h"

#include <algorithm>
#include <cmath>

namespace zor::presentation {

namespace {


// The sprite's own depth, which is the z that its entry sorts by.
float zOf(const Sprite& sprite) { return sprite.localState().z; }

// The NPC the current quest marks on this level; null when it marks none here.
const std::string* markedNpc(const World& world) {
    // A negative or out-of-range quest index means no mark. The pointer refers to the registry's
    // definition.
    const std::vector<std::shared_ptr<QuestDefinition>>& quests = questRegistry().definitions();
    const std::int32_t index = world.progress.questIndex;
    if (!world.level || index < 0 || std::size_t(index) >= quests.size()) return nullptr;
    const QuestDefinition& quest = *quests[std::size_t(index)];
    if (quest.markerKind != QuestMarkerKind::Npc || quest.markerLevel != world.level->name) return nullptr;
    return &quest.markerTarget;
}

bool inTileDamageView(const fpVector2& p, const fpRect& view) {
    // A 20-unit margin around the view keeps the crack sprites at its edges; the far edges are
    // exclusive.
    return p.x >= view.x - 20 && p.y >= view.y - 20 && p.x < view.x + view.w + 20 && p.y < view.y + view.h + 20;
}

} // namespace

// The list is rebuilt on every frame. Each append numbers its entry with the list's size at that
// moment, so the entries that decorations push in are counted too. After the stable sort, entries
// that compare equal keep the order in which they were gathered.
void Visualizer::buildDrawList() {
    const fpRect& view = m_camera.visibleRect;
    m_drawList.clear();
    // The depths of the occlusion are those of the world perspective at zoom 1.
    const bool occluding = m_world.level && m_world.level->library && !m_world.level->layers.empty() &&
                           m_camera.zoom == 1.0f && m_tiles.tiles.size() == m_world.level->library->tileTypes.size();
    // Occlusion is worked out only when the level has a library and layers, the zoom is exactly 1,
    // and the tile table holds one entry per tile type of the library.
    m_occlusion = occluding ? LayerOcclusion(*m_world.level, m_tiles, view, Screen::currentViewport().virtualWidth)
                            : LayerOcclusion();
    const auto append = [this](DrawEntry entry) {
        entry.order = std::uint32_t(m_drawList.size());
        m_drawList.push_back(entry);
    };
    if (m_world.level) {
        const float virtualWidth = Screen::currentViewport().virtualWidth;
        for (const TileLayerGrid& layer : m_world.level->layers)
            append(DrawEntry::layer(levelDepthToZ(layer.depth, virtualWidth), layer));
        // Deep air goes in at the main layer's depth, and only when its image has a texture.
        if (m_deepAirImage.texture)
            append(DrawEntry::deepAir(levelDepthToZ(m_world.level->mainLayer().depth, virtualWidth)));
    }
    if (m_decorations) m_decorations->collect(view, m_drawList);
    for (auto& [id, record] : m_tileDamage) {
        const fpVector2 position(record.sprite->localState().x, record.sprite->localState().y);
        // The crack sprites all draw at priority 200.
        if (inTileDamageView(position, view)) append(DrawEntry::sprite(zOf(*record.sprite), 200, *record.sprite));
    }
    // The quest registry is searched only when a sign sprite exists.
    const std::string* npc = m_questSign ? markedNpc(m_world) : nullptr;
    for (auto& [id, record] : m_gameObjects) {
        if (!record.visible || !spriteShows(*record.entity)) continue;
        const GameObjectDefinition& definition = record.entity->gameObjectDefinition();
        append(DrawEntry::sprite(zOf(*record.sprite), definition.renderPriority, *record.sprite));
        // An NPC must both be in the Npcs group and bear the quest's target name. The sign is
        // moved to it and updated with no elapsed time, so the sign draws at that position with
        // the NPC's priority.
        if (npc && (definition.collisionGroup & CollisionGroup::Npcs) && definition.name == *npc) {
            const fpVector2 position = record.entity->getPosition();
            m_questSign->setPosition(position.x, position.y);
            m_questSign->update(0.0f, false);
            append(DrawEntry::sprite(zOf(*m_questSign), definition.renderPriority, *m_questSign));
        }
    }
    for (auto& [id, record] : m_beams) {
        const std::int32_t priority = record.entity->definition->renderPriority;
        append(DrawEntry::beam(priority, record));
        // The end sprite draws one priority above its beam, and only once its alpha has been
        // raised above 0; addBeam starts it at 0.
        if (record.endSprite && record.endSprite->localState().a > 0.0f)
            append(DrawEntry::sprite(zOf(*record.endSprite), priority + 1, *record.endSprite));
    }
    for (auto& [id, record] : m_effects)
        append(DrawEntry::sprite(zOf(*record.sprite), record.entity->definition->renderPriority, *record.sprite));
    std::stable_sort(m_drawList.begin(), m_drawList.end(), drawOrderLess);
}

void Visualizer::drawList(WorldQuads& quads) {
    const std::shared_ptr<Level>& level = m_world.level;
    const TileLayerView layerView{m_camera.visibleRect, Screen::currentViewport().virtualWidth, m_viewUnit};
    for (const DrawEntry& entry : m_drawList) {
        switch (entry.kind) {
        case DrawEntry::TileLayer:
            if (level && level->library)
                drawTileLayer(quads, *level, entry.asLayer(), m_tiles, layerView, &m_occlusion);
            break;
        case DrawEntry::DecalKind: quads.add(*entry.asDecal().texture, entry.asDecal().quad); break;
        case DrawEntry::SpriteKind:
            // A full batch is flushed first: a sprite's quads then fit unless it alone is larger.
            if (quads.batch().count() >= quads.batch().capacity()) quads.flushFull();
            entry.asSprite().draw(quads.batch());
            break;
        case DrawEntry::BeamKind: drawBeam(quads, entry.asBeam()); break;
        case DrawEntry::DeepAirKind: drawDeepAir(quads); break;
        }
    }
}

void Visualizer::drawDeepAir(WorldQuads& quads) {
    const Level& level = *m_world.level;
    const TileLayerView layerView{m_camera.visibleRect, Screen::currentViewport().virtualWidth, m_viewUnit};
    // The deep-air cells are found again on every draw from the visible cells of the main layer,
    // taken with a margin of 1.
    findDeepAir(level, visibleCells(level.mainLayer(), layerView.view, layerView.virtualWidth, 1, true), m_deepAir);
    const Texture& texture = *m_deepAirImage.texture;
    const fpRect& image = m_deepAirImage.rect;
    const float u0 = image.x * texture.reciprocalWidth(), u1 = (image.x + image.w) * texture.reciprocalWidth();
    const float v0 = image.y * texture.reciprocalHeight(), v1 = (image.y + image.h) * texture.reciprocalHeight();
    const float a = m_cellSize;
    const float z = levelDepthToZ(level.mainLayer().depth, layerView.virtualWidth);
    // The image's own dark, premultiplied, scaled by the share: white at the share's alpha.
    const auto tint = [](float share) {
        const auto v = std::uint8_t(std::lround(share * 255.0f));
        return PackedColor::fromChannels(v, v, v, v);
    };
    for (const DeepAirCell& cell : m_deepAir) {
        const float x0 = float(cell.column) * a, x1 = x0 + a;
        const float y0 = float(cell.row) * a, y1 = y0 + a;
        const PackedColor top = tint(cell.topShare), bottom = tint(cell.bottomShare);
        Quad& quad = quads.claim(texture);
        // The order is top-left, bottom-left, top-right, bottom-right. Each cell spans the whole
        // image, with the top pair shaded by topShare and the bottom pair by bottomShare, so the
        // shade runs down the cell.
        quad.vertices[0] = {x0, y0, z, top, u0, v0};
        quad.vertices[1] = {x0, y1, z, bottom, u0, v1};
        quad.vertices[2] = {x1, y0, z, top, u1, v0};
        quad.vertices[3] = {x1, y1, z, bottom, u1, v1};
    }
}

} // namespace zor::presentation
