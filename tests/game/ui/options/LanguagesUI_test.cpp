// The languages screen on the sample layout: flag 1 is English, flag 2 German, the second
// row is empty and the back button fills the third.

#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/CheckboxMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/options/LanguagesUI.h"
#include "tests/game/ui/ScreenFixture.h"
#include "tests/support/common/LogCapture.h"

namespace zor {
namespace {

class LanguagesTest : public test::ScreenFixture {
protected:
    std::unique_ptr<LanguagesUI> open() {
        auto screen = std::make_unique<LanguagesUI>(*manager, *components);
        connection = screen->closedEvent.connect(&closings, [](int* count) { ++*count; });
        screen->move(0, 0, 0, 0);
        screen->setState(SwitchMenuItem::Intro);
        run(*screen, 0.5f);
        return screen;
    }
    static CheckboxMenuItem& flag(const LanguagesUI& screen, int number) {
        return *screen.root().findItemOf<CheckboxMenuItem>("checkbox_flag_" + std::to_string(number));
    }
    static ButtonMenuItem& back(const LanguagesUI& screen) {
        return *screen.root().findItemOf<ButtonMenuItem>("button_back");
    }

    // What the screen says under the flags; empty when the label has no text yet.
    static std::string problemSaid(const LanguagesUI& screen) {
        const auto* label = screen.root().findItemOf<LabelMenuItem>("label_problem");
        if (!label) return "<no label>";
        return label->textMesh() ? label->textMesh()->text : std::string();
    }

    int closings = 0;
    EventConnection connection;
};

TEST_F(LanguagesTest, OpeningTicksTheCurrentLanguagesFlagAndHighlightsTheTopLeft) {
    for (const char* code : {"en", "de"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(localization->setLanguage(code));
        auto screen = open();
        const bool english = std::string(code) == "en";
        EXPECT_EQ(flag(*screen, 1).ticked, english);
        EXPECT_EQ(flag(*screen, 2).ticked, !english);
        EXPECT_EQ(screen->checkedFlag(), &flag(*screen, english ? 1 : 2));
        EXPECT_TRUE(flag(*screen, 1).highlighted);
        EXPECT_FALSE(flag(*screen, 2).highlighted);
        EXPECT_EQ(screen->column(), 0);
        EXPECT_EQ(screen->row(), 0);
    }
}

TEST_F(LanguagesTest, KeysWalkTheGridPastEmptyCellsAndWrapThroughTheBackButton) {
    auto screen = open();
    struct Step {
        const char* key;
        int column, row;
    };
    // From flag 1 at (0, 0); the back button stands in all of row 2.
    const Step steps[] = {{"Key.Up", 0, 2},    {"Key.Down", 0, 0},  {"Key.Right", 1, 0}, {"Key.Right", 0, 0},
                          {"Key.Left", 1, 0},  {"Key.Down", 1, 2},  {"Key.Right", 2, 2}, {"Key.Left", 1, 2},
                          {"Key.Down", 1, 0},  {"Key.Up", 1, 2}};
    for (const Step& step : steps) {
        EXPECT_TRUE(press(*screen, step.key));
        EXPECT_EQ(screen->column(), step.column) << step.key;
        EXPECT_EQ(screen->row(), step.row) << step.key;
        PressableMenuItem* item = screen->cell(step.column, step.row);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->highlighted);
        int highlighted = 0;
        for (PressableMenuItem* other : {static_cast<PressableMenuItem*>(&flag(*screen, 1)),
                                         static_cast<PressableMenuItem*>(&flag(*screen, 2)),
                                         static_cast<PressableMenuItem*>(&back(*screen))})
            highlighted += other->highlighted ? 1 : 0;
        EXPECT_EQ(highlighted, 1) << "one highlight after " << step.key;
    }
}

TEST_F(LanguagesTest, ChoosingAFlagMakesItsLanguageCurrentAndStoresIt) {
    auto screen = open();
    press(*screen, "Key.Right");
    press(*screen, "Key.Return");
    EXPECT_EQ(localization->currentLanguage(), "de");
    EXPECT_EQ(settings->getString("Language.Custom"), "de");
    EXPECT_TRUE(screen->languageChanged);
    EXPECT_TRUE(flag(*screen, 2).ticked);
    EXPECT_FALSE(flag(*screen, 1).ticked);
    EXPECT_EQ(textOf(*screen, "label_title"), "Sprachen") << "the screen's own texts follow at once";
}

TEST_F(LanguagesTest, ChoosingTheCurrentLanguageStillStoresItAndCountsAsAChange) {
    auto screen = open();
    EXPECT_TRUE(press(*screen, "Key.Return"));
    EXPECT_EQ(localization->currentLanguage(), "en");
    EXPECT_EQ(settings->getString("Language.Custom"), "en");
    EXPECT_TRUE(screen->languageChanged);
    EXPECT_TRUE(flag(*screen, 1).ticked) << "accept does not flip the tick";
}

// Codes come from layout data: one without a table, or one the language handler refuses
// as a path, changes nothing, also when a click has already flipped the tick. A choice that
// changed nothing did so without a word: the screen says so, and the log names the table.
TEST_F(LanguagesTest, AFlagWhoseLanguageCannotBeSetKeepsLanguageTicksAndSettingAndSaysSo) {
    struct Case {
        const char* code;
        std::string logged;  // empty: no table is looked for
    };
    const Case cases[] = {
        {"xx", "Language/xx.csv is not used: it does not exist"},
        {"../Definitions/settings", "The language table \"../Definitions/settings\" is not used: it is no language code"},
        {"", ""},
    };
    for (const auto& [code, logged] : cases) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(code) + (byClick ? " clicked" : " accepted"));
            ASSERT_TRUE(localization->setLanguage("en"));
            settings->setValue("Language.Custom", std::string("en"));
            auto screen = open();
            EXPECT_EQ(problemSaid(*screen), "") << "nothing to say before a choice";
            test::LogCapture log;
            flag(*screen, 2).customName = code;
            if (byClick) {
                click(*screen, flag(*screen, 2));
            } else {
                press(*screen, "Key.Right");
                press(*screen, "Key.Return");
            }
            EXPECT_EQ(localization->currentLanguage(), "en");
            EXPECT_EQ(settings->getString("Language.Custom"), "en");
            EXPECT_FALSE(screen->languageChanged);
            EXPECT_TRUE(flag(*screen, 1).ticked);
            EXPECT_FALSE(flag(*screen, 2).ticked);
            EXPECT_EQ(screen->checkedFlag(), &flag(*screen, 1));
            EXPECT_EQ(problemSaid(*screen), localization->getLine("ui_language_missing"));
            ASSERT_EQ(log.warnings.size(), logged.empty() ? 0u : 1u) << ::testing::PrintToString(log.warnings);
            if (!logged.empty()) {
                EXPECT_NE(log.warnings[0].find(logged), std::string::npos) << log.warnings[0];
            }
            // A language that can be chosen clears the word.
            click(*screen, flag(*screen, 1));
            EXPECT_EQ(problemSaid(*screen), "");
        }
    }
}

TEST_F(LanguagesTest, CancelAndTheBackButtonLeaveOnceTheOutroHasPlayed) {
    {
        auto screen = open();
        EXPECT_TRUE(press(*screen, "Key.Escape"));
        EXPECT_TRUE(screen->closedByUser);
        EXPECT_EQ(closings, 0);
        run(*screen, 1.0f);
        EXPECT_EQ(closings, 1);
    }
    {
        auto screen = open();
        press(*screen, "Key.Up");
        press(*screen, "Key.Return");
        run(*screen, 1.0f);
        EXPECT_EQ(closings, 2);
        EXPECT_FALSE(screen->languageChanged);
    }
}

// The walk of a grid where nothing can take the focus ends and keeps the highlight; an
// opening whose top-left cell cannot take it settles on the next cell in reading order.
TEST_F(LanguagesTest, WalksEndWhenNoCellCanTakeTheFocus) {
    auto screen = open();
    flag(*screen, 1).disabled = true;
    screen->move(0, 0, 0, 0);
    EXPECT_EQ(screen->column(), 1);
    EXPECT_TRUE(flag(*screen, 2).highlighted);

    flag(*screen, 2).disabled = true;
    back(*screen).disabled = true;
    for (const char* key : {"Key.Up", "Key.Down", "Key.Left", "Key.Right"}) {
        EXPECT_TRUE(press(*screen, key));
        EXPECT_EQ(screen->column(), 1);
        EXPECT_EQ(screen->row(), 0);
    }
    screen->move(0, 0, 0, 0);
    screen->move(1, 2, 1, 1);
    EXPECT_EQ(screen->column(), 1);
    EXPECT_TRUE(flag(*screen, 2).highlighted) << "the highlight stays where it was";
}

} // namespace
} // namespace zor
