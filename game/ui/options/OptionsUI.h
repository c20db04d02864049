#pragma once
// The options screen, layout "ui_options": sliders for brightness, sound and music volume,
// checkboxes for fullscreen, bloom and vertical sync, a back button, a button that opens
// the languages screen, and the version label.
//
// Brightness, fullscreen and vertical sync take effect at once through their settings and
// the volumes through the audio service; bloom is stored when the screen closes. Closing
// after any change stores the volumes and bloom and writes the user settings file.
//
// Keys: up and down walk the items in layout order; left and right jump between the two
// columns; accept on a slider lets left and right move it until accept, cancel, up or
// down. The pause screen keeps one and reopens it (closedByUser cleared, intro); the front
// end makes a new one each time. Build and release it on the main thread.

#include <memory>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/ui/widgets/ClosedAfterOutro.h"

namespace zor {

class AbstractMenuItem;
class ButtonMenuItem;
class CheckboxMenuItem;
class LanguagesUI;
class SliderMenuItem;

class OptionsUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "ui_options";
    enum class Kind { Slider, Button, Checkbox };

    // Ends with the intro started and the first item highlighted.
    OptionsUI(ISpriteManager& spriteManager, SystemComponents& gameContext);
    ~OptionsUI() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;

    // Applies and saves after a change, then leaves: the outro, then closedEvent.
    void close() override;
    // Highlights the first item from `index` on that can take the focus, walking away from
    // the current one; every item is tried at most once, and when none can take it the
    // highlight stays where it was.
    void select(int index);
    void refreshVersionLabel();
    void refreshTexts() override;

    LanguagesUI& languages() const { return *m_languages; }
    bool languagesOpen() const { return m_languagesOpen; }
    bool sliderEditing() const { return m_sliderEditing; }
    bool changed() const { return m_changed; }
    int current() const { return m_current; }
    const std::vector<AbstractMenuItem*>& items() const { return m_items; }

    EventList<> closedEvent;
    bool closedByUser = false;

private:
    void addItem(AbstractMenuItem* item, Kind kind);
    void focus(AbstractMenuItem* item);
    void setHighlight(int index, bool on);
    bool canTakeFocus(int index) const;
    void leaveSliderEditing();
    void setSliderEditing(bool editing);
    void editCurrentSlider(float step);
    void onSliderChanged(SliderMenuItem* slider);
    void onCheckboxChanged(CheckboxMenuItem* checkbox);
    void onLanguageButton(ButtonMenuItem* button);
    void onLanguagesClosed();
    void onFullscreenToggled();
    void store();

    std::unique_ptr<LanguagesUI> m_languages;
    std::vector<EventConnection> m_connections;
    bool m_languagesOpen = false;
    float m_brightness = 0.0f;
    bool m_fullscreen = false;
    bool m_vsync = false;
    bool m_bloom = false;
    float m_soundVolume = 0.0f;
    float m_musicVolume = 0.0f;
    bool m_changed = false;
    bool m_sliderEditing = false;
    int m_current = 0;
    std::vector<AbstractMenuItem*> m_items;
    std::vector<Kind> m_kinds;
    SliderMenuItem* m_brightnessSlider = nullptr;
    SliderMenuItem* m_soundSlider = nullptr;
    SliderMenuItem* m_musicSlider = nullptr;
    CheckboxMenuItem* m_fullscreenBox = nullptr;
    CheckboxMenuItem* m_bloomBox = nullptr;
    CheckboxMenuItem* m_vsyncBox = nullptr;
    ClosedAfterOutro m_closedAfterOutro{outroFinished, closedByUser, closedEvent};
};

} // namespace zor
