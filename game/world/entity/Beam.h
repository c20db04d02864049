#pragma once
// A beam or laser segment carried by a game object: from its position along its direction
// for its length. The simulation recomputes it while its update is pending.

#include "game/definitions/BeamDefinition.h"
#include "game/world/entity/Entity.h"
#include "game/world/physics/PhysicalObject.h"

#include <memory>

namespace zor {

class Beam final : public Entity {
public:
    // Definitions live for the whole run.
    explicit Beam(const BeamDefinition& definition)
        : Entity(EntityType::Beam),
          turning(definition.angularVelocity),
          range(definition.range),
          length(definition.range),
          lifeLeft(definition.lifetime),
          fadeTimer(definition.fadeTime),
          fadeTime(definition.fadeTime),
          definition(&definition) {}

    bool updatePending = true;
    std::int32_t ownerId = 0;  // the game object carrying the beam
    float angle = 0.0f;        // radians
    // Radians a second, and the farthest it reaches: its definition's, or for a sighting
    // line the laser's it runs ahead of.
    float turning;
    float range;
    // Counts down; at 0 the beam deals its damage and the interval is added.
    float damageTimer = 0.0f;
    float length;  // shortened to the first thing the beam hits
    fpVector2 direction{0.0f, 1.0f};
    // Seconds until it starts to fade out.
    float lifeLeft;
    // Once set, the fade timer runs down and the beam is removed at 0.
    bool fading = false;
    float fadeTimer;
    float fadeTime;
    const BeamDefinition* definition;
    // A sighting line's laser, which starts along the line's first angle once `burnIn` has
    // run out; null for every other beam, and for a line once its laser has started.
    const BeamDefinition* warnsOf = nullptr;
    float burnIn = 0.0f;
    float firstAngle = 0.0f;
    // Pooled; present for beams that take part in the physics.
    std::unique_ptr<PhysicalObject> physicalObject;
};

} // namespace zor
