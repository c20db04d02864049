#pragma once
// The game's own GameRules: the sale and its experience, what a gained item, a discard or
// a found secret does, the achievement counters, and the debug commands of categories
// "game" and "upgrade".

#include "game/simulation/rules/GameDebugCommands.h"
#include "game/simulation/rules/GameRules.h"
#include "game/simulation/rules/Sale.h"

namespace zor {

class PlayRules final : public GameRules {
public:
    void onItemGained(Simulator& simulator, const std::string& name) override;
    void onDiscardRequested(Simulator& simulator, std::int32_t slot) override;
    void onConversationEnded(Simulator& simulator, const ConversationDefinition* conversation) override;
    // The object step's cue, banner and count.
    void onSecretFound(Simulator& simulator) override;
    void serveDebugCommands(Simulator& simulator) override;
    void sellInventory(Simulator& simulator) override;
    bool saleRunning() const override { return m_sale.running(); }
    void updateSale(Simulator& simulator, float step) override;
    void applyPlayerUpgrades(Simulator& simulator, ActorObject& player) override;
    std::int32_t pouchCapacity(Simulator& simulator) override;

private:
    GameDebugCommands m_debugCommands;
    Sale m_sale;
};

} // namespace zor
