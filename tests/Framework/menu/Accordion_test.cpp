// The accordion list over entries of fixed heights: scrolling, springs, paging, selection
// and the scroll bar, driven through pointer steps and updates as a screen drives it.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Framework/menu/AccordionMenuItem.h"
#include "Framework/menu/SliderMenuItem.h"
#include "tests/Framework/menu/MenuFixtures.h"

#include <gtest/gtest.h>

namespace zor::test {
namespace {

// The list box is 200 x 400 units centred on the origin, so B = (-100, -200, 200, 400); its
// scroll bar lies along its right edge.
const char* const AccordionSet = R"(<SpriteSet FramesPerSecond="10">
  <Sprite Name="dot"/>
  <Sprite Name="ranged">
    <Child Name="knob" Sprite="dot"/>
    <Shape Name="bounds" Type="3" Points="-5;-200 5;-200 5;200 -5;200"><Key/></Shape>
    <Shape Name="range" Type="1" Points="0;-200 0;200"><Key/></Shape>
  </Sprite>
  <Sprite Name="listbox">
    <Child Name="slider_vertical" Sprite="ranged" Position="110;0"/>
    <Shape Name="bounds" Type="3" Points="-100;-200 100;-200 100;200 -100;200"><Key/></Shape>
  </Sprite>
  <Sprite Name="list_screen">
    <Child Name="accordion_items" Sprite="listbox"/>
  </Sprite>
</SpriteSet>)";

class FixedEntry : public AbstractAccordionEntry {
public:
    // Records each setActive call in the shared log as "on i" or "off i", so tests can check the
    // order of selection changes.
    FixedEntry(float height, std::vector<std::string>& log, int index) : m_height(height), m_log(&log), m_index(index) {}
    void setActive(bool active) override {
        m_log->push_back((active ? "on " : "off ") + std::to_string(m_index));
    }
    float getHeight() const override { return m_height; }

private:
    float m_height;
    std::vector<std::string>* m_log;
    int m_index;
};

// One update step at 60 steps a second.
constexpr float Step = 1.0f / 60.0f;

struct AccordionRig {
    // Builds the list, adds count entries of the given height, records each pageChanged pair as
    // (now, old), then runs one update with no time so the entries are laid out before checks.
    AccordionRig(int count, float height, bool withScrollBar, bool animateIn) : tree("list_screen", AccordionSet) {
        list = &tree.item<AccordionMenuItem>("accordion_items");
        list->animateIn = animateIn;
        if (withScrollBar) list->attachScrollBar();
        for (int i = 0; i < count; ++i) list->addEntry(std::make_unique<FixedEntry>(height, log, i));
        connection = list->pageChanged.connect(&pages, [](std::vector<std::pair<int, int>>* out, int now, int old) {
            out->emplace_back(now, old);
        });
        tree.update(0.0f);
    }

    void run(float seconds) {
        // The small margin keeps float rounding from adding one extra step: 2 s runs 120 steps.
        for (float t = 0.0f; t < seconds - 1e-4f; t += Step) tree.update(Step);
    }
    // One update step of pointer input offered to the list, then the list's update.
    bool pointer(PointerStep::Kind kind, fpVector2 at) {
        feed(input, {kind, at});
        const bool taken = list->handleInput(input);
        input.update(Step);
        tree.update(Step);
        return taken;
    }
    // Presses at `from` and drags by `dy` per step, `steps` times, without releasing.
    void drag(fpVector2 from, float dy, int steps) {
        pointer(PointerStep::Press, from);
        // A move at the press point comes before any motion, so the drag starts from where it was
        // pressed.
        pointer(PointerStep::Move, from);
        for (int i = 1; i <= steps; ++i) pointer(PointerStep::Move, {from.x, from.y + dy * static_cast<float>(i)});
        dragEnd = {from.x, from.y + dy * static_cast<float>(steps)};
    }
    void release() { pointer(PointerStep::Release, dragEnd); }
    // Press and release 0.05 s apart, short enough to count as a tap. The tree is not updated, so
    // no layout or scrolling happens between them.
    bool tap(fpVector2 at) {
        feed(input, {PointerStep::Press, at});
        list->handleInput(input);
        input.update(0.05f);
        feed(input, {PointerStep::Release, at});
        const bool taken = list->handleInput(input);
        input.update(0.05f);
        return taken;
    }

    WidgetTree tree;
    AccordionMenuItem* list = nullptr;
    InputState input;
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> pages;
    EventConnection connection;
    fpVector2 dragEnd;
};

struct AccordionCase {
    const char* name;
    int count;
    float height;
    bool scrollBar;
    bool animateIn;
    std::function<void(AccordionRig&)> check;
};

TEST(Accordion, BehavesAsEachCaseSays) {
    const std::vector<AccordionCase> cases = {
        {"a list shorter than the box does not scroll and hides the bar", 3, 50.0f, true, false,
         [](AccordionRig& rig) {
             rig.drag({0.0f, 0.0f}, -20.0f, 3);
             rig.release();
             rig.run(2.0f);
             // Three entries of 50 give 150 units of content, less than the 400-unit box, so there
             // is nothing to scroll.
             EXPECT_FLOAT_EQ(rig.list->visibleHeight(), 150.0f);
             EXPECT_NEAR(rig.list->scroll(), 0.0f, 0.5f) << "the spring holds the top";
             EXPECT_FALSE(rig.list->scrollBar()->visible());
         }},
        {"a drag past an end moves a third as far", 10, 100.0f, false, false,
         [](AccordionRig& rig) {
             rig.drag({0.0f, 0.0f}, 30.0f, 1);
             // Dragging down 30 from the top moves the list to -30.
             EXPECT_FLOAT_EQ(rig.list->scroll(), -30.0f) << "the first drag starts at the top: full movement";
             rig.pointer(PointerStep::Move, {0.0f, 60.0f});
             // Past the end, the next 30 units of drag move the list by 30 * 0.33.
             EXPECT_NEAR(rig.list->scroll(), -30.0f - 30.0f * 0.33f, 1e-3f);
         }},
        {"the glide's velocity halves about every 0.35 s", 10, 100.0f, false, false,
         [](AccordionRig& rig) {
             // Five steps of -30 at 60 steps a second is 1800 units a second upward, above the
             // 1000 checked below.
             rig.drag({0.0f, 100.0f}, -30.0f, 5);
             rig.release();
             const float start = rig.list->velocity();
             EXPECT_LT(start, -1000.0f) << "moving the list up";
             rig.run(0.35f);
             EXPECT_NEAR(rig.list->velocity() / start, 0.5f, 0.03f);
             EXPECT_LT(rig.list->scroll(), rig.list->contentHeight() - rig.list->visibleHeight())
                 << "still gliding freely";
         }},
        {"an overshoot springs back to the end", 10, 100.0f, false, false,
         [](AccordionRig& rig) {
             // Pulling down 90 from the top is past the end, so the list moves less than 90 but
             // still more than 40.
             rig.drag({0.0f, -100.0f}, 30.0f, 3);
             EXPECT_LT(rig.list->scroll(), -40.0f);
             rig.release();
             rig.run(2.0f);
             EXPECT_NEAR(rig.list->scroll(), 0.0f, 0.5f);
             EXPECT_NEAR(rig.list->velocity(), 0.0f, 1.0f);
         }},
        {"a drag that starts outside the box never scrolls", 10, 100.0f, false, false,
         [](AccordionRig& rig) {
             // x 150 is outside the box, which spans -100 to 100, so the press belongs to no list
             // drag even when it moves inside.
             rig.pointer(PointerStep::Press, {150.0f, 0.0f});
             rig.pointer(PointerStep::Move, {150.0f, 0.0f});
             EXPECT_FALSE(rig.pointer(PointerStep::Move, {0.0f, 0.0f}));
             EXPECT_FALSE(rig.pointer(PointerStep::Move, {0.0f, -60.0f}));
             EXPECT_FLOAT_EQ(rig.list->scroll(), 0.0f);
         }},
        {"selecting on another page fires pageChanged once and slides", 6, 50.0f, true, false,
         [](AccordionRig& rig) {
             rig.list->select(0);
             // Selecting 5 deactivates 0 and fires one change from page 0 to page 1.
             rig.list->select(5);
             EXPECT_EQ(rig.pages, (std::vector<std::pair<int, int>>{{1, 0}}));
             EXPECT_EQ(rig.log, (std::vector<std::string>{"on 0", "off 0", "on 5"}));
             rig.run(Step);
             EXPECT_GT(rig.list->pageScroll(), 0.0f);
             EXPECT_LT(rig.list->pageScroll(), 200.0f) << "slides, not jumps";
             rig.run(2.0f);
             // The pages slide sideways by the box width of 200.
             EXPECT_FLOAT_EQ(rig.list->pageScroll(), 200.0f);
             EXPECT_EQ(rig.list->entries()[5]->area().x, -100) << "the second page now fills the box";
             EXPECT_EQ(rig.list->entries()[5]->area().y, -150) << "second on its page";
             // 100 is two entries of 50, so entries 4 and 5 make up the second page.
             EXPECT_FLOAT_EQ(rig.list->contentHeight(), 100.0f);
         }},
        {"a click on the selected entry deselects it with toggleSelection", 3, 50.0f, false, false,
         [](AccordionRig& rig) {
             // y -190 falls in entry 0, which spans -200 to -150.
             EXPECT_TRUE(rig.tap({0.0f, -190.0f}));
             EXPECT_EQ(rig.list->selected(), 0);
             EXPECT_TRUE(rig.tap({0.0f, -190.0f}));
             EXPECT_EQ(rig.list->selected(), -1);
             EXPECT_EQ(rig.log, (std::vector<std::string>{"on 0", "off 0"}));
         }},
        {"without toggleSelection the click is taken and changes nothing", 3, 50.0f, false, false,
         [](AccordionRig& rig) {
             rig.list->toggleSelection = false;
             EXPECT_TRUE(rig.tap({0.0f, -140.0f}));
             EXPECT_EQ(rig.list->selected(), 1);
             EXPECT_TRUE(rig.tap({0.0f, -140.0f}));
             EXPECT_EQ(rig.list->selected(), 1);
             EXPECT_EQ(rig.log, (std::vector<std::string>{"on 1"}));
             // Three entries of 50 end at y -50, so y 100 hits no entry.
             EXPECT_FALSE(rig.tap({0.0f, 100.0f})) << "below the entries nothing is hit";
         }},
        {"the bar at 0.5 targets half the scrollable height", 4, 150.0f, true, false,
         [](AccordionRig& rig) {
             EXPECT_TRUE(rig.list->scrollBar()->visible());
             rig.list->scrollBar()->setValue(0.5f, false);
             // Four entries of 150 give 600 units in a 400-unit box, so 200 units scroll, and half
             // of that is 100.
             EXPECT_FLOAT_EQ(rig.list->target(), 100.0f);
             rig.run(2.0f);
             EXPECT_NEAR(rig.list->scroll(), 100.0f, 0.5f);
             EXPECT_NEAR(rig.list->scrollBar()->value(), 0.5f, 0.01f) << "the bar follows the list";
         }},
        {"animateIn with 1000 in 400 starts at 500 and glides to 0", 10, 100.0f, false, true,
         [](AccordionRig& rig) {
             // Ten entries of 100 give 1000 units of content in the 400-unit box.
             EXPECT_FLOAT_EQ(rig.list->scroll(), 500.0f);
             EXPECT_FLOAT_EQ(rig.list->target(), 0.0f);
             rig.run(3.0f);
             EXPECT_NEAR(rig.list->scroll(), 0.0f, 0.5f);
         }},
    };
    for (const AccordionCase& row : cases) {
        SCOPED_TRACE(row.name);
        AccordionRig rig(row.count, row.height, row.scrollBar, row.animateIn);
        row.check(rig);
    }
}

TEST(Accordion, DragInAStepWithoutTimeWaitsForTime) {
    AccordionRig rig(10, 100.0f, false, false);
    rig.drag({0.0f, 100.0f}, -30.0f, 2);
    const float before = rig.list->scroll();
    // This step has no time: the input and tree updates below both pass 0.
    feed(rig.input, {PointerStep::Move, {0.0f, 10.0f}});
    rig.list->handleInput(rig.input);
    rig.input.update(0.0f);
    rig.tree.update(0.0f);
    EXPECT_FLOAT_EQ(rig.list->scroll(), before) << "a frozen step moves nothing";
    // A zero step must not turn the velocity into a division by zero.
    EXPECT_TRUE(std::isfinite(rig.list->velocity()));
    rig.tree.update(Step);
    // The drag went from y 40 to y 10, so 30 units up show on the next timed step.
    EXPECT_FLOAT_EQ(rig.list->scroll(), before + 30.0f) << "the drag arrives with the next step";
    // 30 units in 1/60 s is 1800 a second upward, which is capped at the negative maximum.
    EXPECT_FLOAT_EQ(rig.list->velocity(), -AccordionMenuItem::MaxVelocity) << "30 units in a sixtieth, clamped";
}

TEST(Accordion, OnlyEntriesInTheBoxAreUpdatedAfterTheFirstLayout) {
    struct CountingEntry : FixedEntry {
        using FixedEntry::FixedEntry;
        // Counts every update call the list makes on this entry.
        void update(const UpdateRecord&) override { ++updates; }
        int updates = 0;
    };
    WidgetTree tree("list_screen", AccordionSet);
    auto& list = tree.item<AccordionMenuItem>("accordion_items");
    list.animateIn = false;
    std::vector<std::string> log;
    std::vector<CountingEntry*> entries;
    for (int i = 0; i < 8; ++i) {
        auto entry = std::make_unique<CountingEntry>(100.0f, log, i);
        entries.push_back(entry.get());
        list.addEntry(std::move(entry));
    }
    // Eight entries of 100 span 800 units, so entry 7, from 700 to 800, lies below the 400-unit
    // box once the layout is done.
    tree.update(Step);
    EXPECT_EQ(entries[7]->updates, 1) << "the first layout updates every entry";
    tree.update(Step);
    EXPECT_EQ(entries[7]->updates, 1) << "far below the box";
    // Two timed updates give 4 calls on entry 0, which stays in the box.
    EXPECT_EQ(entries[0]->updates, 4) << "before and after the layout, each step";
}

// Layout data may place a list anywhere a float reaches: its box and entries hold to whole
// pixels that ints can add, on the side of the screen the layout means.
TEST(Accordion, AListLaidOutFarAwayKeepsItsEntriesOnItsSide) {
    struct Case {
        const char* name;
        const char* bounds;
        iVector2 entryAt;
    };
    // 2^24 is the largest value up to which a float holds every integer, so the layout is held to
    // ±Far.
    constexpr std::int32_t Far = 1 << 24;
    const Case cases[] = {
        {"far right", "3e21;-200 3.1e21;-200 3.1e21;200 3e21;200", {Far, -200}},
        {"far left", "-3.1e21;-200 -3e21;-200 -3e21;200 -3.1e21;200", {-Far, -200}},
        {"far below", "-100;3e21 100;3e21 100;3.1e21 -100;3.1e21", {-100, Far}},
        {"far above", "-100;-3.1e21 100;-3.1e21 100;-3e21 -100;-3e21", {-100, -Far}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string set = AccordionSet;
        // Replaces the box bounds in the set with coordinates about 3e21 away on one side.
        set.replace(set.find("-100;-200 100;-200 100;200 -100;200"), std::strlen("-100;-200 100;-200 100;200 -100;200"),
                    row.bounds);
        WidgetTree tree("list_screen", set.c_str());
        auto& list = tree.item<AccordionMenuItem>("accordion_items");
        list.animateIn = false;
        std::vector<std::string> log;
        std::vector<FixedEntry*> entries;
        for (int i = 0; i < 3; ++i) {
            auto entry = std::make_unique<FixedEntry>(50.0f, log, i);
            entries.push_back(entry.get());
            list.addEntry(std::move(entry));
        }
        tree.update(Step);
        tree.update(Step);
        EXPECT_EQ(entries[0]->area().x, row.entryAt.x);
        EXPECT_EQ(entries[0]->area().y, row.entryAt.y);
        // A list far up or down has both entries clamped to the same ±Far, so only nearer lists
        // show the second entry 50 lower.
        EXPECT_EQ(entries[1]->area().y, std::abs(row.entryAt.y) == Far ? row.entryAt.y : row.entryAt.y + 50) << "the next entry below";
    }
}

} // namespace
} // namespace zor::test
