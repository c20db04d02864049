// The line that tells a miner, the first time he sees it, that a dug cell can fill again:
// without it, rock that grows back looks like a fault of his digging.

#include "game/simulation/GameObjectSimulator.h"

#include "game/world/SharedConstants.h"
#include "game/world/World.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"

#include <string>

namespace zor {

void GameObjectSimulator::noteRegrowth(const fpRect& cell) {
    if (rectsOverlap(cell, m_world.camera.visibleRect)) m_regrowthSeen = true;
}

void GameObjectSimulator::tellRegrowth() {
    if (!m_regrowthSeen) return;
    static const std::string told(RegrowthToldSetting);
    if (!SettingsHandler::exists() || SettingsHandler::instance().getBool(told)) {
        m_regrowthSeen = false;
        return;
    }
    // Another line just shown holds it back for the message cooldown, a second at most: the
    // growth seen is told then, as the miner may see no other.
    if (!showPlayerMessage(RegrowthLine)) return;
    m_regrowthSeen = false;
    LogHandler::log(LogHandler::Info, "GameObjects", std::string("A dug cell grew back in view: told the miner ") +
                                                         RegrowthLine);
    SettingsHandler::instance().setValue(told, 1);
    m_world.learntSettingChanged.fire(told);
}

} // namespace zor
