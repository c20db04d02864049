/*
 * Runs the pause menu over the game: four buttons, moved through with up, down or the pointer and
 * pressed with accept, each wired by index to its action. Self-destruct and leaving go through a
 * yes/no question, and its yes hands the request to the world as an event. The options screen
 * opens over the menu and hides the goal box while it is open. Input and update go first to the
 * question, then to the open options, then to the menu itself. open must run each time the menu is
 * shown: it resets the highlight, the question, the closing flag and the self-destruct button.
 */
#include "game/ui/ingame/PauseUI.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/SystemComponents.h"
#include "game/simulation/rules/DeathCost.h"
#include "game/ui/ingame/DeathCostText.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/options/LanguagesUI.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/options/OptionsUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"

namespace zor {
namespace {

// These are in button index order. The constructor's handlers table pairs with them by the same
// index, so the two must change together.
const char* const ButtonNames[PauseUI::ButtonCount] = {"button_options", "button_self_destruct", "button_main_menu",
                                                       "button_continue"};
// Each marker and the item whose count makes the ability the player's.
const char* const IndicatorNames[3] = {"indicator_run", "indicator_chargejump", "indicator_staticdash"};
const char* const AbilityItems[3] = {"enable_run", "enable_charge_jump", "enable_jump_double"};
// The game behind the menu shows through at a little over half its brightness.
constexpr PackedColor Dimming = PackedColor::fromChannels(0, 0, 0, 100);
// Straight alpha: the dimming colour is not premultiplied.

std::string localized(const char* line) {
    // With no localization handler, the line id itself is shown.
    return LocalizationHandler::exists() ? LocalizationHandler::instance().getLine(line) : std::string(line);
}

// False when there is no level.
bool isCave(const World& world) { return world.level && world.level->isCave; }

} // namespace

PauseUI::PauseUI(SystemComponents& gameContext, ISpriteManager& spriteManager, World& world)
    : AbstractMenu(spriteManager, gameContext, Layout, lastViewport()),
      m_gameContext(&gameContext),
      m_world(&world),
      m_question(spriteManager, gameContext, OwnedQuestion::InputWhilePutAway::ToOwner),
      m_goal(root(), Layout) {
    // A button missing from the layout leaves a null slot, which open, select, close and
    // handleInput all check for.
    for (int i = 0; i < ButtonCount; ++i) {
        ButtonMenuItem* button = findScreenItem<ButtonMenuItem>(root(), Layout, ButtonNames[i]);
        m_buttons[std::size_t(i)] = button;
        if (!button) continue;
        using Handler = void (*)(PauseUI*, ButtonPressEvent*);
        // The lambdas capture nothing, so they convert to plain function pointers.
        const Handler handlers[ButtonCount] = {
            [](PauseUI* screen, ButtonPressEvent*) { screen->showOptions(); },
            [](PauseUI* screen, ButtonPressEvent*) { screen->askSelfDestruct(); },
            [](PauseUI* screen, ButtonPressEvent*) { screen->askMainMenu(); },
            [](PauseUI* screen, ButtonPressEvent*) { screen->close(); }};
        // Each connection is kept in m_connections, which the destructor clears.
        m_connections.push_back(button->pressed.connect(this, handlers[i]));
    }
    for (std::size_t i = 0; i < m_indicators.size(); ++i)
        m_indicators[i] = findScreenItem<AbstractMenuItem>(root(), Layout, IndicatorNames[i]);
    m_abilitiesCaption = findScreenItem<AbstractMenuItem>(root(), Layout, "label_abilities");
    m_options = std::make_unique<OptionsUI>(spriteManager, gameContext);
    // Closing the options reshows the goal box through onOptionsClosed.
    m_connections.push_back(m_options->closedEvent.connect(this, [](PauseUI* screen) { screen->onOptionsClosed(); }));
}

PauseUI::~PauseUI() { m_connections.clear(); }

void PauseUI::setHighlight(ButtonMenuItem* button, bool on) {
    button->highlighted = on;
    button->updateFrame();
}

void PauseUI::open() {
    // The button left highlighted from the last visit is cleared before the highlight goes back to
    // Continue.
    if (ButtonMenuItem* previous = m_buttons[std::size_t(m_current)]) setHighlight(previous, false);
    m_current = Continue;
    if (ButtonMenuItem* button = m_buttons[Continue]) setHighlight(button, true);
    m_question.putAway();
    m_closing = false;
    // The check runs again on each open, since the busy flags and the level change between pauses.
    // With no level, the button keeps its last state.
    if (ButtonMenuItem* selfDestruct = m_buttons[SelfDestruct]; selfDestruct && m_world->level) {
        const ActorObject* player = m_world->player();
        selfDestruct->disabled = (player && player->busyFlags != 0) || m_world->level->name == Level::TownName;
        selfDestruct->updateFrame();
    }
    showMainMenuLabel();
    showGoal();
    setState(SwitchMenuItem::Intro);
}

void PauseUI::showGoal() {
    // The options' panel stands over the menu and reaches up into the goal's box: its last
    // line would show under the panel's edge.
    if (m_optionsOpen)
        m_goal.hide();
    else
        m_goal.show(*m_world);
}

void PauseUI::showMainMenuLabel() {
    ButtonMenuItem* mainMenu = m_buttons[MainMenu];
    if (!mainMenu || !m_world->demo) return;
    // In a demo, the main-menu button reads as a restart. The label is looked for under the button
    // first, then anywhere in the menu.
    if (auto* label = dynamic_cast<LabelMenuItem*>(mainMenu->findChild("label_main_menu", true)))
        label->setTextIfChanged(localized("ui_restart_demo"));
    else if (auto* named = root().findItemOf<LabelMenuItem>("label_main_menu"))
        named->setTextIfChanged(localized("ui_restart_demo"));
}

void PauseUI::select(int index) {
    // This wraps negatives too: -1 gives ButtonCount - 1.
    index = ((index % ButtonCount) + ButtonCount) % ButtonCount;
    // The search goes forward from an index at or after the current one, backward otherwise. From
    // index 2, asking for 1 while 1 is disabled lands on 0. If every button is null or disabled,
    // nothing changes.
    const int step = index >= m_current ? 1 : -1;
    for (int tried = 0; tried < ButtonCount; ++tried) {
        ButtonMenuItem* button = m_buttons[std::size_t(index)];
        if (button && !button->disabled) {
            ButtonMenuItem* previous = m_buttons[std::size_t(m_current)];
            if (previous && previous != button) setHighlight(previous, false);
            m_current = index;
            setHighlight(button, true);
            return;
        }
        index = (index + step + ButtonCount) % ButtonCount;
    }
}

void PauseUI::close() {
    // A second call while closing does nothing; open clears the flag.
    if (m_closing) return;
    m_closing = true;
    // The options close along with the menu, and onOptionsClosed runs here directly so the flag
    // and the goal box are reset.
    if (m_optionsOpen) {
        m_options->close();
        onOptionsClosed();
    }
    if (ButtonMenuItem* button = m_buttons[std::size_t(m_current)]) setHighlight(button, false);
    AbstractMenu::close();
}

void PauseUI::showOptions() {
    m_options->closedByUser = false;
    m_options->setState(SwitchMenuItem::Intro);
    m_optionsOpen = true;
    // m_optionsOpen is set first, so showGoal hides the goal box under the panel.
    showGoal();
}

void PauseUI::ask(const std::string& question, void (*onYes)(PauseUI*)) {
    m_question
        .ask(
            this, false,
            [onYes](PauseUI* screen) {
                // The question is put away before the action runs, so an action that closes the
                // menu finds no question up.
                screen->m_question.putAway();
                onYes(screen);
            },
            [](PauseUI* screen) { screen->m_question.putAway(); })
        .setQuestion(question);
}

void PauseUI::askSelfDestruct() {
    // Names what the game-over box will: what a cave gave is lost, a fight keeps its won
    // phases, elsewhere the haul and the coin.
    const std::string question =
        m_world->bossFightOn()  ? localized("ui_confirm_self_destruct_fight")
        : isCave(*m_world) ? localized("ui_confirm_self_destruct_cave")
                           : deathCostText("ui_confirm_self_destruct", deathCost(m_world->progress, false));
    // The menu is set closing before the world gets the request.
    ask(question, [](PauseUI* screen) {
        screen->close();
        screen->m_world->suicideRequested.fire();
    });
}

void PauseUI::askMainMenu() {
    if (m_world->demo) {
        ask(localized("ui_confirm_restart_demo"), [](PauseUI* screen) {
            screen->close();
            screen->m_world->restartRequested.fire();
        });
        return;
    }
    // Leaving saves at the surface (the game does, on the way out); below it the claim goes
    // on from its last save in the town, and the question names what is lost. The menu
    // stays open while the game fades out to the front end.
    const bool below = m_world->level && !m_world->level->atSurface;
    // With no level, the surface question is asked. On yes, the menu is not closed here.
    ask(localized(below ? "ui_confirm_main_menu_below" : "ui_confirm_main_menu"),
        [](PauseUI* screen) { screen->m_world->quitRequested.fire(); });
}

void PauseUI::onOptionsClosed() {
    m_optionsOpen = false;
    showGoal();
}

void PauseUI::refreshTexts() {
    AbstractMenu::refreshTexts();
    showMainMenuLabel();
    showGoal();
}

bool PauseUI::handleInput(InputState& input) {
    // An open question takes all input, then the open options. Only after them does the menu see
    // any input.
    if (m_question.takesInput()) return m_question.handleInput(input);
    if (m_optionsOpen) return m_options->handleInput(input);
    // Hovering a disabled button goes through select, which moves on to the next enabled one.
    if (const int hovered = indexPointerMovedOnto(input, m_buttons); hovered >= 0 && hovered != m_current)
        select(hovered);
    // Pause and cancel both close the menu.
    if (input.wasPressed(InputPause) || input.wasPressed(menu::InputCancel)) {
        close();
        playMenuCue(menu::CueOk);
        return true;
    }
    if (input.wasPressed(menu::InputAccept)) {
        // Accept fires the current button's pressed signal as a click at (0, 0) would. With no
        // button in the current slot, accept just closes the menu.
        if (ButtonMenuItem* button = m_buttons[std::size_t(m_current)]) {
            ButtonPressEvent event{button, 0.0f, 0.0f};
            button->pressed.fire(&event);
        } else {
            close();
        }
        playMenuCue(menu::CueOk);
        return true;
    }
    // Both directions wrap: up from index 0 asks for ButtonCount - 1, and select searches forward
    // from there.
    if (input.wasPressedOrRepeated(menu::InputDown)) {
        select((m_current + 1) % ButtonCount);
    } else if (input.wasPressedOrRepeated(menu::InputUp)) {
        select((m_current + ButtonCount - 1) % ButtonCount);
    } else {
        // Other input goes to the base menu, without the select cue.
        return AbstractMenu::handleInput(input);
    }
    playMenuCue(CueSelect);
    return true;
}

void PauseUI::updateIndicators() {
    bool any = false;
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        // An ability shows once its item count is at least 1.
        const bool owned = itemCount(AbilityItems[i], m_world->progress.items) >= 1;
        any = any || owned;
        if (m_indicators[i]) m_indicators[i]->setVisible(owned, true);
    }
    // A caption over nothing would promise something to choose.
    if (m_abilitiesCaption) m_abilitiesCaption->setVisible(any, true);
}

void PauseUI::update(const UpdateRecord& record) {
    if (!m_closing) {
        // The options update only when the question did not take the step. While closing, only the
        // base menu updates.
        if (!m_question.update(record) && m_optionsOpen) m_options->update(record);
        updateIndicators();
    }
    AbstractMenu::update(record);
}

void PauseUI::drawDimming() {
    const std::vector<Screen::Viewport>& viewports = Screen::viewports();
    // Without viewports or a primitive batch, the menu is drawn without dimming.
    if (viewports.empty() || !m_gameContext->primitiveBatch) return;
    PrimitiveBatch& batch = *m_gameContext->primitiveBatch;
    // The identity model-view draws visibleArea's coordinates as they stand. The flush puts the
    // dimming down before the menu drawn after it.
    batch.modelView = fpMatrix4::identity();
    batch.modelViewChanged = true;
    batch.blendMode = Blend::StraightAlphaOver;
    batch.addFilledRect(viewports.front().visibleArea, Dimming);
    batch.flush();
}

void PauseUI::render() {
    // Dimming only in the first viewport adds it once per frame.
    if (Screen::currentViewportIndex() == 0) drawDimming();
    AbstractMenu::render();
    // The question is drawn over the menu; the options show only when no question is up.
    if (m_question.asking()) {
        m_question.render();
    } else if (m_optionsOpen) {
        m_options->render();
    }
}

} // namespace zor
