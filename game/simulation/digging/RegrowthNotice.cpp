// The line that tells a miner, the first time he sees it, that a dug cell can fill again:
// without it, rock that grows back looks like a fault of his digging.

#include "game/simulation/GameObjectSimulator.h"

#include "game/world/SharedConstants.h"
#include "game/world/World.h"

#include "Framework/core/settings/SettingsHandler.h"

#include <string>

namespace zor {

void GameObjectSimulator::tellRegrowth(const fpRect& cell) {
    static const std::string told(RegrowthToldSetting);
    if (!rectsOverlap(cell, m_world.camera.visibleRect) || !SettingsHandler::exists() ||
        SettingsHandler::instance().getBool(told))
        return;
    // A line the message cooldown held back waits for the next growth in view.
    if (!showPlayerMessage(RegrowthLine)) return;
    SettingsHandler::instance().setValue(told, 1);
    m_world.learntSettingChanged.fire(told);
}

} // namespace zor
