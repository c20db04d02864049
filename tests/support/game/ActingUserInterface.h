#pragma once
// The recording interface standing in for the in-game screens wherever what they do decides
// how the game goes on, moved only by the presses a player makes ("menu_accept",
// "menu_skip", "menu_up", "menu_down", "menu_left", "menu_right", "menu_cancel", "pause"),
// with the screens' timing. The fades of the shop, its question and the talk box are their
// layouts' animations, played as the screens play them (LayoutStates):
//
// - a conversation is picked as the screens pick it (the conversation's next variant) and
//   runs as the talk box runs it: each line waits for the speaker's portrait (0.2 s in,
//   0.2 s out for another speaker) and reveals in (bytes + 1) x 0.02 s; an accept shows
//   the line whole, the next moves on (a response's target, else the next line); a press
//   of skip ends it without the shop it leads to. Pages are not split: that takes the font's
//   wrapping, so a long line is one page here. A talk ends once its box has faded out, one
//   read through to a shop at once; the shop opens and the game hears of the end at the
//   next update; a talk on its way out takes no more presses;
// - the shop fades in, and an accept counts only once it has (an earlier one was made for
//   the talk before it and is dropped); it sells through the counter the shop screen uses
//   (ShopSales): up and down select a row at once, accept asks the counter (full, locked,
//   too expensive: refused; else the question). The question
//   fades in and takes an accept only once it has; left and right move between "Yes" (where
//   it starts) and "No", accept answers with the one chosen and cancel with "No", and the
//   answer is given when the question has faded out: "Yes" buys then. An answer while it
//   fades out fades it out anew with the new answer. Cancel fades the shop out; the rows
//   still take presses meanwhile. Once it has faded out the counter asks for the save after
//   a purchase and the shop is closed; the world counts as behind it until the next update.
//   The list's pages (left and right at the rows) are not modelled;
// - the game-over screen takes every press; from 0.8 s on it drops an open talk or shop,
//   the first accept shows its box and a second one from 1.5 s on closes it; its closed
//   list fires in the update after;
// - "inventory" selects a slot of the inventory bar (the one left last), which holds the
//   game; left and right move along the slots the pouch has (at most 9), "discard" asks to
//   throw the selected stack away, and cancel, "inventory" or "pause" close it; a busy
//   player closes it;
// - "pause" opens the pause menu, which holds the game, on its last button (go on), and
//   "pause" or cancel closes it; up and down move through its buttons (options, self
//   destruction, main menu, go on; self destruction is passed over in the town and while the
//   player is busy), and an accept on self destruction asks, starting on "No", as the shop's
//   question does (fades, left and right, accept and cancel): "Yes" closes the menu and asks
//   the World for the death. The other buttons are not modelled.
//
// While a talk or the shop is open the player is held, and the world counts as behind a
// screen (World::screenOpen) for the shop and a talk that blurs it, as the program has it.

#include "tests/support/game/LayoutStates.h"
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
    // The pause menu's buttons, in their order, and the one it highlights.
    enum PauseButton { PauseOptions, PauseSelfDestruct, PauseMainMenu, PauseContinue, PauseButtons };
    std::int32_t pauseButton() const { return m_pauseOpen ? m_pauseButton : -1; }
    // The pause menu's question has faded in: an accept answers it.
    bool pauseQuestionShown() const { return m_pauseQuestion && m_pauseQuestion->acceptCounts; }
    bool inventorySlotSelected() const override { return slotSelected || m_slot != -1; }
    EventList<>& showGameOver(std::int32_t lostCash) override;

    // What a player sees of the open screens.
    bool lineRevealed() const;
    std::int32_t currentLine() const;
    const ShopSales* shop() const { return m_shop ? &m_shop->counter : nullptr; }
    std::int32_t selectedRow() const { return m_shop ? m_shop->selected : -1; }
    // The shop has faded in (and has not been left): an accept counts.
    bool shopShown() const { return m_shop && m_shop->acceptCounts && !m_shop->leaving; }
    // Asked, until its answer is given.
    bool questionOpen() const { return m_shop && m_shop->question; }
    // The question has faded in: an accept answers it.
    bool questionShown() const { return questionOpen() && m_shop->question->acceptCounts; }
    // The counter's answer to the last accept on a row.
    std::optional<ShopSales::Answer> lastAnswer() const { return m_shop ? m_shop->answer : std::nullopt; }
    // From the death until the next level is in.
    bool gameOverShown() const { return m_gameOver != nullptr; }
    bool gameOverBoxShown() const { return m_gameOver && m_gameOver->boxShown; }
    bool gameOverContinued() const { return m_gameOver && m_gameOver->closedFired; }
    // An accept now shows the game-over box, or closes it.
    bool gameOverTakesAccept() const;
    // What the player paid at the shops since the game began.
    std::int64_t cashSpent() const { return m_cashSpent; }

private:
    struct Talk;
    // The yes-or-no question before a purchase.
    struct Question {
        LayoutStates screen{"message_confirm"};
        bool acceptCounts = false;
        bool yesFocused = true;
        bool answerYes = false;
    };
    struct Shop {
        Shop(const ShopDefinition& shop, World& world) : counter(shop, world) {}
        ShopSales counter;
        LayoutStates screen{"menu_items"};
        bool acceptCounts = false;
        std::int32_t selected = 0;
        // Until its answer is given.
        std::unique_ptr<Question> question;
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
    void questionInput(InputState& input);
    // The question fades out; the answer is given when it has.
    void answerWith(Question& question, bool yes);
    bool gameOverInput(InputState& input);
    void pauseInput(InputState& input);
    void updatePause(float step);
    void updateTalk(float step);
    void updateShop(float step);
    void answerQuestion();
    // A talk or the shop has closed: the player goes free.
    void closeScreen(bool blurred);
    void updateGameOver(float step);
    // Shows a line of the talk; past the last one the talk closes.
    void showLine(std::int32_t index);
    void moveOn();
    void closeTalk();
    void skipTalk();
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
    // A talk or the shop that closed in this update stays in front until the next, as the
    // screens' owner lets it go only then: no pause or inventory bar meanwhile, and the
    // world stays behind it if it blurred it.
    bool m_closedInFront = false;
    bool m_closedBlurs = false;
    std::unique_ptr<GameOver> m_gameOver;
    std::int32_t m_slot = -1;
    std::int32_t m_rememberedSlot = -1;
    bool m_pauseOpen = false;
    bool m_pauseClosing = false;
    std::int32_t m_pauseButton = PauseContinue;
    std::unique_ptr<Question> m_pauseQuestion;
    std::int64_t m_cashSpent = 0;
};

} // namespace zor::test
