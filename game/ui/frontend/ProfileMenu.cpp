/*
 * Builds the slot screen as a grid of button pointers indexed by cellIndex, row plus RowCount
 * times side, with null where the layout lacks a button. Keys and pointer hover move the focus
 * through focus(), which walks past null or hidden cells. Pressing a button reaches onSlotPressed,
 * onErasePressed or the select and back lambdas. Choosing a slot selects the profile in the
 * GameSession and fires profileSelectedEvent. An erase goes through the owned question, whose yes
 * erases the slot and refreshes its labels and erase button. While the question takes input, every
 * key goes to it.
 */
#include "game/ui/frontend/ProfileMenu.h"

#include <exception>
#include <string>

#include "Framework/core/Errors.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/SystemComponents.h"
#include "game/simulation/GameSession.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/frontend/FrontEndStates.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/frontend/TimePlayed.h"

namespace zor {
namespace {

constexpr const char* LogSource = "ProfileMenu";

void setLabel(AbstractMenuItem& parent, const char* name, const std::string& text) {
    // A missing child, or one that is not a label, is skipped silently.
    if (auto* label = dynamic_cast<LabelMenuItem*>(findNamedChild(parent, name))) label->setTextIfChanged(text);
}

} // namespace

ProfileMenu::ProfileMenu(ISpriteManager& spriteManager, SystemComponents& gameContext, int viewport)
    : AbstractMenu(spriteManager, gameContext, Layout, viewport),
      m_eraseQuestion(spriteManager, gameContext, OwnedQuestion::InputWhilePutAway::ToOwner) {
    if (!gameContext.gameSession) throw CheckReleaseError("The profile menu needs the game session");
    // A button the layout lacks (warned about) leaves its cell of the grid empty.
    for (int i = 0; i < GameSession::ProfileCount; ++i) {
        if (auto* slot = findScreenItem<ButtonMenuItem>(root(), Layout, "button_slot_" + std::to_string(i))) {
            m_grid[cellIndex(i, 0)] = slot;
            slot->sound = CueSelect;
            m_connections.push_back(slot->pressed.connect(this, &ProfileMenu::onSlotPressed));
        }
        refreshSlotSummary(i);
        // Erase buttons are numbered from 1 and looked up without the layout warning: slot 0 takes
        // button_erase1.
        if (auto* erase = root().findItemOf<ButtonMenuItem>("button_erase" + std::to_string(i + 1))) {
            m_grid[cellIndex(i, 1)] = erase;
            erase->sound = menu::CueOk;
            m_connections.push_back(erase->pressed.connect(this, &ProfileMenu::onErasePressed));
        }
    }
    if (auto* select = findScreenItem<ButtonMenuItem>(root(), Layout, "button_select")) {
        m_grid[cellIndex(ActionRow, 0)] = select;
        m_connections.push_back(
            select->pressed.connect(this, [](ProfileMenu* menu, ButtonPressEvent*) { menu->selectFocusedProfile(); }));
    }
    if (auto* back = findScreenItem<ButtonMenuItem>(root(), Layout, "button_back")) {
        m_grid[cellIndex(ActionRow, 1)] = back;
        m_connections.push_back(
            back->pressed.connect(this, [](ProfileMenu* menu, ButtonPressEvent*) { menu->backEvent.fire(); }));
    }

    // The focus starts on the current profile's slot button, highlighted directly rather than
    // through focus(), so a missing button there leaves nothing highlighted.
    m_focusIndex = session().currentProfile;
    m_focusSide = 0;
    highlight(cell(m_focusIndex, 0), true);
    refreshEraseButtons();
    setState(SwitchMenuItem::Intro);
}

ProfileMenu::~ProfileMenu() {
    // The button connections go first, so no press reaches the menu while it is taken down.
    m_connections.clear();
    profileSelectedEvent.disconnectAll();
    backEvent.disconnectAll();
}

GameSession& ProfileMenu::session() const { return *gameContext().gameSession; }

void ProfileMenu::refreshSlotSummary(int slot) {
    ButtonMenuItem* button = cell(slot, 0);
    if (!button) return;
    const GameSession::ProfileSlot& record = session().profiles[std::size_t(slot)];
    // An empty slot shows placeholders, and a used one its time and depth; a maxDepth of 120, for
    // example, shows as "120 m".
    setLabel(*button, "label_time_played", record.exists ? formatTimePlayed(record.timePlayed) : "--:--");
    setLabel(*button, "label_progress", record.exists ? std::to_string(record.maxDepth) + " m" : "-");
}

void ProfileMenu::refreshEraseButtons() {
    for (int i = 0; i < GameSession::ProfileCount; ++i)
        if (ButtonMenuItem* erase = cell(i, 1)) erase->setVisible(session().profiles[std::size_t(i)].exists, true);
}

void ProfileMenu::highlight(ButtonMenuItem* button, bool on) {
    if (!button) return;
    button->highlighted = on;
    button->updateFrame();
}

// Tries the given cell and, if it is null or hidden, steps on: a nonzero indexStep moves a row
// down or up with wrap, and a nonzero sideStep flips the side once. With four rows, Down from row
// 2 when the select cell is missing tries row 3, then row 0. Right on a row without an erase
// button flips back to side 0, the slot itself. With both steps zero, only the first cell is
// tried.
void ProfileMenu::focus(int index, int side, int indexStep, int sideStep) {
    // A walk visits each cell at most once, so a grid whose target cells are all hidden
    // keeps the focus where it was.
    for (int visited = 0; visited < RowCount * SideCount; ++visited) {
        // The old cell is cleared only when the walk moves away from it; leaving the last row also
        // clears the current slot's extra highlight.
        if (index != m_focusIndex || side != m_focusSide) {
            highlight(cell(m_focusIndex, m_focusSide), false);
            if (m_focusIndex == ActionRow) highlight(cell(session().currentProfile, 0), false);
        }
        ButtonMenuItem* target = cell(index, side);
        if (target && target->visible()) {
            m_focusIndex = index;
            m_focusSide = side;
            highlight(target, true);
            if (m_focusIndex == ActionRow) highlight(cell(session().currentProfile, 0), true);
            return;
        }
        // Adding RowCount - 1 under the modulo steps up without going negative: row 0 goes to row
        // RowCount - 1.
        if (indexStep != 0) index = (index + (indexStep > 0 ? 1 : RowCount - 1)) % RowCount;
        if (sideStep != 0) {
            side = (side + 1) % SideCount;
            sideStep = 0;
        } else if (indexStep == 0) {
            break;
        }
    }
    // Nothing to move to: the old cell keeps the focus.
    highlight(cell(m_focusIndex, m_focusSide), true);
    if (m_focusIndex == ActionRow) highlight(cell(session().currentProfile, 0), true);
}

void ProfileMenu::selectFocusedProfile() {
    // From the last row the session's current profile stays selected, and from a slot row that
    // slot is selected first; either way the event fires.
    if (m_focusIndex < ActionRow) session().selectProfile(m_focusIndex, true);
    profileSelectedEvent.fire();
}

void ProfileMenu::onSlotPressed(ButtonPressEvent* event) {
    for (int i = 0; i < GameSession::ProfileCount; ++i) {
        if (cell(i, 0) != event->button) continue;
        // A press on the focused slot chooses it; a press on another slot, as by pointer, only
        // moves the focus there.
        if (i == m_focusIndex && m_focusSide == 0) selectFocusedProfile();
        focus(i, 0, 0, -1);
        return;
    }
}

void ProfileMenu::onErasePressed(ButtonPressEvent* event) {
    for (int i = 0; i < GameSession::ProfileCount; ++i) {
        if (cell(i, 1) != event->button) continue;
        // The focus moves onto the pressed erase button before the question opens.
        focus(i, 1, 0, +1);
        confirmErase(i);
        return;
    }
}

void ProfileMenu::confirmErase(int slot) {
    // Kept for onEraseConfirmed, which receives no slot from the question.
    m_eraseSlot = slot;
    const ConfirmationMenu& question = m_eraseQuestion.ask(this, false, &ProfileMenu::onEraseConfirmed,
                                                           [](ProfileMenu* menu) { menu->m_eraseQuestion.putAway(); });
    // The question is the layout's own; the line names it for whoever follows the log.
    logScreenOpened(std::string(ConfirmationMenu::Layout) + " asking \"" + question.question() + "\"");
}

void ProfileMenu::onEraseConfirmed() {
    // Put away before erasing, so a failing erase still closes the question; the failure is only
    // logged, and the labels are refreshed anyway.
    m_eraseQuestion.putAway();
    try {
        session().eraseProfile(m_eraseSlot);
    } catch (const std::exception& error) {
        LogHandler::log(LogHandler::Warning, LogSource, error.what());
    }
    refreshSlotSummary(m_eraseSlot);
    refreshEraseButtons();
    // The pressed erase button is now hidden, so the focus moves to the slot button of the same
    // row: from (1, 1) it goes to (1, 0).
    focus(m_focusIndex, 0, 0, -1);
}

bool ProfileMenu::handleInput(InputState& input) {
    if (m_eraseQuestion.takesInput()) return m_eraseQuestion.handleInput(input);
    // The hovered grid index is split back into row and side, so with four rows, index 5 is row 1,
    // side 1. Hover alone moves the focus and does not consume the input.
    if (const int hovered = indexPointerMovedOnto(input, m_grid);
        hovered >= 0 && std::size_t(hovered) != cellIndex(m_focusIndex, m_focusSide))
        focus(hovered % RowCount, hovered / RowCount, 0, 0);
    if (input.wasPressedOrRepeated(menu::InputDown)) {
        focus((m_focusIndex + 1) % RowCount, m_focusSide, +1, 0);
        playMenuCue(CueSelect);
        return true;
    }
    if (input.wasPressedOrRepeated(menu::InputUp)) {
        focus((m_focusIndex + RowCount - 1) % RowCount, m_focusSide, -1, 0);
        playMenuCue(CueSelect);
        return true;
    }
    if (input.wasPressed(menu::InputAccept)) {
        if (ButtonMenuItem* focused = cell(m_focusIndex, m_focusSide)) {
            // Accept fires the focused button's own pressed event, so keys and clicks share one
            // path; the cue plays even with no focused button.
            ButtonPressEvent event{focused, 0.0f, 0.0f};
            focused->pressed.fire(&event);
        }
        playMenuCue(menu::CueOk);
        return true;
    }
    if (input.wasPressed(menu::InputCancel)) {
        backEvent.fire();
        playMenuCue(menu::CueOk);
        return true;
    }
    // The skip key erases only a used slot under the focus, never from the last row.
    if (input.wasPressed(menu::InputSkip) && m_focusIndex < ActionRow &&
        session().profiles[std::size_t(m_focusIndex)].exists) {
        confirmErase(m_focusIndex);
        playMenuCue(menu::CueOk);
        return true;
    }
    if (input.wasPressedOrRepeated(menu::InputRight)) {
        focus(m_focusIndex, 1, 0, +1);
        playMenuCue(CueSelect);
        return true;
    }
    if (input.wasPressedOrRepeated(menu::InputLeft)) {
        focus(m_focusIndex, 0, 0, -1);
        playMenuCue(CueSelect);
        return true;
    }
    return AbstractMenu::handleInput(input);
}

void ProfileMenu::update(const UpdateRecord& record) {
    // The question updates before the menu and renders after it, so it is drawn on top.
    m_eraseQuestion.update(record);
    AbstractMenu::update(record);
}

void ProfileMenu::render() {
    AbstractMenu::render();
    m_eraseQuestion.render();
}

} // namespace zor
