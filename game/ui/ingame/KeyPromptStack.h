#pragma once
// Where the key prompts over the miner stand in one frame, in screen units: the first a
// prompt height above his feet, each further one a lift above the one before, as long as it
// stays clear of the band the status display covers along the view's top; one that would
// reach into it stands under his feet instead, below those already put there, so that a
// miner high in the view keeps his prompts beside him rather than at the view's edge. A
// prompt about the cells over his head stands under his feet wherever it fits there.

namespace zor {

class KeyPromptStack {
public:
    static constexpr float PromptHeight = 50.0f;  // the first prompt's place over the feet
    static constexpr float Lift = 46.0f;          // each further one over the one before
    static constexpr float Gap = 4.0f;            // between the feet and the first one under them, and between those

    // `roomTop` and `roomBottom`: the highest and the lowest a prompt may reach.
    KeyPromptStack(float feet, float roomTop, float roomBottom);

    // The place of the next prompt, which reaches `reachUp` above it (its label over its
    // keys) and `reachDown` below it.
    float place(float reachUp, float reachDown);
    // The same under his feet, or over him where the room ends before it.
    float placeBelow(float reachUp, float reachDown);

private:
    float m_roomTop;
    float m_roomBottom;
    float m_nextAbove;
    float m_nextBelow;  // the top of the next prompt put under the feet
};

} // namespace zor
