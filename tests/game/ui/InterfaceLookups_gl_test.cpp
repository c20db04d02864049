// Every name the in-game interface looks up in its sprite sets, taken out of its set one
// at a time: each sprite the screens ask a set for, and each node of what they were given
// (a layout item goes with its node). With each name gone every screen is opened, driven
// by keys and drawn: a missing name is a warning naming the set and the name, never a
// crash (the ASan build tells the faults a plain build survives by luck).

#include <memory>
#include <string>
#include <vector>

#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/input/InputState.h"
#include "Framework/input/KeyNames.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/ingame/IngameInterface.h"
#include "game/ui/ingame/InventorySlotMenuItem.h"
#include "game/ui/ingame/PauseUI.h"
#include "game/world/World.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"
#include "tests/game/ui/ThinnedSprites.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

class InterfaceLookups : public test::IngameInterfaceFixture {
protected:
    void SetUp() override {
        IngameInterfaceFixture::SetUp();
        // The inventory's slots, as the program registers them; put back as found.
        MenuItemFactoryRegistry& items = MenuItemFactoryRegistry::instance();
        if (const MenuItemFactory* found = items.find(SlotType)) previousSlots = *found;
        items.addType<InventorySlotMenuItem>(SlotType);
        // The game's own interface records: the screens here are the test's alone, so a
        // set can be replaced under them between two tours.
        start(false, "shalebury", false);
        graphics = std::make_shared<IngameGraphics>(components());
        graphics->loadTileAtlas();
        // Rich enough to be asked before each purchase.
        world().progress.cash = 100000;
        world().spawnDestination({400.0f, 300.0f});
        world().spawnDestination({40000.0f, 300.0f});
        for (const char* binding : {"menu_accept:Key.Return", "menu_cancel:Key.Escape", "menu_left:Key.Left",
                                    "menu_right:Key.Right", "menu_up:Key.Up", "menu_down:Key.Down",
                                    "menu_skip:Key.Tab", "inventory:Key.I"}) {
            const std::string text(binding);
            input.bind(text.substr(0, text.find(':')), text.substr(text.find(':') + 1));
        }
    }
    void TearDown() override {
        graphics.reset();
        IngameInterfaceFixture::TearDown();
        MenuItemFactoryRegistry& items = MenuItemFactoryRegistry::instance();
        if (previousSlots)
            items.add(SlotType, previousSlots);
        else
            items.remove(SlotType);
    }

    SystemComponents& components() { return *harness->components(); }

    // The set of the folder, thinned, in the registry's place.
    test::ThinnedSprites& thin(const std::string& folder) {
        auto thinned = std::make_shared<test::ThinnedSprites>(folder);
        components().spriteManagers->put(folder, thinned);
        return *thinned;
    }

    // Steps of a fifteenth of a second (each state animation passes in a few of them),
    // then one frame drawn: drawing is what takes the time. The frame starts as the main
    // loop starts one, so the vertex buffers of the frames before go back to the pool;
    // without, every draw of the hundreds of tours took new ones (8.7 GB).
    static void frames(IngameInterface& face, int count) {
        UpdateRecord record;
        record.stepLength = 1.0f / 15.0f;
        for (int i = 0; i < count; ++i) face.update(record);
        VertexBufferPool::nextFrame();
        face.draw();
    }
    // The key for one step, then steps without drawing.
    void press(IngameInterface& face, const char* key, int stepsAfter = 4) {
        input.setKeyPressed(*findKeyCode(key), true);
        face.handleInput(input);
        input.setKeyPressed(*findKeyCode(key), false);
        input.update(0.0f);
        UpdateRecord record;
        record.stepLength = 1.0f / 15.0f;
        for (int i = 0; i < stepsAfter; ++i) face.update(record);
    }

    // A fresh interface over the registry's sets, every screen opened, driven and drawn.
    void tour() {
        IngameInterface face(graphics.get(), &components(), world());
        face.createRenderResources();
        frames(face, 2);
        face.setStatusBar(StatusBar::Health, 6.0f, 8.0f);
        face.setStatusBar(StatusBar::Health, 2.0f, 8.0f);
        face.setStatusBar(StatusBar::Water, 3.0f, 5.0f);
        face.setStatusBar(StatusBar::Light, 1.0f, 5.0f);
        face.flashStatusBar(StatusBar::Water);
        face.setStatusBarGlow(StatusBar::Light, 3, PackedColor::fromChannels(255, 0, 0, 255));
        face.showIndicator("activate", "");
        face.setMapToolInfo(1, 2.0f);
        face.addMapTierDepth(12.0f);
        face.showInventoryPanel(1.0f);
        frames(face, 6);
        press(face, "Key.I");
        press(face, "Key.Right");
        frames(face, 0);
        press(face, "Key.Escape");

        face.showBanner("banner_quest", "found_secret_header", "found_secret", 1.0f);
        face.showBanner("banner_upgrade", "banner_shop_unlocked", "wenna_supplies", 1.0f);
        face.showExpBanner();
        face.setExpBannerProgress(120.0f, 0.5f, 2, 300);
        face.setExpBannerPulse(1.0f);
        face.spawnScreenEffect("level_up", -1, face.getWidgetPosition("treasure"));
        face.showSavedGameNotice();
        face.showSaveProblem("a test's save problem");
        face.showSaveLost();
        frames(face, 10);
        face.setExpBannerMaxLevel();
        face.hideExpBanner();
        face.showGameOverBanner("ui_game_over");
        frames(face, 10);
        face.clearBanners();

        // The pause menu, each of its buttons: the options with each of their items and
        // the languages, and both questions (answered no).
        face.openPause();
        frames(face, 6);
        for (int button = 0; button < PauseUI::ButtonCount - 1; ++button) {
            if (face.pauseScreen()) face.pauseScreen()->select(button);
            press(face, "Key.Return", 6);
            frames(face, 0);
            for (int item = 0; button == 0 && item < 8; ++item) {
                press(face, "Key.Down", 1);
                press(face, "Key.Return", 4);
                press(face, "Key.Right", 1);
                frames(face, 0);
            }
            press(face, "Key.Escape", 6);
            press(face, "Key.Escape", 6);
        }
        if (face.pauseScreen()) face.pauseScreen()->close();
        frames(face, 10);

        // A conversation, then a shop of two pages and its purchase question.
        face.startConversation("wenna_chat");
        for (int i = 0; i < 8; ++i) {
            press(face, "Key.Return", 4);
            frames(face, 0);
        }
        frames(face, 10);
        face.openShop("wenna_supplies");
        frames(face, 10);
        press(face, "Key.Down");
        press(face, "Key.Return", 6);
        frames(face, 0);
        press(face, "Key.Escape", 6);
        press(face, "Key.Escape", 15);

        face.showGameOver(50);
        frames(face, 20);
        press(face, "Key.Return", 20);
    }

    // Takes each name of the set out in turn and tours the interface.
    void tourWithout(const std::string& folder) {
        test::tourWithoutEachName(thin(folder), folder, [this] { tour(); });
        EXPECT_LT(VertexBufferPool::stats().memory, 64u << 20) << "the tours' frames reuse their vertex buffers";
    }

    static constexpr const char* SlotType = "inventoryslot";
    MenuItemFactory previousSlots;
    std::shared_ptr<IngameGraphics> graphics;
    InputState input;
};

TEST_F(InterfaceLookups, EachNameOfTheInterfaceSetMissingIsAWarning) { tourWithout("Sprites/ui"); }

// Button prompts look their icons up in "Sprites/buttons" too, but an icon is optional
// there: a bound key without one shows its name on a key cap.
TEST_F(InterfaceLookups, EachPortraitMissingIsAWarning) { tourWithout("Sprites/portraits"); }

} // namespace
} // namespace zor
