/*
 * Tries the cases in order and the first match wins: a fight retry, a cave retry, then a give-up
 * or death in a cave, and outside caves a give-up, then a plain death. Only the last two name the
 * cash and haul lost, through deathCostText.
 */
#include "game/ui/ingame/GameOverTexts.h"

#include "game/simulation/rules/DeathCost.h"
#include "game/ui/ingame/DeathCostText.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/World.h"
#include "game/world/level/Level.h"

namespace zor {

GameOverTexts gameOverTexts(const World& world, std::int32_t cashLost) {
    if (fightTriedAgain(world))
        return {"ui_game_over_fight", localLine("ui_game_over_info_fight"), "ui_game_over_try_again"};
    if (caveTriedAgain(world))
        return {"ui_game_over_cave", localLine("ui_game_over_info_cave"), "ui_game_over_try_again"};
    if (world.level && world.level->isCave) {
        // A fight keeps its won phases and what was found up to the last: only the rest goes.
        const char* info = world.bossFightOn() ? "ui_game_over_info_fight_gave_up" : "ui_game_over_info_cave_gave_up";
        return {"ui_game_over_gave_up", localLine(info), "menu_continue"};
    }
    const DeathCost cost{cashLost, world.progress.lastDeathLeftHaul};
    if (gaveUp(world))
        return {"ui_game_over_gave_up", deathCostText("ui_game_over_info_gave_up", cost), "menu_continue"};
    // The title says nothing was lost only when there is neither cash nor a haul.
    const char* title = cost.cash > 0 || cost.haul ? "ui_game_over" : "ui_game_over_nothing_lost";
    return {title, deathCostText("ui_game_over_info", cost), "menu_continue"};
}

} // namespace zor
