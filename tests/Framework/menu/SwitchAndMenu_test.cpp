// Layout states, their announcements, draw hooks and the menu base.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AbstractMenu.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/system/SystemComponents.h"
#include "tests/Framework/menu/MenuFixtures.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::WidgetTree;

// A menu over a test layout that writes down what it announces.
class RecordingMenu : public AbstractMenu {
public:
    // The menu is built over the named layout from the shared sprite manager.
    RecordingMenu(ISpriteManager& manager, SystemComponents& components, const std::string& layout)
        : AbstractMenu(manager, components, layout, 0) {
        // Pairs each of the six state lists with the text recorded when it fires.
        const std::pair<EventList<>*, const char*> lists[] = {
            {&introStarted, "intro started"}, {&introFinished, "intro finished"},
            {&idleStarted, "idle started"},   {&idleFinished, "idle finished"},
            {&outroStarted, "outro started"}, {&outroFinished, "outro finished"}};
        for (const auto& [list, text] : lists) {
            // The text is copied into the listener as a std::string. The connection is kept in
            // m_connections, so the menu records for as long as it lives.
            m_connections.push_back(list->connect(this, [text = std::string(text)](RecordingMenu* menu) {
                menu->heard.push_back(text);
            }));
        }
    }
    ~RecordingMenu() override = default;

    std::vector<std::string> heard;

private:
    std::vector<EventConnection> m_connections;
};

class MenuTest : public ::testing::Test {
protected:
    // The trees read the written widget set, which throws if the build left no file. The widget
    // types are registered before any menu builds its items.
    MenuTest() : trees(test::widgetSet()), components(nullptr, nullptr, nullptr, nullptr) {
        test::registerWidgetTypes();
        Screen::initViewports();
        Screen::Viewport& view = Screen::viewports().front();
        view.virtualWidth = 640.0f;
        view.virtualHeight = 360.0f;
        view.visibleArea = {0.0f, 0.0f, 640.0f, 360.0f};
    }

    // Advances the menu by one update of the given length. The fading flag marks a step taken
    // during a state fade.
    static void step(AbstractMenu& menu, float seconds, bool fading = false) {
        UpdateRecord record;
        record.stepLength = seconds;
        record.fading = fading;
        menu.update(record);
    }

    test::TestTrees trees;
    SystemComponents components;
};

// Two steps of 0.1 s carry the intro to its end. The heard list gives the order of announcements:
// "intro finished" appears both before and after "idle started". Idle then rests on layout frame
// 3.
TEST_F(MenuTest, UninterruptedIntroLeadsToIdleWithTheDocumentedAnnouncements) {
    RecordingMenu menu(trees.manager, components, "screen");
    menu.setState(SwitchMenuItem::Intro);
    EXPECT_EQ(menu.heard, std::vector<std::string>{"intro started"});
    for (int i = 0; i < 2; ++i) step(menu, 0.1f);
    EXPECT_EQ(menu.heard, (std::vector<std::string>{"intro started", "intro finished", "idle started",
                                                      "intro finished"}));
    EXPECT_EQ(menu.root().stateIndex(), SwitchMenuItem::Idle);
    EXPECT_EQ(menu.layoutSprite().currentFrame(), 3u);
}

// Because the layout has neither an intro nor an idle animation, the whole chain is announced
// within the single setState call.
TEST_F(MenuTest, LayoutWithoutIntroRunsTheSequenceAtOnce) {
    RecordingMenu menu(trees.manager, components, "still");
    menu.setState(SwitchMenuItem::Intro);
    EXPECT_EQ(menu.heard, (std::vector<std::string>{"intro started", "intro finished", "idle started",
                                                      "idle finished", "intro finished"}))
        << "idle has no animation either: it ends as it starts";
}

// Closing 0.1 s into the intro ends it and starts the outro. A second close during the outro
// leaves the sprite at frame 7. Three more steps finish the outro.
TEST_F(MenuTest, CloseDuringIntroInterruptsItAndCloseDuringOutroDoesNothing) {
    RecordingMenu menu(trees.manager, components, "screen");
    menu.setState(SwitchMenuItem::Intro);
    step(menu, 0.1f);
    menu.close();
    EXPECT_EQ(menu.heard, (std::vector<std::string>{"intro started", "intro finished", "outro started"}));
    step(menu, 0.1f);
    menu.close();
    EXPECT_EQ(menu.layoutSprite().currentFrame(), 7u) << "the outro was not restarted";
    for (int i = 0; i < 3; ++i) step(menu, 0.1f);
    EXPECT_EQ(menu.heard.back(), "outro finished");
    EXPECT_TRUE(menu.isFinished());
    EXPECT_EQ(std::count(menu.heard.begin(), menu.heard.end(), "idle started"), 0) << "no idle after an interrupted intro";
}

// Restarting the outro reports the running outro as ended and interrupted, and rewinds the sprite
// to frame 6.
TEST_F(MenuTest, SameStateRestartedCountsAsInterrupted) {
    WidgetTree tree("screen");
    std::vector<std::pair<std::string, bool>> ended;
    // Each end of a state is recorded as the pair of its name and whether it was interrupted.
    EventConnection listening = tree.root->stateEnded.connect(&ended, [](auto* out, const std::string& name, bool interrupted) {
        out->emplace_back(name, interrupted);
    });
    tree.root->setState("outro");
    tree.update(0.1f);
    tree.root->setState("outro");
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1], std::make_pair(std::string("outro"), true));
    EXPECT_EQ(tree.context.layoutSprite->currentFrame(), 6u);
}

// Reopening the menu with a new intro clears the finished flag again.
TEST_F(MenuTest, ALayoutWithoutOutroIsFinishedAsSoonAsItCloses) {
    RecordingMenu menu(trees.manager, components, "still");
    menu.setState(SwitchMenuItem::Intro);
    EXPECT_FALSE(menu.isFinished());
    menu.close();
    EXPECT_EQ(menu.heard.back(), "outro finished");
    EXPECT_TRUE(menu.isFinished()) << "an owner polling it would wait for ever";
    menu.setState(SwitchMenuItem::Intro);
    EXPECT_FALSE(menu.isFinished());
}

// An owner may delete its menu from a listener of the menu's state lists, as screens'
// owners do from outroFinished: the menu and its root switch touch nothing of themselves
// afterwards (the ASan build tells), and nothing more is announced.
TEST_F(MenuTest, AnOwnerMayDeleteTheMenuFromItsStateLists) {
    // The owner holds the menu so that a listener can reset it in the middle of an announcement.
    struct Owner {
        std::unique_ptr<RecordingMenu> menu;
        int deletions = 0;
    };
    // Stops stepping as soon as the menu is gone, so no update is called through a null pointer.
    const auto steps = [](Owner& owner, int count) {
        for (int i = 0; i < count && owner.menu; ++i) step(*owner.menu, 0.1f);
    };
    const auto toIdle = [steps](Owner& owner) {
        owner.menu->setState(SwitchMenuItem::Intro);
        steps(owner, 2);
    };
    struct Case {
        const char* why;
        const char* layout;
        // A pointer to member naming which state list the owner deletes the menu from.
        EventList<> AbstractMenu::*list;
        std::function<void(Owner&)> drive;
    };
    const Case cases[] = {
        {"the outro plays to its end", "screen", &AbstractMenu::outroFinished,
         [&](Owner& owner) {
             toIdle(owner);
             owner.menu->close();
             steps(owner, 6);
         }},
        {"a layout without outro closes", "still", &AbstractMenu::outroFinished,
         [](Owner& owner) {
             owner.menu->setState(SwitchMenuItem::Intro);
             owner.menu->close();
         }},
        {"an outro is interrupted by a new intro", "screen", &AbstractMenu::outroFinished,
         [&](Owner& owner) {
             toIdle(owner);
             owner.menu->close();
             owner.menu->setState(SwitchMenuItem::Intro);
         }},
        {"the intro ends and idle begins", "screen", &AbstractMenu::introFinished, toIdle},
        {"a layout without intro opens", "still", &AbstractMenu::introFinished,
         [](Owner& owner) { owner.menu->setState(SwitchMenuItem::Intro); }},
        {"idle is left by closing", "screen", &AbstractMenu::idleFinished,
         [&](Owner& owner) {
             toIdle(owner);
             owner.menu->close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Owner owner;
        owner.menu = std::make_unique<RecordingMenu>(trees.manager, components, c.layout);
        // Each case must end with the menu gone and exactly one deletion. A second announcement to
        // this listener would count twice.
        EventConnection deleting = (owner.menu.get()->*c.list).connect(&owner, [](Owner* self) {
            self->menu.reset();
            ++self->deletions;
        });
        c.drive(owner);
        EXPECT_FALSE(owner.menu);
        EXPECT_EQ(owner.deletions, 1);
    }
}

// With fading set, two steps leave the layout sprite on frame 0. The press at (220,180), minus the
// viewport centre (320,180), gives (-100,0) in design space, which is on the button, so the press
// is still taken.
TEST_F(MenuTest, SpritesStandStillDuringAStateFadeWhileInputStillArrives) {
    RecordingMenu menu(trees.manager, components, "screen");
    menu.setState(SwitchMenuItem::Intro);
    step(menu, 0.1f, true);
    step(menu, 0.1f, true);
    EXPECT_EQ(menu.layoutSprite().currentFrame(), 0u);
    auto& button = *menu.root().findItemOf<ButtonMenuItem>("button_ok");
    InputState input;
    input.pointerPressed({{220.0f, 180.0f}});
    EXPECT_TRUE(menu.handleInput(input));
    EXPECT_TRUE(button.active);
}

TEST_F(MenuTest, InputNoItemTakesReachesTheChildSurfaces) {
    // The comma expression counts the offer and then claims it.
    struct Taker : AbstractSurface {
        bool handleInput(InputState&) override { return ++offers, true; }
        int offers = 0;
    };
    RecordingMenu menu(trees.manager, components, "screen");
    auto taker = std::make_unique<Taker>();
    Taker* seen = taker.get();
    menu.addChild(std::move(taker));
    InputState input;
    // The point (5,5) maps to (-315,-175) in design space, far from the button, so no item takes
    // it and it goes on to the child.
    input.pointerPressed({{5.0f, 5.0f}});
    EXPECT_TRUE(menu.handleInput(input));
    EXPECT_EQ(seen->offers, 1);
}

// The second viewport is a copy of the first and is made current. The menu belongs to viewport 0,
// so render must reach none of its hooks. Afterwards the index and the viewports are restored.
TEST_F(MenuTest, MenuOutsideTheCurrentViewportDrawsNothing) {
    RecordingMenu menu(trees.manager, components, "screen");
    int hooks = 0;
    menu.root().findItem("button_ok")->drawHooks().push_back({1, [&hooks] { ++hooks; }});
    Screen::viewports().push_back(Screen::viewports().front());
    Screen::setCurrentViewportIndex(1);
    menu.render();  // the components have no batch: a draw would fault
    Screen::setCurrentViewportIndex(0);
    Screen::initViewports();
    EXPECT_EQ(hooks, 0);
}

// Hooks run in ascending order, and hooks with equal order run in the order they were added. The
// hook with no function is skipped. The hooks stay on their items, so the second draw runs the
// same three again.
TEST(SwitchItem, DrawHooksRunByOrderAndEmptyOnesAreSkipped) {
    WidgetTree tree("screen");
    std::vector<int> calls;
    AbstractMenuItem* first = tree.root->findItem("button_ok");
    AbstractMenuItem* last = tree.root->findItem("layout_wide__scale_e");
    first->drawHooks().push_back({1000, [&calls] { calls.push_back(1000); }});
    first->drawHooks().push_back({1000, [&calls] { calls.push_back(1001); }});
    first->drawHooks().push_back({20, {}});
    last->drawHooks().push_back({500, [&calls] { calls.push_back(500); }});
    tree.root->draw();
    EXPECT_EQ(calls, (std::vector<int>{500, 1000, 1001}));
    calls.clear();
    tree.root->draw();
    EXPECT_EQ(calls.size(), 3u) << "the shared list is emptied after each draw";
}

// The layout describes two children with the same name. findItem returns the one that comes first
// among the children, and returns null for a name that is absent.
TEST(SwitchItem, FindItemReturnsTheFirstOfEqualNames) {
    const char* set = R"(<SpriteSet><Sprite Name="box">
      <Shape Name="bounds" Type="3" Points="-10;-5 10;-5 10;5 -10;5"><Key/></Shape></Sprite>
      <Sprite Name="screen"><Child Name="layout_a" Sprite="box" Position="-50;0"/>
        <Child Name="layout_a" Sprite="box" Position="50;0"/></Sprite></SpriteSet>)";
    WidgetTree tree("screen", set);
    ASSERT_EQ(tree.root->children().size(), 2u);
    EXPECT_EQ(tree.root->findItem("layout_a"), tree.root->children().front().get());
    EXPECT_EQ(tree.root->findItem("layout_b"), nullptr);
}

} // namespace
} // namespace zor
