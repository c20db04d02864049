/*
 * Finds the goal group and its labels once, then fills them from the World's current goal on each
 * show; without the group every call does nothing.
 */
#include "game/ui/ingame/GoalPanel.h"

#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/ingame/CurrentGoal.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {

GoalPanel::GoalPanel(const GenericSwitchMenuItem& root, const std::string& layout)
    : m_group(findScreenItem<AbstractMenuItem>(root, layout, Group)),
      m_line(m_group ? findScreenItem<LabelMenuItem>(root, layout, "label_goal") : nullptr),
      m_progress(m_group ? findScreenItem<LabelMenuItem>(root, layout, "label_goal_progress") : nullptr) {}

void GoalPanel::show(const World& world) {
    if (!m_group) return;
    const CurrentGoal goal = currentGoal(world);
    // A goal without a line hides the group, so no stale text from an earlier goal stays shown.
    if (goal.line.empty()) {
        hide();
        return;
    }
    // Either label may be missing from the layout; each is filled only if found.
    if (m_line) m_line->setTextIfChanged(goal.line);
    if (m_progress) m_progress->setTextIfChanged(goal.progress);
    m_group->setVisible(true, true);
}

void GoalPanel::hide() {
    if (m_group) m_group->setVisible(false, true);
}

bool GoalPanel::shown() const { return m_group && m_group->visible(); }

} // namespace zor
