#pragma once
// The inputs the movement posts to the animation machines every step, numbered once, and
// the part that plays the legs.

#include "game/world/entity/MachineInput.h"

#include <string>

namespace zor::animationInput {

inline const std::string LegsPart = "legs";
inline const MachineInput Move("move");
inline const MachineInput Walk("walk");
inline const MachineInput Run("run");
inline const MachineInput Idle("idle");
inline const MachineInput AttackUp("attack_up");
inline const MachineInput AttackSide("attack_side");
inline const MachineInput AttackDown("attack_down");
inline const MachineInput LookDown("look_down");
inline const MachineInput JumpFall("jump_fall");
inline const MachineInput Hide("hide");
inline const MachineInput Land("land");
inline const MachineInput LadderUp("ladder_up");
inline const MachineInput LadderDown("ladder_down");

} // namespace zor::animationInput
