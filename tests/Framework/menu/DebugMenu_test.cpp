// The developer menu's items under the pointer: buttons run on a release inside them,
// selector rows select and activate on a quick second press, disabled and hidden items
// take nothing, and input no item takes reaches the child surfaces.

#include "Framework/menu/DebugMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/graphics/screen/Screen.h"
#include "Framework/input/InputState.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"

namespace zor {
namespace {

// A child surface that counts every input it is offered and claims each one, so a test can tell
// whether the menu passed input on after no item took it.
class InputTaker : public AbstractSurface {
public:
    explicit InputTaker(int& taken) : m_taken(taken) {}
    bool handleInput(InputState&) override {
        ++m_taken;
        return true;
    }

private:
    // Held by reference, so the count lands in the test's own local, which must outlive this
    // surface.
    int& m_taken;
};

class DebugMenuTest : public ::testing::Test {
protected:
    // Viewport 0 gets its 640 x 360 size before the menu is built, because a menu takes its
    // viewport and area when it is constructed, as the last test shows with a second menu built
    // after a second viewport appears.
    void SetUp() override {
        Screen::initViewports();
        Screen::Viewport& view = Screen::viewports().front();
        view.virtualWidth = 640.0f;
        view.virtualHeight = 360.0f;
        view.visibleArea = {0.0f, 0.0f, 640.0f, 360.0f};
        menu = std::make_unique<DebugMenu>(components);
    }

    // The menu's clock, as its update sets it.
    void at(double seconds) {
        UpdateRecord record;
        record.totalTime = seconds;
        menu->update(record);
    }
    // Each helper gives the menu one step of input and then advances the input state by 0.01 s.
    // The next call therefore starts a fresh step in which this press is no longer new. The return
    // value is whether the menu claimed the step.
    bool press(const fpVector2& position) {
        input.pointerPressed({position});
        const bool used = menu->handleInput(input);
        input.update(0.01f);
        return used;
    }
    // Where the pointer lets go: moved there first, as a hand would.
    bool release(const fpVector2& position) {
        input.pointerMoved({position});
        input.pointerReleased({position});
        const bool used = menu->handleInput(input);
        input.update(0.01f);
        return used;
    }
    // The press and the release go in separate steps at the same point.
    void click(const fpVector2& position) {
        press(position);
        release(position);
    }

    // None of the four components is supplied, since these tests only drive input, update and
    // layout.
    SystemComponents components{nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<DebugMenu> menu;
    InputState input;
};

// The press at (110,110) falls inside the 40 x 20 button at (100,100), so it is claimed and marks
// the button pressed. The release at (300,300) only clears pressed. The click at (120,105) runs
// the button once, and a press at (10,10) hits nothing and goes unclaimed.
TEST_F(DebugMenuTest, AButtonRunsOnAReleaseInsideItAndOnlyLosesItsPressOutside) {
    int runs = 0;
    const int index = menu->addButton({100, 100, 40, 20}, "OK", [&] { ++runs; });
    auto& button = *menu->findItemOf<DebugMenu::ButtonMenuItem>(index);

    EXPECT_TRUE(press({110, 110}));
    EXPECT_TRUE(button.pressed);
    release({300, 300});
    EXPECT_FALSE(button.pressed);
    EXPECT_EQ(runs, 0) << "a release outside runs nothing";

    click({120, 105});
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(press({10, 10})) << "a press beside every item is not used";
}

TEST_F(DebugMenuTest, AReleaseOverAButtonRunsItOnceHoweverItsPressWasSeen) {
    int runs = 0;
    menu->addButton({100, 100, 40, 20}, "OK", [&] { ++runs; });
    const fpVector2 onIt{110, 110};
    // These are three ways the press and the release can fall into steps. In each one, the release
    // over the button must run it exactly once.
    struct Case {
        const char* what;
        bool menuSeesPress;   // the step of the press reaches the menu
        bool sameStep;        // press and release fall into one step
    } cases[] = {
        {"press and release in one step", true, true},
        {"press unseen (a step nobody asked the menu in)", false, false},
        {"press and release in steps of their own", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runs = 0;
        // In the unseen case the press is recorded but only the step advances, so the menu first
        // meets the pointer already down when release() moves it and lets go.
        input.pointerPressed({onIt});
        if (c.sameStep) {
            input.pointerReleased({onIt});
            EXPECT_TRUE(menu->handleInput(input));
            input.update(0.01f);
        } else {
            if (c.menuSeesPress) menu->handleInput(input);
            input.update(0.01f);
            EXPECT_TRUE(release(onIt));
        }
        EXPECT_EQ(runs, 1);
        // This empty step checks that the release from the previous step is not counted a second
        // time.
        menu->handleInput(input);
        input.update(0.01f);
        EXPECT_EQ(runs, 1) << "the step after the click runs nothing";
    }
}

// The disabled button covers (25,25) and the hidden one covers (125,25). Each click there must
// pass both its press and its release to the child, which makes 2 offers per position.
TEST_F(DebugMenuTest, DisabledAndHiddenItemsTakeNothingAndTheInputGoesOnToTheChildren) {
    int runs = 0;
    int childTook = 0;
    menu->addChild(std::make_unique<InputTaker>(childTook));
    auto& disabled = *menu->findItem(menu->addButton({0, 0, 50, 50}, "a", [&] { ++runs; }));
    auto& hidden = *menu->findItem(menu->addButton({100, 0, 50, 50}, "b", [&] { ++runs; }));
    disabled.enabled = false;
    hidden.visible = false;
    for (const fpVector2 at : {fpVector2{25, 25}, fpVector2{125, 25}}) {
        childTook = 0;
        click(at);
        EXPECT_EQ(childTook, 2) << "press and release both reach the child";
    }
    EXPECT_EQ(runs, 0);
}

// Rows are 20 high in a rect 60 high, so 60 / 20 = 3 rows fit even though four are listed.
TEST_F(DebugMenuTest, ASelectorSelectsOnAFirstPressAndActivatesOnASecondWithinAFifthOfASecond) {
    std::vector<std::string> selected;
    std::vector<std::string> activated;
    // Three rows fit; four are listed.
    const int index = menu->addSelector(
        {10, 10, 200, 60}, 20.0f, {"mine1", "shalebury", "deepvault", "cinder_hollow"},
        [&](int, const std::string& row) { selected.push_back(row); },
        [&](int, const std::string& row) { activated.push_back(row); });
    auto& selector = *menu->findItemOf<DebugMenu::SelectorMenuItem>(index);
    ASSERT_EQ(selector.rowsThatFit, 3);

    // The clock is set through update's totalTime. The point (50,35) is 25 below the selector's
    // top at y 10, so it hits row 25 / 20 = 1, "shalebury".
    at(1.0);
    click({50, 35});
    EXPECT_EQ(selector.selectedRow, 1);
    EXPECT_EQ(selected, std::vector<std::string>{"shalebury"});
    EXPECT_TRUE(activated.empty()) << "a first press on a new row only selects it";

    // This press comes 0.15 s after the first, within the fifth of a second, on the row already
    // selected, so it activates that row.
    at(1.15);
    click({50, 35});
    EXPECT_EQ(activated, std::vector<std::string>{"shalebury"});

    at(2.0);
    click({50, 35});
    EXPECT_EQ(activated.size(), 1u) << "0.85 s after the last click is no double click";

    selected.clear();
    at(2.1);
    // The rect spans y 10 to 70, so (50,75) lies past its last row and nothing is hit.
    EXPECT_FALSE(press({50, 75})) << "below the rows that fit";
    release({50, 75});
    // With one row left, row 1 at (50,35) is still inside the rect but has no entry behind it.
    selector.rows.resize(1);
    EXPECT_FALSE(press({50, 35})) << "beyond the list's end";
    release({50, 35});
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(activated.size(), 1u);
}

// select(7) clamps to the last index, 1, and select(-3) clamps to 0. With no rows at all the
// result is -1, meaning nothing is selected.
TEST_F(DebugMenuTest, SelectClampsToTheRowsAndSelectsNothingInAnEmptyList) {
    auto& selector = *menu->findItemOf<DebugMenu::SelectorMenuItem>(
        menu->addSelector({0, 0, 100, 100}, 10.0f, {"a", "b"}, nullptr, nullptr));
    selector.select(7);
    EXPECT_EQ(selector.selectedRow, 1);
    selector.select(-3);
    EXPECT_EQ(selector.selectedRow, 0);
    selector.rows.clear();
    selector.select(0);
    EXPECT_EQ(selector.selectedRow, -1);
}

// With one viewport the menu takes it whole. With two it takes index 1, and the visible width of
// 320.5 becomes 320 in the integer area.
TEST_F(DebugMenuTest, TheMenuFillsTheSecondViewportWhenThereAreTwo) {
    EXPECT_EQ(menu->viewport(), 0);
    EXPECT_EQ(menu->area(), iRect(0, 0, 640, 360));
    Screen::viewports().resize(2);
    Screen::viewports()[1].visibleArea = {0.0f, 0.0f, 320.5f, 240.0f};
    const DebugMenu second(components);
    EXPECT_EQ(second.viewport(), 1);
    EXPECT_EQ(second.area(), iRect(0, 0, 320, 240));
    // The viewports are global, so they are reset here to leave the next test a single viewport.
    Screen::initViewports();
}

} // namespace
} // namespace zor
