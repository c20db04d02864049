// The shop screen on the sample layouts with small shops of the tests' own: its rows and
// page dots, keys, refusals, purchases after their question, floating money changes, the
// new-goods hint and closing.

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Framework/menu/AccordionMenuItem.h"
#include "Framework/store/AchievementStore.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "game/ui/ingame/UpperTalkUI.h"
#include "game/ui/shop/BuyUI.h"
#include "game/ui/shop/CommonBuyUIEntry.h"
#include "game/ui/shop/ValueCounterLabel.h"
#include "tests/game/ui/shop/ShopFixture.h"

namespace zor::test {
namespace {

class BuyUITest : public ShopFixture {
protected:
    BuyUITest() {
        for (const char* name : {"menu_up:Key.Up", "menu_down:Key.Down", "menu_left:Key.Left", "menu_right:Key.Right"}) {
            const std::string binding(name);
            input.bind(binding.substr(0, binding.find(':')), binding.substr(binding.find(':') + 1));
        }
        listen(world);
    }

    void listen(World& target) {
        connections.push_back(target.itemGained.connect(&events, [](std::vector<std::string>* out, const std::string& name) {
            out->push_back("gained " + name);
        }));
        connections.push_back(target.saveRequested.connect(&events, [](std::vector<std::string>* out) {
            out->push_back("save");
        }));
    }

    // Opened and past its intro, from when accept counts.
    std::unique_ptr<BuyUI> open(const std::string& shop, World* target = nullptr) {
        auto screen = openPlaying(shop, target);
        if (screen) run(*screen, IntroTime);
        return screen;
    }
    // Opened, its intro just started.
    std::unique_ptr<BuyUI> openPlaying(const std::string& shop, World* target = nullptr) {
        auto screen = BuyUI::open(shop, target ? *target : world, *components, *ui, messages);
        if (screen) {
            connections.push_back(screen->closedEvent.connect(&events, [](std::vector<std::string>* out) {
                out->push_back("closed");
            }));
        }
        return screen;
    }
    bool key(BuyUI& screen, const char* name) {
        return press(name, [&](InputState& state) { return screen.handleInput(state); });
    }
    static std::vector<std::string> names(const BuyUI& screen) {
        std::vector<std::string> out;
        for (const CommonBuyUIEntry* entry : screen.entries()) out.push_back(entry->getItemName());
        return out;
    }
    static std::string question(const BuyUI& screen) {
        const auto* label = screen.confirmation()->root().findItemOf<LabelMenuItem>("label_question");
        return label && label->textMesh() ? label->textMesh()->text : std::string("<no label>");
    }
    static bool spoke(const BuyUI& screen, const std::string& lineId) {
        const LabelMenuItem* box = screen.talkBox().textBox();
        return box && box->textMesh() && box->textMesh()->text.find(localLine(lineId)) != std::string::npos;
    }
    // Selects the row and presses accept; a question it asks is run past its intro.
    void accept(BuyUI& screen, int row) {
        screen.accordion().select(row);
        key(screen, "Key.Return");
        if (screen.confirmation()) run(screen, IntroTime);
    }
    // Selects the row, asks for it and answers the question "Yes".
    void buy(BuyUI& screen, int row) {
        accept(screen, row);
        ASSERT_NE(screen.confirmation(), nullptr) << "row " << row << " was not asked for";
        key(screen, "Key.Return");
        run(screen, IntroTime);
    }
    // Presses accept in every step while the screen's intro plays, as a player hurrying
    // the talk before it does; the steps it took.
    int hurry(BuyUI& screen, const AbstractMenu& playing) {
        int steps = 0;
        for (; playing.root().stateIndex() == SwitchMenuItem::Intro && steps < 600; ++steps) {
            key(screen, "Key.Return");
            run(screen, 1.0f / 60.0f);
        }
        return steps;
    }

    // Longer than the intros of the shop and of its question.
    static constexpr float IntroTime = 0.5f;

    // The floating texts shown, with their styles.
    std::vector<std::pair<std::string, int>> floats() const {
        std::vector<std::pair<std::string, int>> out;
        for (const ScreenMessage& message : messages.messages()) out.emplace_back(message.text->text, message.style);
        return out;
    }

    ScreenMessages messages{*components, [] { return nullptr; }};
    std::vector<std::string> events;
    std::vector<EventConnection> connections;
};

TEST_F(BuyUITest, AnUnknownShopOpensNothingWithOneWarning) {
    warnings.clear();
    EXPECT_EQ(open("no_such_shop"), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no_such_shop"), std::string::npos);
}

TEST_F(BuyUITest, RowsFollowTheShopAndDotsShowOnlyForSeveralPages) {
    auto one = open("test_one");
    EXPECT_EQ(names(*one), (std::vector<std::string>{"test_tiers", "test_first"}))
        << "the hidden and the too high upgrades are left out, a group is one row";
    EXPECT_TRUE(one->pageDots().empty());
    EXPECT_EQ(one->accordion().selected(), 0);
    auto five = open("test_five");
    EXPECT_EQ(names(*five), (std::vector<std::string>{"hp", "test_tiers", "test_first", "test_free", "test_locked"}));
    ASSERT_EQ(five->pageDots().size(), 2u);
    const Sprite& first = *five->pageDots()[0];
    EXPECT_EQ(static_cast<int>(first.currentFrame()), first.getAnimationFirstFrame("active"));
    EXPECT_LT(five->pageDots()[0]->localState().x, five->pageDots()[1]->localState().x);
    const auto* title = five->root().findItemOf<LabelMenuItem>("label_shoptitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textMesh()->text, localLine("ui_shoptitle_brannoc"));
}

TEST_F(BuyUITest, KeysMoveTheSelectionAndThePages) {
    auto screen = open("test_six");
    EXPECT_TRUE(key(*screen, "Key.Up")) << "taken also when nothing changes";
    EXPECT_EQ(screen->accordion().selected(), 0);
    key(*screen, "Key.Down");
    EXPECT_EQ(screen->accordion().selected(), 1);
    key(*screen, "Key.Right");
    EXPECT_EQ(screen->accordion().page(), 1);
    EXPECT_EQ(screen->accordion().selected(), 5) << "moved by a page";
    key(*screen, "Key.Right");
    EXPECT_EQ(screen->accordion().page(), 1) << "no third page";
    key(*screen, "Key.Left");
    EXPECT_EQ(screen->accordion().selected(), 1);
}

// A page key and a row key typed at once come down in one step: the page moves first, then
// the row on the new page, and neither press is lost.
TEST_F(BuyUITest, APageKeyAndARowKeyInOneStepBothAct) {
    const struct {
        const char* page;
        const char* row;
        int from;
        int selected;
    } cases[] = {
        {"Key.Right", "Key.Up", 1, 4},    // page 2's second row, then the one before
        {"Key.Right", "Key.Down", 0, 5},
        {"Key.Right", "Key.Up", 0, 3},    // page 2's first row, then page 1's last
        {"Key.Left", "Key.Down", 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " and " + c.row + " from " + std::to_string(c.from));
        auto screen = open("test_six");
        screen->accordion().select(c.from);
        for (const char* key : {c.page, c.row}) input.setKeyPressed(*findKeyCode(key), true);
        EXPECT_TRUE(screen->handleInput(input));
        for (const char* key : {c.page, c.row}) input.setKeyPressed(*findKeyCode(key), false);
        input.update(0.0f);
        EXPECT_EQ(screen->accordion().selected(), c.selected);
        EXPECT_EQ(screen->accordion().page(), c.selected / BuyUI::EntriesPerPage);
        EXPECT_TRUE(screen->entries()[static_cast<std::size_t>(c.selected)]->highlighted);
    }
}

// Healing at full health is refused with words of its own, not those of a row bought up.
TEST_F(BuyUITest, RefusalsComeInOrderHealthyOrMaxedLockedTooExpensive) {
    setHealth(10.0f, 10.0f);
    world.progress.cash = 0;
    own("test_first", 1);
    auto screen = open("test_five");
    const struct {
        int row;
        const char* line;
    } cases[] = {
        {0, "buy_failed_healthy_brannoc"},       // full health, and no cash either
        {2, "buy_failed_full_brannoc"},          // bought up, and no cash either
        {4, "buy_failed_locked_brannoc"},        // locked and too expensive
        {1, "buy_failed_too_expensive_brannoc"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        accept(*screen, row.row);
        EXPECT_TRUE(spoke(*screen, row.line));
        EXPECT_EQ(screen->confirmation(), nullptr);
    }
    EXPECT_TRUE(events.empty());
}

// The question names what the row costs and no currency it does not: no "$0", no "0 orbs".
TEST_F(BuyUITest, TheQuestionNamesOnlyWhatTheRowCosts) {
    world.progress.cash = 100;
    world.progress.orbs = 10;
    const struct {
        int row;
        const char* upgrade;
        std::int32_t owned;
        const char* question;
    } cases[] = {
        {0, "test_tiers", 0, "Buy Steam drill for $10?"},
        {0, "test_tiers", 1, "Buy Heavy pick for $20 and 1 orb?"},
        {1, "test_orbs", 0, "Buy Steam punch for 3 orbs?"},
        {1, "test_orbs", 1, "Buy Steam punch for 1 orb?"},
        {1, "test_orbs", 2, "Buy Steam punch for $40 and 2 orbs?"},
        {2, "test_free", 0, "Take Long-burning lamp? It costs nothing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        own(c.upgrade, c.owned);
        auto screen = open("test_prices");
        accept(*screen, c.row);
        ASSERT_NE(screen->confirmation(), nullptr);
        EXPECT_EQ(question(*screen), c.question);
    }
}

// Every row is asked for first, health and consumables as much as upgrades: a player who
// met the question at one shop presses again for its "Yes" at the next. The question names
// what a purchase takes: a purse short of the whole refill is the refill's price.
TEST_F(BuyUITest, EveryPurchaseIsAskedForAndBoughtOnlyAfterYes) {
    setHealth(20.0f, 10.0f);
    world.progress.cash = 100;
    auto screen = open("test_six");
    for (const std::vector<const char*>& answer : {std::vector<const char*>{"Key.Escape"}, {"Key.Right", "Key.Return"}}) {
        for (const int row : {1, 5}) {
            SCOPED_TRACE(std::string(answer.front()) + " on row " + std::to_string(row));
            accept(*screen, row);
            ASSERT_NE(screen->confirmation(), nullptr);
            EXPECT_EQ(screen->confirmation()->selected(), 0) << "a purchase is asked with yes highlighted";
            for (const char* k : answer) key(*screen, k);
            run(*screen, 0.6f);
            EXPECT_EQ(screen->confirmation(), nullptr) << "dropped after the answer";
            EXPECT_EQ(world.progress.cash, 100);
            EXPECT_TRUE(world.progress.items.counts.empty());
        }
    }

    buy(*screen, 5);
    EXPECT_EQ(world.progress.cash, 98);
    EXPECT_EQ(itemCount("test_pack", world.progress.items), 1);
    EXPECT_EQ(screen->glowEntry(), nullptr) << "a consumable row does not glow";
    buy(*screen, 0);
    EXPECT_EQ(world.progress.cash, 88);
    EXPECT_EQ(itemCount("test_tiers", world.progress.items), 1);
    EXPECT_EQ(screen->glowEntry(), screen->entries()[0]) << "the row glows in, not yet maxed";
    EXPECT_EQ(events, (std::vector<std::string>{"gained test_pack", "gained test_tiers"})) << "item names, not titles";
    EXPECT_EQ(screen->entries()[0]->getCost().cash, 20) << "rows show the next tier";

    // Health: 10 hit points missing, $50 for all of them; $30 buys what it covers.
    auto healer = open("test_five");
    const struct {
        std::int32_t cash;
        const char* asked;
    } purses[] = {{100, "Buy Bandages for $50?"}, {30, "Buy Bandages for $30?"}};
    for (const auto& purse : purses) {
        SCOPED_TRACE(purse.asked);
        world.progress.cash = purse.cash;
        accept(*healer, 0);
        ASSERT_NE(healer->confirmation(), nullptr);
        EXPECT_EQ(question(*healer), purse.asked);
        key(*healer, "Key.Escape");
        run(*healer, 0.6f);
        EXPECT_FLOAT_EQ(player->hitPoints, 10.0f);
    }
    buy(*healer, 0);
    EXPECT_EQ(world.progress.cash, 0);
    EXPECT_FLOAT_EQ(player->hitPoints, 16.0f);
}

// Wenna's shop once sold at the first Return while the forge asked: a second Return, meant
// as the forge's "Yes", bought a second jump plate. Now a double Return buys one piece at
// most, in every shop: a second press before the question has come is taken for the screen
// before and dropped, one after it answers "Yes".
TEST_F(BuyUITest, ADoubleReturnBuysOnePieceAtMostInEveryShop) {
    world.progress.experience = 1000000;
    const struct {
        const char* shop;
        const char* item;
    } rows[] = {{"wenna_supplies", "jump_plate"}, {"wenna_supplies", "ladder"}, {"wenna_supplies", "hp"},
                {"brannoc_forge", "pickaxe_pre"}};
    const struct {
        float gap;
        int bought;
    } pairs[] = {{1.0f / 60.0f, 0}, {0.05f, 0}, {0.6f, 1}};
    for (const auto& row : rows) {
        for (const auto& second : pairs) {
            SCOPED_TRACE(std::string(row.shop) + " " + row.item + ", " + std::to_string(second.gap) + " s apart");
            world.progress.items.counts.clear();
            world.progress.cash = 1000;
            setHealth(20.0f, 10.0f);
            auto screen = open(row.shop);
            int index = -1;
            for (std::size_t i = 0; i < screen->entries().size(); ++i)
                if (screen->entries()[i]->getItemName() == row.item) index = int(i);
            ASSERT_GE(index, 0);
            screen->accordion().select(index);
            const std::int32_t price = screen->entries()[std::size_t(index)]->getCost().cash;
            key(*screen, "Key.Return");
            EXPECT_NE(screen->confirmation(), nullptr) << "asked first";
            run(*screen, second.gap);
            key(*screen, "Key.Return");
            run(*screen, 1.0f);
            EXPECT_EQ(world.progress.cash, 1000 - second.bought * price);
        }
    }
}

// The shop opens as its talk closes and the question as the shop takes accept: a press
// made before either's intro has ended was made for the screen before, and buys nothing.
// Yes stays the question's default, and a press after the intro buys.
TEST_F(BuyUITest, AcceptCountsOnlyOnceTheIntroOfTheShopAndOfItsQuestionHasEnded) {
    setHealth(20.0f, 10.0f);
    world.progress.cash = 100;
    auto screen = openPlaying("test_five");
    EXPECT_GT(hurry(*screen, *screen), 1);
    EXPECT_EQ(screen->confirmation(), nullptr);
    EXPECT_EQ(world.progress.cash, 100) << "the hurry bought health";
    EXPECT_FLOAT_EQ(player->hitPoints, 10.0f);

    screen->accordion().select(1);
    key(*screen, "Key.Return");
    ASSERT_NE(screen->confirmation(), nullptr) << "a deliberate press asks";
    EXPECT_GT(hurry(*screen, *screen->confirmation()), 1);
    ASSERT_NE(screen->confirmation(), nullptr) << "the hurry answered the question";
    EXPECT_EQ(screen->confirmation()->selected(), 0) << "yes stays the default";
    EXPECT_EQ(world.progress.cash, 100);

    key(*screen, "Key.Return");
    run(*screen, IntroTime);
    EXPECT_EQ(world.progress.cash, 90);
    EXPECT_EQ(itemCount("test_tiers", world.progress.items), 1);
    buy(*screen, 0);
    EXPECT_EQ(world.progress.cash, 40) << "health, once the shop has opened";
    EXPECT_EQ(events, (std::vector<std::string>{"gained test_tiers", "gained hp"}));
}

TEST_F(BuyUITest, ARefusalGivesWayToTheDescriptionOnceTheSameRowIsBought) {
    world.progress.cash = 0;
    auto screen = open("test_six");
    accept(*screen, 5);
    ASSERT_TRUE(spoke(*screen, "buy_failed_too_expensive_wenna"));
    world.progress.cash = 10;
    buy(*screen, 5);
    EXPECT_EQ(itemCount("test_pack", world.progress.items), 1);
    EXPECT_FALSE(spoke(*screen, "buy_failed_too_expensive_wenna")) << "the refusal outlived the purchase";
    EXPECT_TRUE(spoke(*screen, "item_lamp_desc"));
}

TEST_F(BuyUITest, UpgradesCountTowardsTheShopkeepersCounterConsumablesDoNot) {
    loadAchievementDefinitions();
    AchievementCounter* counter = localAchievements().findCounter("cntr_buy_from_wenna");
    ASSERT_NE(counter, nullptr);
    const std::int32_t before = counter->value;
    world.progress.cash = 100;
    auto screen = open("test_six");
    buy(*screen, 5); // a consumable
    EXPECT_EQ(counter->value, before);
    buy(*screen, 1);
    EXPECT_EQ(itemCount("test_first", world.progress.items), 1);
    EXPECT_EQ(counter->value, before + 1);
}

TEST_F(BuyUITest, CashChangesFloatBothWaysOrbsOnlyLossesAndTheFirstUpdateNothing) {
    world.progress.cash = 100;
    world.progress.orbs = 10;
    auto screen = open("test_one");
    run(*screen, 0.1f);
    EXPECT_TRUE(floats().empty());
    world.progress.cash += 25;
    run(*screen, 0.1f);
    world.progress.cash -= 25;
    world.progress.orbs += 3;
    run(*screen, 0.1f);
    world.progress.orbs -= 2;
    run(*screen, 0.1f);
    EXPECT_EQ(floats(), (std::vector<std::pair<std::string, int>>{{"+25", ScreenMessage::Gain},
                                                                   {"-25", ScreenMessage::Loss},
                                                                   {"-2", ScreenMessage::Loss}}));
    const auto* label = screen->root().findItemOf<LabelMenuItem>("label_cash");
    const fpRect cash = label->getHitBounds();
    const fpRect number = label->getTextBounds();
    const fpRect gain = messages.messages()[0].text->bounds;
    const float numberEnd = cash.x + number.x + number.w;
    EXPECT_GT(gain.x, numberEnd) << "clear of the digits it tells of";
    EXPECT_LT(gain.x, numberEnd + 8.0f) << "right beside them";
    EXPECT_GT(gain.y + gain.h, cash.y);
    EXPECT_LT(gain.y, cash.y + cash.h);
    EXPECT_EQ(screen->root().findItemOf<LabelMenuItem>("label_orbs")->textMesh()->text, "11");
}

// A purchase's price leaves from the row bought, each currency from its own column: it once
// fell from the counters over the first row, whatever row was bought.
TEST_F(BuyUITest, APurchasesPriceFloatsFromTheRowBought) {
    struct Case {
        const char* shop;
        std::int32_t row;
        const char* owned;  // owned twice first, or null
        std::vector<std::string> floated;
        std::vector<const char*> columns;  // of each floated text, in order
    };
    const Case cases[] = {
        {"test_one", 1, nullptr, {"-5"}, {"label_col2"}},
        {"test_prices", 1, "test_orbs", {"-40", "-2"}, {"label_col2", "label_col1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shop) + " row " + std::to_string(c.row));
        messages.clearMessages();
        world.progress.cash = 100;
        world.progress.orbs = 10;
        if (c.owned) world.progress.items.counts[c.owned] = 2;
        auto screen = open(c.shop);
        const CommonBuyUIEntry& bought = *screen->entries()[std::size_t(c.row)];
        std::vector<fpRect> prices;
        for (const char* column : c.columns) {
            const auto* label = bought.root().findItemOf<LabelMenuItem>(column);
            ASSERT_NE(label, nullptr);
            prices.push_back(placedTextBox(*label));
        }
        accept(*screen, c.row);
        ASSERT_NE(screen->confirmation(), nullptr);
        key(*screen, "Key.Return");
        run(*screen, 0.6f);
        ASSERT_EQ(floats().size(), c.floated.size());
        const iRect first = screen->entries()[0]->area();
        for (std::size_t i = 0; i < c.floated.size(); ++i) {
            EXPECT_EQ(floats()[i], std::make_pair(c.floated[i], int(ScreenMessage::Loss)));
            const fpRect text = messages.messages()[i].text->bounds;
            const float middle = text.y + text.h / 2.0f;
            EXPECT_GT(middle, prices[i].y) << c.floated[i] << " level with its price";
            EXPECT_LT(middle, prices[i].y + prices[i].h) << c.floated[i] << " level with its price";
            EXPECT_NEAR(text.x + text.w, prices[i].x + prices[i].w, 1.0f) << c.floated[i] << " ends where its price ends";
            EXPECT_FALSE(middle > float(first.y) && middle < float(first.y + first.h)) << "over the first row";
        }
        if (c.owned) world.progress.items.counts.erase(c.owned);
    }
}

TEST_F(BuyUITest, CashAtTheEndsOf32BitsShowsAndFloatsItsWholeChange) {
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t before, after;
        const char* floated;
    };
    const Case cases[] = {
        {Most, Least, "-4294967295"},
        {Least, Most, "+4294967295"},
        {Most, Most - 1, "-1"},
        {-2, Most, "+2147483649"},
        {0, Least, "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.after));
        messages.clearMessages();
        world.progress.cash = c.before;
        auto screen = open("test_one");
        run(*screen, 0.1f);
        EXPECT_TRUE(floats().empty()) << "the first update floats nothing";
        world.progress.cash = c.after;
        run(*screen, 0.1f);
        const auto* label = screen->root().findItemOf<LabelMenuItem>("label_cash");
        EXPECT_EQ(label->textMesh()->text, std::to_string(c.after));
        ASSERT_EQ(floats().size(), 1u);
        EXPECT_EQ(floats()[0].first, c.floated);
    }
}

TEST_F(BuyUITest, ANewRowOnALaterPageGlowsUntilThatPageIsReached) {
    auto six = open("test_six");
    EXPECT_EQ(six->lastNewPage(), 1);
    ASSERT_NE(six->newGlowItem(), nullptr);
    EXPECT_TRUE(six->newGlowItem()->visible());
    key(*six, "Key.Right");
    EXPECT_FALSE(six->newGlowItem()->visible());

    auto one = open("test_one");
    EXPECT_EQ(one->lastNewPage(), 0);
    EXPECT_FALSE(one->newGlowItem()->visible()) << "new rows on the first page only";
}

// A click on the ">>" that shows new goods on a later page turns to that page; a click
// beside it does not.
TEST_F(BuyUITest, AClickOnTheNewGoodsChevronTurnsThePage) {
    struct Case {
        const char* where;
        float dx;
        int page;
    } const cases[] = {{"on the chevron", 0.0f, 1}, {"beside it", 30.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto screen = open("test_six");
        ASSERT_TRUE(screen->newGlowItem()->visible());
        const fpRect chevron = screen->newGlowItem()->getHitBounds();
        ASSERT_GT(chevron.w, 0.0f);
        const fpVector2 at{chevron.x + chevron.w / 2.0f + c.dx, chevron.y + chevron.h / 2.0f};
        input.pointerPressed({at});
        screen->handleInput(input);
        input.update(0.05f);
        input.pointerReleased({at});
        screen->handleInput(input);
        input.update(0.05f);
        run(*screen, 1.0f / 60.0f);
        EXPECT_EQ(screen->accordion().page(), c.page);
        EXPECT_EQ(screen->accordion().selected() / BuyUI::EntriesPerPage, c.page) << "a row of the page shown";
    }
}

TEST_F(BuyUITest, ClosingAfterAPurchaseAsksForASaveBeforeReportingClosed) {
    world.progress.cash = 100;
    for (const bool buy : {false, true}) {
        SCOPED_TRACE(buy);
        events.clear();
        auto screen = open("test_six");
        if (buy) this->buy(*screen, 5);
        key(*screen, "Key.Escape");
        EXPECT_EQ(screen->root().stateIndex(), SwitchMenuItem::Outro);
        run(*screen, 1.0f);
        const std::vector<std::string> expected =
            buy ? std::vector<std::string>{"gained test_pack", "save", "closed"} : std::vector<std::string>{"closed"};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(BuyUITest, AShopWithoutRowsSelectsNothingAcceptsNothingAndCloses) {
    auto screen = open("test_empty");
    EXPECT_TRUE(screen->entries().empty());
    EXPECT_EQ(screen->accordion().selected(), -1);
    EXPECT_TRUE(key(*screen, "Key.Return"));
    EXPECT_TRUE(key(*screen, "Key.Down"));
    EXPECT_EQ(screen->confirmation(), nullptr);
    key(*screen, "Key.Escape");
    run(*screen, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// The counter without a window, as the scenarios' stand-in of the screens buys at it.
TEST_F(BuyUITest, BuyingATierChangesTheWorldAsTheWindowlessCounterDoes) {
    Randomizer otherRandom{1, 2};
    World other{otherRandom};
    other.spawnPlayer();
    for (World* target : {&world, &other}) {
        target->progress.cash = 30;
        target->progress.orbs = 4;
        target->progress.items.counts["test_tiers"] = 1;
        target->progress.experience = world.progress.experience;
    }
    auto screen = open("test_one");
    accept(*screen, 0);
    key(*screen, "Key.Return");
    run(*screen, 0.6f);
    std::vector<std::string> shopEvents = events;
    events.clear();
    listen(other);
    ShopSales counter(*findShopDefinition("test_one"), other);
    ASSERT_EQ(counter.items().size(), 2u);
    ShopItem& row = *counter.items().front();
    ASSERT_EQ(ShopSales::tryBuy(row), ShopSales::Answer::Ask);
    counter.buy(row);
    EXPECT_EQ(ShopSales::tryBuy(row), ShopSales::Answer::Full);
    counter.leave();
    EXPECT_EQ(world.progress.cash, other.progress.cash);
    EXPECT_EQ(world.progress.orbs, other.progress.orbs);
    EXPECT_EQ(world.progress.items.counts, other.progress.items.counts);
    EXPECT_EQ(shopEvents, std::vector<std::string>{"gained test_tiers"});
    EXPECT_EQ(events, (std::vector<std::string>{"gained test_tiers", "save"})) << "the shop saves when it closes";
}

} // namespace
} // namespace zor::test
