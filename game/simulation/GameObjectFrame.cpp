// One step of the GameObjectSimulator and its timed phases: tile regeneration, markers,
// queued cell damage, fuses, effects and world texts.

#include "game/simulation/GameObjectSimulator.h"

#include "game/simulation/digging/RegrowthRoom.h"
#include "game/simulation/movement/ActorSteps.h"
#include "game/simulation/movement/ObjectPhysicsSteps.h"
#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/LightObject.h"
#include "game/world/entity/WorldText.h"
#include "game/world/level/TileAccess.h"
#include "game/world/physics/PhysicsSystem.h"

#include "game/definitions/DamageData.h"
#include "game/definitions/EffectDefinition.h"
#include "game/definitions/MaterialDefinition.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Curve.h"
#include "game/definitions/NameEnumerations.h"

#include <algorithm>
#include <functional>

namespace zor {

namespace {

// Source name for the warnings logged in this file.
constexpr const char* LogSource = "GameObjects";
// The pulse of a world text grows it from 0.4 by up to 0.3 with a quadratic ease-out.
constexpr float PulseBaseScale = 0.4f;
constexpr float PulseGrowth = 0.3f;
constexpr CurveType PulseCurve = CurveType::SmoothQuadratic;

// The heap keeps the earliest due time at its front.
bool dueLater(const GameObjectSimulator::TileRegeneration& a, const GameObjectSimulator::TileRegeneration& b) {
    // A greater-than comparison makes the std heap functions keep a min-heap. For example, due
    // times 7, 3 and 9 put the 3 at the front.
    return a.dueTime > b.dueTime;
}

// Pressure damage of one step: only the amount and the pressure type matter to the dig.
DamageData pressureDamage(float amount) {
    // The amount is the only value that changes between calls: applyCellDamage passes rate × step,
    // so a rate of 3 over a 0.016 s step gives 0.048.
    DamageData damage;
    damage.amount = amount;
    damage.tier = 1;
    damage.tileReduction = 0;
    damage.enemyReduction = 0.0f;
    damage.enemyAmount = 0.0f;
    damage.totalHits = 0.0f;
    damage.ignoreDepth = true;
    damage.enemyInvulnerabilityCooldown = 0.0f;
    damage.playerInvulnerabilityCooldown = 2.0f;
    damage.knockbackMultiplier = 1.0f;
    damage.type = DamageType::Pressure;
    damage.contactOnly = false;
    return damage;
}

// Half-open bounds: valid columns run from 0 to width − 1 and valid rows from 0 to height − 1.
bool inGrid(const PersistentTileMap& grid, std::int32_t column, std::int32_t row) {
    return column >= 0 && row >= 0 && column < grid.width() && row < grid.height();
}

// Reads only the Solid bit of layer 0 of the tile map.
bool solidInGrid(const Level& level, std::int32_t column, std::int32_t row) {
    return (level.tileMap->get(column, row, 0) & TileBits::Solid) != 0;
}

} // namespace

// Copies the keys of the table into the one shared buffer m_snapshot. Loops then walk this copy
// while entities are removed or added. The returned list is overwritten by the next call.
template <class Table>
const std::vector<std::int32_t>& GameObjectSimulator::snapshot(const Table& table) {
    m_snapshot.clear();
    for (const auto& entry : table) m_snapshot.push_back(entry.first);
    return m_snapshot;
}

// The per-step world lists are emptied first so that each phase fills them anew. m_levelTime, the
// clock for the regeneration queue, moves on by the step. The constant sound ids end up sorted.
void GameObjectSimulator::update(const UpdateRecord& record) {
    m_record = record;
    const float step = record.stepLength;
    m_lastStep = step;
    m_levelTime += step;
    m_world.shownLights.clear();
    m_world.updatedObjects.clear();
    m_world.updatedBeams.clear();
    m_world.constantSoundIds.clear();

    m_actorSteps->updatePlayer(*this, step);
    regenerateTiles();
    updateDestinations(step);
    updateObjectsNearView();
    applyCellDamage(step);
    m_physicsSteps->updateCamera(*this, step);
    runFuses(step);
    updateEffects();
    updateWorldTexts(step);
    std::sort(m_world.constantSoundIds.begin(), m_world.constantSoundIds.end());
}

// The due time is on the level clock. For example, at level time 10 with a delay of 5, the cell is
// due at 15.
void GameObjectSimulator::queueTileRegeneration(std::int32_t column, std::int32_t row, float delay) {
    m_regenerationQueue.push_back({column, row, m_levelTime + delay});
    std::push_heap(m_regenerationQueue.begin(), m_regenerationQueue.end(), dueLater);
}

// Pops every cell whose time has come. A cell that must wait is queued again for levelTime +
// regenTime. Without a level or physics, the queue is left as it is. noteRegrowth gathers the
// cells that regrew, and tellRegrowth reports them once after the loop.
void GameObjectSimulator::regenerateTiles() {
    const Level* level = m_world.level.get();
    while (level && m_physics && !m_regenerationQueue.empty() && m_levelTime >= m_regenerationQueue.front().dueTime) {
        std::pop_heap(m_regenerationQueue.begin(), m_regenerationQueue.end(), dueLater);
        TileRegeneration regrowth = m_regenerationQueue.back();
        m_regenerationQueue.pop_back();

        bool registered = true;
        const MaterialDefinition& material = tileMaterialDefinition(*level, regrowth.column, regrowth.row, &registered);
        const std::string& materialName = tileMaterialAtChecked(*level, regrowth.column, regrowth.row).material;
        // m_reported holds each name already warned about, so each unknown material is logged only
        // once.
        if (!registered && m_reported.insert("material " + materialName).second)
            LogHandler::log(LogHandler::Warning, LogSource,
                            "The tile material '" + materialName + "' is not defined; its tiles regrow plainly");
        // The cell's rectangle in world units; its centre is where the regrowth effect spawns.
        const fpRect cell(float(regrowth.column) * TileSize, float(regrowth.row) * TileSize, TileSize, TileSize);
        if (regrowthWaits(*m_physics, *level->tileMap, m_world.player(), {regrowth.column, regrowth.row},
                          m_regrowthQuery)) {
            regrowth.dueTime = m_levelTime + material.regenTime;
            m_regenerationQueue.push_back(regrowth);
            std::push_heap(m_regenerationQueue.begin(), m_regenerationQueue.end(), dueLater);
            // Due again only later (regenTime > 0), or the loop would spin on this cell.
            if (!(material.regenTime > 0.0f)) break;
            continue;
        }
        if (!material.regenEffect.empty())
            m_world.spawnEffect(material.regenEffect, cell.position() + cell.size() / 2.0f, 0.0f, 1.0f);
        // The seen bit stays: it is the light's.
        PersistentTileMap& grid = *level->tileMap;
        // Only the Solid bit is set; the other bits of the cell stay as they were.
        if (inGrid(grid, regrowth.column, regrowth.row)) *grid.cell(regrowth.column, regrowth.row) |= TileBits::Solid;
        noteRegrowth(cell);
    }
    tellRegrowth();
}

// countdown is lowered only while it is positive. A marker goes once remainingTime reaches 0 or
// less, so one with 0 left goes on its first step.
void GameObjectSimulator::updateDestinations(float step) {
    for (const std::int32_t id : snapshot(m_world.destinations())) {
        auto* marker = static_cast<Destination*>(m_world.findEntity(id));
        if (!marker) continue;
        if (marker->countdown > 0.0f) marker->countdown -= step;
        marker->remainingTime -= step;
        if (marker->remainingTime <= 0.0f) m_world.removeEntity(marker);
    }
}

// The !(rate > 0) test also rejects a NaN rate. Cells that are not solid, or whose material does
// not have BreaksUnderPressure, are ignored. A cell already queued keeps the larger rate: 2 then 5
// gives 5, and 5 then 2 also gives 5.
void GameObjectSimulator::queueCellDamage(std::int32_t column, std::int32_t row, float rate) {
    const Level* level = m_world.level.get();
    if (!(rate > 0.0f) || !level || !solidInGrid(*level, column, row)) return;
    if (!tileMaterialAtChecked(*level, column, row).has(TileType::BreaksUnderPressure)) return;
    for (QueuedCellDamage& queued : m_cellDamageQueue) {
        if (queued.column != column || queued.row != row) continue;
        queued.rate = std::max(queued.rate, rate);
        return;
    }
    m_cellDamageQueue.push_back({column, row, rate});
}

// A record stays queued, at the same rate, until its cell is no longer solid or digCell returns
// true. Removal swaps in the last record, so the queue's order is not kept.
void GameObjectSimulator::applyCellDamage(float step) {
    const Level* level = m_world.level.get();
    std::size_t index = 0;
    while (level && index < m_cellDamageQueue.size()) {
        const QueuedCellDamage queued = m_cellDamageQueue[index];
        const bool done = !solidInGrid(*level, queued.column, queued.row) ||
                          digCell(queued.column, queued.row, pressureDamage(queued.rate * step), fpVector2());
        if (!done) {
            ++index;
            continue;
        }
        // The last record takes the place and is looked at next.
        m_cellDamageQueue[index] = m_cellDamageQueue.back();
        m_cellDamageQueue.pop_back();
    }
}

// The fuse runs down only when the definition has a timed fuse. A projectile detonates once its
// fuse is below 0, when it has any contact group, or when it has an instant fuse.
void GameObjectSimulator::runFuses(float step) {
    // Detonations spawn and remove projectiles: the walk goes over the ids it started with.
    for (const std::int32_t id : snapshot(m_world.projectiles())) {
        GameObject* object = m_world.findGameObject(id);
        if (!object) continue;
        auto& projectile = static_cast<Projectile&>(*object);
        const ProjectileDefinition& definition = projectile.definition();
        // With timeFuze 0, fuzeTime stays where it is.
        if (definition.timeFuze != 0.0f) projectile.fuzeTime -= step;
        if (projectile.fuzeTime < 0.0f || projectile.contactGroups != 0 || definition.instantFuze)
            detonateProjectile(projectile);
    }
}

// An effect is finished when it has no sprite or when its finished flag is set. Its light follows
// the effect's position plus the light offset and is listed in shownLights while it runs. With no
// light id, or a light that cannot be found, the effect goes as soon as it is finished.
void GameObjectSimulator::updateEffects() {
    for (const std::int32_t id : snapshot(m_world.effects())) {
        auto* effect = static_cast<EffectObject*>(m_world.findEntity(id));
        if (!effect) continue;
        const EffectDefinition& definition = *effect->definition;
        const bool finished = definition.sprite.empty() || effect->finished;
        // An effect whose light is gone counts as lightless, or it would never leave.
        bool mayRemove = true;
        if (LightObject* light = effect->lightId != 0 ? m_world.findLight(effect->lightId) : nullptr) {
            light->setPosition(effect->getPosition() + definition.light.offset);
            mayRemove = light->finished;
            if (!light->finished) m_world.shownLights.push_back(light->id());
        }
        if (finished && mayRemove) m_world.removeEntity(effect);
    }
}

// A text moves by velocity × step. While it pulses, its scale follows the curve: a 0.5 s pulse
// with 0.25 s left gives a progress of 0.5, and a scale of 0.4 + 0.3 × curve(0.5). Untimed texts
// are never removed here.
void GameObjectSimulator::updateWorldTexts(float step) {
    for (const std::int32_t id : snapshot(m_world.worldTexts())) {
        auto* text = static_cast<WorldText*>(m_world.findEntity(id));
        if (!text) continue;
        text->setPosition(text->getPosition() + text->velocity * step);
        if (text->pulseDuration > 0.0f) {
            text->pulseRemaining -= step;
            const float progress = 1.0f - text->pulseRemaining / text->pulseDuration;
            text->scale = PulseBaseScale + PulseGrowth * evaluateCurve(PulseCurve, progress);
        }
        if (!text->timed) continue;
        // Time is taken off only while positive, and a timed text with 0 or less left is removed
        // in this same step.
        if (text->remainingTime > 0.0f) text->remainingTime -= step;
        if (text->remainingTime <= 0.0f) m_world.removeEntity(text);
    }
}

} // namespace zor
