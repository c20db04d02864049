#pragma once
// A level's rescue haul: loose ore that a level places (its resource placements named
// "rescue_haul") only for a miner who could not otherwise earn: one who carries nothing
// worth selling, has less cash than a ladder costs and has no bag of his own lying in his
// reach (a death's pack, his to fetch and sell). Such a miner walks over it and can always
// earn again; anyone else could pick it up on every way down, or carry it into a give-up and
// find it laid again beside the bag it left, and sell it for ever.

namespace zor {

struct PlayerProgress;
class World;

constexpr const char* RescueHaulName = "rescue_haul";
// The resource a dying miner's pack drops in.
constexpr const char* LootBagName = "loot_bag";

// What the progress says; without a ladder among the upgrades its price counts as 0: only
// debt lays the haul then.
bool needsRescueHaul(const PlayerProgress& progress);
// How near a bag lies to a place to lie by it: within the arrival's room.
constexpr float BesideTheHaul = 8 * 40.0f;
// The level's stored entities come back after its placements: when a bag lies among them
// within a broke miner's reach, by the haul (given up on the walk past it, the haul in it) or
// by the lift the town's teleporter takes him back to, a haul laid by the placements goes
// again at once. A bag elsewhere leaves the haul laid: one left deep, beyond the ladders a
// broke miner is handed, would otherwise leave him nothing to earn with for good. Laying the
// haul and taking it back draws the same numbers as laying it, so a level's other
// placements do not change.
void withdrawRescueHaulBesideABag(World& world);

} // namespace zor
