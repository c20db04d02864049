#pragma once
// The quest tracker: goals, banners and markers. The game's is TrackedQuests; the tests'
// harness records the calls and only moves the progress's quest index. Main thread.

#include <cstdint>
#include <string>

namespace zor {

class Simulator;

class QuestTracking {
public:
    virtual ~QuestTracking() = default;

    // Once per step, while no game over and no level change is pending.
    virtual void update(Simulator& simulator, float step) = 0;
    // Makes the quest at `index` (an index of the quest definitions) current with its hold
    // time reset and, when its goal is already met, advances past it.
    virtual void startQuest(Simulator& simulator, std::int32_t index) = 0;
    // On to the next quest, past every following one whose goal is already met; never
    // beyond the last.
    virtual void advanceQuest(Simulator& simulator) = 0;
    // The last quest becomes current, its hold time restarted (the end of the story).
    virtual void finishQuests(Simulator& simulator) = 0;
    // The player activated an actor of this definition name: the conversation it offers.
    virtual void talkTo(Simulator& simulator, const std::string& npcName) = 0;
};

} // namespace zor
