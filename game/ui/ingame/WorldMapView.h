#pragma once
// The small map of the inventory screen: a window of 31 x 45 tiles around the player,
// clamped to the level (centred when the level is smaller), painted texel per tile into a
// 32 x 64 RGBA4444 image: seen tiles, resources (with a "minimap_resources"), water and
// acid pools over seen tiles, falling rocks cut out. Over the image go the objects with a
// map icon, the doors, the lines where the resource tiers begin with the current tool's
// hit count, the quest destinations (an arrow on the border for one outside) and the
// player.
//
// The image is rebuilt on every update and handed to the next of three dynamic textures
// when it is next drawn, so the one drawn is never the one being written; drawing uses
// the view of the last build so markers and image agree. Updates touch no GL: textures
// and the scaling effect are made by the first draw and released when the game is left.
// Main thread, but for the level-built listener, which only marks the tier depths stale.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/graphics/text/TextMesh.h"
#include "game/presentation/MapWindow.h"

namespace zor {

class CellObject;
class CellSystem;
class ColorTextureFakeNearest;
class Entity;
class Font;
class GameObject;
class ISpriteManager;
class SystemComponents;
class Texture;
class World;
struct UpdateRecord;

class WorldMapView {
public:
    static constexpr float WindowTiles[2] = {presentation::MapWindowCells[0], presentation::MapWindowCells[1]};
    static constexpr std::int32_t ImageWidth = 32;
    static constexpr std::int32_t ImageHeight = 64;
    static constexpr float TilePixels = 40.0f;
    // RGBA4444 texels.
    static constexpr std::uint16_t SeenTexel = 0xFEB7;
    static constexpr std::uint16_t ResourceTexel = 0xF5D7;
    static constexpr std::uint16_t AcidTexel = 0x4E47;
    static constexpr std::uint16_t WaterTexel = 0x6BA7;
    static constexpr std::uint16_t EmptyTexel = 0;
    static constexpr const char* ResourceMapItem = "minimap_resources";

    // Where the window lies and how it is drawn into the map area.
    struct View {
        fpVector2 originTiles;     // top-left tile of the window (whole tiles but for clamping)
        fpRect drawn;              // screen units
        fpVector2 unitsPerTile;
        fpVector2 unitsPerPixel;   // per world pixel
        fpVector2 originFraction;  // originTiles modulo 1
        fpVector2 originPixels;
        fpVector2 windowPixels;
    };

    WorldMapView(SystemComponents& gameContext, World& world);
    ~WorldMapView();
    WorldMapView(const WorldMapView&) = delete;
    WorldMapView& operator=(const WorldMapView&) = delete;

    // The level's broadphase, whose rocks and pools the image shows; null shows none.
    void setCellSystem(std::shared_ptr<CellSystem> cells);
    // The current tool (1-based: axe, drill, punch; 0 none) and how much it takes off a
    // tile's hardness.
    void setToolInfo(std::int32_t toolIndex, float toolValue);
    // A depth in tiles where a resource tier begins; given while a level is built.
    void addTierDepth(float depthInTiles);
    // Screen units the map is fitted into, given every update.
    void setMapArea(const fpRect& area) { m_mapArea = area; }

    // Only while the World has a level (and a player): builds the image and animates the
    // destination markers.
    void update(const UpdateRecord& record);
    // The draw hook of the screen's map item.
    void draw();

    // The image without the upload, phase by phase (0 to 3), as update runs it.
    void buildImagePhase(std::int32_t phase);
    void buildImage();

    const std::vector<std::uint16_t>& pixels() const { return m_pixels; }
    const View& view() const { return m_view; }
    const View& drawnView() const { return m_drawnView; }
    const std::vector<float>& tierDepths() const { return m_tierDepths; }
    // The marker of a destination entity, once it has been seen.
    Sprite* destinationMarker(std::int32_t destinationId) const;
    Sprite* playerMarker() const { return m_playerMarker.get(); }
    // How many border frames of the width cover a tier line of the length: none for a
    // frame without width, which would never cover it.
    static std::int32_t tierLinePieces(float lineLength, float frameWidth);
    // The hit count shown beside the tier line at the depth.
    std::int32_t tierHitCount(float depthInTiles) const;
    const std::vector<GameObject*>& iconObjects() const { return m_iconObjects; }
    bool hasTextures() const { return m_textures[0] != nullptr; }
    std::int32_t textureIndex() const { return m_textureIndex; }

private:
    void createRenderResources();
    void releaseRenderResources();
    void applyPendingLevel();
    void computeView();
    void placeMarkers();
    // The tiles the window touches (a fractional origin adds a column or a row).
    std::int32_t windowColumns() const;
    std::int32_t windowRows() const;
    void paintSeenRows(std::int32_t firstRow, std::int32_t endRow);
    void paintBodies(std::int32_t firstRow, std::int32_t endRow);
    void animateMarkers(float step);
    fpVector2 mapPoint(const fpVector2& worldPoint, const View& view) const;
    // Whether a world point lies inside the drawn window on a seen tile.
    bool seenInWindow(const fpVector2& worldPoint, const View& view) const;
    void drawSprite(Sprite& sprite, const fpVector2& at);
    void drawTierLines(const View& view);
    const TextMesh* hitCountText(std::int32_t count);
    Sprite* iconSprite(const std::string& reference);
    void onEntityAdded(Entity* entity);
    void onEntityRemoved(Entity* entity);

    SystemComponents& m_gameContext;
    ISpriteManager* m_sprites;
    World& m_world;
    std::shared_ptr<CellSystem> m_cells;
    View m_drawnView{};
    fpRect m_mapArea;
    View m_view{};
    std::int32_t m_textureIndex = 0;
    bool m_uploadPending = false;
    std::int32_t m_toolIndex = 0;
    float m_toolValue = 0.0f;
    std::vector<float> m_tierDepths;
    // Set by the level-built listener (possibly on the worker), taken on the main thread.
    std::atomic<bool> m_levelPending{false};
    // Only made markers: a set without the marker sprite leaves its destinations unmarked.
    std::unordered_map<std::int32_t, SpritePtr> m_destinationMarkers;
    bool m_markerMissing = false;
    // Null for an icon the set lacks, so that it is looked up (and warned about) once.
    std::unordered_map<std::string, SpritePtr> m_iconSprites;
    SpritePtr m_doorSprite;
    SpritePtr m_playerMarker;
    SpritePtr m_borderSprite;
    std::array<SpritePtr, 3> m_toolSprites;
    float m_borderWidth = 0.0f;
    std::vector<GameObject*> m_iconObjects;
    std::array<std::shared_ptr<Texture>, 3> m_textures;
    std::vector<std::uint16_t> m_pixels;
    // What the texture shown last holds.
    std::vector<std::uint16_t> m_uploadedPixels;
    const Font* m_font = nullptr;
    std::unordered_map<std::int32_t, TextMeshPtr> m_hitCountTexts;
    std::unique_ptr<ColorTextureFakeNearest> m_scaling;
    std::vector<CellObject*> m_bodies;
    std::vector<EventConnection> m_connections;
};

} // namespace zor
