/*
 * Holds an actor's state on top of GameObject, read from a shared ActorDefinition: hit points,
 * water, weapons, animation parts, and the NPC behaviour data made on first use. The constructor
 * copies the definition's starting values, reset restarts every animation part and refills a
 * pool's water, and installDefinition swaps the definition for both the base class and this one.
 * The weapon queries rest on hasWeapon: currentWeapon asserts it, and the others test it first.
 */
#include "game/world/entity/ActorObject.h"

#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/NPCBehaviorData.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace zor {

namespace {

// Hit points at or below this tiny amount count as dead in isAlive, so a remainder such as
// 0.000005 left by fractional damage is dead.
constexpr float DeadHitPoints = 0.00001f;
constexpr float EmptyTankWaterFactor = 0.2f;
constexpr float HighJumpFactor = 1.2f;

bool isSpecialAttack(AttackType type) {
    return type == AttackType::Projectile || type == AttackType::TurtleProjectile || type == AttackType::Laser;
}

} // namespace

ActorObject::ActorObject(std::shared_ptr<const ActorDefinition> definition)
    : GameObject(definition, GameObjectKind::Actor),
      hitPoints(definition->hitPoints),
      invulnerable(definition->invulnerable),
      hasIdleSound(definition->idleSoundTime != 0.0f),
      constantSound(definition->constantSound),
      simpleAnimation(definition->simpleAnimation),
      m_definition(std::move(definition)) {}

void ActorObject::reset() {
    GameObject::reset();
    for (auto& [partName, part] : animationParts) part.restart = true;
    // Only an actor of the Pool special type has its water refilled here.
    if (m_definition->specialType == SpecialType::Pool) water = m_definition->waterCapacity;
}

void ActorObject::installDefinition(std::shared_ptr<const ActorDefinition> definition) {
    replaceGameObjectDefinition(definition);
    m_definition = std::move(definition);
}

void ActorObject::setAnimationSpeed(float speed, float recovery) {
    // While a recovery is running, later calls are ignored. A positive recovery starts one, with
    // its time and duration equal; any other value sets the speed directly.
    if (animationRecoveryDuration > 0.0f) return;
    if (recovery > 0.0f) {
        animationRecoveryDuration = recovery;
        animationRecoveryTime = recovery;
    } else {
        animationSpeed = speed;
    }
}

bool ActorObject::isAlive() const { return hitPoints > DeadHitPoints; }

bool ActorObject::hasWeapon() const {
    return weaponIndex >= 0 && std::size_t(weaponIndex) < m_definition->weapons.size();
}

const ActorDefinition::Weapon& ActorObject::currentWeapon() const {
    assert(hasWeapon());
    return m_definition->weapons[std::size_t(weaponIndex)];
}

bool ActorObject::canUseCurrentWeapon() const {
    if (!hasWeapon() || weaponCooldown > 0.0f) return false;
    const ActorDefinition::Weapon& weapon = currentWeapon();
    const bool damages = weapon.attackDamage.amount > 0.0f || weapon.chargeDamage.amount > 0.0f;
    if (!damages && !isSpecialAttack(weapon.attackType)) return false;
    // There is water enough when the weapon drains none, when there is strictly more water than
    // the minimum, or when a charge is already under way. For example, a minimum of 10 with water
    // at 10 refuses a new attack.
    const bool hasWater = weapon.waterDrain == 0.0f || weapon.minimumWater < water || chargeTime > 0.0f;
    return hasWater && (!weapon.attackOnlyOnGround || onGround);
}

float ActorObject::waterLevelFactor() const {
    const float capacity = m_definition->waterCapacity;
    if (capacity <= 0.0f) return 0.0f;
    // The factor runs from 0.2 with an empty tank to 1 with a full one: water 50 of capacity 100
    // gives 0.2 + 0.8 * 0.5 = 0.6. Without capacity it is 0.
    return EmptyTankWaterFactor + (1.0f - EmptyTankWaterFactor) * water / capacity;
}

float ActorObject::jumpVelocity() const {
    const float velocity = dashing ? m_definition->staticDashVelocity : m_definition->jumpSpeed;
    // A dash jump uses the dash velocity, and high jump scales either one by 1.2, so a jump speed
    // of 500 becomes 600.
    return m_definition->enableHighJump ? velocity * HighJumpFactor : velocity;
}

fpVector2 ActorObject::attachedDirection() const {
    fpVector2 direction(float(m_definition->attachedDirection.x), float(m_definition->attachedDirection.y));
    direction.rotate(facing.angle());
    // Rounding snaps the rotated direction back to whole components, so a quarter turn of (1, 0)
    // gives a unit vector along the other axis, with no leftover near-zero part.
    return {std::round(direction.x), std::round(direction.y)};
}

NPCBehaviorData& ActorObject::npcBehaviorData() {
    // The data is made on first use. Its home area is treated as an offset and moved by the
    // actor's position at that moment, so later moves of the actor do not shift it.
    if (!m_npcData) {
        m_npcData = std::make_shared<NPCBehaviorData>();
        const fpVector2 position = getPosition();
        m_npcData->homeArea.x += position.x;
        m_npcData->homeArea.y += position.y;
        m_npcData->targetX = position.x;
    }
    return *m_npcData;
}

template <class Input>
bool ActorObject::postAnimationInput(const Input& input, const std::string& part) {
    if (!part.empty()) {
        const auto found = animationParts.find(part);
        return found != animationParts.end() && found->second.machine && found->second.machine->postEvent(input);
    }
    bool result = false;
    // With no part named, the input goes to every part's machine, and the result is that of the
    // last part with a machine, in the map's order.
    for (auto& [partName, entry] : animationParts)
        if (entry.machine) result = entry.machine->postEvent(input);
    return result;
}

bool ActorObject::sendAnimationInput(const std::string& input, const std::string& part) {
    return postAnimationInput(std::string_view(input), part);
}

bool ActorObject::sendAnimationInput(const MachineInput& input, const std::string& part) {
    return postAnimationInput(input, part);
}

fpVector2 ActorObject::projectileSpawnOffset() const {
    const fpVector2 own = definition().projectileSpawnOffset;
    // The weapon's spawn offset is added to the actor's own, and orientOffset is then applied to
    // the sum.
    return orientOffset(hasWeapon() ? currentWeapon().spawnOffset + own : own);
}

} // namespace zor
