#pragma once
// Contacts, detonations and damage to tiles. The game's are TileHitRules'; the tests'
// harness records the calls and answers them as each test asks. Main thread, inside the
// Game's step; onContact is called from inside the physics' sweeps and must not destroy
// physical objects.

#include "Framework/core/math/Vector.h"

#include <cstdint>

namespace zor {

class GameObjectSimulator;
class Projectile;
struct DamageData;
struct PhysicalCollision;

class HitRules {
public:
    virtual ~HitRules() = default;

    // The contact callback of the level's physics.
    virtual void onContact(GameObjectSimulator& objects, PhysicalCollision& contact) = 0;
    // A projectile whose fuse ran out, that touched something, or that fuses at once.
    virtual void detonateProjectile(GameObjectSimulator& objects, Projectile& projectile) = 0;
    // Damage to a solid cell of the byte grid; true when the cell's damage is done with
    // (a queued pressure record is then dropped), false to keep it queued.
    virtual bool digCell(GameObjectSimulator& objects, std::int32_t column, std::int32_t row,
                         const DamageData& damage, const fpVector2& origin) = 0;
    // The depth in tiles where hardness tier `tier` begins; not finite when it lies
    // beyond any level (the map then shows no more tiers).
    virtual float depthOfHardnessTier(GameObjectSimulator& objects, std::int32_t tier) = 0;
};

} // namespace zor
