#include "tests/support/game/MinerPaths.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <queue>
#include <tuple>

namespace zor::test {

namespace {

// Three cells fall freely; a fall of four is close to one that hurts.
constexpr std::int32_t SafeDrop = 3;
// What a move costs the planner: a swing is slower than a step, and a ladder is bought: it
// is set where no stair leads, or where the stair would be several times as long.
constexpr int StepCost = 1;
constexpr int DigCost = 3;
constexpr int ClimbCost = 2;
constexpr int LeapCost = 3;
constexpr int LadderCost = 60;
constexpr int RungCost = 1;

const iVector2 Up{0, -1};
const iVector2 Down{0, 1};
// The moves of the way so far whose digging the next move sees: a stair turned back on
// itself would stand on the cells its last step dug.
constexpr int MovesLookedBack = 4;

} // namespace

MineCells::MineCells(std::int32_t width, std::int32_t height)
    : m_width(width), m_height(height), m_flags(std::size_t(width) * std::size_t(height), 0) {}

bool MineCells::inside(const iVector2& cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < m_width && cell.y < m_height;
}

void MineCells::set(const iVector2& cell, std::uint8_t flags) {
    if (inside(cell)) m_flags[std::size_t(cell.y) * std::size_t(m_width) + std::size_t(cell.x)] = flags;
}

void MineCells::add(const iVector2& cell, Flag flag) {
    if (inside(cell)) m_flags[std::size_t(cell.y) * std::size_t(m_width) + std::size_t(cell.x)] |= flag;
}

void MineCells::addLadder(const LadderSpan& ladder) {
    m_ladders.push_back(ladder);
    const iVector2 floor{ladder.column, ladder.foot + 1};
    if (inside(floor)) set(floor, std::uint8_t(flags(floor) & ~Diggable));
}

void MineCells::dig(const iVector2& cell) { set(cell, flags(cell) & Springs); }

bool MineCells::springs(const iVector2& cell) const { return (flags(cell) & Springs) != 0; }

std::uint8_t MineCells::flags(const iVector2& cell) const {
    if (inside(cell)) return m_flags[std::size_t(cell.y) * std::size_t(m_width) + std::size_t(cell.x)];
    return cell.y < 0 && cell.x >= 0 && cell.x < m_width ? 0 : Solid;
}

bool MineCells::open(const iVector2& cell) const { return (flags(cell) & Solid) == 0; }

bool MineCells::passable(const iVector2& cell) const { return open(cell) || (flags(cell) & Diggable) != 0; }

bool MineCells::floor(const iVector2& cell) const {
    if ((flags(cell) & (Solid | Holds)) == (Solid | Holds)) return true;
    const LadderSpan* ladder = ladderAt(cell);
    return ladder && ladder->top == cell.y;
}

const LadderSpan* MineCells::ladderAt(const iVector2& cell) const {
    for (const LadderSpan& ladder : m_ladders)
        if (ladder.column == cell.x && cell.y >= ladder.top && cell.y <= ladder.foot) return &ladder;
    return nullptr;
}

bool MineCells::moveRefused(const iVector2& from, const iVector2& to) const {
    return std::find(m_refusedMoves.begin(), m_refusedMoves.end(), std::make_pair(from, to)) != m_refusedMoves.end();
}

namespace {

// Dijkstra over (cell, ladders set so far).
class Planner {
public:
    Planner(const MineCells& cells, const std::vector<iVector2>& targets, MinerGoal goal, std::int32_t ladders)
        : m_cells(cells),
          m_targets(std::size_t(cells.width()) * std::size_t(cells.height()), false),
          m_goal(goal),
          m_budget(std::max(0, ladders)),
          m_reached(std::size_t(cells.width()) * std::size_t(cells.height()) * std::size_t(m_budget + 1)) {
        for (const iVector2& target : targets)
            if (cells.inside(target)) m_targets[cellIndex(target)] = true;
    }

    MinerPlan run(const iVector2& from) {
        MinerPlan plan;
        plan.target = from;
        plan.rest = from;
        if (!m_cells.inside(from)) return plan;
        if (m_goal == MinerGoal::StandIn && isTarget(from)) {
            plan.found = true;
            return plan;
        }
        const std::size_t start = index(from, 0);
        m_reached[start] = {0, start, {MinerMove::Side, 0}};
        m_frontier.emplace(0, start);
        while (!m_frontier.empty()) {
            const auto [cost, at] = m_frontier.top();
            m_frontier.pop();
            if (m_best && cost >= m_best->cost) break;
            if (cost > m_reached[at].cost) continue;
            const iVector2 cell = cellOf(at);
            if (m_goal == MinerGoal::StandIn && isTarget(cell)) return path(at, std::nullopt);
            expand(at, cell, cost);
        }
        if (m_best) return path(m_best->from, m_best);
        return plan;
    }

private:
    struct Reached {
        int cost = std::numeric_limits<int>::max();
        std::size_t from = 0;
        MinerMove move{MinerMove::Side, 0};
    };
    // A move that breaks a target: the way ends with it.
    struct Finish {
        int cost;
        std::size_t from;
        MinerMove move;
        iVector2 target;
        iVector2 rest;
    };

    std::size_t cellIndex(const iVector2& cell) const {
        return std::size_t(cell.y) * std::size_t(m_cells.width()) + std::size_t(cell.x);
    }
    std::size_t index(const iVector2& cell, std::int32_t ladders) const {
        return cellIndex(cell) * std::size_t(m_budget + 1) + std::size_t(ladders);
    }
    iVector2 cellOf(std::size_t node) const {
        const std::size_t cell = node / std::size_t(m_budget + 1);
        return {std::int32_t(cell % std::size_t(m_cells.width())), std::int32_t(cell / std::size_t(m_cells.width()))};
    }
    std::int32_t laddersOf(std::size_t node) const { return std::int32_t(node % std::size_t(m_budget + 1)); }
    bool isTarget(const iVector2& cell) const { return m_cells.inside(cell) && m_targets[cellIndex(cell)]; }
    // The picture as the way so far left it: the cells its last moves dug are open.
    bool dugOnTheWay(const iVector2& cell) const {
        return std::find(m_dugOnTheWay.begin(), m_dugOnTheWay.end(), cell) != m_dugOnTheWay.end();
    }
    bool open(const iVector2& cell) const { return m_cells.open(cell) || dugOnTheWay(cell); }
    bool passable(const iVector2& cell) const { return m_cells.passable(cell) || dugOnTheWay(cell); }
    bool floor(const iVector2& cell) const { return m_cells.floor(cell) && !dugOnTheWay(cell); }
    int digCost(const iVector2& cell) const { return open(cell) ? 0 : DigCost; }
    void recallTheWayTo(std::size_t node) {
        m_dugOnTheWay.clear();
        for (int move = 0; move < MovesLookedBack && m_reached[node].from != node; ++move) {
            const Reached& step = m_reached[node];
            const std::vector<iVector2> dug = dugBy(cellOf(step.from), step.move);
            m_dugOnTheWay.insert(m_dugOnTheWay.end(), dug.begin(), dug.end());
            node = step.from;
        }
    }

    // Whether a body in the cell stands: on a floor, but a body within a ladder falls
    // through the tops of the ladders under it.
    bool holds(const iVector2& cell) const {
        return floor(cell + Down) && !(m_cells.ladderAt(cell) && m_cells.ladderAt(cell + Down));
    }
    // Where a body entering the cell comes to rest, having dropped `dropped` cells already,
    // or nothing for a harmful fall or loose rock to land on.
    std::optional<iVector2> landing(iVector2 cell, std::int32_t dropped) const {
        while (!holds(cell)) {
            if (!open(cell + Down) || ++dropped > SafeDrop || !m_cells.inside(cell + Down)) return std::nullopt;
            cell = cell + Down;
        }
        return cell;
    }

    void arrive(std::size_t from, const iVector2& to, std::int32_t ladders, int cost, const MinerMove& move) {
        if (!m_cells.inside(to) || m_cells.moveRefused(cellOf(from), to)) return;
        const std::size_t node = index(to, ladders);
        if (m_reached[node].cost <= cost) return;
        m_reached[node] = {cost, from, move};
        m_frontier.emplace(cost, node);
    }
    void finish(std::size_t from, int cost, const MinerMove& move, const iVector2& target, const iVector2& rest) {
        if (!m_best || cost < m_best->cost) m_best = Finish{cost, from, move, target, rest};
    }
    bool breaks(const iVector2& cell) const {
        return m_goal == MinerGoal::Break && isTarget(cell) && !open(cell) && passable(cell);
    }
    // A move that digs a target on its way ends the way there.
    void finishIfItDigs(std::size_t from, int cost, const MinerMove& move, const iVector2& rest,
                        std::initializer_list<iVector2> digs) {
        for (const iVector2& cell : digs)
            if (breaks(cell)) finish(from, cost, move, cell, rest);
    }

    void expand(std::size_t at, const iVector2& cell, int cost) {
        const std::int32_t ladders = laddersOf(at);
        recallTheWayTo(at);
        const iVector2 above = cell + Up;
        const iVector2 aboveThat = above + Up;
        const bool jumps = !m_cells.springs(cell);
        for (const std::int32_t dx : {-1, 1}) {
            const iVector2 beside{cell.x + dx, cell.y};
            if (breaks(beside)) finish(at, cost + DigCost, {MinerMove::Strike, dx}, beside, cell);
            // Sideways, digging the cell first, and down from it when it has no floor.
            if (passable(beside)) {
                // Walking, the feet meet a top at their own height and stand on it, even
                // within a ladder that stands on that top.
                if (const auto rest = floor(beside + Down) ? std::optional<iVector2>(beside) : landing(beside, 0))
                    arrive(at, *rest, ladders, cost + StepCost + digCost(beside), {MinerMove::Side, dx});
            }
            // Over a gap of one cell onto the floor beyond, with room overhead for the arc;
            // the floor goes on beyond it, for a leap that carries on a little.
            const iVector2 beyond{cell.x + 2 * dx, cell.y};
            if (jumps && open(beside) && open(beside + Down) && open(beyond) && holds(beyond) &&
                floor({beyond.x + dx, beyond.y + 1}) && open(above) && open(beside + Up))
                arrive(at, beyond, ladders, cost + LeapCost, {MinerMove::Leap, dx});
            // A stair step up onto the cell beside the one above.
            const iVector2 step = beside + Up;
            if (jumps && holds(step) && passable(step) && passable(above) && passable(aboveThat) &&
                !m_cells.ladderAt(step)) {
                const int climbed = cost + ClimbCost + digCost(step) + digCost(above) + digCost(aboveThat);
                arrive(at, step, ladders, climbed, {MinerMove::Climb, dx});
                finishIfItDigs(at, climbed, {MinerMove::Climb, dx}, step, {above, aboveThat, step});
            }
        }
        if (breaks(above)) finish(at, cost + DigCost, {MinerMove::Strike, 0}, above, cell);
        // Down through the floor, when it is solid.
        const iVector2 below = cell + Down;
        if (!open(below) && passable(below)) {
            if (const auto rest = landing(below, 1)) {
                if (breaks(below)) finish(at, cost + StepCost + DigCost, {MinerMove::Down, 0}, below, *rest);
                arrive(at, *rest, ladders, cost + StepCost + DigCost, {MinerMove::Down, 0});
            }
        }
        // A ladder set where the miner stands, climbed to its top.
        const iVector2 top = aboveThat + Up;
        if (ladders < m_budget && !m_cells.ladderAt(cell) && !m_cells.ladderAt(above) && !m_cells.ladderAt(aboveThat) &&
            m_cells.inside(top) && passable(above) && (jumps ? passable(aboveThat) : open(aboveThat)) &&
            passable(top)) {
            const int climbed = cost + LadderCost + digCost(above) + digCost(aboveThat) + digCost(top);
            arrive(at, top, ladders + 1, climbed, {MinerMove::Ladder, 0});
            finishIfItDigs(at, climbed, {MinerMove::Ladder, 0}, top, {above, aboveThat, top});
        }
        // Up the ladders standing here, one on top of the other.
        if (const LadderSpan* ladder = m_cells.ladderAt(cell)) {
            std::int32_t highest = ladder->top;
            while (const LadderSpan* next = m_cells.ladderAt({cell.x, highest - 1})) highest = next->top;
            const iVector2 over{cell.x, highest - 1};
            if (m_cells.inside(over) && passable(over)) {
                const int climbed = cost + RungCost * (cell.y - over.y) + digCost(over);
                arrive(at, over, ladders, climbed, {MinerMove::Ascend, 0});
                finishIfItDigs(at, climbed, {MinerMove::Ascend, 0}, over, {over});
            }
        }
        // Down the ladders under the miner.
        if (const LadderSpan* ladder = m_cells.ladderAt(below); ladder && ladder->top == below.y) {
            std::int32_t lowest = ladder->foot;
            while (const LadderSpan* next = m_cells.ladderAt({cell.x, lowest + 1})) lowest = next->foot;
            if (const auto rest = landing({cell.x, lowest}, 0))
                arrive(at, *rest, ladders, cost + RungCost * (rest->y - cell.y), {MinerMove::Descend, 0});
        }
    }

    // The cells the move from the cell digs, as the picture shows them.
    std::vector<iVector2> dugBy(const iVector2& cell, const MinerMove& move) const {
        std::vector<iVector2> cells;
        switch (move.kind) {
        case MinerMove::Side: cells = {{cell.x + move.dx, cell.y}}; break;
        case MinerMove::Strike: cells = {move.dx == 0 ? cell + Up : iVector2{cell.x + move.dx, cell.y}}; break;
        case MinerMove::Down: cells = {cell + Down}; break;
        case MinerMove::Climb: cells = {cell + Up, cell + Up + Up, iVector2{cell.x + move.dx, cell.y - 1}}; break;
        case MinerMove::Ladder: cells = {cell + Up, cell + Up + Up, cell + Up + Up + Up}; break;
        case MinerMove::Ascend: {
            std::int32_t highest = m_cells.ladderAt(cell)->top;
            while (const LadderSpan* next = m_cells.ladderAt({cell.x, highest - 1})) highest = next->top;
            cells = {{cell.x, highest - 1}};
            break;
        }
        default: break;
        }
        cells.erase(std::remove_if(cells.begin(), cells.end(), [&](const iVector2& at) { return m_cells.open(at); }),
                    cells.end());
        return cells;
    }

    MinerPlan path(std::size_t end, const std::optional<Finish>& last) {
        MinerPlan plan;
        plan.found = true;
        plan.target = last ? last->target : cellOf(end);
        plan.rest = last ? last->rest : cellOf(end);
        plan.cost = last ? last->cost : m_reached[end].cost;
        // Each move's own share, from the last back to the first.
        std::vector<std::size_t> dugByMove;
        std::vector<std::size_t> laddersBy;
        const auto add = [&](const iVector2& from, const MinerMove& move, const iVector2& stop) {
            plan.moves.insert(plan.moves.begin(), move);
            plan.stops.insert(plan.stops.begin(), stop);
            const std::vector<iVector2> dug = dugBy(from, move);
            plan.dug.insert(plan.dug.begin(), dug.begin(), dug.end());
            dugByMove.insert(dugByMove.begin(), dug.size());
            const bool ladder = move.kind == MinerMove::Ladder;
            if (ladder) plan.ladders.insert(plan.ladders.begin(), from);
            laddersBy.insert(laddersBy.begin(), ladder ? 1 : 0);
        };
        if (last) add(cellOf(last->from), last->move, last->rest);
        for (std::size_t at = end; m_reached[at].from != at;) {
            const Reached& step = m_reached[at];
            add(cellOf(step.from), step.move, cellOf(at));
            at = step.from;
        }
        std::size_t dug = 0;
        std::size_t ladders = 0;
        for (std::size_t move = 0; move < plan.moves.size(); ++move) {
            plan.dugUpTo.push_back(dug += dugByMove[move]);
            plan.laddersUpTo.push_back(ladders += laddersBy[move]);
        }
        return plan;
    }

    const MineCells& m_cells;
    std::vector<bool> m_targets;
    MinerGoal m_goal;
    std::int32_t m_budget;
    std::vector<Reached> m_reached;
    using Entry = std::tuple<int, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> m_frontier;
    std::optional<Finish> m_best;
    std::vector<iVector2> m_dugOnTheWay;
};

} // namespace

MinerPlan planMoves(const MineCells& cells, const iVector2& from, const std::vector<iVector2>& targets,
                    MinerGoal goal, std::int32_t ladders) {
    return Planner(cells, targets, goal, ladders).run(from);
}

} // namespace zor::test
