#pragma once
// What a player remembers of the places he has seen: after every step, look() takes in the
// actors the game draws in the camera's view (by the drawing's own rules, as MinerSight
// judges them), the exits whose place the view shows, and the rows of a shop's screen
// while it is shown. Each is kept with the level and the place it was last seen at, so a
// scenario asks the memory, not the World, where the townsfolk stand, where the way out
// is and what the forge sells for how much.
//
//     MinerMemory memory(harness, {"mine_lift"});
//     harness.observeSteps([&] { memory.look(); });
//     if (const MinerMemory::Sighting* crake = memory.inView("crake")) miner.activate(crake->id);
//
// Darkness hides nothing here: a thing in the view counts as seen, lit or not. What the
// memory holds it saw at once, not a reaction time late: the places it keeps stand still
// or stroll slowly, and the miner walks up to them before it acts on them.

#include "Framework/core/math/Vector.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zor::test {

class GameHarness;

class MinerMemory {
public:
    struct Sighting {
        std::string level;
        std::string name;  // the definition's; for an exit, the level it leads to
        // The actor's position, or the exit's point on its floor; the exit reaches its half
        // size to either side.
        fpVector2 place;
        float halfSize = 0.0f;
        // The level's own id, which names it only in the visit it was seen in.
        std::int32_t id = 0;
        std::int32_t visit = 0;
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

    // `standing`: the actors several of a name stand in a level and stay where they were put
    // (lifts): each is remembered by its place; any other actor by its name alone, where it
    // was seen last. The harness must outlive the memory.
    MinerMemory(GameHarness& harness, std::set<std::string> standing);

    // Takes in what the step just run drew; call it after every step.
    void look();

    // The actor of the name seen by the last look, in this level; null when it was not.
    const Sighting* inView(const std::string& name) const;
    // Where the actor of the name was last seen in this level; null when never.
    const Sighting* lastSeen(const std::string& name) const;
    // The standing actors of the name ever seen in this level.
    std::vector<const Sighting*> standing(const std::string& name) const;
    // The exit of this level leading to the level, as last seen; null when never seen.
    const Sighting* exitTo(const std::string& level) const;
    // Whether a sighting was made in the visit to its level now under way (its id names
    // what it was then).
    bool thisVisit(const Sighting& sighting) const;
    // The stretch of this level's width its views have shown, in all visits (empty before
    // the first look in it).
    std::optional<std::pair<float, float>> seenAcross() const;
    // The rows of the shopkeeper's screen when it was last shown; null when never.
    const std::vector<Offer>* shopSeen(const std::string& shopkeeper) const;

private:
    const Sighting* latest(const std::map<std::tuple<std::string, std::string, std::int32_t>, Sighting>& kept,
                           const std::string& name) const;

    GameHarness& m_harness;
    std::set<std::string> m_standing;
    // By level, name and, for a standing actor, its cell (else 0); an exit by its column.
    std::map<std::tuple<std::string, std::string, std::int32_t>, Sighting> m_actors;
    std::map<std::tuple<std::string, std::string, std::int32_t>, Sighting> m_exits;
    std::map<std::string, std::pair<float, float>> m_seenAcross;
    std::map<std::string, std::vector<Offer>> m_shops;
    // The level of the visit under way; a level build ends a visit.
    std::string m_level;
    std::int32_t m_visit = 0;
    bool m_building = true;
    std::int32_t m_lastLook = -1;
};

} // namespace zor::test
