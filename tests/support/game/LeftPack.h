#pragma once
// The pack a death left in a level, as the player who left it knows it: the game-over box
// tells him it lies where he fell or gave up, and his views (MinerMemory.h) show him the bag
// where it came to rest. It is fetched once he has seen the bag and a view has shown the
// place it lay without it since; the pouch's worth tells nothing of it, as the ore he digs
// on the way fills the pouch as well.
//
//     LeftPack pack(memory, "loot_bag");
//     pack.leave("mine1", miner.cell());        // the death
//     if (pack.liesIn("mine1")) miner.goTo({pack.place()});
//     harness.runUntil([&] { return pack.fetched(); }, 2.0f);

#include "Framework/core/math/Vector.h"

#include <optional>
#include <string>

namespace zor::test {

class MinerMemory;

class LeftPack {
public:
    // The memory must outlive it; `bag` names what a death leaves.
    LeftPack(const MinerMemory& memory, std::string bag);

    // A death left the pack in the cell of the level.
    void leave(const std::string& level, const iVector2& cell);
    // Whether a pack lies in the level, neither fetched nor given up.
    bool liesIn(const std::string& level) const;
    // Where it is looked for: where a view showed the bag last, else where he fell. Asked
    // in its level, as are the two below.
    iVector2 place();
    // Whether a view has shown the bag lying in this level.
    bool seen();
    bool fetched();
    // Looked for no more.
    void forget();

private:
    // Takes in whether the memory holds the bag now, and where.
    bool lyingNow();

    const MinerMemory& m_memory;
    std::string m_bag;
    std::optional<std::string> m_level;
    iVector2 m_fellAt;
    std::optional<iVector2> m_seenAt;
};

} // namespace zor::test
