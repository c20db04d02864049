/*
 * Carries the Visualizer through its life and through each simulation step. The constructor
 * connects to the World's events, finds the beam blobs and makes the quest sign.
 * createRenderResources takes the view scale, makes the batch, effects and targets, applies the
 * environment's bloom and connects to the settings, and releaseRenderResources undoes all of that.
 * update rescales when the viewport changes, shifts the camera scroll and tint into previous and
 * current pairs, and steps the drawables. makeSprite resolves sprite references and logs each
 * missing set or sprite once.
 */
#include "game/presentation/Visualizer.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/effects/ColorTextureBloomBlend.h"
#include "Framework/graphics/effects/ColorTextureBlurEffect.h"
#include "Framework/graphics/effects/ColorTextureGamma.h"
#include "Framework/graphics/effects/ColorTextureRescaleColor.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/render/Renderer.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/EnvironmentDefinition.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace zor::presentation {

namespace {

// The part before ';' is the sprite set's folder, as makeSprite splits it.
constexpr const char* QuestSignReference = "Sprites/chars-shalebury;quest_sign";
constexpr const char* LightSpriteSet = "Sprites/lights";

} // namespace

// Without a host or a sprite registry, m_lightSprites stays null. The playerHurt handler sets the
// blur overlay fully in.
Visualizer::Visualizer(SystemComponents* host, const VisualizerAssets& assets, World& world)
    : m_host(host), m_world(world), m_assets(assets) {
    if (m_host && m_host->spriteManagers) m_lightSprites = m_host->spriteManagers->find(LightSpriteSet);
    m_camera.update();
    readSettings();
    m_connections.push_back(m_world.entityAdded.connect(this, &Visualizer::onEntityAdded));
    m_connections.push_back(m_world.entityRemoved.connect(this, &Visualizer::onEntityRemoved));
    m_connections.push_back(m_world.levelStarted.connect(this, &Visualizer::onLevelStarted));
    m_connections.push_back(m_world.leavingGame.connect(this, &Visualizer::releaseRenderResources));
    m_connections.push_back(m_world.playerHurt.connect(this, [](Visualizer* self) { self->m_blurOverlay = 1.0f; }));
    m_drawList.reserve(32);
    buildBeamTextureLists();
    if (m_assets.beams) {
        m_assets.beams->findTexture("blobsq", m_blobSquare);
        m_assets.beams->findTexture("blobsqalpha", m_blobSquareAlpha);
    }
    // makeSprite gives null for a missing set or sprite, so restart runs only on a sprite that was
    // made.
    m_questSign = makeSprite(QuestSignReference);
    if (m_questSign) m_questSign->restart();
}

// Released so that the World's events no longer reach this object once it is gone.
Visualizer::~Visualizer() {
    for (EventConnection& connection : m_connections) connection.release();
}

void Visualizer::createRenderResources() {
    // The screen's viewports belong to the main thread: the view scale is taken here and in
    // update, never by the constructor or a level build on the worker.
    computeViewScale();
    m_worldBatch = std::make_unique<QuadBatch>(WorldBatchQuads);
    m_blur = std::make_unique<ColorTextureBlurEffect>();
    m_brightPass = std::make_unique<ColorTextureRescaleColor>();
    m_bloomBlend = std::make_unique<ColorTextureBloomBlend>();
    m_gamma = std::make_unique<ColorTextureGamma>();
    m_scenePixelsCap = scenePixelsCap(softwareRenderer());
    // The targets are sized from the first viewport, the window, not from the current one.
    const Screen::Viewport& window = Screen::viewports().front();
    fitTargets(frameSizes({window.width, window.height}, window.scale, m_scenePixelsCap));
    applyEnvironmentBloom();
    // Made again after a demo restart: the new connection replaces the old one.
    m_settingsConnection =
        SettingsHandler::instance().settingsChanged().connect(this, [](Visualizer* self, const std::string& key,
                                                                       const OptionalSettingValue&,
                                                                       const SettingsHandler::Setting&) {
            self->onSettingChanged(key);
        });
}

// Returns early only when the targets exist at equal sizes; the first call always makes them. A
// change in any one size remakes every target, and both bloom targets share the bloom size.
void Visualizer::fitTargets(const FrameSizes& sizes) {
    if (m_sceneTarget && sizes == m_frameSizes) return;
    m_frameSizes = sizes;
    m_lightMap = std::make_unique<RenderTarget>(sizes.light.x, sizes.light.y);
    m_sceneTarget = std::make_unique<RenderTarget>(sizes.scene.x, sizes.scene.y);
    m_frameTarget = std::make_unique<RenderTarget>(sizes.scene.x, sizes.scene.y);
    for (std::unique_ptr<RenderTarget>& target : m_bloomTargets)
        target = std::make_unique<RenderTarget>(sizes.bloom.x, sizes.bloom.y);
}

// Also reached through World::leavingGame; resetting pointers that are already empty does nothing.
void Visualizer::releaseRenderResources() {
    m_settingsConnection.release();
    m_lightMap.reset();
    m_worldBatch.reset();
    m_sceneTarget.reset();
    m_frameTarget.reset();
    for (std::unique_ptr<RenderTarget>& target : m_bloomTargets) target.reset();
    m_blur.reset();
    m_brightPass.reset();
    m_bloomBlend.reset();
    m_gamma.reset();
}

void Visualizer::readSettings() {
    const SettingsHandler& settings = SettingsHandler::instance();
    // Any value other than "max" gives the additive blend.
    m_settings.lightBlendMode = settings.getString("Visualizer.LightBlendFunction") == "max" ? Blend::Lighten : Blend::Additive;
    m_settings.tileLightRange = settings.getVector2("Visualizer.TileLight");
    m_settings.letterboxAspectRatio = settings.getFloat("Visualizer.LetterBoxingAspectRatio");
    m_settings.letterboxEaseTime = settings.getFloat("Visualizer.LetterBoxingEaseTime");
    m_settings.brightness = settings.getFloat("Visualizer.Brightness");
    m_settings.bloomEnabled = settings.getBool("Visualizer.Bloom");
}

void Visualizer::onSettingChanged(const std::string& key) {
    // Compares the key's first 11 characters, the length of "Visualizer.". Any key with that
    // prefix rereads every setting, and a shorter key compares unequal.
    if (key.compare(0, 11, "Visualizer.") == 0) readSettings();
}

void Visualizer::onLevelStarted() {
    // The layers are rebuilt first, then the bloom is set for the same level.
    rebuildLevelLayers();
    applyEnvironmentBloom();
}

void Visualizer::applyEnvironmentBloom() {
    // Returns before the effects exist or while there is no level; createRenderResources calls it
    // again once they are made.
    if (!m_brightPass || !m_world.level) return;
    const Level& level = *m_world.level;
    std::shared_ptr<EnvironmentDefinition> found = environmentRegistry().find(level.environment);
    if (!found) {
        // Neutral bloom, and one word of it per level.
        if (m_reportedEnvironment != level.name) {
            m_reportedEnvironment = level.name;
            LogHandler::log(LogHandler::Warning, "Visualizer",
                            "Level \"" + level.name + "\" names the environment \"" + level.environment +
                                "\", which is not defined; its bloom is neutral");
        }
        // A default-made definition supplies the bloom values when the environment is not found.
        found = std::make_shared<EnvironmentDefinition>();
    }
    const EnvironmentDefinition& environment = *found;
    m_brightPass->colorTransform[0] = environment.preThreshold;
    m_brightPass->colorTransform[1] = environment.power;
    m_brightPass->colorTransform[2] = environment.postThreshold;
    m_blurSize = environment.blurSize;
    m_sourceFactor = environment.sourceFactor;
    m_bloomBlend->sourceOverBurn = environment.sourceOverBurn;
    m_bloomBlend->targetConstantFactor = environment.targetConstantFactor;
    m_bloomBlend->targetInverseSourceFactor = environment.targetInverseSourceFactor;
}

void Visualizer::computeViewScale() {
    const Screen::Viewport& viewport = Screen::currentViewport();
    const fpRect& visible = viewport.visibleArea;
    m_visibleSize = {visible.w, visible.h};
    m_virtualSize = {viewport.virtualWidth, viewport.virtualHeight};
    // A zero width gives 0 rather than a division by zero. A width of 1280 gives a view unit of
    // 1/1280 and a cell of 40/1280 = 0.03125.
    m_viewUnit = visible.w > 0.0f ? 1.0f / visible.w : 0.0f;
    m_cellSize = 40.0f * m_viewUnit;
    m_unitMatrix = fpMatrix4::scaling(m_viewUnit, m_viewUnit, 1.0f);
    // The layer records hold quads in view units, so a new scale rebuilds them.
    if (m_world.level) rebuildLevelLayers();
}

// With a screen open it stands still once the blur reaches 1; with none open, once it reaches 0.
bool Visualizer::standsStill() const { return m_world.screenOpen ? m_blurOverlay >= 1.0f : m_blurOverlay <= 0.0f; }

void Visualizer::update(const UpdateRecord& record) {
    const fpRect& visible = Screen::currentViewport().visibleArea;
    // Exact comparison: the scale is recomputed only when the visible size has changed.
    if (visible.w != m_visibleSize.x || visible.h != m_visibleSize.y) computeViewScale();
    m_camera = m_world.camera;
    m_previousScroll = m_currentScroll;
    m_currentScroll = m_camera.scroll;
    m_previousFlash = m_currentFlash;
    m_currentFlash = m_world.tintColor;
    // On the first update, previous is set to current so the first frames do not blend from
    // default values; the count then ends at 2.
    if (m_updateCount == 0) {
        m_previousScroll = m_currentScroll;
        m_previousFlash = m_currentFlash;
        m_updateCount = 1;
    }
    ++m_updateCount;
    stepGameObjects(record.stepLength);
    stepLights();
    stepWorldTexts();
    // Tile damage is stepped only for a positive step length; the other kinds are stepped every
    // update.
    if (record.stepLength > 0.0f) stepTileDamage(record.stepLength);
}

SpritePtr Visualizer::makeSprite(const std::string& reference) const {
    if (reference.empty() || !m_host || !m_host->spriteManagers) return nullptr;
    // A set that is neither loaded nor in the data is a data fault: the thing is not shown.
    const std::string folder = reference.substr(0, reference.find(';'));
    // The set counts as available if it is loaded or if its spriteset.dat exists in the game data.
    if (!m_host->spriteManagers->find(folder) && !fileExists(folder + "/spriteset.dat", FileLocation::GameData)) {
        // insert's second is true only the first time, so each missing folder is logged once.
        if (m_reportedSprites.insert(folder).second)
            LogHandler::log(LogHandler::Warning, "Visualizer",
                            "Sprite set \"" + folder + "\" is missing; \"" + reference + "\" is not shown");
        return nullptr;
    }
    SpritePtr sprite = createSpriteByReference(reference, *m_host->spriteManagers);
    // Each reference whose sprite is not made is logged once, naming the part after the ';'.
    if (!sprite && m_reportedSprites.insert(reference).second)
        LogHandler::log(LogHandler::Warning, "Visualizer", "Sprite set \"" + folder + "\" has no sprite \"" +
                                                               reference.substr(folder.size() + 1) + "\"");
    return sprite;
}

} // namespace zor::presentation
