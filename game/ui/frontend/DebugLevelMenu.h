#pragma once
// The developer's level chooser: the level descriptions the game can start in, in a list
// with "^" and "v" to scroll, "OK" (or a double click on a row) to choose and "X" to
// close. A name in the user folder comes first and hides the game data's file of that
// name; the user folder's other files (settings, session, profiles) are no levels and are
// not offered.

#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/DebugMenu.h"

namespace zor {

class DebugLevelMenu : public DebugMenu {
public:
    explicit DebugLevelMenu(SystemComponents& gameContext);
    ~DebugLevelMenu() override;

    // Fills the list again from both folders; nothing is selected afterwards.
    void listLevels();
    void scrollUp();
    void scrollDown();
    // Tells levelChosenEvent the selected level; nothing without a selected row.
    void choose();

    SelectorMenuItem& selector() const { return *findItemOf<SelectorMenuItem>(selectorIndex); }
    const std::vector<std::string>& levels() const { return levelNames; }
    const fpRect& frame() const { return m_frame; }
    // The item index of a button by its label ("^", "v", "OK", "X"); 0 for another label.
    int buttonIndex(const std::string& label) const;

    EventList<> closedEvent;
    EventList<std::string> levelChosenEvent;

private:
    void scrollBy(int rows);

    int selectorIndex = 0;
    std::vector<std::string> levelNames;
    fpRect m_frame;
    std::vector<std::pair<std::string, int>> m_buttons;
};

} // namespace zor
