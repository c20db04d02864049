// The pause menu on the sample layout: options, self-destruct, main menu and continue, and
// the three ability markers, over a World in a mine level with a player.

#include "Framework/graphics/font/Font.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/SliderMenuItem.h"
#include "Framework/core/math/Randomizer.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/widgets/Indicator.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/options/LanguagesUI.h"
#include "game/ui/options/OptionsUI.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/ui/ingame/PauseUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "tests/game/ui/LabelText.h"
#include "tests/game/ui/ScreenFixture.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/world/ScopedDefinitions.h"

namespace zor {
namespace {

class PauseTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        test::ScreenFixture::SetUp();
        test::loadFixtureDefinitions();
        world.level = std::make_shared<Level>("mireth_1");
        world.spawnPlayer();
        connections.push_back(world.suicideRequested.connect(&requests, [](auto* out) { out->push_back("suicide"); }));
        connections.push_back(world.quitRequested.connect(&requests, [](auto* out) { out->push_back("quit"); }));
        connections.push_back(world.restartRequested.connect(&requests, [](auto* out) { out->push_back("restart"); }));
    }
    void TearDown() override {
        connections.clear();
        test::ScreenFixture::TearDown();
    }
    std::unique_ptr<PauseUI> make() {
        auto screen = std::make_unique<PauseUI>(*components, *manager, world);
        connections.push_back(screen->closedEvent.connect(&closings, [](int* count) { ++*count; }));
        return screen;
    }
    std::unique_ptr<PauseUI> open() {
        auto screen = make();
        screen->open();
        run(*screen, 0.5f);
        return screen;
    }
    static ButtonMenuItem& button(const PauseUI& screen, const char* name) {
        return *screen.root().findItemOf<ButtonMenuItem>(name);
    }

    // The fixture's records, whatever data set the program's other tests loaded.
    test::ScopedDefinitions definitions{test::ScopedDefinitions::Empty};
    Randomizer random = Randomizer::fromSeed(3);
    World world{random};
    std::vector<std::string> requests;
    std::vector<EventConnection> connections;
    int closings = 0;
};

TEST_F(PauseTest, OpeningHighlightsContinueAndDownWrapsToOptions) {
    auto screen = open();
    EXPECT_EQ(screen->current(), PauseUI::Continue);
    EXPECT_TRUE(button(*screen, "button_continue").highlighted);
    EXPECT_TRUE(press(*screen, "Key.Down"));
    EXPECT_EQ(screen->current(), PauseUI::Options);
    EXPECT_TRUE(button(*screen, "button_options").highlighted);
    EXPECT_FALSE(button(*screen, "button_continue").highlighted);
    press(*screen, "Key.Up");
    EXPECT_EQ(screen->current(), PauseUI::Continue);
}

TEST_F(PauseTest, SelfDestructIsDisabledInTheTownAndWhileBusyAndSkipped) {
    struct Case {
        const char* level;
        std::uint32_t busy;
        bool disabled;
    };
    for (const Case& c : {Case{"mireth_1", 0, false}, Case{Level::TownName, 0, true}, Case{"mireth_1", 4, true}}) {
        SCOPED_TRACE(std::string(c.level) + " busy " + std::to_string(c.busy));
        world.level = std::make_shared<Level>(c.level);
        world.player()->busyFlags = c.busy;
        auto screen = open();
        EXPECT_EQ(button(*screen, "button_self_destruct").disabled, c.disabled);
        press(*screen, "Key.Down");
        press(*screen, "Key.Down");
        EXPECT_EQ(screen->current(), c.disabled ? PauseUI::MainMenu : PauseUI::SelfDestruct);
        press(*screen, "Key.Up");
        EXPECT_EQ(screen->current(), PauseUI::Options);
    }
}

TEST_F(PauseTest, PauseAndCancelGoToTheOpenOptionsAndOtherwiseClose) {
    auto screen = open();
    press(*screen, "Key.Down");
    press(*screen, "Key.Return");
    ASSERT_TRUE(screen->optionsOpen());
    run(*screen, 0.5f);
    press(*screen, "Key.P");
    EXPECT_FALSE(screen->closing()) << "pause has no meaning in the options";
    press(*screen, "Key.Return");
    EXPECT_TRUE(screen->options().sliderEditing());
    press(*screen, "Key.Escape");
    EXPECT_TRUE(screen->optionsOpen()) << "the first cancel ends the slider editing";
    press(*screen, "Key.Escape");
    run(*screen, 1.0f);
    EXPECT_FALSE(screen->optionsOpen());
    EXPECT_FALSE(screen->closing());
    EXPECT_EQ(closings, 0);

    press(*screen, "Key.P");
    EXPECT_TRUE(screen->closing());
    run(*screen, 1.0f);
    EXPECT_EQ(closings, 1);
}

TEST_F(PauseTest, NoKeepsTheMenuAndYesClosesItAndAsksForTheDeath) {
    auto screen = open();
    press(*screen, "Key.Down");
    press(*screen, "Key.Down");
    ASSERT_EQ(screen->current(), PauseUI::SelfDestruct);
    press(*screen, "Key.Return");
    ASSERT_NE(screen->confirmation(), nullptr);
    EXPECT_EQ(screen->confirmation()->selected(), 1) << "no is the default";
    run(*screen, 0.5f);
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    EXPECT_EQ(screen->confirmation(), nullptr);
    EXPECT_EQ(screen->current(), PauseUI::SelfDestruct);
    EXPECT_TRUE(button(*screen, "button_self_destruct").highlighted);
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(screen->closing());

    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    press(*screen, "Key.Left");
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    EXPECT_EQ(requests, std::vector<std::string>{"suicide"});
    EXPECT_TRUE(screen->closing());
    run(*screen, 1.0f);
    EXPECT_EQ(closings, 1);
}

TEST_F(PauseTest, QuestionsAskedAndAnsweredAgainAndAgainHoldNoMoreListeners) {
    auto screen = open();
    press(*screen, "Key.Down");
    press(*screen, "Key.Down");
    const auto askAndAnswerNo = [&] {
        press(*screen, "Key.Return");
        run(*screen, 0.5f);
        press(*screen, "Key.Return");
        run(*screen, 0.5f);
    };
    askAndAnswerNo();
    const std::size_t listeners = EventListener::liveCount();
    for (int round = 0; round < 20; ++round) askAndAnswerNo();
    EXPECT_EQ(EventListener::liveCount(), listeners);
    EXPECT_EQ(screen->confirmation(), nullptr);
    EXPECT_TRUE(requests.empty());
}

TEST_F(PauseTest, TheMainMenuQuitsAndInDemoModeRestartsTheDemo) {
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo);
        requests.clear();
        world.demo = demo;
        auto screen = open();
        EXPECT_EQ(textOf(*screen, "label_main_menu"), line(demo ? "ui_restart_demo" : "ui_main_menu"));
        press(*screen, "Key.Up");
        ASSERT_EQ(screen->current(), PauseUI::MainMenu);
        press(*screen, "Key.Return");
        ASSERT_NE(screen->confirmation(), nullptr);
        EXPECT_EQ(textOf(*screen->confirmation(), "label_question"),
                  line(demo ? "ui_confirm_restart_demo" : "ui_confirm_main_menu_below"));
        EXPECT_EQ(screen->confirmation()->selected(), 1) << "no is the default";
        run(*screen, 0.5f);
        click(*screen->confirmation(), *screen->confirmation()->root().findItem("button_yes"));
        EXPECT_EQ(requests, std::vector<std::string>{demo ? "restart" : "quit"});
        EXPECT_EQ(screen->closing(), demo) << "leaving for the menu keeps the pause menu up while the game fades";
    }
}

// Leaving does not save, and the claim goes on in the town: below the surface the question
// says so and what is lost, at the surface only where play goes on; whole in its box in
// every language, as a question cut short would say nothing of it.
TEST_F(PauseTest, TheMainMenuQuestionSaysWhatLeavingLosesBelowTheSurface) {
    struct Case {
        const char* level;
        bool atSurface;
        bool cave;
        const char* question;
    };
    for (const char* language : {"en", "de"})
        for (const Case& c : {Case{Level::TownName, true, false, "ui_confirm_main_menu"},
                              Case{"mireth_1", false, false, "ui_confirm_main_menu_below"},
                              Case{"mireth_cave", false, true, "ui_confirm_main_menu_below"}}) {
            SCOPED_TRACE(std::string(language) + " " + c.level);
            ASSERT_TRUE(localization->setLanguage(language));
            world.level = std::make_shared<Level>(c.level);
            world.level->atSurface = c.atSurface;
            world.level->isCave = c.cave;
            auto screen = open();
            press(*screen, "Key.Up");
            ASSERT_EQ(screen->current(), PauseUI::MainMenu);
            press(*screen, "Key.Return");
            ASSERT_NE(screen->confirmation(), nullptr);
            run(*screen, 0.5f);
            const auto* label = screen->confirmation()->root().findItemOf<LabelMenuItem>("label_question");
            ASSERT_TRUE(label && label->textMesh() && label->font() && label->hitArea());
            const std::string& question = label->textMesh()->text;
            EXPECT_EQ(question, line(c.question));
            std::string rest;
            Font::buildWrappedText(&rest, *label->font(), question, label->hitArea()->worldBounds(),
                                   label->textMesh()->anchor, label->textMesh()->mode);
            EXPECT_EQ(rest, "") << "of \"" << question << "\" is cut off";
        }
}

TEST_F(PauseTest, HoveringMovesTheHighlightButNotOntoADisabledButton) {
    world.level = std::make_shared<Level>(Level::TownName);
    auto screen = open();
    ASSERT_TRUE(button(*screen, "button_self_destruct").disabled);
    hover(*screen, button(*screen, "button_options"));
    EXPECT_EQ(screen->current(), PauseUI::Options);
    EXPECT_TRUE(button(*screen, "button_options").highlighted);
    EXPECT_FALSE(button(*screen, "button_continue").highlighted);
    hover(*screen, button(*screen, "button_self_destruct"));
    EXPECT_EQ(screen->current(), PauseUI::Options);
    hover(*screen, button(*screen, "button_main_menu"));
    EXPECT_EQ(screen->current(), PauseUI::MainMenu);
    EXPECT_FALSE(screen->closing());
    EXPECT_TRUE(requests.empty());
}

// A cave loses what it gave; the sentinel's vault keeps its won phases and what was found up
// to the last, so its question says only the rest is lost. Each question fits its box.
TEST_F(PauseTest, TheSelfDestructQuestionNamesTheCaveOrTheFight) {
    world.level->isCave = true;
    const ActorObject* boss = world.spawnActorFacingRight("keeper", {100.0f, 100.0f});
    ASSERT_NE(boss, nullptr);
    const struct {
        bool fight;
        const char* question;
    } cases[] = {{false, "ui_confirm_self_destruct_cave"}, {true, "ui_confirm_self_destruct_fight"}};
    for (const auto& c : cases) {
        world.bossId = c.fight ? boss->id() : 0;
        for (const char* language : {"en", "de"}) {
            SCOPED_TRACE(std::string(c.question) + " in " + language);
            ASSERT_TRUE(localization->setLanguage(language));
            auto screen = open();
            press(*screen, "Key.Down");
            press(*screen, "Key.Down");
            press(*screen, "Key.Return");
            ASSERT_NE(screen->confirmation(), nullptr);
            EXPECT_EQ(textOf(*screen->confirmation(), "label_question"), line(c.question));
            const auto* label = screen->confirmation()->root().findItemOf<LabelMenuItem>("label_question");
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(test::showsWhole(*label));
        }
    }
}

// Giving up costs what any death costs, and the question says what, as the game-over box
// will afterwards: the haul that stays, the coin, both or nothing.
TEST_F(PauseTest, TheSelfDestructQuestionNamesWhatItWillCost) {
    test::addDefinitions(resourceRegistry(), "pause resources", R"(
      <Resource><Name>pause_ore</Name><Template>ore</Template><DropOnDeath>true</DropOnDeath></Resource>)");
    registerResourceInventoryItems();
    const struct {
        const char* carried;  // empty: nothing
        bool pickaxe;
        std::int32_t cash;
        const char* question;
    } cases[] = {
        {"pause_ore", true, 41, "Put out your lamp and be carried back? Your haul stays here, and you lose $20, half your coin."},
        {"", true, 41, "Put out your lamp and be carried back? You lose $20, half your coin."},
        {"pause_ore", false, 41, "Put out your lamp and be carried back? Your haul stays here; your coin is safe."},
        {"ore", true, 0, "Put out your lamp and be carried back? You lose nothing."},  // ore that does not drop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        world.progress.inventory = InventorySlotList();
        if (*c.carried) world.progress.inventory.add(c.carried, 2);
        world.progress.items.counts["pickaxe_pre"] = c.pickaxe ? 1 : 0;
        world.progress.cash = c.cash;
        auto screen = open();
        press(*screen, "Key.Down");
        press(*screen, "Key.Down");
        press(*screen, "Key.Return");
        ASSERT_NE(screen->confirmation(), nullptr);
        EXPECT_EQ(textOf(*screen->confirmation(), "label_question"), c.question);
    }
}

// The caption "Abilities" stands only over abilities owned: over nothing it would read as an
// entry to choose.
TEST_F(PauseTest, AbilityMarkersFollowTheItemCountsWhileOpen) {
    auto screen = open();
    const char* const markers[] = {"indicator_run", "indicator_chargejump", "indicator_staticdash"};
    const char* const items[] = {"enable_run", "enable_charge_jump", "enable_jump_double"};
    const AbstractMenuItem& caption = *screen->root().findItem("label_abilities");
    for (const char* marker : markers) EXPECT_FALSE(screen->root().findItem(marker)->visible()) << marker;
    EXPECT_FALSE(caption.visible()) << "nothing owned";
    for (int i = 0; i < 3; ++i) {
        world.progress.items.counts[items[i]] = 1;
        run(*screen, 0.1f);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(screen->root().findItem(markers[j])->visible(), j <= i) << markers[j];
        EXPECT_TRUE(caption.visible());
    }
    world.progress.items.counts["enable_run"] = 0;
    run(*screen, 0.1f);
    EXPECT_FALSE(screen->root().findItem("indicator_run")->visible());
}

// Each ability owned is named with the keys that use it, as the player bound them and in the
// language shown ("Run:" Left Shift / Right Shift), not a bare badge; the steam jump with
// both keys held for it, Down and Space (Space alone jumps as ever).
TEST_F(PauseTest, EachAbilityNamesItselfAndItsKeys) {
    // As the game registers the type; the prompts read the program's bindings.
    MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
    for (const auto& [button, key] :
         {std::pair{"run", "Key.LeftShift"}, std::pair{"jump", "Key.Space"}, std::pair{"move_down", "Key.S"}}) {
        std::vector<std::string> bound;
        InputState::global().getBindings(button, bound);
        if (bound.empty()) InputState::global().bind(button, key);
    }
    for (const char* item : {"enable_run", "enable_charge_jump", "enable_jump_double"})
        world.progress.items.counts[item] = 1;
    const struct {
        const char* row;
        const char* line;
        const char* keys[2];  // English, German
    } rows[] = {
        {"indicator_run_keys", "ability_run", {"Left Shift", "Umschalt links"}},
        {"indicator_chargejump_keys", "ability_charge_jump", {"Space + Key.S", "Leertaste + Key.S"}},
        {"indicator_staticdash_keys", "ability_double_jump", {"Space", "Leertaste"}},
    };
    for (const int language : {0, 1}) {
        ASSERT_TRUE(localization->setLanguage(language == 0 ? "en" : "de"));
        auto screen = open();
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.row) + (language == 0 ? " en" : " de"));
            const auto* prompt = screen->root().findItemOf<IndicatorMenuItem>(row.row);
            ASSERT_NE(prompt, nullptr);
            ASSERT_NE(prompt->prompt(), nullptr);
            EXPECT_TRUE(prompt->visible());
            EXPECT_EQ(prompt->prompt()->label(), line(row.line));
            EXPECT_EQ(prompt->prompt()->rowText().rfind(row.keys[language], 0), 0u) << prompt->prompt()->rowText();
        }
    }
}

TEST_F(PauseTest, ALanguageChangedInTheOptionsRelabelsThePauseMenu) {
    auto screen = open();
    screen->options().languages().languageChanged = false;
    press(*screen, "Key.Down");
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    ASSERT_TRUE(localization->setLanguage("de"));
    screen->options().languages().languageChanged = true;
    press(*screen, "Key.Escape");
    run(*screen, 1.0f);
    ASSERT_FALSE(screen->optionsOpen());
    EXPECT_EQ(textOf(*screen, "label_title"), "Pause");
    EXPECT_EQ(textOf(*screen, "label_main_menu"), "Hauptmenü");
}

// The pause menu stays drawn behind the options and the languages screen: it changes its
// texts with them, and keeps them when the languages screen is opened again and left
// without a choice.
TEST_F(PauseTest, ALanguageChosenBehindThePauseMenuRelabelsItAtOnce) {
    auto screen = open();
    press(*screen, "Key.Down");
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    ASSERT_TRUE(screen->optionsOpen());
    OptionsUI& options = screen->options();
    press(*screen, "Key.Up");
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    ASSERT_TRUE(options.languagesOpen());
    press(*screen, "Key.Right");
    press(*screen, "Key.Return");
    ASSERT_EQ(localization->currentLanguage(), "de");
    run(*screen, 1.0f / 30.0f);
    EXPECT_EQ(textOf(*screen, "label_title"), "Pause");
    EXPECT_EQ(textOf(*screen, "label_main_menu"), "Hauptmenü");
    EXPECT_EQ(textOf(options, "label_title"), "Optionen");

    press(*screen, "Key.Escape");
    run(*screen, 1.0f);
    ASSERT_FALSE(options.languagesOpen());
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    ASSERT_TRUE(options.languagesOpen()) << "opened again";
    press(*screen, "Key.Escape");
    run(*screen, 1.0f);
    press(*screen, "Key.Escape");
    run(*screen, 1.0f);
    ASSERT_FALSE(screen->optionsOpen());
    EXPECT_EQ(textOf(*screen, "label_title"), "Pause");
    EXPECT_EQ(textOf(*screen, "label_main_menu"), "Hauptmenü");
}

// The options' panel reaches up into the goal's box over the menu: the goal goes while they
// are open, also when a language chosen there relabels the menu behind them, and comes back
// with the menu.
TEST_F(PauseTest, TheGoalStandsOverTheMenuButNotBehindTheOptions) {
    test::addDefinitions(questRegistry(), "pause quests", R"(
      <Quest><Name>p_fortune</Name><DescriptionStringId>quest_fortune</DescriptionStringId>
        <Goal Type="HaveGold" Value="300"/></Quest>)");
    world.progress.questIndex = 0;
    auto screen = open();
    const AbstractMenuItem& goal = *screen->root().findItem("layout_goal");
    ASSERT_TRUE(goal.visible());
    press(*screen, "Key.Down");
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    ASSERT_TRUE(screen->optionsOpen());
    EXPECT_FALSE(goal.visible()) << "behind the options";
    press(*screen, "Key.Up");
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    ASSERT_TRUE(screen->options().languagesOpen());
    press(*screen, "Key.Right");
    press(*screen, "Key.Return");
    ASSERT_EQ(localization->currentLanguage(), "de");
    run(*screen, 1.0f / 30.0f);
    EXPECT_FALSE(goal.visible()) << "relabelled behind the options";
    press(*screen, "Key.Escape");
    run(*screen, 1.0f);
    press(*screen, "Key.Escape");
    run(*screen, 1.0f);
    ASSERT_FALSE(screen->optionsOpen());
    EXPECT_TRUE(goal.visible()) << "back over the menu";
    EXPECT_EQ(textOf(*screen, "label_goal"), "Spar dir ein Vermögen an: $300.");
}

// Walks over buttons that cannot take the focus end after one round, keeping the focus.
TEST_F(PauseTest, WalksEndWhenNoButtonCanTakeTheFocus) {
    auto screen = open();
    for (const char* name : {"button_options", "button_self_destruct", "button_main_menu", "button_continue"})
        button(*screen, name).disabled = true;
    for (const char* key : {"Key.Down", "Key.Up"}) {
        EXPECT_TRUE(press(*screen, key));
        EXPECT_EQ(screen->current(), PauseUI::Continue);
    }
    screen->select(0);
    EXPECT_EQ(screen->current(), PauseUI::Continue);
}

// A player who missed a goal's banner looks for it in the pause menu: the current quest's
// line over the menu and, for a money goal, how far it is, in the language shown (also one
// chosen while the menu is open); without a quest to show, nothing.
TEST_F(PauseTest, TheCurrentGoalAndHowFarAMoneyGoalIsShowOverTheMenu) {
    test::addDefinitions(questRegistry(), "pause quests", R"(
      <Quest><Name>p_fortune</Name><DescriptionStringId>quest_fortune</DescriptionStringId>
        <Goal Type="HaveGold" Value="300"/></Quest>
      <Quest><Name>p_pack</Name><DescriptionStringId>quest_full_pack</DescriptionStringId>
        <Goal Type="BackpackValue" Value="250"/></Quest>
      <Quest><Name>p_sentinel</Name><DescriptionStringId>quest_sentinel</DescriptionStringId>
        <Goal Type="Scripted"/></Quest>
      <Quest><Name>p_silent</Name><Goal Type="Scripted"/></Quest>)");
    // Short of the pack's $250 with the cash below.
    world.progress.inventory.slots = {{"ore", 5}};
    const std::int32_t haul = std::int32_t(world.progress.inventory.totalValue());
    struct Row {
        const char* language;
        std::int32_t quest;
        const char* progress;  // "" for none; the numbers are the cash and the goal
        bool shown;
    };
    const Row rows[] = {
        {"en", 0, "$212 of $300", true},   {"de", 0, "$212 von $300", true},
        {"en", 1, "", true},                {"en", 2, "", true},
        {"en", 3, "", false},               {"en", 99, "", false},  // past the end: the last quest's
    };
    world.progress.cash = 212;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " quest " + std::to_string(row.quest));
        ASSERT_TRUE(localization->setLanguage(row.language));
        world.progress.questIndex = row.quest;
        auto screen = open();
        const AbstractMenuItem& goal = *screen->root().findItem("layout_goal");
        ASSERT_EQ(goal.visible(), row.shown);
        if (!row.shown) continue;
        const QuestDefinition& quest = questByIndex(row.quest);
        EXPECT_EQ(textOf(*screen, "label_goal"), line(quest.descriptionStringId));
        EXPECT_EQ(textOf(*screen, "label_goal_caption"), line("ui_current_goal"));
        const TextMeshPtr& progress = screen->root().findItemOf<LabelMenuItem>("label_goal_progress")->textMesh();
        const std::string shownProgress = progress ? progress->text : "";
        if (row.quest == 1)
            EXPECT_EQ(shownProgress, "$" + std::to_string(212 + haul) + " of $250") << "coin and ore";
        else
            EXPECT_EQ(shownProgress, row.progress);
    }

    // Money beyond what a goal asks is no step further: a goal reached reads as reached.
    ASSERT_TRUE(localization->setLanguage("en"));
    world.progress.cash = 320;
    for (const auto& [quest, reached] : {std::pair{0, "$300 of $300"}, std::pair{1, "$250 of $250"}}) {
        world.progress.questIndex = quest;
        EXPECT_EQ(textOf(*open(), "label_goal_progress"), reached) << "quest " << quest;
    }
    world.progress.cash = 212;

    world.progress.questIndex = 0;
    auto screen = open();
    ASSERT_TRUE(localization->setLanguage("de"));
    screen->refreshTexts();
    EXPECT_EQ(textOf(*screen, "label_goal"), "Spar dir ein Vermögen an: $300.");
    EXPECT_EQ(textOf(*screen, "label_goal_progress"), "$212 von $300");
}

// A goal to buy an upgrade the shop offers only from an experience level ("Sell $100 of
// ore, then buy Brannoc's drill.") shows the sales towards that level, then, the sales made,
// asks for the purchase alone ("Buy Brannoc's drill.": the first line stood over "$40 of
// $120") with the coin towards the price, never beyond it; an upgrade owned leaves nothing
// to wait for. A goal met by a
// counted item handed over (Crake's ladders, on the way to him) shows no price of it: under
// "Find Crake in Shalebury." stood "$0 of $10".
TEST_F(PauseTest, AGoalToBuyAnUpgradeShowsTheSalesThenTheCoinItWaitsFor) {
    test::addDefinitions(questRegistry(), "pause quests", R"(
      <Quest><Name>p_drill</Name><DescriptionStringId>quest_buy_drill</DescriptionStringId>
        <OfferedStringId>quest_buy_drill_offered</OfferedStringId>
        <Goal Type="HaveUpgrade" Value="p_drill_1"/></Quest>
      <Quest><Name>p_crake</Name><DescriptionStringId>quest_meet_crake</DescriptionStringId>
        <Goal Type="HaveUpgrade" Value="p_ladder"/></Quest>)");
    test::addDefinitions(upgradeRegistry(), "pause upgrades", R"(
      <Upgrade><Name>p_drill_1</Name><LevelRequired>1</LevelRequired>
        <Tiers><Tier Desc="up_drill_1_desc" CostGold="120" CostOrbs="0"/></Tiers></Upgrade>
      <Upgrade><Name>p_ladder</Name><LevelRequired>0</LevelRequired><Consumable>true</Consumable><Limit>99</Limit>
        <Tiers><Tier Desc="item_ladder_desc" CostGold="10" CostOrbs="0"/></Tiers></Upgrade>)");
    test::addDefinitions(experienceRegistry(), "pause levels", "<Levels><Name>AllLevels</Name><Exp>0, 100, 250</Exp></Levels>");
    const struct {
        const char* language;
        std::int32_t quest;
        std::int32_t sold, cash;
        bool owned;
        const char* line;
        const char* progress;
    } rows[] = {
        {"en", 0, 0, 0, false, "quest_buy_drill", "$0 of $100 sold"},
        {"en", 0, 60, 30, false, "quest_buy_drill", "$60 of $100 sold"},
        {"de", 0, 60, 30, false, "quest_buy_drill", "$60 von $100 verkauft"},
        {"en", 0, 100, 30, false, "quest_buy_drill_offered", "$30 of $120"},
        {"de", 0, 100, 30, false, "quest_buy_drill_offered", "$30 von $120"},
        {"en", 0, 140, 150, false, "quest_buy_drill_offered", "$120 of $120"},
        {"en", 0, 140, 30, true, "quest_buy_drill_offered", ""},
        {"en", 1, 0, 0, false, "quest_meet_crake", ""},
        {"en", 1, 140, 30, false, "quest_meet_crake", ""},
    };
    const char* const upgrades[] = {"p_drill_1", "p_ladder"};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " quest " + std::to_string(row.quest) + " sold " +
                     std::to_string(row.sold) + " cash " + std::to_string(row.cash) + (row.owned ? " owned" : ""));
        ASSERT_TRUE(localization->setLanguage(row.language));
        world.progress.questIndex = row.quest;
        world.progress.experience = row.sold;
        world.progress.cash = row.cash;
        world.progress.items.counts[upgrades[row.quest]] = row.owned ? 1 : 0;
        auto screen = open();
        EXPECT_EQ(textOf(*screen, "label_goal"), line(row.line));
        const TextMeshPtr& progress = screen->root().findItemOf<LabelMenuItem>("label_goal_progress")->textMesh();
        EXPECT_EQ(progress ? progress->text : "", row.progress);
    }
}

TEST_F(PauseTest, ClosingWithTheOptionsOpenAppliesThemAndReopeningStartsAfresh) {
    auto screen = open();
    press(*screen, "Key.Down");
    press(*screen, "Key.Return");
    run(*screen, 0.5f);
    press(*screen, "Key.Return");
    press(*screen, "Key.Right");
    ASSERT_TRUE(screen->options().changed());
    screen->close();
    EXPECT_FALSE(screen->optionsOpen());
    EXPECT_FALSE(screen->options().changed()) << "stored and written";
    run(*screen, 1.0f);
    EXPECT_EQ(closings, 1);

    screen->open();
    run(*screen, 0.5f);
    EXPECT_FALSE(screen->closing());
    EXPECT_TRUE(press(*screen, "Key.Escape"));
    run(*screen, 1.0f);
    EXPECT_EQ(closings, 2);
}

} // namespace
} // namespace zor
