#pragma once
// A player at the in-game screens of a harness game made with acting screens
// (HarnessOptions::actingScreens): reads talks through, buys at the shop and goes on after
// a game over by the presses a player makes, each a tap of one step, and only when the
// screen takes them: a player waits for the shop and its question to show before an
// accept, as the program drops one made earlier.
//
//     ScreenPlayer screens(harness);
//     ASSERT_TRUE(screens.readThrough());
//     EXPECT_EQ(screens.buy("pickaxe_pre"), ShopSales::Answer::Ask);
//     ASSERT_TRUE(screens.leaveShop());

#include "tests/support/game/ActingUserInterface.h"
#include "tests/support/game/GameHarness.h"

#include <optional>
#include <string>

namespace zor::test {

class ScreenPlayer {
public:
    explicit ScreenPlayer(GameHarness& harness) : m_harness(harness) {}

    // The screens the game uses now.
    ActingUserInterface& screens();
    // Pressed in the next step and released after it.
    void tap(const std::string& button);

    // Reads the open talk to its end: an accept shows the line whole, the next moves on.
    // False when it is still open after `seconds`.
    bool readThrough(float seconds = 60.0f);
    // At the open shop: selects the row selling the item (an upgrade's name, or "hp" for
    // the health refill), accepts once the shop has faded in, and says yes to the question
    // once it has faded in, until its answer is given. The counter's answer (Ask bought
    // it); none when no row sells the item or a screen does not show.
    std::optional<ShopSales::Answer> buy(const std::string& item);
    // Leaves the open shop; false when it has not faded out a second later.
    bool leaveShop();
    // Accepts whenever the game-over screen answers a press (its box, then its close) until
    // it closes; false when it has not within `seconds`.
    bool continueAfterGameOver(float seconds = 5.0f);
    // Gives the miner up from the pause menu: opens it, goes down to self destruction,
    // accepts, and answers its question "Yes" once it has faded in. False when a screen did
    // not show, or the game-over screen has not come a few seconds later.
    bool giveUp();

private:
    GameHarness& m_harness;
};

} // namespace zor::test
