/*
 * Runs the upgrade nodes on the World's live progress. They read and write the item counts by
 * upgrade name and ask the definitions for limits, tiers and banner texts. They fire itemGained
 * after each change.
 */
#include "game/script/UpgradeNodes.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptProperties.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/simulation/rules/RescueHaul.h"
#include "game/world/World.h"

#include "game/definitions/UpgradeDefinition.h"

#include <algorithm>

namespace zor {

namespace {

constexpr float BannerSeconds = 3.0f;

} // namespace

void ScriptNodeGiveUpgrade::readProperties(const ScriptProperties& properties) {
    m_upgrade = properties.text("Upgrade");
    m_limit = properties.integer("Limit");
    m_showBanner = properties.flag("ShowBanner");
}

bool ScriptNodeGiveUpgrade::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    World& world = scripts.world();
    if (const std::shared_ptr<UpgradeDefinition> definition = findUpgradeDefinitionOrNull(m_upgrade)) {
        // With a definition limit of 5, a Limit of 3 gives 3, a Limit of 8 gives 5, and a missing
        // Limit (read as 0) gives 5.
        const std::int32_t limit = m_limit > 0 ? std::min(m_limit, definition->limit) : definition->limit;
        const std::int32_t count = itemCount(m_upgrade, world.progress.items);
        // At the limit nothing changes and no banner shows, but the node still succeeds.
        if (count < limit) {
            world.progress.items.counts[m_upgrade] = count + 1;
            world.itemGained.fire(m_upgrade);
            if (m_showBanner) {
                // The banner names the tier just reached, count + 1.
                scripts.userInterface().showBanner("banner_upgrade", definition->bannerHeaderId,
                                                   definition->tier(count + 1).title, BannerSeconds);
            }
        }
    }
    // When a tier was given the list has fired already, so it fires twice in that pass.
    world.itemGained.fire(m_upgrade);
    return true;
}

void ScriptNodeSetUpgrade::readProperties(const ScriptProperties& properties) {
    m_upgrade = properties.text("Upgrade");
    m_tier = properties.integer("Tier");
}

bool ScriptNodeSetUpgrade::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    World& world = scripts.world();
    // The tier is stored without the limit check GiveUpgrade makes.
    if (findUpgradeDefinitionOrNull(m_upgrade)) world.progress.items.counts[m_upgrade] = m_tier;
    world.itemGained.fire(m_upgrade);
    return true;
}

void ScriptNodeHasUpgrade::readProperties(const ScriptProperties& properties) {
    m_upgrade = properties.text("Upgrade");
    m_tier = properties.integer("Tier");
    m_allowLarger = properties.flag("Allow Larger");
}

bool ScriptNodeHasUpgrade::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    if (!findUpgradeDefinitionOrNull(m_upgrade)) return false;
    const std::int32_t count = itemCount(m_upgrade, scripts.world().progress.items);
    // With Tier 2 and a count of 3 the exact check fails and Allow Larger passes.
    return m_allowLarger ? count >= m_tier : count == m_tier;
}

bool ScriptNodeBroke::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    return needsRescueHaul(scripts.world().progress);
}

} // namespace zor
