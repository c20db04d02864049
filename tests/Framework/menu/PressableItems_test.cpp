// Pointer sequences on buttons and checkboxes, with the frames they show.

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/CheckboxMenuItem.h"
#include "tests/Framework/menu/MenuFixtures.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::PointerStep;
using test::WidgetTree;

// The button spans x -110..-90, y -5..5; the checkbox the same 40 lower.
constexpr fpVector2 Inside{-100.0f, 0.0f};
// This point is 30 right of the button's right edge at -90.
constexpr fpVector2 Outside{-60.0f, 0.0f};
// This point lies 1 unit past the right edge.
constexpr fpVector2 JustOutside{-89.0f, 0.0f};  // within a tap's reach of NearEdge
constexpr fpVector2 NearEdge{-95.0f, 0.0f};

// One pointer script, together with the clicks it should produce and the animation name the item's
// node should show afterwards.
struct Sequence {
    const char* name;
    std::vector<PointerStep> steps;
    float stepLength;  // long steps rule taps out
    int clicks;
    const char* frameAfter;
};

// The list is built once, in a function-local static, and shared by the button and checkbox tests.
// The checkbox test shifts a copy of each entry down by 40. The "no tap" case differs from the
// "tap" case only in its 0.3 s steps and its extra move. The "held" case never releases, so the
// item is left active.
const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> all = {
        {"click inside", {{PointerStep::Press, Inside}, {PointerStep::Release, Inside}}, 0.05f, 1, "idle"},
        {"down inside, release outside",
         {{PointerStep::Press, Inside}, {PointerStep::Move, Outside}, {PointerStep::Release, Outside}}, 0.05f, 0,
         "idle"},
        {"down outside, release inside, no tap",
         {{PointerStep::Press, JustOutside}, {PointerStep::Move, NearEdge}, {PointerStep::Release, NearEdge}}, 0.3f,
         0, "idle"},
        {"down outside, release inside with a tap",
         {{PointerStep::Press, JustOutside}, {PointerStep::Release, NearEdge}}, 0.05f, 1, "idle"},
        {"double click",
         {{PointerStep::Press, Inside}, {PointerStep::Release, Inside}, {PointerStep::Press, Inside},
          {PointerStep::Release, Inside}},
         0.05f, 2, "idle"},
        {"held", {{PointerStep::Press, Inside}, {PointerStep::Move, Outside}}, 0.05f, 0, "active"},
    };
    return all;
}

// Runs the steps through the item's tree; returns the clicks counted.
template <class Item, class Counter>
int run(WidgetTree& tree, Item& item, const Sequence& sequence, Counter connect) {
    // The connect callback wires the item's event to count into clicks. The returned connection is
    // kept in counted until the run ends.
    int clicks = 0;
    EventConnection counted = connect(item, clicks);
    // A fresh input state per run, so no pointer history carries over between sequences.
    InputState input;
    for (const PointerStep& step : sequence.steps) {
        test::feed(input, step);
        // Input goes through the root rather than to the item directly, so the tree's routing is
        // tested too. Each step then advances by the sequence's step length, which is what
        // separates a tap from a slow press.
        tree.root->handleInput(input);
        input.update(sequence.stepLength);
    }
    return clicks;
}

// Finds the animation whose range starts at the node's current frame. It gives "?" for a frame
// that is not the first frame of any animation.
std::string frameName(const Sprite& node) {
    for (const auto& [name, range] : node.definition()->animations) {
        if (range.first == node.currentFrame()) return name;
    }
    return "?";
}

// Each sequence gets a fresh tree, so one sequence's pressed or active state cannot leak into the
// next.
TEST(PressableItems, PointerSequencesClickOnlyOnAReleaseInside) {
    for (const Sequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.name);
        WidgetTree tree("screen");
        auto& button = tree.item<ButtonMenuItem>("button_ok");
        const int clicks = run(tree, button, sequence, [](ButtonMenuItem& b, int& n) {
            return b.pressed.connect(&n, [](int* count, ButtonPressEvent* event) {
                ++*count;
                EXPECT_NE(event->button, nullptr);
            });
        });
        EXPECT_EQ(clicks, sequence.clicks);
        EXPECT_EQ(frameName(*button.node()), sequence.frameAfter);
        // Only the held sequence leaves the button active.
        EXPECT_EQ(button.active, std::string(sequence.frameAfter) == "active");
    }
}

TEST(PressableItems, CheckboxFollowsTheSameSequencesAndFlipsPerClick) {
    // The checkbox sits 40 below the button, so every step of the shared sequences is moved by
    // that much.
    const fpVector2 lower{0.0f, 40.0f};
    for (const Sequence& original : sequences()) {
        SCOPED_TRACE(original.name);
        Sequence sequence = original;
        for (PointerStep& step : sequence.steps) step.position += lower;
        WidgetTree tree("screen");
        auto& box = tree.item<CheckboxMenuItem>("checkbox_sound__custom_music");
        EXPECT_EQ(box.customName, "music");
        const int clicks = run(tree, box, sequence, [](CheckboxMenuItem& c, int& n) {
            return c.changed.connect(&n, [](int* count, CheckboxMenuItem*) { ++*count; });
        });
        EXPECT_EQ(clicks, sequence.clicks);
        // Each click flips the tick, so an odd count leaves it ticked. The double click, for
        // example, makes 2 clicks and ends unticked.
        EXPECT_EQ(box.ticked, sequence.clicks % 2 == 1);
        EXPECT_EQ(frameName(*box.node()), box.ticked ? "active_idle" : "idle") << "holding shows nothing";
    }
}

// Each case builds its own tree, so disabling, hiding or silencing the button cannot reach the
// others.
TEST(PressableItems, HiddenDisabledAndSilentButtons) {
    const Sequence& click = sequences().front();
    const auto counter = [](ButtonMenuItem& b, int& n) {
        return b.pressed.connect(&n, [](int* count, ButtonPressEvent*) { ++*count; });
    };
    {
        WidgetTree tree("screen");
        auto& button = tree.item<ButtonMenuItem>("button_ok");
        button.disabled = true;
        // The disabled flag only shows once the frame is updated. The run must then count no
        // clicks, and a direct press must go unclaimed.
        button.updateFrame();
        EXPECT_EQ(run(tree, button, click, counter), 0);
        EXPECT_EQ(frameName(*button.node()), "disabled");
        InputState input;
        input.pointerPressed({Inside});
        EXPECT_FALSE(button.handleInput(input));
    }
    {
        WidgetTree tree("screen");
        auto& button = tree.item<ButtonMenuItem>("button_ok");
        button.setVisible(false, false);
        InputState input;
        input.pointerPressed({Inside});
        EXPECT_FALSE(button.handleInput(input)) << "even when asked directly";
    }
    {
        WidgetTree tree("screen");
        auto& button = tree.item<ButtonMenuItem>("button_ok");
        EXPECT_EQ(button.sound, "menu_ok");
        // An empty sound name is tested with every component null.
        button.sound.clear();
        EXPECT_EQ(run(tree, button, click, counter), 1) << "no audio handler is needed to click silently";
    }
}

// A highlighted button shows "toggled". A ticked checkbox shows "active" when highlighted and
// "active_idle" when not. Each change shows only after updateFrame.
TEST(PressableItems, FramesOfHighlightAndTick) {
    WidgetTree tree("screen");
    auto& button = tree.item<ButtonMenuItem>("button_ok");
    button.highlighted = true;
    button.updateFrame();
    EXPECT_EQ(frameName(*button.node()), "toggled");
    auto& box = tree.item<CheckboxMenuItem>("checkbox_sound__custom_music");
    box.ticked = true;
    box.highlighted = true;
    box.updateFrame();
    EXPECT_EQ(frameName(*box.node()), "active");
    box.highlighted = false;
    box.updateFrame();
    EXPECT_EQ(frameName(*box.node()), "active_idle");
}

TEST(PressableItems, TheItemAMovingPointerEndsOnIsTheOneToHighlight) {
    WidgetTree tree("screen");
    auto& button = tree.item<ButtonMenuItem>("button_ok");
    auto& box = tree.item<CheckboxMenuItem>("checkbox_sound__custom_music");
    const fpVector2 onBox = Inside + fpVector2{0.0f, 40.0f};
    // The list starts with a null entry, so a hit on the button reports index 1 and the checkbox
    // reports 2.
    const std::vector<PressableMenuItem*> items{nullptr, &button, &box};
    struct Case {
        const char* what;
        std::vector<fpVector2> polls;  // one position per step; the last step is asked
        bool buttonDisabled;
        int index;
    } cases[] = {
        {"moved onto the button", {Outside, Inside}, false, 1},
        {"moved onto the checkbox", {Inside, onBox}, false, 2},
        {"resting on the button", {Inside, Inside}, false, -1},
        {"the first position known", {Inside}, false, -1},
        {"moved beside every item", {Inside, Outside}, false, -1},
        {"moved onto a disabled button", {Outside, Inside}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.disabled = c.buttonDisabled;
        InputState input;
        for (std::size_t i = 0; i < c.polls.size(); ++i) {
            // Advancing between positions puts each position in its own step. A single position
            // has no earlier one, so it makes no move.
            if (i > 0) input.update(0.05f);
            input.setPointerPosition(c.polls[i]);
        }
        EXPECT_EQ(indexPointerMovedOnto(input, items), c.index);
        input.update(0.05f);
        // One more step with no new position must report nothing.
        EXPECT_EQ(indexPointerMovedOnto(input, items), -1) << "a move counts in its own step";
    }
}

} // namespace
} // namespace zor
