/*
 * Spawns a destination marker and keeps only its id. Each later keep looks the marker up again,
 * renews its remaining time to KeepAliveTime and moves it when given a position.
 */
#include "game/world/entity/KeptDestination.h"

#include "game/world/World.h"
#include "game/world/entity/Destination.h"

namespace zor {

Destination& KeptDestination::place(World& world, const fpVector2& position) {
    Destination* marker = world.spawnDestination(position);
    marker->remainingTime = KeepAliveTime;
    m_id = marker->id();
    return *marker;
}

Destination* KeptDestination::keep(World& world, const std::optional<fpVector2>& position) {
    // No marker placed; id 0 is the "none" value that forget also sets.
    if (m_id == 0) return nullptr;
    const auto found = world.destinations().find(m_id);
    // A marker that was removed or is no longer alive resets the id, so later keeps return null at
    // once.
    if (found == world.destinations().end() || !found->second->alive()) {
        m_id = 0;
        return nullptr;
    }
    Destination& marker = *found->second;
    if (position) marker.setPosition(*position);
    marker.remainingTime = KeepAliveTime;
    return &marker;
}

} // namespace zor
