// Projectiles going off, and the area damage and knockback of blasts.

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/attacks/AttackSupport.h"

#include "game/world/World.h"
#include "game/world/entity/Projectile.h"
#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/math/Collision.h"
#include "Framework/core/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zor {

namespace {

// Rocks are among the queried groups, but only shapes whose owner is an actor are hit by
// radialDamage.
constexpr std::uint32_t BlastVictimMask = CollisionGroup::Player | CollisionGroup::Enemies |
                                          CollisionGroup::HardEnemies | CollisionGroup::Rocks;
// Hard enemies and rocks are never knocked back by a blast.
constexpr std::uint32_t KnockbackMask = CollisionGroup::Player | CollisionGroup::Enemies;
// Knockback lifts its victims a little so that they leave the ground.
const fpVector2 KnockbackLift(0.0f, -0.3f);
// Tier of every cell hit by a tile damage pattern, whatever the projectile's own damage tier.
constexpr std::int32_t PatternTier = 4;

// An object without bodies falls back to its position.
fpVector2 bodyCentre(const GameObject& object) {
    return object.physicalObject.bodies().empty() ? object.getPosition() : object.center();
}

// Clamps to a valid index from 0 to size - 1; a size of 0 or less gives 0.
std::int32_t clampCell(std::int32_t value, std::int32_t size) { return std::clamp(value, 0, std::max(0, size - 1)); }

} // namespace

// Plays the effect and the camera shake, deals contact or blast damage, spawns the detonation
// actor and makes noise; the projectile is then removed unless it goes on penetrating.
void GameObjectSimulator::explodeProjectile(Projectile& projectile) {
    const ProjectileDefinition& definition = projectile.definition();
    RadialDamageData& radial = projectile.damage;
    DamageData& damage = radial.damage;
    const fpVector2 centre = bodyCentre(projectile);
    if (!definition.detonationEffect.empty())
        m_world.spawnEffect(definition.detonationEffect,
                            projectile.getPosition() + projectile.orientOffset(definition.detonationEffectOffset), 0.0f,
                            1.0f);
    if (definition.cameraShake > 0.0f)
        m_world.shakeCamera(definition.cameraShake, definition.cameraShakeDuration, std::int32_t(CurveType::Quadratic));

    // Contact damage strikes only the target actor and the pending cell; the amount each leaves
    // over is carried to the next.
    if (damage.contactOnly) {
        bool damagedActor = false;
        // The direction of travel is taken as the opposite of the contact normal.
        const fpVector2 travel = -projectile.contactNormal.normalized();
        GameObject* target = projectile.targetId != 0 ? m_world.findGameObject(projectile.targetId) : nullptr;
        // Only actors take hits; any other object it touched is left unharmed.
        if (target && target->kind() == GameObjectKind::Actor) {
            auto& victim = static_cast<ActorObject&>(*target);
            float leftover = 0.0f;
            damagedActor = damageActor(victim, damage, travel, &leftover);
            // What the actor did not absorb is what the cell, or a further penetration, can still
            // use.
            damage.amount = leftover;
            if (definition.knockbackAmount > 0.0f) {
                const fpRect bounds = victim.physicalObject.getBounds();
                const fpVector2 foot(bounds.x + bounds.w * 0.5f, bounds.bottom());
                const fpVector2 away = ((centre - foot).normalized() + KnockbackLift).normalized();
                // The knockback adds the blast direction, lifted, to part of the projectile's own
                // velocity, then scales the sum by the damage's knockback multiplier.
                const fpVector2 velocity =
                    (away * definition.knockbackAmount +
                     projectile.physicalObject.velocity * definition.knockbackVelocityFactor) *
                    damage.knockbackMultiplier;
                applyKnockback(victim, velocity, definition.knockbackStunTime);
            }
        }
        // The target is cleared so that a projectile that penetrates does not strike it again.
        projectile.targetId = 0;
        // A cell of (-1, -1) means none is pending; it is reset to that once it is dug.
        if ((projectile.contactGroups & CollisionGroup::Tiles) != 0 && projectile.pendingCell.x >= 0 &&
            projectile.pendingCell.y >= 0) {
            float leftover = 0.0f;
            digCell(projectile.pendingCell, travel, damage, &leftover);
            damage.amount = leftover;
            projectile.pendingCell = iVector2(-1, -1);
        } else if (!damagedActor) {
            damage.amount = 0.0f;
        }
        projectile.contactGroups = 0;
    } else {
        if (radial.radius > 0.0f) radialDamage(radial, centre);
        if (definition.knockbackAmount > 0.0f)
            radialKnockback(centre, definition.knockbackRadius, definition.knockbackAmount,
                            definition.knockbackStunTime);
    }
    if (!definition.detonationSpawn.empty())
        m_world.spawnActor(definition.detonationSpawn, {centre.x, centre.y - 20.0f * projectile.motionDirection.x},
                           {1.0f, 0.0f});
    makeNoise(projectile, NoiseSize::Huge);
    // Removal is skipped only for contact damage with exhaustive penetration, amount left over, a
    // fuze time not below zero and no instant fuze.
    const bool penetrates = damage.contactOnly && definition.exhaustivePenetration && damage.amount > 0.0f &&
                            projectile.fuzeTime >= 0.0f && !definition.instantFuze;
    if (!penetrates) m_world.removeEntity(&projectile);
}

// t runs from 0 at the centre to 1 at the rim; for example, an amount of 10 with a falloff giving
// 0.5 deals 5, and the enemy amount is scaled alike.
DamageData GameObjectSimulator::radialDamageAt(const RadialDamageData& radial, float t) const {
    DamageData damage = radial.damage;
    const float factor = evaluateCurve(radial.falloff, t);
    damage.amount *= factor;
    damage.enemyAmount *= factor;
    return damage;
}

void GameObjectSimulator::radialDamage(const RadialDamageData& radial, const fpVector2& centre) {
    const float radius = radial.radius;
    // A radius of zero, below zero or NaN, or a missing physics system, deals nothing.
    if (!(radius > 0.0f) || !m_physics) return;
    const fpVector3 circle(centre.x, centre.y, radius);
    m_overlapQuery.clear();
    m_physics->queryRect(fpRect(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius), BlastVictimMask,
                         m_overlapQuery);
    // Damage may kill and so change the physics: hold the actors by id.
    std::vector<std::int32_t> victims;
    // Actor ids are collected first, so an actor found through several shapes is hit once for each
    // shape.
    for (PhysicalObject* found : m_overlapQuery)
        if (ActorObject* actor = actorOwner(found)) victims.push_back(actor->id());
    for (const std::int32_t id : victims) {
        GameObject* object = m_world.findGameObject(id);
        // An actor that an earlier hit removed, or that has lost its bodies, is skipped.
        if (!object || object->physicalObject.bodies().empty()) continue;
        auto& actor = static_cast<ActorObject&>(*object);
        // Only the first body is tested against the circle; a zero push means no overlap.
        const fpVector2 push = rectCirclePenetration(actor.physicalObject.bodies().front().getBounds(), circle);
        if (push.isZero()) continue;
        if (radial.canBeNullified && actor.definition().nullifyRadialDamage) continue;
        const float distance = push.length();
        // The push's length, divided by the radius and clamped, is the falloff position, and the
        // hit points back along the push.
        damageActor(actor, radialDamageAt(radial, std::clamp(distance / radius, 0.0f, 1.0f)), -push / distance);
    }

    const Level* level = m_world.level.get();
    if (!level) return;
    const std::int32_t width = level->tileMap->width();
    const std::int32_t height = level->tileMap->height();
    // Without a pattern, every tile within the circle's bounding box that the circle overlaps is
    // dug with the same falloff as the actors.
    if (radial.tileDamagePattern <= 0) {
        const std::int32_t left = clampCell(truncatedCell(centre.x - radius), width);
        // One cell past the truncated edge is included, clamped back into the map.
        const std::int32_t right = clampCell(1 + truncatedCell(centre.x + radius), width);
        const std::int32_t top = clampCell(truncatedCell(centre.y - radius), height);
        const std::int32_t bottom = clampCell(1 + truncatedCell(centre.y + radius), height);
        for (std::int32_t y = top; y <= bottom; ++y)
            for (std::int32_t x = left; x <= right; ++x) {
                const fpRect cell(float(x) * TileSize, float(y) * TileSize, TileSize, TileSize);
                const fpVector2 push = rectCirclePenetration(cell, circle);
                if (push.isZero()) continue;
                const float distance = push.length();
                digCell(iVector2(x, y), -push / distance,
                        radialDamageAt(radial, std::clamp(distance / radius, 0.0f, 1.0f)));
            }
        return;
    }
    const std::int32_t pattern = radial.tileDamagePattern;
    // With a pattern, cells within that Manhattan distance form a diamond: a pattern of 2 hits 13
    // cells, the 8 on its edge with 2 hits and the 5 inside with 1.
    const iVector2 middle(truncatedCell(centre.x), truncatedCell(centre.y));
    for (std::int32_t y = std::max(0, middle.y - pattern); y <= std::min(height - 1, middle.y + pattern); ++y)
        for (std::int32_t x = std::max(0, middle.x - pattern); x <= std::min(width - 1, middle.x + pattern); ++x) {
            const std::int32_t manhattan = std::abs(x - middle.x) + std::abs(y - middle.y);
            if (manhattan > pattern) continue;
            DamageData damage;
            damage.tier = PatternTier;
            damage.totalHits = manhattan == pattern ? 2.0f : 1.0f;
            const fpVector2 direction =
                manhattan == 0 ? fpVector2()
                               : fpVector2(float(x - middle.x) / float(manhattan), float(y - middle.y) / float(manhattan));
            digCell(iVector2(x, y), direction, damage);
        }
}

void GameObjectSimulator::radialKnockback(const fpVector2& centre, float radius, float amount, float stunTime) {
    if (!m_physics) return;
    m_overlapQuery.clear();
    m_physics->queryRect(fpRect(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius), KnockbackMask,
                         m_overlapQuery);
    for (PhysicalObject* found : m_overlapQuery) {
        ActorObject* actor = actorOwner(found);
        if (!actor || actor->physicalObject.bodies().empty()) continue;
        const fpVector2 offset = actor->center() - centre;
        const float distance = offset.length();
        // The distance is measured between centres, so an actor whose body reaches into the radius
        // but whose centre lies outside it is spared.
        if (distance > radius) continue;
        // The curve is evaluated at 1 at the centre and at 0 at the rim.
        const float strength = evaluateCurve(CurveType::SmoothQuadratic, 1.0f - distance / radius) * amount;
        // An actor at the very centre has no direction away from it: it goes straight up.
        const fpVector2 away = (fpVector2::divideByLength(distance, offset) + KnockbackLift).normalized();
        applyKnockback(*actor, away * strength, stunTime);
    }
}

void GameObjectSimulator::applyKnockback(ActorObject& actor, const fpVector2& velocity, float stunTime) {
    const float sensitivity = actor.definition().knockbackSensitivity;
    // No knockback for a climbing actor, a sensitivity that is zero, negative or NaN, or hit
    // points at or below KnockbackMinimumHitPoints.
    if (actor.climbing != 0 || !(sensitivity > 0.0f) || !(actor.hitPoints > KnockbackMinimumHitPoints)) return;
    PhysicalObject& physical = actor.physicalObject;
    // The body is woken and its sleep timer cleared, so a resting actor moves at once.
    physical.awake = true;
    physical.woken = true;
    physical.sleepTimer = 0.0f;
    // The velocity is replaced, not added to, and scaled by the sensitivity, as the stun time is.
    physical.velocity = velocity * sensitivity;
    actor.knockbackTime = sensitivity * stunTime;
}

} // namespace zor
