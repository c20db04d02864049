#pragma once
// The yes-or-no question, layout "message_confirm" with "button_yes", "button_no" and
// "label_question". Its owner forwards input, update and render while it exists, listens
// to the two answers and deletes it after one.
//
// The yes button answers at once, without an outro; the no button, "menu_accept" and
// "menu_cancel" play the outro and answer when it ends. "menu_accept" counts only once the
// intro has ended (AcceptGuard): the question often opens on a press of the screen before.
// "menu_left" and "menu_right", and the mouse moved onto a button, move the highlight
// silently.

#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/ui/widgets/AcceptGuard.h"

namespace zor {

class ButtonMenuItem;

class ConfirmationMenu : public AbstractMenu {
public:
    static constexpr const char* Layout = "message_confirm";
    // A layout without a button (warned about) is answered by the keys alone.
    ConfirmationMenu(ISpriteManager& spriteManager, SystemComponents& gameContext, bool defaultYes);
    ~ConfirmationMenu() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    // Nothing without a "label_question".
    void setQuestion(const std::string& text);
    // The text "label_question" shows: the one set, or the layout's own; empty without one.
    std::string question() const;

    int selected() const { return m_selected; }

    EventList<> yesEvent;
    EventList<> noEvent;

private:
    void select(int index);
    void playOutro(bool answerYes);
    void answer(bool yes, const char* cue);

    std::vector<EventConnection> m_connections;
    ButtonMenuItem* m_buttons[2];
    int m_selected = 0;
    bool m_answerYes = false;
    bool m_restartingOutro = false;
    AcceptGuard m_acceptGuard;
};

} // namespace zor
