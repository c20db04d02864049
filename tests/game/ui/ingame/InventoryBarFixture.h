/*
 * Builds an InventoryMapUI over the world that the WorldMapFixture base supplies. The slot and
 * indicator item types are registered before the screen exists, so its layout can create them.
 * Tests drive the screen through step, press and hold, change the pouch with fill, and read
 * results back with text and nodeX.
 */
#pragma once
// The inventory bar over a small level with a player, a pouch of four slots and the keys
// of the bar bound; a step runs the screen one update.

#include <memory>
#include <string>
#include <vector>

#include "Framework/input/KeyNames.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/presentation/IngameGraphics.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/ingame/InventorySlotMenuItem.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "tests/game/ui/ingame/WorldMapFixture.h"

namespace zor::test {

class InventoryBar : public WorldMapFixture {
protected:
    InventoryBar() {
        // As the game's start-up registers them.
        MenuItemFactoryRegistry::instance().addType<InventorySlotMenuItem>("inventoryslot");
        MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
        for (const char* name : {"inventory:Key.I", "menu_left:Key.Left", "menu_right:Key.Right", "discard:Key.X",
                                 "pause:Key.P"}) {
            const std::string binding(name);
            // Each entry is action:key; the text before the first colon names the action and the
            // rest names the key, so "menu_left:Key.Left" binds menu_left to Key.Left.
            input.bind(binding.substr(0, binding.find(':')), binding.substr(binding.find(':') + 1));
        }
        makeLevel(40, 60, true);
        centrePlayerAt({100.0f, 100.0f});
        // Set before the screen is built, so its first step already sees a pouch of four.
        world.progress.inventory.capacity = 4;
        screen = std::make_unique<InventoryMapUI>(*ui, *components, graphics, world, messages);
        step();
    }
    void step(float seconds = 1.0f / 60.0f) { run(*screen, seconds); }
    bool press(const char* key) {
        // Hands the key press to the screen's handleInput and returns whether the screen took it.
        return InterfaceFixture::press(key, [this](InputState& in) { return screen->handleInput(in); });
    }
    void hold(const char* key, bool down) {
        input.setKeyHeld(*findKeyCode(key), down);
    }
    void fill(std::size_t index, const std::string& item, std::int32_t count) {
        std::vector<InventorySlot>& slots = world.progress.inventory.slots;
        // Grows the slot list when the index lies past its end; any slots added in between stay
        // default-constructed.
        if (slots.size() <= index) slots.resize(index + 1);
        slots[index] = {item, count};
    }
    std::string text(const char* label) const {
        const auto* item = screen->root().findItemOf<LabelMenuItem>(label);
        // Returns an empty string when no label has that name or the label has no text mesh yet.
        return item && item->textMesh() ? item->textMesh()->text : std::string();
    }
    float nodeX(AbstractMenuItem* item) const { return item->node()->localState().x; }

    IngameGraphics graphics{*components};
    ScreenMessages messages{*components, [] { return nullptr; }};
    std::unique_ptr<InventoryMapUI> screen;
};

} // namespace zor::test
