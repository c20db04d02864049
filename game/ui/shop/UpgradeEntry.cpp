/*
 * Shows the tier the upgrade group offers next, with its title, description and icon. It keeps the
 * "new" badge by recording the upgrade's name in the world's progress items once the row has been
 * seen.
 */
#include "game/ui/shop/UpgradeEntry.h"

#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/World.h"

namespace zor {

UpgradeEntry::UpgradeEntry(std::shared_ptr<UpgradeGroupItem> group, SystemComponents& gameContext,
                           ISpriteManager& spriteManager, World& world)
    : CommonBuyUIEntry(group, gameContext, spriteManager), m_group(std::move(group)), m_world(&world) {
    // The badge is decided once, from the progress items as they stand when the row is made.
    m_isNew = !hasItem(upgrade().name, world.progress.items);
    // Called after the badge is set, since the base constructor cannot reach these overrides.
    refresh();
}

std::string UpgradeEntry::getTitle() const { return localLine(m_group->getTier().title); }
std::string UpgradeEntry::getDescription() const { return localLine(m_group->getTier().description); }

std::string UpgradeEntry::getIconReference() const {
    const UpgradeDefinition::Tier tier = m_group->getTier();
    // A tier without its own icon shows the upgrade's icon.
    return tier.iconSprite.empty() ? upgrade().iconSprite : tier.iconSprite;
}

std::string UpgradeEntry::getAmountText() const {
    if (!upgrade().consumable) return std::string();
    return std::to_string(m_group->owned()) + " / " + std::to_string(upgrade().limit);
}

void UpgradeEntry::markSeen() {
    if (!m_isNew) return;
    m_isNew = false;
    // Only the first call records the name; every later call returns early.
    m_world->progress.items.names.insert(upgrade().name);
}

} // namespace zor
