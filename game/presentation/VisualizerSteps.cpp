// The drawables' steps: each update step records the entities' new state beside the
// previous one, and each frame draws in between by the main loop's fraction.

#include "game/presentation/Visualizer.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/system/SystemComponents.h"
#include "game/definitions/BeamDefinition.h"
#include "game/presentation/BeamDrawing.h"
#include "game/presentation/DrawableRules.h"
#include "game/presentation/ObjectSight.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/LightObject.h"
#include "game/world/entity/TileDamage.h"
#include "game/world/entity/WorldText.h"

#include <algorithm>
#include <cmath>

namespace zor::presentation {

namespace {

// Looked up in the host's font set; when it is absent, no text meshes are built.
constexpr const char* WorldTextFont = "ingame";
// Lines stand about the text's position, each centred on it, as many as the words need.
constexpr float WorldTextBoxHeight = 2000.0f;
// Before the camera has a view, lines are not broken.
constexpr float UnbrokenWidth = 2000.0f;
// Used to turn each lightning segment's angle back by a quarter turn.
constexpr float Pi = 3.14159265358979323846f;

fpVector2 between(const fpVector2& previous, const fpVector2& current, float alpha) {
    return {previous.x + alpha * (current.x - previous.x), previous.y + alpha * (current.y - previous.y)};
}

float between(float previous, float current, float alpha) { return previous + alpha * (current - previous); }

fpRect shiftedBy(const fpRect& box, const fpVector2& by) { return {box.x + by.x, box.y + by.y, box.w, box.h}; }

// A text made of one line reads in the language current now.
const std::string& shownText(const WorldText& text) {
    // Falls back to the stored text when the text has no line id or no localization handler
    // exists.
    if (text.lineId.empty() || !LocalizationHandler::exists()) return text.text;
    return LocalizationHandler::instance().getLine(text.lineId);
}

} // namespace

float worldTextFade(const WorldText& text) {
    // Full opacity for untimed texts, for a fade time that is not positive (the negated test also
    // catches NaN), or before the fade begins. With fade time 2 and 0.5 remaining, the result is
    // 0.25; it never drops below 0.
    if (!text.timed || !(text.fadeTime > 0.0f) || text.remainingTime >= text.fadeTime) return 1.0f;
    return text.remainingTime > 0.0f ? text.remainingTime / text.fadeTime : 0.0f;
}

// Stale means the record missed the previous update. With the count at 7, step 6 is fresh; step 4,
// left behind while hidden, is stale.
bool Visualizer::wasStale(std::int32_t step) const { return step != m_updateCount - 1; }

fpRect Visualizer::activeArea() const { return drawnArea(m_world, m_camera); }

void Visualizer::stepGameObjects(float dt) {
    // A record's test box is its relative bounds moved to the position plus the decaying offset.
    const fpRect area = activeArea();
    for (auto& [id, record] : m_gameObjects) {
        GameObject& object = *record.entity;
        const fpVector2 offset = object.decayingOffset();
        const fpVector2 position = object.getPosition();
        const fpVector2 p(position.x + offset.x, position.y + offset.y);
        const fpRect bounds(record.relativeBounds.x + p.x, record.relativeBounds.y + p.y, record.relativeBounds.w,
                            record.relativeBounds.h);
        record.visible = steppedForDrawing(object, bounds, area);
        // Hidden objects keep their old states and step, so when they show again wasStale snaps
        // them instead of sliding them across.
        if (!record.visible) continue;
        record.previous = record.current;
        record.current = p;
        applyActorState(record, dt);
        // A stale record gets previous equal to current, so the frame blend has nothing to slide
        // across.
        if (wasStale(record.step)) record.previous = record.current;
        record.step = m_updateCount;
        // Only objects visible in this step are marked as seen.
        object.hasBeenSeen = true;
    }
}

void Visualizer::renderStepGameObjects(float t) {
    // The main loop's fraction places each frame between the last two steps; t is scaled by each
    // object's animation speed.
    const float alpha = Screen::interpolation();
    for (auto& [id, record] : m_gameObjects) {
        if (!record.visible) continue;
        GameObject& object = *record.entity;
        Sprite& sprite = *record.sprite;
        const fpVector2 p = between(record.previous, record.current, alpha);
        sprite.setPosition(p.x, p.y);
        if (object.kind() == GameObjectKind::Actor) {
            ActorObject& actor = static_cast<ActorObject&>(object);
            if (!actor.definition().weapons.empty()) showWeapon(record, actor);
            sprite.update(t * object.animationSpeed, false);
            if (!actor.animationParts.empty()) {
                for (auto& [part, entry] : actor.animationParts) {
                    Sprite* node = partNode(sprite, part);
                    Sprite* shown = node ? node->findVisibleChild() : nullptr;
                    if (!shown) continue;
                    // operator[] creates the part's track on first use.
                    AnimationTrack& track = record.tracks[part];
                    // A footstep is asked for when the shown child passes a step label since its
                    // last frame. For the player only the body part counts; other actors count any
                    // part.
                    if (passesStepLabel(*shown, track.lastFrame) &&
                        (actor.definition().specialType != SpecialType::Player || part == "body"))
                        actor.footstepRequest = true;
                    // The last frame is kept for every part with a shown child, footstep or not.
                    track.lastFrame = shown->currentFrame();
                }
            }
        } else {
            sprite.update(t * object.animationSpeed, false);
        }
        const fpRect bounds = sprite.computeBounds();
        // Relative bounds only grow, relative to the position, so stepGameObjects tests against
        // every pose drawn so far.
        record.relativeBounds.unite(fpRect(bounds.x - p.x, bounds.y - p.y, bounds.w, bounds.h));
    }
}

void Visualizer::renderStepEffects(float t) {
    for (auto& [id, record] : m_effects) {
        EffectObject& effect = *record.entity;
        // Effects are not blended: each frame takes the effect's position as it stands.
        const fpVector2 p = effect.getPosition();
        Sprite& sprite = *record.sprite;
        sprite.setPosition(p.x, p.y);
        sprite.setRotation(effect.rotation);
        sprite.setScale(effect.scaleX, effect.scaleY);
        sprite.update(t, false);
        // An effect is marked finished once its sprite ends; nothing here clears the mark.
        if (sprite.isFinished()) effect.finished = true;
    }
}

void Visualizer::stepLights() {
    // Only the lights the last object step showed; a light listed twice moves once.
    for (const std::int32_t id : m_world.shownLights) {
        const auto found = m_lights.find(id);
        // Ids without a light record, or already stepped in this update, are skipped.
        if (found == m_lights.end() || found->second.step == m_updateCount) continue;
        LightDrawable& record = found->second;
        LightObject& light = *record.entity;
        record.previous = record.current;
        record.previousColor = record.currentColor;
        record.previousSize = record.currentSize;
        record.current = light.getPosition();
        // The colour is scaled by half the strength: strength 2 gives the full colour, strength 1
        // half of it.
        const float scale = 0.5f * light.strength;
        record.currentColor = {light.color.r * scale, light.color.g * scale, light.color.b * scale};
        record.currentSize = light.scale;
        if (wasStale(record.step)) {
            record.previous = record.current;
            record.previousColor = record.currentColor;
            record.previousSize = record.currentSize;
        }
        record.step = m_updateCount;
    }
}

void Visualizer::renderStepLights(float t) {
    const float alpha = Screen::interpolation();
    // Every light with a sprite is blended, including lights not stepped this update; those keep
    // their last two states. Unlike effects, finished is set to the sprite's state each frame, so
    // it can turn false again.
    for (auto& [id, record] : m_lights) {
        if (!record.sprite) continue;
        Sprite& sprite = *record.sprite;
        const fpVector2 p = between(record.previous, record.current, alpha);
        sprite.setPosition(p.x, p.y);
        sprite.setColor(between(record.previousColor.r, record.currentColor.r, alpha),
                        between(record.previousColor.g, record.currentColor.g, alpha),
                        between(record.previousColor.b, record.currentColor.b, alpha), 1.0f);
        sprite.setUniformScale(between(record.previousSize, record.currentSize, alpha));
        sprite.update(t, false);
        record.entity->finished = sprite.isFinished();
    }
}

void Visualizer::stepWorldTexts() {
    const Font* font = nullptr;
    if (m_host && m_host->fontSet) {
        const auto found = m_host->fontSet->find(WorldTextFont);
        if (found != m_host->fontSet->end()) font = found->second.get();
    }
    // A line wider than the part of the view texts stand in wraps at its blanks: placed
    // whole in the view, one line of it would run past both edges.
    const float viewWidth = floatingTextView().w;
    const float width = viewWidth > 0.0f ? viewWidth : UnbrokenWidth;
    const fpRect box(-width / 2.0f, -WorldTextBoxHeight / 2.0f, width, WorldTextBoxHeight);
    for (auto& [id, record] : m_worldTexts) {
        WorldText& text = *record.entity;
        const std::string& shown = shownText(text);
        // A mesh is rebuilt only when a font exists and the mesh is absent, its text changed (a
        // language switch, say), or the wrap width changed; with no font, the mesh stays null.
        if (font && (!record.mesh || record.mesh->text != shown || record.wrapWidth != width)) {
            record.mesh = Font::buildWrappedText(nullptr, *font, shown, box, CompassAnchor::Centre, AlignEachLine);
            record.wrapWidth = width;
        }
        record.previous = record.current;
        record.current = text.getPosition();
        if (wasStale(record.step)) record.previous = record.current;
        record.step = m_updateCount;
    }
}

void Visualizer::renderStepWorldTexts(float t) {
    const float alpha = Screen::interpolation();
    m_placedTexts.clear();
    // A level's line speaks to the miner at play: over a dead one the death's banner stands
    // across the view, and a line as wide would show on both sides of it.
    const ActorObject* miner = m_world.player();
    const bool linesShown = !miner || miner->isAlive();
    for (auto& [id, record] : m_worldTexts) {
        // Texts without a line id always show; texts with a line id show only while the miner is
        // alive or no miner exists.
        record.shown = linesShown || record.entity->lineId.empty();
        if (!record.shown) continue;
        const fpVector2 p = between(record.previous, record.current, alpha);
        // Elements 12 and 13 are the text matrix's translation; the placement shift is added to
        // them later.
        record.matrix[12] = p.x;
        record.matrix[13] = p.y;
        fpRect& box = record.place.box;
        box = record.mesh ? fpRect(p.x + record.mesh->bounds.x, p.y + record.mesh->bounds.y, record.mesh->bounds.w,
                                   record.mesh->bounds.h)
                          : fpRect(p.x, p.y, 0.0f, 0.0f);
        m_placedTexts.push_back(&record.place);
        if (!record.icon) continue;
        Sprite& icon = *record.icon;
        const WorldText& text = *record.entity;
        if (icon.localState().scaleX != text.scale || icon.localState().scaleY != text.scale)
            icon.setUniformScale(text.scale);
        icon.setPosition(p.x, p.y);
        // Updating with zero time refreshes the icon's bounds at its new scale and position
        // without moving its animation on.
        icon.update(0.0f, false);
        const fpRect iconBounds = icon.computeBounds();
        fpVector2 place = p;
        if (record.mesh) {
            const fpRect& words = record.mesh->bounds;
            // Puts the icon's right edge on the words' left edge and its middle on the words'
            // mid-line. With p at 0, words from x -50 with y -10 and height 20, and an icon
            // spanning -8 to 8, place.x is -58 and the icon ends at -50.
            place = {p.x + words.x - (iconBounds.x + iconBounds.w - p.x), p.y + words.y + words.h / 2.0f -
                                                                               (iconBounds.y + iconBounds.h / 2.0f - p.y)};
        } else {
            // With no words, the icon is centred on the position.
            place = {p.x - (iconBounds.x + iconBounds.w / 2.0f - p.x), p.y - (iconBounds.y + iconBounds.h / 2.0f - p.y)};
        }
        icon.setPosition(place.x, place.y);
        // The box then covers the words and the moved icon together, or only the icon.
        box = record.mesh ? fpRect::united(box, shiftedBy(iconBounds, place - p)) : shiftedBy(iconBounds, place - p);
    }
    // Texts are kept off the key prompt areas and off the miner's body, when it has bodies.
    m_textsClearOf.assign(m_world.keyPromptAreas.begin(), m_world.keyPromptAreas.end());
    if (miner && !miner->physicalObject.bodies().empty()) m_textsClearOf.push_back(miner->physicalObject.getBounds());
    // Placement fills each place's drawnShift, which the loop below adds to the text matrix and
    // the icon.
    placeFloatingTexts(m_placedTexts, m_textsClearOf, floatingTextView());
    for (auto& [id, record] : m_worldTexts) {
        if (!record.shown) continue;
        const fpVector2 shift = record.place.drawnShift;
        record.matrix[12] += shift.x;
        record.matrix[13] += shift.y;
        if (!record.icon) continue;
        Sprite& icon = *record.icon;
        icon.setPosition(icon.localState().x + shift.x, icon.localState().y + shift.y);
        // The fade is applied to the icon here; the words' fade is not set in this loop.
        icon.setAlpha(worldTextFade(*record.entity));
        icon.update(t, false);
    }
}

fpRect Visualizer::floatingTextView() const {
    float bar = 0.0f;
    // Bars count only while the letterbox time is positive and a viewport exists; the first
    // viewport sets their height.
    if (m_letterboxTime > 0.0f && !Screen::viewports().empty()) {
        const Screen::Viewport& viewport = Screen::viewports().front();
        bar = letterboxBarHeight(viewport.virtualWidth, viewport.virtualHeight, m_settings.letterboxAspectRatio,
                                 m_letterboxTime, m_settings.letterboxEaseTime);
    }
    return floatingTextArea(m_camera, bar);
}

void Visualizer::stepTileDamage(float dt) {
    for (auto& [id, record] : m_tileDamage) {
        Sprite& sprite = *record.sprite;
        const std::uint32_t stage = tileDamageStage(record.entity->progress);
        // The damage stage is capped at the sprite's last frame: stage 5 on a sprite whose last
        // frame is 3 shows frame 3.
        const std::uint32_t frame = stage <= sprite.lastFrame() ? stage : sprite.lastFrame();
        sprite.setFrame(frame);
        sprite.update(dt, false);
    }
}

void Visualizer::renderStepBeams(float t) {
    for (auto& [id, record] : m_beams) {
        const Beam& beam = *record.entity;
        const BeamDefinition& definition = *beam.definition;
        if (definition.type == BeamType::Lightning) {
            static const BeamTextureList none;
            // Beams without a texture list use an empty static list, and a record whose segments
            // cannot be drawn logs its warning only once.
            const BeamTextureList& textures = record.textures ? *record.textures : none;
            bool usable = true;
            const std::size_t count = lightningSegmentCount(beam.length, textures, definition.segmentOverlap, usable);
            if (!usable && !record.reported) {
                record.reported = true;
                LogHandler::log(LogHandler::Warning, "Visualizer",
                                "A lightning beam's textures \"" + definition.textures +
                                    "\" are missing or not taller than its SegmentOverlap; it draws no segments");
            }
            stepLightningSegments(record.segments, count, beam, textures, t, drawingRandomizer());
        }
        if (!record.endSprite) continue;
        Sprite& end = *record.endSprite;
        const float fade = beamFade(beam);
        const float shown = end.localState().a;
        // The end sprite's alpha moves toward the fade at one unit per 0.1 seconds and stops at
        // it: a 0.016 frame moves it 0.16.
        const float stepped = shown < fade ? std::min(shown + t / 0.1f, fade) : std::max(shown - t / 0.1f, fade);
        end.setAlpha(stepped);
        fpVector2 direction = beam.direction;
        // The direction is turned by minus 0.05 times the angular velocity, and only when that
        // velocity is not zero.
        if (definition.angularVelocity != 0.0f) direction.rotate(-definition.angularVelocity * 0.05f);
        const fpVector2 start = beam.getPosition();
        end.setPosition(start.x + beam.length * direction.x, start.y + beam.length * direction.y);
        end.update(t, false);
    }
}

void Visualizer::drawBeam(WorldQuads& quads, const BeamDrawable& record) {
    const Beam& beam = *record.entity;
    const BeamDefinition& definition = *beam.definition;
    const float fade = beamFade(beam);
    if (definition.type == BeamType::Laser) {
        const fpVector2 p0 = beam.getPosition();
        const fpVector2 p1(p0.x + beam.length * beam.direction.x, p0.y + beam.length * beam.direction.y);
        const Color3& c = definition.laserColor;
        // Laser ends and width are converted to view units; half the laser width is passed.
        drawLightStroke(quads, {p0.x * m_viewUnit, p0.y * m_viewUnit}, {p1.x * m_viewUnit, p1.y * m_viewUnit},
                        definition.laserWidth * 0.5f * m_viewUnit, packColor(c.r, c.g, c.b, fade), m_blobSquareAlpha);
        return;
    }
    if (!record.textures) return;
    CommonBatch& batch = quads.batch();
    for (const BeamSegment& segment : record.segments) {
        // Each segment's alpha peaks when its timer reaches 0.05: a timer of 0 gives 0, 0.05 the
        // full fade, 0.1 zero again.
        const float d = std::fabs(segment.timer - 0.05f);
        const float alpha = fade * (1.0f - d / 0.05f);
        const TextureSetReference& texture = (*record.textures)[segment.texture];
        // Full batches are flushed before each segment is added.
        if (batch.count() >= batch.capacity()) quads.flushFull();
        // The segment turns back by a quarter turn about the middle of its source region's top
        // edge.
        batch.drawRegion(*texture.texture, segment.position, segment.source, packColor(1.0f, 1.0f, 1.0f, alpha), 0,
                         segment.angle - Pi / 2.0f, {segment.source.w / 2.0f, 0.0f}, segment.scale, 0, 0.0f);
    }
}

} // namespace zor::presentation
