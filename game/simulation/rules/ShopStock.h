#pragma once
// What a shop offers a player, as its screen lists it: the upgrade groups of the shop
// definition cut to what the player may see, whether an upgrade shown is locked, and the
// health refill of a shop that restocks health. The screen and the headless game ask the
// same rules.

#include "game/definitions/ShopDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/world/progress/ItemCountMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zor {

class ActorObject;
struct PlayerProgress;

using UpgradeGroup = std::vector<std::shared_ptr<const UpgradeDefinition>>;

// The player holds at least `count` of the upgrade, or for a count of 0 its limit (the
// rule of "UnhiddenBy" and "UnlockedBy"). An unknown upgrade's limit counts as 0.
bool holdsRequiredCount(const std::string& upgrade, std::int32_t count, const ItemCountMap& items);

// The shop's groups in order, each cut to the upgrades that are not hidden and whose
// "LevelRequired" the player's experience level reaches; a name no upgrade has ends its
// group, and a group left empty is dropped.
std::vector<UpgradeGroup> shopStock(const ShopDefinition& shop, const PlayerProgress& progress);

// The unlocking upgrade is held fewer times than its count asks.
bool upgradeLocked(const UpgradeDefinition& upgrade, const ItemCountMap& items);

// The health refill: five cash a missing hit point, a fraction rounded up, at least one
// cash; nothing (0) for a player at or above its maximum health.
constexpr std::int32_t CashPerHitPoint = 5;
std::int32_t healthRefillCost(const ActorObject& player);
// A player who cannot pay it all gets what the cash buys; a refill at full health or
// without cash changes nothing.
void buyHealthRefill(ActorObject& player, PlayerProgress& progress);

} // namespace zor
