/*
 * Keeps one process-wide table from layout type names to factories that build menu items, and
 * fills it with the engine's six built-in kinds. The table is made on the first call to
 * instance(), and registerMenuItemTypes must run before find can return any of those kinds.
 */
#include "Framework/menu/MenuItemFactoryRegistry.h"

#include "Framework/menu/AccordionMenuItem.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/CheckboxMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/LayoutMenuItem.h"
#include "Framework/menu/SliderMenuItem.h"

namespace zor {

MenuItemFactoryRegistry& MenuItemFactoryRegistry::instance() {
    // A function-local static is built once, on the first call, and lives until the program exits.
    static MenuItemFactoryRegistry registry;
    return registry;
}

const MenuItemFactory* MenuItemFactoryRegistry::find(const std::string& type) const {
    const auto found = m_factories.find(type);
    // The pointer aims into the map and stays valid until that type is removed.
    return found == m_factories.end() ? nullptr : &found->second;
}

void registerMenuItemTypes() {
    MenuItemFactoryRegistry& registry = MenuItemFactoryRegistry::instance();
    // Each call replaces any factory already under that name, so a later registration of the same
    // name wins.
    registry.addType<AccordionMenuItem>("accordion");
    registry.addType<ButtonMenuItem>("button");
    registry.addType<CheckboxMenuItem>("checkbox");
    registry.addType<LabelMenuItem>("label");
    registry.addType<LayoutMenuItem>("layout");
    registry.addType<SliderMenuItem>("slider");
}

} // namespace zor
