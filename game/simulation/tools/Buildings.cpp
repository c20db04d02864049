#include "game/simulation/tools/Buildings.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/movement/MovementRules.h"

#include "game/definitions/NameEnumerations.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Projectile.h"
#include "game/world/entity/WorldText.h"
#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/log/LogHandler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace zor {

namespace {

constexpr float CellSize = 40.0f;
// What may not stand inside a building: enemies, hard enemies, rocks, items, wall
// enemies, ladders, lamps, townsfolk, exits and supports.
constexpr std::uint32_t BlockingMask = 127534;
// A ladder may not reach into tiles either. It may reach into a way out's trigger: a ladder
// in a pit dug under a way out reaches above the floor whenever the pit's depth is not a
// multiple of its length, and refusing it would leave the miner below the floor.
constexpr std::uint32_t LadderBlockingMask = (BlockingMask | CollisionGroup::Tiles) & ~CollisionGroup::Exits;
// The same but for other ladders, which a ladder set under them may reach up into.
constexpr std::uint32_t LadderCrowdingMask = LadderBlockingMask & ~CollisionGroup::Ladders;
constexpr std::uint32_t GroundMask = CollisionGroup::Rocks | CollisionGroup::Tiles;
constexpr float LadderGrabSeconds = 0.1f;
constexpr float ReasonExtraSeconds = 2.5f;
constexpr float DynamiteSpeed = 200.0f;
constexpr float DynamiteUpAngle = -1.1780972f;     // 67.5 degrees above the horizontal
constexpr float DynamiteLevelAngle = -0.7853982f;  // 45 degrees above the horizontal

// The player's cell, the middle of its bottom edge (where buildings stand) and the cell
// below it (what they stand on).
struct Placement {
    fpVector2 anchor;
    fpRect groundCell;
};

Placement placementOf(const ActorObject& player) {
    const fpVector2 centre = player.center();
    const float column = std::trunc(centre.x / CellSize);
    const float row = std::trunc(centre.y / CellSize);
    return {{(column + 0.5f) * CellSize, (row + 1.0f) * CellSize},
            fpRect(column * CellSize, (row + 1.0f) * CellSize, CellSize, CellSize)};
}

fpRect buildingRect(const ActorDefinition& building, const fpVector2& anchor) {
    const fpRect& box = building.collisionBox;
    return fpRect(anchor.x + box.x, anchor.y + box.y, box.w, box.h);
}

bool standsFirmly(const ActorObject& player) { return player.groundState != 0; }
bool inPoolOrClimbing(const ActorObject& player) { return player.poolId != 0 || player.climbing != 0; }

bool lampTooClose(PhysicsSystem& physics, const ActorDefinition& lamp, const fpVector2& anchor) {
    const float radius = lamp.sameTypeRejectionRadius;
    std::vector<PhysicalObject*> lamps;
    return physics.queryBodies(fpRect(anchor.x - radius, anchor.y - radius, 2.0f * radius, 2.0f * radius),
                               CollisionGroup::Lamps, lamps);
}

// What stands in a building's rectangle, as the line that tells the player; null when free.
const char* blockedReason(PhysicsSystem& physics, const fpRect& rect, std::uint32_t mask,
                          const char* rockReason = "buildings_needs_room") {
    if (!physics.testRect(rect, mask)) return nullptr;
    if (physics.testRect(rect, CollisionGroup::Tiles)) return rockReason;
    if ((mask & CollisionGroup::Ladders) != 0 && physics.testRect(rect, CollisionGroup::Ladders))
        return "buildings_ladder_in_the_way";
    return "buildings_in_the_way";
}

// The shared test of the standing buildings: firm ground under the miner and under the
// anchor, and a free rectangle. Null when the place will do, else the refusal's line.
const char* standingRefusal(PhysicsSystem& physics, const ActorObject& player, const ActorDefinition& building,
                            const Placement& placement) {
    if (!standsFirmly(player)) return "buildings_in_air";
    if (inPoolOrClimbing(player)) return "buildings_climbing";
    if (!physics.testRect(placement.groundCell, GroundMask)) return "buildings_needs_ground";
    return blockedReason(physics, buildingRect(building, placement.anchor), BlockingMask);
}

// A refusal the player is told of by its reason, over the miner, and the log by its line. A
// reason is a whole sentence: it stays longer than a short message, long enough to be read.
bool refuse(GameObjectSimulator& objects, const char* reason) {
    LogHandler::log(LogHandler::Info, "Buildings", std::string("Refused a building: ") + reason);
    const std::int32_t before = objects.playerMessageId;
    objects.showPlayerMessage(reason);
    Entity* shown = objects.playerMessageId != before ? objects.world().findEntity(objects.playerMessageId) : nullptr;
    if (shown && shown->type() == EntityType::WorldText) static_cast<WorldText*>(shown)->remainingTime += ReasonExtraSeconds;
    return false;
}

bool placeLamp(GameObjectSimulator& objects, ActorObject& player, const ActorDefinition& lamp,
               const Placement& placement) {
    PhysicsSystem& physics = *objects.physics();
    if (const char* reason = standingRefusal(physics, player, lamp, placement)) return refuse(objects, reason);
    if (lampTooClose(physics, lamp, placement.anchor)) return refuse(objects, "lamps_too_close");
    return objects.world().spawnActorFacingRight("lamp", placement.anchor) != nullptr;
}

// Where a ladder set at a drop's lip hangs: in the column the miner faces, its top level
// with the floor he stands on, when the drop takes the whole ladder and the cell before him
// lets him over to it. A miner whose middle already leans over the drop stands on the lip
// by his back foot. Without such a drop, none: the ladder then rises from his feet.
std::optional<fpVector2> hangingAnchor(PhysicsSystem& physics, const ActorObject& player, const ActorDefinition& ladder,
                                       const Placement& placement) {
    if (player.groundState != 1 || inPoolOrClimbing(player) || player.physicalObject.bodies().empty())
        return std::nullopt;
    const float ahead = player.facing.x < 0.0f ? -1.0f : 1.0f;
    float lip = placement.groundCell.x;
    if (!physics.testRect(placement.groundCell, GroundMask)) {
        const fpRect body = player.physicalObject.bodies().front().getBounds();
        lip = std::floor((ahead > 0.0f ? body.x : body.x + body.w - 1.0f) / CellSize) * CellSize;
        if (lip == placement.groundCell.x) return std::nullopt;
        if (!physics.testRect(fpRect(lip, placement.groundCell.y, CellSize, CellSize), GroundMask)) return std::nullopt;
    }
    const fpVector2 anchor(lip + ahead * CellSize + CellSize / 2.0f, placement.anchor.y - ladder.collisionBox.y);
    const fpRect before(anchor.x - CellSize / 2.0f, placement.anchor.y - CellSize, CellSize, CellSize);
    if (physics.testRect(before, CollisionGroup::Tiles)) return std::nullopt;
    if (physics.testRect(buildingRect(ladder, anchor), LadderBlockingMask)) return std::nullopt;
    return anchor;
}

// Onto the ladder's middle, where S and W take hold of it; the sprite slides over.
void moveOntoLadder(ActorObject& player, float ladderX) {
    const fpVector2 old = player.getPosition();
    player.setPosition({ladderX, old.y});
    player.timedOffset = old - player.getPosition();
    player.timedOffsetRemaining = LadderGrabSeconds;
    player.timedOffsetDuration = LadderGrabSeconds;
}

// The lowest foot of the column of ladders in the middle `x`, followed down from `foot`
// through every ladder that goes on below it (stacked on its top or reaching up into it).
float footOfTheColumn(PhysicsSystem& physics, float x, float foot) {
    std::vector<PhysicalObject*> below;
    for (;;) {
        below.clear();
        physics.queryRect(fpRect(x - 1.0f, foot, 2.0f, 1.0f), CollisionGroup::Ladders, below);
        float lowest = foot;
        for (const PhysicalObject* ladder : below) lowest = std::max(lowest, ladder->getBounds().bottom());
        if (!(lowest > foot)) return foot;
        foot = lowest;
    }
}

// The column of ladders a climber holds, where its foot hangs over nothing, and where the
// next ladder goes under it: from that foot down, or where a floor comes within a ladder's
// length, standing on that floor and reaching up into the column, so that the climb goes on
// from one to the other and the last ladder of a drop of any depth reaches its floor.
struct UnderTheFoot {
    float foot;
    fpVector2 anchor;
};

std::optional<UnderTheFoot> underTheFoot(PhysicsSystem& physics, const ActorObject& player,
                                         const ActorDefinition& ladder) {
    if (player.climbing == 0 || player.physicalObject.bodies().empty()) return std::nullopt;
    std::vector<PhysicalObject*> held;
    const PhysicalObject* lowest = lowestLadder(physics, player.physicalObject.bodies().front().getBounds(), held);
    if (!lowest) return std::nullopt;
    const float x = lowest->position().x;
    const float foot = footOfTheColumn(physics, x, lowest->getBounds().bottom());
    if (physics.testRect(fpRect(x - 1.0f, foot, 2.0f, 1.0f), GroundMask)) return std::nullopt;
    const float length = ladder.collisionBox.h;
    float floor = foot;
    while (floor < foot + length && !physics.testRect(fpRect(x - 1.0f, floor, 2.0f, CellSize), CollisionGroup::Tiles))
        floor = std::min(floor + CellSize, foot + length);
    return UnderTheFoot{foot, {x, floor}};
}

// Why the next ladder may not hang under the foot of the column the climber holds, null
// where it may: only there, at the foot, and into a free rectangle.
const char* footRefusal(PhysicsSystem& physics, const ActorObject& player, const ActorDefinition& ladder,
                        const UnderTheFoot& under) {
    if (!(player.getPosition().y > under.foot - CellSize)) return "ladder_hang_from_the_foot";
    return blockedReason(physics, buildingRect(ladder, under.anchor), LadderCrowdingMask);
}

// Why a ladder may not rise from the miner's feet into the rectangle, null where it may. A
// ladder above whose foot it reaches is no obstacle: the new one reaches up into it and the
// climb goes on from one to the other, so the ladders set up from a drop's floor meet those
// hung into it. A ladder with its foot where he stands, or below, is his to climb.
const char* risingRefusal(PhysicsSystem& physics, const fpRect& rect, float feet) {
    if (physics.testRect(rect, CollisionGroup::Tiles)) return "ladder_needs_room";
    std::vector<PhysicalObject*> ladders;
    physics.queryRect(rect, CollisionGroup::Ladders, ladders);
    for (const PhysicalObject* other : ladders)
        if (!(other->getBounds().bottom() < feet)) return "buildings_ladder_in_the_way";
    return blockedReason(physics, rect, LadderCrowdingMask);
}

bool spawnLadder(GameObjectSimulator& objects, const fpVector2& anchor, Placement& placement) {
    if (!objects.world().spawnActorFacingRight("ladder", anchor)) return false;
    placement.anchor = anchor;
    return true;
}

bool placeLadder(GameObjectSimulator& objects, ActorObject& player, const ActorDefinition& ladder,
                 Placement& placement) {
    PhysicsSystem& physics = *objects.physics();
    // Set during a jump or a fall it would hang in mid-air where the miner happened to be;
    // standing, or climbing another (on whose top it then stands), its foot rests on something.
    if (!standsFirmly(player) && player.climbing == 0) return refuse(objects, "buildings_in_air");
    // At a drop's lip it hangs into the drop, and the miner steps onto its top, which
    // carries him like any ladder's: S climbs down it, and W back up to the lip.
    if (const std::optional<fpVector2> hanging = hangingAnchor(physics, player, ladder, placement)) {
        if (!spawnLadder(objects, *hanging, placement)) return false;
        moveOntoLadder(player, hanging->x);
        return true;
    }
    // On ladders that hang over a drop the next goes under their foot, where the climber holds
    // on: a ladder rising from his feet would only meet the one he holds.
    if (const std::optional<UnderTheFoot> under = underTheFoot(physics, player, ladder)) {
        if (const char* reason = footRefusal(physics, player, ladder, *under)) return refuse(objects, reason);
        return spawnLadder(objects, under->anchor, placement);
    }
    if (const char* reason = risingRefusal(physics, buildingRect(ladder, placement.anchor), placement.anchor.y))
        return refuse(objects, reason);
    if (!spawnLadder(objects, placement.anchor, placement)) return false;
    // Standing on a platform top (or just off a ladder) the player takes hold at once.
    if (player.groundState == 2) {
        player.climbing = 1;
        moveOntoLadder(player, placement.anchor.x);
    }
    return true;
}

bool placeJumpPlate(GameObjectSimulator& objects, ActorObject& player, const ActorDefinition& plate,
                    const Placement& placement) {
    if (!standsFirmly(player)) return refuse(objects, "buildings_in_air");
    if (!objects.physics()->testRect(placement.groundCell, GroundMask)) return refuse(objects, "buildings_needs_ground");
    if (const char* reason = blockedReason(*objects.physics(), buildingRect(plate, placement.anchor), BlockingMask))
        return refuse(objects, reason);
    return objects.world().spawnActorFacingRight("jump_plate", placement.anchor) != nullptr;
}

bool placeTeleporter(GameObjectSimulator& objects, ActorObject& player, const ActorDefinition& teleporter,
                     const Placement& placement) {
    World& world = objects.world();
    if (const char* reason = standingRefusal(*objects.physics(), player, teleporter, placement))
        return refuse(objects, reason);
    if (world.level && world.level->name == Level::TownName) return refuse(objects, "buildings_not_here");
    ActorObject* placed = world.spawnActorFacingRight("teleporter", placement.anchor);
    if (!placed) return false;
    world.storeReturnPoint(*placed);
    return true;
}

// A ladder may go elsewhere than the player's cell: `placement` then says where it went.
bool placeNamed(GameObjectSimulator& objects, ActorObject& player, const std::string& building,
                const ActorDefinition& definition, Placement& placement) {
    if (building == "lamp") return placeLamp(objects, player, definition, placement);
    if (building == "ladder") return placeLadder(objects, player, definition, placement);
    if (building == "jump_plate") return placeJumpPlate(objects, player, definition, placement);
    if (building == "teleporter") return placeTeleporter(objects, player, definition, placement);
    return false;
}

// As a level change is logged: where the player's building went, for a reader of the log
// and for tests of the running program.
void logPlaced(const std::string& building, const fpVector2& anchor) {
    std::ostringstream text;
    text << "Placed " << building << " at (" << anchor.x << ", " << anchor.y << ")";
    LogHandler::log(LogHandler::Info, "Buildings", text.str());
}

} // namespace

bool placeBuilding(GameObjectSimulator& objects, ActorObject& player, const std::string& building) {
    // Game data without the building refuses it like any other unmet requirement.
    const std::shared_ptr<const ActorDefinition> definition = findActorDefinitionPtr(building);
    if (!objects.physics() || !definition) return false;
    Placement placement = placementOf(player);
    const bool placed = placeNamed(objects, player, building, *definition, placement);
    if (placed) logPlaced(building, placement.anchor);
    return placed;
}

bool hangsUnderTheFoot(GameObjectSimulator& objects, const ActorObject& player) {
    const std::shared_ptr<const ActorDefinition> ladder = findActorDefinitionPtr("ladder");
    if (!objects.physics() || !ladder) return false;
    PhysicsSystem& physics = *objects.physics();
    const std::optional<UnderTheFoot> under = underTheFoot(physics, player, *ladder);
    return under && !footRefusal(physics, player, *ladder, *under);
}

bool throwDynamite(GameObjectSimulator& objects, ActorObject& player) {
    Projectile* dynamite = objects.world().spawnProjectile("dynamite", player.center(), player.id());
    if (!dynamite) return false;
    dynamite->facing = player.facing;
    const bool up = player.aimDirection.y < 0;
    const bool down = player.aimDirection.y > 0;
    const float angle = up ? DynamiteUpAngle : DynamiteLevelAngle;
    const float speed = down ? 0.0f : DynamiteSpeed;
    fpVector2 velocity(std::cos(angle) * speed, std::sin(angle) * speed);
    if (player.facing.x < 0.0f) velocity.x = -velocity.x;
    // Thrown upwards the throw alone decides; otherwise the player's own motion carries over.
    if (!up) velocity += player.physicalObject.velocity * 0.5f;
    dynamite->physicalObject.velocity = velocity;
    return true;
}

} // namespace zor
