#include "tests/support/game/MinerSight.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/InterfaceCover.h"

#include "game/definitions/BeamDefinition.h"
#include "game/presentation/CellLight.h"
#include "game/presentation/ObjectSight.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Beam.h"

#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"

#include <algorithm>
#include <cmath>

namespace zor::test {

namespace {

// A laser drawn no wider than this is a sighting line; wider, it burns.
constexpr float SightingLineWidth = 4.0f;
// A thing drawn this bright (of its own colours) at its brightest is seen; darker, it is
// lost in the black around it. In the program's frame of the mine's entry room the rock
// under the lit room reads 57 of 255 on average, a quarter of that (14) still shows its
// grain against the black two thirds of a cell beyond the light's full reach, and below
// a tenth (5 to 8) it is black to the eye. The cell light of a full lamp draws the middle
// of the cell beyond what was seen at 0.46 and its far edge at 0.07; an empty lamp halves it.
constexpr float LitEnough = 0.25f;
// A box is judged at its corners, the middles of its sides and its middle.
constexpr int PointsAcross = 3;

// Whether a point of the box (in the world) shows: in the view, and under no piece of the
// interface (`covered`, in the viewport's units) and lit enough.
bool shows(const World& world, const fpRect& view, const fpVector2& viewport, const std::vector<fpRect>& covered,
           const fpVector2& tileLightRange, const fpRect& box) {
    for (int row = 0; row < PointsAcross; ++row)
        for (int column = 0; column < PointsAcross; ++column) {
            const fpVector2 point(box.x + box.w * float(column) / float(PointsAcross - 1),
                                  box.y + box.h * float(row) / float(PointsAcross - 1));
            if (!view.contains(point)) continue;
            const fpVector2 onScreen((point.x - view.x) * viewport.x / view.w, (point.y - view.y) * viewport.y / view.h);
            if (std::any_of(covered.begin(), covered.end(), [&](const fpRect& piece) { return piece.contains(onScreen); }))
                continue;
            if (presentation::cellLightAt(world, tileLightRange, point) >= LitEnough) return true;
        }
    return false;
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
      m_scenes(std::size_t(m_reactionSteps) + 1) {}

void MinerSight::look() {
    draw(m_scenes[m_next]);
    m_next = (m_next + 1) % m_scenes.size();
    ++m_looks;
}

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
    // Ids are a level's own.
    if (m_harness.game().levelBuildRunning() || scene.level != m_lastLevel) {
        m_lastLevel = scene.level;
        m_lastThings.clear();
        m_lastLasers.clear();
    }
    if (m_harness.game().levelBuildRunning()) return;
    const fpRect area = presentation::drawnArea(world, world.camera);
    const Screen::Viewport& screen = Screen::viewports().front();
    const fpVector2 viewport(screen.virtualWidth, screen.virtualHeight);
    const std::vector<fpRect>& covered = interfaceCover(viewport);
    const fpVector2 tileLightRange = SettingsHandler::instance().getVector2("Visualizer.TileLight");
    for (const auto& [id, object] : world.gameObjects()) {
        const fpRect box = object->physicalObject.getBounds();
        if (!presentation::steppedForDrawing(*object, box, area) || !presentation::spriteShows(*object) ||
            !shows(world, scene.view, viewport, covered, tileLightRange, box))
            continue;
        Thing thing;
        thing.id = id;
        thing.name = &object->gameObjectDefinition().name;
        thing.kind = object->kind();
        thing.position = object->getPosition();
        for (const Thing& before : m_lastThings)
            if (before.id == id) thing.velocity = (thing.position - before.position) * (1.0f / GameHarness::StepLength);
        thing.box = box;
        if (object->kind() == GameObjectKind::Actor) {
            const auto& actor = static_cast<const ActorObject&>(*object);
            thing.alive = actor.isAlive();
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
        if (beam.updatePending || (beam.fading && !(beam.fadeTimer > 0.0f))) continue;
        const fpVector2 from = beam.getPosition();
        const fpVector2 to = from + beam.direction * beam.length;
        const fpRect span(std::fmin(from.x, to.x), std::fmin(from.y, to.y), std::fabs(to.x - from.x) + 1.0f,
                          std::fabs(to.y - from.y) + 1.0f);
        if (!rectsOverlap(span, scene.view)) continue;
        Laser laser{id, from, beam.direction, beam.length, beam.definition->laserWidth > SightingLineWidth, 0.0f};
        for (const Laser& before : m_lastLasers)
            if (before.id == id)
                laser.turning = std::atan2(before.direction.x * laser.direction.y - before.direction.y * laser.direction.x,
                                           before.direction.dot(laser.direction)) /
                                GameHarness::StepLength;
        scene.lasers.push_back(laser);
    }
    m_lastThings = scene.things;
    m_lastLasers = scene.lasers;
}

} // namespace zor::test
