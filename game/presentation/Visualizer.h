#pragma once
// The world's renderer: a drawable per entity that has something to show, the level's
// decals, level sprites and backdrops, tile layers with their fringes and veins, and the
// draw list that puts what is in view into painter's order.
//
// Threads: made, given its levels (World::levelStarted) and deleted on the worker, where
// it reads the World and the definitions only. createRenderResources (main thread) makes
// the GL objects and connects to the settings; World::leavingGame releases both, so the
// destructor makes no GL call.

#include "Framework/core/events/EventList.h"
#include "Framework/core/math/Color.h"
#include "Framework/core/math/Matrix4.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "game/presentation/DecorationTree.h"
#include "game/presentation/DeepAir.h"
#include "game/presentation/DrawEntry.h"
#include "game/presentation/FrameResolution.h"
#include "game/presentation/LayerOcclusion.h"
#include "game/presentation/TileLayerRecords.h"
#include "game/presentation/VisualizerDrawables.h"
#include "game/simulation/ports/VisualizerPort.h"
#include "game/world/Camera.h"
#include "Framework/graphics/screen/BatchTransform.h"
#include "game/world/level/LevelDefinition.h"
#include "Framework/graphics/render/RenderState.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zor {
class ColorTextureBloomBlend;
class ColorTextureBlurEffect;
class ColorTextureGamma;
class ColorTextureRescaleColor;
class ActorObject;
class Entity;
class ISpriteManager;
class OGLTextureEffect;
class QuadBatch;
class RenderTarget;
class SystemComponents;
class Texture;
class World;
class WorldText;
struct Level;
} // namespace zor

namespace zor::presentation {

class WorldQuads;

// The graphic assets the game state lends: the light-cell texture and the tile, decal and
// beam texture sets, which outlive the Visualizer.
struct VisualizerAssets {
    TextureSetReference lightTile;
    const TextureSet* tiles = nullptr;
    const TextureSet* decals = nullptr;
    const TextureSet* beams = nullptr;
};

// A backdrop of the level over a range of world y.
struct BackdropLayer {
    std::shared_ptr<Texture> texture;  // null: nothing drawn
    Backdrop description;
    float top = 0.0f;
    float bottom = 0.0f;
};

// The renderer's settings, read from the "Visualizer." keys.
struct VisualizerSettings {
    BlendMode lightBlendMode = Blend::Additive;
    fpVector2 tileLightRange;
    float letterboxAspectRatio = 0.0f;
    float letterboxEaseTime = 0.0f;
    float brightness = 0.0f;
    bool bloomEnabled = false;
};

// The share of a world text's colour left as it fades out at the end of its time.
float worldTextFade(const WorldText& text);

class Visualizer final : public VisualizerPort {
public:
    static constexpr int WorldBatchQuads = 2048;

    // `host` gives the sprite-set registry (none: no sprites are made).
    Visualizer(SystemComponents* host, const VisualizerAssets& assets, World& world);
    ~Visualizer() override;
    Visualizer(const Visualizer&) = delete;
    Visualizer& operator=(const Visualizer&) = delete;

    void createRenderResources() override;
    void update(const UpdateRecord& record) override;
    // One frame of the current viewport into the window's framebuffer: the drawables at the
    // main loop's fraction, the lit scene through bloom or the brightness curve, the blur
    // behind screens, world texts, letterbox, flash and the player overlay.
    void render(const UpdateRecord& drawRecord) override;
    bool handleDebugInput(InputState&) override { return false; }
    // The blur behind an open screen has eased all the way in, or out.
    bool standsStill() const override;

    // GL objects and the settings connection go; the Game makes them again with
    // createRenderResources.
    void releaseRenderResources();
    void readSettings();
    void onSettingChanged(const std::string& key);
    // World::levelStarted: the level layers, then the environment's bloom.
    void onLevelStarted();
    void rebuildLevelLayers();
    // The drawables at the frame's fraction of the step, as render takes them: the part of a
    // frame without GL.
    void stepForRender(float t);
    // The frame's part without GL, as render does it first: the drawables stepped to the
    // frame's time and the draw list built. A window-less host calls it in place of render.
    void prepareFrame(const UpdateRecord& drawRecord);
    void buildDrawList();
    void drawList(WorldQuads& quads);

    const VisualizerSettings& settings() const { return m_settings; }
    const std::vector<DrawEntry>& drawEntries() const { return m_drawList; }
    const Camera& renderCamera() const { return m_camera; }
    float viewUnit() const { return m_viewUnit; }
    std::int32_t updateCount() const { return m_updateCount; }
    const TileLayerRecords& tileRecords() const { return m_tiles; }
    const std::vector<Decal>& decals() const { return m_decals; }
    const BackdropLayer& defaultBackdrop() const { return m_defaultBackdrop; }
    const std::vector<BackdropLayer>& sliceBackdrops() const { return m_sliceBackdrops; }
    const DrawableTable<GameObjectDrawable>& gameObjectDrawables() const { return m_gameObjects; }
    const DrawableTable<EffectDrawable>& effectDrawables() const { return m_effects; }
    const DrawableTable<TileDamageDrawable>& tileDamageDrawables() const { return m_tileDamage; }
    const DrawableTable<LightDrawable>& lightDrawables() const { return m_lights; }
    const DrawableTable<WorldTextDrawable>& worldTextDrawables() const { return m_worldTexts; }
    const DrawableTable<BeamDrawable>& beamDrawables() const { return m_beams; }
    float blurOverlay() const { return m_blurOverlay; }
    float sourceFactor() const { return m_sourceFactor; }
    float blurSize() const { return m_blurSize; }
    QuadBatch* worldBatch() const { return m_worldBatch.get(); }
    RenderTarget* sceneTarget() const { return m_sceneTarget.get(); }
    RenderTarget* lightMap() const { return m_lightMap.get(); }
    float letterboxTime() const { return m_letterboxTime; }
    // The light level of the seen cells, from the player's lamp.
    float cellLightLevel() const;

private:
    void computeViewScale();
    void applyEnvironmentBloom();
    // Makes the frame's targets for the sizes unless it has them at those sizes.
    void fitTargets(const FrameSizes& sizes);
    void buildBeamTextureLists();
    SpritePtr makeSprite(const std::string& reference) const;

    // World::entityAdded and World::entityRemoved.
    void onEntityAdded(Entity* entity);
    void onEntityRemoved(Entity* entity);
    void addGameObject(GameObject& object);
    void addEffect(EffectObject& effect);
    void addWorldText(WorldText& text);
    void addTileDamage(TileDamage& damage);
    void addLight(LightObject& light);
    void addBeam(Beam& beam);
    // The update step of each kind: the entities' new state beside the previous one.
    void stepGameObjects(float dt);
    void stepLights();
    void stepWorldTexts();
    void stepTileDamage(float dt);
    // The render-time step of each kind, with the frame time.
    void renderStepGameObjects(float t);
    void renderStepEffects(float t);
    void renderStepLights(float t);
    // Each text placed whole in the view, clear of the others and of the key prompts.
    void renderStepWorldTexts(float t);
    // The part of the level the floating texts stand in, with the letterbox's bars while
    // they show.
    fpRect floatingTextView() const;
    void renderStepBeams(float t);
    // A record not updated in the step before this one starts again from its current state.
    bool wasStale(std::int32_t step) const;
    // Where objects are shown and decorations animate: the simulation's active area.
    fpRect activeArea() const;

    void applyActorState(GameObjectDrawable& record, float dt);
    void stepAnimationParts(GameObjectDrawable& record, ActorObject& actor);
    void scanStepLabels(GameObjectDrawable& record, ActorObject& actor);
    void showWeapon(GameObjectDrawable& record, const ActorObject& actor);
    // The sprite itself for the empty part name, else its child of that name (or null).
    static Sprite* partNode(Sprite& sprite, const std::string& part);
    void drawBeam(WorldQuads& quads, const BeamDrawable& record);

    void stepLetterbox(float t);
    void stepBlurOverlay(float t);
    BatchTransform worldProjection() const;
    void renderFrame();
    void drawLightMap(const BatchTransform& projection);
    void drawCellLights(QuadBatch& batch);
    void drawLights(QuadBatch& batch);
    void applyLightMap();
    void drawBackdrops(WorldQuads& quads);
    void drawBackdrop(WorldQuads& quads, const BackdropLayer& backdrop, float alpha);
    void drawDeepAir(WorldQuads& quads);
    void presentFrame();
    // The scene (through the bright pass when asked) made small and blurred; returns the
    // bloom target that holds it.
    RenderTarget& bloomPasses(bool brightPass);
    // The bloom over the scene; returns the target that holds the frame.
    RenderTarget& composeBloom(const RenderTarget& bloom);
    // The bloom's settings leave its blend a plain screen of the bloom over the scene.
    bool bloomIsPlainScreen() const;
    void drawIntoTarget(RenderTarget& target, iVector2 content, const Texture& texture, iVector2 region,
                        BlendMode blend, OGLTextureEffect* effect, PackedColor color);
    void scaleUpOntoWindow(const RenderTarget& image);
    void drawWorldTexts();
    void drawLetterbox();
    void drawFlash();
    void drawPlayerOverlay();
    // The host's screen batch; a small one of its own where the host has none (tests).
    QuadBatch& hostBatch();

    void buildDecals(const Level& level, float virtualWidth);
    void buildLevelSprites(const Level& level, float virtualWidth);
    void buildBackdrops(const Level& level);
    void findDeepAirImage(const Level& level);
    // The perspective margin around a decoration's bounds at depth z.
    fpRect growForDepth(const fpRect& bounds, float z) const;

    SystemComponents* m_host;
    World& m_world;
    std::vector<EventConnection> m_connections;
    EventConnection m_settingsConnection;
    std::unique_ptr<QuadBatch> m_worldBatch;

    DrawableTable<GameObjectDrawable> m_gameObjects;
    DrawableTable<EffectDrawable> m_effects;
    DrawableTable<TileDamageDrawable> m_tileDamage;
    DrawableTable<LightDrawable> m_lights;
    DrawableTable<WorldTextDrawable> m_worldTexts;
    std::vector<FloatingTextPlace*> m_placedTexts;  // scratch of each frame's placement
    std::vector<fpRect> m_textsClearOf;             // the same: the key prompts and the miner
    DrawableTable<BeamDrawable> m_beams;

    ISpriteManager* m_lightSprites = nullptr;
    VisualizerAssets m_assets;

    fpVector2 m_visibleSize;
    fpVector2 m_virtualSize;  // the viewport's virtual width and height at the last computeViewScale
    float m_viewUnit = 0.0f;
    float m_cellSize = 0.0f;
    fpMatrix4 m_unitMatrix;

    SpritePtr m_questSign;

    std::unique_ptr<RenderTarget> m_lightMap;
    std::unique_ptr<ColorTextureRescaleColor> m_brightPass;
    std::unique_ptr<ColorTextureBlurEffect> m_blur;
    std::unique_ptr<ColorTextureBloomBlend> m_bloomBlend;
    std::unique_ptr<ColorTextureGamma> m_gamma;
    std::unique_ptr<RenderTarget> m_sceneTarget;
    std::unique_ptr<RenderTarget> m_frameTarget;  // the composed frame before it is scaled up
    std::unique_ptr<RenderTarget> m_bloomTargets[2];
    FrameSizes m_frameSizes;
    float m_scenePixelsCap = 1.0f;

    float m_sourceFactor = 1.0f;
    float m_blurSize = 10.0f;
    float m_blurOverlay = 0.0f;
    float m_letterboxTime = 0.0f;
    std::unique_ptr<QuadBatch> m_ownBatch;

    TileLayerRecords m_tiles;
    std::unordered_map<std::string, std::shared_ptr<const BeamTextureList>> m_beamTextures;
    TextureSetReference m_blobSquare;
    TextureSetReference m_blobSquareAlpha;

    std::vector<DrawEntry> m_drawList;
    // What the tile layers hide of what lies behind them, for the frame the draw list is for.
    LayerOcclusion m_occlusion;
    std::vector<SpritePtr> m_levelSprites;
    std::unique_ptr<DecorationTree> m_decorations;
    std::vector<Decal> m_decals;  // the tree's decal entries point into it
    BackdropLayer m_defaultBackdrop;
    // No texture where the level draws no deep air.
    TextureSetReference m_deepAirImage;
    std::vector<DeepAirCell> m_deepAir;  // scratch of each frame's drawing
    std::vector<BackdropLayer> m_sliceBackdrops;
    // The level whose unknown environment was reported, so that it is reported once.
    std::string m_reportedEnvironment;
    // Missing sprite sets and sprites, each reported once. Made on the worker with the level.
    mutable std::set<std::string> m_reportedSprites;

    Camera m_camera;
    fpVector2 m_previousScroll;
    fpVector2 m_currentScroll;
    PackedColor m_previousFlash;
    PackedColor m_currentFlash;
    std::int32_t m_updateCount = 0;

    VisualizerSettings m_settings;
};

} // namespace zor::presentation
