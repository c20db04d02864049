// The one gate of every hurt an actor takes: who may be damaged, how much the damage takes
// off, the timers and events it starts, and the cause of the player's death.

#include "game/simulation/GameObjectSimulator.h"

#include "game/simulation/Simulator.h"
#include "game/simulation/damage/DeathCause.h"
#include "game/world/World.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/physics/PhysicsSystem.h"

#include "game/definitions/Damage.h"

#include "Framework/core/debug/DebugFlags.h"

#include <cmath>

namespace zor {

namespace {

// The threshold of life shared with ActorObject::isAlive.
constexpr float DeadHitPoints = 0.00001f;
// Written to both the remaining flash time and its length on each blow that removes hit points, so
// every flash restarts at its full 0.4 seconds.
constexpr float HitFlashSeconds = 0.4f;

// Declared as the program starts, so that the command line finds it: a flag first declared
// by the first blow was unknown to a "-debug" given at the start.
DebugFlag& invincibleFlag = declareDebugToggle(DebugToggle("invincible", DebugToggle::Toggle, "game debug"));

// Crush, Suicide and Fall still reach an actor whose busyFlags are set; any other type is refused
// while a busy bit is on.
bool passesBusyFlags(DamageType type) {
    return type == DamageType::Crush || type == DamageType::Suicide || type == DamageType::Fall;
}

// True for any actor defined with the player type, not only the one the world names as its player;
// the damage split uses this, while invincibility and the death cause use the world's player.
bool isPlayerKind(const ActorObject& actor) { return actor.definition().specialType == SpecialType::Player; }

// An empty cue queues nothing, so definitions without a sound need no check at the call.
void queueSound(GameObject& object, const std::string& cue) {
    if (!cue.empty()) object.pendingSounds.push_back(cue);
}

// An actor without a behavior machine simply misses the event.
void post(ActorObject& actor, const char* event) {
    if (actor.behaviorMachine) actor.behaviorMachine->postEvent(event);
}

// Falls back to the position when the object has no physics bodies.
fpVector2 bodyCentre(const GameObject& object) {
    return object.physicalObject.bodies().empty() ? object.getPosition() : object.center();
}

} // namespace

// Checks run in order and the first refusal wins: the invulnerable flag, busy flags, the player's
// debug, level or level-change invincibility, tier against hardness, death, the WoodCrush rule,
// the vulnerable direction and last the cooldown. Only the flag and direction refusals play the
// invulnerable sound.
bool GameObjectSimulator::canDamageActor(ActorObject& actor, const DamageData& damage, const fpVector2& direction) {
    const ActorDefinition& definition = actor.definition();
    const bool player = &actor == m_world.player();
    if (actor.invulnerable) {
        if (damage.type == DamageType::Barrier && !player) {
            // A barrier reaches through the flag of every actor but the player.
        } else {
            queueSound(actor, definition.attackedInvulnerableSound);
            return false;
        }
    }
    if (actor.busyFlags != 0 && !passesBusyFlags(damage.type)) return false;
    if (player && (invincibleFlag || (m_world.level && m_world.level->playerInvulnerable) ||
                   m_owner.levelChangePending()))
        return false;
    // A tier below the hardness never hurts, and an actor at or below the threshold counts as dead
    // and takes no more.
    if (damage.tier < definition.hardness || actor.hitPoints <= DeadHitPoints) return false;
    // WoodCrush is decided here, before direction and cooldown: it hurts every collision group but
    // HardEnemies.
    if (damage.type == DamageType::WoodCrush) return definition.collisionGroup != CollisionGroup::HardEnemies;
    if (definition.vulnerableDirection != fpVector2()) {
        // Each axis is rounded, so (0.7, -0.2) becomes (1, 0) and matches a vulnerable direction
        // of (1, 0); a zero vulnerable direction leaves every side open.
        const fpVector2 rounded(std::round(direction.x), std::round(direction.y));
        if (rounded != definition.vulnerableDirection) {
            queueSound(actor, definition.attackedInvulnerableSound);
            return false;
        }
    }
    // Crush, and Barrier on non-players, ignore the cooldown of the last hit.
    if (damage.type == DamageType::Crush || (damage.type == DamageType::Barrier && !player)) return true;
    return !(actor.invulnerabilityTime > 0.0f) && !actor.invulnerable;
}

// True whenever the blow passes canDamageActor, even when it removes nothing; leftover gets the
// part of damage.amount beyond what the actor's remaining hit points could absorb.
bool GameObjectSimulator::damageActor(ActorObject& actor, const DamageData& damage, const fpVector2& direction,
                                      float* leftover) {
    // Cleared first so a refused blow reports no leftover.
    if (leftover) *leftover = 0.0f;
    if (!canDamageActor(actor, damage, direction)) return false;
    const ActorDefinition& definition = actor.definition();
    const bool playerKind = isPlayerKind(actor);
    const bool player = &actor == m_world.player();
    // Posted before the amount is worked out, so even a blow dealing zero sends it.
    post(actor, "attacked");
    actor.lastDamageType = damage.type;

    // Crush kills outright and returns before the flash, the cooldown and the side events.
    if (damage.type == DamageType::Crush) {
        actor.hitPoints = 0.0f;
        if (!definition.crushedSound.empty())
            m_world.soundRequests.push_back({definition.crushedSound, actor.getPosition(), 1.0f});
        if (player) m_world.progress.lastDeathCause = "crush";
        return true;
    }
    if (damage.type == DamageType::Barrier && !playerKind && damage.enemyAmount > 0.0f) {
        actor.hitPoints = 0.0f;
        return true;
    }

    // Non-player kinds take enemyAmount when it is positive, scaled by hitPoints / (hitPoints -
    // reduction) with the divisor kept at least 1: with 100 hit points and reduction 20 the scale
    // is 1.25, so 8 becomes 10.
    const float amount = !playerKind && damage.enemyAmount > 0.0f ? damage.enemyAmount : damage.amount;
    const float reduction = playerKind ? 0.0f : damage.enemyReduction;
    const float divisor = definition.hitPoints - reduction > 1.0f ? definition.hitPoints - reduction : 1.0f;
    const float scale = definition.hitPoints / divisor;
    const float raw = scale * amount;
    // With 30 hit points left, scale 1.25 and amount 40, leftover is 40 - 30 / 1.25 = 16, clamped
    // to 0..amount; damageReduction and the Reduced halving are not counted.
    if (leftover) *leftover = std::min(damage.amount, std::max(0.0f, damage.amount - actor.hitPoints / scale));

    float dealt = 0.0f;
    // Tile damage, and EnemyAndTile on player kinds, pass the gate and post events but take no hit
    // points.
    const bool harmless =
        damage.type == DamageType::Tile || (playerKind && damage.type == DamageType::EnemyAndTile);
    if (!harmless) {
        dealt = raw * (1.0f - definition.damageReduction);
        // 10 raw with a damageReduction of 0.2 gives 8, and Reduced on a player kind halves it to
        // 4.
        if (playerKind && damage.type == DamageType::Reduced) dealt /= 2.0f;
    }
    actor.hitPoints -= dealt;

    // The flash, the cooldown and the hurt notices follow only a blow that removed hit points; the
    // attacked sound is kept for a survivor.
    if (dealt > 0.0f) {
        if (actor.hitPoints > DeadHitPoints) queueSound(actor, definition.attackedSound);
        actor.hitFlashTime = HitFlashSeconds;
        actor.hitFlashLength = HitFlashSeconds;
        if (playerKind) {
            actor.invulnerabilityTime = damage.playerInvulnerabilityCooldown;
            m_world.playerHurt.fire();
        } else {
            actor.invulnerabilityTime = damage.enemyInvulnerabilityCooldown;
            if (!definition.attackedEffect.empty())
                m_world.spawnEffect(definition.attackedEffect, bodyCentre(actor) + definition.attackedEffectOffset,
                                    0.0f, 1.0f);
        }
    }

    const bool facingRight = actor.facing.x >= 0.0f;
    // A blow travelling left on an actor facing right hits its front; a purely vertical blow posts
    // neither event.
    if (direction.x != 0.0f) post(actor, (direction.x < 0.0f) == facingRight ? "damageFront" : "damageBack");

    // Only the world's player records a cause: Fall and WoodCrush name it directly, else the
    // source's definition name is mapped, and a source no longer found gives "fallback".
    if (player && actor.hitPoints <= DeadHitPoints) {
        std::string& cause = m_world.progress.lastDeathCause;
        if (damage.type == DamageType::Fall) {
            cause = "fall";
        } else if (damage.type == DamageType::WoodCrush) {
            cause = "crush";
        } else if (const GameObject* source = m_world.findGameObject(damage.sourceObjectId)) {
            cause = deathCauseOfName(source->gameObjectDefinition().name);
        } else {
            cause = "fallback";
        }
    }
    return true;
}

bool GameObjectSimulator::applyFallDamage(ActorObject& actor, float fallDistance, const fpVector2& targetPosition) {
    const ActorDefinition& definition = actor.definition();
    // A fall shorter than the definition's distance does nothing.
    if (fallDistance < definition.fallDistance) return false;
    if (m_physics) {
        const fpRect& box = definition.collisionBox;
        // United with the current bounds, the box covers both where the actor is and where it
        // lands.
        fpRect landing(targetPosition.x + box.x, targetPosition.y + box.y, box.w, box.h);
        landing.unite(actor.physicalObject.getBounds());
        // Riding a lift is no fall.
        if (m_physics->testRect(landing, CollisionGroup::Transport)) return false;
    }
    // A fall two tiles past the threshold, with a minimum of 10 and 5 per tile, gives 10 + 5 * 2 =
    // 20.
    const float amount = definition.fallDamageMinimum +
                         definition.fallDamagePerDistance * (fallDistance - definition.fallDistance) / TileSize;
    if (definition.fallDamageIgnored || !(amount > 0.0f)) return false;
    DamageData damage;
    Damage::init(damage, 1, std::int32_t(DamageType::Fall), amount, 0.0f, 0.0f);
    // Straight down: no side event is posted, and an actor with a vulnerable direction is hurt
    // only if that direction is (0, 1).
    return damageActor(actor, damage, fpVector2(0.0f, 1.0f));
}

} // namespace zor
