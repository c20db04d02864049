// The yes-or-no question on the game's own "message_confirm" layout.

#include <memory>
#include <string>
#include <vector>

#include "Framework/core/io/Files.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "tests/Framework/graphics/sprite/SpriteTestData.h"
#include "tests/game/ui/ScreenFixture.h"
#include "tests/support/common/LogCapture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

// Fixture that records each answer of a ConfirmationMenu as "yes" or "no" in answers, in the order
// the events fire.
class ConfirmationMenuTest : public test::ScreenFixture {
protected:
    // defaultYes picks which button starts highlighted; the menu's yesEvent and noEvent
    // connections are stored in connections, beside answers.
    std::unique_ptr<ConfirmationMenu> make(bool defaultYes) {
        auto menu = std::make_unique<ConfirmationMenu>(*manager, *components, defaultYes);
        connections.push_back(menu->yesEvent.connect(&answers, [](auto* out) { out->push_back("yes"); }));
        connections.push_back(menu->noEvent.connect(&answers, [](auto* out) { out->push_back("no"); }));
        return menu;
    }
    // The button is looked up by name and dereferenced unchecked, so it must exist in the layout.
    void click(ConfirmationMenu& menu, const char* button) {
        test::ScreenFixture::click(menu, *menu.root().findItem(button));
    }

    std::vector<std::string> answers;
    std::vector<EventConnection> connections;
};

// Runs once for each default. After 0.5 s the intro is over; Return is taken but answers only once
// a further 0.5 s of outro has run, and then the menu is finished.
TEST_F(ConfirmationMenuTest, DefaultsHighlightTheirButtonAndAcceptAnswersWithIt) {
    for (const bool defaultYes : {true, false}) {
        SCOPED_TRACE(defaultYes);
        answers.clear();
        auto menu = make(defaultYes);
        auto* yes = menu->root().findItemOf<ButtonMenuItem>("button_yes");
        auto* no = menu->root().findItemOf<ButtonMenuItem>("button_no");
        EXPECT_EQ(yes->highlighted, defaultYes);
        EXPECT_EQ(no->highlighted, !defaultYes);
        run(*menu, 0.5f);
        EXPECT_TRUE(press(*menu, "Key.Return"));
        EXPECT_TRUE(answers.empty()) << "the answer waits for the outro";
        run(*menu, 0.5f);
        EXPECT_EQ(answers, std::vector<std::string>{defaultYes ? "yes" : "no"});
        EXPECT_TRUE(menu->isFinished());
    }
}

// The question often opens on a press made for the screen before it: accept counts only
// once the intro has ended, and is taken meanwhile so nothing behind the question gets it.
TEST_F(ConfirmationMenuTest, AcceptCountsOnlyOnceTheIntroHasEnded) {
    auto menu = make(true);
    int steps = 0;
    // Presses Return on every 1/60 s step while the intro lasts, with a cap of 600 steps so that
    // an intro that never ends cannot hang the test; every press must be taken.
    for (; menu->root().stateIndex() == SwitchMenuItem::Intro && steps < 600; ++steps) {
        EXPECT_TRUE(press(*menu, "Key.Return"));
        run(*menu, 1.0f / 60.0f);
    }
    EXPECT_GT(steps, 1) << "the intro is animated";
    run(*menu, 0.5f);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(menu->root().stateIndex(), SwitchMenuItem::Idle) << "no answer started";
    EXPECT_EQ(menu->selected(), 0) << "yes stays the default";
    press(*menu, "Key.Return");
    run(*menu, 0.5f);
    EXPECT_EQ(answers, std::vector<std::string>{"yes"});
}

// The menu is never run, so it is still in its intro. Left at the first button changes nothing yet
// still takes the press, and moving the highlight starts no answer.
TEST_F(ConfirmationMenuTest, LeftAndRightMoveTheHighlightAndAlwaysTakeTheInput) {
    auto menu = make(true);
    EXPECT_TRUE(press(*menu, "Key.Left")) << "also when nothing changes";
    EXPECT_EQ(menu->selected(), 0);
    EXPECT_TRUE(press(*menu, "Key.Right"));
    EXPECT_EQ(menu->selected(), 1);
    EXPECT_TRUE(menu->root().findItemOf<ButtonMenuItem>("button_no")->highlighted);
    EXPECT_FALSE(menu->root().findItemOf<ButtonMenuItem>("button_yes")->highlighted);
    EXPECT_EQ(menu->root().stateIndex(), SwitchMenuItem::Intro) << "no answer started";
}

// Yes is highlighted, yet Escape answers no once the outro has run.
TEST_F(ConfirmationMenuTest, CancelAnswersNoWhateverIsHighlighted) {
    auto menu = make(true);
    EXPECT_TRUE(press(*menu, "Key.Escape"));
    run(*menu, 0.5f);
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
}

// The two clicks differ: a yes click answers at once and leaves the menu Idle, while a no click
// starts the outro and answers only after it.
TEST_F(ConfirmationMenuTest, YesClickAnswersAtOnceAndNoClickAfterTheOutro) {
    {
        auto menu = make(false);
        run(*menu, 0.5f);
        click(*menu, "button_yes");
        EXPECT_EQ(answers, std::vector<std::string>{"yes"});
        EXPECT_EQ(menu->root().stateIndex(), SwitchMenuItem::Idle) << "no outro";
    }
    answers.clear();
    {
        auto menu = make(true);
        run(*menu, 0.5f);
        click(*menu, "button_no");
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(menu->root().stateIndex(), SwitchMenuItem::Outro);
        run(*menu, 0.5f);
        EXPECT_EQ(answers, std::vector<std::string>{"no"});
    }
}

// 0.1 s into the outro of the first accept, Right then Return replace the answer, so a single "no"
// arrives and the first "yes" never does.
TEST_F(ConfirmationMenuTest, SecondAcceptDuringTheOutroTakesTheNewAnswer) {
    auto menu = make(true);
    run(*menu, 0.5f);
    press(*menu, "Key.Return");
    run(*menu, 0.1f);
    press(*menu, "Key.Right");
    press(*menu, "Key.Return");
    run(*menu, 0.5f);
    EXPECT_EQ(answers, std::vector<std::string>{"no"}) << "one answer, from the second press";
}

// Checks only that the layout holds the label the question is meant for, not the text the label
// shows.
TEST_F(ConfirmationMenuTest, QuestionGoesToTheLabel) {
    auto menu = make(true);
    menu->setQuestion("Really?");
    EXPECT_NE(menu->root().findItem("label_question"), nullptr);
}

// A layout without one of its buttons is a damaged one the question survives.
TEST_F(ConfirmationMenuTest, AMissingButtonIsAWarningAndTheKeysStillAnswer) {
    // The message_confirm layout here has button_yes and no button_no.
    test::TestTrees trees(R"(<SpriteSet><Sprite Name="box">
      <Shape Name="bounds" Type="3" Points="-10;-5 10;-5 10;5 -10;5"><Key/></Shape></Sprite>
      <Sprite Name="message_confirm"><Child Name="button_yes" Sprite="box"/></Sprite></SpriteSet>)");
    test::LogCapture log;
    ConfirmationMenu menu(trees.manager, *components, true);
    connections.push_back(menu.noEvent.connect(&answers, [](auto* out) { out->push_back("no"); }));
    // Exactly one warning is expected, naming both the layout and the missing button.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("'message_confirm'"), std::string::npos) << log.warnings[0];
    EXPECT_NE(log.warnings[0].find("'button_no'"), std::string::npos) << log.warnings[0];
    // Right then Return still answer "no" within 0.1 s, although no button exists to be
    // highlighted.
    press(menu, "Key.Right");
    press(menu, "Key.Return");
    run(menu, 0.1f);
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
}

} // namespace
} // namespace zor
