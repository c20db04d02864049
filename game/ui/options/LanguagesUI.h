#pragma once
// The languages screen, layout "ui_language": up to six flag checkboxes "checkbox_flag_1"
// to "checkbox_flag_6" in a grid of three columns and two rows, each naming its language
// by its "custom_<code>" parameter, "label_problem" and "button_back" below them. Choosing a
// flag makes its language current and stores it in "Language.Custom"; a language whose table
// is missing or cannot be read stays unchosen, "label_problem" says so (line
// "ui_language_missing") and the log says why.
//
// Owned and opened by the options screen, which reads and clears closedByUser and
// languageChanged; the intro is its to start.

#include <array>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/ui/widgets/ClosedAfterOutro.h"

namespace zor {

class ButtonMenuItem;
class CheckboxMenuItem;
class LabelMenuItem;
class PressableMenuItem;

class LanguagesUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "ui_language";
    static constexpr int Columns = 3;
    static constexpr int Rows = 3;

    LanguagesUI(ISpriteManager& spriteManager, SystemComponents& gameContext);
    ~LanguagesUI() override;

    bool handleInput(InputState& input) override;
    // Leaves by the player's wish: the outro, then closedEvent.
    void close() override;

    // Highlights the first item that can take the focus from cell (column, row) on,
    // stepping by the steps (both 0: through the cells in reading order). Every cell is
    // tried at most once; when none can take it, the highlight stays where it was.
    void move(int row, int column, int columnStep, int rowStep);
    // Moves the highlight to the first cell holding the item.
    void focus(PressableMenuItem* item);

    int column() const { return m_column; }
    int row() const { return m_row; }
    CheckboxMenuItem* checkedFlag() const { return m_checkedFlag; }
    PressableMenuItem* cell(int column, int row) const { return m_grid[std::size_t(row * Columns + column)]; }

    EventList<> closedEvent;
    bool closedByUser = false;
    bool languageChanged = false;

private:
    void onFlagChanged(CheckboxMenuItem* flag);
    void onBack();
    void setHighlight(PressableMenuItem* item, bool on);

    std::vector<EventConnection> m_connections;
    int m_column = 0;
    int m_row = 0;
    ButtonMenuItem* m_backButton = nullptr;
    LabelMenuItem* m_problem = nullptr;
    CheckboxMenuItem* m_checkedFlag = nullptr;
    std::array<PressableMenuItem*, Columns * Rows> m_grid{};
    ClosedAfterOutro m_closedAfterOutro{outroFinished, closedByUser, closedEvent};
};

} // namespace zor
