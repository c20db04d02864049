#pragma once
// What only the game's step may change in the World, kept at the end of one step and
// compared at the start of the next: the money (cash, orbs, experience), the items (the
// counts and the pouch), the quest, the health and place of every game object and the
// cells of the level (its byte grid and main layer). A scenario's harness seals the World
// after each step, so that a write of a test between two steps shows as what it changed.
//
//     seal.keep(world);        // the end of a step
//     ... between steps ...
//     const std::string changed = seal.changes(world);  // the start of the next

#include "Framework/core/math/Vector.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zor {
class World;
struct InventorySlot;
struct Level;
}

namespace zor::test {

class WorldSeal {
public:
    void keep(const World& world);
    // Nothing kept: the next changes() finds nothing.
    void forget() { m_kept = false; }
    // What changed since keep, one part after the other ("cash 30 -> 100; cell 12,7");
    // empty when nothing did or nothing was kept.
    std::string changes(const World& world) const;

private:
    struct ObjectState {
        std::int32_t id;
        fpVector2 position;
        float hitPoints;  // 0 for what is not an actor
    };

    bool m_kept = false;
    const Level* m_level = nullptr;
    std::int32_t m_cash = 0;
    std::int32_t m_orbs = 0;
    std::int32_t m_experience = 0;
    std::int32_t m_quest = 0;
    std::unordered_map<std::string, std::int32_t> m_items;
    std::vector<std::pair<std::string, std::int32_t>> m_pouch;
    std::vector<ObjectState> m_objects;
    std::vector<std::uint8_t> m_grid;
    std::vector<std::uint16_t> m_tiles;
};

} // namespace zor::test
