#pragma once
// The recording interface standing in for the in-game screens wherever what they do decides
// how the game goes on, moved only by the presses a player makes ("menu_accept",
// "menu_skip", "menu_up", "menu_down", "menu_left", "menu_right", "menu_cancel", "pause"),
// with the screens' timing:
//
// - a conversation is picked as the screens pick it (the conversation's next variant) and
//   runs as the talk box runs it: each line waits for the speaker's portrait (0.2 s in,
//   0.2 s out for another speaker) and reveals in (bytes + 1) x 0.02 s; an accept shows
//   the line whole, the next moves on (a response's target, else the next line); two
//   presses of skip within 3 s end it. Pages are not split: that takes the font's wrapping,
//   so a long line is one page here. A talk ends after its box's 0.2 s leave, one that ends
//   in a shop at once; the shop opens and the game hears of the end at the next update;
// - the shop sells through the counter the shop screen uses (ShopSales): up and down
//   select a row, accept asks the counter (full, locked, too expensive: refused; a
//   consumable: bought at once; else the question, on "Yes", moved by left and right,
//   answered by accept, "No" by cancel); cancel leaves the shop, whose counter then asks
//   for the save after a purchase, and the shop is closed at the next update;
// - the game-over screen takes every press; from 0.8 s on it drops an open talk or shop,
//   the first accept shows its box and a second one from 1.5 s on closes it; its closed
//   list fires in the update after;
// - "inventory" selects a slot of the inventory bar (the one left last), which holds the
//   game; left and right move along the slots the pouch has (at most 9), "discard" asks to
//   throw the selected stack away, and cancel, "inventory" or "pause" close it; a busy
//   player closes it;
// - "pause" opens the pause menu, which holds the game, and "pause" or cancel closes it.
//
// While a talk or the shop is open the player is held, and the world counts as behind a
// screen (World::screenOpen) for the shop and a talk that blurs it, as the program has it.

#include "tests/support/game/RecordingPorts.h"

#include "game/simulation/rules/ShopSales.h"

#include "Framework/core/math/Randomizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zor {
struct ConversationDefinition;
struct DialogDefinition;
} // namespace zor

namespace zor::test {

class ActingUserInterface final : public RecordingUserInterface {
public:
    static constexpr float PortraitSlideTime = 0.2f;
    static constexpr float RevealTimePerByte = 0.02f;
    static constexpr float SkipArmTime = 3.0f;
    static constexpr float GameOverBannerTime = 0.8f;
    static constexpr float GameOverCloseTime = 1.5f;

    ActingUserInterface(Recordings& recordings, World& world);
    ~ActingUserInterface() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void startConversation(const std::string& conversationName) override;
    void openShop(const std::string& shopName) override;
    bool conversationOpen() const override { return m_talk != nullptr; }
    bool shopOpen() const override { return m_shop != nullptr || m_shopFollows; }
    bool pauseScreenOpen() const override { return pauseScreen || m_pauseOpen; }
    bool inventorySlotSelected() const override { return slotSelected || m_slot != -1; }
    EventList<>& showGameOver(std::int32_t lostCash) override;

    // What a player sees of the open screens.
    bool lineRevealed() const;
    std::int32_t currentLine() const;
    const ShopSales* shop() const { return m_shop ? &m_shop->counter : nullptr; }
    std::int32_t selectedRow() const { return m_shop ? m_shop->selected : -1; }
    bool questionOpen() const { return m_shop && m_shop->question; }
    // The counter's answer to the last accept on a row.
    std::optional<ShopSales::Answer> lastAnswer() const { return m_shop ? m_shop->answer : std::nullopt; }
    // From the death until the next level is in.
    bool gameOverShown() const { return m_gameOver != nullptr; }
    bool gameOverBoxShown() const { return m_gameOver && m_gameOver->boxShown; }
    bool gameOverContinued() const { return m_gameOver && m_gameOver->closedFired; }
    // What the player paid at the shops since the game began.
    std::int64_t cashSpent() const { return m_cashSpent; }

private:
    struct Talk;
    struct Shop {
        Shop(const ShopDefinition& shop, World& world) : counter(shop, world) {}
        ShopSales counter;
        std::int32_t selected = 0;
        bool question = false;
        bool yesFocused = true;
        bool leaving = false;
        std::optional<ShopSales::Answer> answer;
    };
    struct GameOver {
        float shownTime = 0.0f;
        bool fadingIn = true;
        bool boxShown = false;
        bool closing = false;
        bool closedFired = false;
    };

    bool inventoryInput(InputState& input);
    bool talkInput(InputState& input);
    bool shopInput(InputState& input);
    bool gameOverInput(InputState& input);
    void updateTalk(float step);
    void updateGameOver(float step);
    // Shows a line of the talk; past the last one the talk closes.
    void showLine(std::int32_t index);
    void moveOn();
    void closeTalk();
    void finishConversation();
    void buy(ShopSales& counter, ShopItem& item);
    void holdPlayer(bool held);

    World& m_world;
    EventConnection m_levelStarted;
    Randomizer m_fallbackRandom = Randomizer::fromSeed(1);
    std::shared_ptr<const ConversationDefinition> m_conversation;
    std::unique_ptr<Talk> m_talk;
    std::unique_ptr<Shop> m_shop;
    // A talk that ends in a shop has ended: the shop opens at the next update.
    bool m_shopFollows = false;
    bool m_shopCancelled = false;
    std::unique_ptr<GameOver> m_gameOver;
    std::int32_t m_slot = -1;
    std::int32_t m_rememberedSlot = -1;
    bool m_pauseOpen = false;
    bool m_pauseClosing = false;
    std::int64_t m_cashSpent = 0;
};

} // namespace zor::test
