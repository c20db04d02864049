#pragma once
// The owner's side of the yes-or-no question (ConfirmationMenu): opening it over the owner,
// forwarding input, update and render to it, and deleting it in the update after it was put
// away, so that nothing deletes the question from inside its own answer. The connections to
// its answers belong to the question asked and go with it.

#include <cstddef>
#include <memory>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "game/ui/widgets/ConfirmationMenu.h"

namespace zor {

class OwnedQuestion {
public:
    // Where input goes between putting a question away and the update that deletes it.
    enum class InputWhilePutAway { ToQuestion, ToOwner };

    OwnedQuestion(ISpriteManager& spriteManager, SystemComponents& gameContext, InputWhilePutAway rule);
    ~OwnedQuestion();

    // Opens a new question (deleting one still there) with `defaultYes` highlighted; its
    // answers call `onYes` and `onNo` with `owner`. Returns it for its text.
    template <class Owner, class OnYes, class OnNo>
    ConfirmationMenu& ask(Owner* owner, bool defaultYes, OnYes onYes, OnNo onNo) {
        ConfirmationMenu& question = open(defaultYes);
        m_connections.push_back(question.yesEvent.connect(owner, std::move(onYes)));
        m_connections.push_back(question.noEvent.connect(owner, std::move(onNo)));
        return question;
    }
    // It shows no more and goes at the next update.
    void putAway() { m_putAway = true; }

    // The question asked and not put away, or null.
    ConfirmationMenu* asking() const { return m_putAway ? nullptr : m_question.get(); }
    // Whether the owner's input goes to the question, as the rule says.
    bool takesInput() const { return m_question && (!m_putAway || m_rule == InputWhilePutAway::ToQuestion); }
    bool handleInput(InputState& input) { return m_question->handleInput(input); }
    // Deletes a question put away, or updates the one there; returns whether it updated one.
    bool update(const UpdateRecord& record);
    void render();

    // The connections held for the question now asked.
    std::size_t connectionCount() const { return m_connections.size(); }

private:
    ConfirmationMenu& open(bool defaultYes);

    ISpriteManager& m_spriteManager;
    SystemComponents& m_gameContext;
    InputWhilePutAway m_rule;
    std::unique_ptr<ConfirmationMenu> m_question;
    std::vector<EventConnection> m_connections;
    bool m_putAway = false;
};

} // namespace zor
