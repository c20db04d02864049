#pragma once
// The first steps taught over the miner: each key where it is first needed, as the status
// display's button prompt with the player's own bindings, until the player has pressed it
// (or has had it in view for long enough); walking in the town, where a new claim starts
// standing; the strike as soon as a creature comes into
// view; a miner deep in a mine with no way up in his pack (no ladder, jump plate or
// teleporter) what he can do there, cut a stair or give up, and what giving up costs, under
// his feet, off the cells it speaks of, until he has climbed a cell or paused; running,
// once earned, where it first helps: on a long walk or at a gap a standing jump cannot clear.
// The claim's profile keeps what its miner has learnt, so a game continued later is not
// taught again, whatever save it goes on from (takeLearnt). A tool or weapon newly chosen
// shows for a moment the key that uses it, before any lesson: the tool's prompt says what
// the key sets, and for all but the ladder which key changes the tool, also after each press
// that set no ladder; the weapon's says what it does, the drill's also which key takes the
// pick again.

#include <cstdint>
#include <string>

namespace zor {

class InputState;
struct Level;
class World;

class KeyLessons {
public:
    // The learnt lessons, one bit each (LessonBit in KeyLessons.cpp).
    static constexpr const char* LearntSetting = "Profile.KeyLessons";
    // A lesson the player never acts on stops asking after this long in view.
    static constexpr float MostShownSeconds = 30.0f;
    static constexpr float ChangePromptSeconds = 2.5f;
    // How long the lesson shown stays after it is no longer needed.
    static constexpr float StaySeconds = 1.0f;

    // A walk this long on the ground, without running, is where running first helps.
    static constexpr float LongWalkSeconds = 2.0f;
    // Feet lower than the level's arrival by more than this, in cells, are deep in it: below
    // what a jump climbs back.
    static constexpr float DeepBelowArrivalCells = 2.0f;

    struct Prompt {
        const char* buttons;  // virtual button names joined by "+"
        const char* lineId;   // the label's line
        // The line has the give-up's cost variants (deathCostText).
        bool namesDeathCost = false;
        // It speaks of the cells over the miner's head: it stands under his feet.
        bool underFeet = false;
    };

    KeyLessons(const World& world, const InputState& input);

    // Per step. `inPlay`: the miner is free and nothing covers the play.
    // The prompt to ask for this step, or null.
    const Prompt* update(float dt, bool inPlay);
    // Whether a lesson was learnt since the last call. Unlike the world, what the player has
    // learnt is not taken back by going on from an earlier save: the owner has the claim's
    // file keep it at once.
    bool takeLearnt();
    // The prompt's label in the player's language, with what giving up costs now where it
    // names it.
    std::string label(const Prompt& prompt) const;

private:
    const Prompt* lesson(float dt);
    const Prompt* changePrompt(float dt);
    void learn(std::int32_t& learnt, int bit);

    const World* m_world;
    const InputState* m_input;
    int m_shownLesson = -1;  // in the table of lessons
    // The lowest feet of a stranded miner in the level, in level pixels (y grows down): a
    // cell above it he has found a way up.
    const Level* m_strandedLevel = nullptr;
    float m_strandedFloor = 0.0f;
    bool m_learnt = false;
    float m_shownSeconds = 0.0f;
    float m_sinceNeeded = 0.0f;
    float m_walkSeconds = 0.0f;  // on the ground without running, to this step
    std::int32_t m_toolIndex = -1;
    std::int32_t m_weaponIndex = -1;
    const Prompt* m_change = nullptr;
    float m_changeLeft = 0.0f;
};

} // namespace zor
