#pragma once
// The current goal on a screen a player opens to look for it (the pause menu, the opened
// inventory bar): the layout group "layout_goal" with the labels "label_goal" (the quest's
// line) and "label_goal_progress" (how far a money goal is), under the group's caption.
// Hidden while there is no goal to show. A layout without the group shows none.

#include <string>

namespace zor {

class AbstractMenuItem;
class GenericSwitchMenuItem;
class LabelMenuItem;
class World;

class GoalPanel {
public:
    static constexpr const char* Group = "layout_goal";

    GoalPanel(const GenericSwitchMenuItem& root, const std::string& layout);

    // The goal as it stands now, in the language shown.
    void show(const World& world);
    void hide();
    bool shown() const;

private:
    AbstractMenuItem* m_group;
    LabelMenuItem* m_line;
    LabelMenuItem* m_progress;
};

} // namespace zor
