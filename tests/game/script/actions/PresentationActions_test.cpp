// The presentation action nodes in a harness game with the game's level scripts, against
// the recording interface and audio (an interface whose conversation and shop screens
// stay open until the test closes them).

#include "tests/game/script/actions/ActionHarness.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/ShopDefinition.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/entity/WorldText.h"
#include "game/simulation/ports/ForwardingPorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zor::test {
namespace {

// Conversation and shop screens that stay open until the test closes them.
class ScreenUserInterface final : public RecordingUserInterface {
public:
    using RecordingUserInterface::RecordingUserInterface;

    // Both screens count as open from the call that starts them until the test clears the flag, so
    // a node waiting on the screen keeps waiting across steps.
    bool conversationOpen() const override { return talkOpen; }
    bool shopOpen() const override { return shopScreenOpen; }
    // The base call still records "startConversation <name>", which countCalls reads, before the
    // screen is marked open.
    void startConversation(const std::string& name) override {
        RecordingUserInterface::startConversation(name);
        talkOpen = true;
    }
    // As with conversations, the call is recorded first and the shop then stays open until
    // shopScreenOpen is cleared.
    void openShop(const std::string& name) override {
        RecordingUserInterface::openShop(name);
        shopScreenOpen = true;
    }

    // Public so a test can close a screen by assigning false, or set one open beforehand as if
    // something else had opened it, with no call recorded.
    bool talkOpen = false;
    bool shopScreenOpen = false;
};

// Port set that adds the level scripts to the recording ports and hands out a ScreenUserInterface
// writing into the recorders' own log.
class ScreenPorts final : public ForwardingPorts {
public:
    // The recorders are cast to RecordingPorts only to take their shared recordings, so calls made
    // through the new interface land in the same log the test reads.
    ScreenPorts(std::shared_ptr<const GamePorts> recorders)
        : ForwardingPorts(withLevelScripts(recorders)),
          m_recordings(std::dynamic_pointer_cast<const RecordingPorts>(recorders)->recordings) {}

    // The returned shared_ptr owns the interface; the recordings only keep its raw pointer, so the
    // harness can reach it later as userInterface().
    std::shared_ptr<UserInterface> makeUserInterface(IngameGraphics*, SystemComponents*, World&) const override {
        auto userInterface = std::make_shared<ScreenUserInterface>(*m_recordings);
        m_recordings->userInterface = userInterface.get();
        return userInterface;
    }

private:
    std::shared_ptr<Recordings> m_recordings;
};

// The port factory receives the harness's recording ports and wraps them, so every test using
// these options gets the screens that stay open.
HarnessOptions screenOptions() {
    HarnessOptions options;
    options.ports = [](std::shared_ptr<const GamePorts> recorders) -> std::shared_ptr<const GamePorts> {
        return std::make_shared<ScreenPorts>(std::move(recorders));
    };
    return options;
}

// Each definition is loaded only when its name is not yet registered, so tests that call this more
// than once do not load it twice.
void registerScreens() {
    if (!hasConversation("script_chat"))
        conversationRegistry().loadText("script conversations", R"(<Conversations>
          <Conversation><Name>script_chat</Name><Dialog>
            <Entry><Speaker>miner</Speaker><Text>talk_miner_shrug</Text></Entry>
          </Dialog></Conversation></Conversations>)");
    if (!findShopDefinition("script_stall"))
        shopRegistry().loadText("script shops", R"(<ShopDefinitions>
          <Shop><Name>script_stall</Name><Upgrades>lamp</Upgrades></Shop></ShopDefinitions>)");
}

// The prefix may carry arguments as well as the method name, e.g. "showBanner cave_banner
// banner_header banner_text 2" matches only a call with exactly those leading words.
std::size_t countCalls(GameHarness& harness, const std::string& prefix) {
    return harness.recordings().callsStartingWith("UserInterface." + prefix).size();
}

// The tint starts fully transparent, and a single pulse in the first step asks for opaque black
// over two seconds.
TEST(FadeNode, OnePulseFadesOverItsTimeAndEmitsTrueInThePassItArrives) {
    ActionHarness game;
    game.world.tintColor = PackedColor::fromChannels(0, 0, 0, 0);
    game.feed(1, "1");
    game.node(2, "Fade", {{"Color", "0;0;0;255"}, {"Time", "2"}});
    game.link(1, 2);
    game.probe(3, 2);
    game.build();
    // Two seconds are 120 steps; the colour climbs without a further pulse.
    std::string notes;
    std::uint32_t previousAlpha = 0;
    // 130 steps cover the 120 of the fade plus a margin, to show no second true follows.
    for (int step = 1; step <= 130; ++step) {
        notes += game.run(1, 3);
        // Alpha is taken from the top byte of the packed colour, so it runs 0 to 255 and must
        // never fall from one step to the next.
        const std::uint32_t alpha = game.world.tintColor.value >> 24;
        EXPECT_GE(alpha, previousAlpha) << "step " << step;
        previousAlpha = alpha;
        // Step 60 is half of 120 steps, so alpha should be near 255 / 2 ≈ 127, within 3 for
        // rounding and the step the pulse arrives in.
        if (step == 60) {
            EXPECT_NEAR(double(alpha), 127.0, 3.0);
        }
        // In the pass that emits true the colour must be exactly the target; in every pass before
        // it, alpha must still be below 255.
        if (notes.back() == '1') {
            EXPECT_EQ(game.world.tintColor, PackedColor::fromChannels(0, 0, 0, 255));
        } else if (notes.find('1') == std::string::npos) {
            EXPECT_LT(alpha, 255u) << "step " << step;
        }
    }
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '1'), 1) << notes;
    const std::size_t arrival = notes.find('1');
    // Index 119 or 120 is step 120 or 121, allowing one step either way for the pass in which the
    // pulse is taken.
    EXPECT_TRUE(arrival == 119 || arrival == 120) << notes;
    // After arrival every pass emits false, since no further pulse is fed.
    EXPECT_EQ(notes.substr(arrival + 1), std::string(notes.size() - arrival - 1, '0'));
}

// The first step has no pulse, so the tint must still be the default; the pulse comes in the
// second.
TEST(FadeNode, NoTimeSetsTheColourAndEmitsAtOnce) {
    ActionHarness game;
    game.feed(1, "01");
    // Channels beyond a byte are clamped.
    game.node(2, "Fade", {{"Color", "300;-5;12;255"}, {"Time", "0"}});
    game.link(1, 2);
    game.probe(3, 2);
    game.build();
    EXPECT_EQ(game.run(1, 3), "0");
    EXPECT_EQ(game.world.tintColor, World::DefaultTintColor);
    // The pulse's own pass emits true; the next pass, past the end of the feed, emits false.
    EXPECT_EQ(game.run(2, 3), "10");
    EXPECT_EQ(game.world.tintColor, PackedColor::fromChannels(255, 0, 12, 255));
}

// The Conversation and Shop nodes open their screen once, wait while it is open, and emit
// true once, in the first pass after it closed.
TEST(ScreenNodes, OpenOnceWaitAndEmitTrueOnceAfterTheScreenClosed) {
    // The definitions must be in the registries before the nodes are built, or the names would not
    // resolve.
    registerScreens();
    struct Case {
        const char* type;
        const char* key;
        const char* name;
        const char* call;
    };
    // Each case gives the node type, its property key, a registered name and the recorded call
    // that opens the screen.
    for (const Case& screen : {Case{"Conversation", "Conversation", "script_chat", "startConversation"},
                               Case{"Shop", "Shop Definition", "script_stall", "openShop"}}) {
        SCOPED_TRACE(screen.type);
        ActionHarness game(screenOptions());
        // The cast holds because screenOptions installs ScreenUserInterface as the harness's
        // interface.
        auto& userInterface = static_cast<ScreenUserInterface&>(game.harness.userInterface());
        // Pulses come in steps 1 and 3; the second arrives while the screen is open and must not
        // open it again.
        game.feed(1, "1010");
        game.node(2, screen.type, {{screen.key, screen.name}});
        game.link(1, 2);
    game.probe(3, 2);
        game.build();
        // Five steps with the screen open: no true, and exactly one opening call despite the two
        // pulses.
        EXPECT_EQ(game.run(5, 3), "00000");
        EXPECT_EQ(countCalls(game.harness, screen.call), 1u);
        // Clearing both flags closes whichever screen this case opened.
        userInterface.talkOpen = userInterface.shopScreenOpen = false;
        // The feed is used up, so the true in the first of these steps comes from the close alone,
        // followed by falses.
        EXPECT_EQ(game.run(3, 3), "100");
        // Still one call: closing the screen does not make the node open it again.
        EXPECT_EQ(countCalls(game.harness, screen.call), 1u);
    }
}

// The conversation is marked open before any pulse, as if some other source had started it.
TEST(ScreenNodes, WaitForAScreenOpenedByOthersWithoutOpeningOne) {
    registerScreens();
    ActionHarness game(screenOptions());
    auto& userInterface = static_cast<ScreenUserInterface&>(game.harness.userInterface());
    userInterface.talkOpen = true;
    game.feed(1, "11");
    game.node(2, "Conversation", {{"Conversation", "script_chat"}});
    game.link(1, 2);
    game.probe(3, 2);
    game.build();
    // Both pulses arrive while the other conversation is open, so the node waits and records no
    // start call of its own.
    EXPECT_EQ(game.run(3, 3), "000");
    EXPECT_EQ(countCalls(game.harness, "startConversation"), 0u);
    // Not busy: once the other conversation is over, nothing happens without a pulse.
    userInterface.talkOpen = false;
    EXPECT_EQ(game.run(2, 3), "00");
    EXPECT_EQ(countCalls(game.harness, "startConversation"), 0u);
}

// The name is not in either registry, so neither opening call may be recorded and no true is
// emitted.
TEST(ScreenNodes, AScreenThatDoesNotExistIsAFailureAndLeavesTheNodeIdle) {
    registerScreens();
    for (const auto& [type, key] : {std::pair{"Conversation", "Conversation"}, std::pair{"Shop", "Shop Definition"}}) {
        SCOPED_TRACE(type);
        ActionHarness game(screenOptions());
        game.feed(1, "1");
        game.node(2, type, {{key, "no_such_screen"}});
        game.link(1, 2);
    game.probe(3, 2);
        game.build();
        // Never busy: it does not run on without pulses (or it would try again).
        EXPECT_EQ(game.run(3, 3), "000");
        EXPECT_EQ(countCalls(game.harness, "startConversation") + countCalls(game.harness, "openShop"), 0u);
    }
}

// The game's own camera step runs the shakes and pans.
HarnessOptions cameraOptions() {
    HarnessOptions options = actionHarnessOptions();
    options.gameMovement = true;
    return options;
}

// An existing shake of strength 4 lasting 1 s is running when the node's shake of 9 for 0.5 s is
// asked for.
TEST(CameraShakeNode, APulseDuringALongerShakeLeavesItAndWaitsForItsEnd) {
    ActionHarness game(cameraOptions());
    game.world.shakeCamera(4.0f, 1.0f, 0);
    game.feed(1, "1");
    game.node(2, "CameraShake", {{"Strength", "9"}, {"Duration", "0.5"}, {"Interpolation", "Linear"}});
    game.link(1, 2);
    game.probe(3, 2);
    game.build();
    // After the pulse the world still holds the older shake's amplitude and duration, so the node
    // left it in place.
    EXPECT_EQ(game.run(1, 3), "0");
    EXPECT_FLOAT_EQ(game.world.shake.amplitude, 4.0f);
    EXPECT_FLOAT_EQ(game.world.shake.duration, 1.0f);
    // The running shake has about 58 steps left after this one.
    std::string notes = game.run(65, 3);
    const std::size_t end = notes.find('1');
    ASSERT_NE(end, std::string::npos) << notes;
    // The node's own 0.5 s would be 30 steps; a true only after 50 shows it waited for the longer
    // running shake.
    EXPECT_GT(end, 50u) << notes;
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '1'), 1) << notes;
    // Amplitude is still 4, so the node never put its own shake in place at any point.
    EXPECT_FLOAT_EQ(game.world.shake.amplitude, 4.0f);
}

// With no shake running, the pulse installs the node's strength and curve at once.
TEST(CameraShakeNode, APulseStartsItsShakeAndEmitsWhenItIsOver) {
    ActionHarness game(cameraOptions());
    game.feed(1, "1");
    game.node(2, "CameraShake", {{"Strength", "9"}, {"Duration", "0.1"}, {"Interpolation", "Linear"}});
    game.link(1, 2);
    game.probe(3, 2);
    game.build();
    EXPECT_EQ(game.run(1, 3), "0");
    EXPECT_FLOAT_EQ(game.world.shake.amplitude, 9.0f);
    EXPECT_EQ(game.world.shake.curve, std::int32_t(CurveType::Linear));
    // 0.1 s is 6 steps, so one true must appear within these 10 steps.
    const std::string notes = game.run(10, 3);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '1'), 1) << notes;
}

TEST(CameraTargetNode, PansToTheLinkedEntityAndEmitsWhenThePanIsOver) {
    ActionHarness game(cameraOptions());
    // The shape at (400, 200) is the linked entity the camera pans to.
    ShapeObject* spot = game.world.spawnShapeObject({400.0f, 200.0f, 10.0f, 10.0f});
    game.feed(1, "1");
    game.node(2, "CameraTarget", {{"Speed", "2000"}, {"WaitTime", "0.1"}, {"Movement", "SmoothStep"}});
    game.linkEntity(2, *spot);
    game.link(1, 2);
    game.probe(3, 2);
    game.build();
    EXPECT_EQ(game.run(1, 3), "0");
    // After the pulse the pan already aims at the shape's x position and uses the requested curve.
    EXPECT_EQ(game.world.pan.target.x, spot->getPosition().x);
    EXPECT_EQ(game.world.pan.curve, std::int32_t(CurveType::SmoothStep));
    // Out, a tenth of a second at the target, and back: true in the step the pan ends.
    std::string notes;
    int panOver = -1;
    for (int step = 0; step < 300; ++step) {
        notes += game.run(1, 3);
        // The pan counts as over in the first step whose curve is back to NoCameraCurve; later
        // steps do not move panOver.
        if (panOver < 0 && game.world.pan.curve == NoCameraCurve) panOver = step;
    }
    // The pan must last more than 6 steps, the tenth of a second spent at the target alone.
    ASSERT_GT(panOver, 6);
    // The only true comes in exactly the step the pan ended, with false in all 299 others.
    EXPECT_EQ(notes, std::string(std::size_t(panOver), '0') + "1" + std::string(std::size_t(299 - panOver), '0'));
}

// Each node id 2 to 6 is pulsed from the same feed and probed at 10 + id, so probes 12 to 16
// report them.
TEST(PresentationNodes, HudBannerIndicatorSoundAndMusicReachTheirPorts) {
    ActionHarness game;
    game.feed(1, "1");
    game.node(2, "HideUI", {{"Hide", true}});
    game.node(3, "ShowBanner", {{"Banner", "cave_banner"}, {"Header", "banner_header"}, {"Text", "banner_text"}});
    game.node(4, "ShowIndicator", {{"Sprite", "activate"}, {"Text", ""}});
    game.node(5, "Sound", {{"Sound", "rumble"}, {"Volume", "0.5"}, {"Pitch", "1.5"}});
    game.node(6, "Music", {{"Music", "deep_theme"}});
    for (std::uint32_t id = 2; id <= 6; ++id) {
        game.link(1, id);
        game.probe(10 + id, id);
    }
    game.build();
    // runAll returns each probe's passes keyed by its id as a string; every node emits true then
    // false.
    const auto notes = game.runAll(2);
    for (std::uint32_t id = 12; id <= 16; ++id) EXPECT_EQ(notes.at(std::to_string(id)), "10") << id;
    EXPECT_TRUE(game.harness.userInterface().hudHidden());
    EXPECT_EQ(countCalls(game.harness, "showBanner cave_banner banner_header banner_text 2"), 1u)
        << "the lines themselves: the banner reads them in the language of the moment";
    // The trailing space is the empty indicator text, recorded after the sprite name.
    EXPECT_EQ(countCalls(game.harness, "showIndicator activate "), 1u);
    const auto& cues = game.harness.recordings().cues;
    const auto rumble = std::find_if(cues.begin(), cues.end(), [](const CuePlay& cue) { return cue.cue == "rumble"; });
    ASSERT_NE(rumble, cues.end());
    EXPECT_FLOAT_EQ(rumble->pitch, 1.5f);
    // The cue carries the requested pitch and no world position.
    EXPECT_FALSE(rumble->position.has_value());
    EXPECT_EQ(game.world.pendingMusic.track, "deep_theme");
}

// A graph built in one language shows its floating texts in the language current when they
// are shown, and a floating text keeps its line to follow a later change; a prompt hands its
// line to the interface, which reads it in the language of the moment.
TEST(PresentationNodes, PromptsAndFloatingTextsAreReadWhenShown) {
    ActionHarness game;
    // The tables of the sample data; the fixture's settings, which go with the harness, name
    // the language to start in.
    initFileSystem("BundlePC");
    // Language.Custom is declared only when missing, with "en" as default and marked temporary and
    // internal.
    SettingsHandler& settings = SettingsHandler::instance();
    if (settings.settings().count("Language.Custom") == 0)
        settings.declare("Language.Custom", "", std::string("en"), SettingTemporary, SettingInternal);
    // A handler is made only when none exists yet; ownTable then frees it at the end of the test.
    std::unique_ptr<LocalizationHandler> ownTable;
    if (!LocalizationHandler::exists()) {
        ownTable = std::make_unique<LocalizationHandler>();
        ownTable->init("Language");
    }
    LocalizationHandler& localization = LocalizationHandler::instance();
    // The current language is restored at the end, falling back to "en" when it was empty.
    const std::string before = localization.currentLanguage();
    // The graph is built while English is current.
    ASSERT_TRUE(localization.setLanguage("en"));
    game.feed(1, "1");
    game.node(2, "ShowIndicator", {{"Sprite", "activate"}, {"Text", "mine_welcome"}});
    game.node(3, "WorldText", {{"StringId", "mine_welcome"}, {"LifeTime", "1"}, {"Color", "255;255;255;255"}});
    game.link(1, 2);
    game.link(1, 3);
    game.build();
    // German is current only after the build, so a text resolved at build time would still be
    // English.
    ASSERT_TRUE(localization.setLanguage("de"));
    const std::string german = localization.getLine("mine_welcome");
    game.runAll(2);
    // The indicator call carries the line id, not its text, leaving the interface to look it up.
    EXPECT_EQ(countCalls(game.harness, "showIndicator activate mine_welcome"), 1u);
    ASSERT_EQ(game.world.worldTexts().size(), 1u);
    const WorldText& text = *game.world.worldTexts().begin()->second;
    // The floating text shows the German line, taken when it was shown, and keeps its id for later
    // language changes.
    EXPECT_EQ(text.text, german);
    EXPECT_EQ(text.lineId, "mine_welcome");
    localization.setLanguage(before.empty() ? "en" : before);
}

} // namespace
} // namespace zor::test
