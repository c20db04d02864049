// The level chooser over the sample levels and a temporary user folder: which names it
// offers and in what order, its buttons and rows, and the requests of the levels state.

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/frontend/DebugLevelMenu.h"
#include "game/ui/frontend/Levels.h"
#include "tests/game/ui/ScreenFixture.h"

namespace zor {
namespace {

// Debug.SetLevel starts at "shalebury" so that the tests can tell whether a button wrote it.
class LevelsTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        test::ScreenFixture::SetUp();
        settings->setValue("Debug.SetLevel", std::string("shalebury"));
    }
    // The request function records each request and returns 0.
    std::unique_ptr<Levels> levelsState() {
        return std::make_unique<Levels>(
            [this](const StateRequest& made) {
                requests.push_back(made);
                return 0;
            },
            *components);
    }
    // Finds the button by its label and calls its callback as a click would; a button without a
    // callback fails the test, and the call is then skipped.
    void pressButton(DebugLevelMenu& menu, const std::string& label) {
        auto& button = *menu.findItemOf<DebugMenu::ButtonMenuItem>(menu.buttonIndex(label));
        ASSERT_TRUE(button.callback) << label;
        button.callback();
    }
    // Counts how often a name appears, so that a level listed twice is caught.
    static int count(const std::vector<std::string>& names, const std::string& name) {
        return int(std::count(names.begin(), names.end(), name));
    }

    std::vector<StateRequest> requests;
};

TEST_F(LevelsTest, OnlyLevelsAreOfferedAndAUserCopyComesFirstAndOnce) {
    // The user folder holds the game's own files beside a copy of one level.
    for (const char* file : {"settings.xml", "session.xml", "profile_0.xml", "mine1.xml", "notes.xml"})
        user.write(file, "<x/>");
    auto state = levelsState();
    const std::vector<std::string>& names = state->levelMenu().levels();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "mine1") << "the user folder's part of the list comes first";
    EXPECT_EQ(count(names, "mine1"), 1);
    for (const char* level : {"shalebury", "cinder_hollow", "deepvault"}) EXPECT_EQ(count(names, level), 1) << level;
    for (const char* other : {"settings", "session", "profile_0", "notes"}) EXPECT_EQ(count(names, other), 0) << other;
    EXPECT_EQ(state->levelMenu().selector().rows, names);
    // A row index of -1 means that no row is chosen at the start.
    EXPECT_EQ(state->levelMenu().selector().selectedRow, -1);
}

TEST_F(LevelsTest, OkWithoutARowDoesNothingAndAChosenRowStartsTheGameThere) {
    auto state = levelsState();
    DebugLevelMenu& menu = state->levelMenu();
    // Nothing is selected, so OK makes no request and leaves the setting as it is.
    pressButton(menu, "OK");
    EXPECT_TRUE(requests.empty());

    const auto at = std::find(menu.levels().begin(), menu.levels().end(), "deepvault");
    ASSERT_NE(at, menu.levels().end());
    // The selector's row index matches the level's index in levels(), because the rows are the
    // names in the same order.
    menu.selector().select(int(at - menu.levels().begin()));
    pressButton(menu, "OK");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, RequestState);
    EXPECT_EQ(requests[0].value, StateIngame);
    EXPECT_EQ(settings->getString("Debug.SetLevel"), "deepvault");
}

TEST_F(LevelsTest, CloseStartsTheGameWithoutChangingTheLevelSetting) {
    auto state = levelsState();
    pressButton(state->levelMenu(), "X");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].value, StateIngame);
    EXPECT_EQ(settings->getString("Debug.SetLevel"), "shalebury");
}

TEST_F(LevelsTest, ScrollingKeepsTheFirstShownRowInRange) {
    auto state = levelsState();
    DebugLevelMenu& menu = state->levelMenu();
    DebugMenu::SelectorMenuItem& list = menu.selector();
    // With fewer rows than fit, there is no room to scroll, and firstRow stays at 0 in both
    // directions.
    ASSERT_LT(int(list.rows.size()), list.rowsThatFit) << "the sample levels all fit";
    pressButton(menu, "v");
    EXPECT_EQ(list.firstRow, 0);
    pressButton(menu, "^");
    EXPECT_EQ(list.firstRow, 0);

    // With rowsThatFit + 3 rows, the furthest first row is 3: ten presses of "v" stop there, and
    // ten presses of "^" stop at 0.
    list.rows.assign(std::size_t(list.rowsThatFit + 3), "level");
    for (int i = 0; i < 10; ++i) pressButton(menu, "v");
    EXPECT_EQ(list.firstRow, 3);
    for (int i = 0; i < 10; ++i) pressButton(menu, "^");
    EXPECT_EQ(list.firstRow, 0);
}

TEST_F(LevelsTest, TheChooserFillsTheFirstViewportLessItsMargin) {
    auto state = levelsState();
    EXPECT_EQ(state->levelMenu().viewport(), 0);
    const fpRect& frame = state->levelMenu().frame();
    // A 20-unit margin on each side of a 640 x 360 view leaves 600 x 320.
    EXPECT_EQ(frame, fpRect(20.0f, 20.0f, 600.0f, 320.0f));
}

} // namespace
} // namespace zor
