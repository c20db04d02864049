#pragma once
// What the boss instructions keep between them through one fight. BossStart sets it up;
// one fight runs at a time. The EnemySimulator owns it, so each game has its own and a
// replay of the same steps sees the same values.

#include "Framework/core/math/Color.h"

#include <cstdint>

namespace zor {

// The progress's count of the fight's phases won. Each won phase is a checkpoint: a fight
// started again, after a death in its arena too, starts at the first phase not won.
constexpr const char* BossPhasesWonItem = "boss_phases_won";
// The progress's mark of a fight won, kept for good: the boss's arena is quiet on every
// later visit (the boss lies fallen, no generator is called, no fight is shown).
constexpr const char* BossFallenItem = "sentinel_fallen";
// The phases of the fight; the last lost ends it.
constexpr std::int32_t BossPhases = 3;

struct BossFight {
    // Seconds in the current vulnerable period, or of the backdrop's fade back.
    float phaseTimer = 0.0f;
    // Seconds left of the ending's current step.
    float sequenceTimer = 0.0f;
    // The ambient colour of the fight, darker with each lost phase.
    PackedColor backdropColour{0xFFFFFFFF};
    // Seconds the hatch stays shut yet after a crawler died, so that a blow buys the miner
    // room; counted down in the boss's own steps.
    float hatchShutFor = 0.0f;
};

} // namespace zor
