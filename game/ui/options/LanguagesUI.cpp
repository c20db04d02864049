/*
 * Runs the language screen as a 3 x 3 grid of pressable items. The constructor puts up to six flag
 * checkboxes into the top two rows and the back button into every cell of the bottom row, and
 * ticks the flag whose custom name matches the current language. Keys move the highlight through
 * move; pointer hover and item events move it through focus, and both keep m_column, m_row and the
 * highlighted item in step. Keyboard Accept fires the same item events as a click, so
 * onFlagChanged and onBack serve both, and a language is committed only when the localization
 * handler accepts it.
 */
#include "game/ui/options/LanguagesUI.h"

#include <string>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/CheckboxMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {
namespace {

// Only the top two rows hold flags; the bottom row of the Rows = 3 grid belongs to the back
// button.
constexpr int FlagRows = 2;

// Folds negative values into 0..count-1 as well: wrap(-1, 3) is ((-1 % 3) + 3) % 3 = 2, so
// stepping left from column 0 lands on column 2.
int wrap(int value, int count) { return ((value % count) + count) % count; }

// Reduces a step to its sign, so move advances at most one cell per try in each direction.
int stepOf(int step) { return step > 0 ? 1 : (step < 0 ? -1 : 0); }

} // namespace

LanguagesUI::LanguagesUI(ISpriteManager& spriteManager, SystemComponents& gameContext)
    : AbstractMenu(spriteManager, gameContext, Layout, lastViewport()) {
    const std::string current =
        LocalizationHandler::exists() ? LocalizationHandler::instance().currentLanguage() : std::string();
    for (int row = 0; row < FlagRows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // Flags are numbered from 1 in reading order: row 1, column 0 looks for
            // "checkbox_flag_4". A flag the layout lacks leaves its cell null, and move and focus
            // pass over it.
            const std::string name = "checkbox_flag_" + std::to_string(row * Columns + column + 1);
            auto* flag = root().findItemOf<CheckboxMenuItem>(name);
            if (!flag) continue;
            m_grid[std::size_t(row * Columns + column)] = flag;
            m_connections.push_back(flag->changed.connect(
                this, [](LanguagesUI* screen, CheckboxMenuItem* changed) { screen->onFlagChanged(changed); }));
            const bool isCurrent = !current.empty() && flag->customName == current;
            if (flag->ticked != isCurrent) {
                flag->ticked = isCurrent;
                flag->updateFrame();
            }
            if (isCurrent) m_checkedFlag = flag;
        }
    }
    m_problem = findScreenItem<LabelMenuItem>(root(), Layout, "label_problem");
    m_backButton = findScreenItem<ButtonMenuItem>(root(), Layout, "button_back");
    if (m_backButton) {
        m_connections.push_back(
            m_backButton->pressed.connect(this, [](LanguagesUI* screen, ButtonPressEvent*) { screen->onBack(); }));
        m_backButton->sound = menu::CueCancel;
        // The back button fills every cell of the bottom row, so up or down from any column
        // reaches it, and left or right along that row stays on the same item.
        for (int column = 0; column < Columns; ++column) m_grid[std::size_t((Rows - 1) * Columns + column)] = m_backButton;
    }
}

// Clears the connections in the body, so they go before the other members rather than last, as
// declaring them first would otherwise make them.
LanguagesUI::~LanguagesUI() { m_connections.clear(); }

void LanguagesUI::close() {
    closedByUser = true;
    AbstractMenu::close();
}

void LanguagesUI::setHighlight(PressableMenuItem* item, bool on) {
    item->highlighted = on;
    item->updateFrame();
}

void LanguagesUI::move(int row, int column, int columnStep, int rowStep) {
    int c = wrap(column, Columns);
    int r = wrap(row, Rows);
    const bool readingOrder = columnStep == 0 && rowStep == 0;
    // A step in one or both directions comes back to its start after three cells.
    const int cellsToTry = readingOrder ? Columns * Rows : 3;
    for (int tried = 0; tried < cellsToTry; ++tried) {
        PressableMenuItem* item = cell(c, r);
        if (item && !item->disabled) {
            PressableMenuItem* previous = cell(m_column, m_row);
            // The back button sits in three cells, so stepping between them finds the same item;
            // it is not unhighlighted then, and only m_column and m_row change.
            if (previous && previous != item) setHighlight(previous, false);
            m_column = c;
            m_row = r;
            setHighlight(item, true);
            return;
        }
        // Reading order runs through columns 0 to 2 and then on to the next row, wrapping from the
        // last cell back to the first.
        if (readingOrder) {
            c = wrap(c + 1, Columns);
            if (c == 0) r = wrap(r + 1, Rows);
        } else {
            c = wrap(c + stepOf(columnStep), Columns);
            r = wrap(r + stepOf(rowStep), Rows);
        }
    }
}

void LanguagesUI::focus(PressableMenuItem* item) {
    // Returns when the current cell already holds the item, so a back button reached at column 2
    // keeps that column rather than jumping to column 0.
    if (!item || cell(m_column, m_row) == item) return;
    // Scans column by column, so the back button is found at column 0 of the bottom row; a
    // disabled item leaves the highlight where it is.
    for (int column = 0; column < Columns; ++column) {
        for (int row = 0; row < Rows; ++row) {
            if (cell(column, row) != item) continue;
            if (item->disabled) return;
            if (PressableMenuItem* previous = cell(m_column, m_row)) setHighlight(previous, false);
            m_column = column;
            m_row = row;
            setHighlight(item, true);
            return;
        }
    }
}

void LanguagesUI::onFlagChanged(CheckboxMenuItem* flag) {
    focus(flag);
    const std::string code = flag->customName;
    const bool set =
        !code.empty() && LocalizationHandler::exists() && LocalizationHandler::instance().chooseLanguage(code);
    // The choice that changed nothing says so, in the language that stays; the log says why.
    if (m_problem) m_problem->setTextIfChanged(set ? std::string() : localLine("ui_language_missing"));
    if (!set) {
        // A click has already flipped the tick; a language that cannot be set keeps the old one.
        const bool shown = flag == m_checkedFlag;
        if (flag->ticked != shown) {
            flag->ticked = shown;
            flag->updateFrame();
        }
        return;
    }
    // A flag chosen again is the checked one and is left alone here; it is re-ticked below,
    // because the click has just unticked it.
    if (m_checkedFlag && m_checkedFlag != flag && m_checkedFlag->ticked) {
        m_checkedFlag->ticked = false;
        m_checkedFlag->updateFrame();
    }
    // Keyboard Accept fires changed without flipping the tick, so the chosen flag may still be
    // unticked at this point.
    if (!flag->ticked) {
        flag->ticked = true;
        flag->updateFrame();
    }
    m_checkedFlag = flag;
    SettingsHandler::instance().setValue("Language.Custom", code);
    languageChanged = true;
    followLanguage();
}

void LanguagesUI::onBack() {
    focus(m_backButton);
    close();
}

bool LanguagesUI::handleInput(InputState& input) {
    if (const int hovered = indexPointerMovedOnto(input, m_grid); hovered >= 0) focus(m_grid[std::size_t(hovered)]);
    if (input.wasPressed(menu::InputCancel)) {
        close();
        playMenuCue(menu::CueOk);
        return true;
    }
    if (input.wasPressed(menu::InputAccept)) {
        PressableMenuItem* item = cell(m_column, m_row);
        if (item && !item->disabled) {
            if (item == m_backButton) {
                ButtonPressEvent event{m_backButton, 0.0f, 0.0f};
                m_backButton->pressed.fire(&event);
            } else {
                // Every grid cell other than the back button holds a flag checkbox, which is what
                // makes this cast hold.
                auto* flag = static_cast<CheckboxMenuItem*>(item);
                flag->changed.fire(flag);
            }
        }
        // The OK cue plays even when the highlighted cell is empty or disabled.
        playMenuCue(menu::CueOk);
        return true;
    }
    if (input.wasPressedOrRepeated(menu::InputDown)) {
        move(m_row + 1, m_column, 0, 1);
    } else if (input.wasPressedOrRepeated(menu::InputUp)) {
        // Adding Rows - 1 = 2 is one row up modulo 3: from row 0 the search starts at row 2, the
        // back button.
        move(m_row + 2, m_column, 0, -1);
    } else if (input.wasPressedOrRepeated(menu::InputRight)) {
        move(m_row, m_column + 1, 1, 0);
    } else if (input.wasPressedOrRepeated(menu::InputLeft)) {
        // Likewise, m_column + 2 is one column to the left modulo 3.
        move(m_row, m_column + 2, -1, 0);
    } else {
        return AbstractMenu::handleInput(input);
    }
    playMenuCue(CueSelect);
    return true;
}

} // namespace zor
