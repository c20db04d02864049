#pragma once
// The game's state as the state hash takes it, in named sections: the World's own (the
// money, the talk variants, the camera, the boss fight, the generator...) and, for every
// entity in id order, its parts (its position, velocity, health, lamp, water, flags,
// timers, the intent its controls or behaviour set, what it is to spawn or activate, its
// machines' states and pending inputs...). The state hash folds the sections; the World seal compares them one by one,
// so that what changed is named by its section.
//
//     std::vector<StateSection> sections;
//     stateSections(game, firstId, StateUse::Hash, sections);
//     const std::uint64_t hash = foldSections(sections);

#include <cstdint>
#include <vector>

namespace zor {
class Game;
}

namespace zor::test {

struct StateSection {
    const char* part;       // what it holds: "the lamp", "the camera"...
    std::int32_t entityId;  // the entity whose part it is; WorldPart for the World's own
    std::uint64_t digest;
};

constexpr std::int32_t WorldPart = 0;  // no entity's id

inline bool sameKey(const StateSection& a, const StateSection& b) {
    return a.part == b.part && a.entityId == b.entityId;
}

// What the sections are for. The hash: the parts its golden values were taken with, the
// level's cells (the byte grid and the main layer's tiles) among them. The seal: those parts
// but the cells, which it compares itself, and besides them what only steers the next step
// (SteeringSections): a difference there shows in the hash's parts once played, but a write
// of it between two steps must be named at once.
enum class StateUse { Hash, Seal };

// Replaces `sections` by the game's. Ids, those of the entities and those their state holds,
// enter by their distance from `firstId`, the first id of the game: each game of a program
// counts on from the last.
void stateSections(Game& game, std::int32_t firstId, StateUse use, std::vector<StateSection>& sections);

// One digest of the sections, in order.
std::uint64_t foldSections(const std::vector<StateSection>& sections);

} // namespace zor::test
