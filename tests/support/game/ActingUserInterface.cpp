#include "tests/support/game/ActingUserInterface.h"

#include "game/definitions/ConversationDefinition.h"

#include <utility>

namespace zor::test {

void ActingUserInterface::update(const UpdateRecord& record) {
    RecordingUserInterface::update(record);
    // Ending one may start the next, which then ends at the following update.
    const std::vector<std::string> ending = std::exchange(m_openConversations, {});
    for (const std::string& name : ending) {
        const auto definition = conversationRegistry().find(name);
        if (!definition) continue;
        if (!definition->shop.empty()) openShop(definition->shop);
        m_world.conversationEnded.fire(definition.get());
    }
    if (m_gameOver == GameOverScreen::Opened) {
        m_gameOver = GameOverScreen::Shown;
    } else if (m_gameOver == GameOverScreen::Shown) {
        m_gameOver = GameOverScreen::Closed;
        gameOverClosed.fireNoArgs();
    }
}

void ActingUserInterface::startConversation(const std::string& conversationName) {
    RecordingUserInterface::startConversation(conversationName);
    m_openConversations.push_back(conversationName);
}

void ActingUserInterface::openShop(const std::string& shopName) {
    RecordingUserInterface::openShop(shopName);
    ShopCounter shop(m_world, shopName);
    if (shopper) shopper(shop);
    shop.close();
}

EventList<>& ActingUserInterface::showGameOver(std::int32_t lostCash) {
    m_gameOver = GameOverScreen::Opened;
    return RecordingUserInterface::showGameOver(lostCash);
}

} // namespace zor::test
