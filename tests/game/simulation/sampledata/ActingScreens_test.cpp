// The stand-in of the in-game screens the scenarios play with, over the sample data: it
// answers as the talk box, the shop and the game-over screen do, and only to a player's
// presses.

#include "game/simulation/Game.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/ItemCountMap.h"

#include "tests/support/game/ActingUserInterface.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ScreenPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zor::test {
namespace {

constexpr int StepsPerSecond = 60;

class ActingScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options(1, "shalebury");
        options.sampleData = true;
        options.actingScreens = true;
        harness = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(harness->runUntilSettled(600));
        player = std::make_unique<ScreenPlayer>(*harness);
        World& world = harness->world();
        connections.push_back(world.conversationEnded.connect(
            this, [](ActingScreensTest* test, const ConversationDefinition*) { test->events.push_back("ended"); }));
        connections.push_back(world.itemGained.connect(
            this, [](ActingScreensTest* test, std::string item) { test->events.push_back("gained " + item); }));
        connections.push_back(
            world.saveRequested.connect(this, [](ActingScreensTest* test) { test->events.push_back("save"); }));
    }

    ActingUserInterface& screens() { return player->screens(); }
    World& world() { return harness->world(); }
    bool held() { return (world().player()->busyFlags & BusyFlag::Screen) != 0; }
    void wait(float seconds) { harness->runSteps(int(seconds * StepsPerSecond)); }
    void openShopOf(const std::string& conversation) {
        screens().startConversation(conversation);
        ASSERT_TRUE(player->readThrough());
        ASSERT_TRUE(harness->runUntil([&] { return screens().shop() != nullptr; }, 0.1f));
    }
    std::int32_t rowOf(const std::string& item) {
        const auto& items = screens().shop()->items();
        for (std::size_t row = 0; row < items.size(); ++row)
            if (items[row]->getItemName() == item) return std::int32_t(row);
        return -1;
    }

    void TearDown() override { connections.clear(); }

    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScreenPlayer> player;
    std::vector<EventConnection> connections;
    std::vector<std::string> events;
};

TEST_F(ActingScreensTest, ATalkRunsAsTheTalkBoxAndEndsOnlyByPresses) {
    screens().startConversation("crake_intro");
    // Left alone, the talk stays: its line shows whole, the player is held, the world blurred.
    wait(30.0f);
    EXPECT_TRUE(screens().conversationOpen());
    EXPECT_TRUE(screens().lineRevealed());
    EXPECT_EQ(screens().currentLine(), 0);
    EXPECT_TRUE(held());
    EXPECT_TRUE(world().screenOpen);
    EXPECT_TRUE(events.empty());

    // The next line waits on its reveal: the first accept shows it whole, the second ends it.
    player->tap("menu_accept");
    EXPECT_EQ(screens().currentLine(), 1);
    EXPECT_FALSE(screens().lineRevealed());
    player->tap("menu_accept");
    EXPECT_TRUE(screens().lineRevealed());
    EXPECT_TRUE(screens().conversationOpen());
    player->tap("menu_accept");
    // The box leaves, then the game hears of the end.
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(harness->runUntil([&] { return !events.empty(); }, 0.5f));
    EXPECT_EQ(events, std::vector<std::string>{"ended"});
    EXPECT_FALSE(screens().conversationOpen());
    EXPECT_FALSE(held());
    EXPECT_FALSE(world().screenOpen);
}

TEST_F(ActingScreensTest, OneSkipEndsATalkAndLeavesTheShopItLeadsTo) {
    for (const char* talk : {"crake_intro", "brannoc_greeting"}) {
        SCOPED_TRACE(talk);
        events.clear();
        screens().startConversation(talk);
        wait(0.5f);
        player->tap("menu_skip");
        EXPECT_TRUE(screens().conversationOpen()) << "the box fades out first";
        ASSERT_TRUE(harness->runUntil([&] { return !events.empty(); }, 1.0f));
        EXPECT_EQ(events, std::vector<std::string>{"ended"});
        EXPECT_FALSE(screens().conversationOpen());
        EXPECT_FALSE(screens().shopOpen());
        wait(0.5f);
        EXPECT_EQ(screens().shop(), nullptr) << "no shop follows a skipped talk";
        EXPECT_FALSE(held());
    }
}

TEST_F(ActingScreensTest, TheShopSellsThroughItsCounterInTheScreensOrderAndSavesWhenLeft) {
    world().progress.cash = 30;
    openShopOf("brannoc_greeting");
    EXPECT_EQ(events, std::vector<std::string>{"ended"}) << "the shop opens before the game hears of the end";
    EXPECT_TRUE(held());
    EXPECT_TRUE(world().screenOpen);
    events.clear();

    // An accept while the shop fades in was made for the talk before it: dropped.
    ASSERT_FALSE(screens().shopShown());
    player->tap("menu_accept");
    EXPECT_FALSE(screens().lastAnswer().has_value());
    // Too expensive: refused, nothing paid.
    EXPECT_EQ(player->buy("pickaxe_pre"), ShopSales::Answer::TooExpensive);
    EXPECT_EQ(world().progress.cash, 30);
    // The question starts on "Yes" and drops an accept while it fades in; "No" buys nothing,
    // and is given once it has faded out.
    world().progress.cash = 100;
    const std::int32_t row = rowOf("pickaxe_pre");
    ASSERT_EQ(screens().selectedRow(), row);
    player->tap("menu_accept");
    ASSERT_TRUE(screens().questionOpen());
    player->tap("menu_accept");
    EXPECT_TRUE(screens().questionOpen());
    EXPECT_EQ(world().progress.cash, 100);
    player->tap("menu_right");
    ASSERT_TRUE(harness->runUntil([&] { return screens().questionShown(); }, 1.0f));
    player->tap("menu_accept");
    EXPECT_TRUE(screens().questionOpen());
    ASSERT_TRUE(harness->runUntil([&] { return !screens().questionOpen(); }, 1.0f));
    EXPECT_EQ(world().progress.cash, 100);
    // "Yes" buys; a second purchase of the one tier is refused as full.
    EXPECT_EQ(player->buy("pickaxe_pre"), ShopSales::Answer::Ask);
    EXPECT_EQ(world().progress.cash, 60);
    EXPECT_EQ(itemCount("pickaxe_pre", world().progress.items), 1);
    EXPECT_EQ(player->buy("pickaxe_pre"), ShopSales::Answer::Full);
    EXPECT_EQ(world().progress.cash, 60);
    EXPECT_EQ(screens().cashSpent(), 40);
    EXPECT_EQ(events, std::vector<std::string>{"gained pickaxe_pre"});

    // The save is asked for once the shop has faded out, and the player goes free with it.
    player->tap("menu_cancel");
    EXPECT_TRUE(screens().shopOpen());
    EXPECT_TRUE(held());
    EXPECT_EQ(events, std::vector<std::string>{"gained pickaxe_pre"});
    ASSERT_TRUE(harness->runUntil([&] { return !screens().shopOpen(); }, 1.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"gained pickaxe_pre", "save"}));
    EXPECT_FALSE(held());
    EXPECT_TRUE(world().screenOpen) << "behind the shop until the update after it closed";
    harness->runSteps(1);
    EXPECT_FALSE(world().screenOpen);
}

TEST_F(ActingScreensTest, AConsumableIsAskedForAsAnUpgradeAndALeftShopWithoutAPurchaseSavesNothing) {
    ActorObject& miner = *world().player();
    miner.hitPoints = 1.0f;
    world().progress.cash = 3;
    openShopOf("wenna_chat");
    events.clear();
    EXPECT_EQ(player->buy("hp"), ShopSales::Answer::Ask) << "health is asked for too";
    EXPECT_EQ(world().progress.cash, 0);
    EXPECT_GT(miner.hitPoints, 1.0f);
    ASSERT_TRUE(player->leaveShop());
    EXPECT_EQ(events, (std::vector<std::string>{"gained hp", "save"}));

    events.clear();
    openShopOf("wenna_chat");
    events.clear();
    ASSERT_TRUE(player->leaveShop());
    EXPECT_TRUE(events.empty());
}

TEST_F(ActingScreensTest, TheGameOverScreenTakesPressesAsTheProgramsScreen) {
    int closed = 0;
    EventConnection closing = screens().showGameOver(10).connect(&closed, [](int* count) { ++*count; });
    // (press time, box shown after it, closed after it)
    const struct {
        float at;
        bool boxShown;
        bool closed;
    } presses[] = {{0.5f, false, false}, {0.9f, true, false}, {1.2f, true, false}, {1.6f, true, true}};
    float now = 0.0f;
    for (const auto& press : presses) {
        SCOPED_TRACE(press.at);
        wait(press.at - now);
        harness->press("menu_accept");
        harness->runSteps(1);
        harness->release("menu_accept");
        now = press.at + 1.0f / StepsPerSecond;
        EXPECT_EQ(screens().gameOverBoxShown(), press.boxShown);
        EXPECT_EQ(closed, press.closed ? 1 : 0) << "the closed list fires in the update after the press";
    }
    wait(1.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(ActingScreensTest, ThePauseMenuHoldsTheGameUntilClosed) {
    player->tap("pause");
    ASSERT_TRUE(harness->game().isPaused());
    const std::int32_t step = world().stepCounter;
    wait(1.0f);
    EXPECT_EQ(world().stepCounter, step);
    player->tap("pause");
    EXPECT_FALSE(harness->game().isPaused());
    wait(0.1f);
    EXPECT_GT(world().stepCounter, step);
}

// Self destruction, as the pause menu offers it: passed over in the town, asked for below it
// with "No" first, and only "Yes" asks the World for the death, with the menu closed.
TEST_F(ActingScreensTest, ThePauseMenuGivesTheMinerUpBelowTheTownOnlyOnYes) {
    for (const char* level : {"shalebury", "mine1"}) {
        SCOPED_TRACE(level);
        HarnessOptions options(1, level);
        options.sampleData = true;
        options.actingScreens = true;
        connections.clear();
        player.reset();
        harness = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(harness->runUntilSettled(600));
        player = std::make_unique<ScreenPlayer>(*harness);
        int requests = 0;
        EventConnection asked = world().suicideRequested.connect(&requests, [](int* count) { ++*count; });
        const bool below = std::string(level) != "shalebury";
        player->tap("pause");
        player->tap("menu_down");
        player->tap("menu_down");
        ASSERT_EQ(screens().pauseButton(),
                  below ? ActingUserInterface::PauseSelfDestruct : ActingUserInterface::PauseMainMenu);
        if (!below) {
            player->tap("menu_accept");
            wait(1.0f);
            EXPECT_FALSE(screens().pauseQuestionShown());
            EXPECT_EQ(requests, 0);
            continue;
        }
        // Accepted at once, the question starts on "No": the miner lives and the menu stays.
        player->tap("menu_accept");
        ASSERT_TRUE(harness->runUntil([&] { return screens().pauseQuestionShown(); }, 1.0f));
        player->tap("menu_accept");
        wait(1.0f);
        EXPECT_EQ(requests, 0);
        EXPECT_TRUE(screens().pauseScreenOpen());
        player->tap("menu_accept");
        ASSERT_TRUE(harness->runUntil([&] { return screens().pauseQuestionShown(); }, 1.0f));
        player->tap("menu_left");
        player->tap("menu_accept");
        ASSERT_TRUE(harness->runUntil([&] { return requests > 0; }, 1.0f));
        EXPECT_EQ(requests, 1);
        EXPECT_FALSE(screens().pauseScreenOpen());
    }
}

TEST_F(ActingScreensTest, ASelectedInventorySlotHoldsTheGameAndAsksToDiscardItsStack) {
    ASSERT_EQ(world().progress.inventory.add("ore_00", 1), 0);
    std::vector<std::int32_t> discarded;
    EventConnection discarding = world().discardRequested.connect(
        &discarded, [](std::vector<std::int32_t>* slots, std::int32_t slot) { slots->push_back(slot); });
    player->tap("inventory");
    ASSERT_TRUE(harness->game().isPaused());
    const std::int32_t step = world().stepCounter;
    player->tap("discard");
    EXPECT_EQ(discarded, std::vector<std::int32_t>{0});
    EXPECT_EQ(world().stepCounter, step);
    // An empty slot closes the selection instead.
    player->tap("menu_right");
    player->tap("discard");
    EXPECT_EQ(discarded, std::vector<std::int32_t>{0});
    EXPECT_FALSE(harness->game().isPaused());
    // Opened again on the slot left last, and closed by "pause" without opening the pause menu.
    player->tap("inventory");
    ASSERT_TRUE(harness->game().isPaused());
    player->tap("pause");
    EXPECT_FALSE(harness->game().isPaused());
}

} // namespace
} // namespace zor::test
