/*
 * Chooses, checks and uses the player's tools against the world's item counts. chooseTool and
 * holdGainedTool always set toolIndex and requestedToolIndex together, and only to a tool that
 * usable accepts. useTool checks the player, the index and the required upgrade, then use asks
 * refusalAnywhere about stock, the level's building switch and the buildings cap before it throws
 * dynamite or places a building. A success spends one counted item and queues the use sound, while
 * a refused counted tool queues "building_not_possible" and flashes the slot. toolHangsNextLadder
 * runs the same checks without acting.
 */
#include "game/simulation/tools/ToolUse.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/simulation/tools/Buildings.h"

#include "game/definitions/MaxCountDefinition.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/ItemCountMap.h"

namespace zor {

namespace {

constexpr const char* BuildingsGroup = "buildings";

// An empty upgrade name sets no requirement; otherwise at least one of that item must be held.
bool usable(const ActorDefinition::Tool& tool, const ItemCountMap& items) {
    return (tool.requiredUpgrade.empty() || hasItemAmount(tool.requiredUpgrade, items, 1)) &&
           (tool.countedUpgrade.empty() || hasItemAmount(tool.countedUpgrade, items, 1));
}

// With no definition for the group there is no cap; a group not yet tracked counts zero live
// buildings, so a maximumCount of 0 still blocks, and with a maximum of 3 the third live building
// makes this true.
bool buildingsAtLimit(const GameObjectSimulator& objects) {
    const GameObjectSimulator::MaxCountGroupState* group = objects.maxCountGroup(BuildingsGroup);
    std::shared_ptr<const MaxCountDefinition> definition =
        group ? group->definition : findMaxCountDefinitionOrNull(BuildingsGroup);
    if (!definition) return false;
    return (group ? group->liveCount : 0) >= definition->maximumCount;
}

// Why the tool may not be used wherever the miner is, as the line that tells him; null when
// only the place is left to decide.
const char* refusalAnywhere(const GameObjectSimulator& objects, const ActorDefinition::Tool& tool) {
    // Stock is checked before the isBuilding gate, so an empty dynamite tool gets the out-of-stock
    // message too.
    if (!tool.countedUpgrade.empty() && !hasItemAmount(tool.countedUpgrade, objects.world().progress.items, 1))
        return "buildings_out_of_stock";
    if (!tool.isBuilding) return nullptr;
    const std::shared_ptr<Level>& level = objects.world().level;
    if (level && level->disableBuilding) return "buildings_not_here";
    if (buildingsAtLimit(objects)) return "buildings_max";
    return nullptr;
}

bool use(GameObjectSimulator& objects, ActorObject& player, const ActorDefinition::Tool& tool) {
    if (const char* reason = refusalAnywhere(objects, tool)) {
        objects.showPlayerMessage(reason);
        return false;
    }
    // Only the item name picks dynamite; every other name, an empty one included, goes to
    // placeBuilding, which returns false for names it does not know.
    if (tool.countedUpgrade == "dynamite") return throwDynamite(objects, player);
    return placeBuilding(objects, player, tool.countedUpgrade);
}

// The tool in the player's hand, or null.
const ActorDefinition::Tool* toolInHand(const ActorObject& player) {
    const auto& tools = player.definition().tools;
    const bool held = player.toolIndex >= 0 && player.toolIndex < std::int32_t(tools.size());
    return held ? &tools[std::size_t(player.toolIndex)] : nullptr;
}

} // namespace

void chooseTool(const World& world, ActorObject& player) {
    if (player.requestedToolIndex == player.toolIndex) return;
    const auto& tools = player.definition().tools;
    const auto count = std::int32_t(tools.size());
    for (std::int32_t i = 0; i < count; ++i) {
        // The double modulo wraps both ways: with 4 tools a request of -1 first tries 3, and a
        // request of 5 first tries 1.
        const std::int32_t next = ((player.requestedToolIndex + i) % count + count) % count;
        if (usable(tools[std::size_t(next)], world.progress.items)) {
            player.toolIndex = player.requestedToolIndex = next;
            return;
        }
    }
    // Resetting the request lets the early return skip the search on later steps until another
    // tool is asked for.
    player.requestedToolIndex = player.toolIndex;
}

void holdGainedTool(const World& world, ActorObject& player, const std::string& item) {
    const auto& tools = player.definition().tools;
    const ItemCountMap& items = world.progress.items;
    const auto count = std::int32_t(tools.size());
    // Nothing changes for an empty item, or while the tool in hand can still be used.
    if (item.empty() || (player.toolIndex >= 0 && player.toolIndex < count && usable(tools[std::size_t(player.toolIndex)], items)))
        return;
    for (std::int32_t i = 0; i < count; ++i) {
        if (tools[std::size_t(i)].countedUpgrade != item || !usable(tools[std::size_t(i)], items)) continue;
        player.toolIndex = player.requestedToolIndex = i;
        return;
    }
}

bool useTool(GameObjectSimulator& objects, std::int32_t toolIndex) {
    World& world = objects.world();
    ActorObject* player = world.player();
    // A player without bodies cannot use a tool; this returns without a cue or flash.
    if (!player || player->physicalObject.bodies().empty()) return false;
    const auto& tools = player->definition().tools;
    if (toolIndex < 0 || toolIndex >= std::int32_t(tools.size())) return false;
    const ActorDefinition::Tool& tool = tools[std::size_t(toolIndex)];
    // A missing required upgrade fails silently, because only the counted item gets the failure
    // cue below.
    if (!tool.requiredUpgrade.empty() && !hasItemAmount(tool.requiredUpgrade, world.progress.items, 1)) return false;

    const bool placed = use(objects, *player, tool);
    if (placed) {
        // The item is spent only after the placement or throw has succeeded, so a refusal costs
        // nothing.
        if (!tool.countedUpgrade.empty()) decrementItem(tool.countedUpgrade, world.progress.items);
        if (!tool.useSound.empty()) player->pendingSounds.push_back(tool.useSound);
    } else if (!tool.countedUpgrade.empty()) {
        player->pendingSounds.emplace_back("building_not_possible");
        objects.userInterface().flashToolSlot();
    }
    return placed;
}

bool toolHangsNextLadder(GameObjectSimulator& objects, const ActorObject& player) {
    // Only while climbing; the ladder must be in hand, in stock and allowed here before the
    // placement test runs.
    if (player.climbing == 0) return false;
    const ActorDefinition::Tool* tool = toolInHand(player);
    return tool && tool->countedUpgrade == "ladder" && usable(*tool, objects.world().progress.items) &&
           !refusalAnywhere(objects, *tool) && hangsUnderTheFoot(objects, player);
}

} // namespace zor
