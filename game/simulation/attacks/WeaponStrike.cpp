// One strike of an actor's current weapon, by its attack type.

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/attacks/AttackSupport.h"
#include "game/simulation/launch/LaunchVelocity.h"
#include "game/simulation/rules/SightedLasers.h"

#include "game/definitions/BeamDefinition.h"
#include "game/world/World.h"
#include "game/world/entity/Projectile.h"
#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/math/Angle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace zor {

namespace {

// One shot of the fan: its aim angle and a multiplier on the trajectory's force.
struct FanShot {
    float angleOffset;  // radians
    float forceFactor;
};
// Four shots at fixed angles, with the two outer shots launched at 0.8 of the force.
constexpr std::array<FanShot, 4> Fan{{{-2.5632741f, 0.8f}, {-1.8849556f, 1.0f}, {-1.2566371f, 1.0f}, {-0.5783185f, 0.8f}}};

constexpr float ChargedSoundThreshold = 0.25f;  // seconds of AttackChargeTime

bool facingRight(const GameObject& object) { return object.facing.x >= 0.0f; }

// The charge as a fraction of the full charge, 0 to 1.
float chargeFraction(const ActorObject& actor, const ActorDefinition::Weapon& weapon) {
    // Only called when the weapon's chargeTime is above zero. For a full charge of 2 s, a held
    // time of 0.5 gives 0.25, and 3 is capped to give 1.
    return std::min(actor.chargeTime, weapon.chargeTime) / weapon.chargeTime;
}

// Adds f times the charge bonus to a strike's damage. The amount, tier and tile reduction are
// truncated to whole numbers; for example, f 0.5 of an amount of 7 adds 3. The other fields are
// scaled without rounding.
void addCharge(DamageData& damage, const DamageData& charge, float f) {
    damage.amount += float(std::int32_t(f * charge.amount));
    damage.tier += std::int32_t(f * float(charge.tier));
    damage.tileReduction += std::int32_t(f * float(charge.tileReduction));
    damage.enemyReduction += f * charge.enemyReduction;
    damage.enemyAmount += f * charge.enemyAmount;
    damage.totalHits += f * charge.totalHits;
    damage.enemyInvulnerabilityCooldown += f * charge.enemyInvulnerabilityCooldown;
    damage.playerInvulnerabilityCooldown += f * charge.playerInvulnerabilityCooldown;
    damage.knockbackMultiplier += f * charge.knockbackMultiplier;
}

} // namespace

// The cooldown is set before any early return, so a strike refused for lack of water still starts
// the cooldown.
void GameObjectSimulator::performAttack(ActorObject& attacker) {
    if (!attacker.hasWeapon()) return;
    const ActorDefinition::Weapon& weapon = attacker.currentWeapon();
    const float cooldownBefore = attacker.weaponCooldown;
    const float waterBefore = attacker.water;
    attacker.weaponCooldown = weapon.cooldown;
    if (weapon.chargeTime == 0.0f) {
        // Only weapons with no charge time use water. A tank below zero refuses the strike before
        // any sound, effect or charge reset. Otherwise the drain is clamped so the tank stops at
        // 0.
        if (attacker.water < 0.0f) return;
        attacker.water = std::max(0.0f, attacker.water - weapon.waterDrain);
    }
    // The pitch rises with each counted strike. For example, a hitCount of 3 with a pitchPerHit of
    // 0.05 plays at 1.15.
    if (!weapon.attackSound.empty() && weapon.attackTime == 0.0f)
        m_world.soundRequests.push_back(
            {weapon.attackSound, attacker.getPosition(), 1.0f + float(attacker.hitCount) * weapon.pitchPerHit});
    if (!weapon.attackEffect.empty()) {
        // A charge-scaled effect grows with the charge but never goes below half size. For
        // example, 0.2 s held of a 1 s charge still draws at 0.5.
        const float scale = weapon.attackEffectScalesWithCharge && weapon.chargeTime > 0.0f
                                ? std::clamp(attacker.chargeTime / weapon.chargeTime, 0.5f, 1.0f)
                                : 1.0f;
        m_world.spawnEffect(weapon.attackEffect, attacker.getPosition() + attacker.orientOffset(weapon.attackEffectOffset),
                            0.0f, scale);
    }
    // Judged with the cooldown from before this strike: the one it starts would make every
    // strike of a weapon with a cooldown a miss.
    attacker.weaponCooldown = cooldownBefore;
    const bool usable = attacker.canUseCurrentWeapon();
    attacker.weaponCooldown = weapon.cooldown;
    // An unusable weapon plays only its miss sound and does not count towards hitCount.
    if (!usable) {
        if (!weapon.missSound.empty()) attacker.pendingSounds.push_back(weapon.missSound);
    } else {
        // Counted before the strike, so the pitch of the next attack sound reflects this one.
        ++attacker.hitCount;
        switch (weapon.attackType) {
        case AttackType::Player:
            // A drill held to bedrock would empty its tank without a scratch.
            if (meleeHit(attacker)) attacker.water = waterBefore;
            break;
        // Digs the cell holding the attacker's position. Only if that cell is dug are the cells
        // left and right of it dug too, each as a single hit.
        case AttackType::Wall: {
            makeNoise(attacker, NoiseSize::Medium);
            m_world.spawnEffect("hit_light", attacker.getPosition(), 0.0f, 1.0f);
            DamageData damage = weapon.attackDamage;
            damage.sourceObjectId = attacker.id();
            const fpVector2 position = attacker.getPosition();
            const iVector2 cell(truncatedCell(position.x), truncatedCell(position.y));
            if (digCell(cell, fpVector2(), damage)) {
                damage.totalHits = 1.0f;
                digCell(iVector2(cell.x + 1, cell.y), fpVector2(), damage);
                digCell(iVector2(cell.x - 1, cell.y), fpVector2(), damage);
            }
            break;
        }
        case AttackType::Contact: {
            if (!m_physics || attacker.physicalObject.bodies().empty()) break;
            m_overlapQuery.clear();
            m_physics->queryRect(attacker.physicalObject.bodies().front().getBounds(), attacker.definition().enemies,
                                 m_overlapQuery);
            // Victims are gathered as ids and looked up again before each is damaged. A victim
            // that can no longer be found by its id is skipped.
            std::vector<std::int32_t> victims;
            for (PhysicalObject* found : m_overlapQuery)
                if (ActorObject* victim = actorOwner(found); victim && victim != &attacker) victims.push_back(victim->id());
            DamageData damage = weapon.attackDamage;
            damage.sourceObjectId = attacker.id();
            for (const std::int32_t id : victims) {
                GameObject* object = m_world.findGameObject(id);
                if (!object) continue;
                auto& victim = static_cast<ActorObject&>(*object);
                // A victim that damageActor reports as hit is marked to drop good loot.
                if (damageActor(victim, damage, (victim.center() - attacker.center()).normalized()))
                    victim.goodLoot = true;
            }
            break;
        }
        case AttackType::Projectile:
            fireProjectile(attacker, weapon);
            break;
        case AttackType::TurtleProjectile:
            fireFan(attacker, weapon);
            break;
        case AttackType::Laser:
            fireLaser(attacker, weapon);
            break;
        }
    }
    // Charge and pitch timers reset after every strike, whether it was usable or not. This does
    // not happen on the early returns above.
    attacker.chargeTime = 0.0f;
    attacker.attackPitchTime = 0.0f;
    attacker.attackPitchTimer = 0.0f;
}

void GameObjectSimulator::fireProjectile(ActorObject& attacker, const ActorDefinition::Weapon& weapon) {
    const ActorDefinition& definition = attacker.definition();
    makeNoise(attacker, NoiseSize::Medium);
    const fpVector2 centre = attacker.center();
    const fpVector2 spawnPoint =
        centre + attacker.orientOffset(weapon.spawnOffset + definition.projectileSpawnOffset);
    const WeaponTrajectory& trajectory = weapon.trajectory;
    if (trajectory.aimAtTarget) {
        const GameObject* target = attacker.targetId != 0 ? m_world.findGameObject(attacker.targetId) : nullptr;
        // An aimed weapon with no target found spawns nothing. The noise has still been made.
        if (!target) return;
        const fpVector2 targetCentre = target->center();
        const fpRect bounds = target->physicalObject.getBounds();
        // From above, aim at the feet: a lobbed shot lands on the target rather than over it.
        const fpVector2 aimPoint =
            centre.y <= targetCentre.y ? fpVector2(bounds.x + bounds.w * 0.5f, bounds.bottom()) : targetCentre;
        attacker.aimAngle = (aimPoint - centre).angle();
        // When facing right, the aim is turned by twice the trajectory angle, which is given in
        // degrees and converted to radians here.
        if (facingRight(attacker)) attacker.aimAngle -= 2.0f * trajectory.angle * (kPi / 180.0f);
    } else if (definition.specialType == SpecialType::Player) {
        attacker.aimAngle = attacker.aimVector.angle();
    }

    Projectile* projectile = m_world.spawnProjectile(weapon.projectileName, spawnPoint, attacker.id());
    // If no projectile spawns, the charge bonus and the sound are both skipped.
    if (!projectile) return;
    RadialDamageData& radial = projectile->damage;
    // A projectile that uses weapon damage takes the weapon's damage instead of its own, and that
    // damage cannot be nullified.
    if (projectile->definition().useWeaponDamage) {
        radial.damage = weapon.attackDamage;
        radial.canBeNullified = false;
    }
    radial.damage.sourceObjectId = attacker.id();

    const bool hasCannon = !definition.cannonName.empty();
    // Without a cannon and with an aim angle of exactly 0, the shot is launched by facing alone.
    // Otherwise it follows the aim angle and starts cannonLength along that angle.
    if (!hasCannon && attacker.aimAngle == 0.0f) {
        projectile->physicalObject.velocity = randomLaunchVelocity(trajectory, facingRight(attacker), m_world.random());
    } else {
        projectile->physicalObject.velocity =
            trajectory.ignoreAimAngle
                ? randomAimedLaunchVelocity(trajectory, 0.0f, false, m_world.random())
                : randomAimedLaunchVelocity(trajectory, attacker.aimAngle, facingRight(attacker), m_world.random());
        projectile->setPosition(projectile->getPosition() + fpVector2::fromAngle(attacker.aimAngle) * definition.cannonLength);
    }

    // The charge adds damage and lengthens the fuze in proportion to the charged fraction.
    if (weapon.chargeTime > 0.0f) {
        const float f = chargeFraction(attacker, weapon);
        addCharge(radial.damage, weapon.chargeDamage, f);
        projectile->fuzeTime += f * projectile->definition().timeFuzeChargeMultiplier;
    }
    const std::string& sound =
        weapon.chargeTime > ChargedSoundThreshold && !weapon.chargedSound.empty() ? weapon.chargedSound : weapon.hitSound;
    if (!sound.empty()) attacker.pendingSounds.push_back(sound);
}

void GameObjectSimulator::fireFan(ActorObject& attacker, const ActorDefinition::Weapon& weapon) {
    makeNoise(attacker, NoiseSize::Medium);
    const fpVector2 spawnPoint = attacker.center() + attacker.definition().projectileSpawnOffset;
    for (const FanShot& shot : Fan) {
        // Each shot scales its own copy of the trajectory, so the weapon's force is left
        // unchanged.
        WeaponTrajectory trajectory = weapon.trajectory;
        trajectory.force *= shot.forceFactor;
        Projectile* projectile = m_world.spawnProjectile(weapon.projectileName, spawnPoint, attacker.id());
        // A shot that fails to spawn is skipped; the other shots still fire.
        if (!projectile) continue;
        projectile->physicalObject.velocity =
            randomAimedLaunchVelocity(trajectory, shot.angleOffset, false, m_world.random());
        projectile->damage.damage.sourceObjectId = attacker.id();
    }
}

void GameObjectSimulator::fireLaser(ActorObject& attacker, const ActorDefinition::Weapon& weapon) {
    const std::shared_ptr<BeamDefinition> definition = findBeamDefinition(weapon.projectileName);
    // A beam name with no definition fires nothing and makes no noise.
    if (!definition) return;
    makeNoise(attacker, NoiseSize::Medium);
    // Without a cannon, the angle is drawn at random from the trajectory by facing. With a cannon,
    // the attacker's aim angle is used.
    const float angle = attacker.definition().cannonName.empty()
                            ? randomLaunchAngle(weapon.trajectory, facingRight(attacker), m_world.random())
                            : attacker.aimAngle;
    fireLaserBeam(*this, attacker, *definition, angle, weapon.cooldown);
}

} // namespace zor
