#include "tests/support/game/ScriptedMiner.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/MaxCountDefinition.h"
#include "game/definitions/NameEnumerations.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/simulation/Game.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/level/TileAccess.h"
#include "game/world/progress/ItemCountMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace zor::test {

namespace {

constexpr int StepsPerSecond = 60;
// Moves the miner tries for one target before it gives up, the game time they may take
// (a player going round in circles for minutes stops), and moves the World did not follow.
constexpr int MovesPerTarget = 400;
constexpr float SecondsPerTarget = 300.0f;
constexpr int MovesFailedPerTarget = 3;
// Jumps a swing from a jump may take to break a cell.
constexpr int JumpsPerCell = 8;
// The beat after the jump's press at which a swing from a jump is pressed, by the steps it
// takes the body to rise into the cell's reach: held up, a swing upward; hopped, one to the
// side (counted from the hop's release).
constexpr int JumpSwingBeatUp = 3;
constexpr int JumpSwingBeatSide = 7;
// How far above the body's box (pixels) its head still meets a wall.
constexpr float HeadReach = 2.0f;
// How near an exit's middle (pixels) the miner stands at least, where the exit is narrower
// than its body, before it trusts the activate prompt to be for it.
constexpr float ExitFooting = 6.0f;
// How near a townsperson (pixels) the miner walks before it trusts the activate prompt to
// be for them.
constexpr float TalkNear = 40.0f;
// A townsperson this near a player at an exit is what "activate" reaches, as far as a player
// can judge by eye (the game's reach is some 70 px between the middles).
constexpr float TownspersonBeside = 80.0f;
// Steps a walk makes no headway before the miner jumps over what lies in its way.
constexpr int StepsStuckBeforeAJump = 4;
// The steps a walk takes over what its pace alone would: the body's start from standing.
constexpr int WalkStartSteps = 4;
// Moves from a cell onto another that failed this often before the miner looks for another way.
constexpr int MovesFailedBeforeAnotherWay = 2;
// Swings at a cell over a ladder's top, and the seconds a climb may take.
constexpr int StrikesFromALadder = 12;
constexpr float LadderSeconds = 3.0f;
// How long ore broken out takes to reach the pouch.
constexpr float OreSeconds = 1.0f;
// How near loose ore lies (pixels) that is on its way to the pouch.
constexpr float OreOnItsWay = 120.0f;
// How much out of its way (in the planner's costs: about three cells dug) the miner goes
// for ore it sees while a lead shows it where to go.
constexpr int LeadDetour = 12;
// The group whose limit caps the ladders, lamps and pads a level holds.
const std::string BuildingsGroup = "buildings";

} // namespace

ScriptedMiner::ScriptedMiner(GameHarness& harness) : m_harness(harness) {}

ActorObject& ScriptedMiner::player() { return *m_harness.world().player(); }

const MinerSight::Thing* ScriptedMiner::shownBody() {
    if (m_sight) {
        const MinerSight::Scene& scene = m_sight->view();
        return scene.level == m_harness.world().level->name ? scene.find(player().id()) : nullptr;
    }
    const ActorObject& body = player();
    m_live.id = body.id();
    m_live.name = &body.gameObjectDefinition().name;
    m_live.position = body.getPosition();
    m_live.velocity = body.physicalObject.velocity;
    m_live.box = body.physicalObject.getBounds();
    m_live.alive = body.isAlive();
    m_live.onGround = body.groundState != 0;
    m_live.climbing = body.climbing != 0;
    return &m_live;
}

const MinerSight::Thing& ScriptedMiner::self() {
    if (const MinerSight::Thing* shown = shownBody()) m_self = *shown;
    return m_self;
}

std::int32_t ScriptedMiner::lateSteps() const { return m_sight ? m_sight->reactionSteps() : 0; }

float ScriptedMiner::judgedX() {
    const MinerSight::Thing& body = self();
    float carried = body.velocity.x * (float(lateSteps()) * GameHarness::StepLength);
    // A wall stops it: carried no further than the first solid cell beside the rows it was
    // seen in, its head's reach a little above them (the head hits a roof's corner).
    const auto cellOf = [](float at) { return std::int32_t(std::floor(at / TileSize)); };
    const bool right = carried > 0.0f;
    const float edge = right ? body.box.x + body.box.w : body.box.x;
    const std::int32_t step = right ? 1 : -1;
    const std::int32_t last = cellOf(edge + carried);
    for (std::int32_t column = right ? cellOf(edge - 0.5f) + 1 : cellOf(edge + 0.5f) - 1;
         carried != 0.0f && (right ? column <= last : column >= last); column += step)
        for (std::int32_t row = cellOf(body.box.y - HeadReach); row <= cellOf(body.box.bottom() - 1.0f); ++row)
            if (solid({column, row})) {
                carried = float(right ? column : column + 1) * TileSize - edge;
                break;
            }
    return body.middle().x + carried;
}

bool ScriptedMiner::keysShown() const { return !m_sight || m_sight->view().step > m_harness.lastButtonChange(); }

bool ScriptedMiner::promptShown() {
    return m_sight ? m_sight->view().activatePrompt : player().activationTargetId != 0;
}

std::int32_t ScriptedMiner::toolShown() { return m_sight ? m_sight->view().tool : player().toolIndex; }

bool ScriptedMiner::alive() {
    m_harness.runSteps(lateSteps());
    return self().alive;
}

iVector2 ScriptedMiner::cell() {
    const fpRect body = self().box;
    return {std::int32_t(std::floor((body.x + body.w / 2.0f) / TileSize)),
            std::int32_t(std::floor((body.bottom() - 1.0f) / TileSize))};
}

bool ScriptedMiner::standing() {
    const MinerSight::Thing* body = shownBody();
    return body && keysShown() && body->onGround && std::fabs(body->velocity.x) < 1.0f &&
           std::fabs(body->velocity.y) < 1.0f;
}

bool ScriptedMiner::settle(float seconds) { return waitToSee([&] { return standing(); }, seconds); }

bool ScriptedMiner::waitToSee(const std::function<bool()>& shown, float seconds) {
    return m_harness.runUntil(shown, seconds + float(lateSteps()) * GameHarness::StepLength);
}

void ScriptedMiner::tap(const std::string& button) {
    if (button == "attack") m_swungAt = m_harness.steps();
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
        // still, the prompt the view shows is for what a press reaches.
        if (!settle(2.0f)) return false;
        m_harness.runSteps(StepsPerSecond / 4);
        if (const std::optional<std::string> key = activationKey(targetId)) {
            // The press must reach the target: an exit leads on, a townsperson talks.
            const Entity* target = m_harness.world().findEntity(targetId);
            const bool exit = target && target->type() == EntityType::Exit;
            const std::size_t talks = talksStarted();
            tap(*key);
            m_harness.runSteps(std::max(1, lateSteps()));
            const bool talked = talksStarted() > talks;
            return exit ? leaving(level) : talked && !leaving(level);
        }
    }
    return false;
}

std::size_t ScriptedMiner::talksStarted() {
    return m_harness.recordings().callsStartingWith("UserInterface.startConversation").size();
}

bool ScriptedMiner::walkUntilActivatable(std::int32_t targetId) {
    // A talk the way starts (a townsperson calling the player over) stops the walk: the world
    // waits while it is open.
    const std::size_t talks = talksStarted();
    const auto talkStarted = [&] { return talksStarted() > talks; };
    // Ids are the level's own: once the level changes, the id names something else.
    const std::string level = m_harness.world().level->name;
    // Townsfolk stroll: the way turns with them.
    walkToward([&] { return placeSeen(targetId); },
               [&] { return mayActivate(targetId) || talkStarted() || leaving(level); });
    return mayActivate(targetId);
}

std::optional<float> ScriptedMiner::placeSeen(std::int32_t targetId) {
    const Entity* target = m_harness.world().findEntity(targetId);
    if (!target) return std::nullopt;
    if (m_sight && target->type() == EntityType::GameObject) {
        const MinerSight::Scene& scene = m_sight->view();
        if (scene.level == m_harness.world().level->name)
            if (const MinerSight::Thing* seen = scene.find(targetId)) return seen->position.x;
        const std::string& name = static_cast<const GameObject&>(*target).gameObjectDefinition().name;
        if (const MinerMemory::Sighting* last = m_memory ? m_memory->lastSeen(name) : nullptr; last && last->id == targetId)
            return last->place.x;
        return std::nullopt;
    }
    return target->getPosition().x;
}

std::vector<fpVector2> ScriptedMiner::townsfolkNear() {
    std::vector<fpVector2> places;
    const auto townsperson = [](const GameObjectDefinition& definition) {
        return (definition.collisionGroup & CollisionGroup::Npcs) != 0;
    };
    if (m_sight) {
        for (const MinerSight::Thing& thing : m_sight->view().things)
            if (const auto definition = findActorDefinitionPtr(*thing.name); definition && townsperson(*definition))
                places.push_back(thing.position);
        return places;
    }
    for (const auto& [id, object] : m_harness.world().gameObjects())
        if (object->visible && townsperson(object->gameObjectDefinition())) places.push_back(object->getPosition());
    return places;
}

bool ScriptedMiner::mayActivate(std::int32_t targetId) { return activationKey(targetId).has_value(); }

std::optional<std::string> ScriptedMiner::activationKey(std::int32_t targetId) {
    const Entity* target = m_harness.world().findEntity(targetId);
    const std::optional<float> place = placeSeen(targetId);
    if (!target || !place || !promptShown()) return std::nullopt;
    const MinerSight::Thing& body = self();
    if (target->type() != EntityType::Exit) {
        if (std::fabs(*place - body.position.x) < TalkNear) return "activate";
        return std::nullopt;
    }
    // Standing well on an exit (a player sees the door or hatch he stands on), the prompt is
    // the exit's, unless a townsperson stands beside him: the person goes before the exit, and
    // only a hatch is still taken, by its own Down (its cap shows it, as the README says). At
    // its very edge the prompt a late view shows may still be one passed on the way there.
    const auto& exit = static_cast<const ExitObject&>(*target);
    const bool standsAt =
        std::fabs(exit.getPosition().x - body.position.x) < std::max(exit.link->halfSize - body.box.w / 2.0f, ExitFooting) &&
        std::fabs(exit.getPosition().y - body.position.y) < 2.0f * exit.link->halfSize;
    if (!standsAt) return std::nullopt;
    for (const fpVector2& townsperson : townsfolkNear()) {
        const fpVector2 apart = townsperson - body.position;
        if (std::fabs(apart.x) < TownspersonBeside && std::fabs(apart.y) < TownspersonBeside) {
            if (exit.link->takenWithDown) return "move_down";
            return std::nullopt;
        }
    }
    return "activate";
}

void ScriptedMiner::walkToward(const std::function<std::optional<float>()>& goal, const std::function<bool()>& done,
                               int giveUpSteps) {
    std::string held;
    int jumpSteps = 0;  // left of the held jump
    int stuckSteps = 0;
    std::int32_t pressedAt = 0;
    std::int32_t paced = 0;
    float lastX = self().position.x;
    for (int step = 0; step < 30 * StepsPerSecond && !done(); ++step) {
        const std::optional<float> x = goal();
        if (!x) break;
        const float apart = *x - judgedX();
        const std::string button = std::fabs(apart) < 4.0f ? std::string() : apart < 0.0f ? "move_left" : "move_right";
        if (button != held) {
            if (!held.empty()) m_harness.release(held);
            if (!button.empty()) m_harness.press(button);
            held = button;
            pressedAt = m_harness.steps();
            paced = walkSteps(std::fabs(apart));
        }
        // Walked as far as the pace takes it before the view could show it there: let go,
        // and look again once the view shows the body after the release.
        if (!held.empty() && m_harness.steps() - pressedAt >= paced) {
            m_harness.release(held);
            held.clear();
            waitToSee([&] { return keysShown() || done(); }, 2.0f);
            continue;
        }
        m_harness.runSteps(1);
        if (jumpSteps > 0 && --jumpSteps == 0) m_harness.release("jump");
        // No headway, once the view shows the keys as they are held.
        const bool stuck = keysShown() && self().position.x == lastX;
        if (!held.empty() && jumpSteps == 0 && self().onGround && stuck) {
            m_harness.press("jump");
            jumpSteps = StepsPerSecond / 3;
        }
        stuckSteps = stuck ? stuckSteps + 1 : 0;
        if (giveUpSteps > 0 && stuckSteps >= giveUpSteps) break;
        lastX = self().position.x;
    }
    m_harness.release("jump");
    if (!held.empty()) m_harness.release(held);
}

bool ScriptedMiner::lookFor(const std::function<bool()>& seen, std::optional<float> remembered) {
    if (seen()) return true;
    const std::string level = m_harness.world().level->name;
    const float width = float(m_harness.world().level->tileMap->width()) * TileSize;
    std::vector<float> goals;
    if (remembered) goals.push_back(*remembered);
    const float x = self().position.x;
    const auto across = m_memory ? m_memory->seenAcross() : std::nullopt;
    const bool leftFirst = (across ? across->first : x) > width - (across ? across->second : x);
    goals.push_back(leftFirst ? 0.0f : width);
    goals.push_back(leftFirst ? width : 0.0f);
    // As on a walk to activate something, a talk the way starts stops it.
    const std::size_t talks = talksStarted();
    const auto stopped = [&] { return leaving(level) || talksStarted() > talks; };
    for (const float to : goals) {
        walkToward([to] { return std::optional<float>(to); }, [&] { return seen() || stopped(); }, StepsPerSecond);
        if (seen() || stopped()) break;
    }
    return seen() && !stopped();
}

bool ScriptedMiner::waitForLevel(const std::string& level, float seconds) {
    return m_harness.runUntil(
        [&] {
            return !m_harness.simulator().levelChangePending() && !m_harness.game().levelBuildRunning() &&
                   m_harness.world().level->name == level && m_harness.game().fadeOver() &&
                   (!m_memory || m_memory->seenThisVisit());
        },
        seconds);
}

bool ScriptedMiner::walkOutThrough(const std::string& level) {
    if (!m_memory) {
        for (const auto& [id, exit] : m_harness.world().exits())
            if (exit->link->targetLevel == level) return activate(exit->id()) && waitForLevel(level);
        return false;
    }
    const auto shown = [&] {
        const MinerMemory::Sighting* exit = m_memory->exitTo(level);
        return exit && m_memory->thisVisit(*exit);
    };
    const MinerMemory::Sighting* remembered = m_memory->exitTo(level);
    if (!lookFor(shown, remembered ? std::optional<float>(remembered->place.x) : std::nullopt)) return false;
    return activate(m_memory->exitTo(level)->id) && waitForLevel(level);
}

bool ScriptedMiner::inLevel(const iVector2& at) {
    const PersistentTileMap& grid = *m_harness.world().level->tileMap;
    return at.x >= 0 && at.y >= 0 && at.x < grid.width() && at.y < grid.height();
}

bool ScriptedMiner::standsInTheWorld(const iVector2& at) {
    const PersistentTileMap& grid = *m_harness.world().level->tileMap;
    if (at.x < 0 || at.x >= grid.width() || at.y >= grid.height()) return true;
    if (at.y < 0) return false;
    return (*grid.cell(at.x, at.y) & TileBits::Solid) != 0;
}

bool ScriptedMiner::known(const iVector2& at) { return !m_memory || !inLevel(at) || m_memory->cellSeen(at); }

bool ScriptedMiner::solid(const iVector2& at) {
    if (!m_memory || !inLevel(at)) return standsInTheWorld(at);
    const MinerMemory::CellLook* look = m_memory->cellSeen(at);
    return !look || look->solid;
}

bool ScriptedMiner::stillStands(const iVector2& at) {
    const bool stands = standsInTheWorld(at);
    if (!stands && m_memory && inLevel(at) && solid(at)) m_memory->broke(at);
    return stands;
}

bool ScriptedMiner::givesWay(const iVector2& at) {
    if (!inLevel(at)) return false;
    if (m_memory) {
        const MinerMemory::CellLook* look = m_memory->cellSeen(at);
        return look && look->solid && look->loose;
    }
    return tileMaterialAtChecked(*m_harness.world().level, at.x, at.y).has(TileType::BreaksUnderPressure);
}

bool ScriptedMiner::diggable(const iVector2& at) {
    if (!inLevel(at) || !known(at) || !solid(at)) return false;
    if (m_memory) {
        const MinerMemory::CellLook& look = *m_memory->cellSeen(at);
        return look.tier >= 1 && look.tier <= m_tier && !look.oneSided;
    }
    const TileType& type = tileMaterialAtChecked(*m_harness.world().level, at.x, at.y);
    return type.requiredTier >= 1 && type.requiredTier <= m_tier && !type.has(TileType::OneSided);
}

std::int32_t ScriptedMiner::laddersHeld() { return itemCount("ladder", m_harness.world().progress.items); }

std::int32_t ScriptedMiner::laddersToSet() {
    const auto limit = findMaxCountDefinitionOrNull(BuildingsGroup);
    if (!limit) return laddersHeld();
    std::int32_t standing = 0;
    if (m_memory) {
        for (const MinerMemory::Sighting* seen : m_memory->standing())
            if (const auto definition = findActorDefinitionPtr(seen->name))
                standing += definition->maxCountGroup == BuildingsGroup;
    } else {
        for (const auto& [id, object] : m_harness.world().gameObjects())
            standing += object->gameObjectDefinition().maxCountGroup == BuildingsGroup;
    }
    return std::clamp(limit->maximumCount - standing, 0, laddersHeld());
}

namespace {

LadderSpan ladderOf(const fpRect& box) {
    return {std::int32_t(std::floor((box.x + box.w / 2.0f) / TileSize)), std::int32_t(std::floor((box.y + 1.0f) / TileSize)),
            std::int32_t(std::floor((box.bottom() - 1.0f) / TileSize))};
}

// The cells a pad's box stands in, on its floor: a pad between two cells stands in both.
std::vector<iVector2> padCells(const fpRect& box) {
    std::vector<iVector2> cells;
    const std::int32_t row = std::int32_t(std::floor((box.bottom() - 1.0f) / TileSize));
    for (std::int32_t column = std::int32_t(std::floor(box.x / TileSize));
         column <= std::int32_t(std::floor((box.x + box.w - 1.0f) / TileSize)); ++column)
        cells.push_back({column, row});
    return cells;
}

} // namespace

std::vector<LadderSpan> ScriptedMiner::laddersKnown() {
    std::vector<LadderSpan> ladders;
    if (m_memory) {
        for (const MinerMemory::Sighting* seen : m_memory->standing("ladder")) ladders.push_back(ladderOf(seen->box));
        return ladders;
    }
    for (const auto& [id, actor] : m_harness.world().actors())
        if (actor->definition().name == "ladder") ladders.push_back(ladderOf(actor->physicalObject.getBounds()));
    return ladders;
}

std::vector<iVector2> ScriptedMiner::padsKnown() {
    std::vector<iVector2> cells;
    const auto add = [&](const fpRect& box) {
        const std::vector<iVector2> under = padCells(box);
        cells.insert(cells.end(), under.begin(), under.end());
    };
    if (m_memory) {
        for (const MinerMemory::Sighting* seen : m_memory->standing())
            if (const auto definition = findActorDefinitionPtr(seen->name))
                if (definition->collisionGroup & CollisionGroup::Transport) add(seen->box);
        return cells;
    }
    for (const auto& [id, object] : m_harness.world().gameObjects())
        if (object->gameObjectDefinition().collisionGroup & CollisionGroup::Transport)
            add(object->physicalObject.getBounds());
    return cells;
}

MineCells ScriptedMiner::picture(const std::optional<Ahead>& ahead, bool intoTheUnknown) {
    const PersistentTileMap& grid = *m_harness.world().level->tileMap;
    MineCells cells(grid.width(), grid.height());
    // Whether the pouch takes one more, asked once a resource.
    std::map<std::int32_t, bool> takes;
    const auto takesOne = [&](std::int32_t resource) {
        const auto asked = takes.find(resource);
        return asked != takes.end() ? asked->second : (takes[resource] = pouchTakes(resource));
    };
    // A way planned ahead of what was seen counts on the cells beside the cells it digs, which
    // the lamp shows as it digs them, and keeps off the rest of what was never seen.
    std::vector<bool> shownOnTheWay(std::size_t(grid.width()) * std::size_t(grid.height()), !ahead && intoTheUnknown);
    if (ahead)
        for (const iVector2& dug : ahead->dug)
            for (std::int32_t y = dug.y - 1; y <= dug.y + 1; ++y)
                for (std::int32_t x = dug.x - 1; x <= dug.x + 1; ++x)
                    if (inLevel({x, y})) shownOnTheWay[std::size_t(y) * std::size_t(grid.width()) + std::size_t(x)] = true;
    for (std::int32_t y = 0; y < grid.height(); ++y)
        for (std::int32_t x = 0; x < grid.width(); ++x) {
            const iVector2 at{x, y};
            // A cell never seen is taken for rock that holds and that the pick cuts, which
            // the miner sees as it comes.
            if (!known(at)) {
                const bool counted = shownOnTheWay[std::size_t(y) * std::size_t(grid.width()) + std::size_t(x)];
                cells.set(at, counted ? std::uint8_t(MineCells::Solid | MineCells::Holds | MineCells::Diggable)
                                      : std::uint8_t(MineCells::Solid | MineCells::Holds));
                continue;
            }
            if (!solid(at)) continue;
            std::uint8_t flags = MineCells::Solid;
            if (!givesWay(at)) flags |= MineCells::Holds;
            // A way out planned ahead keeps clear of all ore: the pouch may have filled by then.
            const std::int32_t resource = resourceIn(at);
            if (diggable(at) && (resource == 0 || (!ahead && takesOne(resource)))) flags |= MineCells::Diggable;
            cells.set(at, flags);
        }
    for (const LadderSpan& ladder : laddersKnown()) cells.addLadder(ladder);
    // A jump from what lies in the transport group (a lift's pad, a jump plate) is a launch.
    // The floor under it is kept: dug away, it would leave the pad over a hole, out of reach.
    for (const iVector2& at : padsKnown()) {
        cells.add(at, MineCells::Springs);
        const iVector2 floor{at.x, at.y + 1};
        if (solid(floor)) cells.set(floor, std::uint8_t(MineCells::Solid | (givesWay(floor) ? 0 : MineCells::Holds)));
    }
    if (m_refusedIn == m_harness.world().level->name)
        for (const auto& [from, to] : m_refused) cells.refuseMove(from, to);
    if (ahead) {
        for (const iVector2& dug : ahead->dug) cells.dig(dug);
        for (const iVector2& foot : ahead->ladders) cells.addLadder({foot.x, foot.y - 2, foot.y});
    }
    return cells;
}

MinerPlan ScriptedMiner::plan(const std::vector<iVector2>& targets, MinerGoal goal, const std::optional<Ahead>& ahead) {
    const iVector2 from = ahead ? ahead->from : cell();
    const std::int32_t ladders = ahead ? ahead->laddersLeft : laddersToSet();
    // The way through what the miner has seen first, as a player takes the way he knows: one
    // dug into rock never seen may end where it cannot go on, its ladders spent.
    if (!ahead)
        if (MinerPlan known = planMoves(picture(ahead, false), from, targets, goal, ladders); known.found) return known;
    return planMoves(picture(ahead, true), from, targets, goal, ladders);
}

bool ScriptedMiner::digTo(const iVector2& target) { return follow({target}, MinerGoal::Break); }

bool ScriptedMiner::goTo(const std::vector<iVector2>& targets) { return follow(targets, MinerGoal::StandIn); }

void ScriptedMiner::refuseAfterFailures(const iVector2& from, const iVector2& to) {
    const std::string& level = m_harness.world().level->name;
    if (m_refusedIn != level) {
        m_refusedIn = level;
        m_movesFailed.clear();
        m_refused.clear();
    }
    if (++m_movesFailed[{from.x, from.y, to.x, to.y}] == MovesFailedBeforeAnotherWay) m_refused.push_back({from, to});
}

bool ScriptedMiner::follow(const std::vector<iVector2>& targets, MinerGoal goal) {
    if (m_setOut) m_setOut(targets);
    const std::string level = m_harness.world().level->name;
    const std::int32_t until = m_harness.steps() + std::int32_t(SecondsPerTarget * StepsPerSecond);
    int failed = 0;
    for (int move = 0; move < MovesPerTarget && m_harness.steps() < until && m_harness.world().level->name == level;
         ++move) {
        const auto done = [&](const iVector2& target) {
            return goal == MinerGoal::StandIn ? cell() == target : !solid(target);
        };
        if (std::any_of(targets.begin(), targets.end(), done)) return true;
        if (!self().alive || !defend()) return false;
        MinerPlan next = plan(targets, goal);
        // The view may not show yet what the last move opened: looked at again before the
        // miner gives up.
        if (next.moves.empty() && lateSteps() > 0) {
            m_harness.runSteps(lateSteps());
            next = plan(targets, goal);
        }
        if (next.moves.empty()) return false;
        // On a leash, a move that would leave the miner with no way out it knows of is not
        // made: what it saw on the way may have closed the way it counted on.
        if (m_leash && !plan(m_leash(), MinerGoal::StandIn, aheadAfter(next, 0)).found) return false;
        // A move the World did not follow (a creature or loose ore in the way), or that left
        // the miner in another cell (a walk into a drop carried on past its floor by the
        // body's speed in the air), is planned again from where it left the miner; the same
        // move going so again is not planned twice over, or the miner would go round the
        // same way up and down for as long as it is let.
        const iVector2 from = cell();
        const bool followed = perform(next.moves.front(), next.stops.front());
        if (!followed || cell() != next.stops.front()) refuseAfterFailures(from, next.stops.front());
        if (!followed && (++failed > MovesFailedPerTarget || !settle())) return false;
    }
    return false;
}

std::int32_t ScriptedMiner::resourceIn(const iVector2& at) {
    if (!inLevel(at)) return 0;
    if (m_memory) {
        const MinerMemory::CellLook* look = m_memory->cellSeen(at);
        return look && look->solid ? look->resource : 0;
    }
    const Level& level = *m_harness.world().level;
    const auto record = level.cellRecords.find(level.cellIndex(at.x, at.y));
    return record == level.cellRecords.end() ? 0 : record->second.resourceIndex;
}

bool ScriptedMiner::pouchTakes(std::int32_t resourceIndex) {
    const auto& resources = resourceRegistry().definitions();
    if (resourceIndex < 1 || resourceIndex > std::int32_t(resources.size())) return false;
    const std::string& name = resources[std::size_t(resourceIndex) - 1]->name;
    InventorySlotList pouch = m_harness.world().progress.inventory;
    const auto onItsWay = [&](const fpVector2& at) {
        const fpVector2 apart = at - self().position;
        if (apart.dot(apart) < OreOnItsWay * OreOnItsWay) pouch.add(name, 1);
    };
    if (m_sight) {
        for (const MinerSight::Thing& thing : m_sight->view().things)
            if (thing.kind == GameObjectKind::Resource && *thing.name == name) onItsWay(thing.position);
    } else {
        for (const auto& [id, object] : m_harness.world().gameObjects())
            if (object->kind() == GameObjectKind::Resource && object->gameObjectDefinition().name == name)
                onItsWay(object->getPosition());
    }
    // One more besides: ore of the kind lying loose somewhere is drawn to the miner when it
    // passes, and with no room for it there, it would hold the miner back.
    return pouch.add(name, 2) == 0;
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

std::string ScriptedMiner::sketch(const iRect& area, const std::vector<iVector2>& marked) {
    const MineCells cells = picture(std::nullopt, true);
    const iVector2 here = cell();
    std::string text;
    for (std::int32_t y = area.y; y < area.y + area.h; ++y) {
        text += std::to_string(y) + std::string(y < 10 ? 2 : 1, ' ');
        for (std::int32_t x = area.x; x < area.x + area.w; ++x) {
            const iVector2 at{x, y};
            char mark = !known(at) ? ' ' : !solid(at) ? '.' : givesWay(at) ? 'L' : diggable(at) ? '#' : 'X';
            if (solid(at) && resourceIn(at) > 0) mark = 'o';
            if (cells.ladderAt(at)) mark = 'H';
            if (std::find(marked.begin(), marked.end(), at) != marked.end()) mark = '=';
            if (at == here) mark = '@';
            text += mark;
        }
        text += '\n';
    }
    return text;
}

std::vector<iVector2> ScriptedMiner::unexplored(const iRect& area) {
    std::vector<iVector2> cells;
    for (std::int32_t y = area.y; y < area.y + area.h; ++y)
        for (std::int32_t x = area.x; x < area.x + area.w; ++x) {
            const iVector2 at{x, y};
            if (!inLevel(at) || known(at)) continue;
            const iVector2 sides[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            if (std::any_of(std::begin(sides), std::end(sides), [&](const iVector2& side) { return inLevel(side) && known(side); }))
                cells.push_back(at);
        }
    return cells;
}

bool ScriptedMiner::pouchHasRoom() {
    for (std::int32_t resource = 1; resource <= std::int32_t(resourceRegistry().definitions().size()); ++resource)
        if (pouchTakes(resource)) return true;
    return false;
}

ScriptedMiner::Ahead ScriptedMiner::aheadAfter(const MinerPlan& way, std::size_t move) {
    return {way.stops[move],
            {way.dug.begin(), way.dug.begin() + std::ptrdiff_t(way.dugUpTo[move])},
            {way.ladders.begin(), way.ladders.begin() + std::ptrdiff_t(way.laddersUpTo[move])},
            laddersToSet() - std::int32_t(way.laddersUpTo[move])};
}

std::optional<std::size_t> ScriptedMiner::lastSafeStop(const MinerPlan& way, const std::vector<iVector2>& exits) {
    for (std::size_t stop = way.moves.size(); stop-- > 0;)
        if (plan(exits, MinerGoal::StandIn, aheadAfter(way, stop)).found) return stop;
    return std::nullopt;
}

ScriptedMiner::Haul ScriptedMiner::mineOres(const iRect& area, const std::function<std::vector<iVector2>()>& exits,
                                            const std::function<bool()>& enough, const Lead& lead) {
    Haul haul;
    m_leash = exits;
    // Cells given up: ores beyond the way out or whose way closed on the way there, and
    // unknown cells the miner could not or would not dig into.
    std::set<std::pair<std::int32_t, std::int32_t>> given;
    const auto isGiven = [&](const iVector2& at) { return given.count({at.x, at.y}) != 0; };
    const auto notGiven = [&](std::vector<iVector2> cells) {
        cells.erase(std::remove_if(cells.begin(), cells.end(), isGiven), cells.end());
        return cells;
    };
    // Each turn digs an ore or into the unknown, or gives a cell up: no more turns than the
    // area has cells.
    for (std::int32_t turn = 0; turn < area.w * area.h && !enough(); ++turn) {
        // The ore seen first; then the way the lead shows; with neither in reach, on into
        // what the miner has not seen, as long as the pouch has room for what it may find.
        MinerPlan next = plan(notGiven(oreCells(area)), MinerGoal::Break);
        if (const std::optional<iVector2> toward = lead ? lead() : std::nullopt;
            toward && !isGiven(*toward) && !(next.found && next.cost <= LeadDetour)) {
            const MinerPlan led = plan({*toward}, solid(*toward) ? MinerGoal::Break : MinerGoal::StandIn);
            if (led.found) {
                // As far along it as a way out stays in reach from, and on from there.
                const std::optional<std::size_t> safe = lastSafeStop(led, exits());
                if (!safe) {
                    given.insert({toward->x, toward->y});
                    continue;
                }
                const bool whole = *safe + 1 == led.moves.size();
                const bool reached = whole ? follow({led.target}, solid(*toward) ? MinerGoal::Break : MinerGoal::StandIn)
                                           : goTo({led.stops[*safe]});
                if (!reached) {
                    if (!alive()) {
                        haul.survived = false;
                        break;
                    }
                    given.insert({toward->x, toward->y});
                }
                continue;
            }
        }
        if (!next.found) {
            if (!pouchHasRoom()) break;
            next = plan(notGiven(unexplored(area)), MinerGoal::Break);
        }
        if (!next.found) break;
        // The way out from where the miner will be, with what the way there digs dug and
        // the ladders it sets standing.
        const Ahead there{next.rest, next.dug, next.ladders, laddersToSet() - std::int32_t(next.ladders.size())};
        if (!plan(exits(), MinerGoal::StandIn, there).found) {
            given.insert({next.target.x, next.target.y});
            continue;
        }
        const bool ore = resourceIn(next.target) > 0;
        if (!digTo(next.target)) {
            if (!alive()) {
                haul.survived = false;
                break;
            }
            given.insert({next.target.x, next.target.y});
            continue;
        }
        if (ore) ++haul.oresDug;
    }
    m_leash = nullptr;
    return haul;
}

bool ScriptedMiner::perform(const MinerMove& move, const iVector2& stop) {
    switch (move.kind) {
    case MinerMove::Side: return stepSide(move.dx);
    case MinerMove::Down: return dropDown();
    case MinerMove::Climb: return climb(move.dx);
    case MinerMove::Leap: return leap(move.dx);
    case MinerMove::Ladder: return setLadder(stop);
    case MinerMove::Ascend: return centre() && climbLadders(stop, true);
    case MinerMove::Descend: return centre() && climbLadders(stop, false);
    case MinerMove::Strike: {
        const iVector2 target = cell() + iVector2{move.dx, move.dx == 0 ? -1 : 0};
        return swingAt(target, move.dx < 0 ? "move_left" : move.dx > 0 ? "move_right" : "move_up");
    }
    }
    return false;
}

bool ScriptedMiner::swingAt(const iVector2& target, const std::string& direction, int swings) {
    const std::int32_t resource = resourceIn(target);
    if (resource > 0 && !pouchTakes(resource)) return false;
    m_harness.press(direction);
    for (int swing = 0; swing < swings && stillStands(target); ++swing) {
        tap("attack");
        m_harness.runUntil([&] { return !stillStands(target); }, 0.5f);
    }
    m_harness.release(direction);
    if (stillStands(target)) return false;
    if (resource > 0) collect(resource);
    return true;
}

void ScriptedMiner::collect(std::int32_t resourceIndex) {
    const std::string& name = resourceRegistry().definitions()[std::size_t(resourceIndex) - 1]->name;
    const InventorySlotList& pouch = m_harness.world().progress.inventory;
    const std::int32_t before = pouch.countOf(name);
    m_harness.runUntil([&] { return pouch.countOf(name) > before; }, OreSeconds);
}

bool ScriptedMiner::jumpSwingAt(const iVector2& target, const std::string& direction) {
    const std::int32_t resource = resourceIn(target);
    if (resource > 0 && !pouchTakes(resource)) return false;
    const bool up = direction == "move_up";
    for (int jump = 0; jump < JumpsPerCell && stillStands(target); ++jump) {
        // The swing lands a moment after the press: it is pressed a beat after the jump,
        // once the body has risen far enough, from under the cell two above (its reach up is
        // a cell and a quarter), or into the row of the cell beside (a swing lower down would
        // break the step). A swing to the side strikes the first solid cell ahead at the
        // body's middle, feet or head: from a hop, the jump let go at once, the middle stays
        // in the row of the cell beside while the swing lands, where a full jump would carry
        // it on to the cell over that one. A player knows the pick's rhythm: the jump waits
        // for the cooldown of the last swing.
        m_harness.runSteps(std::max(0, m_swungAt + swingRhythm() - m_harness.steps()));
        if (up) m_harness.press(direction);
        m_harness.press("jump");
        if (!up) {
            m_harness.runSteps(1);
            m_harness.release("jump");
        }
        m_harness.runSteps(up ? JumpSwingBeatUp : JumpSwingBeatSide);
        // A side only once the miner rises, or the jump would kick off the wall.
        m_harness.press(direction);
        tap("attack");
        m_harness.runSteps(14);
        m_harness.release("jump");
        m_harness.release(direction);
        if (!settle()) return false;
    }
    if (stillStands(target)) return false;
    if (resource > 0) collect(resource);
    return true;
}

std::int32_t ScriptedMiner::walkSteps(float distance) {
    const float pace = player().definition().walkSpeed;
    if (pace <= 0.0f) return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::ceil(distance / pace * float(StepsPerSecond)));
}

std::int32_t ScriptedMiner::pacedSteps(float distance) { return walkSteps(distance) + WalkStartSteps; }

std::int32_t ScriptedMiner::swingRhythm() {
    float longest = 0.0f;
    for (const ActorDefinition::Weapon& weapon : player().definition().weapons) longest = std::max(longest, weapon.cooldown);
    return std::int32_t(std::ceil(longest * float(StepsPerSecond)));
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
    // what lies in the way (ore the pouch has no room for) is jumped over. While the view is
    // too late to show the walk, the key is let go by the walk's pace.
    const std::int32_t paced = pacedSteps(std::fabs(middle - judgedX()));
    const std::int32_t pressedAt = m_harness.steps();
    m_harness.press(button);
    float lastX = self().position.x;
    int jumpSteps = 0;
    const std::string level = m_harness.world().level->name;
    int stuckSteps = 0;
    m_harness.runUntil(
        [&] {
            // A step onto an exit used on contact: the key is let go as the level changes, or
            // it would walk the miner on where the next level puts it.
            if (leaving(level)) return true;
            const float seenX = self().position.x;
            stuckSteps = keysShown() && seenX == lastX ? stuckSteps + 1 : 0;
            if (jumpSteps > 0 && --jumpSteps == 0) m_harness.release("jump");
            if (jumpSteps == 0 && self().onGround && stuckSteps >= StepsStuckBeforeAJump && !solid(beside)) {
                m_harness.press("jump");
                jumpSteps = StepsPerSecond / 4;
            }
            lastX = seenX;
            if (!keysShown() && m_harness.steps() - pressedAt >= paced) return true;
            const float x = judgedX();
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
    const iVector2 up{from.x + dx, from.y - 1};
    const std::string button = dx < 0 ? "move_left" : "move_right";
    // The head room first, then the step's cell: each struck from under it.
    if (!centre()) return false;
    if (solid(above) && !swingAt(above, "move_up")) return false;
    if (solid({from.x, from.y - 2}) && !jumpSwingAt({from.x, from.y - 2}, "move_up")) return false;
    if (solid(up) && !jumpSwingAt(up, button)) return false;
    // A jump pressed against the step would kick off it as off a wall: up first, from the
    // middle of the cell, then towards the step.
    if (!centre()) return false;
    m_harness.press("jump");
    m_harness.runSteps(StepsPerSecond / 10);
    m_harness.press(button);
    const std::int32_t sidePressed = m_harness.steps();
    const float middle = (float(up.x) + 0.5f) * TileSize;
    // A player knows the walk's pace: the side is held no longer than the walk to the step's
    // middle takes (its start-up counted in), which a view later than the jump cannot show.
    const std::int32_t paced = pacedSteps(std::fabs(middle - (float(from.x) + 0.5f) * TileSize));
    m_harness.runSteps(StepsPerSecond / 3 - StepsPerSecond / 10);
    m_harness.release("jump");
    // The step holds the body back until its feet are over it. Under open head room the side
    // is let go of once the body is judged over the step's middle. Under rock the body gets
    // onto the step only as its jump comes down past the step's floor, sliding down the rock
    // beside it: the side is held until its feet are judged, by the fall the view shows, to
    // have come down to that floor, and let go of before it carries the body on past the
    // step.
    const bool headRoom = !solid({up.x, up.y - 1});
    const float floor = float(up.y + 1) * TileSize;
    const float late = float(lateSteps()) * GameHarness::StepLength;
    const bool over = m_harness.runUntil(
        [&] {
            const MinerSight::Thing& body = self();
            if (keysShown() && body.onGround) return true;
            if (!headRoom) return body.velocity.y > 0.0f && body.box.bottom() + body.velocity.y * late >= floor - 2.0f;
            const float x = judgedX();
            return m_harness.steps() - sidePressed >= paced || (dx < 0 ? x <= middle + 6.0f : x >= middle - 6.0f);
        },
        2.0f);
    m_harness.release(button);
    // Seen still flying, it is held back from the cell beyond by a tap the other way.
    if (over && !self().onGround) tap(dx < 0 ? "move_right" : "move_left");
    if (!settle()) return false;
    if (cell().y == up.y && cell() != up && !solid(up)) moveTo(middle);
    return cell() == up;
}

bool ScriptedMiner::setLadder(const iVector2& top) {
    const iVector2 from = cell();
    if (!centre()) return false;
    if (solid({from.x, from.y - 1}) && !swingAt({from.x, from.y - 1}, "move_up")) return false;
    if (solid({from.x, from.y - 2}) && !jumpSwingAt({from.x, from.y - 2}, "move_up")) return false;
    // The ladder stands in the cell of the body's centre, and is taken hold of from there.
    if (!centre() || !useTool("ladder")) return false;
    return climbLadders(top, true);
}

bool ScriptedMiner::climbLadders(const iVector2& end, bool up) {
    const std::string button = up ? "move_up" : "move_down";
    m_harness.press(button);
    const bool held = waitToSee([&] { return self().climbing; }, 1.0f);
    // Held on until the miner stands at the end: off the top of the highest ladder, or at the
    // foot of the lowest. A solid cell over the top ladder stops the climb under it, and is
    // struck from the ladder.
    bool arrived = false;
    for (int turn = 0; held && !arrived && turn < StrikesFromALadder; ++turn) {
        const bool stopped = waitToSee(
            [&] {
                arrived = up ? !self().climbing && standing() : standing() && cell() == end;
                return arrived || (up && solid(end) && keysShown() && self().climbing &&
                                   std::fabs(self().velocity.y) < 1.0f);
            },
            LadderSeconds);
        if (!stopped) break;
        if (!arrived) {
            tap("attack");
            m_harness.runSteps(StepsPerSecond / 3);
        }
    }
    m_harness.release(button);
    return arrived && settle() && cell() == end;
}

bool ScriptedMiner::leap(std::int32_t dx) {
    const iVector2 from = cell();
    const iVector2 beyond{from.x + 2 * dx, from.y};
    const std::string button = dx < 0 ? "move_left" : "move_right";
    // A run-up from the far side of the cell, and the jump at the edge of the gap.
    // Both are timed by the walk's pace while the view is too late to show the body there.
    const float left = float(from.x) * TileSize;
    const float edge = dx < 0 ? left : left + TileSize;
    const float runUp = dx < 0 ? left + TileSize - 12.0f : left + 12.0f;
    if (!moveTo(runUp)) return false;
    const float middle = (float(beyond.x) + 0.5f) * TileSize;
    const std::int32_t pressedAt = m_harness.steps();
    const auto paced = [&](float to) { return !keysShown() && m_harness.steps() - pressedAt >= pacedSteps(std::fabs(to - runUp)); };
    m_harness.press(button);
    m_harness.runUntil([&] { return std::fabs(judgedX() - edge) <= 12.0f || paced(edge - float(dx) * 12.0f); }, 1.0f);
    m_harness.press("jump");
    m_harness.runUntil(
        [&] {
            const float x = judgedX();
            return paced(middle) || (dx < 0 ? x <= middle + 6.0f : x >= middle - 6.0f);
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
        const std::int32_t index = toolShown();
        if (index >= 0 && std::size_t(index) < tools.size() && tools[std::size_t(index)].countedUpgrade == countedUpgrade)
            break;
        tap("cycle_tool");
        waitToSee([&] { return keysShown(); }, 1.0f);
    }
    const std::int32_t before = itemCount(countedUpgrade, m_harness.world().progress.items);
    tap("use_tool");
    m_harness.runSteps(5);
    return itemCount(countedUpgrade, m_harness.world().progress.items) < before;
}

bool ScriptedMiner::rideTeleporter(std::int32_t padId, const std::string& toLevel) {
    // Toward the pad's middle, which may stand in the rock beside the miner's cell: a pad the
    // body reaches only partly is used from where the body stops, once the prompt shows.
    const GameObject* pad = m_harness.world().findGameObject(padId);
    if (!pad) return false;
    if (!moveTo(pad->center().x) && !waitToSee([&] { return promptShown(); }, 1.0f)) return false;
    tap("activate");
    return waitForLevel(toLevel);
}

bool ScriptedMiner::moveTo(float x) {
    float closest = std::fabs(judgedX() - x);
    const std::string level = m_harness.world().level->name;
    // Gives up when three tries in a row bring it no closer (something stands in the way).
    for (int nudge = 0, stuck = 0; nudge < 40 && stuck < 3; ++nudge) {
        if (leaving(level)) return false;
        const float offset = judgedX() - x;
        if (std::fabs(offset) <= 6.0f) return true;
        const std::string button = offset > 0.0f ? "move_left" : "move_right";
        m_harness.press(button);
        if (std::fabs(offset) > 30.0f) {
            // A player knows the walk's pace: a walk shorter than what the body covers while
            // the view is late is let go of by the count of that pace, not by a view that
            // has not shown the body leave yet.
            const std::int32_t pressedAt = m_harness.steps();
            const std::int32_t paced = walkSteps(std::fabs(offset));
            m_harness.runUntil(
                [&] {
                    return leaving(level) || std::fabs(judgedX() - x) < 20.0f ||
                           m_harness.steps() - pressedAt >= paced;
                },
                3.0f);
        } else {
            // A nudge that brought it no closer is pressed longer.
            m_harness.runSteps(std::max(1, int(std::fabs(offset) / 8.0f)) + 2 * stuck);
        }
        m_harness.release(button);
        settle(1.0f);
        const float now = std::fabs(judgedX() - x);
        stuck = now < closest - 0.5f ? 0 : stuck + 1;
        closest = std::min(closest, now);
    }
    return false;
}

bool ScriptedMiner::defend() {
    if (!m_sight) return true;
    // Near as the scene shows the miner too.
    const MinerSight::Thing* body = shownBody();
    if (!body) return true;
    for (const MinerSight::Thing& thing : m_sight->view().things) {
        if (thing.kind != GameObjectKind::Actor || !thing.alive) continue;
        if (std::find(m_foes.begin(), m_foes.end(), *thing.name) == m_foes.end()) continue;
        const fpVector2 apart = thing.position - body->position;
        if (apart.dot(apart) > m_foeReach * m_foeReach) continue;
        // The scene changes with every step: one at a time.
        return strike(thing.id, 5.0f) && defend();
    }
    return true;
}

bool ScriptedMiner::strike(std::int32_t targetId, float seconds) {
    const std::string level = m_harness.world().level->name;
    const auto seenAlive = [&]() -> const MinerSight::Thing* {
        if (!m_sight || m_sight->view().level != level) return nullptr;
        const MinerSight::Thing* target = m_sight->view().find(targetId);
        return target && target->alive ? target : nullptr;
    };
    for (int swing = 0; swing < int(seconds * 2.0f); ++swing) {
        const MinerSight::Thing* target = seenAlive();
        const MinerSight::Thing* body = shownBody();
        if (!target || !body) break;
        const std::string button = target->position.x < body->position.x ? "move_left" : "move_right";
        m_harness.press(button);
        tap("attack");
        m_harness.runSteps(StepsPerSecond / 2);
        m_harness.release(button);
    }
    return !seenAlive();
}

} // namespace zor::test
