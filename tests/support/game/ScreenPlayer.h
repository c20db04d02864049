#pragma once
// A player at the in-game screens of a harness game made with acting screens
// (HarnessOptions::actingScreens): reads talks through, buys at the shop and goes on after
// a game over by the presses a player makes, each a tap of one step.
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
    // the health refill), accepts, and says yes to the question. The counter's answer
    // (BuyNow and Ask bought it); none when no row sells the item.
    std::optional<ShopSales::Answer> buy(const std::string& item);
    // Leaves the open shop; false when it is still open a second later.
    bool leaveShop();
    // Accepts every quarter second until the game-over screen closes; false when it has
    // not within `seconds`.
    bool continueAfterGameOver(float seconds = 5.0f);

private:
    GameHarness& m_harness;
};

} // namespace zor::test
