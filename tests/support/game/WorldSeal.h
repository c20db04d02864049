#pragma once
// What only the game's step may change, kept at the end of one step and compared at the
// start of the next: all the state hash takes (StateSections: every entity's parts, its
// intent, errands and machines among them, the money, the items, the talk variants, the
// camera, the boss fight, the generator...), what only steers the next step besides
// (SteeringSections: the physics' set-up and sleep, a projectile's contact, a townsperson's
// walk, the cell records, the level's rules, the checkpoint, and the object steps' own
// push-back, message cooldown, speed history and queues...) and the level's cells. A
// scenario's harness seals the game after each step, a step that posts a level build too,
// so that a write of a test between two steps shows as what it changed.
//
//     seal.keep(game, firstId);        // the end of a step
//     ... between steps ...
//     const std::string changed = seal.changes(game, firstId);  // the start of the next

#include "tests/support/game/StateSections.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zor {
class Game;
struct Level;
}

namespace zor::test {

class WorldSeal {
public:
    // `firstId` as for stateSections.
    void keep(Game& game, std::int32_t firstId);
    // Nothing kept: the next changes() finds nothing.
    void forget() { m_kept = false; }
    // What changed since keep, one part after the other ("cash 30 -> 100; the lamp of
    // 'miner' (entity 12); the cell 12,7"); empty when nothing did or nothing was kept.
    std::string changes(Game& game, std::int32_t firstId);

private:
    bool m_kept = false;
    const Level* m_level = nullptr;
    std::vector<StateSection> m_sections;
    std::vector<StateSection> m_now;
    // Their values name a change of the money or the quest (all their sections hold).
    std::int32_t m_cash = 0;
    std::int32_t m_orbs = 0;
    std::int32_t m_experience = 0;
    std::uint16_t m_secrets = 0;
    std::int32_t m_quest = 0;
    // Compared as they are, to name the first cell that changed.
    std::vector<std::uint8_t> m_grid;
    std::vector<std::uint16_t> m_tiles;
};

} // namespace zor::test
