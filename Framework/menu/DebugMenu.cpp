/*
 * Keeps the debug menu's items in a map keyed by index, routes pointer input to buttons and
 * selectors, and draws every visible item each frame. Button and selector handling are split into
 * helpers that handleInput calls for each visible, enabled item, and both read the time that
 * update stores. Rendering fills shapes first and text quads second, so all text lands on top of
 * all rectangles. Labels take no input, and disabled items are still drawn.
 */
#include "Framework/menu/DebugMenu.h"

#include <algorithm>
#include <utility>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/text/TextMesh.h"
#include "Framework/input/InputState.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"

namespace zor {
namespace {

constexpr PackedColor Red(0xFF0000FFu);
constexpr PackedColor Pressed(0x7F00007Fu);
constexpr PackedColor Disabled(0xFF404040u);
constexpr PackedColor Shade(0x7F000000u);
constexpr PackedColor White(0xFFFFFFFFu);

// Returns 1 when the screen has two or more viewports and 0 otherwise.
int menuViewport() { return Screen::viewports().size() >= 2 ? 1 : 0; }

fpRect visibleAreaOf(int viewport) {
    const std::vector<Screen::Viewport>& viewports = Screen::viewports();
    // An index past the end gives an empty rect, which render then treats as "no background".
    return std::size_t(viewport) < viewports.size() ? viewports[std::size_t(viewport)].visibleArea : fpRect();
}

iRect truncated(const fpRect& rect) {
    // Each component is truncated toward zero, so a 10.7-wide area becomes 10 wide.
    return iRect(std::int32_t(rect.x), std::int32_t(rect.y), std::int32_t(rect.w), std::int32_t(rect.h));
}

bool isEmpty(const fpRect& rect) { return rect.w <= 0.0f || rect.h <= 0.0f; }

} // namespace

// rowsThatFit is the whole number of rows in the rect, for example 100 high with 30-high rows
// gives 3. A row height of zero or less gives 0, so no row is shown or clickable.
DebugMenu::SelectorMenuItem::SelectorMenuItem(const fpRect& itemRect, float height, std::vector<std::string> rowTexts,
                                              RowCallback onSelect, RowCallback onActivate)
    : MenuItem(Selector, itemRect),
      rowHeight(height),
      rowsThatFit(height > 0.0f ? int(itemRect.h / height) : 0),
      rows(std::move(rowTexts)),
      selectionCallback(std::move(onSelect)),
      activationCallback(std::move(onActivate)) {}

void DebugMenu::SelectorMenuItem::select(int index) {
    if (rows.empty()) {
        selectedRow = -1;
        return;
    }
    // An out-of-range index is pulled to the nearest row, so 7 with 5 rows selects row 4. The
    // callback fires even when the row was already selected.
    selectedRow = std::clamp(index, 0, int(rows.size()) - 1);
    if (selectionCallback) selectionCallback(selectedRow, rows[std::size_t(selectedRow)]);
}

// For example, 10 rows with 3 that fit gives 7.
int DebugMenu::SelectorMenuItem::lastFirstRow() const { return std::max(int(rows.size()) - rowsThatFit, 0); }

DebugMenu::DebugMenu(SystemComponents& components)
    : m_components(components), m_viewport(menuViewport()), m_layoutArea(visibleAreaOf(m_viewport)) {
    // m_area holds the integer copy of the layout area. m_layoutArea stays fractional for drawing
    // the background.
    m_area = truncated(m_layoutArea);
    m_items.max_load_factor(1.0f);
}

DebugMenu::~DebugMenu() = default;

int DebugMenu::addItem(std::unique_ptr<MenuItem> item) {
    // Indices start at 1 and only grow, so each added item gets a fresh key and emplace always
    // inserts.
    const int index = m_nextIndex++;
    m_items.emplace(index, std::move(item));
    return index;
}

int DebugMenu::addButton(const fpRect& rect, const std::string& label, std::function<void()> callback) {
    return addItem(std::make_unique<ButtonMenuItem>(rect, label, std::move(callback)));
}

int DebugMenu::addLabel(const fpRect& rect, const std::string& text, CompassAnchor anchor, bool framed) {
    return addItem(std::make_unique<LabelMenuItem>(rect, text, anchor, framed));
}

int DebugMenu::addSelector(const fpRect& rect, float rowHeight, const std::vector<std::string>& rows,
                           SelectorMenuItem::RowCallback selectionCallback,
                           SelectorMenuItem::RowCallback activationCallback) {
    return addItem(std::make_unique<SelectorMenuItem>(rect, rowHeight, rows, std::move(selectionCallback),
                                                      std::move(activationCallback)));
}

DebugMenu::MenuItem* DebugMenu::findItem(int index) const {
    const auto found = m_items.find(index);
    return found == m_items.end() ? nullptr : found->second.get();
}

bool DebugMenu::buttonInput(ButtonMenuItem& button, bool newPress, const fpVector2& pressPosition, bool released,
                            const fpVector2& releasePosition) {
    bool used = false;
    // A press only counts when it begins over the button. Dragging onto the button with the
    // pointer already down does not press it.
    if (newPress && button.rect.contains(pressPosition)) {
        button.pressed = true;
        used = true;
    }
    // A release over the button runs it even when its press went unseen: a click may be
    // quicker than the steps that would have shown it.
    if (released) {
        // Any release clears the pressed look, even one outside the button, but only a release
        // inside runs the callback.
        button.pressed = false;
        if (button.rect.contains(releasePosition)) {
            if (button.callback) button.callback();
            used = true;
        }
    }
    // A button that is still held reports the input as used on every frame until the release.
    return used || button.pressed;
}

bool DebugMenu::selectorInput(SelectorMenuItem& selector, const fpVector2& pressPosition) {
    // Only rows from firstRow onward that fit are hit-tested, for example 10 rows, firstRow 8 and
    // 3 that fit gives 2 rows.
    const int shown = std::min(int(selector.rows.size()) - selector.firstRow, selector.rowsThatFit);
    for (int k = 0; k < shown; ++k) {
        const fpRect row(selector.rect.x, selector.rect.y + float(k) * selector.rowHeight, selector.rect.w,
                         selector.rowHeight);
        if (!row.contains(pressPosition)) continue;
        const int index = selector.firstRow + k;
        // A press on the selected row within DoubleClickSeconds of the last press on a row
        // activates it. A press on another row only selects it, so a quick second press then
        // activates.
        if (index == selector.selectedRow) {
            if (m_updateTime - selector.lastClickTime < DoubleClickSeconds && selector.activationCallback)
                selector.activationCallback(index, selector.rows[std::size_t(index)]);
        } else {
            selector.select(index);
        }
        // Every hit row restarts the double-click timer, including the press that just activated.
        selector.lastClickTime = m_updateTime;
        return true;
    }
    return false;
}

bool DebugMenu::handleInput(InputState& input) {
    fpVector2 pressPosition;
    bool pressBegan = false;
    const bool held = getPointerHeld(input, pressPosition, pressBegan);
    // Only the frame on which the press begins counts as a new press, so holding the pointer down
    // does not repeat clicks.
    const bool newPress = held && pressBegan;
    fpVector2 releasePosition;
    const bool released = getReleasePosition(input, releasePosition);

    bool used = false;
    // Every visible, enabled item is offered the input; a consuming item does not stop the loop.
    // The map's iteration order is unspecified.
    for (auto& [index, item] : m_items) {
        if (!item->visible || !item->enabled) continue;
        if (item->type == MenuItem::Button)
            used |= buttonInput(static_cast<ButtonMenuItem&>(*item), newPress, pressPosition, released, releasePosition);
        else if (item->type == MenuItem::Selector && newPress)
            used |= selectorInput(static_cast<SelectorMenuItem&>(*item), pressPosition);
    }
    // The surface's own handling runs only when no item used the input.
    return used || AbstractSurface::handleInput(input);
}

void DebugMenu::update(const UpdateRecord& record) {
    // Stored before the base update so that input handled during this step measures double clicks
    // against the current time.
    m_updateTime = record.totalTime;
    AbstractSurface::update(record);
}

void DebugMenu::render() {
    PrimitiveBatch& shapes = *m_components.primitiveBatch;
    QuadBatch& quads = *m_components.quadBatch;
    const Font& font = *m_components.debugFont;
    const fpMatrix4 identity = fpMatrix4::identity();
    shapes.modelView = identity;
    shapes.modelViewChanged = true;
    quads.begin();
    if (backgroundColor.value != 0 && !isEmpty(m_layoutArea)) shapes.addFilledRect(m_layoutArea, backgroundColor);

    // All button shades are laid down before any outline, so no shade covers another item's
    // outline.
    for (const auto& [index, item] : m_items)
        if (item->visible && item->type == MenuItem::Button) shapes.addFilledRect(item->rect, Shade);

    for (const auto& [index, item] : m_items) {
        if (!item->visible) continue;
        if (item->type == MenuItem::Button) {
            const auto& button = static_cast<const ButtonMenuItem&>(*item);
            // Disabled wins over pressed, and pressed wins over the normal colour.
            const PackedColor colour = !button.enabled ? Disabled : button.pressed ? Pressed : Red;
            shapes.addRectOutline(button.rect, colour);
            Font::buildTextMesh(font, button.label, button.rect, button.anchor)->draw(quads, colour, identity);
        } else if (item->type == MenuItem::Label) {
            const auto& label = static_cast<const LabelMenuItem&>(*item);
            if (label.framed) shapes.addRectOutline(label.rect, Red);
            // Empty label text skips building a mesh. The wrapped text has no overflow output, so
            // whatever does not fit is dropped.
            if (!label.text.empty())
                Font::buildWrappedText(nullptr, font, label.text, label.rect, label.anchor, 0)->draw(quads, Red, identity);
        } else if (item->type == MenuItem::Selector) {
            const auto& selector = static_cast<const SelectorMenuItem&>(*item);
            shapes.addRectOutline(selector.rect, Red);
            const int shown = std::min(int(selector.rows.size()) - selector.firstRow, selector.rowsThatFit);
            for (int k = 0; k < shown; ++k) {
                const int index = selector.firstRow + k;
                const fpRect row(selector.rect.x, selector.rect.y + float(k) * selector.rowHeight, selector.rect.w,
                                 selector.rowHeight);
                Font::buildTextMesh(font, selector.rows[std::size_t(index)], row, CompassAnchor::West)
                    ->draw(quads, index == selector.selectedRow ? White : Red, identity);
            }
        }
    }
    // Shapes are flushed before quads, which puts all text over the rectangles.
    shapes.flush();
    quads.flush(0);
}

} // namespace zor
