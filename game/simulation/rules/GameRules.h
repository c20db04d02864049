#pragma once
// The Simulator's rules besides the level flow: selling and experience, the handlers of
// the World's item, discard and conversation lists, found secrets, the debug commands of
// the game, and the player's upgrades. The game's are PlayRules'; the tests' harness
// records the calls and changes nothing. Main thread, except applyPlayerUpgrades and
// pouchCapacity, which the level flow calls inside its builds (on the worker while the
// Game is built or changes level).

#include <cstdint>
#include <string>

namespace zor {

class ActorObject;
class Simulator;
struct ConversationDefinition;

class GameRules {
public:
    virtual ~GameRules() = default;

    // Listeners of the World's itemGained, discardRequested and conversationEnded lists.
    virtual void onItemGained(Simulator& simulator, const std::string& name) = 0;
    virtual void onDiscardRequested(Simulator& simulator, std::int32_t slot) = 0;
    virtual void onConversationEnded(Simulator& simulator, const ConversationDefinition* conversation) = 0;
    // The light revealed a secret cell.
    virtual void onSecretFound(Simulator& simulator) = 0;
    // The debug commands of categories "game" and "upgrade", served early in each step.
    virtual void serveDebugCommands(Simulator& simulator) = 0;
    // Starts selling what the player carries (a prospector's talk, the level scripts).
    virtual void sellInventory(Simulator& simulator) = 0;
    virtual bool saleRunning() const = 0;
    // The running sale, late in each step.
    virtual void updateSale(Simulator& simulator, float step) = 0;
    // The player's definition with the owned upgrades applied; on every level start.
    virtual void applyPlayerUpgrades(Simulator& simulator, ActorObject& player) = 0;
    // The inventory's slot capacity the owned pouches give. Read at the first build of a
    // game.
    virtual std::int32_t pouchCapacity(Simulator& simulator) = 0;
};

} // namespace zor
