/*
 * Reads upgrade definitions with their tiers and looks up the tier for an upgrade level. read
 * replaces the tiers when "Tiers" is present and otherwise keeps the template's. It then makes
 * sure at least one tier exists, which tier() relies on after read. A limit of 0 becomes one
 * purchase per tier.
 */
#include "game/definitions/UpgradeDefinition.h"

#include <algorithm>

#include "game/definitions/DefinitionLoader.h"
#include "Framework/core/xml/XmlValues.h"

namespace zor {

template class DefinitionRegistry<UpgradeDefinition>;

void UpgradeDefinition::read(const pugi::xml_node& element) {
    name = requireXmlChildText(element, "Name");
    bannerHeaderId = xmlChildString(element, "BannerHeaderId", bannerHeaderId);
    iconSprite = xmlChildString(element, "IconSprite", iconSprite);
    limit = xmlChildInt(element, "Limit", limit);
    consumable = xmlChildBool(element, "Consumable", consumable);
    levelRequired = xmlChildInt(element, "LevelRequired", levelRequired);
    startWith = xmlChildInt(element, "StartWith", startWith);
    if (const pugi::xml_node unhiddenBy = element.child("UnhiddenBy")) {
        unhiddenByUpgrade = xmlAttributeString(unhiddenBy, "Name", unhiddenByUpgrade);
        unhiddenByTier = xmlAttributeInt(unhiddenBy, "Tier", unhiddenByTier);
    }
    if (const pugi::xml_node unlockedBy = element.child("UnlockedBy")) {
        unlockedByUpgrade = xmlAttributeString(unlockedBy, "Name", unlockedByUpgrade);
        unlockedByTier = xmlAttributeInt(unlockedBy, "Tier", unlockedByTier);
    }
    titleStringId = xmlChildString(element, "TitleStringId", titleStringId);

    if (const pugi::xml_node tierList = element.child("Tiers")) {
        // A present "Tiers" replaces the template's tiers instead of appending to them.
        tiers.clear();
        // Only children named "Tier" are read; other elements are ignored.
        for (const pugi::xml_node tierNode : tierList.children("Tier")) {
            Tier entry;
            // The title falls back to the upgrade's "TitleStringId", so that key must be read
            // before this loop.
            entry.title = xmlAttributeString(tierNode, "Title", titleStringId);
            entry.description = requireXmlAttributeText(tierNode, "Desc");
            entry.iconSprite = xmlAttributeString(tierNode, "IconSprite", "");
            entry.goldCost = requireXmlAttributeInt(tierNode, "CostGold");
            entry.orbCost = requireXmlAttributeInt(tierNode, "CostOrbs");
            entry.value = xmlAttributeFloat(tierNode, "Value", 0.0f);
            entry.declared = true;
            tiers.push_back(std::move(entry));
        }
    }
    // Covers no "Tiers" and no template tiers, and also an empty "Tiers". A single tier is added,
    // titled with TitleStringId, with declared left at its default.
    if (tiers.empty()) {
        Tier only;
        only.title = titleStringId;
        tiers.push_back(std::move(only));
    }
    // A limit of 0, stated or inherited, becomes the tier count: three tiers give a limit of 3.
    if (limit == 0)
        limit = static_cast<std::int32_t>(tiers.size());
}

const UpgradeDefinition::Tier& UpgradeDefinition::tier(std::int32_t level) const {
    const std::int32_t count = static_cast<std::int32_t>(tiers.size());
    // The level is clamped to 1..count and then made 0-based. With 3 tiers, level 0 gives
    // tiers[0], 2 gives tiers[1] and 5 gives tiers[2].
    return tiers[static_cast<std::size_t>(std::clamp(level, 1, count) - 1)];
}

DefinitionRegistry<UpgradeDefinition>& upgradeRegistry() {
    static DefinitionRegistry<UpgradeDefinition> registry("UpgradeDefinitions", "Upgrade", "Name");
    return registry;
}

// Throws CheckReleaseError for an unknown name through get; findUpgradeDefinitionOrNull returns
// null instead.
UpgradeDefinition& findUpgradeDefinition(const std::string& name) { return upgradeRegistry().get(name); }

std::shared_ptr<UpgradeDefinition> findUpgradeDefinitionOrNull(const std::string& name) {
    return upgradeRegistry().find(name);
}

} // namespace zor
