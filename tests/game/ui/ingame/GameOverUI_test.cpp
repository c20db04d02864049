// The game-over screen's texts, its banner calls and its single closed event.

#include "Framework/menu/ButtonMenuItem.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/GameOverTexts.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/LabelText.h"
#include "tests/game/ui/ingame/GameOverFixture.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/world/ScopedDefinitions.h"

namespace zor {
namespace {

using GameOverTest = test::GameOverFixture;

// The box names what the death took and nothing it did not: no haul when none was left
// where the player fell, no coin when none was lost.
TEST_F(GameOverTest, TheInfoNamesTheHaulLeftAndTheCashLostAndACaveOffersToTryAgain) {
    const struct {
        bool cave;
        bool haulLeft;
        int cashLost;
        const char* info;
    } cases[] = {
        {false, true, 125, "Your haul lies where you fell. Coin lost: $125."},
        {false, false, 125, "Coin lost: $125."},
        {false, true, 0, "Your haul lies where you fell. Your coin is safe."},
        {false, false, 0, "You lost nothing this time."},
        {true, false, 125, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info ? c.info : "cave");
        world.level->isCave = c.cave;
        world.progress.lastDeathLeftHaul = c.haulLeft;
        auto screen = show(c.cashLost);
        EXPECT_EQ(textOf(*screen, "label_question"), c.cave ? line("ui_game_over_info_cave") : c.info);
        EXPECT_EQ(textOf(*screen, "label_continuegame"), line(c.cave ? "ui_game_over_try_again" : "menu_continue"));
        EXPECT_TRUE(screen->root().findItemOf<ButtonMenuItem>("button_continuegame")->highlighted);
    }
}

// The banner's title and the box say only what happened: the deep keeps something only
// when the death cost a haul or coin, a give-up is named as one (its haul lies where he gave
// up, not where he fell), and a cave, which gives the coin back and forgets what the visit
// found, names no coin lost. Each title fits the banner and each text the box in every
// language.
TEST_F(GameOverTest, TheTitleAndTheBoxSayOnlyWhatHappened) {
    const struct {
        const char* what;
        bool cave, gaveUp, haulLeft;
        bool fight;  // a boss fight is on in the cave
        int cashLost;
        const char* title;
        const char* info;
        const char* continueLine;
    } cases[] = {
        {"a death that cost the haul and coin", false, false, true, false, 20, "ui_game_over",
         "Your haul lies where you fell. Coin lost: $20.", "menu_continue"},
        {"a death that cost coin", false, false, false, false, 20, "ui_game_over", "Coin lost: $20.", "menu_continue"},
        {"a death that cost nothing", false, false, false, false, 0, "ui_game_over_nothing_lost",
         "You lost nothing this time.", "menu_continue"},
        {"a give-up that cost the haul", false, true, true, false, 0, "ui_game_over_gave_up",
         "Your haul stays where you gave up. Your coin is safe.", "menu_continue"},
        {"a give-up that cost the haul and coin", false, true, true, false, 20, "ui_game_over_gave_up",
         "Your haul stays where you gave up. Coin lost: $20.", "menu_continue"},
        {"a give-up that cost nothing", false, true, false, false, 0, "ui_game_over_gave_up", "You lost nothing this time.",
         "menu_continue"},
        {"a death in a cave", true, false, false, false, 0, "ui_game_over_cave",
         "The cave starts again as you entered it: what you found in it is gone, and your coin is as it was.",
         "ui_game_over_try_again"},
        {"a give-up in a cave", true, true, false, false, 0, "ui_game_over_gave_up",
         "What you found in this cave is lost; your coin is as it was when you came in.", "menu_continue"},
        {"a death in a boss fight", true, false, false, true, 0, "ui_game_over_fight",
         "You start again at the vault's door, fully healed, with the phases you won; what you found since the last "
         "one is gone. To leave, pause and choose Give up: they stay won. Brannoc's leather armour takes one more hit.",
         "ui_game_over_try_again"},
        {"a give-up in a boss fight", true, true, false, true, 0, "ui_game_over_gave_up",
         "The phases you won stay won; what you found in the vault after the last one is lost, and your coin is as it "
         "was.",
         "menu_continue"},
    };
    // A give-up is the player's own death: the test needs a player.
    test::ScopedDefinitions definitions(test::ScopedDefinitions::Empty);
    test::loadFixtureDefinitions();
    ASSERT_NE(world.spawnPlayer(), nullptr);
    const ActorObject* boss = world.spawnActorFacingRight("keeper", {100.0f, 100.0f});
    ASSERT_NE(boss, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.level->isCave = c.cave;
        world.bossId = c.fight ? boss->id() : 0;
        world.player()->lastDamageType = c.gaveUp ? DamageType::Suicide : DamageType::Normal;
        world.progress.lastDeathLeftHaul = c.haulLeft;
        banners.titles.clear();
        auto screen = show(c.cashLost);
        EXPECT_EQ(textOf(*screen, "label_question"), c.info);
        EXPECT_EQ(textOf(*screen, "label_continuegame"), line(c.continueLine));
        advanceTo(*screen, 1.0f);
        EXPECT_EQ(banners.titles, std::vector<std::string>{c.title});
        for (const char* language : {"de", "en"}) {
            ASSERT_TRUE(localization->setLanguage(language));
            GameOverBannerUI banner(*components, *manager, c.title);
            const auto* title = banner.root().findItemOf<LabelMenuItem>("label_title");
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(textOf(banner, "label_title"), line(c.title)) << language;
            EXPECT_TRUE(test::showsWhole(*title)) << language << ": " << line(c.title);
            auto box = show(c.cashLost);
            const auto* info = box->root().findItemOf<LabelMenuItem>("label_question");
            ASSERT_NE(info, nullptr);
            EXPECT_TRUE(test::showsWhole(*info)) << language << ": " << textOf(*box, "label_question");
        }
    }
}

// A death that cost nothing said so over the box and again in it ("This time the deep took
// nothing." over "You lost nothing this time."): the box alone names the loss.
TEST_F(GameOverTest, ADeathThatCostNothingSaysSoOnce) {
    const struct {
        const char* language;
        const char* nothing;
    } languages[] = {{"en", "nothing"}, {"de", "nichts"}};
    world.progress.lastDeathLeftHaul = false;
    for (const auto& each : languages) {
        ASSERT_TRUE(localization->setLanguage(each.language));
        const GameOverTexts texts = gameOverTexts(world, 0);
        const std::string said = line(texts.titleId) + "\n" + texts.info;
        std::size_t times = 0;
        for (std::size_t at = said.find(each.nothing); at != std::string::npos; at = said.find(each.nothing, at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << each.language << ": " << said;
    }
}

TEST_F(GameOverTest, TheBannerComesOnceAfterEightTenthsAndEndsOnlyWhenClosedAfterIt) {
    {
        auto screen = show(10);
        advanceTo(*screen, 0.78125f);
        EXPECT_TRUE(banners.calls.empty());
        advanceTo(*screen, 3.0f);
        EXPECT_EQ(banners.calls, std::vector<std::string>{"banner at 0.812500"});
        press(*screen, "Key.Return");
        press(*screen, "Key.Return");
        EXPECT_EQ(banners.calls, (std::vector<std::string>{"banner at 0.812500", "prompt hidden at 3.000000",
                                                           "expire at 3.000000"}));
        advanceTo(*screen, 4.0f);
        EXPECT_EQ(banners.calls.size(), 3u);
    }
    banners.calls.clear();
    {
        // Closed before the banner: neither the banner nor its end.
        auto screen = show(10);
        advanceTo(*screen, 0.5f);
        screen->close();
        advanceTo(*screen, 2.0f);
        EXPECT_TRUE(banners.calls.empty());
    }
}

// Two steps stay, but never two ways on at once: the box brings its own continue button,
// so the banner's key prompt goes as the box comes, also when the banner comes after it.
TEST_F(GameOverTest, TheFirstAcceptShowsTheBoxInPlaceOfTheBannersPromptTheSecondCloses) {
    {
        auto screen = show(10);
        advanceTo(*screen, 1.0f);
        press(*screen, "Key.Return");
        EXPECT_TRUE(screen->boxShown());
        EXPECT_FALSE(screen->closing());
        EXPECT_EQ(banners.calls, (std::vector<std::string>{"banner at 0.812500", "prompt hidden at 1.000000"}));
        advanceTo(*screen, 1.5f);
        press(*screen, "Key.Return");
        EXPECT_TRUE(screen->closing());
    }
    banners.calls.clear();
    {
        auto screen = show(10);
        advanceTo(*screen, GameOverUI::BannerTime);
        press(*screen, "Key.Return");
        ASSERT_TRUE(screen->boxShown()) << "the box may come in the step before the banner";
        advanceTo(*screen, 1.0f);
        const std::string next = std::to_string(GameOverUI::BannerTime + 1.0f / 32.0f);
        EXPECT_EQ(banners.calls, (std::vector<std::string>{"prompt hidden at " + std::to_string(GameOverUI::BannerTime),
                                                           "banner at " + next, "prompt hidden at " + next}));
    }
}

TEST_F(GameOverTest, ClosingFiresTheClosedEventOnceInTheNextUpdateAndCoversEveryViewport) {
    auto screen = show(10);
    advanceTo(*screen, 1.0f);
    press(*screen, "Key.Return");
    EXPECT_TRUE(screen->boxShown());
    advanceTo(*screen, 2.0f);
    const fpRect bounds = screen->root().findItem("button_continuegame")->getHitBounds();
    ASSERT_GT(bounds.w, 0.0f);
    click(*screen, *screen->root().findItem("button_continuegame"));
    EXPECT_TRUE(screen->closing());
    EXPECT_TRUE(closings.empty()) << "not during the close";
    EXPECT_EQ(screen->fade().viewportIndex, -1);
    EXPECT_FLOAT_EQ(screenFadeAlpha(screen->fade()), 1.0f);
    advanceTo(*screen, 2.03125f);
    EXPECT_EQ(closings, std::vector<float>{2.03125f});
    press(*screen, "Key.Return");
    screen->close();
    advanceTo(*screen, 3.0f);
    EXPECT_EQ(closings.size(), 1u);
}

// The banner stands above the box with nothing of it under the box, and the prompt between
// them tells the player which button opens the box.
TEST_F(GameOverTest, TheBannerStandsClearAboveTheBoxWithThePromptBetween) {
    GameOverBannerUI banner(*components, *manager, "ui_game_over");
    auto screen = show(10);
    advanceTo(*screen, 1.0f);
    press(*screen, "Key.Return");
    ASSERT_TRUE(screen->boxShown());
    advanceTo(*screen, 2.0f);
    run(banner, 1.0f);
    ASSERT_EQ(banner.root().stateIndex(), SwitchMenuItem::Idle);
    const fpRect plate = banner.layoutSprite().findDescendant("plate")->computeBounds();
    const fpRect box = screen->layoutSprite().findDescendant("slate")->computeBounds();
    const AbstractMenuItem* prompt = banner.root().findItem("indicator_continue");
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(prompt->name().find("menu_accept"), std::string::npos) << prompt->name();
    const fpRect promptBox = prompt->getHitBounds();
    EXPECT_LE(plate.bottom(), promptBox.y);
    EXPECT_LE(promptBox.bottom(), box.y);
    EXPECT_GT(box.y - plate.bottom(), 10.0f);
    EXPECT_GE(box.y - plate.y, 0.0f) << "the box starts below the banner";
    EXPECT_GE(plate.y, 0.0f) << "on the screen";
}

TEST_F(GameOverTest, TheHiddenBoxTakesNoClicks) {
    auto screen = show(10);
    advanceTo(*screen, 2.0f);
    EXPECT_TRUE(screen->handleInput(input)) << "every event is taken";
    click(*screen, *screen->root().findItem("button_continuegame"));
    EXPECT_FALSE(screen->closing());
}

} // namespace
} // namespace zor
