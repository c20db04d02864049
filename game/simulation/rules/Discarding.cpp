/*
 * Allows discarding once hasItemAmount finds pickaxe_pre at amount 1.
 */
#include "game/simulation/rules/Discarding.h"

#include "game/world/progress/PlayerProgress.h"

namespace zor {

bool discardAllowed(const PlayerProgress& progress) { return hasItemAmount("pickaxe_pre", progress.items, 1); }

} // namespace zor
