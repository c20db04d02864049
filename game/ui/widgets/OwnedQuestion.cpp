/*
 * Owns one ConfirmationMenu at a time together with the event connections made for it; a question
 * that was put away is deleted only at the next update.
 */
#include "game/ui/widgets/OwnedQuestion.h"

namespace zor {

OwnedQuestion::OwnedQuestion(ISpriteManager& spriteManager, SystemComponents& gameContext, InputWhilePutAway rule)
    : m_spriteManager(spriteManager), m_gameContext(gameContext), m_rule(rule) {}

OwnedQuestion::~OwnedQuestion() {
    m_connections.clear();
    m_question.reset();
}

ConfirmationMenu& OwnedQuestion::open(bool defaultYes) {
    // The connections of an earlier question are dropped before it is replaced, so its answers no
    // longer reach the owner.
    m_connections.clear();
    m_question = std::make_unique<ConfirmationMenu>(m_spriteManager, m_gameContext, defaultYes);
    m_putAway = false;
    return *m_question;
}

bool OwnedQuestion::update(const UpdateRecord& record) {
    if (m_putAway && m_question) {
        m_connections.clear();
        m_question.reset();
    }
    if (!m_question) return false;
    m_question->update(record);
    return true;
}

void OwnedQuestion::render() {
    if (ConfirmationMenu* question = asking()) question->render();
}

} // namespace zor
