#pragma once
// The words for what a death costs, shared by the give-up question and the game-over box so
// that both name the same loss. Of a line id, the variant that says what the cost holds:
// the id itself for a haul left behind and cash lost (%1% the cash), "_coin" for cash
// only, "_haul" for the haul only and "_nothing" for neither.

#include <string>

namespace zor {

struct DeathCost;

std::string deathCostText(const std::string& lineId, const DeathCost& cost);

} // namespace zor
