// Two actors pressing on each other: riding, ramming and stomping, pools, ladders, contact
// damage, crushing, one-way platforms and bouncers.

#include "game/simulation/contacts/ContactRules.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/movement/MovementRules.h"

#include "game/definitions/Damage.h"
#include "game/definitions/NameEnumerations.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/physics/PhysicalCollision.h"
#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/store/AchievementStore.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// actorActorContact runs a fixed chain of rules on each actor-to-actor collision. First come the
// player's own rules, then pools, ladders, contact damage with push-back, creature pass-through,
// fallblock velocity, crushing and one-way platforms. Bouncing, landing, wall slides and collision
// events come last. A rule that sets contact.passThrough and returns stops the later ones for that
// contact. State outside the two actors goes through GameObjectSimulator: damage calls,
// pushBackRemaining, physics moves and the world. bounce is also called from projectile contacts.
constexpr float RamAmount = 20.0f;
// A player pinned less than this far under a crusher's edge steps aside instead.
constexpr float SideStepLimit = 8.0f;
// Crushed enemies count for the player only when it saw them go.
constexpr float CrushWitnessDistance = 200.0f;
// Space left between a crusher's edge and the spot where a crushed victim's loot is placed.
constexpr float LootGap = 8.0f;
// Seconds over which a side step's visible offset is eased out.
constexpr float NudgeTime = 0.1f;

bool isPlayer(const ActorObject& actor) { return actor.definition().specialType == SpecialType::Player; }
bool isSpecial(const ActorObject& actor, SpecialType type) { return actor.definition().specialType == type; }
// Exact match on the Enemies group, so an actor whose group mixes in other bits does not count as
// a creature.
bool isCreature(const ActorObject& actor) { return actor.definition().collisionGroup == CollisionGroup::Enemies; }

// An object without bodies yields a zero-size rect at its position, so its centre is its position.
fpRect firstBounds(const GameObject& object) {
    const auto& bodies = object.physicalObject.bodies();
    return bodies.empty() ? fpRect(object.getPosition().x, object.getPosition().y, 0.0f, 0.0f)
                          : bodies.front().getBounds();
}

fpVector2 centreOf(const fpRect& rect) { return {rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f}; }

// Zero when the centres coincide: a push without a direction is no push at all.
fpVector2 awayFrom(const GameObject& from, const GameObject& to) {
    return (centreOf(firstBounds(to)) - centreOf(firstBounds(from))).normalized();
}

float signOf(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

// Damage for ramming and fall-stomping enemies: only the amount varies, with a fixed player
// invulnerability cooldown of 2 s and a knockback multiplier of 1.
DamageData ramDamage(float amount) {
    DamageData damage;
    Damage::init(damage, 1, std::int32_t(DamageType::Normal), amount, 0.0f, 0.0f);
    damage.playerInvulnerabilityCooldown = 2.0f;
    damage.knockbackMultiplier = 1.0f;
    return damage;
}

// Runs for every contact the player moves into, before any other rule and even if the contact
// later passes through, so the touch event and the stomp still happen on ladders and pools.
void playerRules(GameObjectSimulator& objects, ActorObject& player, ActorObject& other) {
    if (other.behaviorMachine) other.behaviorMachine->postEvent("touched");
    const bool enemy = other.definition().collisionGroup == CollisionGroup::Enemies;
    const fpVector2 direction = awayFrom(player, other);
    if (!player.hidden && enemy && player.doubleJumpActive)
        objects.damageActor(other, ramDamage(RamAmount), direction);
    const ActorDefinition& definition = player.definition();
    if (definition.fallDistance != 0.0f && player.fallDistance > definition.fallDistance && enemy) {
        // Stomp damage grows per tile fallen past the limit: a player two tiles past it deals
        // fallDamageMinimum plus twice fallDamagePerDistance.
        const float amount = definition.fallDamageMinimum + definition.fallDamagePerDistance *
                                                                (player.fallDistance - definition.fallDistance) /
                                                                TileSize;
        objects.damageActor(other, ramDamage(amount), direction);
    }
    const bool rides = (other.definition().collisionGroup & (CollisionGroup::HardEnemies | CollisionGroup::Rocks)) != 0;
    // Each player contact overwrites standingOnId, so a contact with anything other than a hard
    // enemy or rock clears it.
    player.standingOnId = rides ? other.id() : 0;
}

bool ladderLetsThrough(const ActorObject& mover, const ActorObject& ladder) {
    // Lets the mover through when goesThroughLadder allows it, when the mover presses down
    // (positive y), or when the ladder itself moves vertically and the mover is the player.
    return goesThroughLadder(mover, ladder) || mover.moveVector.y > 0.0f ||
           (ladder.physicalObject.velocity.y != 0.0f && isPlayer(mover));
}

void pushBackPlayer(GameObjectSimulator& objects, const PhysicalCollision& contact, const ActorObject& player,
                    const ActorObject& other) {
    // Adds a horizontal push to objects.pushBackRemaining: margin plus depth in the normal's x
    // direction, scaled by the attacker's knockback multiplier.
    float nx = contact.normal.x;
    float depth = contact.depth;
    // A contact without a horizontal normal takes its side from the centres and its depth from the
    // overlap width; centres that line up push right with no depth.
    if (nx == 0.0f) {
        const fpRect a = firstBounds(player);
        const fpRect b = firstBounds(other);
        nx = signOf(centreOf(a).x - centreOf(b).x);
        fpRect overlap = a;
        depth = overlap.intersect(b) ? overlap.w : 0.0f;
        if (nx == 0.0f) {
            nx = 1.0f;
            depth = 0.0f;
        }
    }
    const float margin = objects.settings().pushBackMargin;
    const float factor = other.definition().contactDamage.knockbackMultiplier;
    float& remaining = objects.pushBackRemaining;
    // A push in the same direction keeps the larger magnitude; an opposite push or an empty one is
    // added. Example, with factor 1, margin 4, depth 2 and nx 1: a remaining of 3 becomes 6, while
    // a remaining of -3 becomes 3.
    if (nx == signOf(remaining))
        remaining = std::max(std::fabs((margin + depth) * nx), std::fabs(remaining)) * nx * factor;
    else
        remaining = (margin + depth) * nx * factor + remaining;
}

// Leaves the actor where it stood and true when the move failed.
bool tryStepAside(PhysicsSystem& physics, ActorObject& actor, float dx) {
    const fpVector2 start = actor.getPosition();
    if (!physics.moveObjectTo(actor.physicalObject, start + fpVector2(dx, 0.0f), false, nullptr, false)) return false;
    // The offset is measured from where physics left the actor, not from dx, so a shortened move
    // eases only the distance it really covered.
    actor.timedOffset = actor.getPosition() - start;
    actor.timedOffsetRemaining = NudgeTime;
    actor.timedOffsetDuration = NudgeTime;
    return true;
}

bool sideStep(PhysicsSystem& physics, ActorObject& player, const ActorObject& crusher) {
    // A player overlapping the crusher's left edge by less than SideStepLimit steps left by that
    // overlap. One overlapping its right edge steps right. Example: player right edge 120, crusher
    // left 114, so the overlap of 6 moves it -6, while an overlap of 10 does nothing. A failed
    // left step is not tried to the right.
    const fpRect b = firstBounds(player);
    const fpRect a = firstBounds(crusher);
    if (b.x <= a.x && b.right() - a.x < SideStepLimit && tryStepAside(physics, player, -(b.right() - a.x)))
        return true;
    return b.x > a.x && a.right() - b.x < SideStepLimit && tryStepAside(physics, player, a.right() - b.x);
}

// Used when the crush damage is WoodCrush: the crusher breaks instead of the victim, turning
// non-collidable and dying, with its end effect and sound.
void breakUp(GameObjectSimulator& objects, ActorObject& crusher) {
    crusher.physicalObject.collidable = false;
    crusher.dying = true;
    const ActorDefinition& definition = crusher.definition();
    World& world = objects.world();
    if (!definition.endEffect.empty()) world.spawnEffect(definition.endEffect, centreOf(firstBounds(crusher)), 0.0f, 1.0f);
    if (!definition.endSound.empty()) world.soundRequests.push_back({definition.endSound, crusher.getPosition(), 1.0f});
}

// The victim stops colliding, and its loot is aimed at a point just past the crusher's far side
// from its gravity. Example: gravity (0,1) and a crusher 32 high give beyond (0,24), a point 8 px
// above the crusher's top. The offset is stored relative to the victim's centre.
void crushed(GameObjectSimulator& objects, const ActorObject& crusher, ActorObject& victim) {
    victim.goodLoot = true;
    victim.physicalObject.collidable = false;
    const fpVector2 g = crusher.physicalObject.gravity.normalized();
    const fpRect a = firstBounds(crusher);
    const fpVector2 beyond(g.x * (a.w / 2.0f + LootGap), g.y * (a.h / 2.0f + LootGap));
    victim.lootOffset = centreOf(a) - beyond - centreOf(firstBounds(victim));
    const ActorObject* player = objects.world().player();
    if (player && &victim != player && victim.definition().collisionGroup == CollisionGroup::Enemies &&
        (player->getPosition() - victim.getPosition()).length() <= CrushWitnessDistance)
        updateAchievementCounter(1, false, "cntr_crushed_enemies");
}

bool noclip() {
    // The debug toggle is registered once, on the first call, and read on every call.
    static DebugFlag& flag = declareDebugToggle(DebugToggle("noclip", DebugToggle::Toggle, "game debug"));
    return flag;
}

// False when crushing does not apply to the victim; the contact then goes on.
bool crush(GameObjectSimulator& objects, PhysicalCollision& contact, ActorObject& crusher, ActorObject& victim) {
    // A victim that cannot take this damage is not crushed, and the contact goes on to the other
    // rules.
    const DamageData& damage = crusher.definition().crushDamage;
    const fpVector2 direction = awayFrom(crusher, victim);
    if (!objects.canDamageActor(victim, damage, direction)) return false;
    const bool victimIsPlayer = isPlayer(victim);
    if (victimIsPlayer && noclip()) return false;
    PhysicsSystem& physics = *objects.physics();
    // Pushes the victim back out of the crusher by 1.1 times the depth. Example: a depth of 10
    // moves it 11 against the normal, which clears the overlap.
    const fpVector2 target = victim.getPosition() - contact.normal * (contact.depth * 1.1f);
    // If the victim can be moved out, ignoring the crusher's own body, it keeps its velocity along
    // the surface and takes on the crusher's velocity into it.
    if (!contact.sensor && victim.definition().updatePhysics &&
        physics.moveObjectTo(victim.physicalObject, target, false, &crusher.physicalObject, false)) {
        fpVector2 along = victim.physicalObject.velocity;
        along.projectOn({contact.normal.y, -contact.normal.x});
        fpVector2 pushed = crusher.physicalObject.velocity;
        pushed.projectOn(-contact.normal);
        victim.physicalObject.velocity = along + pushed;
        contact.passThrough = true;
        return true;
    }
    if (victimIsPlayer && sideStep(physics, victim, crusher)) {
        contact.passThrough = true;
        return true;
    }
    contact.passThrough = true;
    // When the damage does not land, the contact is still consumed as passed through, and nothing
    // breaks.
    if (!objects.damageActor(victim, damage, direction)) return true;
    if (damage.type == DamageType::WoodCrush)
        breakUp(objects, crusher);
    else
        crushed(objects, crusher, victim);
    return true;
}

// A platform blocks only a mover landing on it from above. The normal must point straight up
// within 0.01, and the platform body's top must be at or below the mover's position. A ladder
// moving into a platform is always blocked.
void oneWayPlatform(PhysicalCollision& contact, const ActorObject& mover, const ActorObject& platform) {
    if (!platform.platformCollision) return;
    const bool fromAbove = std::fabs(contact.normal.y + 1.0f) < 0.01f &&
                           contact.otherBody->getBounds().y >= mover.getPosition().y;
    contact.passThrough = !fromAbove;
    if (isSpecial(mover, SpecialType::Ladder)) contact.passThrough = false;
}

} // namespace

bool inPoolWater(const ActorObject& pool, const fpRect& rect) {
    const fpRect basin = firstBounds(pool);
    // The water surface sits the filled share down from the basin's top. Example: basin y 100, h
    // 40 and a fill of 0.25 give a surface at 130. The strict tests mean a rect only touching an
    // edge is not in the water.
    const float top = basin.y + basin.h * (1.0f - pool.waterLevelFactor());
    return rect.x < basin.right() && rect.right() > basin.x && rect.y < basin.bottom() && rect.bottom() > top;
}

void actorActorContact(GameObjectSimulator& objects, PhysicalCollision& contact, ActorObject& mover,
                       ActorObject& other) {
    if (isPlayer(mover)) playerRules(objects, mover, other);
    if (isSpecial(other, SpecialType::Pool)) {
        // Tests the mover's box where the contact would put it (contact.target), not where it
        // stands; poolId is set here but not cleared.
        const fpRect& box = mover.definition().collisionBox;
        if (inPoolWater(other, fpRect(contact.target.x + box.x, contact.target.y + box.y, box.w, box.h)))
            mover.poolId = other.id();
        contact.passThrough = true;
    }
    if (isSpecial(other, SpecialType::Ladder) && ladderLetsThrough(mover, other)) {
        contact.passThrough = true;
        return;
    }
    const ActorDefinition& otherDefinition = other.definition();
    // Reached by every contact except ladders that let the mover through, so a pool touch also
    // destroys such an object.
    if (otherDefinition.destroyOnContact) other.hitPoints = 0.0f;
    const DamageData& touch = otherDefinition.contactDamage;
    // The mover takes contact damage only when it is not double-jumping, the other is visible, the
    // damage is positive and the other's enemies mask shares a bit with the mover's ally group.
    // Push-back follows only for a player that survived.
    if (!mover.doubleJumpActive && !other.hidden && touch.amount > 0.0f &&
        (otherDefinition.enemies & mover.definition().allyGroup) != 0) {
        DamageData damage = touch;
        damage.sourceObjectId = other.id();
        if (objects.damageActor(mover, damage, awayFrom(other, mover)) && isPlayer(mover) && mover.isAlive())
            pushBackPlayer(objects, contact, mover, other);
    }
    // A creature bites but never holds the miner: his walk and jump go through any number of
    // them, and one never stands on him, as a pile of them held a player in place until they
    // had bitten him to death. A creature walking into him still stops at his side: sharing
    // his place, it would bite on and on a miner with nowhere to step.
    if (isPlayer(mover) && isCreature(other)) {
        contact.passThrough = true;
        return;
    }
    // A creature meeting the player from above or below passes through; a mainly sideways contact
    // still blocks it.
    if (isCreature(mover) && isPlayer(other) && std::fabs(contact.normal.x) <= 0.5f) {
        contact.passThrough = true;
        return;
    }
    const fpVector2 moverVelocity = mover.physicalObject.velocity;
    const fpVector2 otherVelocity = other.physicalObject.velocity;
    // Two falling blocks moving within about 60 degrees of each other (unit dot above 0.5) keep
    // their velocities through the contact.
    if (isSpecial(mover, SpecialType::Fallblock) && isSpecial(other, SpecialType::Fallblock) &&
        moverVelocity != fpVector2() && otherVelocity != fpVector2() &&
        otherVelocity.unit().dot(moverVelocity.unit()) > 0.5f)
        contact.keepVelocity = true;
    // Only a crusher pressing into an actor without crush damage of its own crushes, so two
    // crushers never crush each other.
    if (mover.definition().crushDamage.amount > 0.0f && otherDefinition.crushDamage.amount == 0.0f &&
        contact.depth > 0.0f && crush(objects, contact, mover, other))
        return;
    oneWayPlatform(contact, mover, other);
    // Also stops here after a pool contact, which set passThrough without returning.
    if (contact.passThrough) return;
    if (isSpecial(other, SpecialType::Bouncer) && other.isAlive()) bounce(objects, other, contact, mover);
    checkLanding(objects, mover, contact);
    wallSlide(objects, mover, contact);
    // Collision events are posted only for mainly sideways, non-sensor contacts.
    if (!contact.sensor && std::fabs(contact.normal.x) > 0.5f) postCollisionEvents(objects, mover);
}

bool bounce(GameObjectSimulator& objects, ActorObject& bouncer, PhysicalCollision& contact, GameObject& mover) {
    // The launch direction is opposite to the bouncer's attached direction. A contact more than
    // about 60 degrees off it does not launch, and it reports true only when its normal is zero.
    const fpVector2 d = -bouncer.attachedDirection();
    if (!(contact.normal.dot(d) > 0.5f)) return contact.normal == fpVector2();
    const std::string& sound = bouncer.gameObjectDefinition().collideSound;
    if (!sound.empty()) bouncer.pendingSounds.push_back(sound);
    objects.world().spawnEffect("spore_fx", centreOf(firstBounds(bouncer)), 0.0f, 1.0f);
    bouncer.sendAnimationInput("active", "");
    contact.holdPosition = true;
    fpVector2 along = mover.physicalObject.velocity;
    // Keeps the mover's velocity across the launch direction and replaces the part along it with a
    // fixed 500.
    along.projectOn({-d.y, d.x});
    if (mover.kind() == GameObjectKind::Actor) {
        auto& actor = static_cast<ActorObject&>(mover);
        // Only a sideways launch sets knockbackTime. Every launched actor has its fall distance,
        // jump count and gravity hold reset, and a double jump ended.
        if (std::fabs(d.x) > 0.001f) actor.knockbackTime = 0.3f;
        actor.fallDistance = 0.0f;
        actor.jumpCount = 0;
        actor.gravityHold = false;
        if (actor.doubleJumpActive) endDoubleJumpAnimation(actor);
    }
    mover.physicalObject.velocity = d * 500.0f + along;
    return true;
}

} // namespace zor
