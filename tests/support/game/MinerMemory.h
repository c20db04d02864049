#pragma once
// What a player remembers of the places he has seen: after every step, look() takes in the
// actors the frame's draw list holds (DrawnObjects.h, as MinerSight takes them) and the exits whose place the view shows, both lit and not under the
// interface (ShownInView.h), and the rows of a shop's screen while it is shown, each a
// reaction time after it was drawn. Each is kept with the level
// and the place it was last seen at, so a scenario asks the memory, not the World, where
// the townsfolk stand, where the way out is and what the forge sells for how much.
//
//     MinerMemory memory(harness, 0.25f, {"mine_lift"});
//     harness.observeSteps([&] { memory.look(); });
//     if (const MinerMemory::Sighting* crake = memory.inView("crake")) miner.activate(crake->id);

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

    // `standing`: the actors several of a name stand in a level and stay where they were put
    // (lifts): each is remembered by its place; any other actor by its name alone, where it
    // was seen last. The harness must outlive the memory.
    MinerMemory(GameHarness& harness, float reactionSeconds, std::set<std::string> standing);

    // Looks at what the step just run drew, and takes in what was drawn the reaction time
    // ago; call it after every step.
    void look();

    // The actor of the name in the scene taken in last, in this level; null when it was not.
    const Sighting* inView(const std::string& name) const;
    // Where the actor of the name was last seen in this level; null when never.
    const Sighting* lastSeen(const std::string& name) const;
    // The standing actors of the name ever seen in this level.
    std::vector<const Sighting*> standing(const std::string& name) const;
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
    // What one step drew, until it is taken in.
    struct Scene {
        std::int32_t step = 0;
        std::int32_t visit = 0;
        std::string level;
        std::pair<float, float> across;
        std::vector<std::pair<Key, Sighting>> actors;
        std::vector<std::pair<Key, Sighting>> exits;
        std::optional<std::pair<std::string, std::vector<Offer>>> shop;
    };
    Scene draw(const std::string& level);
    void takeIn(Scene& scene);
    const Sighting* latest(const std::map<Key, Sighting>& kept, const std::string& name) const;

    GameHarness& m_harness;
    std::int32_t m_reactionSteps;
    std::set<std::string> m_standing;
    // The scenes drawn and not yet taken in, oldest first.
    std::deque<Scene> m_drawn;
    // By level, name and, for a standing actor, its cell (else 0); an exit by its column.
    std::map<Key, Sighting> m_actors;
    std::map<Key, Sighting> m_exits;
    std::map<std::string, std::pair<float, float>> m_seenAcross;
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
