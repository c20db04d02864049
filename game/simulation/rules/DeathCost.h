#pragma once
// What a death costs the player: the carried items that drop on death lie in a bag where the
// player falls, and half the cash is gone once the pick has been sharpened (debt stays as it
// is). A death in a cave costs neither: the progress the cave was entered with comes back,
// so a coin halved there would only be given back. The game-over box names what a death
// took, and the give-up question what it will take.

#include <cstdint>

namespace zor {

struct PlayerProgress;
class World;

struct DeathCost {
    std::int32_t cash = 0;
    bool haul = false;  // carried items are left where the player falls
};

// The cost of dying now, with what the progress holds.
DeathCost deathCost(const PlayerProgress& progress, bool inCave);

// Whether the player's death was its own choice, the give-up of the pause menu.
bool gaveUp(const World& world);

// Whether the continue after the death just taken starts the current cave again: a death in
// a cave tries it again, a miner who gave up there is carried out of it as from anywhere.
bool caveTriedAgain(const World& world);

// Whether that cave is the arena of a boss fight not yet won: the fight goes on from the
// arena's door, the miner's health, water and lamp full and the phases won kept, as the
// orders of a fight teach what to do rather than test the miner's health.
bool fightTriedAgain(const World& world);

} // namespace zor
