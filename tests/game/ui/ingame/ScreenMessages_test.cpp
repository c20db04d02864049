// Screen messages and effects: their lives, movement, fading, viewports and the widget
// positions effects are placed at.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Framework/graphics/font/Font.h"
#include "Framework/graphics/sprite/NamedShared.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "tests/game/ui/InterfaceFixture.h"

namespace zor {
namespace {

// A power of two, so seconds divided by it is exact and repeated steps sum without rounding: 1.5 s
// is exactly 96 steps.
constexpr float Step = 1.0f / 64.0f;  // whole seconds add up exactly

class ScreenMessagesTest : public test::InterfaceFixture {
protected:
    // The lambda reads `top` on every call, so a test that sets `top` later changes what
    // getWidgetPosition looks up; while it is empty the callback yields null.
    ScreenMessagesTest() : messages(*components, [this] { return top ? top.get() : nullptr; }) {}

    // Builds a one-line text in the "ingame" font, centred in a 100 by 20 box, ready to hand to
    // showScreenMessage.
    TextMeshPtr text(const std::string& line) {
        return Font::buildTextLine(*getNamedShared("ingame", *components->fontSet), line, fpRect(0, 0, 100, 20),
                                   CompassAnchor::Centre);
    }
    // Rounds to the nearest whole step count, so 0.5 s gives 32 updates and 1.6 s gives 102 (102.4
    // rounded down).
    void age(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / Step + 0.5f); ++i) messages.update(Step);
    }

    SpritePtr top;
    ScreenMessages messages;
};

// Negative y is upward here: after one second the gain sits at -15 and the loss at +15. Its alpha
// is 1 - (1/1.5)², the quadratic fade these expectations assume. The two ages add up to exactly 96
// steps, which is when both are removed.
TEST_F(ScreenMessagesTest, GainRisesLossFallsAndBothGoAfterTheirLife) {
    messages.showScreenMessage(text("+25"), ScreenMessage::Gain, 0);
    messages.showScreenMessage(text("-10"), ScreenMessage::Loss, 0);
    age(1.0f);
    ASSERT_EQ(messages.messages().size(), 2u);
    EXPECT_EQ(ScreenMessages::yOffsetOf(messages.messages()[0]), -15.0f);
    EXPECT_EQ(ScreenMessages::yOffsetOf(messages.messages()[1]), 15.0f);
    EXPECT_NEAR(ScreenMessages::alphaOf(messages.messages()[0]), 1.0f - (1.0f / 1.5f) * (1.0f / 1.5f), 1e-3f);
    // A copy's age can be set directly, so the static offset can be probed near the end of life
    // without running updates.
    ScreenMessage last = messages.messages()[0];
    last.age = 1.5f - 1e-4f;
    EXPECT_EQ(ScreenMessages::yOffsetOf(last), -23.0f) << "floor of 22.5 up, just before the end";
    age(0.5f);
    EXPECT_TRUE(messages.messages().empty());
}

// The notice's horizontal centre is checked against 320 within a pixel. Its alpha is probed at
// fixed ages on a copy, so the real message is never advanced.
TEST_F(ScreenMessagesTest, NoticeIsCentredInMediumAndPeaksAtAThirdOfItsLife) {
    messages.showSavedGameNotice();
    ASSERT_EQ(messages.messages().size(), 1u);
    const ScreenMessage& notice = messages.messages()[0];
    EXPECT_EQ(notice.text->text, localLine("ui_saved_game"));
    EXPECT_EQ(notice.text->font, getNamedShared("medium", *components->fontSet));
    EXPECT_NEAR(notice.text->bounds.x + notice.text->bounds.w / 2.0f, 320.0f, 1.0f);
    ScreenMessage probe = notice;
    for (const auto& [seconds, alpha] : {std::pair{0.0f, 0.0f}, {0.525f, 1.0f}, {1.5f, 0.0f}}) {
        probe.age = seconds;
        EXPECT_NEAR(ScreenMessages::alphaOf(probe), alpha, 1e-4f) << seconds;
    }
    // Before the peak the notice is still fading in, and it never moves vertically.
    probe.age = 0.3f;
    EXPECT_LT(ScreenMessages::alphaOf(probe), 1.0f);
    EXPECT_EQ(ScreenMessages::yOffsetOf(probe), 0.0f);
}

// Packed like every other faded colour: premultiplied, each channel truncated, so a text
// never comes out a step brighter than its alpha allows.
TEST_F(ScreenMessagesTest, ColourIsTheStyleFadedPremultipliedAndTruncated) {
    // Each channel is 255 times the alpha, truncated. A gain at 0.3 s has alpha 1 - (0.3/1.5)² =
    // 0.96, giving 244.8, then 244. A loss at 1.2 s has 1 - 0.8² = 0.36, giving 91.8, then 91. A
    // notice at age 0 has alpha 0, so every channel is 0.
    struct Case {
        int style;
        float age;
        PackedColor colour;
    };
    const Case cases[] = {
        {ScreenMessage::Gain, 0.0f, PackedColor::fromChannels(0, 255, 0, 255)},
        {ScreenMessage::Gain, 0.3f, PackedColor::fromChannels(0, 244, 0, 244)},   // alpha 0.96: 244.8
        {ScreenMessage::Loss, 1.2f, PackedColor::fromChannels(91, 0, 0, 91)},     // alpha 0.36: 91.8
        {ScreenMessage::Notice, 0.0f, PackedColor::fromChannels(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        // Only style and age are set; colourOf is expected to depend on nothing else.
        ScreenMessage message;
        message.style = c.style;
        message.age = c.age;
        EXPECT_EQ(ScreenMessages::colourOf(message).value, c.colour.value) << c.style << " at " << c.age;
    }
}

// Duplicating the first viewport makes two, so -1 must resolve to index 1, the last one.
TEST_F(ScreenMessagesTest, NegativeViewportCountsFromTheLast) {
    Screen::viewports().push_back(Screen::viewports().front());
    messages.showScreenMessage(text("+1"), ScreenMessage::Gain, -1);
    EXPECT_EQ(messages.messages()[0].viewport, 1);
    // Index 5 matches no viewport, yet after 102 steps (about 1.6 s) it must have expired like any
    // other message.
    messages.showScreenMessage(text("+2"), ScreenMessage::Gain, 5);
    age(1.6f);
    EXPECT_TRUE(messages.messages().empty()) << "a missing viewport still ages";
}

// The effect starts at twice its size, at the requested x. The loop is capped at 600 steps so a
// never-ending effect fails instead of hanging. On every step, the effect still held must not yet
// be finished.
TEST_F(ScreenMessagesTest, EffectStartsScaledAndGoesInTheStepItsAnimationFinishes) {
    messages.spawnScreenEffect(-1, "level_up", {100.0f, 50.0f});
    ASSERT_EQ(messages.effects().size(), 1u);
    const Sprite& effect = *messages.effects()[0].sprite;
    EXPECT_FLOAT_EQ(effect.localState().scaleX, 2.0f);
    EXPECT_FLOAT_EQ(effect.localState().x, 100.0f);
    int steps = 0;
    while (!messages.effects().empty() && steps < 600) {
        EXPECT_FALSE(messages.effects()[0].sprite->isFinished()) << "never kept once finished";
        messages.update(Step);
        ++steps;
    }
    // 24/30 s is 0.8 s, about 51 steps at 1/64 s, with two steps allowed either way.
    EXPECT_NEAR(steps * Step, 24.0f / 30.0f, 2.0f * Step) << "the animation's length";
}

// An unknown name adds nothing and leaves exactly one warning in the fixture's list, quoting the
// name.
TEST_F(ScreenMessagesTest, UnregisteredEffectSpawnsNothingWithOneWarning) {
    messages.spawnScreenEffect(0, "no_such_effect", {0.0f, 0.0f});
    EXPECT_TRUE(messages.effects().empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'no_such_effect'"), std::string::npos);
}

// With no top screen, or with a widget name the screen lacks, the position falls back to the
// origin.
TEST_F(ScreenMessagesTest, WidgetPositionsComeFromTheTopScreen) {
    EXPECT_EQ(messages.getWidgetPosition("label_item"), fpVector2(0.0f, 0.0f)) << "no top screen";
    top = ui->createSprite("banner_quest");
    top->setPosition(320.0f, 180.0f);
    // The sprite is updated once so its children take their positions from the new placement
    // before being looked up.
    top->update(0.0f, false);
    const fpVector2 item = messages.getWidgetPosition("label_item__ingame__c");
    EXPECT_FLOAT_EQ(item.x, 320.0f);
    EXPECT_EQ(messages.getWidgetPosition("treasure"), fpVector2(0.0f, 0.0f));
}

// clearMessages drops the saved-game notice but keeps the lasting one, and it leaves effects
// alone.
TEST_F(ScreenMessagesTest, LevelUnloadDropsMessagesButNotEffectsOrLastingNotices) {
    messages.showSavedGameNotice();
    messages.showLastingNotice(localLine("ui_save_lost"));
    messages.spawnScreenEffect(0, "pickup_sparkle", {10.0f, 10.0f});
    messages.clearMessages();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].lasting);
    EXPECT_EQ(messages.effects().size(), 1u);
}

// A save problem with its cause, or the notice of a claim whose save was lost, ran off both
// edges of the window on one line. Every notice wraps within the view.
TEST_F(ScreenMessagesTest, ALongNoticeWrapsWithinTheView) {
    // A long cause string, containing a file path, that cannot fit on one line at the notice font.
    const std::string cause = "Could not save session! /home/player/Documents/My Games/Morrowdeep/session.xml: "
                              "No space left on device";
    const std::pair<const char*, std::function<void()>> notices[] = {
        {"a save problem", [&] { messages.showNotice(localLine("ui_save_problem") + " " + cause); }},
        {"a lost save", [&] { messages.showLastingNotice(localLine("ui_save_lost")); }},
    };
    const fpRect view = Screen::viewports().front().visibleArea;
    const float lineHeight = float(getNamedShared("medium", *components->fontSet)->lineHeight);
    // Each round first empties the list. It clears messages, ages past the reading time, marks the
    // notice read, then lets a full life pass, so even a lasting notice from an earlier round is
    // gone. Only the new notice remains to measure.
    for (const auto& [what, show] : notices) {
        SCOPED_TRACE(what);
        messages.clearMessages();
        age(60.0f);
        messages.noticeRead();
        age(ScreenMessage::LifeTime);
        show();
        ASSERT_EQ(messages.messages().size(), 1u);
        const fpRect& bounds = messages.messages()[0].text->bounds;
        EXPECT_GE(bounds.x, view.x) << "cut at the left edge";
        EXPECT_LE(bounds.x + bounds.w, view.x + view.w) << "cut at the right edge";
        // A height above one and a half line heights means the text wrapped onto at least two
        // lines.
        EXPECT_GT(bounds.h, 1.5f * lineHeight) << "on one line";
        EXPECT_NEAR(bounds.x + bounds.w / 2.0f, view.x + view.w / 2.0f, 1.0f);
    }
}

// A notice stands at the top of the room its owner gives it (between the status display's
// bars), in the middle of it, and a long one wraps within it.
TEST_F(ScreenMessagesTest, ANoticeStandsAtTheTopOfItsRoomAndWrapsWithinIt) {
    // The room spans x 110 to 530, so its centre is 320. The third constructor argument supplies
    // it, and the null top means no widget lookups.
    const fpRect room(110.0f, 0.0f, 420.0f, 360.0f);
    ScreenMessages roomed(*components, [] { return nullptr; }, [&] { return room; });
    const float lineHeight = float(getNamedShared("medium", *components->fontSet)->lineHeight);
    for (const std::string& text :
         {localLine("ui_saved_game"), localLine("ui_save_problem") + " Could not save session! /home/player/"
                                                                     "Documents/My Games/Morrowdeep/session.xml: "
                                                                     "No space left on device"}) {
        SCOPED_TRACE(text);
        roomed.showNotice(text);
        // Messages accumulate across both texts, so the newest one is at the back.
        const fpRect& bounds = roomed.messages().back().text->bounds;
        EXPECT_GE(bounds.x, room.x);
        EXPECT_LE(bounds.right(), room.right());
        EXPECT_NEAR(bounds.x + bounds.w / 2.0f, room.x + room.w / 2.0f, 1.0f);
        EXPECT_GE(bounds.y, room.y);
        EXPECT_LT(bounds.y, room.y + lineHeight) << "at the room's top";
    }
    EXPECT_GT(roomed.messages().back().text->bounds.h, 1.5f * lineHeight) << "the long one on more lines";
}

// The notice of a lost save is what the player must not miss: it stays at its full colour
// until a press made after it has been shown a while, then fades as any notice does.
TEST_F(ScreenMessagesTest, ALastingNoticeStaysUntilReadThenFades) {
    // Each stage below uses the same element: an early press, a long wait, a second press, then
    // the fade.
    messages.showLastingNotice(localLine("ui_save_lost"));
    ASSERT_EQ(messages.messages().size(), 1u);
    const ScreenMessage& notice = messages.messages()[0];
    EXPECT_EQ(notice.text->text, localLine("ui_save_lost"));
    // A press at half the reading time comes too early and must leave the notice lasting.
    age(ScreenMessage::ReadingSeconds / 2.0f);
    messages.noticeRead();
    EXPECT_TRUE(notice.lasting) << "a press made before it could be read";
    // Even after 60 s unread, it stays at full alpha.
    age(60.0f);
    ASSERT_EQ(messages.messages().size(), 1u) << "gone unread";
    EXPECT_FLOAT_EQ(ScreenMessages::alphaOf(notice), 1.0f);

    // Once it has been shown long enough, a press clears `lasting`. From then on it fades over one
    // LifeTime and is removed at its end.
    messages.noticeRead();
    EXPECT_FALSE(notice.lasting);
    age(ScreenMessage::LifeTime / 2.0f);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_LT(ScreenMessages::alphaOf(messages.messages()[0]), 1.0f);
    age(ScreenMessage::LifeTime / 2.0f);
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
} // namespace zor
