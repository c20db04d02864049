/*
 * Draws the mini map: an image of one texel per tile for the window of tiles around the player,
 * built from seen tiles, resources and rock or pool bodies and shown through a texture, with
 * object icons, doors, tier lines with hit counts, destination markers and the player marker drawn
 * over it. update builds the image in four phases and keeps the view it was built for in
 * m_drawnView, and draw uploads it to the next texture only when the pixels changed, then draws
 * everything inside a scissor rectangle. World events keep the list of icon objects and a
 * pending-level flag whose handling clears the tier depths. The textures are made by draw when
 * absent and are released when the world leaves the game.
 */
#include "game/ui/ingame/WorldMapView.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Collision.h"
#include "Framework/core/math/Scalar.h"
#include "Framework/core/math/Segment.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/effects/ColorTextureFakeNearest.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/menu/MenuSprites.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ActorDefinition.h"
#include "game/definitions/NameEnumerations.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Destination.h"
#include "game/world/physics/PhysicalObject.h"

namespace zor {
namespace {

constexpr const char* SpriteSet = "Sprites/ui";
constexpr const char* CountFont = "tinylight";
// Hit-count texts for 0 to 9 are made in the constructor; others are made when first drawn.
constexpr std::int32_t CachedCounts = 10;
constexpr float DoorLift = 20.0f;     // a door's mark sits above its record's point
constexpr float TextSpace = 20.0f;    // room the tier's count needs below its line
constexpr float TexelSpread = 1.25f;  // screen pixels over which neighbouring texels blend
constexpr float Pi = 3.14159265358979f;


// Any sprite missing from the set is logged and comes back null; every user checks for null.
SpritePtr makeSprite(ISpriteManager* manager, const std::string& name) {
    SpritePtr sprite = manager ? manager->createSprite(name) : nullptr;
    if (!sprite)
        LogHandler::log(LogHandler::Warning, "Map", std::string("The sprite set '") + SpriteSet + "' has no sprite '" + name + "'");
    return sprite;
}

fpVector2 centreOf(const fpRect& rect) { return {rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f}; }

// Half-open: a point on the right or bottom edge is outside.
bool inside(const fpRect& rect, const fpVector2& point) {
    return point.x >= rect.x && point.x < rect.x + rect.w && point.y >= rect.y && point.y < rect.y + rect.h;
}

} // namespace

WorldMapView::WorldMapView(SystemComponents& gameContext, World& world)
    : m_gameContext(gameContext),
      m_sprites(gameContext.spriteManagers ? gameContext.spriteManagers->get(SpriteSet) : nullptr),
      m_world(world),
      m_pixels(std::size_t(ImageWidth) * std::size_t(ImageHeight), EmptyTexel) {
    m_destinationMarkers.max_load_factor(1.0f);
    m_iconSprites.max_load_factor(1.0f);
    m_doorSprite = makeSprite(m_sprites, "door_map");
    m_playerMarker = makeSprite(m_sprites, "player_map");
    m_borderSprite = makeSprite(m_sprites, "map_tileborder");
    const char* const tools[] = {"hits_axe", "hits_drill", "hits_punch"};
    for (std::size_t i = 0; i < m_toolSprites.size(); ++i) m_toolSprites[i] = makeSprite(m_sprites, tools[i]);
    // The border is updated once so its frame is set before its width is taken; that width is the
    // step between the pieces of a tier line.
    if (m_borderSprite) {
        m_borderSprite->update(0.0f, false);
        m_borderWidth = m_borderSprite->computeBoundsRelative().w;
    }
    if (gameContext.fontSet) {
        const auto font = gameContext.fontSet->find(CountFont);
        if (font != gameContext.fontSet->end())
            m_font = font->second.get();
        else
            LogHandler::log(LogHandler::Warning, "Map",
                            std::string("The font set has no font '") + CountFont + "': the map shows no hit counts");
    }
    for (std::int32_t count = 0; count < CachedCounts; ++count) hitCountText(count);
    // The map is made after the level's objects: those with an icon are taken from here.
    for (const auto& entry : world.gameObjects()) onEntityAdded(entry.second);
    // The level start only raises a flag; applyPendingLevel acts on it in the next update or
    // addTierDepth.
    m_connections.push_back(world.levelStarted.connect(this, [](WorldMapView* self) { self->m_levelPending = true; }));
    m_connections.push_back(world.entityAdded.connect(this, &WorldMapView::onEntityAdded));
    m_connections.push_back(world.entityRemoved.connect(this, &WorldMapView::onEntityRemoved));
    m_connections.push_back(world.leavingGame.connect(this, &WorldMapView::releaseRenderResources));
}

WorldMapView::~WorldMapView() = default;

void WorldMapView::setCellSystem(std::shared_ptr<CellSystem> cells) { m_cells = std::move(cells); }

void WorldMapView::setToolInfo(std::int32_t toolIndex, float toolValue) {
    m_toolIndex = toolIndex;
    m_toolValue = toolValue;
}

void WorldMapView::addTierDepth(float depthInTiles) {
    // Depths of a new level come after its level-built event: the old ones go first.
    applyPendingLevel();
    m_tierDepths.push_back(depthInTiles);
}

void WorldMapView::applyPendingLevel() {
    // exchange reads and clears the flag at once, so one level start clears the depths once.
    if (!m_levelPending.exchange(false)) return;
    m_tierDepths.clear();
}

void WorldMapView::onEntityAdded(Entity* entity) {
    // Only game objects whose definition names a map icon are kept.
    if (!entity || entity->type() != EntityType::GameObject) return;
    auto* object = static_cast<GameObject*>(entity);
    if (object->gameObjectDefinition().mapIcon.empty()) return;
    if (std::find(m_iconObjects.begin(), m_iconObjects.end(), object) == m_iconObjects.end())
        m_iconObjects.push_back(object);
}

// Also fired by level builds on the worker: markers of gone destinations are dropped by
// the next update instead, on the main thread.
void WorldMapView::onEntityRemoved(Entity* entity) {
    m_iconObjects.erase(std::remove(m_iconObjects.begin(), m_iconObjects.end(), entity), m_iconObjects.end());
}

void WorldMapView::createRenderResources() {
    const TextureSampling linear{1, 1, 0, 0};
    // Every texture gets the same first image, and m_uploadedPixels records it, so draw uploads
    // only after the pixels change.
    for (std::shared_ptr<Texture>& texture : m_textures) {
        texture = Texture::createDynamic(PixelFormatRGBA4444, {ImageWidth, ImageHeight}, linear);
        texture->uploadPixels(m_pixels.data());
    }
    m_uploadedPixels = m_pixels;
    m_scaling = std::make_unique<ColorTextureFakeNearest>();
}

void WorldMapView::releaseRenderResources() {
    for (std::shared_ptr<Texture>& texture : m_textures) texture.reset();
    m_scaling.reset();
    // With the textures gone, the next draw makes them anew and, with this flag set, uploads the
    // current pixels to the next one.
    m_uploadPending = true;
}

void WorldMapView::update(const UpdateRecord& record) {
    applyPendingLevel();
    // Without a level or player nothing is built and m_drawnView keeps its last view.
    if (!m_world.level || !m_world.player()) return;
    buildImage();
    // draw uses the view the image was built for.
    m_drawnView = m_view;
    // The image changes only when the window moves a whole tile or a tile is seen: an
    // upload makes the renderer wait for the frames that still read the texture.
    if (m_pixels != m_uploadedPixels) m_uploadPending = true;
    animateMarkers(record.stepLength);
}

void WorldMapView::buildImage() {
    // Phase 0 must come first: it computes the view, places markers and clears the pixels; bodies
    // paint over seen texels, so phases 2 and 3 follow 0 and 1.
    for (std::int32_t phase = 0; phase < 4; ++phase) buildImagePhase(phase);
}

void WorldMapView::buildImagePhase(std::int32_t phase) {
    if (!m_world.level || !m_world.player()) return;
    // The rows split in two halves, plus one row for a window that starts partway into a tile:
    // with 10 window rows, phases cover rows 0 to 5 and 6 to 10.
    const std::int32_t halfRows = std::int32_t(WindowTiles[1]) / 2 + 1;
    const std::int32_t allRows = std::int32_t(WindowTiles[1]) + 1;
    switch (phase) {
        case 0:
            computeView();
            placeMarkers();
            std::fill(m_pixels.begin(), m_pixels.end(), EmptyTexel);
            paintSeenRows(0, halfRows);
            break;
        case 1: paintSeenRows(halfRows, allRows); break;
        case 2: paintBodies(0, halfRows); break;
        case 3: paintBodies(halfRows, allRows); break;
        default: break;
    }
}

void WorldMapView::computeView() {
    const Level& level = *m_world.level;
    const fpVector2 centre = centreOf(m_world.player()->physicalObject.getBounds());
    const fpVector2 corner = presentation::mapWindowOrigin({float(level.width), float(level.height)},
                                                           {centre.x / TilePixels, centre.y / TilePixels});
    const float origin[2] = {corner.x, corner.y};
    View& view = m_view;
    view.originTiles = {origin[0], origin[1]};
    view.drawn = presentation::mapWindowDrawn(m_mapArea);
    // Map units per tile come from the drawn rectangle and the window's tile count, and units per
    // pixel from that and TilePixels.
    view.unitsPerTile = {view.drawn.w / WindowTiles[0], view.drawn.h / WindowTiles[1]};
    view.unitsPerPixel = {view.unitsPerTile.x / TilePixels, view.unitsPerTile.y / TilePixels};
    // An origin of 12.4 tiles gives a fraction of 0.4, the offset of the window inside the image's
    // first texel in draw.
    view.originFraction = {origin[0] - std::floor(origin[0]), origin[1] - std::floor(origin[1])};
    view.originPixels = {origin[0] * TilePixels, origin[1] * TilePixels};
    view.windowPixels = {WindowTiles[0] * TilePixels, WindowTiles[1] * TilePixels};
}

fpVector2 WorldMapView::mapPoint(const fpVector2& worldPoint, const View& view) const {
    // Turns world pixels into map units relative to the window's origin.
    return {view.drawn.x + (worldPoint.x - view.originPixels.x) * view.unitsPerPixel.x,
            view.drawn.y + (worldPoint.y - view.originPixels.y) * view.unitsPerPixel.y};
}

void WorldMapView::placeMarkers() {
    const View& view = m_view;
    const fpVector2 centre = centreOf(view.drawn);
    for (const auto& entry : m_world.destinations()) {
        auto made = m_destinationMarkers.find(entry.first);
        if (made == m_destinationMarkers.end()) {
            // After one failed creation no more markers are tried, so destinations then have none
            // and the warning is not logged every frame.
            SpritePtr sprite = m_markerMissing ? nullptr : makeSprite(m_sprites, "destination");
            m_markerMissing = !sprite;
            if (!sprite) continue;
            made = m_destinationMarkers.emplace(entry.first, std::move(sprite)).first;
        }
        Sprite* marker = made->second.get();
        const fpVector2 point = mapPoint(entry.second->getPosition(), view);
        // A destination inside the map shows the cursor frame at its point.
        if (inside(view.drawn, point)) {
            marker->setFrameByName("cursor");
            marker->setRotation(0.0f);
            marker->setPosition(point.x, point.y);
            continue;
        }
        // Outside, an arrow sits where the line from the map's centre to the point crosses the
        // edge; atan2 of the centre minus the crossing, plus Pi, points outwards, so a target
        // straight to the right gives Pi + Pi, an arrow facing right.
        marker->setFrameByName("arrow");
        fpVector2 crossing = point;
        rectIntersectsSegment(crossing, view.drawn, fpSegment(centre, point));
        marker->setPosition(crossing.x, crossing.y);
        marker->setRotation(std::atan2(centre.y - crossing.y, centre.x - crossing.x) + Pi);
    }
    // Markers of destinations no longer in the world are dropped here, on the main thread.
    for (auto it = m_destinationMarkers.begin(); it != m_destinationMarkers.end();) {
        if (m_world.destinations().count(it->first))
            ++it;
        else
            it = m_destinationMarkers.erase(it);
    }
    if (m_playerMarker) {
        const ActorObject& player = *m_world.player();
        const fpVector2 point = mapPoint(centreOf(player.physicalObject.getBounds()), view);
        m_playerMarker->setPosition(point.x, point.y);
        // The player marker is mirrored when the player faces left.
        m_playerMarker->setScale(player.facing.x >= 0.0f ? 1.0f : -1.0f, 1.0f);
        m_playerMarker->update(0.0f, false);
    }
}

std::int32_t WorldMapView::windowColumns() const {
    const float origin = m_view.originTiles.x;
    // The count of tiles the window touches: origin 3.5 with 20 tiles gives ceil(23.5) - 3 = 21,
    // capped at the image width.
    return std::min(std::int32_t(std::ceil(origin + WindowTiles[0]) - std::floor(origin)), ImageWidth);
}

std::int32_t WorldMapView::windowRows() const {
    const float origin = m_view.originTiles.y;
    return std::min(std::int32_t(std::ceil(origin + WindowTiles[1]) - std::floor(origin)), ImageHeight);
}

void WorldMapView::paintSeenRows(std::int32_t firstRow, std::int32_t endRow) {
    const Level& level = *m_world.level;
    const PersistentTileMap& seen = *level.tileMap;
    // Resources show only while the player holds at least one ResourceMapItem.
    const bool resources = hasItemAmount(ResourceMapItem, m_world.progress.items, 1);
    const TileLayerGrid* tiles = level.layers.empty() ? nullptr : &level.mainLayer();
    const std::int32_t column0 = std::int32_t(std::floor(m_view.originTiles.x));
    const std::int32_t row0 = std::int32_t(std::floor(m_view.originTiles.y));
    // Only the texels of the window's tiles inside the level are written.
    const std::int32_t left = std::max(0, -column0);
    const std::int32_t right = std::min(windowColumns(), seen.width() - column0);
    const std::int32_t top = std::max(firstRow, -row0);
    const std::int32_t bottom = std::min({endRow, windowRows(), seen.height() - row0});
    for (std::int32_t y = top; y < bottom; ++y) {
        const std::int32_t row = row0 + y;
        // The cell pointer moves along the row together with the texel pointer.
        const std::uint8_t* cell = seen.cell(column0 + left, row);
        std::uint16_t* texel = &m_pixels[std::size_t(y) * ImageWidth + std::size_t(left)];
        for (std::int32_t x = left; x < right; ++x, ++cell, ++texel) {
            // A seen tile is always painted seen; an unseen one becomes a resource texel only if
            // its main-layer tile has the 0x8000 bit and its cell record has a nonzero resource
            // index.
            if (*cell & TileBits::Seen) {
                *texel = SeenTexel;
                continue;
            }
            if (!resources || !tiles) continue;
            const std::int32_t column = column0 + x;
            if (!tiles->contains(column, row) || !(tiles->at(column, row) & 0x8000u)) continue;
            const auto record = level.cellRecords.find(level.cellIndex(column, row));
            if (record != level.cellRecords.end() && record->second.resourceIndex != 0) *texel = ResourceTexel;
        }
    }
}

void WorldMapView::paintBodies(std::int32_t firstRow, std::int32_t endRow) {
    // Without a cell system the image has no bodies.
    if (!m_cells) return;
    const std::int32_t column0 = std::int32_t(std::floor(m_view.originTiles.x));
    const std::int32_t row0 = std::int32_t(std::floor(m_view.originTiles.y));
    const std::int32_t columns = windowColumns();
    const std::int32_t rows = std::min(endRow, windowRows());
    if (rows <= firstRow) return;
    // The query covers the phase's rows in world pixels, so each phase finds only the bodies that
    // can touch its rows.
    const fpRect half(float(column0) * TilePixels, float(row0 + firstRow) * TilePixels,
                      float(columns) * TilePixels, float(rows - firstRow) * TilePixels);
    m_bodies.clear();
    m_cells->query(m_bodies, half, CollisionGroup::Rocks | CollisionGroup::Pools);
    for (const CellObject* listed : m_bodies) {
        const fpRect bounds = listed->getBounds();
        // A body's bounds are widened to whole tiles and clipped to the window and the phase's
        // rows.
        const std::int32_t left = std::max(std::int32_t(std::floor(bounds.x / TilePixels)) - column0, 0);
        const std::int32_t right =
            std::min(std::int32_t(std::ceil((bounds.x + bounds.w) / TilePixels)) - column0, columns);
        const std::int32_t top = std::max(std::int32_t(std::floor(bounds.y / TilePixels)) - row0, firstRow);
        const std::int32_t bottom = std::min(std::int32_t(std::ceil((bounds.y + bounds.h) / TilePixels)) - row0, rows);
        if (left >= right || top >= bottom) continue;
        // Rocks blank every texel they cover; a pool changes only seen texels, to acid when its
        // owner is an actor with acid damage, to water otherwise.
        std::uint16_t from = SeenTexel;
        std::uint16_t to = EmptyTexel;
        if (!(listed->group & CollisionGroup::Rocks)) {
            const auto* body = static_cast<const PhysicalBody*>(listed);
            const Entity* owner = body->owner ? body->owner->ownerEntity : nullptr;
            const auto* actor = dynamic_cast<const ActorObject*>(owner);
            to = actor && actor->definition().acidDamage.amount > 0.0f ? AcidTexel : WaterTexel;
        }
        for (std::int32_t y = top; y < bottom; ++y) {
            std::uint16_t* texel = &m_pixels[std::size_t(y) * ImageWidth];
            for (std::int32_t x = left; x < right; ++x) {
                if (to == EmptyTexel || texel[x] == from) texel[x] = to;
            }
        }
    }
}

void WorldMapView::animateMarkers(float step) {
    for (auto& entry : m_destinationMarkers) {
        const auto found = m_world.destinations().find(entry.first);
        if (found == m_world.destinations().end()) continue;
        const Destination& destination = *found->second;
        Sprite& marker = *entry.second;
        // The appear timer is (remainingTime, secondTime), the vanish timer (countdown, value).
        float appear = destination.secondTime > 0.0f ? destination.remainingTime / (destination.secondTime * 0.5f) : 1.0f;
        appear = std::max(appear, 0.0f);
        float scale = 1.0f;
        float alpha = std::min(appear, 1.0f);
        // Vanishing overrides it: countdown over value 1 gives scale 7 and alpha 0, and 0.5 gives
        // scale 4 and alpha 1.
        if (destination.countdown > 0.0f && destination.value > 0.0f) {
            const float c = destination.countdown / destination.value;
            scale = 1.0f + 6.0f * c;
            alpha = clamp01(2.0f * (1.0f - c));
        }
        marker.setVisible(destination.shown);
        marker.setScale(scale, scale);
        marker.setColor(1.0f, 1.0f, 1.0f, alpha);
        marker.update(step, false);
    }
}

bool WorldMapView::seenInWindow(const fpVector2& worldPoint, const View& view) const {
    // The window in world pixels; a point must lie inside it and on a seen tile.
    const fpRect window(view.originPixels.x, view.originPixels.y, view.windowPixels.x, view.windowPixels.y);
    if (!inside(window, worldPoint)) return false;
    const std::int32_t column = std::int32_t(std::floor(worldPoint.x / TilePixels));
    const std::int32_t row = std::int32_t(std::floor(worldPoint.y / TilePixels));
    return m_world.level->tileMap->get(column, row, 0) & TileBits::Seen;
}

void WorldMapView::drawSprite(Sprite& sprite, const fpVector2& at) {
    sprite.setPosition(at.x, at.y);
    sprite.update(0.0f, false);
    sprite.draw(*m_gameContext.quadBatch);
}

std::int32_t WorldMapView::tierLinePieces(float lineLength, float frameWidth) {
    // Zero, negative, NaN or infinite lengths give no pieces; 500 long with 64-wide pieces gives
    // ceil(7.8) = 8.
    if (!(frameWidth > 0.0f) || !(lineLength > 0.0f) || !std::isfinite(lineLength)) return 0;
    return std::int32_t(std::ceil(lineLength / frameWidth));
}

std::int32_t WorldMapView::tierHitCount(float depthInTiles) const {
    if (!m_world.level) return 1;
    // Hardness plus 3 minus the tool value, truncated and at least 1: hardness 2 and tool 1.5 give
    // 3.
    const float hits = float(m_world.level->tileHardness(depthInTiles)) + 3.0f - m_toolValue;
    return std::max(std::int32_t(hits), 1);
}

const TextMesh* WorldMapView::hitCountText(std::int32_t count) {
    if (!m_font) return nullptr;
    // Each count's text is made once and kept; "x" and the count, in a box 30 wide anchored west.
    TextMeshPtr& text = m_hitCountTexts[count];
    if (!text)
        text = Font::buildTextMesh(*m_font, "x" + std::to_string(count), fpRect(0.0f, 0.0f, 30.0f, float(m_font->lineHeight)),
                                   CompassAnchor::West);
    return text.get();
}

Sprite* WorldMapView::iconSprite(const std::string& reference) {
    auto found = m_iconSprites.find(reference);
    // A missing sprite is stored as null too, so it is logged once and then skipped.
    if (found == m_iconSprites.end())
        found = m_iconSprites.emplace(reference, makeSprite(m_sprites, spriteNameOfReference(reference))).first;
    return found->second.get();
}

Sprite* WorldMapView::destinationMarker(std::int32_t destinationId) const {
    const auto found = m_destinationMarkers.find(destinationId);
    return found == m_destinationMarkers.end() ? nullptr : found->second.get();
}

void WorldMapView::drawTierLines(const View& view) {
    const Level& level = *m_world.level;
    QuadBatch& batch = *m_gameContext.quadBatch;
    for (const float depth : m_tierDepths) {
        if (depth <= 0.0f) continue;
        // Depths are in tiles; lines outside the drawn rectangle are skipped.
        const float y = view.drawn.y + (depth * TilePixels - view.originPixels.y) * view.unitsPerPixel.y;
        if (y < view.drawn.y || y > view.drawn.y + view.drawn.h) continue;
        if (m_borderSprite) {
            const std::int32_t pieces =
                tierLinePieces(view.unitsPerPixel.x * float(level.width) * TilePixels, m_borderWidth);
            const float x0 = view.drawn.x - view.originPixels.x * view.unitsPerPixel.x;
            for (std::int32_t i = 0; i < pieces; ++i) drawSprite(*m_borderSprite, {x0 + float(i) * m_borderWidth, y});
        }
        // The count is drawn only with TextSpace left below the line.
        if (y + TextSpace > view.drawn.y + view.drawn.h) continue;
        const TextMesh* text = hitCountText(tierHitCount(depth));
        // Tool indices 1 to 3 pick the axe, drill and punch sprites; any other shows the text
        // alone, 20 right of the map's edge and 5 below the line.
        Sprite* tool = m_toolIndex >= 1 && m_toolIndex <= 3 ? m_toolSprites[std::size_t(m_toolIndex - 1)].get() : nullptr;
        fpVector2 textAt(view.drawn.x + 20.0f, y + 5.0f);
        if (tool) {
            drawSprite(*tool, {view.drawn.x, y});
            const fpRect bounds = tool->computeBoundsRelative();
            const float lineHeight = m_font ? float(m_font->lineHeight) : 0.0f;
            // The text follows the tool's right edge, centred on its height.
            textAt = {view.drawn.x + bounds.x + bounds.w, y + bounds.y + (bounds.h - lineHeight) / 2.0f};
        }
        if (text) text->draw(batch, PackedColor(0xFFFFFFFFu), fpMatrix4::translation(textAt.x, textAt.y, 0.0f));
    }
}

void WorldMapView::draw() {
    if (!m_world.level || !m_world.player()) return;
    if (!m_textures[0]) createRenderResources();
    if (m_uploadPending) {
        // Each upload goes to the next texture, leaving the one earlier frames read untouched.
        m_textureIndex = (m_textureIndex + 1) % std::int32_t(m_textures.size());
        m_textures[std::size_t(m_textureIndex)]->uploadPixels(m_pixels.data());
        m_uploadedPixels = m_pixels;
        m_uploadPending = false;
    }
    const std::shared_ptr<Texture>& texture = m_textures[std::size_t(m_textureIndex)];
    const View& view = m_drawnView;
    QuadBatch& batch = *m_gameContext.quadBatch;
    // Quads queued before the map are drawn before the scissor clips anything.
    batch.flush(0);
    const iRect window = Screen::toWindowRect(view.drawn);
    // A negative size becomes zero.
    glScissor(window.x, window.y, std::max(window.w, 0), std::max(window.h, 0));
    glEnable(GL_SCISSOR_TEST);

    // The image: texel (0, 0) is the window's first whole tile, so the window starts at
    // the origin's fraction inside it.
    const float pixelsPerTexel = Screen::currentViewport().scale * view.unitsPerTile.x / TexelSpread;
    m_scaling->filterInfo[0] = texture->reciprocalWidth();
    m_scaling->filterInfo[1] = texture->reciprocalHeight();
    m_scaling->filterInfo[2] = pixelsPerTexel;
    m_scaling->filterInfo[3] = Screen::currentViewport().scale * view.unitsPerTile.y / TexelSpread;
    batch.currentEffect = m_scaling.get();
    // The source starts at the origin's fraction in texels and spans the window's tiles, each
    // texel scaled to one tile's units.
    const fpRect source(view.originFraction.x, view.originFraction.y, WindowTiles[0], WindowTiles[1]);
    batch.drawRegion(*texture, {view.drawn.x, view.drawn.y}, source, PackedColor(0xFFFFFFFFu), 0, 0.0f, {0.0f, 0.0f},
                     view.unitsPerTile, 0, 0.0f);
    batch.flush(0);
    batch.currentEffect = &batch.defaultEffect();

    for (GameObject* object : m_iconObjects) {
        // Invisible objects, and those outside the window or on unseen tiles, get no icon.
        if (!object->visible) continue;
        // An object without a body stands at its position.
        const fpVector2 centre = object->physicalObject.bodies().empty() ? object->getPosition()
                                                                          : centreOf(object->physicalObject.getBounds());
        if (!seenInWindow(centre, view)) continue;
        if (Sprite* icon = iconSprite(object->gameObjectDefinition().mapIcon)) drawSprite(*icon, mapPoint(centre, view));
    }
    if (m_doorSprite) {
        for (const auto& named : m_world.level->exits) {
            for (const PatchExit& exit : named.second) {
                const fpVector2 point(exit.x, exit.y - DoorLift);
                if (!seenInWindow(point, view)) continue;
                // A door that needs an item shows only while the player holds it.
                if (!exit.requiredItem.empty() && !hasItemAmount(exit.requiredItem, m_world.progress.items, 1)) continue;
                drawSprite(*m_doorSprite, mapPoint(point, view));
            }
        }
    }
    drawTierLines(view);
    // Markers and the player are drawn last, over everything else.
    for (const auto& entry : m_destinationMarkers) entry.second->draw(batch);
    if (m_playerMarker) m_playerMarker->draw(batch);

    batch.flush(0);
    glDisable(GL_SCISSOR_TEST);
    // The transform and effect go back to their defaults for the drawing after the map.
    batch.setTransform(fpMatrix4::identity());
    batch.currentEffect = &batch.defaultEffect();
}

} // namespace zor
