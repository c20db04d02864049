/*
 * Runs the game-over screen on the last viewport. It fades in, then asks the in-game interface for
 * the banner once BannerTime passes. A first accept reveals the box's intro and hides the banner's
 * prompt, and a later accept after CloseTime closes the screen. Closing restarts the fade, plays
 * the outro, expires the banners if they were asked for and fires closedEvent once the fade
 * completes. While enterState runs, update only forwards to the base, so the screen's timers and
 * fade do not move.
 */
#include "game/ui/ingame/GameOverUI.h"

#include "Framework/audio/AudioHandler.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/ingame/GameOverBanners.h"
#include "game/ui/ingame/GameOverTexts.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {

GameOverUI::GameOverUI(ISpriteManager& spriteManager, SystemComponents& gameContext, GameOverBanners& banners,
                       const World& world, int cashLost)
    : AbstractMenu(spriteManager, gameContext, Layout, lastViewport()), m_banners(&banners) {
    m_fade.direction = 1;
    m_fade.viewportIndex = viewport();
    if (AudioHandler::exists()) AudioHandler::instance().stopAll();
    const GameOverTexts texts = gameOverTexts(world, cashLost);
    m_titleId = texts.titleId;
    if (auto* question = findScreenItem<LabelMenuItem>(root(), Layout, "label_question"))
        question->setTextIfChanged(texts.info);
    if (auto* button = findScreenItem<ButtonMenuItem>(root(), Layout, "button_continuegame")) {
        // The connection is kept in m_connections, which the destructor clears before
        // disconnecting closedEvent.
        m_connections.push_back(button->pressed.connect(this, [](GameOverUI* screen, ButtonPressEvent*) { screen->close(); }));
        button->highlighted = true;
        button->updateFrame();
        if (auto* label = root().findItemOf<LabelMenuItem>("label_continuegame"))
            label->setTextIfChanged(localLine(texts.continueId));
    }
}

GameOverUI::~GameOverUI() {
    m_connections.clear();
    closedEvent.disconnectAll();
}

void GameOverUI::enterState(int state) {
    m_enteringState = true;
    setState(state);
    m_enteringState = false;
}

bool GameOverUI::handleInput(InputState& input) {
    // All input is swallowed while the screen closes, fades in or finishes its fade.
    if (m_closing || m_fadingIn || m_fade.elapsed < m_fade.duration) return true;
    // An accept before BannerTime falls through, and the hidden box does not take it either.
    if (input.wasPressed(menu::InputAccept) && m_shownTime >= BannerTime) {
        if (!m_boxShown) {
            m_boxShown = true;
            // One way on at a time: the box's continue button replaces the banner's prompt.
            m_banners->hideGameOverPrompt();
            enterState(SwitchMenuItem::Intro);
        } else if (m_shownTime >= CloseTime) {
            close();
        }
        playMenuCue(menu::CueOk);
        return true;
    }
    // The hidden box takes no clicks.
    if (m_boxShown) AbstractMenu::handleInput(input);
    return true;
}

void GameOverUI::update(const UpdateRecord& record) {
    if (m_enteringState) {
        AbstractMenu::update(record);
        return;
    }
    const float previous = m_shownTime;
    m_shownTime += record.stepLength;
    // previous <= BannerTime < now holds on only one step, so the banner is asked for once, and
    // never while closing.
    if (m_shownTime > BannerTime && previous <= BannerTime && !m_closing) {
        m_banners->showGameOverBanner(m_titleId);
        // An accept at exactly BannerTime reveals the box before the banner exists, so the prompt
        // is hidden again here.
        if (m_boxShown) m_banners->hideGameOverPrompt();
    }
    m_fade.elapsed += record.stepLength;
    if (m_fadingIn && m_fade.elapsed >= m_fade.duration) {
        m_fadingIn = false;
        // Once the fade-in ends, the fade is reset and stopped.
        m_fade.elapsed = 0.0f;
        m_fade.direction = 0;
    }
    // closedEvent fires only once, after the closing fade has run its duration.
    if (m_closing && !m_closedFired && m_fade.elapsed >= m_fade.duration) {
        m_closedFired = true;
        closedEvent.fire();
    }
    if (!m_fadingIn) AbstractMenu::update(record);
}

void GameOverUI::render() {
    // The box is drawn only after the fade-in and the first accept; the fade is drawn in every
    // case.
    if (!m_fadingIn && m_boxShown) AbstractMenu::render();
    if (gameContext().primitiveBatch) drawScreenFade(m_fade, *gameContext().primitiveBatch);
}

void GameOverUI::close() {
    if (m_closing) return;
    m_closing = true;
    m_fade.viewportIndex = -1;
    m_fade.elapsed = 0.0f;
    m_fade.direction = 1;
    enterState(SwitchMenuItem::Outro);
    // The banners are expired only if the screen had already asked for them.
    if (m_shownTime > BannerTime) m_banners->expireBanners();
}

} // namespace zor
