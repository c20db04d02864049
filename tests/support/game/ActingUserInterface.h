#pragma once
// The recording interface answering as the in-game screens will, so that a scripted game
// plays on without a player at the screens: every conversation ends at the interface's
// next update (open until then), and one that names a shop opens it, as the screens do,
// before the game hears of the conversation's end; a shop is visited by the test's
// shopper, if any, and left at once. The game-over screen, shown for the rest of the step
// that opened it, is continued from at the update of the step after. The answers come on
// the main thread, as the screens give them.

#include "tests/support/game/RecordingPorts.h"
#include "tests/support/game/ShopCounter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zor::test {

class ActingUserInterface final : public RecordingUserInterface {
public:
    ActingUserInterface(Recordings& recordings, World& world) : RecordingUserInterface(recordings), m_world(world) {}

    void update(const UpdateRecord& record) override;
    void startConversation(const std::string& conversationName) override;
    void openShop(const std::string& shopName) override;
    bool conversationOpen() const override { return !m_openConversations.empty(); }
    EventList<>& showGameOver(std::int32_t lostCash) override;

    // What the player does at a shop the game opens; without one the shop is left unused.
    std::function<void(ShopCounter& shop)> shopper;

private:
    enum class GameOverScreen { Closed, Opened, Shown };

    World& m_world;
    std::vector<std::string> m_openConversations;
    GameOverScreen m_gameOver = GameOverScreen::Closed;
};

} // namespace zor::test
