#pragma once
// Layout sprites for the widget tests, held in memory without textures: a root item over
// the layout sprite builds the item tree as a menu would.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Framework/input/InputState.h"
#include "Framework/menu/GenericSwitchMenuItem.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "tests/Framework/graphics/sprite/SpriteTestData.h"

namespace zor::test {

// The layouts of tests/Framework/menu/layouts/widgets.xml as the build wrote them (the
// tests run in the build folder).
inline std::shared_ptr<SpriteSet> widgetSet() {
    const std::string path = "TestLayouts/widgets/spriteset.dat";
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("the build wrote no " + path);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ByteArray data(new std::uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    return readSpriteSet(data, bytes.size(), "TestLayouts/widgets");
}

inline void registerWidgetTypes() { registerMenuItemTypes(); }

// The root of a layout placed with its centre at the origin, as the menu places it at the
// centre of its design rectangle.
class WidgetTree {
public:
    // Over the written widget layouts, or over a set described in place.
    explicit WidgetTree(const std::string& layout) : WidgetTree(layout, widgetSet(), nullptr) {}
    WidgetTree(const std::string& layout, const char* set, SystemComponents* game = nullptr)
        : WidgetTree(layout, spriteSetFromXml(set), game) {}
    WidgetTree(const std::string& layout, std::shared_ptr<SpriteSet> set, SystemComponents* game)
        : trees(std::move(set)) {
        registerWidgetTypes();
        context.gameContext = game;
        context.spriteManager = &trees.manager;
        context.layoutSprite = trees.make(layout);
        context.layoutSprite->update(0.0f, false);
        root = std::make_shared<GenericSwitchMenuItem>(&context, std::string(), &noParameters);
        root->setRect(Design);
        root->setContentRect(Design);
        update();
    }

    // Design space 640 x 360 centred on the origin.
    static constexpr fpRect Design{-320.0f, -180.0f, 640.0f, 360.0f};

    void update(float step = 0.0f) {
        UpdateRecord record;
        record.stepLength = step;
        context.layoutSprite->update(step, false);
        root->update(record);
        context.layoutSprite->update(0.0f, false);
    }
    template <class Item>
    Item& item(const std::string& name) {
        Item* found = root->findItemOf<Item>(name);
        if (!found) throw std::runtime_error("no item " + name);
        return *found;
    }

    TestTrees trees;
    MenuItemContext context;
    NameParameters noParameters;
    std::shared_ptr<GenericSwitchMenuItem> root;
};

// One update step of pointer input, as the platform adapter reports it.
struct PointerStep {
    enum Kind { Press, Move, Release, Nothing } kind;
    fpVector2 position;
};

inline void feed(InputState& input, const PointerStep& step) {
    const std::vector<fpVector2> at{step.position};
    if (step.kind == PointerStep::Press) input.pointerPressed(at);
    if (step.kind == PointerStep::Move) input.pointerMoved(at);
    if (step.kind == PointerStep::Release) input.pointerReleased(at);
}

} // namespace zor::test
