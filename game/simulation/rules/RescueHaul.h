#pragma once
// A level's rescue haul: loose ore that a level places (its resource placements named
// "rescue_haul") only for a miner who could not otherwise earn, one who carries nothing
// worth selling and has less cash than a ladder costs. Such a miner walks over it and can
// always earn again; anyone else could pick it up on every way down and sell it for ever.

namespace zor {

struct PlayerProgress;

constexpr const char* RescueHaulName = "rescue_haul";

// Without a ladder among the upgrades its price counts as 0: only debt lays the haul then.
bool needsRescueHaul(const PlayerProgress& progress);

} // namespace zor
