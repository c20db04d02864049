#pragma once
// Layout type "accordion": a vertical list of entries inside the item's hit area B. The
// entries stack from the top and scroll with the pointer (drag and flick, with resistance
// and a spring back past either end, friction on the glide); one entry at a time can be
// selected and is brought into view; entries are grouped into pages that slide sideways;
// an optional child slider "slider_vertical" shows and sets the scroll position. Entries
// are drawn clipped to B with the scissor test, and only those overlapping B are updated
// (after the first layout) and drawn.
//
// V, the visible height, is the smaller of the current page's summed entry heights and
// B's height.

#include <memory>
#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractAccordionEntry.h"
#include "Framework/menu/AbstractMenuItem.h"

namespace zor {

class SliderMenuItem;

class AccordionMenuItem : public AbstractMenuItem {
public:
    static constexpr float MaxVelocity = 1200.0f;        // pixels a second
    static constexpr float PastEndResistance = 0.33f;    // share of a flick past an end
    static constexpr float GlideFriction = 2.0f;         // per second
    static constexpr float BrakingFriction = 8.0f;       // per second, gliding away from a target
    static constexpr int ScrollBarEntriesPerPage = 4;

    AccordionMenuItem(MenuItemContext* context, const std::string& name, const NameParameters* nameParameters,
                      AbstractMenuItem* parent);
    ~AccordionMenuItem() override;

    void update(const UpdateRecord& record) override;
    bool handleInput(InputState& input) override;
    void draw() override;

    // The accordion owns the entry from now on; the next update lays it out (and updates
    // every entry once). Only the first layout with entries animates in.
    void addEntry(std::unique_ptr<AbstractAccordionEntry> entry);
    // Keeps the descendant "slider_vertical" as scroll bar when there is one, and in every
    // case groups the entries four to a page.
    void attachScrollBar();
    // Moves to the entry's page, deselects the previous entry, selects this one and brings
    // it into view. Nothing when it is already selected.
    void select(int index);
    // Moves the selection, if any, by as many pages (clamped to the last entry).
    void setPage(int page);

    int selected() const { return m_selected; }
    int page() const { return m_page; }
    int pageCount() const;
    int entriesPerPage() const { return m_entriesPerPage; }
    float scroll() const { return m_scroll; }
    float velocity() const { return m_velocity; }
    float target() const { return m_target; }
    float pageScroll() const { return m_pageScroll; }
    float contentHeight() const { return m_contentHeight; }
    float visibleHeight() const;
    SliderMenuItem* scrollBar() const { return m_scrollBar; }
    const std::vector<std::unique_ptr<AbstractAccordionEntry>>& entries() const { return m_entries; }

    bool toggleSelection = true;   // clicking the selected entry deselects it
    bool inputToAllEntries = false;  // otherwise only the selected entry is offered input
    bool scrollable = true;
    bool selectOnLongPress = false;
    bool selectOnPress = false;    // select when the pointer goes down instead of on a tap
    bool animateIn = true;         // the first layout starts scrolled down and glides to the top
    std::string sound = "menu_select";

    // New page, old page.
    EventList<int, int> pageChanged;

private:
    void onScrollBarChanged(SliderMenuItem* slider);
    void moveScroll(float dt);
    void movePages(float dt);
    void layoutEntries();
    void bringSelectionIntoView();
    void updateScrollBar();
    void updateVisibleEntries(const UpdateRecord& record, bool all);
    void deselect();
    iRect updateBox() const;
    iRect drawBox() const;
    bool pageHolds(int index) const;

    std::vector<EventConnection> m_connections;
    float m_scroll = 0.0f;
    float m_velocity = 0.0f;
    float m_flick = 0.0f;
    float m_target = -1.0f;
    bool m_snapping = false;
    bool m_dragging = false;
    bool m_scrollIntoView = false;
    bool m_relayoutPending = true;
    bool m_animatedIn = false;
    float m_contentHeight = 0.0f;
    int m_selected = -1;
    int m_page = 0;
    int m_entriesPerPage = 2147483647;
    float m_pageScroll = 0.0f;
    SliderMenuItem* m_scrollBar = nullptr;
    std::vector<std::unique_ptr<AbstractAccordionEntry>> m_entries;
};

} // namespace zor
