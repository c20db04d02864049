#pragma once
// Selling what the player carries, with its tally: the slots go one by one from the last,
// the money arrives at once, then the experience banner counts the same amount into
// experience in one run, without a stop at the levels it reaches: at the pace of the level
// it starts in, or faster, so that the whole count takes at most CountingSeconds. Each level
// reached on the way plays its level-up and asks for its news (an upgrade unlocked for
// nothing becomes the player's with its banner; a special unlock pans the camera), which
// the interface shows once the banner has gone; the sale ends with one save once any pan
// is over. The player is locked (busy flag Sale) from the start to the end. Driven only by
// the Simulator's step, so it pauses with the game. Main thread.

#include "game/definitions/ExperienceDefinition.h"

#include <cstdint>

namespace zor {

class Simulator;

class Sale {
public:
    // The states; each waits its step time before it acts.
    enum State : std::int32_t {
        Idle = 0,
        Start = 1,
        Selling = 2,
        CountingSetUp = 4,
        CountingPause = 8,
        Counting = 16,
        Finished = 256,
    };
    // The longest a count takes: a player watches it to its total.
    static constexpr float CountingSeconds = 2.0f;

    // Starts a sale of the carried slots, counted over `table`, which must outlive the
    // sale. Nothing happens with nothing carried or while a sale runs (a restart would drop
    // the value sold so far).
    void begin(Simulator& simulator, const ExperienceDefinition& table);
    void update(Simulator& simulator, float step);

    bool running() const { return m_state != Idle; }
    State state() const { return m_state; }

private:
    void refreshBanner(Simulator& simulator) const;
    void enter(State state, float stepTime);
    void sellLastSlot(Simulator& simulator);
    void finishSelling(Simulator& simulator);
    void pauseBeforeCounting();
    void count(Simulator& simulator, float step);
    // The level-up of a level reached by the count, and its news.
    void reachLevel(Simulator& simulator, const ExperienceLevel& level);
    void finish(Simulator& simulator);
    void queueSound(Simulator& simulator, const char* cue) const;

    const ExperienceDefinition* m_table = nullptr;
    State m_state = Idle;
    float m_value = 0.0f;       // sold and not yet counted into experience
    float m_timer = 0.0f;       // seconds in the current state
    float m_pulse = 0.0f;       // running time of the banner's pulse
    float m_stepTime = 0.0f;    // seconds the current state waits before it acts
    float m_rate = 0.0f;        // experience counted per second
    float m_shownExperience = 0.0f;
    float m_pulsePeriod = 0.0f;
};

} // namespace zor
