/*
 * Builds a tree of menu items from the switch's layout sprite, plays named states as sprite
 * animations and reports their start and end, and draws the tree's draw hooks in order. Building
 * happens once, in the constructor, and fills m_items and m_firstByName, which the lookup, drawing
 * and text-refresh methods all read. setState and update share m_stateName and m_lastFrame to
 * detect the one frame on which a state's animation ends. Each event fire is guarded by a deletion
 * witness, because a listener may destroy the switch.
 */
#include "Framework/menu/GenericSwitchMenuItem.h"

#include <algorithm>

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/menu/RefreshableText.h"

namespace zor {
namespace {

// Reused by every draw (main thread only).
std::vector<MenuItemDrawHook*>& scratchHooks() {
    // Each draw appends after the entries already present and truncates back to them, so a hook
    // that draws another switch shares the same buffer.
    static std::vector<MenuItemDrawHook*> hooks;
    return hooks;
}

} // namespace

GenericSwitchMenuItem::GenericSwitchMenuItem(MenuItemContext* context, const std::string& name,
                                             const NameParameters* nameParameters)
    : AbstractMenuItem(nullptr, name, context, nameParameters) {
    // The root has no parent, and the whole tree exists as soon as construction ends.
    buildChildren(*this);
}

void GenericSwitchMenuItem::buildChildren(AbstractMenuItem& item) {
    Sprite* node = item.node();
    if (!node) return;
    const MenuItemFactoryRegistry& registry = MenuItemFactoryRegistry::instance();
    for (int i = 0; i < node->childCount(); ++i) {
        Sprite& childNode = node->child(i);
        const std::string& childName = childNode.name();
        const MenuItemFactory* factory = registry.find(menuItemType(childName));
        // A node with no factory, or whose factory returns null, is skipped together with its
        // whole subtree.
        if (!factory) continue;
        std::shared_ptr<AbstractMenuItem> child = (*factory)(&context(), childName, &childNode.getNameParameters(), &item);
        if (!child) continue;
        m_items.push_back(child.get());
        // emplace keeps an existing entry, so the first item built under a name wins.
        m_firstByName.emplace(childName, child.get());
        const std::size_t parameters = childName.find("__");
        // Also registered under the part before the first "__", so "label_question__medium__n" is
        // found as "label_question".
        if (parameters != std::string::npos) m_firstByName.emplace(childName.substr(0, parameters), child.get());
        item.addChild(child);
        buildChildren(*child);
    }
}

AbstractMenuItem* GenericSwitchMenuItem::findItem(const std::string& name) const {
    const auto found = m_firstByName.find(name);
    return found == m_firstByName.end() ? nullptr : found->second;
}

void GenericSwitchMenuItem::setState(const std::string& name) {
    const DeletionWatch::Witness alive = m_deletionWatch.witness();
    // The old state is reported as interrupted first, even on the very first call, when
    // m_stateName is still empty.
    stateEnded.fire(m_stateName, true);
    if (alive.deleted()) return;
    m_stateName = name;
    bool animated = false;
    if (Sprite* own = node()) {
        own->setEnabled(true);
        const int first = own->getAnimationFirstFrame(name);
        if (first >= 0) {
            own->playFromFrame(static_cast<std::uint32_t>(first), true);
            // One below the first frame, so the next update sees a frame change and rebinds, and
            // the end check below, which needs m_lastFrame < last, stays armed.
            m_lastFrame = first - 1;
            animated = true;
        }
    }
    stateStarted.fire(name);
    if (!animated && !alive.deleted()) stateEnded.fire(name, false);
}

void GenericSwitchMenuItem::update(const UpdateRecord& record) {
    Sprite* own = node();
    if (!own) return;
    const int last = own->getAnimationLastFrame(m_stateName);
    // Fires once for each state: after the report, m_lastFrame equals last, so the condition stays
    // false until setState resets it. For frames 10 to 20, the end fires when the frame first
    // reaches 20 or more.
    if (last >= 0 && static_cast<int>(own->currentFrame()) >= last && m_lastFrame < last) {
        // Pins the node to the state's last frame so that an overshoot does not show frames of the
        // next state.
        own->setFrame(static_cast<std::uint32_t>(last));
        own->update(0.0f, false);
        const DeletionWatch::Witness alive = m_deletionWatch.witness();
        stateEnded.fire(m_stateName, false);
        if (alive.deleted()) return;
    }
    const int frame = static_cast<int>(own->currentFrame());
    if (frame != m_lastFrame) {
        m_lastFrame = frame;
        rebindNodes();
    }
    AbstractMenuItem::update(record);
}

void GenericSwitchMenuItem::draw() {
    AbstractMenuItem::draw();
    std::vector<MenuItemDrawHook*>& hooks = scratchHooks();
    const std::size_t start = hooks.size();
    // Only the tree's descendants contribute hooks, since m_items never holds the switch itself.
    for (AbstractMenuItem* item : m_items) {
        for (MenuItemDrawHook& hook : item->drawHooks()) {
            // An empty hook would throw in the middle of a render.
            if (hook.draw) hooks.push_back(&hook);
        }
    }
    std::sort(hooks.begin() + static_cast<std::ptrdiff_t>(start), hooks.end(),
              [](const MenuItemDrawHook* a, const MenuItemDrawHook* b) {
                  // Ties fall back to hook address, which gives the strict total order that sort
                  // needs.
                  return a->order != b->order ? a->order < b->order : std::less<>()(a, b);
              });
    // Indexing rather than iterators keeps the loop valid if a nested draw appends and the vector
    // reallocates.
    for (std::size_t i = start; i < hooks.size(); ++i) hooks[i]->draw();
    hooks.resize(start);
}

void GenericSwitchMenuItem::refreshTexts() {
    for (AbstractMenuItem* item : m_items) {
        // Only items that implement RefreshableText are refreshed; the rest are passed over.
        if (auto* text = dynamic_cast<RefreshableText*>(item)) text->refreshText();
    }
}

} // namespace zor
