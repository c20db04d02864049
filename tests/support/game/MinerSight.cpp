/*
 * Records what a player would see each step and serves it back after a reaction delay. Each look()
 * first lets the interface cover follow the game, then draws one Scene into a ring of
 * reaction-steps-plus-one slots, and view() returns the oldest slot once the ring is full. A scene
 * holds the level, the camera rectangle, the player's health, lamp and tool, whether the activate
 * prompt was asked for since the last draw, the map marker as the player would read it, and the
 * drawn objects and beams in view. Speeds and laser turning rates come from comparing each scene
 * with the one drawn just before it, and that memory is cleared whenever the level changes or is
 * being built.
 */
#include "tests/support/game/MinerSight.h"

#include "tests/support/game/DrawnObjects.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/InterfaceCover.h"
#include "tests/support/game/ShownInView.h"

#include "game/definitions/BeamDefinition.h"
#include "game/presentation/MapWindow.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/Destination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zor::test {

namespace {

// A laser drawn no wider than this is a sighting line; wider, it burns.
constexpr float SightingLineWidth = 4.0f;
// What the interface is asked to show while the player stands where a press of activate
// acts.
const std::string ActivatePrompt = "UserInterface.showIndicator activate";

// The marker's place on the map read back as the world point it stands for, as a player
// reads it: by the viewport's unit its middle falls in (a pixel of the smallest window),
// which stands for some twenty world pixels.
fpVector2 readOffTheMap(const fpVector2& onMap, const fpRect& drawn, const fpVector2& windowOrigin, float unitsPerPixel) {
    // The point is snapped to the middle of the map pixel it falls in, so the reading is only as
    // precise as that pixel: an x of 103.7 reads as 103.5, and with the drawn window at x 100 it
    // maps back to 3.5 divided by unitsPerPixel world pixels past the window's origin.
    const fpVector2 unit(std::floor(onMap.x) + 0.5f, std::floor(onMap.y) + 0.5f);
    return windowOrigin + (unit - drawn.position()) * (1.0f / unitsPerPixel);
}

MinerSight::MapMarker markerOnTheMap(const World& world, const PlayCover& cover) {
    MinerSight::MapMarker marker;
    const ActorObject* player = world.player();
    // With no player, no level or no map on screen, the marker stays at its defaults and is not
    // shown.
    if (!player || !world.level || !cover.mapShown()) return marker;
    const fpRect body = player->physicalObject.getBounds();
    const fpVector2 middle(body.x + body.w / 2.0f, body.y + body.h / 2.0f);
    // mapWindowOrigin works in tile units, so the player's middle is divided by TileSize going in
    // and the origin is multiplied by it coming out, giving world pixels.
    const fpVector2 windowOrigin =
        presentation::mapWindowOrigin({float(world.level->width), float(world.level->height)},
                                      {middle.x / TileSize, middle.y / TileSize}) *
        TileSize;
    const fpRect drawn = presentation::mapWindowDrawn(smallMapArea(cover.viewportSize()));
    // This is map pixels per world pixel: the drawn width divided by the world width that the
    // window's columns cover.
    const float unitsPerPixel = drawn.w / (presentation::MapWindowCells[0] * TileSize);
    // Only the first destination that is alive and shown, in the map's iteration order, is
    // considered; the loop returns on it.
    for (const auto& [id, destination] : world.destinations()) {
        if (!destination->alive() || !destination->shown) continue;
        const fpVector2 onMap = drawn.position() + (destination->getPosition() - windowOrigin) * unitsPerPixel;
        marker.shown = true;
        if (drawn.contains(onMap)) {
            marker.place = readOffTheMap(onMap, drawn, windowOrigin, unitsPerPixel);
            return marker;
        }
        // Where the line from the window's middle to the marker leaves the window.
        marker.arrow = true;
        const fpVector2 centre(drawn.x + drawn.w / 2.0f, drawn.y + drawn.h / 2.0f);
        const fpVector2 way = onMap - centre;
        // Scaling the direction by the smaller of the two ratios puts the point on the window's
        // border. For a window 100 by 60 and a direction of (200, 30), the ratios are 0.25 and 1,
        // so the arrow sits at the centre plus (50, 7.5), on the right edge.
        const float across = std::min(way.x != 0.0f ? drawn.w / 2.0f / std::fabs(way.x) : 1.0e9f,
                                      way.y != 0.0f ? drawn.h / 2.0f / std::fabs(way.y) : 1.0e9f);
        marker.place = readOffTheMap(centre + way * across, drawn, windowOrigin, unitsPerPixel);
        return marker;
    }
    return marker;
}

} // namespace

const MinerSight::Thing* MinerSight::Scene::find(std::int32_t id) const {
    for (const Thing& thing : things)
        if (thing.id == id) return &thing;
    return nullptr;
}

MinerSight::MinerSight(GameHarness& harness, float reactionSeconds)
    : m_harness(harness),
      m_reactionSteps(std::int32_t(std::lround(reactionSeconds / GameHarness::StepLength))),
      m_scenes(std::size_t(m_reactionSteps) + 1),
      m_cover(harness) {
    // This is a non-fatal test failure, so the sight is still built; later draws then stop after
    // the map marker because no frame is available.
    if (!harness.frame()) ADD_FAILURE() << "A sight sees the game's frames: the harness needs drawnFrames";
}

void MinerSight::look() {
    m_cover.follow();
    draw(m_scenes[m_next]);
    // The slot just written becomes the oldest only after the ring has wrapped, which is what
    // view() relies on.
    m_next = (m_next + 1) % m_scenes.size();
    ++m_looks;
}

// With three reaction steps the ring has four slots, so the first three looks give the empty scene
// and the fourth gives the first look's scene, three looks behind the newest.
const MinerSight::Scene& MinerSight::view() const {
    // The oldest of the ring is the one the next look replaces.
    return m_looks < std::int32_t(m_scenes.size()) ? m_nothing : m_scenes[m_next];
}

void MinerSight::draw(Scene& scene) {
    World& world = m_harness.world();
    scene.step = m_harness.steps();
    scene.level = world.level ? world.level->name : std::string();
    scene.view = world.camera.visibleRect;
    scene.things.clear();
    scene.lasers.clear();
    scene.sentinelSeen = false;
    scene.fieldStands = false;
    const std::vector<std::string>& calls = m_harness.recordings().calls;
    // rfind with a position of 0 tests for the prefix. Only calls recorded since the last draw are
    // checked; if the recording has shrunk, the start is clamped to the end and nothing counts.
    scene.activatePrompt = std::any_of(calls.begin() + std::ptrdiff_t(std::min(m_callsSeen, calls.size())), calls.end(),
                                       [](const std::string& call) { return call.rfind(ActivatePrompt, 0) == 0; });
    m_callsSeen = calls.size();
    if (const ActorObject* player = world.player()) {
        scene.health = player->hitPoints;
        scene.lamp = player->lightTime;
        scene.tool = player->toolIndex;
    }
    scene.marker = markerOnTheMap(world, m_cover);
    // Ids are a level's own.
    if (m_harness.game().levelBuildRunning() || scene.level != m_lastLevel) {
        m_lastLevel = scene.level;
        m_lastThings.clear();
        m_lastLasers.clear();
    }
    // While a level is being built, the scene keeps no things or lasers and the memory stays
    // empty, so the first scene after the build reports zero velocities.
    if (m_harness.game().levelBuildRunning()) return;
    const presentation::Visualizer* frame = m_harness.frame();
    if (!frame) return;
    const ShownInView shown(world, m_cover);
    for (const GameObject* object : drawnObjects(*frame)) {
        const fpRect box = object->physicalObject.getBounds();
        if (!shown.shows(box)) continue;
        const std::int32_t id = object->id();
        Thing thing;
        thing.id = id;
        thing.name = &object->gameObjectDefinition().name;
        thing.kind = object->kind();
        thing.position = object->getPosition();
        // Velocity is the change from the previous draw divided by one step's length; an id that
        // was not seen before keeps its default.
        for (const Thing& before : m_lastThings)
            if (before.id == id) thing.velocity = (thing.position - before.position) * (1.0f / GameHarness::StepLength);
        thing.box = box;
        if (object->kind() == GameObjectKind::Actor) {
            const auto& actor = static_cast<const ActorObject&>(*object);
            thing.alive = actor.isAlive();
            thing.onGround = actor.groundState != 0;
            thing.climbing = actor.climbing != 0;
            // The body shows its shield from the field's rise to its fall: the inputs that
            // turn the body's look go with `hidden`, and a harness steps no drawing that
            // would turn the look itself.
            if (id == world.bossId) {
                scene.sentinelSeen = true;
                scene.sentinel = thing.position;
                scene.fieldStands = actor.isAlive() && !actor.hidden;
            }
        }
        scene.things.push_back(thing);
    }
    for (const auto& [id, entity] : world.entities()) {
        if (entity->type() != EntityType::Beam) continue;
        const auto& beam = static_cast<const Beam&>(*entity);
        // A fading beam whose timer is no longer positive is skipped, and the negated test also
        // skips a timer that is NaN.
        if (beam.updatePending || (beam.fading && !(beam.fadeTimer > 0.0f))) continue;
        const fpVector2 from = beam.getPosition();
        const fpVector2 to = from + beam.direction * beam.length;
        // One pixel is added to each side so that a beam along an axis still spans an area that
        // can overlap the view.
        const fpRect span(std::fmin(from.x, to.x), std::fmin(from.y, to.y), std::fabs(to.x - from.x) + 1.0f,
                          std::fabs(to.y - from.y) + 1.0f);
        if (!rectsOverlap(span, scene.view)) continue;
        // The last field, the turning rate, starts at zero and is set only for a beam seen in the
        // previous draw.
        Laser laser{id, from, beam.direction, beam.length, beam.definition->laserWidth > SightingLineWidth, 0.0f};
        // atan2 of the cross and dot products gives the signed angle from the old direction to the
        // new one. Going from (1, 0) to (0, 1) gives π/2, which is divided by the step length to
        // get radians per second.
        for (const Laser& before : m_lastLasers)
            if (before.id == id)
                laser.turning = std::atan2(before.direction.x * laser.direction.y - before.direction.y * laser.direction.x,
                                           before.direction.dot(laser.direction)) /
                                GameHarness::StepLength;
        scene.lasers.push_back(laser);
    }
    // These become the previous draw for the next scene's velocities and turning rates.
    m_lastThings = scene.things;
    m_lastLasers = scene.lasers;
}

} // namespace zor::test
