#pragma once
// What the game-over title and box say, chosen by what happened, so that each says only
// that: a death that cost a haul or coin, one that cost nothing, a give-up, a death or
// give-up in a cave, which gives back the coin and forgets what the visit found, and a death
// in a fight, which goes on from the arena's door.

#include <cstdint>
#include <string>

namespace zor {

class World;

struct GameOverTexts {
    std::string titleId;    // the banner's title line
    std::string info;       // the box's text, in the current language
    std::string continueId; // the continue button's line
};

// The texts for the death the world has just seen, which cost `cashLost`.
GameOverTexts gameOverTexts(const World& world, std::int32_t cashLost);

} // namespace zor
