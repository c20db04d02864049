// The profile slots and the main menu on the shipped "Menus/menus" layouts, driven by
// keys and clicks, over a GameSession kept in a temporary user folder.

#include <filesystem>
#include <fstream>
#include <memory>

#include "Framework/core/io/Files.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "game/simulation/GameSession.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/frontend/MainMenu.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/frontend/ProfileMenu.h"
#include "tests/game/ui/ScreenFixture.h"

namespace zor {
namespace {

// The fixture keeps a GameSession shared with the components, no batches, and sprites from
// "Menus/menus". Slot files are written into the fixture's user folder.
class FrontEndMenus : public test::ScreenFixture {
protected:
    void SetUp() override {
        test::ScreenFixture::SetUp();
        input.bind(menu::InputSkip, "Key.Delete");
        session = std::make_shared<GameSession>();
        makeComponents(nullptr, nullptr);
        components->gameSession = session;
        manager = std::make_unique<SpriteManager>("Menus/menus");
    }
    void TearDown() override {
        // Event connections are cleared before the base fixture tears down what they point into.
        connections.clear();
        test::ScreenFixture::TearDown();
    }
    // Slot 0: 65 minutes at 12 m; slot 1: 125 hours at 340 m, with its files; slot 2 empty.
    void fillSlots() {
        // 65 * 60 = 3900 s is shown as "01:05".
        session->profiles[0] = {true, false, 65.0 * 60.0, 12, 0, 0, 0};
        // 125 * 3600 + 20 = 450020 s is shown as "125:00"; the 20 seconds fall below a minute.
        session->profiles[1] = {true, false, 125.0 * 3600.0 + 20.0, 340, 0, 0, 0};
        // Only slot 1 gets files on disk, so the erase test can watch both disappear.
        for (const std::string& name : {GameSession::profileFileName(1), GameSession::savegameFileName(1)})
            std::ofstream(user.path() / name) << "<x/>";
    }
    std::unique_ptr<ProfileMenu> openProfiles() {
        // Selections and backs are counted through the two events, and the screen has run one
        // second before it is returned.
        auto screen = std::make_unique<ProfileMenu>(*manager, *components, 0);
        connections.push_back(screen->profileSelectedEvent.connect(&selections, [](int* n) { ++*n; }));
        connections.push_back(screen->backEvent.connect(&backs, [](int* n) { ++*n; }));
        run(*screen, 1.0f);
        return screen;
    }
    static std::string slotText(const ProfileMenu& screen, int slot, const char* label) {
        // A missing label or text mesh yields "<no label>", so a comparison fails with readable
        // text rather than crashing.
        const auto* item = dynamic_cast<const LabelMenuItem*>(findNamedChild(*screen.cell(slot, 0), label));
        return item && item->textMesh() ? item->textMesh()->text : std::string("<no label>");
    }

    std::shared_ptr<GameSession> session;
    std::vector<EventConnection> connections;
    int selections = 0;
    int backs = 0;
};

TEST_F(FrontEndMenus, ProfileSlotSummariesAndEraseButtonsOnlyForExistingSlots) {
    fillSlots();
    auto screen = openProfiles();
    struct Case {
        int slot;
        const char* time;
        const char* depth;
        bool eraseShown;
    };
    // The empty slot shows "--:--" and "-", and its erase button is hidden.
    for (const Case& c : {Case{0, "01:05", "12 m", true}, Case{1, "125:00", "340 m", true}, Case{2, "--:--", "-", false}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(slotText(*screen, c.slot, "label_time_played"), c.time);
        EXPECT_EQ(slotText(*screen, c.slot, "label_progress"), c.depth);
        // Cell side 1 of a slot row is that slot's erase button.
        ASSERT_NE(screen->cell(c.slot, 1), nullptr);
        EXPECT_EQ(screen->cell(c.slot, 1)->visible(), c.eraseShown);
    }
}

TEST_F(FrontEndMenus, ProfileFocusGridWalks) {
    fillSlots();
    // Each walk starts at slot 0 side 0 (the current slot); the keys, then the cell reached.
    struct Case {
        std::vector<const char*> keys;
        int index;
        int side;
    };
    const std::vector<Case> cases{
        {{"Key.Down"}, 1, 0},
        {{"Key.Up"}, 3, 0},                            // wraps to select
        {{"Key.Right"}, 0, 1},                         // erase of slot 0
        {{"Key.Right", "Key.Down", "Key.Down"}, 3, 1}, // slot 2's erase is hidden: on to back
        {{"Key.Down", "Key.Down", "Key.Right"}, 2, 0}, // hidden erase: the focus stays
        {{"Key.Right", "Key.Left"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.index) + "," + testing::PrintToString(c.side));
        auto screen = openProfiles();
        for (const char* key : c.keys) press(*screen, key);
        EXPECT_EQ(screen->focusIndex(), c.index);
        EXPECT_EQ(screen->focusSide(), c.side);
        // All four rows on both sides are counted, and a missing cell is skipped.
        int highlighted = 0;
        for (int side = 0; side < 2; ++side)
            for (int index = 0; index < 4; ++index)
                if (screen->cell(index, side) && screen->cell(index, side)->highlighted) ++highlighted;
        // On row 3 the current slot stays highlighted beside select or back.
        EXPECT_EQ(highlighted, c.index == 3 ? 2 : 1);
        if (c.index == 3) {
            EXPECT_TRUE(screen->cell(0, 0)->highlighted);
        }
    }
}

TEST_F(FrontEndMenus, ProfileAcceptChoosesClickFocusesAndCancelGoesBack) {
    fillSlots();
    auto screen = openProfiles();
    // A click on slot 2 moves the focus there, but the check below shows it selects nothing.
    click(*screen, *screen->cell(2, 0));
    EXPECT_EQ(screen->focusIndex(), 2) << "a click on another slot focuses it";
    EXPECT_EQ(selections, 0);
    // Return chooses the focused slot 2, which was empty.
    press(*screen, "Key.Return");
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(session->currentProfile, 2);
    EXPECT_TRUE(session->profiles[2].exists) << "an empty slot is created when chosen";
    press(*screen, "Key.Escape");
    EXPECT_EQ(backs, 1);
}

TEST_F(FrontEndMenus, ProfileEraseAsksThenClearsTheSlotAndItsFiles) {
    fillSlots();
    const auto exists = [&](const std::string& name) { return std::filesystem::exists(user.path() / name); };
    struct Case {
        const char* answerKey;  // after the question opens on "no"
        bool erased;
    };
    for (const Case& c : {Case{"Key.Return", false}, Case{"Key.Left", true}}) {
        SCOPED_TRACE(c.answerKey);
        auto screen = openProfiles();
        // Down then Delete opens the erase question for slot 1, the slot with files.
        press(*screen, "Key.Down");
        press(*screen, "Key.Delete");
        ASSERT_NE(screen->confirmation(), nullptr);
        EXPECT_EQ(screen->confirmation()->selected(), 1) << "no is highlighted for erasing";
        run(*screen, 0.5f);  // the question takes accept once its intro has ended
        press(*screen, c.answerKey);
        // Left moves from no to yes and Return confirms. Return alone answers the preselected no.
        if (std::string(c.answerKey) == "Key.Left") press(*screen, "Key.Return");
        // Running 1.5 s lets the question close before the results are read.
        run(*screen, 1.5f);
        EXPECT_EQ(screen->confirmation(), nullptr);
        EXPECT_EQ(session->profiles[1].exists, !c.erased);
        EXPECT_EQ(slotText(*screen, 1, "label_time_played"), c.erased ? "--:--" : "125:00");
        // The erase button is hidden again once its slot is gone.
        EXPECT_EQ(screen->cell(1, 1)->visible(), !c.erased);
        EXPECT_EQ(exists(GameSession::profileFileName(1)), !c.erased);
        EXPECT_EQ(exists(GameSession::savegameFileName(1)), !c.erased);
    }
    EXPECT_TRUE(session->profiles[0].exists) << "another slot is untouched";
}

TEST_F(FrontEndMenus, ProfileSkipOnEmptySlotOrButtonRowErasesNothing) {
    fillSlots();
    struct Case {
        std::vector<const char*> keys;
    };
    // Up reaches row 3, the button row; Down twice reaches slot 2, which is empty. Neither may
    // open a question.
    for (const Case& c : {Case{{"Key.Up"}}, Case{{"Key.Down", "Key.Down"}}}) {
        auto screen = openProfiles();
        for (const char* key : c.keys) press(*screen, key);
        press(*screen, "Key.Delete");
        EXPECT_EQ(screen->confirmation(), nullptr);
    }
}

// The main menu reuses the profile fixture and counts quit events in `quits`.
class MainMenuTest : public FrontEndMenus {
protected:
    std::unique_ptr<MainMenu> open() {
        auto screen = std::make_unique<MainMenu>(*components, *manager, 0);
        connections.push_back(screen->quitEvent.connect(&quits, [](int* n) { ++*n; }));
        run(*screen, 1.0f);
        return screen;
    }
    int quits = 0;
};

TEST_F(MainMenuTest, FocusSkipsDisabledButtonsAndNeverLoops) {
    struct Case {
        std::vector<int> disabled;
        const char* key;
        int focus;
    };
    // There are four buttons and focus starts at 0. Up wraps to 3, disabled buttons are stepped
    // over, and with all other buttons disabled the focus stays at 0.
    const std::vector<Case> cases{
        {{}, "Key.Down", 1},
        {{}, "Key.Up", 3},
        {{3}, "Key.Up", 2},
        {{1, 2}, "Key.Down", 3},
        {{1, 2, 3}, "Key.Down", 0},
        {{1, 2, 3}, "Key.Up", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " with " + testing::PrintToString(c.disabled));
        auto screen = open();
        ASSERT_EQ(screen->buttons().size(), 4u);
        EXPECT_EQ(screen->focus(), 0);
        // Buttons are disabled after the menu has opened and before the key is pressed.
        for (int index : c.disabled) screen->buttons()[std::size_t(index)]->disabled = true;
        press(*screen, c.key);
        EXPECT_EQ(screen->focus(), c.focus);
        // Only the focused button is highlighted.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(screen->buttons()[i]->highlighted, int(i) == c.focus) << i;
    }
}

TEST_F(MainMenuTest, CancelAsksToQuitWithYesHighlighted) {
    struct Case {
        std::vector<const char*> answer;
        int quits;
    };
    // Return on the preselected yes quits, Right moves to no before Return, and Escape closes the
    // question without quitting.
    for (const Case& c : {Case{{"Key.Return"}, 1}, Case{{"Key.Right", "Key.Return"}, 0}, Case{{"Key.Escape"}, 0}}) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        // `quits` is a fixture member shared by all cases, so it is reset for each one.
        quits = 0;
        auto screen = open();
        press(*screen, "Key.Escape");
        ASSERT_NE(screen->confirmation(), nullptr);
        EXPECT_EQ(screen->confirmation()->selected(), 0);
        run(*screen, 0.5f);  // the question takes accept once its intro has ended
        for (const char* key : c.answer) press(*screen, key);
        run(*screen, 1.5f);
        EXPECT_EQ(quits, c.quits);
        if (c.quits == 0) {
            EXPECT_EQ(screen->confirmation(), nullptr) << "no closes the question";
        }
    }
}

// A question asked and answered gives back every listener it took: a player asking again
// and again must not pile up connections in the screen that asks.
TEST_F(MainMenuTest, QuestionsAskedAndAnsweredAgainAndAgainHoldNoMoreListeners) {
    fillSlots();
    auto mainMenu = open();
    auto profiles = openProfiles();
    // Escape twice opens and then dismisses the quit question. Delete opens the erase question for
    // slot 0, where the profile focus starts, and Return answers its preselected no.
    const auto askBothAndAnswerNo = [&] {
        press(*mainMenu, "Key.Escape");
        press(*mainMenu, "Key.Escape");
        run(*mainMenu, 1.5f);
        press(*profiles, "Key.Delete");
        run(*profiles, 0.5f);
        press(*profiles, "Key.Return");
        run(*profiles, 1.5f);
    };
    askBothAndAnswerNo();
    // The baseline is taken after one round, so whatever the first questions create and keep is
    // already counted.
    const std::size_t listeners = EventListener::liveCount();
    for (int round = 0; round < 20; ++round) askBothAndAnswerNo();
    EXPECT_EQ(EventListener::liveCount(), listeners);
    EXPECT_EQ(mainMenu->confirmation(), nullptr);
    EXPECT_EQ(profiles->confirmation(), nullptr);
    EXPECT_EQ(quits, 0);
    // Every answer was no, so slot 0 must still exist.
    EXPECT_TRUE(session->profiles[0].exists);
}

TEST_F(MainMenuTest, ExitButtonAsksTheSameQuestion) {
    auto screen = open();
    // Up from button 0 wraps to 3, the exit button.
    press(*screen, "Key.Up");
    press(*screen, "Key.Return");
    ASSERT_NE(screen->confirmation(), nullptr);
    EXPECT_EQ(quits, 0);
}

// The mouse moved onto an item moves the keyboard highlight there; clicks still click.
TEST_F(MainMenuTest, HoveringMovesTheHighlightOfTheMainMenuItsQuestionAndTheClaims) {
    fillSlots();
    {
        auto screen = open();
        hover(*screen, *screen->buttons()[2]);
        EXPECT_EQ(screen->focus(), 2);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(screen->buttons()[i]->highlighted, i == 2) << i;
        hover(*screen, *screen->buttons()[2]);
        EXPECT_EQ(screen->focus(), 2) << "moving onto the focused button again keeps it";
        press(*screen, "Key.Escape");
        ASSERT_NE(screen->confirmation(), nullptr);
        run(*screen, 1.0f);
        ConfirmationMenu& question = *screen->confirmation();
        // While the question is open, hovering its yes button moves the question's selection but
        // not the menu's focus.
        hover(*screen, *question.root().findItem("button_yes"));
        EXPECT_EQ(question.selected(), 0);
        EXPECT_EQ(screen->focus(), 2) << "the question takes the pointer while it is open";
    }
    {
        auto screen = openProfiles();
        struct Case {
            int index;
            int side;
        };
        // The hovered cells include an erase button (1,1) and both sides of row 3.
        for (const Case& c : {Case{2, 0}, Case{1, 1}, Case{3, 1}, Case{3, 0}}) {
            SCOPED_TRACE(testing::PrintToString(c.index) + "," + testing::PrintToString(c.side));
            hover(*screen, *screen->cell(c.index, c.side));
            EXPECT_EQ(screen->focusIndex(), c.index);
            EXPECT_EQ(screen->focusSide(), c.side);
            EXPECT_TRUE(screen->cell(c.index, c.side)->highlighted);
        }
        // The last case left the focus on row 3, side 0.
        hover(*screen, *screen->cell(2, 1));
        EXPECT_EQ(screen->focusIndex(), 3) << "the hidden erase button of the empty slot takes nothing";
        EXPECT_EQ(selections, 0) << "pointing chooses nothing";
    }
}

// The quit question sets its text; the erase question shows the layout's own, which is the
// erase line and never the quit text.
TEST_F(MainMenuTest, EachQuestionAsksItsOwnLine) {
    fillSlots();
    auto profiles = openProfiles();
    press(*profiles, "Key.Delete");
    ASSERT_NE(profiles->confirmation(), nullptr);
    // The erase question must show the localized erase line.
    EXPECT_EQ(profiles->confirmation()->question(), localLine("menu_confirm_erase"));
    auto mainMenu = open();
    press(*mainMenu, "Key.Escape");
    ASSERT_NE(mainMenu->confirmation(), nullptr);
    EXPECT_EQ(mainMenu->confirmation()->question(), localLine("menu_confirm_quit"));
    // The two lines must differ, or the checks above could not tell the questions apart.
    EXPECT_NE(localLine("menu_confirm_erase"), localLine("menu_confirm_quit"));
}

} // namespace
} // namespace zor
