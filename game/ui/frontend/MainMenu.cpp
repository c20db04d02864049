/*
 * Builds the main menu from up to four buttons found in its layout and routes their presses to the
 * menu's events; the exit button and cancel open a quit question instead. handleInput gives the
 * question all input while it takes input. Otherwise it moves focus by pointer or by up and down,
 * wrapping and skipping disabled buttons, and fires the focused button on accept. The question is
 * updated before the menu and rendered after it, so it draws on top.
 */
#include "game/ui/frontend/MainMenu.h"

#include <string>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/frontend/FrontEndStates.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {
namespace {


// Reads the setting each time it is called, and the constructor calls it twice: once to build the
// layout and once to find the buttons in it.
std::string layoutName() {
    return SettingsHandler::exists() ? SettingsHandler::instance().getString("Menus.MainMenuScene")
                                     : std::string("main_menu");
}

} // namespace

MainMenu::MainMenu(SystemComponents& gameContext, ISpriteManager& spriteManager, int viewport)
    : AbstractMenu(spriteManager, gameContext, layoutName(), viewport),
      m_quitQuestion(spriteManager, gameContext, OwnedQuestion::InputWhilePutAway::ToQuestion) {
    using Fire = void (*)(MainMenu*, ButtonPressEvent*);
    // A table of button names and plain function pointers; each captureless lambda converts to
    // Fire.
    const struct {
        const char* name;
        Fire fire;
    } entries[] = {
        {"button_select_profile", [](MainMenu* menu, ButtonPressEvent*) { menu->selectProfileEvent.fire(); }},
        {"button_options", [](MainMenu* menu, ButtonPressEvent*) { menu->optionsEvent.fire(); }},
        {"button_credits", [](MainMenu* menu, ButtonPressEvent*) { menu->creditsEvent.fire(); }},
        {"button_exit", [](MainMenu* menu, ButtonPressEvent*) { menu->openQuitConfirmation(); }},
    };
    for (const auto& entry : entries) {
        ButtonMenuItem* button = findScreenItem<ButtonMenuItem>(root(), layoutName(), entry.name);
        // A button missing from the layout is skipped, so m_buttons holds only the buttons found,
        // in table order.
        if (!button) continue;
        m_connections.push_back(button->pressed.connect(this, entry.fire));
        m_buttons.push_back(button);
    }
    // Focuses the first enabled button, searching forward from index 0.
    focusButton(0, 1);
    setState(SwitchMenuItem::Intro);
}

MainMenu::~MainMenu() {
    m_connections.clear();
    // Also cuts every outside listener from the menu's four events.
    for (EventList<>* list : {&selectProfileEvent, &creditsEvent, &optionsEvent, &quitEvent}) list->disconnectAll();
}

void MainMenu::focusButton(int index, int step) {
    const int count = int(m_buttons.size());
    if (count == 0) return;
    // Tries at most count buttons, stepping with wrap. With 4 buttons, index 0 and step -1 try 0,
    // 3, 2, 1; if every button is disabled, focus stays where it was.
    for (int tried = 0; tried < count; ++tried, index = (index + count + step) % count) {
        if (m_buttons[std::size_t(index)]->disabled) continue;
        // The old button loses its highlight only when focus actually moves and its index is in
        // range.
        if (index != m_focus && m_focus < count) {
            m_buttons[std::size_t(m_focus)]->highlighted = false;
            m_buttons[std::size_t(m_focus)]->updateFrame();
        }
        m_focus = index;
        m_buttons[std::size_t(index)]->highlighted = true;
        m_buttons[std::size_t(index)]->updateFrame();
        return;
    }
}

void MainMenu::openQuitConfirmation() {
    ConfirmationMenu& question = m_quitQuestion.ask(
        this, true, [](MainMenu* menu) { menu->quitEvent.fire(); }, [](MainMenu* menu) { menu->m_quitQuestion.putAway(); });
    if (LocalizationHandler::exists()) question.setQuestion(LocalizationHandler::instance().getLine("menu_confirm_quit"));
    logScreenOpened(ConfirmationMenu::Layout);
}

bool MainMenu::handleInput(InputState& input) {
    // While the quit question takes input, the menu itself sees none.
    if (m_quitQuestion.takesInput()) return m_quitQuestion.handleInput(input);
    const int count = int(m_buttons.size());
    // Hover moves focus only onto a different button; step 1 means a disabled hovered button
    // passes focus to the next enabled one.
    if (const int hovered = indexPointerMovedOnto(input, m_buttons); hovered >= 0 && hovered != m_focus)
        focusButton(hovered, 1);
    // Accept fires the focused button's pressed event the way a press would, with zero for the
    // event's two float values.
    if (count > 0 && input.wasPressed(menu::InputAccept)) {
        ButtonMenuItem* focused = m_buttons[std::size_t(m_focus)];
        ButtonPressEvent event{focused, 0.0f, 0.0f};
        focused->pressed.fire(&event);
        playMenuCue(menu::CueOk);
        return true;
    }
    // Cancel on the main menu asks to quit rather than going back.
    if (input.wasPressed(menu::InputCancel)) {
        playMenuCue(menu::CueCancel);
        openQuitConfirmation();
        return true;
    }
    const bool down = input.wasPressedOrRepeated(menu::InputDown);
    if (count > 0 && (down || input.wasPressedOrRepeated(menu::InputUp))) {
        const int step = down ? 1 : -1;
        // count is added before the modulo so that moving up from 0 wraps to the end: (0 + 4 - 1)
        // % 4 = 3.
        focusButton((m_focus + count + step) % count, step);
        playMenuCue(CueSelect);
        return true;
    }
    return AbstractMenu::handleInput(input);
}

void MainMenu::update(const UpdateRecord& record) {
    // The question updates before the menu.
    m_quitQuestion.update(record);
    AbstractMenu::update(record);
}

void MainMenu::render() {
    AbstractMenu::render();
    m_quitQuestion.render();
}

} // namespace zor
