/*
 * Builds an embedded menu from a named layout sprite and a GenericSwitchMenuItem root that share
 * one item context. The layout is kept pinned to the area's top-left corner. The host's update and
 * render calls drive the root and then the child surfaces.
 */
#include "Framework/menu/AbstractInlinedMenu.h"

#include "Framework/menu/MenuSprites.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/system/surface/UpdateRecord.h"

namespace zor {

AbstractInlinedMenu::AbstractInlinedMenu(ISpriteManager& spriteManager, SystemComponents& gameContext,
                                         const std::string& layoutName)
    : AbstractSurface(iRect(0, 0, 0, 0)), m_gameContext(&gameContext), m_spriteManager(&spriteManager) {
    SpritePtr layout = createMenuLayout(spriteManager, layoutName);
    m_itemContext = {&gameContext, &spriteManager, layout};
    placeLayout();
    // A zero-length step settles the layout at its placed position before the root item is built
    // over it.
    layout->update(0.0f, false);
    m_root = std::make_shared<GenericSwitchMenuItem>(&m_itemContext, std::string(), &m_rootNameParameters);
    m_root->setState(StateInactive);
}

// Teardown runs in reverse dependence. The connections go first, so no handler reaches the menu.
// The root item goes next, and the layout sprite held by the item context goes last.
AbstractInlinedMenu::~AbstractInlinedMenu() {
    m_connections.clear();
    m_root.reset();
    m_itemContext.layoutSprite.reset();
}

void AbstractInlinedMenu::placeLayout() {
    m_itemContext.layoutSprite->setPosition(static_cast<float>(m_area.x), static_cast<float>(m_area.y));
}

bool AbstractInlinedMenu::handleInput(InputState& input) {
    if (m_root->handleInput(input)) return true;
    return AbstractSurface::handleInput(input);
}

void AbstractInlinedMenu::update(const UpdateRecord& record) {
    UpdateRecord own = record;
    if (own.fading) own.stepLength = 0.0f;
    // The area may have moved since the last call, so the layout is placed again before each step
    // and each draw.
    placeLayout();
    m_itemContext.layoutSprite->update(own.stepLength, false);
    m_root->update(own);
    for (const auto& child : m_children) child->update(own);
}

void AbstractInlinedMenu::render() {
    placeLayout();
    m_itemContext.layoutSprite->update(0.0f, false);
    // The root draws the layout tree, then the items' draw hooks (the label texts).
    m_root->draw();
    for (const auto& child : m_children) child->render();
}

} // namespace zor
