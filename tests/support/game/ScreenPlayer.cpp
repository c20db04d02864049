#include "tests/support/game/ScreenPlayer.h"

#include <cmath>

namespace zor::test {

namespace {

// Longer than any screen's fade.
constexpr float ScreenFadeWait = 1.0f;

} // namespace

ActingUserInterface& ScreenPlayer::screens() { return dynamic_cast<ActingUserInterface&>(m_harness.userInterface()); }

void ScreenPlayer::tap(const std::string& button) {
    m_harness.press(button);
    m_harness.runSteps(1);
    m_harness.release(button);
    m_harness.runSteps(1);
}

bool ScreenPlayer::readThrough(float seconds) {
    const std::int32_t end = m_harness.steps() + std::int32_t(std::lround(seconds / GameHarness::StepLength));
    while (screens().conversationOpen() && m_harness.steps() < end) tap("menu_accept");
    return !screens().conversationOpen();
}

std::optional<ShopSales::Answer> ScreenPlayer::buy(const std::string& item) {
    const ShopSales* counter = screens().shop();
    if (!counter || screens().questionOpen()) return std::nullopt;
    std::int32_t row = -1;
    for (std::size_t index = 0; index < counter->items().size(); ++index)
        if (counter->items()[index]->getItemName() == item) row = std::int32_t(index);
    if (row < 0) return std::nullopt;
    // Each tap moves one row: never more taps than rows.
    for (std::size_t tries = counter->items().size(); screens().selectedRow() != row && tries > 0; --tries)
        tap(screens().selectedRow() < row ? "menu_down" : "menu_up");
    if (screens().selectedRow() != row) return std::nullopt;
    // The shop, then its question, each takes an accept once it has faded in.
    if (!m_harness.runUntil([&] { return screens().shopShown(); }, ScreenFadeWait)) return std::nullopt;
    tap("menu_accept");
    const std::optional<ShopSales::Answer> answer = screens().lastAnswer();
    if (!screens().questionOpen()) return answer;
    if (!m_harness.runUntil([&] { return screens().questionShown(); }, ScreenFadeWait)) return std::nullopt;
    tap("menu_accept");
    // "Yes" buys once the question has faded out.
    if (!m_harness.runUntil([&] { return !screens().questionOpen(); }, ScreenFadeWait)) return std::nullopt;
    return answer;
}

bool ScreenPlayer::leaveShop() {
    if (!screens().shop()) return false;
    tap("menu_cancel");
    return m_harness.runUntil([&] { return !screens().shopOpen(); }, ScreenFadeWait);
}

bool ScreenPlayer::continueAfterGameOver(float seconds) {
    const std::int32_t end = m_harness.steps() + std::int32_t(std::lround(seconds / GameHarness::StepLength));
    const auto continued = [&] { return !screens().gameOverShown() || screens().gameOverContinued(); };
    while (!continued() && m_harness.steps() < end) {
        // Pressed only when the screen answers: before its banner and too soon after its box
        // the program drops the press.
        if (screens().gameOverTakesAccept())
            tap("menu_accept");
        else
            m_harness.runSteps(1);
    }
    return continued();
}

bool ScreenPlayer::giveUp() {
    tap("pause");
    if (!screens().pauseScreenOpen()) return false;
    // It opens on its last button; self destruction is two down, past the options.
    tap("menu_down");
    tap("menu_down");
    if (screens().pauseButton() != ActingUserInterface::PauseSelfDestruct) return false;
    tap("menu_accept");
    if (!m_harness.runUntil([&] { return screens().pauseQuestionShown(); }, ScreenFadeWait)) return false;
    tap("menu_left");
    tap("menu_accept");
    return m_harness.runUntil([&] { return screens().gameOverShown(); }, 5.0f);
}

} // namespace zor::test
