// One frame of the world: the drawables brought to the moment between two steps, the light
// map, the scene in perspective into the scene target, the light map multiplied on, the
// present through bloom or the brightness curve, the blur behind screens, world texts,
// letterbox, flash and the player overlay.
//
// Every pixel of every pass costs where pixels are filled on the CPU, and every change of
// target makes the main thread wait for the rasteriser: the world's passes run at the scene
// resolution (FrameResolution.h), small targets hold the light map and the bloom, and the
// frame reaches the window in one pass that scales it up.

#include "game/presentation/Visualizer.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/effects/ColorTextureBloomBlend.h"
#include "Framework/graphics/effects/ColorTextureBlurEffect.h"
#include "Framework/graphics/effects/ColorTextureGamma.h"
#include "Framework/graphics/effects/ColorTextureRescaleColor.h"
#include "Framework/graphics/primitive/Primitive.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/system/SystemComponents.h"
#include "game/definitions/BeamDefinition.h"
#include "game/presentation/BeamDrawing.h"
#include "game/presentation/CellLight.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/presentation/DrawableRules.h"
#include "game/presentation/TileLayerDrawing.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/WorldText.h"

#include <GL/glew.h>

#include <cmath>

namespace zor::presentation {

namespace {

const float WorldFieldOfView = 2.0f * std::atan(0.5f);
constexpr float WorldNear = 0.5f;
constexpr float WorldFar = 500.0f;
constexpr std::uint32_t LetterboxStateFlags = 0x01 | 0x04 | 0x08 | 0x20;
constexpr float BlurFadeTime = 0.1f;
// The pieces a backdrop is drawn in: a cell of the game plane, the unit of what hides it.
constexpr float BackdropPiece = 40.0f;

// For the program tests' control runs: a picture check of a text floating in a level must
// fail without it. The texts come and go as ever; only their drawing is left out. Declared
// as the program starts, so the command line finds it.
DebugFlag& worldTextsHidden =
    declareDebugToggle(DebugToggle("hideWorldTexts", DebugToggle::Toggle, "game debug"));
// The same for the level's view: its backdrops, cells and objects.
DebugFlag& levelHidden = declareDebugToggle(DebugToggle("hideLevel", DebugToggle::Toggle, "game debug"));

void flushFullBatch(CommonBatch& full) { static_cast<QuadBatch&>(full).flush(0); }

// The batch ready for a pass: identity model matrix, the blend, the effect, depth 0.
void prepare(QuadBatch& batch, BlendMode blend, OGLTextureEffect* effect) {
    batch.setTransform(fpMatrix4::identity());
    batch.blendMode = blend;
    batch.currentEffect = effect ? effect : &batch.defaultEffect();
    batch.depth = 0.0f;
}

void useTarget(const RenderTarget& target) {
    const iVector2 size = target.getSize();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, size.x, size.y);
}

void restoreScreen() { Screen::bindScreenFramebuffer(); }

// A target's texture is filtered linearly; nearest filtering serves where it is read pixel
// for pixel or scaled up by a whole number, which linear filtering would only soften.
void setFiltering(const Texture& texture, bool linear) {
    glBindTexture(GL_TEXTURE_2D, texture.glTexture());
    const std::int32_t filter = linear ? 1 : 0;
    applyTextureSampling(TextureSampling{filter, filter, 0, 0});
}

bool wholeMultiple(float ratio) { return ratio >= 1.0f && std::fabs(ratio - std::round(ratio)) < 1.0e-4f; }

// A region from the origin of a target's texture, in pixels.
fpRect region(iVector2 size) { return {0.0f, 0.0f, float(size.x), float(size.y)}; }

} // namespace

void Visualizer::render(const UpdateRecord& drawRecord) {
    if (!m_worldBatch || !m_world.level) return;
    const bool firstViewport = Screen::currentViewportIndex() == 0;
    if (firstViewport) {
        prepareFrame(drawRecord);
        renderFrame();
    }
    drawFlash();
    if (firstViewport) drawPlayerOverlay();
}

void Visualizer::prepareFrame(const UpdateRecord& drawRecord) {
    stepForRender(drawRecord.stepLength);
    buildDrawList();
}

void Visualizer::stepForRender(float t) {
    const float alpha = Screen::interpolation();
    m_camera.scroll = {m_previousScroll.x + alpha * (m_currentScroll.x - m_previousScroll.x),
                       m_previousScroll.y + alpha * (m_currentScroll.y - m_previousScroll.y)};
    m_camera.update();
    renderStepGameObjects(t);
    renderStepEffects(t);
    renderStepLights(t);
    renderStepWorldTexts(t);
    renderStepBeams(t);
    stepLetterbox(t);
    stepBlurOverlay(Screen::frameTime());
    if (m_questSign) m_questSign->update(t, false);
    if (m_decorations) m_decorations->updateSprites(activeArea(), t);
}

void Visualizer::stepLetterbox(float t) {
    const ActorObject* player = m_world.player();
    if (player && (player->busyFlags & LetterboxStateFlags) != 0) {
        if (m_letterboxTime < m_settings.letterboxEaseTime)
            m_letterboxTime = std::min(m_letterboxTime + t, m_settings.letterboxEaseTime);
    } else if (m_letterboxTime > 0.0f) {
        m_letterboxTime = std::max(m_letterboxTime - t, 0.0f);
    }
}

void Visualizer::stepBlurOverlay(float t) {
    if (m_world.screenOpen)
        m_blurOverlay = std::min(m_blurOverlay + t / BlurFadeTime, 1.0f);
    else
        m_blurOverlay = std::max(m_blurOverlay - t / BlurFadeTime, 0.0f);
}

BatchTransform Visualizer::worldProjection() const {
    // The render camera's view in view units, centred, turned half a circle about x so that
    // y runs down and depth away from the eye.
    fpMatrix4 view = m_camera.viewMatrix;
    view[12] = (view[12] - m_camera.viewSize.x / 2) * m_viewUnit;
    view[13] = (view[13] - m_camera.viewSize.y / 2) * m_viewUnit;
    fpMatrix4 turned;
    fpMatrix4::scaling(1.0f, -1.0f, -1.0f).multiply(view, turned);
    BatchTransform projection;
    projection.setPerspective(turned, WorldFieldOfView, WorldNear, WorldFar);
    return projection;
}

void Visualizer::renderFrame() {
    const Screen::Viewport& viewport = Screen::currentViewport();
    fitTargets(frameSizes({viewport.width, viewport.height}, viewport.scale, m_scenePixelsCap));
    const BatchTransform projection = worldProjection();
    const bool lightOn = lightMapped(*m_world.level);
    if (lightOn) drawLightMap(projection);

    useTarget(*m_sceneTarget);
    clearToColor(PackedColor(0xFF000000u));
    QuadBatch& batch = *m_worldBatch;
    batch.begin();
    batch.transformBlock = projection;
    batch.transformBlock.changed = true;
    batch.setTransform(m_unitMatrix);
    batch.blendMode = Blend::PremultipliedOver;
    batch.depth = 0.0f;
    WorldQuads quads(batch, flushFullBatch);
    if (!levelHidden) {
        drawBackdrops(quads);
        drawList(quads);
    }
    batch.flush(0);

    if (lightOn) applyLightMap();
    presentFrame();
    drawWorldTexts();
    drawLetterbox();
}

void Visualizer::drawLightMap(const BatchTransform& projection) {
    useTarget(*m_lightMap);
    clearToColor(PackedColor(0xFF000000u));
    QuadBatch& batch = *m_worldBatch;
    batch.begin();
    batch.transformBlock = projection;
    batch.transformBlock.changed = true;
    drawCellLights(batch);
    drawLights(batch);
}

float Visualizer::cellLightLevel() const {
    const ActorObject* player = m_world.player();
    if (!player) return m_settings.tileLightRange.y;
    return tileLightLevel(m_settings.tileLightRange, player->lightTime, player->definition().lightTime);
}

void Visualizer::drawCellLights(QuadBatch& batch) {
    const Level& level = *m_world.level;
    const TextureSetReference& tile = m_assets.lightTile;
    if (!tile.texture || level.layers.empty() || !level.tileMap) return;
    const TileLayerView layerView{m_camera.visibleRect, Screen::currentViewport().virtualWidth, m_viewUnit};
    const CellRect cells = visibleCells(level.mainLayer(), layerView.view, layerView.virtualWidth, 1, true);
    if (cells.columns <= 0 || cells.rows <= 0) return;
    const std::uint8_t grey = std::uint8_t(std::clamp(cellLightLevel(), 0.0f, 1.0f) * 255.0f * 0.5f);
    const PackedColor color = PackedColor::fromChannels(grey, grey, grey, 255);
    prepare(batch, Blend::Lighten, nullptr);
    const float a = m_cellSize;
    const float tw = tile.rect.w * m_viewUnit;
    const float th = tile.rect.h * m_viewUnit;
    WorldQuads quads(batch, flushFullBatch);
    const PersistentTileMap& map = *level.tileMap;
    for (std::int32_t row = cells.row; row < cells.row + cells.rows; ++row) {
        for (std::int32_t column = cells.column; column < cells.column + cells.columns; ++column) {
            if (!(map.get(column, row, 0) & TileBits::Seen)) continue;
            const float x0 = float(column) * a + (a - tw) / 2.0f;
            const float y0 = float(row) * a + (a - th) / 2.0f;
            const float x1 = float(column) * a + a - (a - tw) / 2.0f;
            const float y1 = float(row) * a + a - (a - th) / 2.0f;
            const Texture& texture = *tile.texture;
            const float u0 = tile.rect.x * texture.reciprocalWidth();
            const float v0 = tile.rect.y * texture.reciprocalHeight();
            const float u1 = (tile.rect.x + tile.rect.w) * texture.reciprocalWidth();
            const float v1 = (tile.rect.y + tile.rect.h) * texture.reciprocalHeight();
            Quad& quad = quads.claim(texture);
            quad.vertices[0] = {x0, y0, 0.0f, color, u0, v0};
            quad.vertices[1] = {x0, y1, 0.0f, color, u0, v1};
            quad.vertices[2] = {x1, y0, 0.0f, color, u1, v0};
            quad.vertices[3] = {x1, y1, 0.0f, color, u1, v1};
        }
    }
    batch.flush(0);
}

void Visualizer::drawLights(QuadBatch& batch) {
    prepare(batch, m_settings.lightBlendMode, nullptr);
    batch.setTransform(m_unitMatrix);
    WorldQuads quads(batch, flushFullBatch);
    for (const std::int32_t id : m_world.shownLights) {
        const auto found = m_lights.find(id);
        if (found == m_lights.end() || !found->second.sprite) continue;
        if (batch.count() >= batch.capacity()) quads.flushFull();
        found->second.sprite->draw(batch);
    }
    for (const auto& [id, record] : m_beams) {
        const Beam& beam = *record.entity;
        const BeamDefinition& definition = *beam.definition;
        float r = definition.lightWidth * 0.5f;
        float angle = beam.angle;
        if (definition.type == BeamType::Lightning) {
            if (record.segments.empty()) continue;
            const float f = std::fmod(record.segments.front().timer, 0.05f) - 0.025f;
            r *= std::fabs(f) * 0.1f / 0.025f + 1.0f;
            angle -= definition.angularVelocity * 0.05f;
        }
        const Color3& c = definition.lightColor;
        const auto channel = [](float value) { return std::uint8_t(std::clamp(value * 0.5f * 255.0f, 0.0f, 255.0f)); };
        const PackedColor color = PackedColor::fromChannels(channel(c.r), channel(c.g), channel(c.b), 255);
        const fpVector2 p0 = beam.getPosition();
        const fpVector2 p1(p0.x + beam.length * std::cos(angle), p0.y + beam.length * std::sin(angle));
        drawLightStroke(quads, {p0.x * m_viewUnit, p0.y * m_viewUnit}, {p1.x * m_viewUnit, p1.y * m_viewUnit},
                        r * m_viewUnit, color, m_blobSquare);
    }
    batch.flush(0);
}

void Visualizer::applyLightMap() {
    QuadBatch& batch = hostBatch();
    batch.begin();
    batch.setScreenProjection();
    prepare(batch, Blend::DoubleMultiply, nullptr);
    const fpRect& visible = Screen::currentViewport().visibleArea;
    batch.addTexturedRect(*m_lightMap->texture, {visible.x, visible.y + visible.h, visible.w, -visible.h},
                          region(m_frameSizes.light), PackedColor(0xFFFFFFFFu), 0.0f);
    batch.flush(0);
}

void Visualizer::drawBackdrops(WorldQuads& quads) {
    const fpRect& view = m_camera.visibleRect;
    const BackdropLayer* found = nullptr;
    for (const BackdropLayer& slice : m_sliceBackdrops) {
        if (slice.texture && slice.top < view.y + view.h && view.y < slice.bottom) {
            found = &slice;
            break;
        }
    }
    const float coverage = found ? backdropCoverage(found->top, found->bottom, view.y, view.h) : 0.0f;
    if (!found || coverage < 1.0f) drawBackdrop(quads, m_defaultBackdrop, 1.0f);
    if (found && coverage > 0.0f) drawBackdrop(quads, *found, coverage);
}

void Visualizer::drawBackdrop(WorldQuads& quads, const BackdropLayer& backdrop, float alpha) {
    if (!backdrop.texture) return;
    const fpRect& view = m_camera.visibleRect;
    const float z = levelDepthToZ(backdrop.description.depth, Screen::currentViewport().virtualWidth);
    const float s = 1.0f + z;
    // A tile of the backdrop is its texture at the level's scale.
    const Texture& texture = *backdrop.texture;
    const float tw = texture.width() * backdrop.description.scale.x;
    const float th = texture.height() * backdrop.description.scale.y;
    if (!(tw > 0.0f) || !(th > 0.0f)) return;
    const float width = 2.0f * view.w * s;
    const float height = view.h * s;
    const float cx = view.x + view.w / 2.0f;
    const float cy = view.y + view.h / 2.0f;
    const fpRect quad(cx - width / 2.0f, cy - height / 2.0f, width, height);
    const float u0 = (view.x - view.w / 2.0f) / (tw * s) + backdrop.description.offset.x;
    const float v0 = view.y / (th * s) + backdrop.description.offset.y;
    const float du = 2.0f * view.w / tw;
    const float dv = view.h / th;
    const PackedColor color = lerpColor(PackedColor(0u), m_world.ambientColor, alpha);
    // Drawn in pieces of the view's cells, the pieces the tile layers hide left out; the
    // texture runs over the pieces as over the whole quad. The batch's unit matrix would
    // scale the depth too: the corners are written as they go.
    const fpRect shownQuad = shownAt(quad, z, m_occlusion.centre());
    const float left = std::max(view.x, shownQuad.x), right = std::min(view.x + view.w, shownQuad.x + shownQuad.w);
    const float top = std::max(view.y, shownQuad.y), bottom = std::min(view.y + view.h, shownQuad.y + shownQuad.h);
    for (float y = std::floor(top / BackdropPiece) * BackdropPiece; y < bottom; y += BackdropPiece) {
        for (float x = std::floor(left / BackdropPiece) * BackdropPiece; x < right; x += BackdropPiece) {
            const float px0 = std::max(x, left), px1 = std::min(x + BackdropPiece, right);
            const float py0 = std::max(y, top), py1 = std::min(y + BackdropPiece, bottom);
            const fpRect piece(px0, py0, px1 - px0, py1 - py0);
            if (m_occlusion.hides(piece, z)) continue;
            const fpRect world = worldAt(piece, z, m_occlusion.centre());
            const float a0 = u0 + (world.x - quad.x) / quad.w * du, a1 = u0 + (world.x + world.w - quad.x) / quad.w * du;
            const float b0 = v0 + (world.y - quad.y) / quad.h * dv, b1 = v0 + (world.y + world.h - quad.y) / quad.h * dv;
            const float x0 = world.x * m_viewUnit, x1 = (world.x + world.w) * m_viewUnit;
            const float y0 = world.y * m_viewUnit, y1 = (world.y + world.h) * m_viewUnit;
            Quad& corners = quads.claim(texture);
            corners.vertices[0] = {x0, y0, z, color, a0, b0};
            corners.vertices[1] = {x0, y1, z, color, a0, b1};
            corners.vertices[2] = {x1, y0, z, color, a1, b0};
            corners.vertices[3] = {x1, y1, z, color, a1, b1};
        }
    }
}

void Visualizer::presentFrame() {
    const float power = gammaPower(m_settings.brightness);
    m_gamma->power = power;
    m_bloomBlend->power = power;
    const iVector2 scene = m_frameSizes.scene;
    // The scene as it is, unless bloom, the brightness curve or the blur change it into the
    // frame target first.
    RenderTarget* shown = m_sceneTarget.get();
    if (m_blurOverlay < 1.0f) {
        if (m_settings.bloomEnabled) {
            shown = &composeBloom(bloomPasses(true));
        } else if (power != 1.0f) {
            drawIntoTarget(*m_frameTarget, scene, *m_sceneTarget->texture, scene, 0, m_gamma.get(),
                           PackedColor(0xFFFFFFFFu));
            shown = m_frameTarget.get();
        }
    }
    if (m_blurOverlay > 0.0f) {
        const RenderTarget& blurred = bloomPasses(false);
        if (m_blurOverlay >= 1.0f) shown = m_frameTarget.get();
        const std::uint8_t a = std::uint8_t(m_blurOverlay * 255.0f);
        drawIntoTarget(*shown, scene, *blurred.texture, m_frameSizes.bloom, m_blurOverlay < 1.0f ? 4 : 0,
                       m_gamma.get(), PackedColor::fromChannels(255, 255, 255, a));
    }
    scaleUpOntoWindow(*shown);
}

RenderTarget& Visualizer::bloomPasses(bool brightPass) {
    const FrameSizes& sizes = m_frameSizes;
    RenderTarget* from = m_bloomTargets[0].get();
    RenderTarget* to = m_bloomTargets[1].get();
    // Made at half the scene's resolution: each texel the average of 2 x 2 scene pixels.
    drawIntoTarget(*from, sizes.bloom, *m_sceneTarget->texture, sizes.scene, 0,
                   brightPass ? m_brightPass.get() : nullptr, PackedColor(0xFFFFFFFFu));
    const BloomBlur blur = bloomBlur(m_blurSize, sizes.pixelsPerUnit);
    const fpVector2 texture(float(from->getSize().x), float(from->getSize().y));
    m_blur->clampUV = true;
    m_blur->clampRect[0] = 0.5f / texture.x;
    m_blur->clampRect[1] = 0.5f / texture.y;
    m_blur->clampRect[2] = (float(sizes.bloom.x) - 0.5f) / texture.x;
    m_blur->clampRect[3] = (float(sizes.bloom.y) - 0.5f) / texture.y;
    m_blur->blurDirection[0] = blur.offset / texture.x;
    m_blur->blurDirection[1] = blur.offset / texture.y;
    for (int pass = 0; pass < blur.passes; ++pass) {
        drawIntoTarget(*to, sizes.bloom, *from->texture, sizes.bloom, 0, m_blur.get(), PackedColor(0xFFFFFFFFu));
        std::swap(from, to);
    }
    return *from;
}

bool Visualizer::bloomIsPlainScreen() const {
    // The blur behind a screen reads the scene after the bloom: it must stay unblended then.
    return m_blurOverlay <= 0.0f && m_bloomBlend->power == 1.0f && m_bloomBlend->sourceOverBurn == 0.0f &&
           m_bloomBlend->targetConstantFactor == 0.0f && m_bloomBlend->targetInverseSourceFactor == 1.0f &&
           m_sourceFactor >= 1.0f;
}

RenderTarget& Visualizer::composeBloom(const RenderTarget& bloom) {
    const FrameSizes& sizes = m_frameSizes;
    if (bloomIsPlainScreen()) {
        // bloom + scene * (1 - bloom), the scene's alpha kept: what the blend effect computes
        // with its neutral settings, done by the blending into the scene itself, which spares
        // a pass over the whole scene and the frame target.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE);
        glBlendEquation(GL_FUNC_ADD);
        drawIntoTarget(*m_sceneTarget, sizes.scene, *bloom.texture, sizes.bloom, Blend::Kept, nullptr,
                       PackedColor(0xFFFFFFFFu));
        return *m_sceneTarget;
    }
    m_bloomBlend->targetTexture = m_sceneTarget->texture->glTexture();
    // Read pixel for pixel: the nearest texel is the one linear filtering would give, read
    // at half the cost.
    setFiltering(*m_sceneTarget->texture, false);
    // Both images fill their targets from the origin: the bloom's texture coordinates over its
    // content map onto the scene's over its content.
    const iVector2 bloomTexture = bloom.getSize();
    const iVector2 sceneTexture = m_sceneTarget->getSize();
    m_bloomBlend->targetTransform[0] =
        float(bloomTexture.x) / float(sizes.bloom.x) * float(sizes.scene.x) / float(sceneTexture.x);
    m_bloomBlend->targetTransform[1] =
        float(bloomTexture.y) / float(sizes.bloom.y) * float(sizes.scene.y) / float(sceneTexture.y);
    m_bloomBlend->targetTransform[2] = 0.0f;
    m_bloomBlend->targetTransform[3] = 0.0f;
    const std::uint8_t s = std::uint8_t(std::clamp(m_sourceFactor * 255.0f, 0.0f, 255.0f));
    drawIntoTarget(*m_frameTarget, sizes.scene, *bloom.texture, sizes.bloom, 0, m_bloomBlend.get(),
                   PackedColor::fromChannels(s, s, s, 0));
    setFiltering(*m_sceneTarget->texture, true);
    return *m_frameTarget;
}

void Visualizer::drawIntoTarget(RenderTarget& target, iVector2 content, const Texture& texture, iVector2 source,
                                BlendMode blend, OGLTextureEffect* effect, PackedColor color) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, content.x, content.y);
    QuadBatch& batch = hostBatch();
    batch.begin();
    batch.transformBlock.setOrthoSize(fpVector2(float(content.x), float(content.y)), fpMatrix4::identity(),
                                      -1024.0f, 1024.0f);
    prepare(batch, blend, effect);
    // The ortho's rows run down, the target's up: drawn flipped, the image stays upright.
    batch.addTexturedRect(texture, {0.0f, float(content.y), float(content.x), -float(content.y)}, region(source),
                          color, 0.0f);
    batch.flush(0);
}

void Visualizer::scaleUpOntoWindow(const RenderTarget& image) {
    const Screen::Viewport& viewport = Screen::currentViewport();
    restoreScreen();
    const bool linear = !wholeMultiple(float(viewport.width) / float(m_frameSizes.scene.x)) ||
                        !wholeMultiple(float(viewport.height) / float(m_frameSizes.scene.y));
    if (!linear) setFiltering(*image.texture, false);
    QuadBatch& batch = hostBatch();
    batch.begin();
    batch.setScreenProjection();
    prepare(batch, Blend::Off, nullptr);
    const fpRect& visible = viewport.visibleArea;
    batch.addTexturedRect(*image.texture, {visible.x, visible.y + visible.h, visible.w, -visible.h},
                          region(m_frameSizes.scene), PackedColor(0xFFFFFFFFu), 0.0f);
    batch.flush(0);
    if (!linear) setFiltering(*image.texture, true);
}

void Visualizer::drawWorldTexts() {
    if (m_worldTexts.empty() || worldTextsHidden) return;
    QuadBatch& batch = hostBatch();
    const fpRect& visible = Screen::currentViewport().visibleArea;
    const fpVector2 topLeft = m_camera.getTopLeft();
    batch.begin();
    batch.setScreenProjection();
    prepare(batch, Blend::PremultipliedOver, nullptr);
    batch.setTransform(fpMatrix4::translation(visible.x - topLeft.x, visible.y - topLeft.y, 0.0f));
    for (const auto& [id, record] : m_worldTexts) {
        if (!record.mesh || !record.shown) continue;
        const WorldText& text = *record.entity;
        record.mesh->draw(batch, packColor(text.red, text.green, text.blue, text.alpha * worldTextFade(text)),
                          record.matrix);
        if (record.icon) record.icon->draw(batch);
    }
    batch.flush(0);
}

void Visualizer::drawLetterbox() {
    if (!(m_letterboxTime > 0.0f) || !m_host || !m_host->primitiveBatch) return;
    const Screen::Viewport& viewport = Screen::currentViewport();
    const float bar = letterboxBarHeight(viewport.virtualWidth, viewport.virtualHeight,
                                         m_settings.letterboxAspectRatio, m_letterboxTime,
                                         m_settings.letterboxEaseTime);
    if (!(bar > 0.0f)) return;
    const fpRect& visible = viewport.visibleArea;
    PrimitiveBatch& primitives = *m_host->primitiveBatch;
    primitives.modelView = fpMatrix4::identity();
    primitives.modelViewChanged = true;
    primitives.blendMode = Blend::PremultipliedOver;
    primitives.addFilledRect({visible.x, visible.y, visible.w, bar}, PackedColor(0xFF000000u));
    primitives.addFilledRect({visible.x, visible.y + visible.h - bar, visible.w, bar}, PackedColor(0xFF000000u));
    primitives.flush();
}

void Visualizer::drawFlash() {
    const PackedColor flash = lerpColor(m_previousFlash, m_currentFlash, Screen::interpolation());
    if (flash.alpha() == 0 || !m_host || !m_host->primitiveBatch) return;
    PrimitiveBatch& primitives = *m_host->primitiveBatch;
    primitives.modelView = fpMatrix4::identity();
    primitives.modelViewChanged = true;
    primitives.blendMode = Blend::StraightAlphaOver;
    primitives.addFilledRect(Screen::currentViewport().visibleArea, flash);
    primitives.flush();
}

void Visualizer::drawPlayerOverlay() {
    const ActorObject* player = m_world.player();
    if (m_world.overlayStrength == 0.0f || !player) return;
    const auto found = m_gameObjects.find(player->id());
    if (found == m_gameObjects.end()) return;
    Sprite& sprite = *found->second.sprite;
    const fpRect& visible = Screen::currentViewport().visibleArea;
    const fpVector2 topLeft = m_camera.getTopLeft();
    QuadBatch& batch = hostBatch();
    batch.begin();
    batch.setScreenProjection();
    prepare(batch, Blend::PremultipliedOver, nullptr);
    batch.setTransform(fpMatrix4::translation(visible.x - topLeft.x, visible.y - topLeft.y, 0.0f));
    sprite.setAlpha(m_world.overlayStrength);
    sprite.update(0.0f, false);
    sprite.draw(batch);
    batch.flush(0);
}

QuadBatch& Visualizer::hostBatch() {
    if (m_host && m_host->quadBatch) return *m_host->quadBatch;
    if (!m_ownBatch) m_ownBatch = std::make_unique<QuadBatch>(64);
    return *m_ownBatch;
}

} // namespace zor::presentation
