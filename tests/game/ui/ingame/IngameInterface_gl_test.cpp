// The in-game interface in a harness game of the sample town: what each port call of the
// simulation gives the screens, which screen takes input, what pauses and blurs, the
// conversation counter, the shop after a conversation and the faults of odd data.

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/ui/ingame/BannerQueue.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/FightStatusUI.h"
#include "game/ui/ingame/GameOverUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/ingame/KeyLessons.h"
#include "game/ui/ingame/PauseUI.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/ui/ingame/TalkUI.h"
#include "game/ui/shop/BuyUI.h"
#include "game/ui/widgets/Indicator.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"
#include "game/simulation/Simulator.h"
#include "tests/support/common/LogCapture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

std::string textOf(const AbstractMenu& menu, const char* name) {
    const auto* label = menu.root().findItemOf<LabelMenuItem>(name);
    return label && label->textMesh() ? label->textMesh()->text : std::string();
}

const Sprite& barOf(const AbstractMenu& menu, const char* name) {
    return *menu.root().findItem(name)->node()->findVisibleChild();
}

std::string firstLineOf(const TalkUI& talk) { return talk.dialog().entries.front().text; }

// A conversation of the test's own, registered once for the program.
void registerConversation(const std::string& name, const std::string& shop) {
    if (hasConversation(name)) return;
    auto conversation = std::make_shared<ConversationDefinition>();
    conversation->name = name;
    conversation->shop = shop;
    conversationRegistry().add(name, conversation);
}

class IngameInterfaceTest : public test::IngameInterfaceFixture {
protected:
    void SetUp() override {
        IngameInterfaceFixture::SetUp();
        start();
        ended = world().conversationEnded.connect(this, [](IngameInterfaceTest* self, const ConversationDefinition* c) {
            self->endings.push_back(c ? c->name : std::string("none"));
            self->modalAtEnd.push_back(self->ui().modal());
        });
    }
    void updateInterface(float seconds = 1.0f / 60.0f) {
        UpdateRecord record;
        record.stepLength = seconds;
        ui().update(record);
    }
    std::size_t warningsNaming(const std::string& name) const {
        std::size_t count = 0;
        for (const std::string& line : log.warnings) count += line.find(name) != std::string::npos ? 1 : 0;
        return count;
    }
    std::uint32_t playerBusy() { return world().player()->busyFlags & BusyFlag::Screen; }
    // The interface drawn alone over transparent black into the 640 x 360 target.
    std::vector<test::Pixel> drawnInto(RenderTarget& target) {
        bindTarget(target);
        setBlendMode(0);
        clearToColor(PackedColor(0));
        ui().draw();
        return readPixels(target, 0, 0, 640, 360);
    }

    std::vector<std::string> endings;
    std::vector<IngameInterface::Modal> modalAtEnd;
    EventConnection ended;
    test::LogCapture log;
};

// The harness's drawn steps are frames as the program's are: the buffers a frame drew from
// come back, so a long run holds no more of them than its first second did.
TEST_F(IngameInterfaceTest, DrawnStepsReuseTheVertexBuffersOfTheFramesBefore) {
    start();
    harness->runSteps(60);
    const std::uint64_t afterASecond = VertexBufferPool::stats().total;
    ASSERT_GT(afterASecond, 0u) << "the interface draws from the pool";
    harness->runSteps(600);
    EXPECT_LE(VertexBufferPool::stats().total, afterASecond + 4);
}

// Each call as the simulation makes it, and what the screen shows for it.
TEST_F(IngameInterfaceTest, PortCallsReachTheScreensInTheirOwnTerms) {
    IngameInterface& face = ui();
    StatusUI& status = *face.status();
    struct Row {
        const char* call;
        std::function<void()> make;
        std::function<void()> check;
    };
    const std::vector<Row> rows = {
        {"setStatusBar Health 2 of 8 after 6", [&] { face.setStatusBar(StatusBar::Health, 6.0f, 8.0f);
                                                     face.setStatusBar(StatusBar::Health, 2.0f, 8.0f); },
         [&] {
             EXPECT_EQ(status.target(StatusUI::Health), 2.0f);
             EXPECT_EQ(status.shown(StatusUI::Health), 2.0f) << "a drop shows at once";
         }},
        {"setStatusBar Water 3 of 5", [&] { face.setStatusBar(StatusBar::Water, 3.0f, 5.0f); },
         [&] { EXPECT_EQ(status.target(StatusUI::Water), 3.0f); }},
        {"setStatusBar Light -1 minutes", [&] { face.setStatusBar(StatusBar::Light, -1.0f, 5.0f); },
         [&] { EXPECT_EQ(status.target(StatusUI::Light), 0.0f); }},
        {"flashStatusBar Health", [&] { face.flashStatusBar(StatusBar::Health); },
         [&] { EXPECT_EQ(status.bar(StatusUI::Health).glowMode, StatusUI::GlowFlash); }},
        {"setStatusBarGlow Light 3 red",
         [&] {
             StatusUI::hideGlow(status.bar(StatusUI::Light));
             face.setStatusBarGlow(StatusBar::Light, 3, PackedColor::fromChannels(255, 0, 0, 255));
         },
         [&] {
             const StatusUI::Bar& bar = status.bar(StatusUI::Light);
             EXPECT_EQ(bar.glowMode, 3);
             EXPECT_FALSE(bar.pulse);
             EXPECT_EQ(bar.glowColour.red, 1.0f);
             EXPECT_EQ(bar.glowColour.green, 0.0f);
         }},
        {"showBanner banner_quest found_secret, an update",
         [&] {
             face.showBanner("banner_quest", "found_secret_header", "found_secret", 2.0f);
             updateInterface();
         },
         [&] {
             const BannerUI& banner = *face.textBanners().shown();
             EXPECT_EQ(textOf(banner, "label_header"), localLine("found_secret_header"));
             EXPECT_EQ(textOf(banner, "label_item"), localLine("found_secret"));
         }},
        {"showBanner banner_upgrade without header", [&] { face.showBanner("banner_upgrade", "", "up_pickaxe", 2.0f); },
         [&] {
             ASSERT_EQ(face.textBanners().waiting().size(), 1u) << "after the one up";
             EXPECT_EQ(face.textBanners().waiting().front().layout, "banner_upgrade");
         }},
        {"showExpBanner, setExpBannerProgress 150 0.25 1 250, pulse 1",
         [&] {
             face.showExpBanner();
             face.setExpBannerProgress(150.0f, 0.25f, 1, 250);
             face.setExpBannerPulse(1.0f);
         },
         [&] {
             const ExpBannerUI& banner = *face.expBanner();
             EXPECT_EQ(textOf(banner, "label_expbar_collected"), "Sold $0");
             EXPECT_EQ(textOf(banner, "label_expbar_totalexp"), "$150 earned");
             EXPECT_EQ(textOf(banner, "label_expbar_currentlevel"), localLine("exp_bar_level") + "1");
             EXPECT_EQ(textOf(banner, "label_expbar_nextlevel"), "Level 2 at $250");
             EXPECT_FLOAT_EQ(barOf(banner, "label_expbar").crop().w, 0.25f);
         }},
        {"setExpBannerProgress 200 0.6 1 250: the gain after what was owned",
         [&] { face.setExpBannerProgress(200.0f, 0.6f, 1, 250); },
         [&] {
             const ExpBannerUI& banner = *face.expBanner();
             EXPECT_EQ(textOf(banner, "label_expbar_collected"), "Sold $50");
             EXPECT_EQ(textOf(banner, "label_expbar_totalexp"), "$200 earned");
             EXPECT_FLOAT_EQ(barOf(banner, "label_expbar").crop().w, 0.25f);
             EXPECT_FLOAT_EQ(barOf(banner, "label_expbar_green").crop().x, 0.25f);
             EXPECT_NEAR(barOf(banner, "label_expbar_green").crop().w, 0.35f, 1e-6f);
         }},
        {"setExpBannerProgress 260 0.1 2 500: a new level owns nothing yet",
         [&] { face.setExpBannerProgress(260.0f, 0.1f, 2, 500); },
         [&] {
             const ExpBannerUI& banner = *face.expBanner();
             EXPECT_FLOAT_EQ(barOf(banner, "label_expbar").crop().w, 0.0f);
             EXPECT_EQ(textOf(banner, "label_expbar_currentlevel"), localLine("exp_bar_level") + "2");
         }},
        {"setExpBannerMaxLevel after the intro",
         [&] {
             updateInterface(1.0f);
             face.setExpBannerMaxLevel();
         },
         [&] {
             const ExpBannerUI& banner = *face.expBanner();
             EXPECT_EQ(textOf(banner, "label_expbar_currentlevel"), localLine("exp_bar_level") + "MAX");
             EXPECT_EQ(textOf(banner, "label_expbar_collected"), "Sold $110");
         }},
        {"hideExpBanner: the panel stands a moment at its total, then goes", [&] { face.hideExpBanner(); },
         [&] {
             ASSERT_NE(face.expBanner(), nullptr);
             for (int i = 0; i < 5 && face.expBanner(); ++i) updateInterface(1.0f);
             EXPECT_EQ(face.expBanner(), nullptr);
         }},
        {"spawnScreenEffect level_up -1 (10, 20)", [&] { face.spawnScreenEffect("level_up", -1, {10.0f, 20.0f}); },
         [&] {
             ASSERT_EQ(face.messages()->effects().size(), 1u);
             const ScreenEffect& effect = face.messages()->effects().back();
             EXPECT_EQ(effect.viewport, static_cast<int>(Screen::viewports().size()) - 1);
             EXPECT_EQ(effect.sprite->localState().x, 10.0f);
             EXPECT_EQ(effect.sprite->localState().y, 20.0f);
         }},
        {"getWidgetPosition of a node no screen has", [] {},
         [&] { EXPECT_EQ(face.getWidgetPosition("no_such_node"), fpVector2(0.0f, 0.0f)); }},
        {"showSaveProblem disk full", [&] { face.showSaveProblem("disk full"); },
         [&] {
             const ScreenMessage& message = face.messages()->messages().back();
             EXPECT_EQ(message.style, ScreenMessage::Notice);
             EXPECT_EQ(message.text->text, localLine("ui_save_problem") + " disk full");
         }},
        {"showSaveLost", [&] { face.showSaveLost(); },
         [&] {
             const ScreenMessage& message = face.messages()->messages().back();
             EXPECT_EQ(message.style, ScreenMessage::Notice);
             EXPECT_TRUE(message.lasting);
             EXPECT_EQ(message.text->text, localLine("ui_save_lost"));
         }},
        {"showSavedGameNotice", [&] { face.showSavedGameNotice(); },
         [&] { EXPECT_EQ(face.messages()->messages().back().text->text, localLine("ui_saved_game")); }},
        {"showIndicator activate", [&] {
             face.showIndicator("activate", "");
             updateInterface();
         },
         [&] { EXPECT_NE(status.currentIndicator(), nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        row.make();
        row.check();
    }
}

// Gains fly to the inventory bar's counters whatever screen is on top; any other node comes
// from the top screen: the modal one, else the experience banner. The banner is on top when
// a sale's level-up asks for "treasure", and has none: looked up there alone, the level-up
// star would stand at (0, 0), the screen's top left corner.
TEST_F(IngameInterfaceTest, GainsFlyToTheBarsCountersAndOtherNodesComeFromTheTopScreen) {
    IngameInterface& face = ui();
    const auto nodeOf = [](const AbstractMenu& screen, const char* name) {
        const Sprite* node = screen.layoutSprite().findDescendant(name);
        return node ? fpVector2(node->worldPlacement().tx, node->worldPlacement().ty) : fpVector2(-1.0f, -1.0f);
    };
    const fpVector2 treasure = nodeOf(*face.inventory(), "treasure");
    const fpVector2 orbs = nodeOf(*face.inventory(), "orbs");
    ASSERT_GT(treasure.x, 0.0f);
    ASSERT_GT(orbs.x, 0.0f);
    EXPECT_EQ(face.getWidgetPosition("treasure"), treasure) << "the node's own point";

    face.showExpBanner();
    updateInterface();
    EXPECT_EQ(face.expBanner()->layoutSprite().findDescendant("treasure"), nullptr);
    EXPECT_EQ(face.getWidgetPosition("treasure"), treasure) << "a sale's level-up";
    EXPECT_EQ(face.getWidgetPosition("label_expbar"), nodeOf(*face.expBanner(), "label_expbar"));

    face.openShop("brannoc_forge");
    ASSERT_NE(face.shopScreen(), nullptr);
    updateInterface();
    EXPECT_EQ(face.getWidgetPosition("orbs"), orbs) << "an orb under a shop";
    EXPECT_EQ(face.getWidgetPosition("cash_icon"), nodeOf(*face.shopScreen(), "cash_icon"))
        << "the modal screen is on top of the banner";
    EXPECT_EQ(face.getWidgetPosition("label_expbar"), fpVector2(0.0f, 0.0f)) << "only the top screen is asked";
}

TEST_F(IngameInterfaceTest, PauseOpensOnlyWithoutAnotherScreenAndTheExperienceBannerTakesEverything) {
    ui().startConversation("crake_intro");
    ASSERT_EQ(ui().modal(), IngameInterface::Modal::Conversation);
    tap("pause");
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::Conversation) << "pause does nothing during a conversation";
    EXPECT_FALSE(harness->game().isPaused());
    EXPECT_TRUE(world().screenOpen) << "the conversation asks for the blur";

    ui().showExpBanner();
    ui().talkScreen()->close();
    harness->runUntil([&] { return ui().modal() == IngameInterface::Modal::None; }, 5.0f);
    ASSERT_EQ(ui().modal(), IngameInterface::Modal::None);
    tap("pause");
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::None) << "the banner swallowed the pause";

    ui().hideExpBanner();
    tap("pause");
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::Pause);
    EXPECT_TRUE(harness->game().isPaused());
    EXPECT_TRUE(world().screenOpen);
}

TEST_F(IngameInterfaceTest, AConversationWithTwoEntriesShowsTheFirstThenTheSecondForEver) {
    std::vector<std::string> shown;
    for (int talk = 0; talk < 3; ++talk) {
        ui().startConversation("brannoc_greeting");
        shown.push_back(firstLineOf(*ui().talkScreen()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"talk_brannoc_hello", "talk_brannoc_again", "talk_brannoc_again"}));
    EXPECT_EQ(world().progress.conversations.nextVariants.at("brannoc_greeting"), 1);
    EXPECT_EQ(playerBusy(), BusyFlag::Screen) << "the player is held while the box is open";
}

TEST_F(IngameInterfaceTest, AShopConversationOpensItsShopAtTheNextUpdateThenEnds) {
    ui().startConversation("brannoc_greeting");
    ui().talkScreen()->close();
    ASSERT_TRUE(harness->runUntil([&] { return !ui().conversationOpen(); }, 5.0f));
    EXPECT_TRUE(ui().shopOpen()) << "no gap before the shop";
    EXPECT_EQ(playerBusy(), 0u);
    EXPECT_TRUE(endings.empty());

    updateInterface();
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::Shop);
    ASSERT_NE(ui().shopScreen(), nullptr);
    EXPECT_EQ(endings, (std::vector<std::string>{"brannoc_greeting"}));
    EXPECT_EQ(modalAtEnd, (std::vector<IngameInterface::Modal>{IngameInterface::Modal::Shop}))
        << "the end is told once the shop is open";
    EXPECT_EQ(playerBusy(), BusyFlag::Screen);

    harness->runSteps(1);
    EXPECT_TRUE(world().screenOpen) << "a shop blurs";
    EXPECT_FALSE(harness->game().isPaused()) << "but does not pause";
}

// Escape, the skip key, leaves a shopkeeper's talk: the talk ends and no shop follows (it
// once went on to the shop as if the talk had been read through), and the player is free.
TEST_F(IngameInterfaceTest, TheSkipKeyEndsAShopConversationWithoutItsShop) {
    ui().startConversation("brannoc_greeting");
    tap("menu_skip");
    EXPECT_TRUE(ui().conversationOpen()) << "the box fades out first";
    ASSERT_TRUE(harness->runUntil([&] { return !ui().conversationOpen(); }, 5.0f));
    EXPECT_FALSE(ui().shopOpen()) << "a script waiting for the shop goes on";
    harness->runSteps(2);
    EXPECT_EQ(ui().shopScreen(), nullptr);
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::None);
    EXPECT_EQ(endings, (std::vector<std::string>{"brannoc_greeting"}));
    EXPECT_EQ(playerBusy(), 0u);

    // Read through, the same talk still leads to the shop.
    ui().startConversation("brannoc_greeting");
    ui().talkScreen()->close();
    ASSERT_TRUE(harness->runUntil([&] { return ui().shopScreen() != nullptr; }, 5.0f));
}

TEST_F(IngameInterfaceTest, OddConversationsAndShopsEndWithoutAScreen) {
    registerConversation("test_without_entries", "");
    registerConversation("test_unknown_shop", "no_such_shop");

    ui().startConversation("no_such_conversation");
    harness->runSteps(2);
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::None);
    EXPECT_TRUE(endings.empty()) << "an unregistered conversation fires nothing";
    EXPECT_EQ(warningsNaming("no_such_conversation"), 1u);

    ui().startConversation("test_without_entries");
    EXPECT_FALSE(ui().conversationOpen());
    updateInterface();
    EXPECT_EQ(endings, (std::vector<std::string>{"test_without_entries"}));
    updateInterface();
    EXPECT_EQ(endings.size(), 1u);

    ui().startConversation("test_unknown_shop");
    updateInterface();
    EXPECT_EQ(endings.back(), "test_unknown_shop");
    EXPECT_FALSE(ui().shopOpen()) << "a script waiting for the shop goes on";
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::None);
    EXPECT_EQ(playerBusy(), 0u);
}

TEST_F(IngameInterfaceTest, TheGameOverBannerDropsAnOpenConversationAndLetsThePlayerGo) {
    ui().startConversation("crake_intro");
    ASSERT_EQ(playerBusy(), BusyFlag::Screen);
    ui().showGameOverBanner("ui_game_over");
    EXPECT_FALSE(ui().conversationOpen());
    EXPECT_EQ(playerBusy(), 0u);
    ASSERT_NE(ui().gameOverBanner(), nullptr);
    updateInterface();
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::None);

    // A shop conversation ends without its shop, and the dropped box's own end later
    // changes nothing.
    ui().startConversation("brannoc_greeting");
    ui().showGameOverBanner("ui_game_over");
    updateInterface();
    EXPECT_EQ(endings, (std::vector<std::string>{"crake_intro", "brannoc_greeting"}));
    EXPECT_EQ(ui().shopScreen(), nullptr);
    ui().talkScreen()->closedEvent.fire();
    EXPECT_FALSE(ui().shopOpen());
    EXPECT_EQ(playerBusy(), 0u);
}

// Banners of every kind share one place: each waits for the one before it to end, stands
// whole for its time, at least as long as its lines take to read, and is never replaced. One
// whose layout is missing is named once when its turn comes and the next one follows. The
// goals go ahead of the other news waiting, in the order asked among themselves.
TEST_F(IngameInterfaceTest, BannersTakeTurnsEachWholeAndReadableInTheOrderAskedGoalsFirst) {
    struct Asked {
        const char* layout;
        const char* header;
        const char* item;
        float seconds;
    };
    const Asked asked[] = {
        {"banner_quest", "quest_first_descent", "quest_done", 2.0f},
        {"banner_upgrade", "banner_upgrade", "up_tube_deepvault", 3.0f},
        {"no_such_banner", "", "", 1.0f},
        {"banner_quest", "found_secret_header", "found_secret", 2.0f},
        {"banner_quest", "quest_hidden_pocket", "quest_done", 2.0f},
        {"banner_quest", "quest_free_roam", "", 10.0f},
    };
    const std::size_t shownOrder[] = {0, 4, 5, 1, 3};  // of those asked; the missing layout shows nothing
    // The line stands at the free roam: the first descent is asked as done, not as an order.
    world().progress.questIndex = questIndexByName("q_free_roam");
    for (const Asked& banner : asked) ui().showBanner(banner.layout, banner.header, banner.item, banner.seconds);
    ui().showBanner("banner_quest", "quest_free_roam", "", 10.0f);
    EXPECT_EQ(ui().textBanners().waiting().size(), 6u) << "the same banner twice waits once";

    // Each banner as it stood: its header, the seconds it stood idle, whether it was in its
    // outro when it went.
    struct Seen {
        std::string header;
        float idle = 0.0f;
        bool ended = false;
    };
    std::vector<Seen> seen;
    const float step = 1.0f / 60.0f;
    std::size_t waiting = ui().textBanners().waiting().size();
    std::int32_t lastState = -1;
    for (int i = 0; i < 60 * 60 && (ui().textBanners().shown() || waiting > 0); ++i) {
        updateInterface(step);
        const TextBannerUI* shown = ui().textBanners().shown();
        const bool next = ui().textBanners().waiting().size() != waiting || !shown;
        waiting = ui().textBanners().waiting().size();
        if (next && !seen.empty()) seen.back().ended = lastState == SwitchMenuItem::Outro;
        if (next && shown) seen.push_back({textOf(*shown, "label_header")});
        if (!shown) break;
        lastState = shown->root().stateIndex();
        if (!next && lastState == SwitchMenuItem::Idle) seen.back().idle += step;
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(warningsNaming("no_such_banner"), 1u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Asked& banner = asked[shownOrder[i]];
        SCOPED_TRACE(banner.header);
        EXPECT_EQ(seen[i].header, localLine(banner.header));
        EXPECT_TRUE(seen[i].ended) << "its outro played before the next came";
        const std::string item = std::string(banner.item).empty() ? "" : localLine(banner.item);
        const float least = std::max(banner.seconds, BannerQueue::readingSeconds(seen[i].header, item));
        EXPECT_NEAR(seen[i].idle, least, 2.5f * step);
    }
    EXPECT_GT(seen[0].idle, 2.0f + 1.0f) << "a quest line stands longer than the two seconds asked";
    EXPECT_NEAR(seen[2].idle, 10.0f, 2.5f * step) << "a longer time asked for stands";

    // The game-over title keeps a place of its own; clearing it leaves the text banners.
    ui().showBanner("banner_quest", "quest_meet_crake", "", 2.0f);
    ui().showGameOverBanner("ui_game_over");
    ui().clearBanners();
    EXPECT_EQ(ui().gameOverBanner(), nullptr);
    EXPECT_EQ(ui().textBanners().waiting().size(), 1u);
}

// News that comes while a screen stands where the banners show waits for it: not made, not
// aged, not drawn, and plays whole once the screen has gone.
TEST_F(IngameInterfaceTest, BannersWaitWhileATalkItsShopTheInventoryOrTheGameOverIsUpThenPlay) {
    const auto shown = [&] { return ui().textBanners().shown(); };
    const auto waitsThrough = [&](const char* screen) {
        SCOPED_TRACE(screen);
        for (int i = 0; i < 4; ++i) updateInterface(1.0f);
        EXPECT_TRUE(shown() == nullptr || shown()->root().stateIndex() == SwitchMenuItem::Intro)
            << "it would cover the screen's text";
    };
    const auto playsToItsEnd = [&] {
        ASSERT_TRUE(harness->runUntil([&] { return shown() != nullptr; }, 1.0f));
        for (int i = 0; i < 10 && shown(); ++i) updateInterface(1.0f);
        EXPECT_EQ(shown(), nullptr) << "played to its end";
    };

    ui().startConversation("brannoc_greeting");
    // Each goal asked for is the current one: an order the story has passed is not given.
    world().progress.questIndex = questIndexByName("q_buy_drill");
    ui().showBanner("banner_quest", "quest_buy_drill", "", 1.0f);
    waitsThrough("the talk");
    ui().talkScreen()->close();
    ASSERT_TRUE(harness->runUntil([&] { return ui().modal() == IngameInterface::Modal::Shop; }, 5.0f));
    waitsThrough("its shop");
    ui().shopScreen()->close();
    ASSERT_TRUE(harness->runUntil([&] { return ui().modal() == IngameInterface::Modal::None; }, 5.0f));
    playsToItsEnd();

    // The opened inventory bar's selected item line stands where the banner does.
    ui().inventory()->selectSlot(0);
    world().progress.questIndex = questIndexByName("q_savings");
    ui().showBanner("banner_quest", "quest_savings", "", 1.0f);
    waitsThrough("the inventory");
    ui().clearInventorySelection();
    playsToItsEnd();

    // A banner up when the miner dies goes under the game-over box and comes up again, from
    // its start, after it.
    world().progress.questIndex = questIndexByName("q_full_pack");
    ui().showBanner("banner_quest", "quest_full_pack", "", 1.0f);
    updateInterface();
    ASSERT_NE(shown(), nullptr);
    ui().showGameOver(0);
    ui().expireBanners();
    for (int i = 0; i < 4; ++i) updateInterface(1.0f);
    EXPECT_EQ(shown(), nullptr);
    ASSERT_EQ(ui().textBanners().waiting().size(), 1u) << "waits under the game over";
    world().levelStarted.fireNoArgs();
    ui().clearBanners();
    updateInterface();
    EXPECT_EQ(ui().gameOverScreen(), nullptr);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(ui().textBanners().shownRequest()->headerTextId, "quest_full_pack");
    EXPECT_EQ(shown()->root().stateIndex(), SwitchMenuItem::Intro);
    playsToItsEnd();
}

// An order that waited (here under the opened inventory) while the miner carried it out is
// not given as a new one: "With the drill, E opens the door over the shaft." must not come
// up inside the hollow. The next goal comes, and a goal reached shows with its "Done!".
TEST_F(IngameInterfaceTest, AnOrderCarriedOutWhileItWaitedIsNotGivenAsOne) {
    const auto shownHeader = [&] {
        const BannerQueue::Request* request = ui().textBanners().shownRequest();
        return request ? request->headerTextId + (request->itemTextId.empty() ? "" : " " + request->itemTextId) : "";
    };
    ui().inventory()->selectSlot(0);
    world().progress.questIndex = questIndexByName("q_glimmer");
    ui().showBanner("banner_quest", "quest_glimmer", "", 1.0f);
    updateInterface(1.0f);
    world().progress.questIndex = questIndexByName("q_back_to_town");
    ui().showBanner("banner_quest", "quest_full_pack", "quest_done", 1.0f);
    ui().showBanner("banner_quest", "quest_back_to_town", "", 1.0f);
    EXPECT_EQ(shownHeader(), "") << "held under the inventory";
    ui().clearInventorySelection();
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 30; ++i) {
        updateInterface();
        const std::string header = shownHeader();
        if (!header.empty() && (seen.empty() || seen.back() != header)) seen.push_back(header);
        if (header.empty() && ui().textBanners().waiting().empty() && !seen.empty()) break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"quest_full_pack quest_done", "quest_back_to_town"}));
}

// The key prompt over the miner is where the World's floating texts must not stand: the
// interface says where it is, in level pixels, while it shows, and nothing once it has gone
// or while the status display is hidden.
TEST_F(IngameInterfaceTest, TheKeyPromptsPlaceIsToldToTheWorldWhileItShows) {
    const ActorObject& miner = *world().player();
    ui().showIndicator("activate", "Enter");
    updateInterface();
    ASSERT_NE(ui().status()->currentIndicator(), nullptr);
    ASSERT_EQ(world().keyPromptAreas.size(), 1u);
    const fpRect area = world().keyPromptAreas.front();
    const Indicator& prompt = *ui().status()->currentIndicator();
    const fpRect icons = prompt.iconBounds();
    const fpVector2 toLevel = world().camera.getTopLeft() - Screen::viewports().front().visibleArea.position();
    EXPECT_LE(area.x, icons.x + toLevel.x);
    EXPECT_GE(area.right(), icons.right() + toLevel.x);
    EXPECT_LE(area.y, prompt.labelTopLeft().y + toLevel.y) << "its label above the keys too";
    EXPECT_GE(area.bottom(), icons.bottom() + toLevel.y);
    EXPECT_LT(area.bottom(), miner.getPosition().y) << "over the miner";
    EXPECT_GT(area.right(), miner.getPosition().x);
    EXPECT_LT(area.x, miner.getPosition().x);

    ui().setHudHidden(true);
    updateInterface();
    EXPECT_TRUE(world().keyPromptAreas.empty()) << "not drawn with the status display hidden";
    ui().setHudHidden(false);
    for (int i = 0; i < 120 && ui().status()->currentIndicator(); ++i) updateInterface();
    EXPECT_TRUE(world().keyPromptAreas.empty()) << "gone with the prompt";
}

// The longest key prompt, the tool's with the key that changes the tool ("Hang a lamp (R /
// Mouse button 5: change the tool)"), stands whole in the view in both languages, at a common
// window and at the smallest, with the miner in the middle of the view and at its sides (where
// the camera stops at a level's end), and at its top (the mine's arrival under the level's top
// edge); so do the two prompts under it of a hatch beside a townsperson, each key with the
// longest of the lines that name what it does.
TEST_F(IngameInterfaceTest, TheKeyPromptsOverTheMinerStandWholeInTheViewWhereverHeIs) {
    // As the shipped controls bind them, where the program's bindings have not.
    const struct {
        const char* button;
        std::vector<const char*> keys;
    } controls[] = {{"use_tool", {"Key.K"}},
                    {"cycle_tool", {"Key.R", "Mouse.Extra2"}},
                    {"activate", {"Key.E"}},
                    {"move_down", {"Key.S", "Key.Down"}}};
    for (const auto& control : controls) {
        std::vector<std::string> bound;
        InputState::global().getBindings(control.button, bound);
        if (bound.empty())
            for (const char* key : control.keys) InputState::global().bind(control.button, key);
    }
    ActorObject& miner = *world().player();
    const struct {
        int width, height;
    } windows[] = {{1280, 720}, {320, 180}};
    for (const auto& window : windows) {
        RenderTarget target(window.width, window.height);
        useTargetAsScreen(target, 640.0f, 360.0f);
        const fpRect view = Screen::viewports().front().visibleArea;
        for (const char* language : {"en", "de"}) {
            ASSERT_TRUE(LocalizationHandler::instance().setLanguage(language));
            for (const fpVector2 place : {fpVector2(12.0f, 200.0f), fpVector2(320.0f, 200.0f), fpVector2(628.0f, 200.0f),
                                          fpVector2(320.0f, 40.0f)}) {
                SCOPED_TRACE(::testing::Message() << language << " at " << window.width << " x " << window.height
                                                  << ", the miner's feet at " << place.x << ", " << place.y
                                                  << " of the view");
                miner.setPosition(world().camera.getTopLeft() + place);
                ui().showIndicator("activate", "prompt_ride_up");
                ui().showIndicator("move_down", "prompt_into_vault");
                ui().status()->showLesson("use_tool", localLine("lesson_tool_lamp"));
                updateInterface();
                const std::shared_ptr<Indicator>& lesson = ui().status()->currentLesson();
                ASSERT_NE(lesson, nullptr);
                ASSERT_NE(lesson->labelMesh(), nullptr);
                EXPECT_NE(lesson->labelMesh()->text.find("R / "), std::string::npos) << lesson->labelMesh()->text;
                int prompts = 0;
                ui().status()->forEachPrompt([&](const Indicator& prompt) {
                    ++prompts;
                    ASSERT_NE(prompt.labelMesh(), nullptr);
                    const fpVector2 at = prompt.labelTopLeft();
                    const fpRect& text = prompt.labelMesh()->bounds;
                    const fpRect icons = prompt.iconBounds();
                    EXPECT_GE(at.x, view.x) << prompt.labelMesh()->text;
                    EXPECT_LE(at.x + text.w, view.right()) << prompt.labelMesh()->text;
                    EXPECT_GE(at.y, view.y) << prompt.labelMesh()->text;
                    EXPECT_GE(icons.x, view.x) << prompt.labelMesh()->text;
                    EXPECT_LE(icons.right(), view.right()) << prompt.labelMesh()->text;
                });
                EXPECT_EQ(prompts, 3);
            }
        }
    }
    ASSERT_TRUE(LocalizationHandler::instance().setLanguage("en"));
}

TEST_F(IngameInterfaceTest, AHiddenHudHidesOnlyItselfAndANewLevelShowsItAgain) {
    RenderTarget target(640, 360);
    useTargetAsScreen(target);
    ui().showBanner("banner_quest", "found_secret_header", "found_secret", 100.0f);
    updateInterface(1.0f);
    updateInterface(1.0f);
    const auto drawn = [&] { return drawnInto(target); };
    const auto lit = [](const std::vector<test::Pixel>& pixels) {
        int count = 0;
        for (const test::Pixel& pixel : pixels) count += pixel.r + pixel.g + pixel.b > 0 ? 1 : 0;
        return count;
    };
    const std::vector<test::Pixel> withHud = drawn();
    ui().setHudHidden(true);
    const std::vector<test::Pixel> withoutHud = drawn();
    EXPECT_GT(lit(withoutHud), 1000) << "the banner still draws";
    EXPECT_GT(lit(withHud), lit(withoutHud) + 1000) << "the status display does not";

    world().levelReady.fireNoArgs();
    EXPECT_FALSE(ui().hudHidden());
}

// The pause menu covers the play from its first frame: the key prompts over the miner and
// the fight's strength line, which the menu's goal stands over, go as it opens rather than
// fading out through it, and its slate stands whole while its buttons fade in. Each place
// shows in the menu's first frame what it shows once the menu has settled.
TEST_F(IngameInterfaceTest, ThePauseMenuCoversThePromptsAndTheFightsLineFromItsFirstFrame) {
    RenderTarget target(640, 360);
    useTargetAsScreen(target);
    const ActorObject* sentinel = world().spawnActor("vault_sentinel", {440.0f, 348.0f}, {1.0f, 0.0f});
    ASSERT_NE(sentinel, nullptr);
    world().bossId = sentinel->id();
    for (const auto& [button, key] : {std::pair{"activate", "Key.E"}, std::pair{"jump", "Key.Space"}}) {
        std::vector<std::string> bound;
        InputState::global().getBindings(button, bound);
        if (bound.empty()) InputState::global().bind(button, key);
    }
    // Beside the menu's slate, where nothing of the menu fades in (in the fight the prompts
    // stand under the miner's feet); the test's own lesson the only one, not the strike's,
    // whose words, with the sentinel in view, reach under the slate.
    world().player()->setPosition(world().camera.getTopLeft() + fpVector2(60.0f, 250.0f));
    SettingsHandler::instance().setValue(KeyLessons::LearntSetting, SettingValue(std::numeric_limits<std::int32_t>::max()));
    const auto drawn = [&] { return drawnInto(target); };
    for (int step = 0; step < 30; ++step) {
        ui().showIndicator("activate", "Enter");
        ui().status()->showLesson("jump", "Jump");
        updateInterface();
    }
    ASSERT_TRUE(ui().status()->currentIndicator() && ui().status()->currentLesson());
    fpRect prompts = ui().status()->currentIndicator()->iconBounds();
    for (const std::shared_ptr<Indicator>* prompt : {&ui().status()->currentIndicator(), &ui().status()->currentLesson()}) {
        const Indicator& shown = **prompt;
        prompts.unite(shown.iconBounds());
        const fpVector2 label = shown.labelTopLeft();
        prompts.unite(fpRect(label.x, label.y, shown.labelMesh()->bounds.w, shown.labelMesh()->bounds.h));
    }
    const std::vector<test::Pixel> playing = drawn();

    ASSERT_TRUE(ui().openPause());
    updateInterface();
    const std::vector<test::Pixel> first = drawn();
    for (int step = 0; step < 60; ++step) updateInterface();
    const std::vector<test::Pixel> settled = drawn();

    const auto pixelsIn = [](const std::vector<test::Pixel>& frame, const fpRect& box) {
        std::vector<test::Pixel> pixels;
        for (int y = int(box.y); y < int(box.bottom()); ++y)
            for (int x = int(box.x); x < int(box.right()); ++x) pixels.push_back(frame[std::size_t((359 - y) * 640 + x)]);
        return pixels;
    };
    const auto same = [](const test::Pixel& a, const test::Pixel& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // Where the play showed something, the menu's frames show only its dimming: one colour.
    struct Place {
        const char* what;
        fpRect box;  // view units, y down
    };
    const Place covered[] = {{"the key prompts", prompts},
                             {"the fight's strength line, above the goal's plate", {240.0f, 2.0f, 160.0f, 9.0f}}};
    for (const Place& place : covered) {
        int lit = 0;
        for (const test::Pixel& pixel : pixelsIn(playing, place.box)) lit += pixel.r + pixel.g + pixel.b > 0 ? 1 : 0;
        EXPECT_GT(lit, 20) << place.what << " show in play";
        for (const auto* frame : {&first, &settled}) {
            const std::vector<test::Pixel> pixels = pixelsIn(*frame, place.box);
            const auto other = std::find_if(pixels.begin(), pixels.end(),
                                            [&](const test::Pixel& pixel) { return !same(pixel, pixels.front()); });
            EXPECT_TRUE(other == pixels.end()) << place.what << " show in the menu's "
                                               << (frame == &first ? "first" : "settled") << " frame";
        }
    }
    SettingsHandler::instance().setValue(KeyLessons::LearntSetting, SettingValue(0));
    // The slate under the buttons is whole in the first frame.
    const fpRect slate(200.0f, 262.0f, 240.0f, 20.0f);
    const std::vector<test::Pixel> firstSlate = pixelsIn(first, slate), settledSlate = pixelsIn(settled, slate);
    EXPECT_TRUE(std::equal(firstSlate.begin(), firstSlate.end(), settledSlate.begin(), same))
        << "the slate shows through in the menu's first frame";
}

TEST_F(IngameInterfaceTest, ASelectedSlotPausesAndBlursTheWorld) {
    ASSERT_NE(ui().inventory(), nullptr);
    ui().inventory()->selectSlot(0);
    harness->runSteps(1);
    EXPECT_TRUE(ui().inventorySlotSelected());
    EXPECT_TRUE(harness->game().isPaused());
    EXPECT_TRUE(world().screenOpen);
    EXPECT_NE(ui().getWidgetPosition("orbs"), fpVector2(0.0f, 0.0f)) << "gains fly to the bar's counters";

    ui().clearInventorySelection();
    harness->runSteps(1);
    EXPECT_FALSE(harness->game().isPaused());
    EXPECT_FALSE(world().screenOpen);
}

TEST_F(IngameInterfaceTest, TheGameOverScreenTakesInputFirstAndGoesAtTheUpdateAfterALevelStart) {
    EventList<>& closed = ui().showGameOver(25);
    ASSERT_NE(ui().gameOverScreen(), nullptr);
    EXPECT_EQ(&closed, &ui().gameOverScreen()->closedEvent);
    tap("pause");
    EXPECT_EQ(ui().modal(), IngameInterface::Modal::None) << "the game-over screen took the pause";
    ASSERT_TRUE(harness->runUntil([&] { return ui().gameOverBanner() != nullptr; }, 2.0f))
        << "the screen has its banner shown";

    world().levelStarted.fireNoArgs();
    EXPECT_NE(ui().gameOverScreen(), nullptr) << "a level start on the worker only takes note";
    updateInterface();
    EXPECT_EQ(ui().gameOverScreen(), nullptr);
}

// The banner's "Return Continue" and the box's continue button are two ways on: the box
// comes on the first accept, and the prompt goes with it; the second accept still closes.
TEST_F(IngameInterfaceTest, TheGameOverBoxTakesThePlaceOfTheBannersKeyPrompt) {
    ui().showGameOver(23);
    ASSERT_TRUE(harness->runUntil([&] { return ui().gameOverBanner() != nullptr; }, 2.0f));
    const BannerUI& banner = *ui().gameOverBanner();
    const AbstractMenuItem* prompt = banner.root().findItem(GameOverBannerUI::PromptItem);
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->visible());
    tap("menu_accept");
    ASSERT_TRUE(ui().gameOverScreen()->boxShown());
    EXPECT_FALSE(prompt->visible());
    EXPECT_FALSE(ui().gameOverScreen()->closing()) << "the first accept only shows the box";
    harness->runSteps(60);
    EXPECT_FALSE(prompt->visible()) << "the banner's animation brought it back";
    tap("menu_accept");
    EXPECT_TRUE(ui().gameOverScreen()->closing());
}

TEST_F(IngameInterfaceTest, TheMainMenuAnswerOfThePauseMenuLeavesTheGame) {
    tap("pause");
    ASSERT_EQ(ui().modal(), IngameInterface::Modal::Pause);
    harness->runSteps(60);
    tap("menu_up");
    tap("menu_accept");
    ASSERT_NE(ui().pauseScreen()->confirmation(), nullptr);
    // The question takes accept once its intro has ended.
    harness->runSteps(60);
    tap("menu_left");
    tap("menu_accept");
    EXPECT_TRUE(harness->runUntil([&] { return harness->left(); }, 3.0f)) << "faded out and left";
}

// The Game made, building its levels and destroyed on a worker thread as in the program: the
// thread sanitizer's run of this test finds the interface's hand-overs clean.
class IngameInterfaceThreads : public test::IngameInterfaceFixture {};

TEST_F(IngameInterfaceThreads, LevelsBuiltOnTheWorkerLeaveTheScreensToTheMainThread) {
    start(true);
    IngameInterface& face = ui();
    ASSERT_TRUE(face.screensReady());
    face.showBanner("banner_quest", "found_secret_header", "found_secret", 100.0f);
    face.showGameOver(10);
    for (const char* level : {"mine1", "shalebury"}) {
        harness->simulator().requestLevel(level, Simulator::StartEntry, fpVector2());
        ASSERT_TRUE(harness->runUntilSettled(1000000)) << level;
        harness->runSteps(2);
        EXPECT_EQ(world().level->name, level);
        EXPECT_EQ(face.gameOverScreen(), nullptr) << "gone at the update after the level start";
    }
    face.startConversation("crake_intro");
    tap("pause");
    harness->runSteps(5);
    EXPECT_EQ(face.modal(), IngameInterface::Modal::Conversation);
}

// The saved notice is drawn over everything; over the pause menu it would cover the
// buttons. It waits, unaged and unseen, until the menu has gone, then shows its whole time.
TEST_F(IngameInterfaceTest, TheSavedNoticeWaitsWhileThePauseMenuIsOpenThenShowsWhole) {
    ui().showSavedGameNotice();
    tap("pause");
    ASSERT_EQ(ui().modal(), IngameInterface::Modal::Pause);
    for (int i = 0; i < 3; ++i) updateInterface(1.0f);
    ScreenMessages& messages = *ui().messages();
    EXPECT_TRUE(messages.noticesHeld());
    ASSERT_EQ(messages.messages().size(), 1u);
    const float agedBeforeThePause = messages.messages()[0].age;
    EXPECT_LT(agedBeforeThePause, 0.1f);

    tap("pause");
    ASSERT_TRUE(harness->runUntil([&] { return ui().modal() == IngameInterface::Modal::None; }, 5.0f));
    updateInterface();
    EXPECT_FALSE(messages.noticesHeld());
    ASSERT_EQ(messages.messages().size(), 1u) << "shown once the menu went";
    updateInterface(ScreenMessage::LifeTime);
    EXPECT_TRUE(messages.messages().empty());
}

// Where the key prompts over the miner stand, in the viewport's units, each its label over
// its keys; and the miner.
std::vector<fpRect> promptsAndMiner(IngameInterface& face, const World& world) {
    std::vector<fpRect> places;
    face.status()->forEachPrompt([&](const Indicator& prompt) {
        fpRect place = prompt.iconBounds();
        if (prompt.labelMesh()) {
            const fpVector2 at = prompt.labelTopLeft();
            place.unite(fpRect(at.x, at.y, prompt.labelMesh()->bounds.w, prompt.labelMesh()->bounds.h));
        }
        places.push_back(place);
    });
    const fpRect body = world.player()->physicalObject.getBounds();
    const fpVector2 toScreen = Screen::viewports().front().visibleArea.position() - world.camera.getTopLeft();
    places.push_back(fpRect(body.x + toScreen.x, body.y + toScreen.y, body.w, body.h));
    return places;
}

bool overlapping(const fpRect& a, const fpRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// "Progress saved." stands at the top, between the status display's bars, in both
// languages: the view centres on the miner, and at its middle the notice stood over him,
// over the key cap of the save stone he had just pressed, or over whom he talked to. In the
// sentinel's fight it stands under the fight's strength.
TEST_F(IngameInterfaceTest, TheSavedNoticeStandsBetweenTheBarsClearOfTheMinerHisPromptsAndTheFight) {
    RenderTarget target(640, 360);
    useTargetAsScreen(target);
    for (const auto& [button, key] : {std::pair{"activate", "Key.E"}, std::pair{"jump", "Key.Space"}}) {
        std::vector<std::string> bound;
        InputState::global().getBindings(button, bound);
        if (bound.empty()) InputState::global().bind(button, key);
    }
    ScreenMessages& messages = *ui().messages();
    const fpRect between = ui().status()->betweenTheBars();
    const fpRect view = Screen::viewports().front().visibleArea;
    ASSERT_GT(between.x, view.x + 60.0f) << "right of the health bar";
    ASSERT_LT(between.right(), view.right() - 40.0f) << "left of the lamp's bar";
    const auto noticeShown = [&] {
        ui().showSavedGameNotice();
        updateInterface();
        EXPECT_EQ(messages.messages().size(), 1u);
        const fpRect words = messages.messages().back().text->bounds;
        updateInterface(ScreenMessage::LifeTime);
        return words;
    };
    for (const char* language : {"en", "de"}) {
        ASSERT_TRUE(LocalizationHandler::instance().setLanguage(language));
        // In the middle of the view, and high in it as at the mine's arrival.
        for (const float feet : {200.0f, 120.0f}) {
            SCOPED_TRACE(::testing::Message() << language << ", the miner's feet " << feet << " down the view");
            world().player()->setPosition(world().camera.getTopLeft() + fpVector2(320.0f, feet));
            for (int step = 0; step < 12; ++step) {
                ui().showIndicator("activate", "prompt_save");
                ui().status()->showLesson("jump", "Jump");
                updateInterface();
            }
            const fpRect words = noticeShown();
            EXPECT_EQ(messages.messages().size(), 0u);
            EXPECT_GE(words.x, between.x);
            EXPECT_LE(words.right(), between.right());
            EXPECT_GE(words.y, view.y);
            for (const fpRect& place : promptsAndMiner(ui(), world()))
                EXPECT_FALSE(overlapping(words, place)) << "over " << place.x << ", " << place.y;
        }
    }
    ASSERT_TRUE(LocalizationHandler::instance().setLanguage("en"));

    const ActorObject* sentinel = world().spawnActor("vault_sentinel", {440.0f, 348.0f}, {1.0f, 0.0f});
    ASSERT_NE(sentinel, nullptr);
    world().bossId = sentinel->id();
    updateInterface();
    ASSERT_TRUE(ui().fight() && ui().fight()->shown());
    EXPECT_GE(noticeShown().y, ui().fight()->coveredBottom()) << "under the fight's strength";
}

// In the sentinel's fight a lesson stands under the miner's feet and the goal's banner at the
// view's top, off it: the notice that the game was saved stands under the banner, whether the
// banner came before it or after it, and back at the top once the banner has gone. (The
// vault's arrival drew "Progress saved." across the goal's banner.)
TEST_F(IngameInterfaceTest, TheSavedNoticeStandsUnderABannerAtTheTop) {
    RenderTarget target(640, 360);
    useTargetAsScreen(target);
    std::vector<std::string> bound;
    InputState::global().getBindings("jump", bound);
    if (bound.empty()) InputState::global().bind("jump", "Key.Space");
    const ActorObject* sentinel = world().spawnActor("vault_sentinel", {440.0f, 348.0f}, {1.0f, 0.0f});
    ASSERT_NE(sentinel, nullptr);
    world().bossId = sentinel->id();
    world().player()->setPosition(world().camera.getTopLeft() + fpVector2(320.0f, 330.0f));
    ScreenMessages& messages = *ui().messages();
    const auto play = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            ui().status()->showLesson("jump", "Jump");
            updateInterface();
        }
    };
    const auto noticePlace = [&] {
        const ScreenMessage& notice = messages.messages().back();
        fpRect place = notice.text->bounds;
        place.y += messages.drawnOffset(notice);
        return place;
    };
    for (const bool bannerFirst : {true, false}) {
        SCOPED_TRACE(bannerFirst ? "the banner first" : "the notice first");
        play(12);
        ASSERT_TRUE(ui().fight() && ui().fight()->shown());
        if (!bannerFirst) ui().showSavedGameNotice();
        ui().showBanner("banner_quest", "found_secret_header", "found_secret", 3.0f);
        play(60);
        const TextBannerUI* banner = ui().textBanners().shown();
        ASSERT_TRUE(banner);
        const fpRect bannerPlace = banner->layoutSprite().computeBounds();
        ASSERT_LT(bannerPlace.y, 90.0f) << "the banner stands at the view's top";
        if (bannerFirst) ui().showSavedGameNotice();
        play(1);
        ASSERT_FALSE(messages.messages().empty());
        const fpRect words = noticePlace();
        EXPECT_GE(words.y, bannerPlace.bottom()) << "under the banner";
        EXPECT_GE(words.y, ui().fight()->coveredBottom()) << "under the fight's strength";
        updateInterface(ScreenMessage::LifeTime);
        ASSERT_TRUE(messages.messages().empty());
        while (ui().textBanners().shown()) play(1);
    }
    ui().showSavedGameNotice();
    play(1);
    EXPECT_LT(noticePlace().y, 90.0f) << "back at the top once no banner stands there";
}

// On the town's hatch beside Brannoc two caps stand over the miner and the drill's lesson
// under his feet (no room above): the goal's banner finds no place clear of them. The
// lesson waits faded under the banner, every other prompt stays clear of it, and the
// lesson shows again once the banner has gone. (The lesson stood under the banner.)
TEST_F(IngameInterfaceTest, ALessonTheBannerCannotStandClearOfWaitsUnderItUntilItGoes) {
    RenderTarget target(640, 360);
    useTargetAsScreen(target);
    for (const auto& [button, key] : {std::pair{"activate", "Key.E"}, std::pair{"move_down", "Key.S"},
                                      std::pair{"weapon_2", "Key.2"}}) {
        std::vector<std::string> bound;
        InputState::global().getBindings(button, bound);
        if (bound.empty()) InputState::global().bind(button, key);
    }
    world().player()->setPosition(world().camera.getTopLeft() + fpVector2(320.0f, 200.0f));
    const auto ask = [&] {
        ui().showIndicator("activate", "prompt_talk");
        ui().showIndicator("move_down", "prompt_into_mine");
        ui().status()->showLesson("weapon_2", "Choose the drill");
        updateInterface();
    };
    for (int step = 0; step < 12; ++step) ask();
    ASSERT_TRUE(ui().status()->currentLesson());
    ASSERT_FLOAT_EQ(ui().status()->currentLesson()->alpha, 1.0f);
    ui().showBanner("banner_quest", "found_secret_header", "found_secret", 3.0f);
    int idleSteps = 0;
    int lessonUnderIt = 0;
    for (int step = 0; step < 60 * 20 && (ui().textBanners().shown() || !ui().textBanners().waiting().empty());
         ++step) {
        ask();
        if (!ui().textBanners().shown()) continue;
        const TextBannerUI& banner = *ui().textBanners().shown();
        if (banner.root().stateIndex() != SwitchMenuItem::Idle) continue;
        ++idleSteps;
        const fpRect place = banner.layoutSprite().computeBounds();
        const std::vector<fpRect> places = promptsAndMiner(ui(), world());
        const Indicator& lesson = *ui().status()->currentLesson();
        if (overlapping(place, places[2])) ++lessonUnderIt;
        int prompt = 0;
        ui().status()->forEachPrompt([&](const Indicator& shown) {
            const fpRect& at = places[std::size_t(prompt++)];
            if (idleSteps > 12 && shown.alpha > 0.0f) {
                EXPECT_FALSE(overlapping(place, at)) << "a prompt seen under the banner at step " << step;
            }
        });
        EXPECT_EQ(&lesson, ui().status()->currentLesson().get());
    }
    EXPECT_GT(idleSteps, 60);
    EXPECT_GT(lessonUnderIt, 0) << "the lesson stood where the banner stands";
    for (int step = 0; step < 30; ++step) ask();
    EXPECT_FLOAT_EQ(ui().status()->currentLesson()->alpha, 1.0f) << "back once the banner has gone";
}

// The notice of a claim whose save was lost stays until the player presses on; the press
// still plays (a jump is a jump).
TEST_F(IngameInterfaceTest, TheLostSaveNoticeStaysUntilAPressPutsItAway) {
    ui().showSaveLost();
    ScreenMessages& messages = *ui().messages();
    updateInterface(ScreenMessage::LifeTime * 4.0f);
    ASSERT_EQ(messages.messages().size(), 1u) << "gone unread";
    tap("menu_any");
    updateInterface(ScreenMessage::LifeTime);
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
} // namespace zor
