#pragma once
// A developer screen of plain items: push buttons, text labels and a list selector, drawn
// as coloured rectangles and "debug" font text and worked with the pointer. It needs no
// layout sprite, so it works before any sprite set is loaded.
//
// The menu fills the visible area of the last of the first two viewports (viewport 1 when
// the screen has two, else viewport 0). Owners add their items in their constructor and
// keep the indices; items live as long as the menu.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Framework/core/math/Anchor.h"
#include "Framework/core/math/Color.h"
#include "Framework/core/math/Rect.h"
#include "Framework/system/surface/AbstractSurface.h"

namespace zor {

class SystemComponents;

class DebugMenu : public AbstractSurface {
public:
    // Two presses on one selector row closer than this (menu update time) activate it.
    static constexpr double DoubleClickSeconds = 0.2;

    struct MenuItem {
        enum Type { Button = 0, Label = 2, Selector = 3 };
        MenuItem(int typeCode, const fpRect& itemRect) : type(typeCode), rect(itemRect) {}
        virtual ~MenuItem() = default;

        int type;
        fpRect rect;
        bool visible = true;
        bool enabled = true;
    };

    struct ButtonMenuItem : MenuItem {
        ButtonMenuItem(const fpRect& itemRect, std::string text, std::function<void()> onPress)
            : MenuItem(Button, itemRect), callback(std::move(onPress)), label(std::move(text)) {}

        std::function<void()> callback;
        bool pressed = false;
        std::string label;
        CompassAnchor anchor = CompassAnchor::Centre;
    };

    struct LabelMenuItem : MenuItem {
        LabelMenuItem(const fpRect& itemRect, std::string labelText, CompassAnchor textAnchor, bool withFrame)
            : MenuItem(Label, itemRect), framed(withFrame), text(std::move(labelText)), anchor(textAnchor) {}

        bool framed;
        std::string text;
        CompassAnchor anchor;
    };

    struct SelectorMenuItem : MenuItem {
        // Called with the row index and its text.
        using RowCallback = std::function<void(int, const std::string&)>;

        SelectorMenuItem(const fpRect& itemRect, float height, std::vector<std::string> rowTexts,
                         RowCallback onSelect, RowCallback onActivate);

        // Clamps to the rows (nothing is selected without rows), selects, then tells the
        // selection callback.
        void select(int index);
        // Rows that can still scroll into view: rows less those that fit, never below 0.
        int lastFirstRow() const;

        float rowHeight;
        double lastClickTime = 0.0;
        int firstRow = 0;
        int selectedRow = -1;
        int rowsThatFit;
        std::vector<std::string> rows;
        RowCallback selectionCallback;
        RowCallback activationCallback;
    };

    explicit DebugMenu(SystemComponents& components);
    ~DebugMenu() override;

    int addButton(const fpRect& rect, const std::string& label, std::function<void()> callback);
    int addLabel(const fpRect& rect, const std::string& text, CompassAnchor anchor, bool framed);
    int addSelector(const fpRect& rect, float rowHeight, const std::vector<std::string>& rows,
                    SelectorMenuItem::RowCallback selectionCallback, SelectorMenuItem::RowCallback activationCallback);
    // Null for an index no item has.
    MenuItem* findItem(int index) const;
    template <class Item>
    Item* findItemOf(int index) const {
        return dynamic_cast<Item*>(findItem(index));
    }

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;

    // The viewport the menu is laid out in and drawn for.
    int viewport() const { return m_viewport; }
    const fpRect& layoutArea() const { return m_layoutArea; }
    SystemComponents& components() const { return m_components; }

    // Filled behind the items; 0 draws no background.
    PackedColor backgroundColor;

private:
    int addItem(std::unique_ptr<MenuItem> item);
    bool buttonInput(ButtonMenuItem& button, bool newPress, const fpVector2& pressPosition, bool released,
                     const fpVector2& releasePosition);
    bool selectorInput(SelectorMenuItem& selector, const fpVector2& pressPosition);

    std::unordered_map<int, std::unique_ptr<MenuItem>> m_items;
    SystemComponents& m_components;
    int m_viewport = 0;
    fpRect m_layoutArea;
    int m_nextIndex = 1;
    double m_updateTime = 0.0;
};

} // namespace zor
