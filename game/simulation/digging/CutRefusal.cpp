#include "game/simulation/digging/CutRefusal.h"

#include "game/simulation/GameObjectSimulator.h"

#include "game/definitions/DamageData.h"
#include "game/world/World.h"
#include "game/world/level/TileAccess.h"
#include "game/world/level/TileType.h"

#include "Framework/core/localization/LocalizationHandler.h"

namespace zor {

namespace {

constexpr const char* RefusalPrefix = "cannot_cut";

bool hasLine(const std::string& id) {
    return LocalizationHandler::exists() && LocalizationHandler::instance().findLine(id) != nullptr;
}

} // namespace

bool tierRefuses(const TileType& type, const DamageData& damage) {
    return type.isSolid() && (type.requiredTier <= 0 || damage.tier < type.requiredTier);
}

std::string cutRefusalLine(const std::string& weapon, const TileType& type) {
    const std::string block = std::string(RefusalPrefix) + "_" + type.texture;
    const std::string byTool = std::string(RefusalPrefix) + "_" + weapon + "_" + type.texture;
    if (hasLine(byTool)) return byTool;
    if (hasLine(block)) return block;
    return RefusalPrefix;
}

void GameObjectSimulator::tellUncut(const std::string& weapon, const DamageData& damage, const iVector2& cell) {
    const TileType& type = tileMaterialAtChecked(*m_world.level, cell.x, cell.y);
    if (!tierRefuses(type, damage)) return;
    const std::string line = cutRefusalLine(weapon, type);
    // Said once, not at every blow of a drill held against the block; another block, or a
    // cut between, lets it be said again. A line the message cooldown held back waits for
    // the next blow.
    if (line == toldUncut) return;
    if (showPlayerMessage(line)) toldUncut = line;
}

} // namespace zor
