// The options screen on the sample layout: brightness, sound and music sliders and the back
// button on the left, fullscreen, bloom and vertical sync and the languages button on the
// right.

#include <filesystem>

#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/CheckboxMenuItem.h"
#include "Framework/menu/LayoutMenuItem.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/menu/SliderMenuItem.h"
#include "game/ui/widgets/Indicator.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/options/LanguagesUI.h"
#include "game/ui/options/OptionsUI.h"
#include "tests/game/ui/ScreenFixture.h"

namespace zor {
namespace {

// Indices into the screen's items(), in their order: the left column top to bottom, then the right
// one.
enum Item { Brightness, Sound, Music, Back, Fullscreen, Bloom, VSync, Language };

class OptionsTest : public test::ScreenFixture {
protected:
    // Each open counts closedEvent firings in closings and runs the screen half a second before
    // returning it.
    std::unique_ptr<OptionsUI> open() {
        auto screen = std::make_unique<OptionsUI>(*manager, *components);
        connection = screen->closedEvent.connect(&closings, [](int* count) { ++*count; });
        run(*screen, 0.5f);
        return screen;
    }
    // The cast is not checked, so the caller must name the item type that stands at that index.
    template <class Kind>
    static Kind& item(const OptionsUI& screen, Item index) {
        return *static_cast<Kind*>(screen.items()[std::size_t(index)]);
    }
    // The file only appears once the screen writes the settings, so tests use it to see whether
    // anything was saved.
    bool settingsFileWritten() const { return std::filesystem::exists(user / "settings.xml"); }

    int closings = 0;
    EventConnection connection;
};

TEST_F(OptionsTest, TheLayoutGivesEightItemsInTwoColumnsAndTheFirstIsHighlighted) {
    auto screen = open();
    ASSERT_EQ(screen->items().size(), 8u);
    EXPECT_EQ(screen->items()[Back]->name(), "button_back");
    EXPECT_EQ(screen->items()[Language]->name(), "button_language");
    EXPECT_TRUE(item<SliderMenuItem>(*screen, Brightness).highlighted);
    EXPECT_FLOAT_EQ(item<SliderMenuItem>(*screen, Brightness).value(), 0.5f) << "the declared brightness";
    EXPECT_FLOAT_EQ(item<SliderMenuItem>(*screen, Sound).value(), 0.8f);
    EXPECT_TRUE(item<CheckboxMenuItem>(*screen, Bloom).ticked);
    EXPECT_EQ(textOf(*screen, "label_gameversion"), "Version 1.05");

    struct Step {
        const char* key;
        int current;
    };
    // Up and Down step through the item order and wrap at its ends: Brightness up goes to
    // Language, and Back down goes to Fullscreen. Left and Right keep the row and switch columns,
    // as in Language left to Back.
    const Step steps[] = {{"Key.Right", Fullscreen}, {"Key.Left", Brightness}, {"Key.Up", Language},
                          {"Key.Left", Back},        {"Key.Down", Fullscreen}, {"Key.Up", Back}};
    for (const Step& step : steps) {
        EXPECT_TRUE(press(*screen, step.key));
        EXPECT_EQ(screen->current(), step.current) << step.key;
    }
    EXPECT_FALSE(item<SliderMenuItem>(*screen, Brightness).highlighted);
    EXPECT_TRUE(item<ButtonMenuItem>(*screen, Back).highlighted);
}

TEST_F(OptionsTest, AcceptOnASliderLetsLeftAndRightMoveItUntilDown) {
    auto screen = open();
    auto& slider = item<SliderMenuItem>(*screen, Brightness);
    press(*screen, "Key.Return");
    EXPECT_TRUE(screen->sliderEditing());
    EXPECT_TRUE(slider.grabbed);
    // Each Right adds 0.1 while editing: three take 0.5 to 0.8, and four more would reach 1.2 but
    // stop at 1.0.
    for (int i = 0; i < 3; ++i) press(*screen, "Key.Right");
    EXPECT_NEAR(slider.value(), 0.8f, 1e-5f);
    EXPECT_NEAR(settings->getFloat("Visualizer.Brightness"), 0.8f, 1e-5f) << "brightness applies at once";
    EXPECT_EQ(screen->current(), Brightness) << "right moves the slider, not the highlight";
    for (int i = 0; i < 4; ++i) press(*screen, "Key.Right");
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "held at the end";

    // Down both ends the editing and moves on to the next item.
    press(*screen, "Key.Down");
    EXPECT_FALSE(screen->sliderEditing());
    EXPECT_FALSE(slider.grabbed);
    EXPECT_EQ(screen->current(), Sound);
    // Sound is on row 1, so Right lands on Bloom, row 1 of the right column.
    press(*screen, "Key.Right");
    EXPECT_EQ(screen->current(), Bloom) << "not editing: right jumps to the other column";
    EXPECT_FLOAT_EQ(item<SliderMenuItem>(*screen, Sound).value(), 0.8f);
}

TEST_F(OptionsTest, ThePromptUnderTheSlidersTellsThatAcceptGrabsOneForLeftAndRight) {
    // Left and right move between the columns until a slider is grabbed; the screen says so.
    MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
    auto screen = open();
    // The IndicatorMenuItem registration above holds only while open builds this screen.
    // Afterwards the type name maps to LayoutMenuItem again for any later screen.
    MenuItemFactoryRegistry::instance().addType<LayoutMenuItem>("indicator");
    const auto* hint = screen->root().findItemOf<IndicatorMenuItem>("indicator_slider_hint");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->prompt(), nullptr);
    EXPECT_EQ(hint->prompt()->label(), "adjusts a slider with Left and Right");
    // Every key of "menu_accept" shows ("Return / Keypad Enter / Space"): the row is centred
    // under the sliders with the text above it, where a row and the text on its right would
    // run past the panel's edge in German.
    EXPECT_EQ(hint->prompt()->alignment(), Indicator::Centred);
}

TEST_F(OptionsTest, CancelWhileEditingOnlyEndsTheEditingAndASecondCancelCloses) {
    auto screen = open();
    press(*screen, "Key.Return");
    // The first Escape is taken by the editing. It neither marks the screen closed nor, after a
    // full second, fires closedEvent.
    EXPECT_TRUE(press(*screen, "Key.Escape"));
    EXPECT_FALSE(screen->sliderEditing());
    EXPECT_FALSE(screen->closedByUser);
    run(*screen, 1.0f);
    EXPECT_EQ(closings, 0);
    EXPECT_TRUE(press(*screen, "Key.Escape"));
    EXPECT_TRUE(screen->closedByUser);
    run(*screen, 1.0f);
    EXPECT_EQ(closings, 1);
}

TEST_F(OptionsTest, BloomIsStoredOnlyWhenTheScreenClosesAndOnlyAChangeWritesTheFile) {
    {
        // Leaving without a change writes no settings file.
        auto screen = open();
        press(*screen, "Key.Escape");
        run(*screen, 1.0f);
        EXPECT_EQ(closings, 1);
        EXPECT_FALSE(settingsFileWritten()) << "nothing changed";
    }
    auto screen = open();
    // Right goes to Fullscreen, and Down to Bloom below it.
    press(*screen, "Key.Right");
    press(*screen, "Key.Down");
    ASSERT_EQ(screen->current(), Bloom);
    press(*screen, "Key.Return");
    EXPECT_FALSE(item<CheckboxMenuItem>(*screen, Bloom).ticked);
    EXPECT_TRUE(settings->getBool("Visualizer.Bloom")) << "bloom waits for the close";
    EXPECT_TRUE(screen->changed());
    press(*screen, "Key.Escape");
    // The setting is applied and the file written on the Escape itself, before the outro runs.
    EXPECT_FALSE(settings->getBool("Visualizer.Bloom"));
    ASSERT_TRUE(settingsFileWritten());

    // What was written reads back.
    settings->resetToDefaults(6);
    // After the reset, the value read can only have come from the written file, not from the
    // change above.
    ASSERT_TRUE(settings->readValues("settings.xml", 6));
    EXPECT_FALSE(settings->getBool("Visualizer.Bloom"));
}

TEST_F(OptionsTest, FullscreenAndVSyncChangeTheirSettingsAtOnce) {
    auto screen = open();
    // Fullscreen starts unticked, so accepting it sets 1 at once. Two Downs pass Bloom to VSync,
    // which starts ticked, so accepting it drops the setting to 0.
    press(*screen, "Key.Right");
    press(*screen, "Key.Return");
    EXPECT_EQ(settings->getInt("Screen.Fullscreen"), 1);
    press(*screen, "Key.Down");
    press(*screen, "Key.Down");
    ASSERT_EQ(screen->current(), VSync);
    press(*screen, "Key.Return");
    EXPECT_EQ(settings->getInt("Screen.VSync"), 0);
}

TEST_F(OptionsTest, ASystemFullscreenToggleUpdatesTheCheckbox) {
    auto screen = open();
    auto& box = item<CheckboxMenuItem>(*screen, Fullscreen);
    ASSERT_FALSE(box.ticked);
    settings->setValue("Screen.Fullscreen", std::int32_t(1));
    // The screen rereads the setting on the system event. Since the player did not change it,
    // changed() stays false.
    SystemEvents::instance().fullscreenToggled.fire();
    EXPECT_TRUE(box.ticked);
    EXPECT_FALSE(screen->changed()) << "the system changed it, not the player";
}

// The options stay drawn behind the languages screen: their texts change with its own, at
// the next frame, not once it closes.
TEST_F(OptionsTest, ALanguageChosenInTheLanguagesScreenRefreshesTheVersionLabelAndTextsAtOnce) {
    auto screen = open();
    // Up from Brightness wraps to Language at the bottom of the right column.
    press(*screen, "Key.Up");
    ASSERT_EQ(screen->current(), Language);
    press(*screen, "Key.Return");
    ASSERT_TRUE(screen->languagesOpen());
    // Half a second lets the languages screen's intro play before its keys are used.
    run(*screen, 0.5f);
    // The version is changed before the choice, so the label can show it only through the refresh
    // the choice causes.
    settings->setValue("Version", std::string("2.0"));
    // On the languages screen, Right moves to the German flag and Return chooses it.
    press(*screen, "Key.Right");
    press(*screen, "Key.Return");
    EXPECT_EQ(textOf(screen->languages(), "label_title"), "Sprachen");
    // One frame of the options screen is enough for its texts to follow while the languages screen
    // is still open.
    run(*screen, 1.0f / 30.0f);
    ASSERT_TRUE(screen->languagesOpen());
    EXPECT_EQ(textOf(*screen, "label_title"), "Optionen");
    EXPECT_EQ(textOf(*screen, "label_caption_brightness"), "Helligkeit");
    EXPECT_EQ(textOf(*screen, "label_gameversion"), "Version 2.0");
    // Escape reaches the languages screen, which stays open until its outro has run.
    EXPECT_TRUE(press(*screen, "Key.Escape"));
    EXPECT_TRUE(screen->languagesOpen()) << "the escape was the languages screen's";
    run(*screen, 1.0f);
    EXPECT_FALSE(screen->languagesOpen());
    EXPECT_EQ(textOf(*screen, "label_caption_brightness"), "Helligkeit");
    EXPECT_EQ(textOf(*screen, "label_gameversion"), "Version 2.0");
    EXPECT_TRUE(screen->changed());
    EXPECT_EQ(closings, 0);

    // Closing the options writes the file at once; reading it back shows the chosen language was
    // stored.
    press(*screen, "Key.Escape");
    settings->resetToDefaults(6);
    ASSERT_TRUE(settings->readValues("settings.xml", 6));
    EXPECT_EQ(settings->getString("Language.Custom"), "de");
}

// The walk past items that cannot take the focus ends after one round, keeping the focus.
TEST_F(OptionsTest, SelectionSkipsUnselectableItemsAndEndsWhenNoneIsLeft) {
    auto screen = open();
    // Right from Brightness would land on the disabled Fullscreen, so it passes on to Bloom. Up
    // from Bloom passes it the other way, to Back.
    item<CheckboxMenuItem>(*screen, Fullscreen).disabled = true;
    press(*screen, "Key.Right");
    EXPECT_EQ(screen->current(), Bloom);
    press(*screen, "Key.Up");
    EXPECT_EQ(screen->current(), Back) << "walking up passes the disabled checkbox";

    // With every pressable item disabled and the rest hidden, no item can take the focus.
    for (AbstractMenuItem* each : screen->items()) {
        if (auto* pressable = dynamic_cast<PressableMenuItem*>(each)) pressable->disabled = true;
        else each->setVisible(false, true);
    }
    // Each walk ends after one round and leaves the focus and highlight on Back.
    for (const char* key : {"Key.Down", "Key.Up", "Key.Left", "Key.Right"}) {
        EXPECT_TRUE(press(*screen, key));
        EXPECT_EQ(screen->current(), Back);
    }
    EXPECT_TRUE(item<ButtonMenuItem>(*screen, Back).highlighted);
}

} // namespace
} // namespace zor
