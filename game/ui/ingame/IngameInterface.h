#pragma once
// Everything drawn over a running game: the status display, the inventory bar with its
// map, the banners, the timed
// messages and effects, the game-over screen and one modal screen at a time (the pause
// menu, a conversation or a shop). It decides which screen takes input, what pauses the
// game, when the world behind a screen is blurred (World::screenOpen) and when the player
// is held (busy flag BusyFlag::Screen).
//
// The text banners take turns at their one place (BannerQueue), which stands off the miner
// (BannerPlace), each shown whole; they wait while a screen stands over that place (a modal
// screen, the opened inventory bar, the game-over screen), while a sale's panel counts and
// shows its total, and while the view fades, and show once it has gone, so news that comes
// while the player reads a talk, a shop or a sale is seen after it. Only the game-over title
// is ever cut short.
//
// Threads: the Game makes it on the worker, so the constructor only stores and connects to
// the World's lists; the screens are made by createRenderResources on the main thread and
// released when the World's leavingGame list fires. levelStarted fires on the worker in
// every level build, so its listener only notes it; the next update acts on it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/core/math/Randomizer.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/ui/ingame/BannerPlace.h"
#include "game/ui/ingame/BannerQueue.h"
#include "game/ui/ingame/GameOverBanners.h"
#include "game/ui/ingame/KeyLessons.h"

namespace zor {

class AbstractMenu;
class BannerUI;
class BuyUI;
class ExpBannerUI;
class FightStatusUI;
class GameOverUI;
class IngameGraphics;
class InventoryMapUI;
class ISpriteManager;
class PauseUI;
class ScreenMessages;
class StatusUI;
class SystemComponents;
class TalkUI;
class TextBannerUI;
class World;
struct ConversationDefinition;

class IngameInterface final : public UserInterface, public GameOverBanners {
public:
    enum class Modal { None, Pause, Conversation, Shop };
    static constexpr const char* UiSpriteSet = "Sprites/ui";
    // The sale's panel stands at its total this long once the sale is over: long enough to
    // read what the sale brought before the news it held back comes up.
    static constexpr float SaleTotalSeconds = 2.0f;

    // Worker thread: stores and connects to the World only. Without system components the
    // interface never makes screens: conversations and shops open nothing.
    IngameInterface(IngameGraphics* graphics, SystemComponents* gameContext, World& world);
    ~IngameInterface() override;

    void createRenderResources() override;
    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void draw() override;

    bool pauseScreenOpen() const override { return m_modal == Modal::Pause; }
    bool inventorySlotSelected() const override;
    void clearInventorySelection() override;
    bool conversationOpen() const override { return m_conversationOpen; }
    bool shopOpen() const override { return m_shopOpen; }
    bool hudHidden() const override { return m_hudHidden; }
    void setHudHidden(bool hidden) override { m_hudHidden = hidden; }

    // The pause menu becomes the modal screen unless another one is open.
    bool openPause();
    void openShop(const std::string& shopName) override;
    void startConversation(const std::string& conversationName) override;
    EventList<>& showGameOver(std::int32_t lostCash) override;

    void showBanner(const std::string& key, const std::string& headerTextId, const std::string& itemTextId,
                    float seconds) override;
    void clearBanners() override;
    void showGameOverBanner(const std::string& titleId) override;
    void hideGameOverPrompt() override;
    void expireBanners() override;
    void showExpBanner() override;
    void setExpBannerProgress(float experience, float levelProgress, std::int32_t levelNumber,
                              std::int32_t nextThreshold) override;
    void setExpBannerMaxLevel() override;
    void setExpBannerPulse(float pulse) override;
    void hideExpBanner() override;

    void spawnScreenEffect(const std::string& effectName, std::int32_t viewport,
                           const fpVector2& screenPosition) override;
    fpVector2 getWidgetPosition(const std::string& nodeName) const override;
    void showSavedGameNotice() override;
    void showSaveProblem(const std::string& message) override;
    void showSaveLost() override;

    void showIndicator(const std::string& buttons, const std::string& labelLineId) override;
    void setStatusBar(StatusBar bar, float value, float maximum) override;
    void flashStatusBar(StatusBar bar) override;
    void setStatusBarGlow(StatusBar bar, std::int32_t mode, PackedColor color) override;
    void flashToolSlot() override;
    void showInventoryPanel(float seconds) override;
    float coveredViewBottom() const override;
    float coveredViewTop() const override;
    void addMapTierDepth(float depthInTiles) override;
    void setMapToolInfo(std::int32_t weaponIndex, float value) override;
    void setMapCellSystem(std::shared_ptr<CellSystem> cells) override;

    // What the screens are now, for tests and the Game's checks; null when absent.
    Modal modal() const { return m_modal; }
    bool screensReady() const { return m_status != nullptr; }
    SystemComponents* gameContext() const { return m_gameContext; }
    ISpriteManager* uiSprites() const { return m_uiSprites; }
    StatusUI* status() const { return m_status.get(); }
    FightStatusUI* fight() const { return m_fight.get(); }
    InventoryMapUI* inventory() const { return m_inventory.get(); }
    PauseUI* pauseScreen() const { return m_pause.get(); }
    TalkUI* talkScreen() const { return m_talk.get(); }
    BuyUI* shopScreen() const { return m_shop.get(); }
    GameOverUI* gameOverScreen() const { return m_gameOver.get(); }
    ExpBannerUI* expBanner() const { return m_expBanner.get(); }
    const BannerQueue& textBanners() const { return m_textBanners; }
    BannerUI* gameOverBanner() const { return m_gameOverBanner.get(); }
    ScreenMessages* messages() const { return m_messages.get(); }
    const ConversationDefinition* currentConversation() const { return m_currentConversation.get(); }

private:
    // What the sale last told the experience banner; the banner takes all of it at once.
    struct ExpBannerValues {
        bool started = false;
        float startExperience = 0.0f;
        float ownedProgress = 0.0f;
        std::int32_t level = -1;
        float experience = 0.0f;
        float progress = 0.0f;
        std::int32_t nextThreshold = 0;
        float pulse = 0.0f;
        bool maxLevel = false;
    };

    AbstractMenu* modalScreen() const;
    // Where the timed notices ("Progress saved.") stand, in the first viewport's units.
    fpRect noticeRoom() const;
    // The layout of the screen in front, null while only the game and its status show.
    const char* frontScreen() const;
    // "Opened screen <layout>" each time another screen comes to the front.
    void logFrontScreen();
    void onScreenClosed();
    void onPauseClosed();
    // The conversation box or shop is gone without a chance to close: as its closed event.
    void dropScreen();
    void holdPlayer(bool held);
    void releaseScreens();
    void finishConversation();
    void refreshExpBanner();
    // A screen stands where the text banners show, or the view is fading.
    bool textBannersHeld() const;
    // The sale's panel counts; once the sale is over it stands a while at its total.
    bool saleCounting() const;
    std::unique_ptr<TextBannerUI> makeTextBanner(const BannerQueue::Request& request, float seconds) const;
    void updateBanners(const UpdateRecord& record);
    void teachKeys(float dt);
    // The key prompts' places, for the World's floating texts to stand clear of.
    void notePromptAreas();
    // The banner up stands off the miner (BannerPlace).
    void placeTextBanner();
    // The lesson's prompt fades out while the banner up, moved by `placeOffset` from its home,
    // stands over it (StatusUI::coverLesson).
    void coverLessonUnder(const TextBannerUI& banner, float placeOffset);
    bool hasLayout(const std::string& name) const;
    Randomizer& random();

    IngameGraphics* m_graphics;
    SystemComponents* m_gameContext;
    World* m_world;
    ISpriteManager* m_uiSprites = nullptr;
    std::vector<EventConnection> m_connections;

    bool m_conversationOpen = false;
    bool m_shopOpen = false;
    bool m_hudHidden = false;
    bool m_closePending = false;
    // The current conversation ends without its shop (the game-over banner dropped it).
    bool m_shopCancelled = false;
    // Raised on the worker by a level start, acted on by the next update.
    bool m_levelStarted = false;
    // The last update's record was fading: a state change or the game's own fade to black.
    bool m_viewFading = false;
    Modal m_modal = Modal::None;
    const char* m_loggedScreen = nullptr;

    KeyLessons m_lessons;
    const KeyLessons::Prompt* m_lessonShown = nullptr;
    std::unique_ptr<StatusUI> m_status;
    std::unique_ptr<FightStatusUI> m_fight;
    // Needs the game's graphics (its item icons): none without them.
    std::unique_ptr<InventoryMapUI> m_inventory;
    std::unique_ptr<PauseUI> m_pause;
    std::unique_ptr<TalkUI> m_talk;
    std::unique_ptr<BuyUI> m_shop;
    BannerQueue m_textBanners;
    BannerPlace m_bannerPlace;
    bool m_bannersInFight = false;  // where the banners' home was last: in a boss fight or not
    float m_bannerOffset = 0.0f;    // how far below its home the banner up stands
    std::vector<fpRect> m_promptsInView;  // scratch of each step's banner placing
    std::unique_ptr<BannerUI> m_gameOverBanner;
    std::unique_ptr<GameOverUI> m_gameOver;
    std::unique_ptr<ExpBannerUI> m_expBanner;
    ExpBannerValues m_expValues;
    EventConnection m_screenClosedConnection;
    EventConnection m_pauseClosedConnection;
    std::shared_ptr<ConversationDefinition> m_currentConversation;
    std::unique_ptr<ScreenMessages> m_messages;
    // Without the program's generator, random dialogs draw from this one.
    Randomizer m_fallbackRandom = Randomizer::fromSeed(1);
    // Given for a game over without screens: nobody fires it, as there is nothing to continue from.
    EventList<> m_idleGameOverClosed;
};

} // namespace zor
