/*
 * Supplies the health refill row's localized title and description, and the player's health as a
 * whole percent read from the world on every call.
 */
#include "game/ui/shop/HpEntry.h"

#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

namespace zor {

HpEntry::HpEntry(std::shared_ptr<HealthRefillItem> refill, SystemComponents& gameContext,
                 ISpriteManager& spriteManager, World& world)
    : CommonBuyUIEntry(std::move(refill), gameContext, spriteManager), m_world(&world) {
    // Runs here rather than in the base constructor, which cannot reach these overrides.
    refresh();
}

std::string HpEntry::getTitle() const { return localLine("restore_health"); }
std::string HpEntry::getDescription() const { return localLine("restore_health_desc"); }

std::string HpEntry::getAmountText() const {
    const ActorObject* player = m_world->player();
    const float most = player ? player->definition().hitPoints : 0.0f;
    if (most <= 0.0f) return "0%";
    // Truncates toward zero, so 35 of 50 hit points reads "70%"; without a player the maximum is 0
    // and the row reads "0%".
    return std::to_string(static_cast<std::int32_t>(player->hitPoints * 100.0f / most)) + "%";
}

} // namespace zor
