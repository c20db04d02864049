#include "tests/support/game/ActingUserInterface.h"

#include "game/definitions/ConversationDefinition.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/input/InputState.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zor::test {

namespace {

// Action names asked of the input state; InventorySlots caps the inventory bar at nine slots
// whatever the inventory's capacity.
constexpr const char* Accept = "menu_accept";
constexpr const char* Cancel = "menu_cancel";
constexpr const char* Skip = "menu_skip";
constexpr const char* Up = "menu_up";
constexpr const char* Down = "menu_down";
constexpr const char* Left = "menu_left";
constexpr const char* Right = "menu_right";
constexpr const char* Pause = "pause";
constexpr const char* Inventory = "inventory";
constexpr const char* Discard = "discard";
constexpr std::int32_t InventorySlots = 9;

// The length of a line as shown: the localized text when a localization handler exists, otherwise
// the id itself. It sets how long the line takes to reveal.
std::size_t shownBytes(const std::string& textId) {
    return LocalizationHandler::exists() ? LocalizationHandler::instance().getLine(textId).size() : textId.size();
}

} // namespace

// The talk box of one conversation.
struct ActingUserInterface::Talk {
    const DialogDefinition* dialog = nullptr;
    bool blurWorld = false;
    // line indexes the dialog's entries; portraitWait counts down before the reveal starts, and
    // revealLeft counts down until the line is fully shown.
    std::int32_t line = 0;
    std::string speaker;
    float portraitWait = 0.0f;
    float revealLeft = 0.0f;
    bool revealed = false;
    // The box fades out; the talk is over when it has.
    bool closing = false;
    LayoutStates box{"ui_top_dialog"};
};

ActingUserInterface::ActingUserInterface(Recordings& recordings, World& world)
    : RecordingUserInterface(recordings), m_world(world) {
    // The closed game-over screen covers the game until the next level is in.
    m_levelStarted = world.levelStarted.connect(this, [](ActingUserInterface* screens) { screens->m_gameOver.reset(); });
}

ActingUserInterface::~ActingUserInterface() = default;

bool ActingUserInterface::handleInput(InputState& input) {
    // The recorder sees every frame's input first. Game over then takes everything, and the
    // inventory bar only acts with no pause and no screen in front. An open pause swallows all
    // input, and Pause opens it with Continue focused. Only after these do the talk and the shop
    // get the input.
    RecordingUserInterface::handleInput(input);
    if (m_gameOver) return gameOverInput(input);
    // A screen closed during the last update still counts as in front until the next update clears
    // the flag, so a press in the same frame neither opens the pause nor the inventory.
    const bool screenInFront = m_talk || m_shop || m_closedInFront;
    if (!m_pauseOpen && !screenInFront && inventoryInput(input)) return true;
    if (m_pauseOpen) {
        pauseInput(input);
        return true;
    }
    if (input.wasPressed(Pause) && !screenInFront) {
        m_pauseOpen = true;
        m_pauseButton = PauseContinue;
        return true;
    }
    if (m_talk) return talkInput(input);
    if (m_shop) return shopInput(input);
    return takesInput;
}

// m_slot is -1 while the bar is closed. A busy player closes the bar and remembers the slot, and
// the input passes on. Once open, every press is taken. With 9 slots, Left from slot 0 gives (0 +
// 9 - 1) % 9 = 8, so the selection wraps both ways.
bool ActingUserInterface::inventoryInput(InputState& input) {
    const ActorObject* player = m_world.player();
    if (player && player->busyFlags != 0) {
        if (m_slot != -1) m_rememberedSlot = std::exchange(m_slot, -1);
        return false;
    }
    // Capacity 0 still shows one slot and capacity 12 shows nine.
    const std::int32_t slots = std::min(std::max(m_world.progress.inventory.capacity, 1), InventorySlots);
    if (m_slot == -1) {
        if (!input.wasPressed(Inventory)) return false;
        m_slot = m_rememberedSlot >= 0 && m_rememberedSlot < slots ? m_rememberedSlot : 0;
        return true;
    }
    if (input.wasPressed(Cancel) || input.wasPressed(Inventory) || input.wasPressed(Pause)) {
        m_rememberedSlot = std::exchange(m_slot, -1);
    } else if (input.wasPressed(Left)) {
        m_slot = (m_slot + slots - 1) % slots;
    } else if (input.wasPressed(Right)) {
        m_slot = (m_slot + 1) % slots;
    } else if (input.wasPressed(Discard)) {
        const std::vector<InventorySlot>& stacks = m_world.progress.inventory.slots;
        // Discard on an occupied slot asks the world to discard it. On an empty or out-of-range
        // slot it closes the bar instead.
        if (m_slot < std::int32_t(stacks.size()) && stacks[std::size_t(m_slot)].count != 0)
            m_world.discardRequested.fire(m_slot);
        else
            m_rememberedSlot = std::exchange(m_slot, -1);
    }
    return true;
}

// While the box fades out, all input is swallowed. The first Accept shows the whole line and a
// second one moves on. Skip is read even when Accept came in the same frame.
bool ActingUserInterface::talkInput(InputState& input) {
    Talk& talk = *m_talk;
    if (talk.closing) return true;
    if (input.wasPressed(Accept)) {
        // Moving on takes the step, as the talk box's does.
        if (talk.revealed) {
            moveOn();
            return true;
        }
        talk.revealed = true;
    }
    if (input.wasPressed(Skip)) skipTalk();
    return true;
}

// With a question open, every press goes to it. Up and Down stop at the ends rather than wrapping.
// Accept waits for acceptCounts, set once the shop has left its intro, so the press that ended the
// talk buys nothing. Cancel starts the outro only once.
bool ActingUserInterface::shopInput(InputState& input) {
    Shop& shop = *m_shop;
    if (shop.question) {
        questionInput(input);
        return true;
    }
    // A page turn takes the step's accept and cancel, as the screen's does.
    if (input.wasPressedOrRepeated(Left) || input.wasPressedOrRepeated(Right)) return true;
    const std::int32_t rows = std::int32_t(shop.counter.items().size());
    if (input.wasPressedOrRepeated(Down)) {
        if (shop.selected + 1 < rows) ++shop.selected;
    } else if (input.wasPressedOrRepeated(Up)) {
        if (shop.selected > 0) --shop.selected;
    } else if (input.wasPressed(Accept)) {
        // An early press was made for the talk before, and is dropped.
        if (!shop.acceptCounts || rows == 0) return true;
        ShopItem& item = *shop.counter.items()[std::size_t(shop.selected)];
        shop.answer = ShopSales::tryBuy(item);
        // Only an Ask answer opens the yes/no question; any other answer of tryBuy is kept in
        // shop.answer as it is.
        if (*shop.answer == ShopSales::Answer::Ask) {
            shop.question = std::make_unique<Question>();
            shop.question->screen.enter(LayoutStates::Intro);
        }
    } else if (input.wasPressed(Cancel) && !shop.leaving) {
        shop.leaving = true;
        shop.screen.enter(LayoutStates::Outro);
    }
    return true;
}

// Left focuses yes and Right focuses no. Cancel always answers no.
void ActingUserInterface::questionInput(InputState& input) {
    Question& question = *m_shop->question;
    if (input.wasPressedOrRepeated(Left)) {
        question.yesFocused = true;
    } else if (input.wasPressedOrRepeated(Right)) {
        question.yesFocused = false;
    } else if (input.wasPressed(Accept)) {
        // An early press was made for the shop, and is dropped.
        if (question.acceptCounts) answerWith(question, question.yesFocused);
    } else if (input.wasPressed(Cancel)) {
        answerWith(question, false);
    }
}

// The answer takes effect only when the outro ends, in updateShop or updatePause.
void ActingUserInterface::answerWith(Question& question, bool yes) {
    question.answerYes = yes;
    question.screen.enter(LayoutStates::Outro);
}

// An open self-destruct question takes all input. Pause or Cancel closes the menu at the next
// update. Self-destruct can only be chosen outside the town with an idle player; otherwise a step
// onto it goes one further in the same direction.
void ActingUserInterface::pauseInput(InputState& input) {
    if (m_pauseQuestion) {
        Question& question = *m_pauseQuestion;
        if (input.wasPressedOrRepeated(Left))
            question.yesFocused = true;
        else if (input.wasPressedOrRepeated(Right))
            question.yesFocused = false;
        else if (input.wasPressed(Accept) && question.acceptCounts)
            answerWith(question, question.yesFocused);
        else if (input.wasPressed(Cancel))
            answerWith(question, false);
        return;
    }
    if (input.wasPressed(Pause) || input.wasPressed(Cancel)) {
        m_pauseClosing = true;
        return;
    }
    const ActorObject* player = m_world.player();
    const bool selfDestructs = m_world.level && m_world.level->name != Level::TownName && player && player->busyFlags == 0;
    const std::int32_t step = input.wasPressedOrRepeated(Down) ? 1 : input.wasPressedOrRepeated(Up) ? -1 : 0;
    if (step != 0) {
        m_pauseButton = (m_pauseButton + step + PauseButtons) % PauseButtons;
        if (m_pauseButton == PauseSelfDestruct && !selfDestructs) m_pauseButton += step;
    } else if (input.wasPressed(Accept) && m_pauseButton == PauseSelfDestruct && selfDestructs) {
        m_pauseQuestion = std::make_unique<Question>();
        m_pauseQuestion->yesFocused = false;
        m_pauseQuestion->screen.enter(LayoutStates::Intro);
    } else if (input.wasPressed(Accept) && m_pauseButton == PauseContinue) {
        m_pauseClosing = true;
    }
}

// When the question's outro ends, the question is dropped, and a yes also closes the pause and
// asks the world to self-destruct. acceptCounts turns on after the intro, so the Accept that
// opened the question cannot answer it.
void ActingUserInterface::updatePause(float step) {
    if (!m_pauseQuestion) return;
    Question& question = *m_pauseQuestion;
    const bool ended = question.screen.update(step);
    if (ended && question.screen.state() == LayoutStates::Outro) {
        const bool yes = question.answerYes;
        m_pauseQuestion.reset();
        if (yes) {
            m_pauseClosing = true;
            m_world.suicideRequested.fire();
        }
    } else if (question.screen.state() != LayoutStates::Intro) {
        question.acceptCounts = true;
    }
}

// Input is ignored while fading in or closing, and Accept does nothing before the banner time.
// After it, the first Accept shows the box and a later one past the close time starts closing.
bool ActingUserInterface::gameOverInput(InputState& input) {
    GameOver& screen = *m_gameOver;
    if (screen.closing || screen.fadingIn) return true;
    if (input.wasPressed(Accept) && screen.shownTime >= GameOverBannerTime) {
        if (!screen.boxShown)
            screen.boxShown = true;
        else if (screen.shownTime >= GameOverCloseTime)
            screen.closing = true;
    }
    return true;
}

// Only a drop in cash counts: 100 before and 70 after adds 30, and a rise adds 0.
void ActingUserInterface::buy(ShopSales& counter, ShopItem& item) {
    const std::int32_t before = m_world.progress.cash;
    counter.buy(item);
    m_cashSpent += std::max(before - m_world.progress.cash, 0);
}

// The pause question is stepped before a requested pause closing is applied. The closed flags are
// cleared before the screens step, so closeScreen calls in this update set them afresh. A finished
// conversation's shop opens before updateShop, so it gets its first step in this same update.
// screenOpen is worked out last, from the final state.
void ActingUserInterface::update(const UpdateRecord& record) {
    RecordingUserInterface::update(record);
    updatePause(record.stepLength);
    if (m_pauseClosing) m_pauseOpen = m_pauseClosing = false;
    m_closedInFront = m_closedBlurs = false;
    if (m_conversation && !m_talk) finishConversation();
    if (m_shop) updateShop(record.stepLength);
    if (m_talk) updateTalk(record.stepLength);
    if (m_gameOver) updateGameOver(record.stepLength);
    m_world.screenOpen = pauseScreenOpen() || inventorySlotSelected() || m_shop || (m_talk && m_talk->blurWorld) ||
                         m_closedBlurs;
}

// The question is stepped before the shop screen. After the shop is reset, it returns at once
// because the reference no longer points at a live shop.
void ActingUserInterface::updateShop(float step) {
    Shop& shop = *m_shop;
    if (shop.question) {
        Question& question = *shop.question;
        const bool ended = question.screen.update(step);
        if (ended && question.screen.state() == LayoutStates::Outro)
            answerQuestion();
        else if (question.screen.state() != LayoutStates::Intro)
            question.acceptCounts = true;
    }
    if (shop.screen.update(step) && shop.screen.state() == LayoutStates::Outro) {
        shop.counter.leave();
        m_shop.reset();
        closeScreen(true);
        return;
    }
    if (shop.screen.state() != LayoutStates::Intro) shop.acceptCounts = true;
}

// The answer is read before the question is destroyed. A yes buys the item still selected.
void ActingUserInterface::answerQuestion() {
    Shop& shop = *m_shop;
    const bool yes = shop.question->answerYes;
    shop.question.reset();
    if (yes) buy(shop.counter, *shop.counter.items()[std::size_t(shop.selected)]);
}

// Blur is OR-ed, so two screens closing in one update keep the blur if either had it.
void ActingUserInterface::closeScreen(bool blurred) {
    m_closedInFront = true;
    m_closedBlurs = m_closedBlurs || blurred;
    holdPlayer(false);
}

// A closing box waits for its fade to end before the talk goes. The portrait wait runs out first,
// and only then does the reveal count down, clamped at zero.
void ActingUserInterface::updateTalk(float step) {
    Talk& talk = *m_talk;
    if (talk.closing) {
        if (talk.box.update(step)) {
            const bool blurred = talk.blurWorld;
            m_talk.reset();
            closeScreen(blurred);
        }
        return;
    }
    if (talk.portraitWait > 0.0f) {
        talk.portraitWait = std::max(talk.portraitWait - step, 0.0f);
        return;
    }
    talk.revealLeft = std::max(talk.revealLeft - step, 0.0f);
    if (talk.revealLeft == 0.0f) talk.revealed = true;
}

// Closing fires gameOverClosed only once. fadingIn clears after the first step, so input in the
// opening frame is ignored.
void ActingUserInterface::updateGameOver(float step) {
    GameOver& screen = *m_gameOver;
    if (screen.closing) {
        if (!std::exchange(screen.closedFired, true)) gameOverClosed.fireNoArgs();
        return;
    }
    const float previous = screen.shownTime;
    screen.shownTime += step;
    screen.fadingIn = false;
    // The banner is crossed exactly once: the previous time was at or below it and the new time is
    // above it.
    if (screen.shownTime > GameOverBannerTime && previous <= GameOverBannerTime) {
        // As the game-over banner: no talk or shop stays open over it, none opens after.
        if (m_talk || m_shop || m_shopFollows) {
            const bool blurred = m_shop || (m_talk && m_talk->blurWorld);
            m_talk.reset();
            m_shop.reset();
            m_shopFollows = false;
            closeScreen(blurred);
        }
        // A conversation still running at that moment will not open its shop when it finishes.
        m_shopCancelled = m_conversation != nullptr;
    }
}

// An unknown name is only recorded. The world's nextVariants counter picks the sequence entry and
// stops at the last. With three entries, calls use 0, 1, 2, 2 and so on, and a negative counter
// counts as 0.
void ActingUserInterface::startConversation(const std::string& conversationName) {
    RecordingUserInterface::startConversation(conversationName);
    std::shared_ptr<ConversationDefinition> conversation = findConversationDefinition(conversationName);
    if (!conversation) return;
    m_conversation = conversation;
    m_shopCancelled = false;
    // Without lines the conversation ends at the next update.
    if (conversation->sequence.empty()) return;
    std::map<std::string, std::int32_t>& counters = m_world.progress.conversations.nextVariants;
    const auto counter = counters.find(conversationName);
    const std::int32_t index = counter == counters.end() ? 0 : std::max(counter->second, 0);
    const std::int32_t last = std::int32_t(conversation->sequence.size()) - 1;
    // The application's randomizer is used when there is one, otherwise this object's own.
    Randomizer& random = appState().randomizer ? *appState().randomizer : m_fallbackRandom;
    const DialogDefinition* dialog = conversation->sequence[std::size_t(std::min(index, last))]->dialog(random);
    if (index < last) counters[conversationName] = index + 1;
    // A dialog without entries opens no box; the conversation is still set and ends at the next
    // update.
    if (dialog->entries.empty()) return;
    m_talk = std::make_unique<Talk>();
    m_talk->dialog = dialog;
    m_talk->blurWorld = conversation->blurWorld;
    holdPlayer(true);
    showLine(0);
}

// An index past the end closes the talk. A first speaker waits one slide time and a change of
// speaker waits two, one out and one in. An empty speaker keeps the portrait shown. A 10-byte text
// reveals in 11 × RevealTimePerByte.
void ActingUserInterface::showLine(std::int32_t index) {
    Talk& talk = *m_talk;
    if (index >= std::int32_t(talk.dialog->entries.size())) {
        closeTalk();
        return;
    }
    talk.line = index;
    const DialogEntry& line = talk.dialog->entries[std::size_t(index)];
    // A new speaker's portrait comes in, after the one before has left.
    if (!line.speaker.empty() && line.speaker != talk.speaker) {
        talk.portraitWait = talk.speaker.empty() ? PortraitSlideTime : 2.0f * PortraitSlideTime;
        talk.speaker = line.speaker;
    }
    talk.revealLeft = float(shownBytes(line.text) + 1) * RevealTimePerByte;
    talk.revealed = false;
}

// The first next id jumps to its entry when the dialog's index has it. Otherwise the talk goes on
// to the following entry.
void ActingUserInterface::moveOn() {
    Talk& talk = *m_talk;
    const DialogEntry& line = talk.dialog->entries[std::size_t(talk.line)];
    if (!line.next.empty() && !line.next.front().empty()) {
        const auto target = talk.dialog->entryIndex.find(line.next.front());
        if (target != talk.dialog->entryIndex.end()) {
            showLine(target->second);
            return;
        }
    }
    showLine(talk.line + 1);
}

// For a shop conversation, the talk is removed and the player released at once. finishConversation
// opens the shop at the next update.
void ActingUserInterface::closeTalk() {
    if (m_conversation && !m_conversation->shop.empty()) {
        // A talk that ends in a shop leaves no box behind.
        m_talk.reset();
        holdPlayer(false);
        m_shopFollows = true;
        return;
    }
    m_talk->closing = true;
    m_talk->box.enter(LayoutStates::Outro);
}

void ActingUserInterface::skipTalk() {
    // Left, not finished: the box fades out even before a shop, and no shop follows.
    m_shopCancelled = true;
    m_talk->closing = true;
    m_talk->box.enter(LayoutStates::Outro);
}

void ActingUserInterface::finishConversation() {
    // Taken first: a listener may start the next conversation.
    const std::shared_ptr<const ConversationDefinition> finished = std::move(m_conversation);
    m_conversation.reset();
    m_shopFollows = false;
    const bool shopCancelled = std::exchange(m_shopCancelled, false);
    // The shop is open before conversationEnded fires, so listeners see it.
    if (!finished->shop.empty() && !shopCancelled) openShop(finished->shop);
    m_world.conversationEnded.fire(finished.get());
}

void ActingUserInterface::openShop(const std::string& shopName) {
    RecordingUserInterface::openShop(shopName);
    const std::shared_ptr<ShopDefinition> definition = findShopDefinition(shopName);
    // An unknown shop is only recorded and opens nothing.
    if (!definition) return;
    m_shop = std::make_unique<Shop>(*definition, m_world);
    m_shop->screen.enter(LayoutStates::Intro);
    holdPlayer(true);
}

EventList<>& ActingUserInterface::showGameOver(std::int32_t lostCash) {
    // A new screen replaces any earlier one, with its time at zero.
    m_gameOver = std::make_unique<GameOver>();
    return RecordingUserInterface::showGameOver(lostCash);
}

// This mirrors gameOverInput: true exactly when an Accept would change the screen.
bool ActingUserInterface::gameOverTakesAccept() const {
    if (!m_gameOver) return false;
    const GameOver& screen = *m_gameOver;
    if (screen.closing || screen.fadingIn || screen.shownTime < GameOverBannerTime) return false;
    return !screen.boxShown || screen.shownTime >= GameOverCloseTime;
}

bool ActingUserInterface::lineRevealed() const { return m_talk && m_talk->revealed; }

std::int32_t ActingUserInterface::currentLine() const { return m_talk ? m_talk->line : -1; }

// Only the Screen bit is set or cleared, so other busy bits stay. Without a player it does
// nothing.
void ActingUserInterface::holdPlayer(bool held) {
    ActorObject* player = m_world.player();
    if (!player) return;
    if (held)
        player->busyFlags |= BusyFlag::Screen;
    else
        player->busyFlags &= ~BusyFlag::Screen;
}

} // namespace zor::test
