#pragma once
// The boss fight as the step trace tells it, so that a program test that reads only the
// screen can say afterwards where the fight stood: the sentinel's state, its phase, and how
// many of the generators that answered its call stand.

#include <string>

namespace zor {

class World;

// Empty outside a fight.
std::string fightTraceText(const World& world);

} // namespace zor
