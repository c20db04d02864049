#pragma once
// An accordion entry showing an inlined menu: the menu takes the entry's area, fades and
// tints with the accordion's node, and enters "active" or "inactive" with the selection.

#include <memory>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractAccordionEntry.h"
#include "Framework/menu/AbstractInlinedMenu.h"

namespace zor {

class AccordionEntryInlinedMenu : public AbstractAccordionEntry {
public:
    explicit AccordionEntryInlinedMenu(std::unique_ptr<AbstractInlinedMenu> menu);
    ~AccordionEntryInlinedMenu() override;

    bool handleInput(InputState& input) override;
    void setArea(const iRect& area) override;
    void update(const UpdateRecord& record) override;
    void render() override;
    // Fires `activated` or `deactivated` after the menu changed its state.
    void setActive(bool active) override;
    // The height of the menu's area.
    float getHeight() const override;

    AbstractInlinedMenu& menu() const { return *m_menu; }

    EventList<AbstractInlinedMenu*> activated;
    EventList<AbstractInlinedMenu*> deactivated;

private:
    std::unique_ptr<AbstractInlinedMenu> m_menu;
};

} // namespace zor
