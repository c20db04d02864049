#pragma once
// The game-over screen, layout "message_gameover": shown when the player dies, with the
// cash lost. It silences the sound effects at once, has the game-over banner shown after
// 0.8 seconds, reveals its message box ("label_question" and "button_continuegame") on the
// first "menu_accept", with the banner's key prompt hidden, and closes on the continue
// button or a second "menu_accept" from 1.5 seconds on. The banner's title and the box say
// what happened (GameOverTexts.h): what the death took, a give-up, or a cave to try again.
//
// From the close on it covers every viewport in black; closedEvent fires once, in the
// update after the close, and the owner drops the screen when the next level is in.

#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/graphics/primitive/ScreenFade.h"
#include "Framework/menu/AbstractMenu.h"

namespace zor {

class GameOverBanners;
class World;

class GameOverUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "message_gameover";
    static constexpr float BannerTime = 0.8f;
    static constexpr float CloseTime = 1.5f;

    GameOverUI(ISpriteManager& spriteManager, SystemComponents& gameContext, GameOverBanners& banners,
               const World& world, int cashLost);
    ~GameOverUI() override;

    // Every event is taken.
    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;
    void close() override;

    bool boxShown() const { return m_boxShown; }
    bool closing() const { return m_closing; }
    const ScreenFade& fade() const { return m_fade; }

    EventList<> closedEvent;

private:
    void enterState(int state);

    bool m_closedFired = false;
    GameOverBanners* m_banners;
    std::string m_titleId;
    std::vector<EventConnection> m_connections;
    ScreenFade m_fade;
    bool m_fadingIn = true;
    bool m_closing = false;
    float m_shownTime = 0.0f;
    bool m_boxShown = false;
    // Entering a state runs an update of no time, which must not count as one.
    bool m_enteringState = false;
};

} // namespace zor
