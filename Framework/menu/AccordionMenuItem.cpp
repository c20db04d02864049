/*
 * Runs a vertical list of accordion entries inside the item's hit bounds, with drag, fling,
 * end-snapping and seek scrolling, plus horizontal paging of m_entriesPerPage entries each. Input
 * first goes to the entries, then drives scrolling, then picks an entry by press, tap or long
 * press. Each update advances the scroll and page offsets, lays out the item, and places every
 * entry's area from m_scroll and m_pageScroll. It also keeps the selection in view and syncs an
 * optional vertical slider both ways. Drawing clips the entries to the hit bounds with a GL
 * scissor.
 */
#include "Framework/menu/AccordionMenuItem.h"

#include <algorithm>
#include <cmath>

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/math/Scalar.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/SliderMenuItem.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include <GL/glew.h>

namespace zor {
namespace {

// A spring or seek this close to its target has arrived.
constexpr float ArrivalDistance = 0.5f;
// Squared pointer travel after which a press becomes a drag of the list.
constexpr float DragThresholdSquared = 2.0f;

// Strict comparisons: rectangles that only touch at an edge do not overlap, so an entry lying just
// past the box is neither updated nor rendered.
bool overlaps(const iRect& a, const iRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Half-open, like insideHalfOpen, so a point on the right or bottom edge belongs to the next
// entry.
bool holds(const iRect& area, int x, int y) { return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h; }

bool insideHalfOpen(const fpRect& box, const fpVector2& point) {
    return point.x >= box.x && point.x < box.x + box.w && point.y >= box.y && point.y < box.y + box.h;
}

float lengthSquared(const fpVector2& v) { return v.x * v.x + v.y * v.y; }

// Skipped without an audio handler, so selection works without sound.
void playCue(const std::string& cue) {
    if (AudioHandler::exists()) AudioHandler::instance().playCue(cue, 0, 0.0f, 1.0f, 1.0f);
}

} // namespace

AccordionMenuItem::AccordionMenuItem(MenuItemContext* context, const std::string& name,
                                     const NameParameters* nameParameters, AbstractMenuItem* parent)
    : AbstractMenuItem(parent, name, context, nameParameters) {}

AccordionMenuItem::~AccordionMenuItem() {
    pageChanged.disconnectAll();
    // Connections are cleared before the entries and the base item's children are destroyed, so
    // the slider cannot call back into a half-destroyed item.
    m_connections.clear();
    m_entries.clear();
}

void AccordionMenuItem::addEntry(std::unique_ptr<AbstractAccordionEntry> entry) {
    entry->owner = this;
    m_entries.push_back(std::move(entry));
    // The next update updates every entry and lays out twice, so heights of new entries are read
    // before placement.
    m_relayoutPending = true;
}

void AccordionMenuItem::attachScrollBar() {
    if (auto* slider = dynamic_cast<SliderMenuItem*>(findChild("slider_vertical", true))) {
        m_scrollBar = slider;
        m_connections.push_back(slider->changed.connect(this, &AccordionMenuItem::onScrollBarChanged));
    }
    // Set even when no slider named "slider_vertical" is found anywhere below this item.
    m_entriesPerPage = ScrollBarEntriesPerPage;
}

void AccordionMenuItem::onScrollBarChanged(SliderMenuItem* slider) {
    // Maps the slider's 0 to 1 range onto the scrollable range; e.g. content 1000 high in a box
    // 400 high at value 0.5 seeks to 300. Flick, snap and drag are cancelled so the seek alone
    // moves the list.
    m_target = std::max(0.0f, (m_contentHeight - getHitBounds().h) * slider->value());
    m_flick = 0.0f;
    m_snapping = false;
    m_dragging = false;
    m_scrollIntoView = false;
}

int AccordionMenuItem::pageCount() const {
    const int count = static_cast<int>(m_entries.size());
    // Ceiling division with a minimum of one page; e.g. 7 entries at 3 per page give 6 / 3 + 1 =
    // 3.
    return count == 0 ? 1 : (count - 1) / m_entriesPerPage + 1;
}

float AccordionMenuItem::visibleHeight() const { return std::min(m_contentHeight, getHitBounds().h); }

void AccordionMenuItem::select(int index) {
    // Reselecting the current entry and out-of-range indices change nothing.
    if (index == m_selected || index < 0 || index >= static_cast<int>(m_entries.size())) return;
    const int newPage = index / m_entriesPerPage;
    if (newPage != m_page) {
        const int oldPage = m_page;
        m_page = newPage;
        // pageChanged fires before the old entry is deactivated and the new one activated.
        pageChanged.fire(newPage, oldPage);
    }
    if (m_selected >= 0) m_entries[static_cast<std::size_t>(m_selected)]->setActive(false);
    m_selected = index;
    m_entries[static_cast<std::size_t>(index)]->setActive(true);
    m_scrollIntoView = true;
}

void AccordionMenuItem::setPage(int page) {
    if (page == m_page) return;
    const int oldPage = m_page;
    m_page = page;
    pageChanged.fire(page, oldPage);
    if (m_selected >= 0) {
        const int count = static_cast<int>(m_entries.size());
        // The selection keeps its slot on the new page, clamped to the last entry; e.g. 3 per
        // page, entry 1 and page 0 to 2 asks for 7. If the clamp lands on an earlier page, select
        // moves m_page there and fires pageChanged again.
        select(std::min(count - 1, m_selected + (page - oldPage) * m_entriesPerPage));
    }
}

void AccordionMenuItem::deselect() {
    // Requires a selection; the only call site runs when the hit entry equals m_selected, which is
    // then 0 or more.
    m_entries[static_cast<std::size_t>(m_selected)]->setActive(false);
    m_selected = -1;
}

bool AccordionMenuItem::handleInput(InputState& input) {
    // Entries come first, so an entry consuming the input blocks scrolling and selection.
    if (inputToAllEntries) {
        for (const auto& entry : m_entries) {
            if (entry->handleInput(input)) return true;
        }
    } else if (m_selected >= 0 && m_entries[static_cast<std::size_t>(m_selected)]->handleInput(input)) {
        return true;
    }

    const fpRect box = getHitBounds();
    const PointerGestures& gestures = input.gestures();
    if (scrollable) {
        const PointerGestures::Drag& drag = gestures.drag;
        const bool pointerInside = input.pointerHeld() && insideHalfOpen(box, input.pointerHeldPosition());
        if (drag.active && insideHalfOpen(box, drag.start)) {
            // The larger of total travel and the last step, squared; e.g. a drag from (0,0) to
            // (1,1) gives 2 and is not yet a drag, while (1,2) gives 5 and is.
            const float travel =
                std::max(lengthSquared(drag.position - drag.start), lengthSquared(drag.delta));
            if (travel > DragThresholdSquared) {
                m_flick = drag.delta.y;
                m_dragging = true;
                m_velocity = 0.0f;
                return true;
            }
        } else if (m_velocity != 0.0f && pointerInside && !m_dragging) {
            // A touch stops a gliding list.
            m_velocity = 0.0f;
            // With selectOnPress the same touch also goes on to select an entry.
            if (!selectOnPress) return true;
        } else {
            // Any other case ends the drag, so moveScroll resumes snapping and gliding.
            m_dragging = false;
        }
    }

    bool hasPoint = false;
    fpVector2 point;
    // A press selects on its first frame only; otherwise a tap, or a long press when enabled,
    // gives the point.
    if (selectOnPress) {
        hasPoint = input.pointerPressBegan();
        point = input.pointerHeldPosition();
    } else if (gestures.tap.active) {
        hasPoint = true;
        point = gestures.tap.position;
    } else if (selectOnLongPress && gestures.hold.active) {
        hasPoint = true;
        point = gestures.hold.position;
    }
    if (hasPoint && insideHalfOpen(box, point)) {
        const int x = pixelCoordinate(point.x);
        const int y = pixelCoordinate(point.y);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const AbstractAccordionEntry& entry = *m_entries[i];
            // The first selectable entry holding the point wins, and the input counts as taken
            // even when nothing changes.
            if (!entry.selectable || !holds(entry.area(), x, y)) continue;
            const int index = static_cast<int>(i);
            if (index != m_selected) {
                select(index);
                playCue(sound);
            } else if (toggleSelection) {
                deselect();
                playCue(sound);
            }
            return true;
        }
    }
    return AbstractMenuItem::handleInput(input);
}

void AccordionMenuItem::moveScroll(float dt) {
    const float visible = visibleHeight();
    float move = 0.0f;
    if (m_flick != 0.0f) {
        // A drag in a step without time (a state fade) waits for a step with time, which
        // gives it a velocity.
        if (dt <= 0.0f) return;
        // Past either end a drag moves the list only by PastEndResistance of the pointer's travel.
        if (m_scroll < 0.0f || m_scroll > m_contentHeight - visible) m_flick *= PastEndResistance;
        // The release speed comes from the last drag step; m_target is cleared so the fling is not
        // pulled toward an old seek.
        m_velocity = std::clamp(m_flick / dt, -MaxVelocity, MaxVelocity);
        move = m_flick;
        m_flick = 0.0f;
        m_target = -1.0f;
    } else if (!m_dragging) {
        // While snapping, the end target is recomputed every step, so a list that glides back
        // inside stops snapping.
        if (m_snapping) m_target = -1.0f;
        if (m_target < 0.0f) {
            if (m_scroll < -ArrivalDistance) {
                m_target = 0.0f;
                m_snapping = true;
            } else if (m_scroll > m_contentHeight - visible - ArrivalDistance) {
                m_target = m_contentHeight - visible;
                m_snapping = true;
            }
        }
        if (m_target >= 0.0f) {
            const float distance = std::fabs(m_target - m_scroll);
            if (distance > ArrivalDistance) {
                // Speed grows with distance, capped so it never passes the target; e.g. 100 away
                // at dt 0.016 moves (600 + 50) * 0.016 = 10.4.
                const float step = std::min((distance * 6.0f + 50.0f) * dt, distance);
                m_scroll += m_target > m_scroll ? step : -step;
            } else {
                m_target = -1.0f;
            }
        }
        // The list moves by -velocity: a glide carrying it away from the target brakes harder.
        const bool awayFromTarget =
            m_target >= 0.0f && (!m_snapping || (m_velocity > 0.0f) == (m_target - m_scroll > 0.0f));
        // During a seek that is not a snap, braking friction always applies, so leftover fling
        // speed dies quickly.
        const float friction = awayFromTarget ? BrakingFriction : GlideFriction;
        m_velocity *= std::max(0.0f, 1.0f - friction * dt);
        move = m_velocity * dt;
    }
    m_scroll -= move;
}

void AccordionMenuItem::movePages(float dt) {
    // Page n sits n box widths to the right, so m_pageScroll approaches page times width.
    const float destination = static_cast<float>(m_page) * getHitBounds().w;
    const float distance = std::fabs(destination - m_pageScroll);
    // Speed grows with distance but is capped at six visible heights per second, and the last step
    // lands exactly on the destination.
    const float step = std::min(distance * 8.0f + 100.0f, 6.0f * visibleHeight()) * dt;
    if (step >= distance) {
        m_pageScroll = destination;
    } else {
        m_pageScroll += destination > m_pageScroll ? step : -step;
    }
}

bool AccordionMenuItem::pageHolds(int index) const {
    // Divided, not multiplied: one page holds up to the largest int entries.
    return index / m_entriesPerPage == m_page;
}

void AccordionMenuItem::layoutEntries() {
    const fpRect box = getHitBounds();
    m_contentHeight = 0.0f;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (pageHolds(static_cast<int>(i))) m_contentHeight += m_entries[i]->getHeight();
    }
    float y = 0.0f;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Each page stacks its entries from y 0, and pages sit side by side, each one box width
        // apart.
        if (static_cast<int>(i) % m_entriesPerPage == 0) y = 0.0f;
        const float page = static_cast<float>(static_cast<int>(i) / m_entriesPerPage);
        const float height = m_entries[i]->getHeight();
        // All pages share the same vertical scroll; e.g. with 3 per page and box.w 300, entry 4
        // sits at x = 300 + box.x - m_pageScroll.
        m_entries[i]->setArea(iRect(pixelCoordinate(std::floor(page * box.w + box.x - m_pageScroll)),
                                    pixelCoordinate(std::floor(box.y + y - m_scroll)), pixelCoordinate(box.w),
                                    pixelCoordinate(height)));
        y += height;
    }
}

void AccordionMenuItem::bringSelectionIntoView() {
    m_scrollIntoView = false;
    if (m_selected < 0) return;
    const fpRect box = getHitBounds();
    const float visible = visibleHeight();
    const iRect& entry = m_entries[static_cast<std::size_t>(m_selected)]->area();
    const float top = static_cast<float>(entry.y);
    const float bottom = static_cast<float>(entry.y + entry.h);
    // Uses the areas from the last layoutEntries; an entry above the box seeks so its top meets
    // box.y, e.g. box.y 100, entry.y 80 and scroll 50 give target 30.
    if (box.y > top) {
        m_target = std::max(0.0f, m_scroll + top - box.y);
        m_snapping = false;
    } else if (bottom > box.y + visible) {
        // An entry below the visible part seeks so its bottom meets the visible bottom; the top
        // case wins when both hold.
        m_target = m_scroll + bottom - (box.y + visible);
        m_snapping = false;
    }
}

void AccordionMenuItem::updateScrollBar() {
    if (!m_scrollBar) return;
    const float visible = visibleHeight();
    // With everything fitting, the slider is hidden and keeps its old value.
    if (m_contentHeight <= visible) {
        m_scrollBar->setVisible(false, true);
        return;
    }
    m_scrollBar->setVisible(true, true);
    const float value = std::clamp(m_scroll / (m_contentHeight - visible), 0.0f, 1.0f);
    // Set only when the value differs, so an unchanged scroll does not write the slider every
    // frame.
    if (value != m_scrollBar->value()) m_scrollBar->setValue(value, true);
}

iRect AccordionMenuItem::updateBox() const {
    const fpRect box = getHitBounds();
    const int left = pixelCoordinate(box.x);
    const int top = pixelCoordinate(box.y);
    // Width and height come from the rounded edges, so this box can differ by a pixel from
    // drawBox, which rounds the size itself.
    return iRect(left, top, pixelCoordinate(box.x + box.w) - left, pixelCoordinate(box.y + box.h) - top);
}

iRect AccordionMenuItem::drawBox() const {
    const fpRect box = getHitBounds();
    return iRect(pixelCoordinate(box.x), pixelCoordinate(box.y), pixelCoordinate(box.w), pixelCoordinate(box.h));
}

void AccordionMenuItem::updateVisibleEntries(const UpdateRecord& record, bool all) {
    const iRect box = updateBox();
    for (const auto& entry : m_entries) {
        if (all || overlaps(entry->area(), box)) entry->update(record);
    }
}

void AccordionMenuItem::update(const UpdateRecord& record) {
    const float dt = record.stepLength;
    moveScroll(dt);
    movePages(dt);
    AbstractMenuItem::update(record);
    // Entries are updated before layout, all of them while a relayout is pending, so fresh heights
    // feed layoutEntries.
    updateVisibleEntries(record, m_relayoutPending);
    layoutEntries();
    if (m_scrollIntoView) bringSelectionIntoView();
    if (m_relayoutPending) {
        // The first relayout with entries starts the list part-way down and seeks to 0, so it
        // slides in once.
        if (animateIn && !m_animatedIn && !m_entries.empty()) {
            m_animatedIn = true;
            // Scrolled to half the content, or one pixel short of the end when that is smaller.
            m_scroll = std::min(m_contentHeight - visibleHeight() - 1.0f, m_contentHeight / 2.0f);
            m_snapping = false;
            m_target = 0.0f;
        }
        layoutEntries();
        m_relayoutPending = false;
    }
    updateScrollBar();
    // A second pass over this item and its children with an empty UpdateRecord after the slider
    // has its new value; entries in view are then updated again at their final areas.
    AbstractMenuItem::update(UpdateRecord());
    updateVisibleEntries(record, false);
}

void AccordionMenuItem::draw() {
    AbstractMenuItem::draw();
    if (!context().gameContext || !context().gameContext->quadBatch) return;
    QuadBatch& batch = *context().gameContext->quadBatch;
    // Quads queued by the base draw are flushed first, so the scissor clips only the entries.
    batch.flush(0);
    batch.begin();
    const iRect box = drawBox();
    // Screen converts the item's box into window coordinates for the GL scissor.
    const iRect window = Screen::toWindowRect(fpRect(static_cast<float>(box.x), static_cast<float>(box.y),
                                                     static_cast<float>(box.w), static_cast<float>(box.h)));
    glScissor(window.x, window.y, window.w, window.h);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& entry : m_entries) {
        if (overlaps(entry->area(), box)) entry->render();
    }
    // Flushed while the scissor is still on, so the entries' quads are clipped before the test is
    // disabled.
    batch.flush(0);
    batch.begin();
    glDisable(GL_SCISSOR_TEST);
}

} // namespace zor
