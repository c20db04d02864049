// Damage to tile cells: which hits a tile accepts, the damage it accumulates in its
// TileDamage, and what its break releases and changes.

#include "game/simulation/GameObjectSimulator.h"

#include "game/world/World.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/TileDamage.h"
#include "game/world/level/TileAccess.h"
#include "game/world/physics/PhysicsSystem.h"

#include "game/definitions/DamageData.h"
#include "game/definitions/MaterialDefinition.h"
#include "game/definitions/ResourceDefinition.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/store/AchievementStore.h"
#include "game/definitions/NameEnumerations.h"

#include <algorithm>

namespace zor {

namespace {

constexpr const char* LogSource = "GameObjects";
// Three hits of a third reach it despite rounding.
constexpr float BrokenProgress = 0.99999f;
// The groups that cling to walls.
constexpr std::uint32_t AttachedToWalls = CollisionGroup::Enemies | CollisionGroup::HardEnemies |
                                          CollisionGroup::WallEnemies | CollisionGroup::Transport |
                                          CollisionGroup::Lamps;

// The values of TileType::openSide; any other value counts as open on every side.
enum OpenSide : std::int32_t { Leftward = 0, Upward = 1, Rightward = 2, Downward = 3 };

// A one-sided tile accepts only damage travelling towards its open side, judged by the sign of one
// axis.
bool travelsToOpenSide(std::int32_t openSide, const fpVector2& direction) {
    switch (openSide) {
    case Leftward: return direction.x < 0.0f;
    case Upward: return direction.y < 0.0f;
    case Rightward: return direction.x > 0.0f;
    case Downward: return direction.y > 0.0f;
    default: return true;
    }
}

// Pressure and Weak damage wear such tiles down over hits instead.
bool breaksAtOnce(const TileType& type, DamageType damage) {
    return type.has(TileType::BreaksAtFirstHit) && damage != DamageType::Pressure && damage != DamageType::Weak;
}

// Null for index 0 and for an index the registry does not have (a record of other data).
const ResourceDefinition* attachedResource(std::int32_t resourceIndex) {
    // Index n maps to the registry's element n - 1.
    const auto& resources = resourceRegistry().definitions();
    if (resourceIndex < 1 || std::size_t(resourceIndex) > resources.size()) return nullptr;
    return resources[std::size_t(resourceIndex) - 1].get();
}

// A cell spans x * TileSize to (x + 1) * TileSize on each axis, so half a tile is added.
fpVector2 cellCentre(const iVector2& cell) {
    return {float(cell.x) * TileSize + TileSize / 2.0f, float(cell.y) * TileSize + TileSize / 2.0f};
}

} // namespace

// Without a level nothing is solid; only the Solid bit of layer 0 of the byte map counts.
bool GameObjectSimulator::isSolidCell(const iVector2& cell) const {
    const Level* level = m_world.level.get();
    return level && (level->tileMap->get(cell.x, cell.y, 0) & TileBits::Solid) != 0;
}

// Pressure needs BreaksUnderPressure but skips the tier check; other damage needs a tier at or
// above requiredTier. A tile whose requiredTier is 0 or less never breaks, and a one-sided tile
// breaks only from its open side.
bool GameObjectSimulator::canDig(const iVector2& cell, const fpVector2& direction, const DamageData& damage) const {
    if (!isSolidCell(cell)) return false;
    const TileType& type = tileMaterialAtChecked(*m_world.level, cell.x, cell.y);
    const bool pressure = damage.type == DamageType::Pressure;
    if (pressure && !type.has(TileType::BreaksUnderPressure)) return false;
    if (!type.isSolid() || type.requiredTier <= 0) return false;
    if (!pressure && damage.tier < type.requiredTier) return false;
    return !type.has(TileType::OneSided) || travelsToOpenSide(type.openSide, direction);
}

CellRecord& GameObjectSimulator::cellRecord(const iVector2& cell) {
    Level& level = *m_world.level;
    return level.cellRecords[level.cellIndex(cell.x, cell.y)];
}

// Null without a level or without a record; nothing is added.
CellRecord* GameObjectSimulator::findCellRecord(const iVector2& cell) {
    Level* level = m_world.level.get();
    if (!level) return nullptr;
    const auto found = level->cellRecords.find(level->cellIndex(cell.x, cell.y));
    return found == level->cellRecords.end() ? nullptr : &found->second;
}

void GameObjectSimulator::eraseCellRecord(const iVector2& cell) {
    Level& level = *m_world.level;
    level.cellRecords.erase(level.cellIndex(cell.x, cell.y));
}

// True only when this hit breaks the cell. The cell's TileDamage entity carries progress between
// hits as a fraction of the hardness; leftover is set only on the breaking hit.
bool GameObjectSimulator::digCell(const iVector2& cell, const fpVector2& direction, const DamageData& damage,
                                  float* leftover) {
    if (leftover) *leftover = 0.0f;
    if (!canDig(cell, direction, damage)) return false;
    Level& level = *m_world.level;

    CellRecord& record = cellRecord(cell);
    // The stored id may name a removed or different entity; a new TileDamage is then spawned at
    // the cell's corner and its id kept in the record.
    Entity* found = m_world.findEntity(record.tileDamageId);
    auto* tileDamage = found && found->type() == EntityType::TileDamage ? static_cast<TileDamage*>(found) : nullptr;
    if (!tileDamage) {
        tileDamage = m_world.spawnTileDamage({float(cell.x) * TileSize, float(cell.y) * TileSize});
        record.tileDamageId = tileDamage->id();
    }
    // The flag is cleared again by breakCell.
    if (level.mainLayer().contains(cell.x, cell.y)) level.mainLayer().at(cell.x, cell.y) |= TileWord::HasCellRecord;

    const TileType& type = tileMaterialAtChecked(level, cell.x, cell.y);
    // Hardness is (depth tier - tileReduction) * hardnessStep + hardnessBase plus the resource's
    // extra hit points, at least 1: tier 3, reduction 1, step 2 and base 4 give 8. ignoreDepth
    // drops the depth term.
    const double depthLevel = double(std::max(0, level.tileHardness(float(cell.y))));
    const double hardnessLevel = damage.ignoreDepth ? 0.0 : depthLevel - double(damage.tileReduction);
    double hardnessSum = hardnessLevel * double(type.hardnessStep) + double(type.hardnessBase);
    const ResourceDefinition* resource = attachedResource(record.resourceIndex);
    if (resource) hardnessSum += double(resource->extraHitPoints);
    float hardness = std::max(1.0f, float(hardnessSum));

    // With totalHits set, each hit is hardness / totalHits, so the cell breaks in that many hits
    // whatever its hardness; otherwise the flat amount is spent against the hardness.
    float hitDamage = damage.totalHits > 0.0f ? hardness / damage.totalHits : damage.amount;
    // Breaking at once makes a single hit a full step of progress.
    if (breaksAtOnce(type, damage.type)) {
        hardness = 1.0f;
        hitDamage = 1.0f;
    }
    // Worked out before progress moves: hardness 8, progress 0.5 and amount 10 need 4, leaving 6.
    const float unused =
        std::min(damage.amount, std::max(0.0f, damage.amount - (1.0f - tileDamage->progress) * hardness));
    // A hit adds between 0 and 1 and never takes progress back.
    tileDamage->progress += std::clamp(hitDamage / hardness, 0.0f, 1.0f);

    bool registered = true;
    const MaterialDefinition& material = tileMaterialDefinition(level, cell.x, cell.y, &registered);
    // The warning is given once per material through the set of reported keys; the returned
    // definition is still used.
    if (!registered && m_reported.insert("broken material " + type.material).second)
        LogHandler::log(LogHandler::Warning, LogSource,
                        "The tile material '" + type.material +
                            "' is not defined; its tiles break without effects or sounds");

    // The record is copied because breakCell erases it from the level and still reads the resource
    // and TileDamage id from it.
    if (tileDamage->progress >= BrokenProgress) {
        if (leftover) *leftover = unused;
        const CellRecord before = record;
        breakCell(cell, type, material, damage, before);
        return true;
    }
    // A hit that leaves the cell standing only shows its crack effect.
    if (!material.crackEffect.empty()) m_world.spawnEffect(material.crackEffect, cellCentre(cell), 0.0f, 1.0f);
    return false;
}

// Effects, the resource and the sound go out at the cell centre before the Solid bit is cleared;
// then the TileDamage entity, the record and the layer flag are removed, the physics woken and the
// counter bumped.
void GameObjectSimulator::breakCell(const iVector2& cell, const TileType& type, const MaterialDefinition& material,
                                    const DamageData& damage, const CellRecord& record) {
    Level& level = *m_world.level;
    const fpVector2 centre = cellCentre(cell);
    if (!material.destroyedEffect.empty()) m_world.spawnEffect(material.destroyedEffect, centre, 0.0f, 1.0f);
    if (const ResourceDefinition* resource = attachedResource(record.resourceIndex))
        m_world.spawnResource(resource->name, centre, -1.0f);
    if (!material.destroyedSound.empty()) m_world.soundRequests.push_back({material.destroyedSound, centre, 1.0f});
    *level.tileMap->cell(cell.x, cell.y) &= std::uint8_t(~TileBits::Solid);
    if (Entity* tileDamage = m_world.findEntity(record.tileDamageId)) m_world.removeEntity(tileDamage);
    eraseCellRecord(cell);
    if (level.mainLayer().contains(cell.x, cell.y))
        level.mainLayer().at(cell.x, cell.y) &= std::uint16_t(~TileWord::HasCellRecord);
    // Without physics, neighbours are not woken and attached actors are not told.
    if (m_physics) {
        // One unit past the cell on each side, so bodies touching it are caught.
        const fpRect around(float(cell.x) * TileSize - 1.0f, float(cell.y) * TileSize - 1.0f, TileSize + 2.0f,
                            TileSize + 2.0f);
        m_physics->wakeRect(around, CollisionGroup::RestsOnNeighbours);
        tellAttachedActors(cell, damage);
    }
    // Regrowing tiles are queued to fill again after the material's regenTime.
    if (type.has(TileType::Regrows)) queueTileRegeneration(cell.x, cell.y, material.regenTime);
    updateAchievementCounter(1, false, "cntr_destroy_blocks");
}

void GameObjectSimulator::tellAttachedActors(const iVector2& cell, const DamageData& damage) {
    const fpRect around(float(cell.x) * TileSize - 1.0f, float(cell.y) * TileSize - 1.0f, TileSize + 2.0f,
                        TileSize + 2.0f);
    // Reused buffer, cleared before every query.
    m_breakQuery.clear();
    m_physics->queryRect(around, AttachedToWalls, m_breakQuery);
    const ActorObject* player = m_world.player();
    // The dig counts as the player's when the damage's source id is the player's.
    const bool playerDug = player && damage.sourceObjectId == player->id();
    for (PhysicalObject* body : m_breakQuery) {
        Entity* owner = body->ownerEntity;
        if (!owner || owner->type() != EntityType::GameObject) continue;
        auto& object = static_cast<GameObject&>(*owner);
        if (object.kind() != GameObjectKind::Actor) continue;
        auto& actor = static_cast<ActorObject&>(object);
        if (!actor.behaviorMachine) continue;
        const fpVector2 centre = actor.center();
        const fpVector2 attached = actor.attachedDirection();
        // The wall is the cell one step from the actor's centre cell along its attached direction,
        // truncated to whole steps.
        const iVector2 wall(truncatedCell(centre.x) + std::int32_t(attached.x),
                            truncatedCell(centre.y) + std::int32_t(attached.y));
        if (wall != cell) continue;
        // playerDestroyedWall is posted before lostWall to the same actor.
        if (playerDug) actor.behaviorMachine->postEvent("playerDestroyedWall");
        actor.behaviorMachine->postEvent("lostWall");
    }
}

} // namespace zor
