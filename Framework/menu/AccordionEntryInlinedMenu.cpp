/*
 * Wraps an inlined menu as one entry of an accordion, passing input, area, update and render
 * straight through to that menu. Before each update, the menu's layout sprite takes the world
 * colour of the owning accordion's node. Selecting the entry switches the menu's root state, then
 * fires activated or deactivated with the menu.
 */
#include "Framework/menu/AccordionEntryInlinedMenu.h"

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AccordionMenuItem.h"

namespace zor {

AccordionEntryInlinedMenu::AccordionEntryInlinedMenu(std::unique_ptr<AbstractInlinedMenu> menu)
    : m_menu(std::move(menu)) {}

AccordionEntryInlinedMenu::~AccordionEntryInlinedMenu() {
    // Listeners are dropped before m_menu is destroyed, so none is called with a dying menu.
    activated.disconnectAll();
    deactivated.disconnectAll();
}

bool AccordionEntryInlinedMenu::handleInput(InputState& input) { return m_menu->handleInput(input); }

void AccordionEntryInlinedMenu::setArea(const iRect& area) {
    m_area = area;
    m_menu->setArea(area);
}

void AccordionEntryInlinedMenu::update(const UpdateRecord& record) {
    if (owner && owner->node()) {
        // Copied every update, so fades and tints of the accordion node reach the inlined menu in
        // the same frame.
        const float* colour = owner->node()->worldColor();
        m_menu->layoutSprite().setColor(colour[0], colour[1], colour[2], colour[3]);
    }
    m_menu->update(record);
}

void AccordionEntryInlinedMenu::render() { m_menu->render(); }

void AccordionEntryInlinedMenu::setActive(bool active) {
    m_menu->root().setState(active ? AbstractInlinedMenu::StateActive : AbstractInlinedMenu::StateInactive);
    (active ? activated : deactivated).fire(m_menu.get());
}

float AccordionEntryInlinedMenu::getHeight() const { return static_cast<float>(m_menu->area().h); }

} // namespace zor
