/*
 * Runs the options screen as a flat list of items, in the order the constructor adds them: three
 * sliders, the back button, three checkboxes and the language button, each skipped when the layout
 * lacks it. m_items and m_kinds run in parallel and m_current indexes both. select, focus and the
 * key handling move the highlight along that list, with an editing mode in which left and right
 * change the current slider. Slider and checkbox events update the held values, apply some of them
 * at once and set m_changed, and close writes the settings file only when something changed. The
 * languages screen is made once here and takes all input while it is open.
 */
#include "game/ui/options/OptionsUI.h"

#include <algorithm>
#include <string>

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/CheckboxMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/menu/SliderMenuItem.h"
#include "Framework/system/SettingsSetUp.h"
#include "game/ui/options/LanguagesUI.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {
namespace {

const char* const BrightnessSetting = "Visualizer.Brightness";
const char* const SoundSetting = "SoundVolume";
const char* const MusicSetting = "MusicVolume";
const char* const FullscreenSetting = "Screen.Fullscreen";
const char* const BloomSetting = "Visualizer.Bloom";
const char* const VSyncSetting = "Screen.VSync";
// One key press moves a slider by a tenth of its 0..1 range.
constexpr float SliderKeyStep = 0.1f;

SettingsHandler& settings() { return SettingsHandler::instance(); }

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

} // namespace

OptionsUI::OptionsUI(ISpriteManager& spriteManager, SystemComponents& gameContext)
    : AbstractMenu(spriteManager, gameContext, Layout, lastViewport()) {
    refreshVersionLabel();
    const std::pair<const char*, SliderMenuItem**> sliders[] = {{"slider_brightness", &m_brightnessSlider},
                                                                {"slider_sound", &m_soundSlider},
                                                                {"slider_music", &m_musicSlider}};
    m_brightness = settings().getFloat(BrightnessSetting);
    m_soundVolume = settings().getFloat(SoundSetting);
    m_musicVolume = settings().getFloat(MusicSetting);
    const float values[] = {m_brightness, m_soundVolume, m_musicVolume};
    for (int i = 0; i < 3; ++i) {
        SliderMenuItem* slider = findScreenItem<SliderMenuItem>(root(), Layout, sliders[i].first);
        *sliders[i].second = slider;
        if (!slider) continue;
        m_connections.push_back(
            slider->changed.connect(this, [](OptionsUI* screen, SliderMenuItem* s) { screen->onSliderChanged(s); }));
        // Clamped so that a setting outside 0..1 still shows at an end of the slider; the held
        // member keeps the value as read.
        slider->setValue(clampUnit(values[i]), true);
        // The order of the addItem calls fixes the navigation order: brightness, sound, music,
        // back, fullscreen, bloom, vsync and language, indices 0 to 7 when all of them exist.
        addItem(slider, Kind::Slider);
    }
    if (auto* back = findScreenItem<ButtonMenuItem>(root(), Layout, "button_back")) {
        m_connections.push_back(back->pressed.connect(this, [](OptionsUI* screen, ButtonPressEvent*) { screen->close(); }));
        back->sound = menu::CueCancel;
        addItem(back, Kind::Button);
    }
    m_fullscreen = settings().getBool(FullscreenSetting);
    m_bloom = settings().getBool(BloomSetting);
    m_vsync = settings().getBool(VSyncSetting);
    const std::pair<const char*, CheckboxMenuItem**> boxes[] = {
        {"checkbox_fullscreen", &m_fullscreenBox}, {"checkbox_bloom", &m_bloomBox}, {"checkbox_vsync", &m_vsyncBox}};
    const bool ticks[] = {m_fullscreen, m_bloom, m_vsync};
    for (int i = 0; i < 3; ++i) {
        CheckboxMenuItem* box = findScreenItem<CheckboxMenuItem>(root(), Layout, boxes[i].first);
        *boxes[i].second = box;
        if (!box) continue;
        m_connections.push_back(
            box->changed.connect(this, [](OptionsUI* screen, CheckboxMenuItem* c) { screen->onCheckboxChanged(c); }));
        // Brings the tick in line with the setting, calling updateFrame only when the tick
        // actually differs.
        if (box->ticked != ticks[i]) {
            box->ticked = ticks[i];
            box->updateFrame();
        }
        addItem(box, Kind::Checkbox);
    }
    if (auto* language = findScreenItem<ButtonMenuItem>(root(), Layout, "button_language")) {
        m_connections.push_back(language->pressed.connect(
            this, [](OptionsUI* screen, ButtonPressEvent* event) { screen->onLanguageButton(event->button); }));
        language->sound = menu::CueOk;
        addItem(language, Kind::Button);
    }
    // Made once together with the options screen and reused on every opening; onLanguageButton
    // resets its flags each time.
    m_languages = std::make_unique<LanguagesUI>(spriteManager, gameContext);
    m_connections.push_back(
        m_languages->closedEvent.connect(this, [](OptionsUI* screen) { screen->onLanguagesClosed(); }));
    // The fullscreen setting can change outside this screen, and onFullscreenToggled brings the
    // box back in line with it.
    if (SystemEvents::exists()) {
        m_connections.push_back(SystemEvents::instance().fullscreenToggled.connect(
            this, [](OptionsUI* screen) { screen->onFullscreenToggled(); }));
    }
    m_current = 0;
    // With m_current at 0, select walks forward to the first item that can take the focus and
    // highlights it.
    select(0);
    setState(SwitchMenuItem::Intro);
}

OptionsUI::~OptionsUI() { m_connections.clear(); }

void OptionsUI::addItem(AbstractMenuItem* item, Kind kind) {
    m_items.push_back(item);
    m_kinds.push_back(kind);
}

void OptionsUI::refreshTexts() {
    AbstractMenu::refreshTexts();
    // The version text comes from a localized format, so it is rebuilt whenever the texts are
    // refreshed.
    refreshVersionLabel();
}

void OptionsUI::refreshVersionLabel() {
    auto* label = root().findItemOf<LabelMenuItem>("label_gameversion");
    if (!label) return;
    label->setTextIfChanged((LocalizedFormat("menu_options_version") % settings().getString("Version")).str());
}

bool OptionsUI::canTakeFocus(int index) const {
    AbstractMenuItem* item = m_items[std::size_t(index)];
    // Sliders can take the focus while visible; the other kinds are pressable items and can take
    // it while not disabled.
    if (m_kinds[std::size_t(index)] == Kind::Slider) return item->visible();
    return !static_cast<PressableMenuItem*>(item)->disabled;
}

void OptionsUI::setHighlight(int index, bool on) {
    AbstractMenuItem* item = m_items[std::size_t(index)];
    if (m_kinds[std::size_t(index)] == Kind::Slider) {
        // Sliders only take the flag; pressable items also need updateFrame to show it.
        static_cast<SliderMenuItem*>(item)->highlighted = on;
        return;
    }
    auto* pressable = static_cast<PressableMenuItem*>(item);
    pressable->highlighted = on;
    pressable->updateFrame();
}

void OptionsUI::select(int index) {
    const int count = static_cast<int>(m_items.size());
    if (count == 0) return;
    index = ((index % count) + count) % count;
    // The search direction comes from comparing the target with m_current, not from the key
    // pressed. With current 5 and an unfocusable target 3 it tries 2, then 1; with target 6 it
    // tries 7, then 0.
    const int step = index < m_current ? -1 : 1;
    for (int tried = 0; tried < count; ++tried) {
        if (canTakeFocus(index)) {
            if (index != m_current && m_current < count) setHighlight(m_current, false);
            m_current = index;
            setHighlight(index, true);
            return;
        }
        index = (index + step + count) % count;
    }
}

void OptionsUI::focus(AbstractMenuItem* item) {
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end()) return;
    const int index = static_cast<int>(found - m_items.begin());
    if (index == m_current) return;
    // Leaves slider editing before the highlight moves, so a slider does not stay grabbed after it
    // loses the focus.
    leaveSliderEditing();
    select(index);
}

void OptionsUI::setSliderEditing(bool editing) {
    m_sliderEditing = editing;
    // Only the current item is touched, so editing has to end before m_current changes.
    if (!m_items.empty() && m_kinds[std::size_t(m_current)] == Kind::Slider)
        static_cast<SliderMenuItem*>(m_items[std::size_t(m_current)])->grabbed = editing;
}

void OptionsUI::leaveSliderEditing() {
    if (m_sliderEditing) setSliderEditing(false);
}

void OptionsUI::editCurrentSlider(float step) {
    auto* slider = static_cast<SliderMenuItem*>(m_items[std::size_t(m_current)]);
    // The result is clamped: 0.95 plus 0.1 gives 1.0, and 0.05 minus 0.1 gives 0.
    slider->setValue(clampUnit(slider->value() + step), false);
    playMenuCue(menu::CueOk);
}

void OptionsUI::onSliderChanged(SliderMenuItem* slider) {
    focus(slider);
    const float value = slider->value();
    if (slider == m_brightnessSlider) {
        // An unchanged value returns early, so it does not mark the options as changed.
        if (value == m_brightness) return;
        m_brightness = value;
        // Brightness goes to the settings at once; the volumes go only to the audio handler here
        // and reach the settings in store.
        settings().setValue(BrightnessSetting, value);
    } else if (slider == m_soundSlider) {
        if (value == m_soundVolume) return;
        m_soundVolume = value;
        if (AudioHandler::exists()) AudioHandler::instance().setSoundVolume(value);
    } else {
        if (value == m_musicVolume) return;
        m_musicVolume = value;
        if (AudioHandler::exists()) AudioHandler::instance().setMusicVolume(value);
    }
    m_changed = true;
}

void OptionsUI::onCheckboxChanged(CheckboxMenuItem* checkbox) {
    focus(checkbox);
    if (checkbox == m_fullscreenBox) {
        m_fullscreen = checkbox->ticked;
        // Fullscreen and vsync are written at once as 1 or 0; bloom is only held here and is
        // written in store.
        settings().setValue(FullscreenSetting, std::int32_t(m_fullscreen ? 1 : 0));
    } else if (checkbox == m_vsyncBox) {
        m_vsync = checkbox->ticked;
        settings().setValue(VSyncSetting, std::int32_t(m_vsync ? 1 : 0));
    } else {
        m_bloom = checkbox->ticked;
    }
    m_changed = true;
}

void OptionsUI::onLanguageButton(ButtonMenuItem* button) {
    focus(button);
    // Cleared before the intro, so the flags report only what happens during this opening.
    m_languages->closedByUser = false;
    m_languages->languageChanged = false;
    // Both steps 0 start a reading-order search from the top-left cell, so each opening highlights
    // the first enabled flag.
    m_languages->move(0, 0, 0, 0);
    m_languages->setState(SwitchMenuItem::Intro);
    m_languagesOpen = true;
}

void OptionsUI::onLanguagesClosed() {
    m_languagesOpen = false;
    // A language chosen in the closed screen counts as an options change, so close will write the
    // settings file.
    if (m_languages->languageChanged) m_changed = true;
}

void OptionsUI::onFullscreenToggled() {
    // Reread from the settings, which the toggle elsewhere has changed; the box's own sound plays
    // only when its tick flips.
    m_fullscreen = settings().getBool(FullscreenSetting);
    if (!m_fullscreenBox || m_fullscreenBox->ticked == m_fullscreen) return;
    m_fullscreenBox->ticked = m_fullscreen;
    m_fullscreenBox->updateFrame();
    if (!m_fullscreenBox->sound.empty()) playMenuCue(m_fullscreenBox->sound.c_str());
}

void OptionsUI::store() {
    settings().setValue(SoundSetting, m_soundVolume);
    settings().setValue(MusicSetting, m_musicVolume);
    settings().setValue(BloomSetting, std::int32_t(m_bloom ? 1 : 0));
    std::string error;
    // On failure, the error text is appended to the warning.
    if (!settings().writeValues("settings.xml", UserSettingsMask, &error))
        LogHandler::log(LogHandler::Warning, "Menu", "Could not save the options to " + error);
    // Cleared even when the write failed, so a later close does not write again unless something
    // changes.
    m_changed = false;
}

void OptionsUI::close() {
    // A language chosen in a languages screen still open is a change too.
    if (m_languagesOpen && m_languages->languageChanged) m_changed = true;
    if (m_changed) store();
    // The languages screen is closed along with this one, so it is not left open behind it.
    if (m_languagesOpen) m_languages->close();
    closedByUser = true;
    AbstractMenu::close();
}

bool OptionsUI::handleInput(InputState& input) {
    // While the languages screen is open it gets all the input, Cancel included.
    if (m_languagesOpen) return m_languages->handleInput(input);
    if (input.wasPressed(menu::InputCancel)) {
        playMenuCue(menu::CueOk);
        // Cancel first leaves slider editing; only a second Cancel closes the screen.
        if (m_sliderEditing) leaveSliderEditing();
        else close();
        return true;
    }
    if (!m_items.empty()) {
        const Kind kind = m_kinds[std::size_t(m_current)];
        AbstractMenuItem* item = m_items[std::size_t(m_current)];
        if (input.wasPressed(menu::InputAccept)) {
            if (kind == Kind::Button) {
                ButtonPressEvent event{static_cast<ButtonMenuItem*>(item), 0.0f, 0.0f};
                event.button->pressed.fire(&event);
            } else if (kind == Kind::Checkbox) {
                auto* box = static_cast<CheckboxMenuItem*>(item);
                // Accept flips the tick itself before firing changed, because onCheckboxChanged
                // reads ticked; the box's own sound plays before the OK cue.
                box->ticked = !box->ticked;
                box->updateFrame();
                if (!box->sound.empty()) playMenuCue(box->sound.c_str());
                box->changed.fire(box);
            } else {
                // Accept on a slider toggles editing, in which left and right change its value
                // instead of moving the highlight.
                setSliderEditing(!m_sliderEditing);
            }
            playMenuCue(menu::CueOk);
            return true;
        }
        if (kind == Kind::Slider && m_sliderEditing) {
            if (input.wasPressedOrRepeated(menu::InputLeft)) {
                editCurrentSlider(-SliderKeyStep);
                return true;
            }
            if (input.wasPressedOrRepeated(menu::InputRight)) {
                editCurrentSlider(SliderKeyStep);
                return true;
            }
        }
    }
    const int count = static_cast<int>(m_items.size());
    if (count > 0) {
        int target = -1;
        if (input.wasPressedOrRepeated(menu::InputDown)) {
            leaveSliderEditing();
            target = (m_current + 1) % count;
        } else if (input.wasPressedOrRepeated(menu::InputUp)) {
            leaveSliderEditing();
            target = (m_current + count - 1) % count;
        } else if (!m_sliderEditing && input.wasPressedOrRepeated(menu::InputRight)) {
            // Right and left jump half the list. With all eight items both move 4 places, from
            // brightness (0) to fullscreen (4); with seven, right moves 3 and left moves 4, which
            // is 3 back, so each undoes the other.
            target = (m_current + count / 2) % count;
        } else if (!m_sliderEditing && input.wasPressedOrRepeated(menu::InputLeft)) {
            target = (m_current + count - count / 2) % count;
        }
        if (target >= 0) {
            select(target);
            playMenuCue(CueSelect);
            return true;
        }
    }
    return AbstractMenu::handleInput(input);
}

void OptionsUI::update(const UpdateRecord& record) {
    // The languages screen is updated before this one and rendered after it, so it is drawn over
    // the options.
    if (m_languagesOpen) m_languages->update(record);
    AbstractMenu::update(record);
}

void OptionsUI::render() {
    AbstractMenu::render();
    if (m_languagesOpen) m_languages->render();
}

} // namespace zor
