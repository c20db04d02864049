#pragma once
// The ways a miner can take through a level's cells, planned over a picture of them: the
// cheapest moves from the cell it stands in to a cell to stand in or to break.
//
//     MineCells cells(40, 69);            // filled from the level
//     MinerPlan way = planMoves(cells, {18, 3}, {{20, 22}}, MinerGoal::StandIn, 3);
//
// A miner stands in a cell whose cell below is a floor: solid rock that holds (not loose
// rock, which gives way under a miner standing on it) or the top of a ladder. From there it
// may
//   - step sideways (digging the cell first when it is solid) and drop from it;
//   - dig the cell below and drop;
//   - jump up onto the cell beside the one above, unless a ladder stands in it (the body
//     jumping into a ladder does not come to rest on its foot): a stair step, digging its head room first
//     (the cell above by a swing up, the one above that by a jump and a swing up) and the
//     step's own cell by a jump and a swing to the side;
//   - leap over a gap of one cell onto the floor beyond;
//   - set a ladder (it stands in the miner's cell and the two above) and climb it to stand
//     on its top, digging the cells it needs as for a stair and, from the ladder, the cell
//     over its top;
//   - climb up the ladders it stands at the foot of to the top of the highest, or down the
//     ladders it stands on to the foot of the lowest;
//   - and, to end a way that breaks a cell, strike the cell beside or above it, staying
//     where it stands (a cell below it breaks by the step down, and one a stair step, a
//     ladder's climb or a climb up ladders digs breaks by that move).
// A drop is at most three cells, short of a fall that does harm; a miner within a ladder
// falls through the tops of the ladders under it, so a jump or a drop into one that stands
// on another is no step, but a walk into one stands on the top at the feet's height. The
// cells a way's last moves dug are open for the next: a stair cannot turn back onto the head
// room of its own last step. Cells that cannot be dug are walls, and so are cells whose
// breaking would leave ore lying in the way, and the floor a ladder stands on. Where a jump
// would launch the miner high (a lift's pad), it does not jump.

#include "Framework/core/math/Vector.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zor::test {

struct MinerMove {
    enum Kind { Side, Down, Climb, Leap, Ladder, Ascend, Descend, Strike } kind;
    // -1 or 1 for Side, Climb and Leap; for Strike, the side of the cell it breaks, 0 above.
    std::int32_t dx = 0;
};

// A ladder of a column: the rows from its top to its foot.
struct LadderSpan {
    std::int32_t column;
    std::int32_t top;
    std::int32_t foot;
};

// The planner's picture of a level: per cell whether it is solid, whether it holds a miner
// standing on it, and whether the miner may dig through it; the ladders standing. Outside
// the grid every cell is a wall, but for the open air above the top row.
class MineCells {
public:
    enum Flag : std::uint8_t {
        Solid = 1,
        Holds = 2,
        Diggable = 4,
        Springs = 8,  // an open cell where a jump launches the miner (a lift's pad, a jump plate)
    };

    MineCells(std::int32_t width, std::int32_t height);

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    bool inside(const iVector2& cell) const;
    void set(const iVector2& cell, std::uint8_t flags);
    void add(const iVector2& cell, Flag flag);
    // Solid cells of the picture become open, as when a plan ahead takes them as dug.
    void dig(const iVector2& cell);
    // A ladder standing. The floor under its foot is no longer dug: dug away, it would leave
    // the ladder hanging with its foot out of reach from below, and a way up it gone.
    void addLadder(const LadderSpan& ladder);
    const std::vector<LadderSpan>& ladders() const { return m_ladders; }
    // A move from the cell to the other (a step, a jump, a climb) that is not to be taken.
    void refuseMove(const iVector2& from, const iVector2& to) { m_refusedMoves.push_back({from, to}); }
    bool moveRefused(const iVector2& from, const iVector2& to) const;

    bool open(const iVector2& cell) const;
    // Open, or solid and diggable.
    bool passable(const iVector2& cell) const;
    // What a miner in the cell above stands on: rock that holds or a ladder's top.
    bool floor(const iVector2& cell) const;
    bool springs(const iVector2& cell) const;
    // The ladder standing in the cell, or null.
    const LadderSpan* ladderAt(const iVector2& cell) const;

private:
    std::uint8_t flags(const iVector2& cell) const;

    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint8_t> m_flags;
    std::vector<LadderSpan> m_ladders;
    std::vector<std::pair<iVector2, iVector2>> m_refusedMoves;
};

enum class MinerGoal {
    StandIn,  // ends with the miner standing in one of the targets
    Break,    // ends with one of the targets broken
};

struct MinerPlan {
    std::vector<MinerMove> moves;  // none when there is no way (or the miner is there)
    std::vector<iVector2> stops;   // the cell the miner stands in after each move
    iVector2 target;
    iVector2 rest;                   // where the miner comes to rest after the moves
    std::vector<iVector2> dug;       // the cells the moves dig
    std::vector<iVector2> ladders;   // the cells the moves set ladders in (their feet)
    // For each move, how many of the cells dug and of the ladders set the moves up to it
    // take.
    std::vector<std::size_t> dugUpTo;
    std::vector<std::size_t> laddersUpTo;
    int cost = 0;
    bool found = false;
};

// The cheapest way from the cell, setting no more than `ladders` ladders.
MinerPlan planMoves(const MineCells& cells, const iVector2& from, const std::vector<iVector2>& targets,
                    MinerGoal goal, std::int32_t ladders);

} // namespace zor::test
