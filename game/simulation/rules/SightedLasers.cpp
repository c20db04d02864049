/*
 * Fires a laser either directly or, when its definition names a sighting line, as that line first,
 * which later launches the laser. fireLaserBeam sets up the line's lead time, its first angle and
 * a link back to the laser definition; leadLaser, called every step on the line, counts the lead
 * down and then spawns the laser once on the same carrier.
 */
#include "game/simulation/rules/SightedLasers.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/rules/Beams.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/GameObject.h"

#include <algorithm>
#include <memory>

namespace zor {
namespace {

// createBeam is always given angle 0 here, and the angle is set afterwards.
Beam& addBeam(GameObjectSimulator& objects, GameObject& carrier, const BeamDefinition& definition, float angle) {
    Beam& beam = createBeam(objects, carrier, definition, 0.0f);
    beam.angle = angle;
    return beam;
}

} // namespace

// Example: an attack of 3 s with a 0.5 s lead and a 0.5 s fade gives the line a life of 2 s; the
// result is clamped at 0.
void fireLaserBeam(GameObjectSimulator& objects, GameObject& carrier, const BeamDefinition& laser, float angle,
                   float attackSeconds) {
    const std::shared_ptr<BeamDefinition> sighting =
        laser.sighting.empty() ? nullptr : findBeamDefinition(laser.sighting);
    if (!sighting) {
        addBeam(objects, carrier, laser, angle);
        return;
    }
    Beam& line = addBeam(objects, carrier, *sighting, angle);
    line.turning = laser.angularVelocity;
    line.range = laser.range;
    // Holds the address of `laser`, so that definition must outlive the line.
    line.warnsOf = &laser;
    line.burnIn = laser.sightingLead;
    line.firstAngle = angle;
    line.lifeLeft = std::max(0.0f, attackSeconds - laser.sightingLead - sighting->fadeTime);
}

// Clearing warnsOf before the spawn makes sure each line launches its laser only once; later calls
// return at the first test.
void leadLaser(GameObjectSimulator& objects, GameObject& carrier, Beam& line, float step) {
    if (!line.warnsOf) return;
    // Counted from the line's first update, which shows it: the laser starts in the first
    // update after the line has shone the whole lead.
    if (line.burnIn > 0.0f) {
        line.burnIn -= step;
        return;
    }
    const BeamDefinition& laser = *line.warnsOf;
    line.warnsOf = nullptr;
    addBeam(objects, carrier, laser, line.firstAngle);
}

} // namespace zor
