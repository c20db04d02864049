#include "tests/support/game/ScriptedMiner.h"

#include "game/simulation/Game.h"
#include "game/simulation/Simulator.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/level/TileAccess.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>
#include <tuple>

namespace zor::test {

namespace {

constexpr int StepsPerSecond = 60;
// A fall of three cells hurts already: the miner drops two at most.
constexpr std::int32_t SafeDrop = 2;
// What a move costs the planner: a swing is slower than a step.
constexpr int StepCost = 1;
constexpr int DigCost = 3;
constexpr int ClimbCost = 2;
constexpr int LeapCost = 3;
// Moves the miner tries for one target before it gives up.
constexpr int MovesPerTarget = 400;

struct Cell {
    std::int32_t x;
    std::int32_t y;
    bool operator<(const Cell& other) const { return std::tie(y, x) < std::tie(other.y, other.x); }
    bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
};

} // namespace

ScriptedMiner::ScriptedMiner(GameHarness& harness) : m_harness(harness) {}

ActorObject& ScriptedMiner::player() { return *m_harness.world().player(); }

iVector2 ScriptedMiner::cell() {
    const fpRect body = player().physicalObject.getBounds();
    return {std::int32_t(std::floor((body.x + body.w / 2.0f) / TileSize)),
            std::int32_t(std::floor((body.bottom() - 1.0f) / TileSize))};
}

bool ScriptedMiner::standing() {
    return player().groundState != 0 && std::fabs(player().physicalObject.velocity.x) < 1.0f &&
           std::fabs(player().physicalObject.velocity.y) < 1.0f;
}

bool ScriptedMiner::settle(float seconds) {
    return m_harness.runUntil([&] { return standing(); }, seconds);
}

void ScriptedMiner::tap(const std::string& button) {
    m_harness.press(button);
    m_harness.runSteps(1);
    m_harness.release(button);
}

bool ScriptedMiner::activate(std::int32_t targetId) {
    const std::string level = m_harness.world().level->name;
    const Entity* wanted = m_harness.world().findEntity(targetId);
    const bool toAnExit = wanted && wanted->type() == EntityType::Exit;
    for (int approach = 0; approach < 4; ++approach) {
        const bool inReach = walkUntilActivatable(targetId);
        // An exit used on contact leads on before it is in reach.
        if (leaving(level)) return toAnExit;
        if (!inReach) return false;
        // The game looks for what the player may activate five times a second: standing
        // still, the target it found last is the one a press reaches.
        if (!settle(2.0f)) return false;
        m_harness.runSteps(StepsPerSecond / 4);
        if (player().activationTargetId == targetId) {
            // The press must reach the target: an exit leads on, a townsperson talks.
            const Entity* target = m_harness.world().findEntity(targetId);
            const bool exit = target && target->type() == EntityType::Exit;
            const std::size_t talks = m_harness.recordings().callsStartingWith("UserInterface.startConversation").size();
            tap("activate");
            m_harness.runSteps(1);
            const bool talked =
                m_harness.recordings().callsStartingWith("UserInterface.startConversation").size() > talks;
            const bool leaving = m_harness.simulator().levelChangePending();
            return exit ? leaving : talked && !leaving;
        }
    }
    return false;
}

bool ScriptedMiner::walkUntilActivatable(std::int32_t targetId) {
    std::string held;
    int jumpSteps = 0;  // left of the held jump
    float lastX = player().getPosition().x;
    // A talk the way starts (a townsperson calling the player over) stops the walk: the world
    // waits while it is open.
    const std::size_t talks = m_harness.recordings().callsStartingWith("UserInterface.startConversation").size();
    const auto talkStarted = [&] {
        return m_harness.recordings().callsStartingWith("UserInterface.startConversation").size() > talks;
    };
    // Ids are the level's own: once the level changes, the id names something else.
    const std::string level = m_harness.world().level->name;
    for (int step = 0; step < 30 * StepsPerSecond && player().activationTargetId != targetId && !talkStarted() &&
                       !leaving(level);
         ++step) {
        const Entity* target = m_harness.world().findEntity(targetId);
        if (!target) break;
        // Townsfolk stroll: the way turns with them.
        const float apart = target->getPosition().x - player().getPosition().x;
        const std::string button = std::fabs(apart) < 4.0f ? std::string() : apart < 0.0f ? "move_left" : "move_right";
        if (button != held) {
            if (!held.empty()) m_harness.release(held);
            if (!button.empty()) m_harness.press(button);
            held = button;
        }
        m_harness.runSteps(1);
        if (jumpSteps > 0 && --jumpSteps == 0) m_harness.release("jump");
        if (!held.empty() && jumpSteps == 0 && player().groundState != 0 && player().getPosition().x == lastX) {
            m_harness.press("jump");
            jumpSteps = StepsPerSecond / 3;
        }
        lastX = player().getPosition().x;
    }
    m_harness.release("jump");
    if (!held.empty()) m_harness.release(held);
    return player().activationTargetId == targetId;
}

bool ScriptedMiner::waitForLevel(const std::string& level, float seconds) {
    return m_harness.runUntil(
        [&] {
            return !m_harness.simulator().levelChangePending() && !m_harness.game().levelBuildRunning() &&
                   m_harness.world().level->name == level && m_harness.game().fadeOver();
        },
        seconds);
}

bool ScriptedMiner::walkOutThrough(const std::string& level) {
    for (const auto& [id, exit] : m_harness.world().exits())
        if (exit->link->targetLevel == level) return activate(exit->id()) && waitForLevel(level);
    return false;
}

bool ScriptedMiner::solid(const iVector2& at) {
    if (std::find(m_assumedDug.begin(), m_assumedDug.end(), at) != m_assumedDug.end()) return false;
    const PersistentTileMap& grid = *m_harness.world().level->tileMap;
    if (at.x < 0 || at.x >= grid.width() || at.y >= grid.height()) return true;
    if (at.y < 0) return false;
    return (*grid.cell(at.x, at.y) & TileBits::Solid) != 0;
}

bool ScriptedMiner::givesWay(const iVector2& at) {
    const Level& level = *m_harness.world().level;
    if (at.x < 0 || at.y < 0 || at.x >= level.tileMap->width() || at.y >= level.tileMap->height()) return false;
    return tileMaterialAtChecked(level, at.x, at.y).has(TileType::BreaksUnderPressure);
}

bool ScriptedMiner::diggable(const iVector2& at) {
    const Level& level = *m_harness.world().level;
    if (!solid(at) || at.x < 0 || at.y < 0 || at.x >= level.tileMap->width() || at.y >= level.tileMap->height())
        return false;
    const TileType& type = tileMaterialAtChecked(level, at.x, at.y);
    return type.requiredTier >= 1 && type.requiredTier <= m_tier && !type.has(TileType::OneSided);
}

ScriptedMiner::Plan ScriptedMiner::plan(const std::vector<iVector2>& targets, bool standIn,
                                        std::optional<iVector2> from) {
    // Cells not yet passed keep the grid's state; a path never needs a cell dug twice.
    const auto open = [&](const Cell& at) { return !solid({at.x, at.y}); };
    // Loose rock gives way under a miner standing on it: it is no floor to come to rest on.
    const auto floorAt = [&](const Cell& at) { return solid({at.x, at.y}) && !givesWay({at.x, at.y}); };
    // Ore the pouch has no room for would lie in the way: its cells are left whole. A way
    // out planned ahead keeps clear of all ore, as the pouch may have filled by then.
    const auto passable = [&](const Cell& at) {
        if (open(at)) return true;
        const std::int32_t resource = resourceIn({at.x, at.y});
        return diggable({at.x, at.y}) && (resource == 0 || (!from && pouchTakes(resource)));
    };
    const auto digCost = [&](const Cell& at) { return open(at) ? 0 : DigCost; };
    // Where a body entering the cell comes to rest, or nothing for a harmful fall.
    const auto landing = [&](Cell at, std::int32_t dropped) -> std::optional<Cell> {
        while (open({at.x, at.y + 1})) {
            if (++dropped > SafeDrop || at.y + 1 >= m_harness.world().level->tileMap->height()) return std::nullopt;
            ++at.y;
        }
        if (!floorAt({at.x, at.y + 1})) return std::nullopt;
        return at;
    };
    std::set<Cell> goals;
    for (const iVector2& target : targets) goals.insert({target.x, target.y});
    const auto isGoal = [&](const Cell& at) { return goals.count(at) != 0; };
    const iVector2 here = from ? *from : cell();
    const Cell start{here.x, here.y};

    struct Reached {
        int cost;
        Cell from;
        Move move;
    };
    std::map<Cell, Reached> reached;
    using Entry = std::tuple<int, Cell>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> frontier;
    // The cell a move from the place digs, if any.
    const auto dugBy = [&](const Cell& from, const Move& move) -> std::optional<iVector2> {
        switch (move.kind) {
        case Move::Side: return iVector2{from.x + move.dx, from.y};
        case Move::Down: return iVector2{from.x, from.y + 1};
        case Move::Climb: return iVector2{from.x, from.y - 1};
        case Move::Leap: return std::nullopt;
        }
        return std::nullopt;
    };
    const auto path = [&](Cell end, const Move& last, const Cell& target, const Cell& rest) {
        Plan planned{{last}, {target.x, target.y}, {rest.x, rest.y}, {{target.x, target.y}}};
        for (Cell at = end; !(at == start);) {
            const Reached& step = reached.at(at);
            planned.moves.insert(planned.moves.begin(), step.move);
            if (const auto dug = dugBy(step.from, step.move); dug && solid(*dug)) planned.dug.push_back(*dug);
            at = step.from;
        }
        return planned;
    };
    if (standIn && isGoal(start)) return {{}, here, here, {}};
    reached[start] = {0, start, {Move::Side, 0}};
    frontier.emplace(0, start);
    while (!frontier.empty()) {
        const auto [cost, at] = frontier.top();
        frontier.pop();
        if (cost > reached.at(at).cost) continue;
        if (standIn && isGoal(at) && !(at == start)) {
            const Reached& last = reached.at(at);
            return path(last.from, last.move, at, at);
        }
        const auto arrive = [&](const Cell& to, int moveCost, const Move& move) {
            const int total = cost + moveCost;
            const auto found = reached.find(to);
            if (found != reached.end() && found->second.cost <= total) return;
            reached[to] = {total, at, move};
            frontier.emplace(total, to);
        };
        for (const std::int32_t dx : {-1, 1}) {
            // Sideways, digging the cell first, and down from it when it has no floor.
            const Cell beside{at.x + dx, at.y};
            if (passable(beside)) {
                const Move move{Move::Side, dx};
                const std::optional<Cell> rest = landing(beside, 0);
                if (!standIn && isGoal(beside) && !open(beside) && rest) return path(at, move, beside, *rest);
                if (rest) arrive(*rest, StepCost + digCost(beside), move);
            }
            // Over a gap of one cell onto the floor beyond, with room overhead for the arc.
            const Cell beyond{at.x + 2 * dx, at.y};
            // The floor goes on beyond it, for a leap that carries on a little.
            if (open(beside) && open({beside.x, beside.y + 1}) && open(beyond) && floorAt({beyond.x, beyond.y + 1}) &&
                floorAt({beyond.x + dx, beyond.y + 1}) && open({at.x, at.y - 1}) && open({beside.x, beside.y - 1}))
                arrive(beyond, LeapCost, {Move::Leap, dx});
            // Up onto the cell beside the one above: the step stands, the head room is dug
            // (and a jump that only just clears the step needs the cell above it open too).
            const Cell above{at.x, at.y - 1};
            const Cell up{at.x + dx, at.y - 1};
            if (floorAt(beside) && open(up) && passable(above) && open({at.x, at.y - 2})) {
                const Move move{Move::Climb, dx};
                if (!standIn && isGoal(above) && !open(above)) return path(at, move, above, up);
                arrive(up, ClimbCost + digCost(above), move);
            }
        }
        const Cell below{at.x, at.y + 1};
        if (!open(below) && passable(below)) {
            const Move move{Move::Down, 0};
            const std::optional<Cell> rest = landing(below, 1);
            if (!standIn && isGoal(below) && rest) return path(at, move, below, *rest);
            if (rest) arrive(*rest, StepCost + DigCost, move);
        }
    }
    return {{}, here, here, {}};
}

bool ScriptedMiner::digTo(const iVector2& target) { return follow({target}, false); }

bool ScriptedMiner::goTo(const std::vector<iVector2>& targets) { return follow(targets, true); }

bool ScriptedMiner::follow(const std::vector<iVector2>& targets, bool standIn) {
    const std::string level = m_harness.world().level->name;
    for (int move = 0; move < MovesPerTarget && m_harness.world().level->name == level; ++move) {
        const auto done = [&](const iVector2& target) { return standIn ? cell() == target : !solid(target); };
        if (std::any_of(targets.begin(), targets.end(), done)) return true;
        if (!player().isAlive() || !defend()) return false;
        const Plan next = plan(targets, standIn);
        if (next.moves.empty() || !perform(next.moves.front())) return false;
    }
    return false;
}

std::int32_t ScriptedMiner::resourceIn(const iVector2& at) {
    const Level& level = *m_harness.world().level;
    const auto record = level.cellRecords.find(level.cellIndex(at.x, at.y));
    return record == level.cellRecords.end() ? 0 : record->second.resourceIndex;
}

bool ScriptedMiner::pouchTakes(std::int32_t resourceIndex) {
    const auto& resources = resourceRegistry().definitions();
    if (resourceIndex < 1 || resourceIndex > std::int32_t(resources.size())) return false;
    InventorySlotList pouch = m_harness.world().progress.inventory;
    return pouch.add(resources[std::size_t(resourceIndex) - 1]->name, 1) == 0;
}

std::vector<iVector2> ScriptedMiner::oreCells(const iRect& area) {
    std::vector<iVector2> cells;
    for (std::int32_t y = area.y; y < area.y + area.h; ++y)
        for (std::int32_t x = area.x; x < area.x + area.w; ++x) {
            const std::int32_t resource = resourceIn({x, y});
            if (resource > 0 && diggable({x, y}) && pouchTakes(resource)) cells.push_back({x, y});
        }
    return cells;
}

ScriptedMiner::Haul ScriptedMiner::mineOres(const iRect& area, const std::vector<iVector2>& exits,
                                            const std::function<bool()>& enough) {
    Haul haul;
    // Ores given up: beyond the way out, or their way closed on the way there.
    std::set<std::pair<std::int32_t, std::int32_t>> given;
    // Each turn digs an ore or gives one up: no more turns than the area has cells.
    for (std::int32_t turn = 0; turn < area.w * area.h && !enough(); ++turn) {
        std::vector<iVector2> ores = oreCells(area);
        ores.erase(std::remove_if(ores.begin(), ores.end(), [&](const iVector2& at) { return given.count({at.x, at.y}); }),
                   ores.end());
        if (ores.empty()) break;
        const Plan next = plan(ores, false);
        if (next.moves.empty()) break;
        // The way out from where the miner will be, with what the way there digs dug.
        m_assumedDug = next.dug;
        const bool exitsAtRest = std::find(exits.begin(), exits.end(), next.rest) != exits.end();
        const bool wayOut = exitsAtRest || !plan(exits, true, next.rest).moves.empty();
        m_assumedDug.clear();
        if (!wayOut) {
            given.insert({next.target.x, next.target.y});
            continue;
        }
        if (!digTo(next.target)) {
            if (!player().isAlive()) {
                haul.survived = false;
                break;
            }
            given.insert({next.target.x, next.target.y});
            continue;
        }
        ++haul.oresDug;
        // The ore drops where its cell was and is drawn to the miner.
        m_harness.runSteps(StepsPerSecond / 2);
    }
    return haul;
}

bool ScriptedMiner::perform(const Move& move) {
    switch (move.kind) {
    case Move::Side: return stepSide(move.dx);
    case Move::Down: return dropDown();
    case Move::Climb: return climb(move.dx);
    case Move::Leap: return leap(move.dx);
    }
    return false;
}

bool ScriptedMiner::swingAt(const iVector2& target, const std::string& direction, int swings) {
    m_harness.press(direction);
    for (int swing = 0; swing < swings && solid(target); ++swing) {
        tap("attack");
        m_harness.runUntil([&] { return !solid(target); }, 0.5f);
    }
    m_harness.release(direction);
    return !solid(target);
}

bool ScriptedMiner::stepSide(std::int32_t dx) {
    const iVector2 from = cell();
    const iVector2 beside{from.x + dx, from.y};
    const std::string button = dx < 0 ? "move_left" : "move_right";
    if (solid(beside) && !swingAt(beside, button)) return false;
    const float middle = (float(beside.x) + 0.5f) * TileSize;
    // Over a drop, or towards one beyond the cell, it edges along slowly, so as to fall
    // straight down or not at all.
    const iVector2 beyond{beside.x + dx, beside.y};
    if (!solid({beside.x, beside.y + 1}) || (!solid(beyond) && !solid({beyond.x, beyond.y + 1}))) {
        moveTo(middle);
        return settle() && cell() != from;
    }
    // Walks until the body's centre passes the middle of the cell, then lets it come to rest;
    // what lies in the way (ore the pouch has no room for) is jumped over.
    m_harness.press(button);
    float lastX = player().center().x;
    int jumpSteps = 0;
    const std::string level = m_harness.world().level->name;
    m_harness.runUntil(
        [&] {
            // A step onto an exit used on contact: the key is let go as the level changes, or
            // it would walk the miner on where the next level puts it.
            if (leaving(level)) return true;
            const float x = player().center().x;
            if (jumpSteps > 0 && --jumpSteps == 0) m_harness.release("jump");
            if (jumpSteps == 0 && player().groundState != 0 && x == lastX && !solid(beside)) {
                m_harness.press("jump");
                jumpSteps = StepsPerSecond / 4;
            }
            lastX = x;
            return dx < 0 ? x <= middle + 4.0f : x >= middle - 4.0f;
        },
        3.0f);
    m_harness.release("jump");
    m_harness.release(button);
    if (!settle()) return false;
    // Walking on past the cell, it steps back into it.
    if (cell().y == from.y && cell() != beside && !solid(beside)) moveTo(middle);
    return cell() != from;
}

bool ScriptedMiner::leaving(const std::string& level) {
    return m_harness.simulator().levelChangePending() || m_harness.world().level->name != level;
}

bool ScriptedMiner::centre() { return moveTo((float(cell().x) + 0.5f) * TileSize); }

bool ScriptedMiner::dropDown() {
    const iVector2 from = cell();
    if (!centre()) return false;
    if (!swingAt({from.x, from.y + 1}, "move_down")) return false;
    m_harness.runSteps(2);
    return settle() && cell().y > from.y;
}

bool ScriptedMiner::climb(std::int32_t dx) {
    const iVector2 from = cell();
    const iVector2 above{from.x, from.y - 1};
    if (solid(above) && !swingAt(above, "move_up")) return false;
    const std::string button = dx < 0 ? "move_left" : "move_right";
    const iVector2 up{from.x + dx, from.y - 1};
    // A jump pressed against the step would kick off it as off a wall: up first, from the
    // middle of the cell, then towards the step.
    if (!centre()) return false;
    m_harness.press("jump");
    m_harness.runSteps(StepsPerSecond / 10);
    m_harness.press(button);
    m_harness.runSteps(StepsPerSecond / 3 - StepsPerSecond / 10);
    m_harness.release("jump");
    const float middle = (float(up.x) + 0.5f) * TileSize;
    // The step holds the body back until its feet are over it.
    m_harness.runUntil(
        [&] {
            const float x = player().center().x;
            return dx < 0 ? x <= middle + 6.0f : x >= middle - 6.0f;
        },
        2.0f);
    m_harness.release(button);
    return settle() && cell().y == up.y;
}

bool ScriptedMiner::leap(std::int32_t dx) {
    const iVector2 from = cell();
    const iVector2 beyond{from.x + 2 * dx, from.y};
    const std::string button = dx < 0 ? "move_left" : "move_right";
    // A run-up from the far side of the cell, and the jump at the edge of the gap.
    const float left = float(from.x) * TileSize;
    const float edge = dx < 0 ? left : left + TileSize;
    if (!moveTo(dx < 0 ? left + TileSize - 12.0f : left + 12.0f)) return false;
    m_harness.press(button);
    m_harness.runUntil([&] { return std::fabs(player().center().x - edge) <= 12.0f; }, 1.0f);
    m_harness.press("jump");
    const float middle = (float(beyond.x) + 0.5f) * TileSize;
    m_harness.runUntil(
        [&] {
            const float x = player().center().x;
            return dx < 0 ? x <= middle + 6.0f : x >= middle - 6.0f;
        },
        2.0f);
    m_harness.release("jump");
    m_harness.release(button);
    if (!settle()) return false;
    if (cell().y == beyond.y && cell() != beyond) moveTo(middle);
    return cell() == beyond;
}

bool ScriptedMiner::useTool(const std::string& countedUpgrade) {
    const std::vector<ActorDefinition::Tool>& tools = player().definition().tools;
    for (std::size_t turn = 0; turn <= tools.size(); ++turn) {
        const std::int32_t index = player().toolIndex;
        if (index >= 0 && std::size_t(index) < tools.size() && tools[std::size_t(index)].countedUpgrade == countedUpgrade)
            break;
        tap("cycle_tool");
        m_harness.runSteps(2);
    }
    const std::int32_t before = itemCount(countedUpgrade, m_harness.world().progress.items);
    tap("use_tool");
    m_harness.runSteps(5);
    return itemCount(countedUpgrade, m_harness.world().progress.items) < before;
}

bool ScriptedMiner::rideTeleporter(std::int32_t padId, const std::string& toLevel) {
    const Entity* pad = m_harness.world().findEntity(padId);
    if (!pad || !moveTo(pad->getPosition().x)) return false;
    tap("activate");
    return waitForLevel(toLevel);
}

bool ScriptedMiner::moveTo(float x) {
    float closest = std::fabs(player().center().x - x);
    const std::string level = m_harness.world().level->name;
    // Gives up when three tries in a row bring it no closer (something stands in the way).
    for (int nudge = 0, stuck = 0; nudge < 40 && stuck < 3; ++nudge) {
        if (leaving(level)) return false;
        const float offset = player().center().x - x;
        if (std::fabs(offset) <= 6.0f) return true;
        const std::string button = offset > 0.0f ? "move_left" : "move_right";
        m_harness.press(button);
        if (std::fabs(offset) > 30.0f)
            m_harness.runUntil([&] { return leaving(level) || std::fabs(player().center().x - x) < 20.0f; }, 3.0f);
        else
            m_harness.runSteps(std::max(1, int(std::fabs(offset) / 8.0f)));
        m_harness.release(button);
        settle(1.0f);
        const float now = std::fabs(player().center().x - x);
        stuck = now < closest - 0.5f ? 0 : stuck + 1;
        closest = std::min(closest, now);
    }
    return false;
}

bool ScriptedMiner::defend() {
    for (const auto& [id, object] : m_harness.world().gameObjects()) {
        if (object->kind() != GameObjectKind::Actor || !static_cast<const ActorObject*>(object)->isAlive()) continue;
        if (std::find(m_foes.begin(), m_foes.end(), object->gameObjectDefinition().name) == m_foes.end()) continue;
        const fpVector2 apart = object->getPosition() - player().getPosition();
        if (apart.dot(apart) > m_foeReach * m_foeReach) continue;
        // Striking it may change the World's tables: one at a time.
        return strike(id, 5.0f) && defend();
    }
    return true;
}

bool ScriptedMiner::strike(std::int32_t targetId, float seconds) {
    const auto alive = [&] {
        const Entity* target = m_harness.world().findEntity(targetId);
        return target && static_cast<const ActorObject*>(target)->isAlive();
    };
    for (int swing = 0; swing < int(seconds * 2.0f) && alive(); ++swing) {
        const Entity* target = m_harness.world().findEntity(targetId);
        const std::string button = target->getPosition().x < player().getPosition().x ? "move_left" : "move_right";
        m_harness.press(button);
        tap("attack");
        m_harness.runSteps(StepsPerSecond / 2);
        m_harness.release(button);
    }
    return !alive();
}

} // namespace zor::test
