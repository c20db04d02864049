// Button prompts over the sample fonts and button icons: how the list splits, which inputs
// the row shows in either input mode (every key and mouse button of a button on the
// keyboard), how it is laid out and where the label goes.

#include "Framework/core/io/Files.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/input/InputState.h"
#include "Framework/input/StandardInputs.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/widgets/Indicator.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zor {
namespace {

class IndicatorTest : public ::testing::Test {
protected:
    IndicatorTest() {
        initFileSystem("BundlePC");
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        game = std::make_unique<SystemComponents>(nullptr, nullptr, nullptr, nullptr, fonts);
        // `useGamepad` drives analogue value 2, which exists only once the standard analogue
        // inputs are added.
        addStandardAnalogueInputs(input);
        // Keys are bound in this order, and that order is the one the rows follow. "dig" gets J
        // twice, once spelled in lowercase, and the expected rows show it only once.
        for (const auto& [button, key] : {std::pair{"jump", "Key.Space"}, {"jump", "Gamepad.A"},
                                          {"attack", "Key.J"}, {"attack", "Gamepad.X"}, {"menu_left", "Key.Left"},
                                          {"menu_right", "Key.Right"}, {"menu_right", "Gamepad.DpadRight"},
                                          {"pause", "Gamepad.Start"}, {"pause", "Key.Escape"},
                                          // As a player's controls file may give them: in any
                                          // case, one key twice.
                                          {"dig", "mouse.left"}, {"dig", "Gamepad.X"}, {"dig", "Key.J"},
                                          {"dig", "key.j"}, {"skip", "Gamepad.Y"}})
            input.bind(button, key);
        // Only Space has a display name, so its cap reads "Space" while every other cap shows the
        // key's input name, such as "Key.J".
        input.setKeyDisplayNames({{"Key.Space", "Space"}});
    }
    ~IndicatorTest() override {
        game.reset();
        Texture::purgeCache();
    }
    void useGamepad(bool used) { input.setAnalogueValue(2, used ? 1.0f : 0.0f); }
    // Renders an element as the rows below expect: a sprite (gamepad icon or plus) by its name, a
    // joint such as "/" by its bare text, and a key cap in brackets. "?" marks an element with
    // neither.
    static std::string shown(const IndicatorElement& element) {
        if (element.sprite) return element.sprite->name();
        if (!element.keyCap) return "?";
        return element.joint ? element.keyCap->text : "[" + element.keyCap->text + "]";
    }
    static std::vector<std::string> row(const Indicator& prompt) {
        std::vector<std::string> names;
        for (const IndicatorElement& element : prompt.elements()) names.push_back(shown(element));
        return names;
    }

    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<SystemComponents> game;
    InputState input;
};

// A "+" wins over "_xx_": "run+jump_xx_attack" keeps "jump_xx_attack" whole. Spaces around each
// part are trimmed.
TEST(IndicatorButtonList, SplitsAtPlusElseAtTheLayoutSeparator) {
    struct Case {
        const char* list;
        std::vector<std::string> parts;
    } cases[] = {
        {"jump + attack", {"jump", "attack"}},
        {"menu_left_xx_menu_right", {"menu_left", "menu_right"}},
        {"run+jump_xx_attack", {"run", "jump_xx_attack"}},
        {" pause ", {"pause"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitButtonList(c.list), c.parts) << c.list;
}

// In "dig|jump+attack", "+" splits first into "dig|jump" and "attack", then "|" joins dig's two
// keys and Space with "/". A plus appears only between buttons that show something:
// "jump+nothing_bound" is Space alone, and "nothing_bound|pause" has no slash.
TEST_F(IndicatorTest, RowsByInputMode) {
    struct Case {
        const char* list;
        bool gamepad;
        std::vector<std::string> row;
    } cases[] = {
        {"jump+attack", false, {"[Space]", "plus", "[Key.J]"}},
        {"jump+attack", true, {"Gamepad.A", "plus", "Gamepad.X"}},
        {"menu_left_xx_menu_right", false, {"[Key.Left]", "plus", "[Key.Right]"}},
        // Without a gamepad binding a button is left out in gamepad mode; unbound, always.
        {"menu_left_xx_menu_right", true, {"Gamepad.DpadRight"}},
        {"jump+nothing_bound", false, {"[Space]"}},
        // On the keyboard every key and mouse button of the button, each once, in binding
        // order and as the key list spells it; on the gamepad its first gamepad button.
        {"pause", false, {"[Key.Escape]"}},
        {"pause", true, {"Gamepad.Start"}},
        {"dig", false, {"[Mouse.Left]", "/", "[Key.J]"}},
        {"dig", true, {"Gamepad.X"}},
        {"dig+jump", false, {"[Mouse.Left]", "/", "[Key.J]", "plus", "[Space]"}},
        {"jump+dig", false, {"[Space]", "plus", "[Mouse.Left]", "/", "[Key.J]"}},
        // A button bound to the gamepad alone still says on the keyboard which is meant.
        {"skip", false, {"Gamepad.Y"}},
        // Alternatives: either list does it, so they are joined as one button's inputs are.
        {"jump|attack", false, {"[Space]", "/", "[Key.J]"}},
        {"jump|attack", true, {"Gamepad.A", "/", "Gamepad.X"}},
        {"dig|jump+attack", false, {"[Mouse.Left]", "/", "[Key.J]", "/", "[Space]", "plus", "[Key.J]"}},
        {"nothing_bound|pause", false, {"[Key.Escape]"}},
    };
    for (const Case& c : cases) {
        useGamepad(c.gamepad);
        Indicator prompt(game.get(), c.list, "", Indicator::Centred, input);
        EXPECT_EQ(row(prompt), c.row) << c.list << (c.gamepad ? " on the gamepad" : " on the keyboard");
        // An empty label builds no text mesh at all.
        EXPECT_EQ(prompt.labelMesh(), nullptr) << "no label, nothing beside the icons";
    }
}

// Each button's inputs are joined by " / " and the buttons by " + ", with display names where set,
// hence "Space" but "Key.J". An unbound button yields an empty string.
TEST_F(IndicatorTest, TheRowInWordsNamesEachInputAndJoint) {
    for (const bool gamepad : {false, true}) {
        useGamepad(gamepad);
        Indicator prompt(game.get(), "dig+jump", "Dig", Indicator::Centred, input);
        EXPECT_EQ(prompt.rowText(), gamepad ? "Gamepad.X + Gamepad.A" : "Mouse.Left / Key.J + Space");
    }
    Indicator unbound(game.get(), "nothing_bound", "", Indicator::Centred, input);
    EXPECT_EQ(unbound.rowText(), "");
}

// A label may name a second button's keys: each "{button}" becomes its inputs in words, as
// the row would show them in the input mode in use.
TEST_F(IndicatorTest, ALabelNamesTheInputsOfEachButtonInBraces) {
    // An unbound button in braces becomes nothing, and a brace left open is kept as written.
    struct Case {
        const char* text;
        bool gamepad;
        const char* shown;
    } cases[] = {
        {"Set a lamp ({jump}: change)", false, "Set a lamp (Space: change)"},
        {"{dig} or {pause}", false, "Mouse.Left / Key.J or Key.Escape"},
        {"{dig} or {pause}", true, "Gamepad.X or Gamepad.Start"},
        {"none: {nothing_bound}.", false, "none: ."},
        {"no close {jump", false, "no close {jump"},
        {"plain", false, "plain"},
    };
    for (const Case& c : cases) {
        useGamepad(c.gamepad);
        EXPECT_EQ(withButtonsNamed(c.text, input), c.shown) << c.text;
    }
    useGamepad(false);
    Indicator prompt(game.get(), "attack", "Strike ({jump} jumps)", Indicator::Centred, input);
    ASSERT_NE(prompt.labelMesh(), nullptr);
    EXPECT_EQ(prompt.labelMesh()->text, "Strike (Space jumps)") << "the label drawn names the key";
}

// A label of several lines, as a lesson of more words than one line holds: each line feed
// starts a line, drawn as no glyph, the lines centred on one another and the whole just
// above the icons as a label of one line.
TEST_F(IndicatorTest, ALabelBreaksAtItsLineFeedsIntoCentredLines) {
    Indicator one(game.get(), "jump", "Dig all the way down", Indicator::Centred, input);
    Indicator two(game.get(), "jump", "Dig all the way down\nor jump", Indicator::Centred, input);
    ASSERT_NE(one.labelMesh(), nullptr);
    ASSERT_NE(two.labelMesh(), nullptr);
    const GlyphQuads& quads = two.labelMesh()->quads;
    // Start outside any glyph so that the first quad with area sets both the minimum and the
    // maximum.
    float left[2] = {1e9f, 1e9f}, right[2] = {-1e9f, -1e9f};
    for (const GlyphQuad& quad : quads) {
        EXPECT_NE(quad.codePoint, 10u) << "a line feed is no glyph";
        ASSERT_TRUE(quad.line == 0 || quad.line == 1) << quad.line;
        if (!quad.hasArea) continue;
        left[quad.line] = std::min(left[quad.line], quad.x + quad.offsetX);
        right[quad.line] = std::max(right[quad.line], quad.x + quad.offsetX);
    }
    EXPECT_GT(left[1], left[0] + 10.0f) << "the short line starts further in";
    EXPECT_LT(right[1], right[0] - 10.0f) << "and ends further in";
    EXPECT_GT(two.labelMesh()->bounds.h, 1.5f * one.labelMesh()->bounds.h) << "two lines high";
    const fpVector2 at = two.labelTopLeft();
    // Two lines sit as one line would: the label's bottom edge on the top of the icons.
    EXPECT_FLOAT_EQ(at.y + two.labelMesh()->bounds.h, two.iconBounds().y) << "just above the icons";
}

// Offsets are measured from the anchor. With element widths of say 30, 24 and 30, the total is 84,
// so the first sits at -42 + 15 = -27 and the last at 42 - 15 = 27.
TEST_F(IndicatorTest, PlusIsWiderByHalfAndTheRowIsCentred) {
    useGamepad(true);
    Indicator prompt(game.get(), "jump+attack", "", Indicator::Centred, input);
    ASSERT_EQ(prompt.elements().size(), 3u);
    const IndicatorElement& plus = prompt.elements()[1];
    // The plus is scaled from its sprite's visible frame, so both sizes are checked against that
    // frame times 1.5.
    const fpRect frame = plus.sprite->findVisibleChild()->computeBoundsRelative();
    ASSERT_GT(frame.w, 0.0f);
    EXPECT_FLOAT_EQ(plus.width, 1.5f * frame.w);
    EXPECT_FLOAT_EQ(plus.height, 1.5f * frame.h);
    float total = 0.0f;
    for (const IndicatorElement& element : prompt.elements()) total += element.width;
    const IndicatorElement& first = prompt.elements().front();
    EXPECT_FLOAT_EQ(first.offsetX, -total / 2.0f + first.width / 2.0f);
    EXPECT_FLOAT_EQ(prompt.elements().back().offsetX, total / 2.0f - prompt.elements().back().width / 2.0f);
}

TEST_F(IndicatorTest, KeyCapsAreTheirTextPlusTheKeyFramesCorners) {
    Indicator prompt(game.get(), "jump", "", Indicator::Centred, input);
    ASSERT_EQ(prompt.elements().size(), 1u);
    const IndicatorElement& cap = prompt.elements()[0];
    // The key images are not loaded without a GL context: no padding.
    EXPECT_FLOAT_EQ(cap.width, cap.keyCap->bounds.w);
    EXPECT_FLOAT_EQ(cap.height, cap.keyCap->bounds.h);
    // A positive width shows that the cap's size comes from its text even without the frame
    // images.
    EXPECT_GT(cap.width, 0.0f);
}

// The margin is a sixth of the icons' height. For icons 36 high it is 6, so a RowLeft label starts
// at 106 and a RowRight label ends at 94.
TEST_F(IndicatorTest, AlignmentsPlaceTheRowAndTheLabelSide) {
    useGamepad(true);
    for (int alignment : {Indicator::Centred, Indicator::RowLeft, Indicator::RowRight}) {
        Indicator prompt(game.get(), "jump+attack", "Dig", alignment, input);
        prompt.x = 100.0f;
        prompt.y = 50.0f;
        ASSERT_NE(prompt.labelMesh(), nullptr);
        const fpRect icons = prompt.iconBounds();
        const fpRect& text = prompt.labelMesh()->bounds;
        const fpVector2 label = prompt.labelTopLeft();
        const float margin = icons.h / 6.0f;
        const auto& elements = prompt.elements();
        if (alignment == Indicator::Centred) {
            EXPECT_FLOAT_EQ(icons.x + icons.w / 2.0f, 100.0f);
            EXPECT_FLOAT_EQ(label.x + text.w / 2.0f, 100.0f);
            EXPECT_FLOAT_EQ(label.y + text.h, icons.y) << "just above the icons";
        } else if (alignment == Indicator::RowLeft) {
            EXPECT_FLOAT_EQ(icons.x + icons.w, 100.0f) << "the row ends at the anchor";
            EXPECT_LT(elements.front().offsetX, elements.back().offsetX);
            EXPECT_FLOAT_EQ(label.x, 100.0f + margin);
        } else {
            EXPECT_FLOAT_EQ(icons.x, 100.0f) << "the row starts at the anchor";
            EXPECT_GT(elements.front().offsetX, elements.back().offsetX) << "the first button is rightmost";
            EXPECT_FLOAT_EQ(label.x + text.w, 100.0f - margin);
        }
        if (alignment != Indicator::Centred) {
            EXPECT_FLOAT_EQ(label.y + text.h / 2.0f, icons.y + icons.h / 2.0f) << "vertically centred";
        }
    }
}

// Input mode is read only in `update`, so the elements stay as built until the next step.
TEST_F(IndicatorTest, ASwitchToTheGamepadRebuildsOnTheNextStep) {
    Indicator prompt(game.get(), "jump", "", Indicator::Centred, input);
    EXPECT_FALSE(prompt.gamepadMode());
    useGamepad(true);
    EXPECT_EQ(row(prompt), std::vector<std::string>{"[Space]"}) << "nothing happens between steps";
    UpdateRecord step;
    step.stepLength = 0.02f;
    prompt.update(step);
    EXPECT_TRUE(prompt.gamepadMode());
    EXPECT_EQ(row(prompt), std::vector<std::string>{"Gamepad.A"});
}

// The scale is 0.95 minus 0.025 times the sign of sin(10 t). At 0 the sine is zero, giving 0.95.
// At 0.3, sin 3 is about 0.14, giving 0.925. At 0.32, sin 3.2 is about -0.06, giving 0.975. At
// 0.63, sin 6.3 is about 0.02, giving 0.925 again.
TEST_F(IndicatorTest, PulseIsASquareWaveAndMovesTheIcons) {
    useGamepad(true);
    Indicator prompt(game.get(), "jump", "", Indicator::Centred, input);
    prompt.x = 30.0f;
    prompt.y = 40.0f;
    prompt.alpha = 0.5f;
    struct Case {
        double time;
        float scale;
    } cases[] = {{0.0, 0.95f}, {0.01, 0.925f}, {0.3, 0.925f}, {0.32, 0.975f}, {0.6, 0.975f}, {0.63, 0.925f}};
    for (const Case& c : cases) {
        UpdateRecord step;
        step.totalTime = c.time;
        prompt.update(step);
        EXPECT_FLOAT_EQ(prompt.pulseScale(), c.scale) << "at " << c.time << " s, sin(10 t) = " << std::sin(10 * c.time);
    }
    const Sprite& icon = *prompt.elements()[0].sprite;
    // The icon takes the prompt's position and its alpha, 0.5 here, as its world colour's alpha.
    EXPECT_FLOAT_EQ(icon.localState().x, 30.0f);
    EXPECT_FLOAT_EQ(icon.localState().y, 40.0f);
    EXPECT_FLOAT_EQ(icon.worldColor()[3], 0.5f);
}

TEST_F(IndicatorTest, ABuildReplacesTheLabel) {
    Indicator prompt(game.get(), "jump", "Dig", Indicator::Centred, input);
    ASSERT_NE(prompt.labelMesh(), nullptr);
    const TextMeshPtr old = prompt.labelMesh();
    prompt.setLabel("Graben");
    // `setLabel` alone builds nothing; `build` makes a new mesh, or none for an empty label.
    prompt.build();
    ASSERT_NE(prompt.labelMesh(), nullptr);
    EXPECT_NE(prompt.labelMesh(), old);
    EXPECT_EQ(prompt.labelMesh()->text, "Graben");
    prompt.setLabel("");
    prompt.build();
    EXPECT_EQ(prompt.labelMesh(), nullptr);
}

} // namespace
} // namespace zor
