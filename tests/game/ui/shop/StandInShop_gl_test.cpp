// The stand-in of the in-game screens that the scenarios play with (ActingUserInterface)
// against the program's own screens: the same presses, from the same start, give the same
// steps for each change a player or the game sees (the shop and its question opening and
// closing, a purchase, the save, the end of a talk, the player held, the world behind a
// screen).

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/localization/LocalizationHandler.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/ui/ingame/IngameInterface.h"
#include "game/ui/shop/BuyUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"
#include "tests/support/game/ActingUserInterface.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

// A conversation without lines that ends in the shop, registered once for the program.
std::string shopTalk(const std::string& shop) {
    const std::string name = "test_talk_for_" + shop;
    if (!hasConversation(name)) {
        auto conversation = std::make_shared<ConversationDefinition>();
        conversation->name = name;
        conversation->shop = shop;
        conversationRegistry().add(name, conversation);
    }
    return name;
}

struct Tap {
    int step;
    const char* button;
};

struct Script {
    const char* name;
    // Started before the first step, with 100 cash and one hit point.
    std::string conversation;
    // At most one tap a step, and none in the step after a tap of the same button.
    std::vector<Tap> taps;
    int steps;
    // What the player has at the end, as the program has it.
    std::int32_t cashLeft;
};

std::vector<Tap> every(int first, int last, int gap, const char* button) {
    std::vector<Tap> taps;
    for (int step = first; step <= last; step += gap) taps.push_back({step, button});
    return taps;
}

std::vector<Tap> joined(std::vector<Tap> taps, const std::vector<Tap>& more) {
    taps.insert(taps.end(), more.begin(), more.end());
    return taps;
}

const std::vector<Script>& scripts() {
    static const std::vector<Script> all = {
        // The first accepts fall in the shop's fade-in and are dropped, then one asks, the
        // next fall in the question's, one answers "Yes", and those while the question fades
        // out fade it out anew: the purchase waits for the last.
        {"a hurried player at the forge", shopTalk("brannoc_forge"),
         joined(every(1, 41, 2, "menu_accept"), {{80, "menu_cancel"}}), 120, 60},
        {"a careful player at the forge", shopTalk("brannoc_forge"),
         {{30, "menu_accept"}, {50, "menu_right"}, {54, "menu_left"}, {60, "menu_accept"}, {100, "menu_cancel"}},
         140, 60},
        {"\"No\" by cancel while the question fades in", shopTalk("brannoc_forge"),
         {{30, "menu_accept"}, {34, "menu_cancel"}, {60, "menu_cancel"}}, 100, 100},
        // The rows take presses while the shop fades out: an accept there asks, and the
        // question goes with the shop.
        {"a shop left at once still answers its rows", shopTalk("brannoc_forge"),
         {{1, "menu_cancel"}, {3, "menu_down"}, {5, "menu_up"}, {7, "menu_accept"}}, 40, 100},
        // Health is asked for as the rest is.
        {"health after its question", shopTalk("wenna_supplies"),
         {{2, "menu_accept"}, {20, "menu_accept"}, {24, "menu_accept"}, {50, "menu_accept"}, {80, "menu_cancel"}}, 120,
         -1},
        // A talk left with skip fades out and no shop follows; presses on its way out do nothing.
        {"a shopkeeper's talk left with skip", "brannoc_greeting",
         {{10, "menu_skip"}, {12, "menu_accept"}, {14, "menu_skip"}, {16, "menu_accept"}}, 80, 100},
        {"a talk read through", "crake_intro", every(10, 190, 12, "menu_accept"), 240, 100},
    };
    return all;
}

// One line for each step that changed what is watched.
class Timeline {
public:
    Timeline(test::GameHarness& harness, std::function<bool()> questionOpen)
        : m_harness(harness), m_questionOpen(std::move(questionOpen)) {
        World& world = harness.world();
        m_connections.push_back(world.saveRequested.connect(&m_saves, [](int* saves) { ++*saves; }));
        m_connections.push_back(world.conversationEnded.connect(
            &m_ended, [](int* ended, const ConversationDefinition*) { ++*ended; }));
    }

    std::vector<std::string> play(const Script& script) {
        // The screens stand still while the game's own fade to the level runs; both timelines
        // start once it is over.
        EXPECT_TRUE(m_harness.runUntil([this] { return m_harness.game().fadeOver(); }, 2.0f));
        World& world = m_harness.world();
        world.progress.cash = 100;
        world.player()->hitPoints = 1.0f;
        m_harness.game().userInterface().startConversation(script.conversation);
        for (int step = 0; step < script.steps; ++step) {
            for (const Tap& tap : script.taps)
                if (tap.step + 1 == step) m_harness.release(tap.button);
            for (const Tap& tap : script.taps)
                if (tap.step == step) m_harness.press(tap.button);
            m_harness.runSteps(1);
            note(step);
        }
        return m_lines;
    }

private:
    void note(int step) {
        const World& world = m_harness.world();
        const UserInterface& screens = m_harness.game().userInterface();
        char line[256];
        std::snprintf(line, sizeof line, "talk %d shop %d question %d cash %d hp %.2f saves %d ended %d behind %d held %d",
                      screens.conversationOpen(), screens.shopOpen(), m_questionOpen(), world.progress.cash,
                      double(world.player()->hitPoints), m_saves, m_ended, world.screenOpen,
                      (world.player()->busyFlags & BusyFlag::Screen) != 0);
        if (line == m_last) return;
        m_last = line;
        m_lines.push_back("step " + std::to_string(step) + ": " + line);
    }

    test::GameHarness& m_harness;
    std::function<bool()> m_questionOpen;
    std::vector<EventConnection> m_connections;
    int m_saves = 0;
    int m_ended = 0;
    std::string m_last;
    std::vector<std::string> m_lines;
};

class StandInScreens : public test::IngameInterfaceFixture {
protected:
    std::vector<std::string> playOnTheProgramsScreens(const Script& script) {
        start();
        std::vector<std::string> lines = Timeline(*harness, [this] {
                                             const BuyUI* shop = ui().shopOpen() ? ui().shopScreen() : nullptr;
                                             return shop && shop->confirmation();
                                         }).play(script);
        harness.reset();
        return lines;
    }
    static std::vector<std::string> playOnTheStandIn(const Script& script) {
        // The texts' lengths time the talk box, in the language the program's screens had.
        LocalizationHandler english;
        english.init("Language");
        english.setLanguage("en");
        test::HarnessOptions options(7, "shalebury");
        options.sampleData = true;
        options.actingScreens = true;
        test::GameHarness standIn(options);
        standIn.runSteps(2);
        auto& screens = dynamic_cast<test::ActingUserInterface&>(standIn.userInterface());
        return Timeline(standIn, [&screens] { return screens.questionOpen(); }).play(script);
    }
};

TEST_F(StandInScreens, TheSamePressesChangeTheSameOnTheSameSteps) {
    for (const Script& script : scripts()) {
        SCOPED_TRACE(script.name);
        const std::vector<std::string> program = playOnTheProgramsScreens(script);
        const std::vector<std::string> standIn = playOnTheStandIn(script);
        EXPECT_EQ(standIn, program);
        ASSERT_FALSE(program.empty());
        if (script.cashLeft >= 0) {
            EXPECT_NE(program.back().find(" cash " + std::to_string(script.cashLeft) + " "), std::string::npos)
                << program.back();
        }
    }
}

} // namespace
} // namespace zor
