#pragma once
// What a player remembers of the places he has seen: after every step, look() takes in the
// actors the frame's draw list holds (DrawnObjects.h, as MinerSight takes them), the exits
// whose place the view shows and the level's cells the view shows, all lit and not under
// the interface (ShownInView.h: a cell by the middle of its ore's picture), and the rows of
// a shop's screen while it is shown, each a reaction time after it was drawn. Each is kept
// with the level and the place it was last seen at, so a scenario asks the memory, not the
// World, where the townsfolk stand, where the way out is, what the rock holds and what the
// forge sells for how much.
//
//     MinerMemory memory(harness, 0.25f, {"mine_lift", "ladder"});
//     harness.observeSteps([&] { memory.look(); });
//     if (const MinerMemory::Sighting* crake = memory.inView("crake")) miner.activate(crake->id);
//
// A cell keeps the look it had when it was last seen until a view shows it again; one never
// seen is unknown. Its look tells what a miner who has played a while reads off the rock:
// open or solid, the pick that cuts it, whether it is loose, and the ore in it.

#include "tests/support/game/PlayCover.h"

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zor::test {

class GameHarness;
class ShownInView;

class MinerMemory {
public:
    struct Sighting {
        std::string level;
        std::string name;  // the definition's; for an exit, the level it leads to
        // The actor's position, or the exit's point on its floor; the exit reaches its half
        // size to either side.
        fpVector2 place;
        float halfSize = 0.0f;
        // An actor's body.
        fpRect box;
        // The level's own id, which names it only in the visit it was seen in.
        std::int32_t id = 0;
        std::int32_t visit = 0;
        // The step that drew it.
        std::int32_t step = 0;
    };
    // A row of a shop's screen as it was shown.
    struct Offer {
        std::string item;
        std::int32_t cash = 0;
        std::int32_t orbs = 0;
        bool locked = false;
        bool maxed = false;
    };

    // A cell as the view showed it last.
    struct CellLook {
        bool solid = false;
        // Of rock: the tier of pick that cuts it (0 none), whether it gives way under a miner
        // standing on it, whether it is cut from one side only, and the ore it holds (1-based
        // in the registry, 0 none).
        std::int32_t tier = 0;
        bool loose = false;
        bool oneSided = false;
        std::int32_t resource = 0;
        // The step that drew it, or the one after that in which the miner broke it.
        std::int32_t step = 0;
    };

    // `standing`: the things several of a name stand in a level and stay where they were put
    // (lifts, ladders, a pack left in the mine): each is remembered by its place until a view
    // shows that place without it; any actor else by its name alone, where it was seen last.
    // The harness must outlive the memory.
    MinerMemory(GameHarness& harness, float reactionSeconds, std::set<std::string> standing);

    // Looks at what the step just run drew, and takes in what was drawn the reaction time
    // ago; call it after every step.
    void look();

    // The actor of the name in the scene taken in last, in this level; null when it was not.
    const Sighting* inView(const std::string& name) const;
    // Where the actor of the name was last seen in this level; null when never.
    const Sighting* lastSeen(const std::string& name) const;
    // The standing actors of the name seen in this level and not seen gone since.
    std::vector<const Sighting*> standing(const std::string& name) const;
    // Those of every standing name.
    std::vector<const Sighting*> standing() const;
    // The cell of this level as it was seen last; null when it never was (or lies outside
    // the level).
    const CellLook* cellSeen(const iVector2& cell) const;
    // The miner's own blow broke the cell just now: it is known open until a view drawn later
    // shows it again.
    void broke(const iVector2& cell);
    // The exit of this level leading to the level, as last seen; null when never seen.
    const Sighting* exitTo(const std::string& level) const;
    // Whether a scene drawn in the visit to the level now under way has been taken in.
    bool seenThisVisit() const { return !m_building && m_takenVisit == m_visit; }
    // Whether a sighting was made in the visit to its level now under way (its id names
    // what it was then).
    bool thisVisit(const Sighting& sighting) const;
    // The stretch of this level's width its views have shown, in all visits (empty before
    // the first look in it).
    std::optional<std::pair<float, float>> seenAcross() const;
    // The rows of the shopkeeper's screen when it was last shown; null when never. With
    // `since`, null when it was last shown before that step.
    const std::vector<Offer>* shopSeen(const std::string& shopkeeper, std::int32_t since = 0) const;

private:
    using Key = std::tuple<std::string, std::string, std::int32_t>;
    // A level's cells as they were seen, a row after another; step -1 for one never seen.
    struct LevelCells {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::vector<CellLook> looks;
    };
    // What one step drew, until it is taken in.
    struct Scene {
        std::int32_t step = 0;
        std::int32_t visit = 0;
        std::string level;
        std::pair<float, float> across;
        std::vector<std::pair<Key, Sighting>> actors;
        // Standing actors remembered whose place the view shows empty.
        std::vector<Key> gone;
        std::vector<std::pair<Key, Sighting>> exits;
        iVector2 levelSize;
        std::vector<std::pair<std::int32_t, CellLook>> cells;  // by index in the level's rows
        std::optional<std::pair<std::string, std::vector<Offer>>> shop;
    };
    Scene draw(const std::string& level);
    void drawCells(Scene& scene, const ShownInView& shown);
    void takeIn(Scene& scene);
    const Sighting* latest(const std::map<Key, Sighting>& kept, const std::string& name) const;
    LevelCells& cellsOf(const std::string& level, const iVector2& size);

    GameHarness& m_harness;
    std::int32_t m_reactionSteps;
    std::set<std::string> m_standing;
    // What the interface draws over the play, followed at every look.
    PlayCover m_cover;
    // The scenes drawn and not yet taken in, oldest first.
    std::deque<Scene> m_drawn;
    // By level, name and, for a standing actor, its cell (else 0); an exit by its column.
    std::map<Key, Sighting> m_actors;
    std::map<Key, Sighting> m_exits;
    std::map<std::string, std::pair<float, float>> m_seenAcross;
    std::map<std::string, LevelCells> m_cells;
    // The rows and the step that drew them.
    std::map<std::string, std::pair<std::int32_t, std::vector<Offer>>> m_shops;
    // The level of the visit under way; a level build ends a visit.
    std::string m_level;
    std::int32_t m_visit = 0;
    bool m_building = true;
    // The step that drew the scene taken in last.
    std::int32_t m_lastTaken = -1;
    std::int32_t m_takenVisit = 0;
};

} // namespace zor::test
