// The Conversation and Shop nodes with the real in-game interface over the sample town.

#include "tests/game/script/actions/ActionHarness.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"

#include "game/ui/ingame/TalkUI.h"
#include "game/ui/shop/BuyUI.h"

#include <gtest/gtest.h>

namespace zor::test {
namespace {

class ScreenActionsTest : public IngameInterfaceFixture {
protected:
    // The harness is destroyed before the fixture's own teardown runs.
    void TearDown() override {
        game.reset();
        IngameInterfaceFixture::TearDown();
    }

    // A settings handler is created only when none exists; the harness then runs the sample town
    // with real screens and the interface ports over the level scripts.
    void startTown() {
        if (!SettingsHandler::exists()) settings = std::make_unique<SettingsHandler>();
        HarnessOptions options(7, "shalebury");
        options.screens = true;
        options.ports = [](std::shared_ptr<const GamePorts> recorders) -> std::shared_ptr<const GamePorts> {
            return std::make_shared<InterfacePorts>(withLevelScripts(std::move(recorders)));
        };
        game = std::make_unique<ActionHarness>(options);
    }
    // The cast relies on the town's interface being the in-game interface.
    IngameInterface& interface() { return static_cast<IngameInterface&>(game->harness.game().userInterface()); }

    std::unique_ptr<ActionHarness> game;
};

TEST_F(ScreenActionsTest, ConversationAndShopEmitTrueOnceAfterTheirScreenClosed) {
    struct Case {
        const char* type;
        const char* key;
        const char* name;
    };
    for (const Case& screen : {Case{"Conversation", "Conversation", "crake_intro"},
                               Case{"Shop", "Shop Definition", "brannoc_forge"}}) {
        SCOPED_TRACE(screen.type);
        startTown();
        // A second pulse while the screen is open starts nothing new.
        game->feed(1, "10001");
        game->node(2, screen.type, {{screen.key, screen.name}});
        game->link(1, 2);
        game->probe(3, 2);
        game->build();
        const bool shop = std::string(screen.type) == "Shop";
        // Eight steps with the screen open emit only false, and the matching modal is up.
        EXPECT_EQ(game->run(8, 3), "00000000");
        ASSERT_EQ(interface().modal(), shop ? IngameInterface::Modal::Shop : IngameInterface::Modal::Conversation);
        EXPECT_EQ(shop ? interface().shopOpen() : interface().conversationOpen(), true);
        // Closing through the screen itself, as a player would.
        if (shop)
            interface().shopScreen()->close();
        else
            interface().talkScreen()->close();
        // Within 90 steps the node emits true exactly once, and no screen or modal is left.
        const std::string notes = game->run(90, 3);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), '1'), 1) << notes;
        EXPECT_FALSE(interface().shopOpen());
        EXPECT_FALSE(interface().conversationOpen());
        EXPECT_EQ(interface().modal(), IngameInterface::Modal::None);
        // Each case resets the harness before the next startTown builds a fresh town.
        game.reset();
    }
}

} // namespace
} // namespace zor::test
