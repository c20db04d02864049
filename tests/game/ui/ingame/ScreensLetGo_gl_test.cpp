// Every screen the play opens (a talk, the shop after it, the inventory bar's selection, the
// pause menu) hands the keys back as it closes: the keys pressed and let go while it was up
// leave the miner standing, and the first direction and jump after it move him at once.

#include "game/ui/ingame/IngameInterface.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zor {
namespace {

class ScreensLetGo : public test::IngameInterfaceFixture {
protected:
    ActorObject& miner() { return *world().player(); }
    bool anyScreen() {
        return ui().modal() != IngameInterface::Modal::None || ui().inventorySlotSelected() ||
               ui().conversationOpen() || ui().shopOpen();
    }
    // Taps the button until no screen is left, at most ten times.
    void closeBy(const std::string& button) {
        for (int tapped = 0; tapped < 10 && anyScreen(); ++tapped) {
            tap(button);
            harness->runSteps(30);
        }
    }
};

TEST_F(ScreensLetGo, NoScreenLeavesAKeyHeldOrPressedForThePlay) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"a talk and its shop", [this] { ui().startConversation("wenna_chat"); },
         [this] {
             for (int tapped = 0; tapped < 10 && ui().modal() == IngameInterface::Modal::Conversation; ++tapped) {
                 tap("menu_accept");
                 harness->runSteps(30);
             }
             harness->runSteps(2);
             EXPECT_EQ(ui().modal(), IngameInterface::Modal::Shop);
             closeBy("menu_cancel");
         }},
        {"the inventory", [this] { tap("inventory"); }, [this] { closeBy("menu_cancel"); }},
        {"the inventory, closed by its key", [this] { tap("inventory"); }, [this] { closeBy("inventory"); }},
        {"the pause menu", [this] { tap("pause"); }, [this] { closeBy("pause"); }},
    };
    for (const Case& c : cases) {
        harness.reset();
        start(false, "shalebury", true, true);
        SCOPED_TRACE(c.what);
        harness->runSteps(60);
        ASSERT_FALSE(anyScreen());
        c.open();
        harness->runSteps(2);
        ASSERT_TRUE(anyScreen());
        // What a player presses on the screen, with the play's keys among them.
        for (const char* button : {"move_right", "jump", "menu_left", "menu_down", "attack", "use_tool"}) {
            harness->press(button);
            harness->runSteps(3);
            harness->release(button);
            harness->runSteps(1);
        }
        c.close();
        ASSERT_FALSE(anyScreen());
        EXPECT_EQ(miner().busyFlags, 0u);

        const fpVector2 before = miner().getPosition();
        harness->runSteps(30);
        EXPECT_EQ(miner().getPosition(), before) << "nothing moves him";

        harness->press("move_right");
        harness->runSteps(10);
        harness->release("move_right");
        EXPECT_GT(miner().getPosition().x, before.x + 5.0f) << "the first direction walks";
        harness->runSteps(30);
        const float floor = miner().getPosition().y;
        tap("jump");
        harness->runSteps(4);
        EXPECT_LT(miner().getPosition().y, floor - 5.0f) << "the first jump lifts";
    }
}

} // namespace
} // namespace zor
