#pragma once
// The main menu, on the layout named by "Menus.MainMenuScene": select profile, options,
// credits and exit (whichever the layout has, in that order), keyboard focus that skips
// disabled buttons, and the quit question (yes highlighted) on exit or "menu_cancel".

#include <memory>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/ui/widgets/OwnedQuestion.h"

namespace zor {

class ButtonMenuItem;

class MainMenu : public AbstractMenu {
public:
    MainMenu(SystemComponents& gameContext, ISpriteManager& spriteManager, int viewport);
    ~MainMenu() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;

    void openQuitConfirmation();

    int focus() const { return m_focus; }
    const std::vector<ButtonMenuItem*>& buttons() const { return m_buttons; }
    ConfirmationMenu* confirmation() const { return m_quitQuestion.asking(); }

    EventList<> selectProfileEvent;
    EventList<> creditsEvent;
    EventList<> optionsEvent;
    EventList<> quitEvent;

private:
    // Focuses the button at `index`, stepping over disabled ones in the direction of
    // travel (`step` +1 down, -1 up, wrapping); each button is tried once, and without an
    // enabled one the focus stays.
    void focusButton(int index, int step);

    std::vector<EventConnection> m_connections;
    int m_focus = 0;
    std::vector<ButtonMenuItem*> m_buttons;
    // Input goes to it until it is deleted, also after its no answer.
    OwnedQuestion m_quitQuestion;
};

} // namespace zor
