#pragma once
// What a player at the screen sees of a harness's game, a reaction time late: after every
// step, look() takes in what the game draws in the camera's view; view() is the scene as it
// was drawn the reaction time ago. A thing drawn for less time than that is not seen yet,
// one gone since is still seen, and a moving thing is seen where it was.
//
//     MinerSight sight(harness, 0.25f);
//     harness.observeSteps([&] { sight.look(); });
//     for (const MinerSight::Thing& thing : sight.view().things) ...
//
// Drawn means: a game object whose sprite the frame's draw list holds, as the program's
// renderer built it for the frame (DrawnObjects.h; the harness prepares its frames without
// GL, HarnessOptions::drawnFrames; the body's box stands for the sprite's bounds, which
// textures loaded without a screen do not give), whose box shows in the view: not under the
// interface and lit enough (ShownInView.h, PlayCover.h); with its place, its motion (what
// two frames show) and whether it lives (a dead one shows its death); a laser that shines or fades out, by its line, its sweep (what two frames show)
// and its look, wide where it burns and a thin line where it only sights (it is its own
// light); and the sentinel's body, shielded while its field stands. The miner's own body
// is one of the things, and the interface shows its health, lamp, tool and the activate
// prompt, and on its small map the quest's marker.

#include "tests/support/game/PlayCover.h"

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

#include "game/world/entity/GameObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zor::test {

class GameHarness;

class MinerSight {
public:
    struct Thing {
        std::int32_t id = 0;
        const std::string* name = nullptr;  // the definition's, which lives for the run
        GameObjectKind kind = GameObjectKind::Actor;
        fpVector2 position;
        // Pixels a second, as the frame before shows it: none on first sight.
        fpVector2 velocity;
        fpRect box;
        bool alive = true;
        // An actor's pose: standing or walking on the ground, or on a ladder.
        bool onGround = false;
        bool climbing = false;

        fpVector2 middle() const { return {box.x + box.w / 2.0f, box.y + box.h / 2.0f}; }
    };
    struct Laser {
        std::int32_t id = 0;
        fpVector2 from;
        fpVector2 direction;
        float length = 0.0f;
        bool burns = false;
        // How fast it sweeps (radians a second, positive clockwise on the screen), as the
        // frame before shows.
        float turning = 0.0f;
    };
    // The quest's marker as the small map shows it (presentation/MapWindow.h), only while the
    // map shows (PlayCover.h): in the map's window, on its place; out of it, as an arrow on
    // the window's edge pointing at it, of which only that point on the edge is seen; either
    // read off the map as closely as the map draws it (a map pixel stands for some twenty
    // world pixels).
    struct MapMarker {
        bool shown = false;
        bool arrow = false;
        fpVector2 place;
    };
    struct Scene {
        // The step it was drawn in (-1: nothing drawn yet) and the level it shows.
        std::int32_t step = -1;
        std::string level;
        fpRect view;
        std::vector<Thing> things;
        std::vector<Laser> lasers;
        // The sentinel as drawn: whether it is in the view, where, and whether shielded.
        bool sentinelSeen = false;
        fpVector2 sentinel;
        bool fieldStands = false;
        // The player's side of the interface: the activate prompt over the miner, the health
        // and lamp the status display shows, and the tool the inventory bar marks.
        bool activatePrompt = false;
        float health = 0.0f;
        float lamp = 0.0f;
        std::int32_t tool = -1;
        MapMarker marker;

        const Thing* find(std::int32_t id) const;
    };

    // The harness must outlive the sight.
    MinerSight(GameHarness& harness, float reactionSeconds);

    // Takes in the scene drawn by the step just run; call it after every step.
    void look();
    // The scene drawn the reaction time ago; an empty one (step -1) in the reaction time
    // after the sight began.
    const Scene& view() const;
    std::int32_t reactionSteps() const { return m_reactionSteps; }

private:
    void draw(Scene& scene);

    GameHarness& m_harness;
    std::int32_t m_reactionSteps;
    // A ring of the last reactionSteps + 1 scenes; m_next is where the next one goes.
    std::vector<Scene> m_scenes;
    std::size_t m_next = 0;
    std::int32_t m_looks = 0;
    Scene m_nothing;
    // The things and lasers of the last scene drawn, which show how the next one's move and
    // sweep.
    std::string m_lastLevel;
    std::vector<Thing> m_lastThings;
    std::vector<Laser> m_lastLasers;
    // The interface's calls already looked through for the activate prompt.
    std::size_t m_callsSeen = 0;
    // What the interface draws over the play, followed at every look.
    PlayCover m_cover;
};

} // namespace zor::test
