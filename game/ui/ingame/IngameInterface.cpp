#include "game/ui/ingame/IngameInterface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/ui/DrawingSwitches.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/CurrentGoal.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/frontend/FrontEndStates.h"
#include "game/ui/ingame/GameOverUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/options/LanguagesUI.h"
#include "game/ui/widgets/Indicator.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/options/OptionsUI.h"
#include "game/ui/ingame/PauseUI.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "game/ui/ingame/FightStatusUI.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/ui/ingame/TalkUI.h"
#include "game/ui/shop/BuyUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/WorldText.h"

namespace zor {
namespace {

constexpr const char* LogSource = "IngameInterface";

void warn(const std::string& text) { LogHandler::log(LogHandler::Warning, LogSource, text); }

std::int32_t whole(float value) { return static_cast<std::int32_t>(std::lround(value)); }

// For the program tests' control runs: a picture check of a banner must fail without it.
// The banners still come, stand their time and are logged; only their drawing is left out.
// Declared as the program starts, so the command line finds it.
DebugFlag& bannersHidden = declareDebugToggle(DebugToggle("hideBanners", DebugToggle::Toggle, "game debug"));
// The same for the status display and the inventory bar with its map.
DebugFlag& hudSwitch = declareDebugToggle(DebugToggle("hideHud", DebugToggle::Toggle, "game debug"));
// The same for the timed notices ("Progress saved.").
DebugFlag& noticesHidden = declareDebugToggle(DebugToggle("hideNotices", DebugToggle::Toggle, "game debug"));

// A line floating near the miner (a refusal's reason, a welcome): a key prompt waits for it
// to go, as the prompt over the miner would cover it.
bool lineFloatsNear(const World& world, const fpVector2& at) {
    constexpr float NearX = 320.0f;
    constexpr float NearY = 200.0f;
    for (const auto& [id, text] : world.worldTexts()) {
        if (!text->alive() || text->lineId.empty()) continue;
        const fpVector2 place = text->getPosition();
        if (std::abs(place.x - at.x) < NearX && std::abs(place.y - at.y) < NearY) return true;
    }
    return false;
}

// Where a key prompt stands, in level pixels: its icons and its label, with room for its
// pulse.
fpRect promptArea(const Indicator& prompt, const fpVector2& screenToLevel) {
    constexpr float PulseRoom = 3.0f;
    fpRect area = prompt.iconBounds();
    if (const TextMeshPtr& label = prompt.labelMesh()) {
        const fpVector2 at = prompt.labelTopLeft();
        area.unite(fpRect(at.x, at.y, label->bounds.w, label->bounds.h));
    }
    return fpRect(area.x + screenToLevel.x - PulseRoom, area.y + screenToLevel.y - PulseRoom,
                  area.w + 2.0f * PulseRoom, area.h + 2.0f * PulseRoom);
}

} // namespace

IngameInterface::IngameInterface(IngameGraphics* graphics, SystemComponents* gameContext, World& world)
    : m_graphics(graphics),
      m_gameContext(gameContext),
      m_world(&world),
      m_lessons(world, InputState::global()),
      m_textBanners([this](const BannerQueue::Request& request, float seconds) {
          return makeTextBanner(request, seconds);
      }) {
    m_connections.push_back(world.levelUnloading.connect(this, [](IngameInterface* self) {
        if (self->m_messages) self->m_messages->clearMessages();
    }));
    m_connections.push_back(
        world.levelStarted.connect(this, [](IngameInterface* self) { self->m_levelStarted = true; }));
    m_connections.push_back(
        world.levelReady.connect(this, [](IngameInterface* self) { self->m_hudHidden = false; }));
    m_connections.push_back(world.leavingGame.connect(this, &IngameInterface::releaseScreens));
}

IngameInterface::~IngameInterface() { releaseScreens(); }

void IngameInterface::releaseScreens() {
    // The connections first; the message list last, as the shop and the inventory bar
    // float their gains through it.
    m_screenClosedConnection.release();
    m_pauseClosedConnection.release();
    m_expBanner.reset();
    m_gameOver.reset();
    m_gameOverBanner.reset();
    m_textBanners.clear();
    m_shop.reset();
    m_pause.reset();
    m_talk.reset();
    m_inventory.reset();
    m_fight.reset();
    m_status.reset();
    m_messages.reset();
    m_modal = Modal::None;
    m_loggedScreen = nullptr;
    m_uiSprites = nullptr;
}

void IngameInterface::createRenderResources() {
    if (m_status || !m_gameContext || !m_gameContext->spriteManagers) return;
    m_uiSprites = m_gameContext->spriteManagers->find(UiSpriteSet);
    if (!m_uiSprites) {
        warn(std::string("The sprite set '") + UiSpriteSet + "' is not loaded: the game runs without its screens");
        return;
    }
    m_messages = std::make_unique<ScreenMessages>(
        *m_gameContext,
        [this]() -> Sprite* {
            if (const AbstractMenu* modal = modalScreen()) return &modal->layoutSprite();
            if (m_expBanner) return &m_expBanner->layoutSprite();
            return m_inventory ? &m_inventory->layoutSprite() : nullptr;
        },
        [this] { return noticeRoom(); });
    m_pause = std::make_unique<PauseUI>(*m_gameContext, *m_uiSprites, *m_world);
    m_pauseClosedConnection = m_pause->closedEvent.connect(this, &IngameInterface::onPauseClosed);
    m_status = std::make_unique<StatusUI>(*m_uiSprites, *m_gameContext, *m_world);
    if (hasLayout(FightStatusUI::Layout)) m_fight = std::make_unique<FightStatusUI>(*m_uiSprites, *m_gameContext, *m_world);
    if (m_graphics && hasLayout(InventoryMapUI::Layout))
        m_inventory = std::make_unique<InventoryMapUI>(*m_uiSprites, *m_gameContext, *m_graphics, *m_world, *m_messages);
}

fpRect IngameInterface::noticeRoom() const {
    // The view centres on the miner, his key prompts and whoever he talks to: a notice there
    // would stand over them. Between the bars at the top stands nothing of the play but the
    // fight's strength, which a notice goes under.
    fpRect room = m_status ? m_status->betweenTheBars() : Screen::viewports().front().visibleArea;
    float top = room.y;
    if (m_fight && m_fight->shown()) top = std::max(top, m_fight->coveredBottom());
    // A banner standing at the view's top (in the fight, off a lesson under the miner's
    // feet) takes the notice's place there: the notice stands under it.
    const TextBannerUI* banner = m_textBanners.shown();
    if (banner && !textBannersHeld() && !Screen::viewports().empty()) {
        const float bannerTop = banner->homePlace().y + m_bannerOffset + Screen::viewports().front().visibleArea.y;
        if (bannerTop < room.y + room.h / 4.0f) top = std::max(top, bannerTop + banner->homePlace().h);
    }
    room.h = std::max(room.bottom() - top, 0.0f);
    room.y = top;
    return room;
}

AbstractMenu* IngameInterface::modalScreen() const {
    switch (m_modal) {
    case Modal::Pause: return m_pause.get();
    case Modal::Conversation: return m_talk.get();
    case Modal::Shop: return m_shop.get();
    case Modal::None: break;
    }
    return nullptr;
}

const char* IngameInterface::frontScreen() const {
    if (m_gameOver) return m_gameOver->boxShown() ? GameOverUI::Layout : nullptr;
    switch (m_modal) {
    case Modal::Pause:
        if (m_pause->confirmation()) return ConfirmationMenu::Layout;
        if (!m_pause->optionsOpen()) return PauseUI::Layout;
        return m_pause->options().languagesOpen() ? LanguagesUI::Layout : OptionsUI::Layout;
    case Modal::Conversation: return m_talk ? TalkUI::Layout : nullptr;
    case Modal::Shop:
        if (!m_shop) return nullptr;
        return m_shop->confirmation() ? ConfirmationMenu::Layout : BuyUI::Layout;
    case Modal::None: break;
    }
    return inventorySlotSelected() ? InventoryMapUI::Layout : nullptr;
}

void IngameInterface::logFrontScreen() {
    const char* screen = frontScreen();
    if (screen == m_loggedScreen) return;
    m_loggedScreen = screen;
    if (screen) logScreenOpened(screen);
}

bool IngameInterface::handleInput(InputState& input) {
    if (!screensReady()) return false;
    // Read without taking the press: the key that puts a notice away also plays.
    if (m_messages && input.wasPressed(menu::InputAny)) m_messages->noticeRead();
    const bool consumed = saleCounting() || (m_gameOver && m_gameOver->handleInput(input)) ||
                          (m_modal == Modal::None && m_inventory && m_inventory->handleInput(input));
    // Asked in every call, so that a press is never left for a later one.
    const bool pausePressed = input.wasPressed(InputPause);
    if (consumed) return true;
    if (pausePressed && openPause()) return true;
    if (m_status->handleInput(input)) return true;
    AbstractMenu* modal = modalScreen();
    return modal && modal->handleInput(input);
}

bool IngameInterface::openPause() {
    if (m_modal != Modal::None || !m_pause) return false;
    m_modal = Modal::Pause;
    // Fading out, a prompt over the miner would stand over the menu fading in.
    m_status->dropPrompts();
    m_pause->open();
    return true;
}

void IngameInterface::update(const UpdateRecord& record) {
    m_viewFading = record.fading;
    if (m_messages) {
        m_messages->holdNotices(modalScreen() != nullptr);
        m_messages->update(record.stepLength);
    }
    if (m_levelStarted) {
        m_levelStarted = false;
        if (m_status) m_status->onWorldReset();
        m_gameOver.reset();
    }
    if (m_closePending) {
        m_modal = Modal::None;
        m_closePending = false;
    }
    if (m_currentConversation && !m_conversationOpen) finishConversation();
    teachKeys(record.stepLength);
    if (m_status) m_status->update(record);
    notePromptAreas();
    if (m_fight) m_fight->update(record);
    if (m_inventory) m_inventory->update(record);
    if (AbstractMenu* modal = modalScreen()) modal->update(record);
    updateBanners(record);
    if (m_gameOver) m_gameOver->update(record);
    logFrontScreen();
    m_world->screenOpen = m_modal == Modal::Pause || inventorySlotSelected() || m_modal == Modal::Shop ||
                          (m_modal == Modal::Conversation && m_talk && m_talk->blurWorld());
}

void IngameInterface::teachKeys(float dt) {
    const ActorObject* miner = m_world->player();
    const bool inPlay = m_status && miner && miner->busyFlags == 0 && !modalScreen() && !inventorySlotSelected() &&
                        !m_world->screenOpen && !m_hudHidden && !m_gameOver &&
                        !lineFloatsNear(*m_world, miner->getPosition());
    const KeyLessons::Prompt* lesson = m_lessons.update(dt, inPlay);
    if (m_lessons.takeLearnt()) m_world->learntSettingChanged.fire(KeyLessons::LearntSetting);
    if (!lesson) {
        m_lessonShown = nullptr;
        return;
    }
    const std::string label = m_lessons.label(*lesson);
    m_status->showLesson(lesson->buttons, label, lesson->underFeet);
    // For a reader of the log and the program tests: which prompt came up, in which words,
    // over which keys as its caps name them.
    if (lesson != m_lessonShown)
        LogHandler::log(LogHandler::Info, LogSource,
                        std::string("Showing the key prompt ") + lesson->lineId + " \"" +
                            withButtonsNamed(label, InputState::global()) + "\" over " +
                            m_status->currentLesson()->rowText());
    m_lessonShown = lesson;
}

void IngameInterface::notePromptAreas() {
    std::vector<fpRect>& areas = m_world->keyPromptAreas;
    areas.clear();
    if (!m_status || m_hudHidden || hudSwitch || Screen::viewports().empty()) return;
    const fpVector2 screenToLevel = m_world->camera.getTopLeft() - Screen::viewports().front().visibleArea.position();
    m_status->forEachPrompt([&](const Indicator& prompt) {
        if (prompt.alpha > 0.0f) areas.push_back(promptArea(prompt, screenToLevel));
    });
}

void IngameInterface::finishConversation() {
    // Taken first: a listener may start the next conversation.
    const std::shared_ptr<ConversationDefinition> finished = std::move(m_currentConversation);
    m_currentConversation.reset();
    const bool shopCancelled = std::exchange(m_shopCancelled, false);
    if (!finished->shop.empty() && !shopCancelled) openShop(finished->shop);
    m_world->conversationEnded.fire(finished.get());
}

bool IngameInterface::textBannersHeld() const {
    // Over a talk, a shop, the pause menu, the opened inventory bar or the game-over box a
    // banner would cover their text, and they its own. A sale's panel counts the sale up to
    // its total first: a level-up's news would stand over it. Under a fade nobody sees it.
    return !screensReady() || modalScreen() != nullptr || inventorySlotSelected() || m_gameOver != nullptr ||
           m_expBanner != nullptr || m_viewFading;
}

bool IngameInterface::saleCounting() const { return m_expBanner && m_expBanner->displayTime == BannerUI::Forever; }

std::unique_ptr<TextBannerUI> IngameInterface::makeTextBanner(const BannerQueue::Request& request,
                                                              float seconds) const {
    if (!hasLayout(request.layout)) return nullptr;
    // An order carried out while it waited (over a talk, a shop, behind the goal before it)
    // is not given as one when the story has moved on: the next goal's banner follows.
    if (request.goal && request.itemTextId.empty() && !goalLine(*m_world, request.headerTextId).current) {
        LogHandler::log(LogHandler::Info, LogSource, "Dropped the banner of the goal done meanwhile " + request.headerTextId);
        return nullptr;
    }
    return std::make_unique<TextBannerUI>(*m_gameContext, *m_uiSprites, request.headerTextId, request.itemTextId,
                                          request.layout, seconds);
}

void IngameInterface::updateBanners(const UpdateRecord& record) {
    m_textBanners.update(record, textBannersHeld());
    placeTextBanner();
    if (m_gameOverBanner) {
        m_gameOverBanner->update(record);
        if (m_gameOverBanner->isFinished()) m_gameOverBanner.reset();
    }
    if (m_expBanner) {
        m_expBanner->update(record);
        if (m_expBanner->isFinished()) m_expBanner.reset();
    }
}

void IngameInterface::placeTextBanner() {
    TextBannerUI* banner = m_textBanners.shown();
    if (m_status) m_status->coverLesson(false);
    if (!banner) return;
    // The sentinel's vault shows the orb over its floor, and the generators, the crawlers and
    // the miner on it: only the bedrock under the floor, at the view's bottom edge, covers
    // none of the fight. The banners stand there while it lasts, mirrored at the top.
    const bool fight = m_world->bossFightOn();
    // A new home starts unmirrored: the top is no place to carry over into the fight.
    if (fight != m_bannersInFight) m_bannerPlace = BannerPlace();
    m_bannersInFight = fight;
    const float home = fight ? banner->bottomOffset() : 0.0f;
    const ActorObject* miner = m_world->player();
    if (miner && !miner->physicalObject.bodies().empty()) {
        const fpVector2 view = m_world->camera.getTopLeft();
        const auto inView = [&view](const fpRect& inLevel) {
            return fpRect(inLevel.x - view.x, inLevel.y - view.y, inLevel.w, inLevel.h);
        };
        m_promptsInView.clear();
        for (const fpRect& prompt : m_world->keyPromptAreas) m_promptsInView.push_back(inView(prompt));
        fpRect place = banner->homePlace();
        place.y += home;
        m_bannerPlace.follow(place, banner->mirroredOffset() - 2.0f * home, inView(miner->physicalObject.getBounds()),
                             m_promptsInView);
    }
    m_bannerOffset = home + m_bannerPlace.offset();
    banner->setPlaceOffset(m_bannerOffset);
    coverLessonUnder(*banner, m_bannerOffset);
}

void IngameInterface::coverLessonUnder(const TextBannerUI& banner, float placeOffset) {
    const Indicator* lesson = m_status ? m_status->currentLesson().get() : nullptr;
    if (!lesson || textBannersHeld() || Screen::viewports().empty()) return;
    // Where the miner's prompts leave the banner no place clear of them (on the hatch, two
    // caps over him and the drill's lesson under his feet), the lesson waits: the goal is
    // read first, and the lesson is not drawn under it.
    const fpRect home = banner.homePlace();
    const fpRect place(home.x, home.y + placeOffset, home.w, home.h);
    const fpRect lessonPlace = promptArea(*lesson, fpVector2() - Screen::viewports().front().visibleArea.position());
    m_status->coverLesson(place.x < lessonPlace.right() && lessonPlace.x < place.right() &&
                          place.y < lessonPlace.bottom() && lessonPlace.y < place.bottom());
}

void IngameInterface::draw() {
    if (!screensReady() || !m_gameContext->quadBatch) return;
    if (!m_hudHidden && !hudSwitch) {
        m_status->render();
        // The pause menu's goal stands where the fight's strength shows.
        if (m_fight && m_modal != Modal::Pause) m_fight->render();
        if (m_inventory) m_inventory->render();
    }
    AbstractMenu* modal = screensHidden() ? nullptr : modalScreen();
    if (modal) modal->render();
    if (m_expBanner) m_expBanner->render();
    if (!textBannersHeld() && !bannersHidden) m_textBanners.render();
    if (m_gameOverBanner) m_gameOverBanner->render();
    if (m_gameOver && !screensHidden()) m_gameOver->render();
    m_messages->draw(!noticesHidden);
}

void IngameInterface::holdPlayer(bool held) {
    ActorObject* player = m_world->player();
    if (!player) return;
    if (held)
        player->busyFlags |= BusyFlag::Screen;
    else
        player->busyFlags &= ~BusyFlag::Screen;
}

void IngameInterface::openShop(const std::string& shopName) {
    std::unique_ptr<BuyUI> shop =
        screensReady() ? BuyUI::open(shopName, *m_world, *m_gameContext, *m_uiSprites, *m_messages) : nullptr;
    if (!shop) {
        // Nothing opened (BuyUI named the shop): a script waiting for the shop goes on.
        m_shopOpen = false;
        return;
    }
    m_shop = std::move(shop);
    m_screenClosedConnection = m_shop->closedEvent.connect(this, &IngameInterface::onScreenClosed);
    m_modal = Modal::Shop;
    m_shopOpen = true;
    m_closePending = false;
    holdPlayer(true);
}

Randomizer& IngameInterface::random() {
    return appState().randomizer ? *appState().randomizer : m_fallbackRandom;
}

void IngameInterface::startConversation(const std::string& conversationName) {
    std::shared_ptr<ConversationDefinition> conversation = findConversationDefinition(conversationName);
    if (!conversation) {
        warn("The conversation '" + conversationName + "' is not registered: nothing opens");
        return;
    }
    m_currentConversation = conversation;
    m_shopCancelled = false;
    // Without entries the conversation ends at the next update, as one without lines.
    if (conversation->sequence.empty()) return;
    std::map<std::string, std::int32_t>& counters = m_world->progress.conversations.nextVariants;
    const auto counter = counters.find(conversationName);
    const std::int32_t index = counter == counters.end() ? 0 : std::max(counter->second, 0);
    const std::int32_t last = static_cast<std::int32_t>(conversation->sequence.size()) - 1;
    const DialogDefinition* dialog =
        conversation->sequence[static_cast<std::size_t>(std::min(index, last))]->dialog(random());
    if (index < last) counters[conversationName] = index + 1;
    if (dialog->entries.empty() || !screensReady()) return;

    m_talk = std::make_unique<TalkUI>(*m_uiSprites, *m_gameContext, *conversation, *dialog, *m_world);
    LogHandler::log(LogHandler::Info, LogSource, "Started conversation " + conversationName);
    m_screenClosedConnection = m_talk->closedEvent.connect(this, &IngameInterface::onScreenClosed);
    m_modal = Modal::Conversation;
    m_conversationOpen = true;
    m_closePending = false;
    holdPlayer(true);
}

void IngameInterface::dropScreen() {
    m_closePending = true;
    m_conversationOpen = false;
    m_shopOpen = false;
    holdPlayer(false);
    m_screenClosedConnection.release();
}

void IngameInterface::onScreenClosed() {
    if (m_modal == Modal::Shop)
        LogHandler::log(LogHandler::Info, LogSource, "Closed the shop");
    else if (m_currentConversation)
        LogHandler::log(LogHandler::Info, LogSource, "Finished conversation " + m_currentConversation->name);
    // A talk left with the skip key leaves its shop closed: the player wanted out. Else the
    // shop opens at the next update, and a waiting script must not see a gap before it.
    const bool skipped = m_modal == Modal::Conversation && m_talk && m_talk->skipped();
    dropScreen();
    if (skipped)
        m_shopCancelled = true;
    else if (m_currentConversation && !m_currentConversation->shop.empty())
        m_shopOpen = true;
}

void IngameInterface::onPauseClosed() { m_modal = Modal::None; }

EventList<>& IngameInterface::showGameOver(std::int32_t lostCash) {
    if (!screensReady()) return m_idleGameOverClosed;
    m_gameOver = std::make_unique<GameOverUI>(*m_uiSprites, *m_gameContext, *this, *m_world, lostCash);
    return m_gameOver->closedEvent;
}

bool IngameInterface::hasLayout(const std::string& name) const {
    if (m_uiSprites && m_uiSprites->createSprite(name)) return true;
    warn(std::string("The sprite set '") + UiSpriteSet + "' has no layout '" + name + "'");
    return false;
}

void IngameInterface::showBanner(const std::string& key, const std::string& headerTextId,
                                 const std::string& itemTextId, float seconds) {
    // Kept also while the screens are still being made (they are, before the first frame);
    // an interface without components never makes them.
    if (!m_gameContext) return;
    m_textBanners.push({key, headerTextId, itemTextId, seconds, goalLine(*m_world, headerTextId).quest});
}

void IngameInterface::clearBanners() {
    // The text banners stay: they wait out the game over and are news the player has not seen.
    m_gameOverBanner.reset();
}

void IngameInterface::showGameOverBanner(const std::string& titleId) {
    if (!screensReady()) return;
    m_gameOverBanner = std::make_unique<GameOverBannerUI>(*m_gameContext, *m_uiSprites, titleId);
    // As the text banners are: a reader of the log, and a test of the running program, learns
    // of the death when the player sees it.
    LogHandler::log(LogHandler::Info, "Banners", "Showed banner gameover " + titleId);
    // An open conversation or shop is dropped: the player must not stay held by it, and
    // no shop opens over the game over.
    if (m_conversationOpen || m_shopOpen) dropScreen();
    m_shopCancelled = m_currentConversation != nullptr;
    m_closePending = true;
}

void IngameInterface::hideGameOverPrompt() {
    if (!m_gameOverBanner) return;
    if (AbstractMenuItem* prompt = m_gameOverBanner->root().findItem(GameOverBannerUI::PromptItem))
        prompt->setVisible(false, true);
}

void IngameInterface::expireBanners() {
    // The text banners are held while the game-over screen stands: only its title runs out.
    if (m_gameOverBanner && m_gameOverBanner->displayTime > 0.0f) m_gameOverBanner->displayTime = 0.0f;
}

void IngameInterface::showExpBanner() {
    if (!screensReady()) return;
    m_expBanner = std::make_unique<ExpBannerUI>(*m_gameContext, *m_uiSprites);
    m_expValues = ExpBannerValues();
}

void IngameInterface::setExpBannerProgress(float experience, float levelProgress, std::int32_t levelNumber,
                                           std::int32_t nextThreshold) {
    ExpBannerValues& values = m_expValues;
    if (!values.started) {
        // The part of the level owned before the sale, and where the money counts from.
        values.started = true;
        values.startExperience = experience;
        values.ownedProgress = levelProgress;
    } else if (levelNumber != values.level) {
        values.ownedProgress = 0.0f;
    }
    values.level = levelNumber;
    values.experience = experience;
    values.progress = levelProgress;
    values.nextThreshold = nextThreshold;
    values.maxLevel = false;
    refreshExpBanner();
}

void IngameInterface::setExpBannerMaxLevel() {
    if (!m_expValues.started) {
        m_expValues.started = true;
        m_expValues.startExperience = m_expValues.experience = static_cast<float>(m_world->progress.experience);
    }
    m_expValues.maxLevel = true;
    refreshExpBanner();
}

void IngameInterface::setExpBannerPulse(float pulse) {
    m_expValues.pulse = pulse;
    if (m_expValues.started) refreshExpBanner();
}

void IngameInterface::refreshExpBanner() {
    if (!m_expBanner) return;
    const ExpBannerValues& values = m_expValues;
    const std::int32_t total = whole(values.experience);
    const std::int32_t collected = std::max(0, whole(values.experience - values.startExperience));
    if (values.maxLevel) {
        m_expBanner->setMaxLevel(collected, total, values.pulse, values.pulse);
        return;
    }
    m_expBanner->setProgress(values.ownedProgress, std::max(values.ownedProgress, values.progress), collected,
                             total, values.level, values.nextThreshold, values.pulse, values.pulse);
}

void IngameInterface::hideExpBanner() {
    if (saleCounting()) m_expBanner->displayTime = SaleTotalSeconds;
}

void IngameInterface::spawnScreenEffect(const std::string& effectName, std::int32_t viewport,
                                        const fpVector2& screenPosition) {
    if (m_messages) m_messages->spawnScreenEffect(viewport, effectName, screenPosition);
}

fpVector2 IngameInterface::getWidgetPosition(const std::string& nodeName) const {
    // The inventory bar before the top screen: it holds the counters gains fly to
    // ("treasure", "orbs"), and a sale's level-up comes while the experience banner, which
    // has neither, is on top: the top screen alone would put its star at (0, 0).
    fpVector2 position;
    if (m_inventory && m_inventory->getWidgetPosition(nodeName, position)) return position;
    return m_messages ? m_messages->getWidgetPosition(nodeName) : fpVector2();
}

bool IngameInterface::inventorySlotSelected() const { return m_inventory && m_inventory->inventorySlotSelected(); }

void IngameInterface::clearInventorySelection() {
    if (m_inventory) m_inventory->clearInventorySelection();
}

void IngameInterface::showInventoryPanel(float seconds) {
    if (m_inventory) m_inventory->showInventoryPanel(seconds);
}

float IngameInterface::coveredViewBottom() const { return m_inventory ? m_inventory->coveredBottom() : 0.0f; }

float IngameInterface::coveredViewTop() const { return m_status && !m_hudHidden ? m_status->coveredTop() : 0.0f; }

void IngameInterface::addMapTierDepth(float depthInTiles) {
    if (m_inventory) m_inventory->addMapTierDepth(depthInTiles);
}

void IngameInterface::setMapToolInfo(std::int32_t weaponIndex, float value) {
    if (m_inventory) m_inventory->setMapToolInfo(weaponIndex, value);
}

void IngameInterface::setMapCellSystem(std::shared_ptr<CellSystem> cells) {
    if (m_inventory) m_inventory->setMapCellSystem(std::move(cells));
}

void IngameInterface::showSavedGameNotice() {
    if (m_messages) m_messages->showSavedGameNotice();
}

void IngameInterface::showSaveProblem(const std::string& message) {
    if (m_messages) m_messages->showNotice(localLine("ui_save_problem") + " " + message);
}

void IngameInterface::showSaveLost() {
    if (m_messages) m_messages->showLastingNotice(localLine("ui_save_lost"));
}

void IngameInterface::showIndicator(const std::string& buttons, const std::string& labelLineId) {
    if (m_status) m_status->showIndicator(buttons, labelLineId);
}

void IngameInterface::setStatusBar(StatusBar bar, float value, float maximum) {
    if (!m_status) return;
    switch (bar) {
    case StatusBar::Health: m_status->setHealth(value, maximum); break;
    case StatusBar::Water: m_status->setWater(value, maximum); break;
    case StatusBar::Light: m_status->setLight(value, maximum); break;
    }
}

void IngameInterface::flashStatusBar(StatusBar bar) {
    if (m_status) m_status->flashBar(static_cast<int>(bar));
}

void IngameInterface::flashToolSlot() {
    if (m_status) m_status->flashToolSlot();
}

void IngameInterface::setStatusBarGlow(StatusBar bar, std::int32_t mode, PackedColor color) {
    if (!m_status) return;
    const FloatColor colour{color.redFloat(), color.greenFloat(), color.blueFloat(), color.alphaFloat()};
    StatusUI::setGlow(mode, m_status->bar(static_cast<int>(bar)), colour, false);
}

} // namespace zor
