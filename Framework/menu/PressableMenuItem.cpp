/*
 * Implements the pointer handling shared by pressable menu items. handleInput reads the pointer
 * once per step, keeps the active flag while the item is held, and calls the subclass's click when
 * a release lands inside the hit area. Each change of active is followed by updateFrame, so the
 * node's frame follows the state. pointerMovedOnto lets screens follow the mouse, and playSound
 * and showFrame serve subclasses.
 */
#include "Framework/menu/PressableMenuItem.h"

#include "Framework/audio/AudioHandler.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/menu/MenuPointer.h"

namespace zor {

PressableMenuItem::PressableMenuItem(MenuItemContext* context, const std::string& name,
                                     const NameParameters* nameParameters, AbstractMenuItem* parent)
    : AbstractMenuItem(parent, name, context, nameParameters), sound(menu::CueOk) {}

bool PressableMenuItem::handleInput(InputState& input) {
    if (disabled || !visible()) return false;
    const Polygon* area = hitArea().get();
    // Without a hit area nothing can be pressed, but an item already held keeps claiming the
    // input.
    if (!area) return active;
    const MenuPointer pointer = MenuPointer::read(input);
    // A held item clicks at its release position; an item that was not held clicks only on a tap,
    // at the tap position.
    if (pointer.released && (active || pointer.tapped)) {
        const fpVector2 point = active ? pointer.releasePosition : pointer.tapPosition;
        // Cleared before the hit test, so a release outside the area still ends the hold and
        // restores the frame.
        active = false;
        updateFrame();
        if (area->contains(point)) {
            click(point);
            return true;
        }
    }
    // An item already held only stays here while the pointer is over it; dragged off, it still
    // reaches the final return, which reports it as held.
    if (pointer.held && (active || pointer.wentDown) && area->contains(pointer.position)) {
        active = true;
        updateFrame();
        return true;
    }
    return active;
}

bool PressableMenuItem::pointerMovedOnto(const InputState& input) const {
    const InputState::PointerHover& hover = input.pointerHover();
    if (!hover.moved || disabled || !visible()) return false;
    const Polygon* area = hitArea().get();
    return area && area->contains(hover.position);
}

void PressableMenuItem::playSound() const {
    if (!sound.empty() && AudioHandler::exists()) AudioHandler::instance().playCue(sound, 0, 0.0f, 1.0f, 1.0f);
}

void PressableMenuItem::showFrame(const char* frame) {
    if (node()) node()->setFrameByName(frame);
}

} // namespace zor
