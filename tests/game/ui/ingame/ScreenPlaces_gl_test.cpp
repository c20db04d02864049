// Where the shipped screens draw, each alone over an empty frame: the rectangle of the
// pixels it covers, or the layout's own places. What a player must read shown at one time
// must not overlap, nor stand out of its panel.

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/input/InputConfig.h"
#include "Framework/menu/AccordionMenuItem.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/presentation/IngameGraphics.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/FightStatusUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/ingame/PauseUI.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/ui/ingame/TalkBoxPrompts.h"
#include "game/ui/ingame/TalkUI.h"
#include "game/ui/ingame/UpperTalkUI.h"
#include "game/ui/shop/BuyUI.h"
#include "game/ui/widgets/Indicator.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/widgets/KeyTextures.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/ScreenDrawingFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

// The drawn pixels' bounds in view pixels, y down; empty when nothing shows.
struct Covered {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    bool overlaps(const Covered& other) const {
        return !empty() && !other.empty() && left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Covered& c) {
    return out << "(" << c.left << ", " << c.top << ") to (" << c.right << ", " << c.bottom << ")";
}

class ScreenPlaces : public test::ScreenDrawing {
protected:
    // The key caps' images, loaded as the program loads them, for as long as it lives; its end
    // lets them go again.
    struct KeyImagesHeld {
        KeyImagesHeld() {
            if (!SystemEvents::exists()) new SystemEvents();
            loadKeyTextures();
            pumpRenderQueue();
        }
        KeyImagesHeld(const KeyImagesHeld&) = delete;
        KeyImagesHeld& operator=(const KeyImagesHeld&) = delete;
        ~KeyImagesHeld() { SystemEvents::instance().shutdown.fire(); }
    };
    ScreenPlaces() {
        world.level = std::make_shared<Level>();
        world.spawnPlayer();
    }
    // Runs the screen for a second: its intro is over.
    static void settle(AbstractMenu& screen, const std::function<void()>& everyStep = {}) {
        UpdateRecord record;
        record.stepLength = 1.0f / 30.0f;
        for (int i = 0; i < 30; ++i) {
            if (everyStep) everyStep();
            screen.update(record);
        }
    }
    // A node's bounds in view pixels.
    static fpRect boundsOf(const AbstractMenu& screen, const char* node) {
        const Sprite* found = screen.layoutSprite().findDescendant(node);
        return found ? found->computeBounds() : fpRect();
    }

    // Settles the screen, then draws it alone: which pixels it covers, row by row, y down.
    std::vector<bool> drawnBy(AbstractMenu& screen, const std::function<void()>& everyStep = {}) {
        settle(screen, everyStep);
        clearToColor(PackedColor(0));
        components->quadBatch->setScreenProjection();
        screen.render();
        const std::vector<test::Pixel> pixels = readPixels(target, 0, 0, 640, 360);
        std::vector<bool> drawn(640 * 360, false);
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) drawn[std::size_t(y * 640 + x)] = pixels[std::size_t((359 - y) * 640 + x)].a >= 40;
        return drawn;
    }
    Covered coveredBy(AbstractMenu& screen, const std::function<void()>& everyStep = {}) {
        const std::vector<bool> drawn = drawnBy(screen, everyStep);
        Covered covered{640, 360, -1, -1};
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) {
                if (!drawn[std::size_t(y * 640 + x)]) continue;
                covered.left = std::min(covered.left, x), covered.right = std::max(covered.right, x);
                covered.top = std::min(covered.top, y), covered.bottom = std::max(covered.bottom, y);
            }
        return covered.right < 0 ? Covered{} : covered;
    }

    // The program's bindings of the actions, as the default controls give them, each key once:
    // the prompts read them.
    static void bindAsTheDefaultControls(const std::vector<std::string>& actions) {
        ConfigFile controls(InputConfigFiles::DefaultControls);
        controls.loadDefault(InputConfigFiles::DefaultControls);
        std::string action;
        std::string keys;
        for (std::size_t line = 0; line < controls.lines().size(); ++line) {
            if (!controls.getEntry(line, action, keys) ||
                std::find(actions.begin(), actions.end(), action) == actions.end())
                continue;
            std::vector<std::string> bound;
            InputState::global().getBindings(action, bound);
            std::istringstream each(keys);
            for (std::string key; std::getline(each >> std::ws, key, ',');) {
                key.erase(key.find_last_not_of(' ') + 1);
                if (std::find(bound.begin(), bound.end(), key) == bound.end()) InputState::global().bind(action, key);
            }
        }
    }

    Randomizer random{5, 6};
    World world{random};
};

TEST_F(ScreenPlaces, QuestBannersStandClearOfTheSaleTheTalkBoxTheStatusAndTheMiner) {
    StatusUI status(*ui, *components, world);
    const Covered bars = coveredBy(status, [&] {
        status.setHealth(8.0f, 8.0f);
        status.setWater(5.0f, 5.0f);
        status.setLight(6.0f, 6.0f);
    });
    UpperTalkUI talk(*ui, *components);
    talk.setSpeaker("brannoc", true, true);
    talk.setText("Mind the lamp down there. The deep keeps what it takes.\nA second line.\nAnd a third.");
    const Covered talkBox = coveredBy(talk);
    ExpBannerUI sale(*components, *ui);
    sale.setProgress(0.2f, 0.6f, 51, 51, 0, 100, 0.0f, 0.0f);
    const Covered saleBar = coveredBy(sale);
    ASSERT_FALSE(bars.empty());
    ASSERT_FALSE(talkBox.empty());
    ASSERT_FALSE(saleBar.empty());

    for (const char* layout : {"banner_quest", "banner_upgrade", "banner_shop_unlocked"}) {
        TextBannerUI banner(*components, *ui, "found_secret_header", "found_secret", layout, 100.0f);
        const Covered place = coveredBy(banner);
        ASSERT_FALSE(place.empty()) << layout;
        EXPECT_FALSE(place.overlaps(saleBar)) << layout << " " << place << " covers the sale's bar " << saleBar;
        EXPECT_FALSE(place.overlaps(talkBox)) << layout << " " << place << " covers the talk box " << talkBox;
        EXPECT_FALSE(place.overlaps(bars)) << layout << " " << place << " covers the status " << bars;
        // The camera keeps the miner about the view's middle, his feet some 20 below it,
        // and a level's top stops him higher, under the talk box's place.
        EXPECT_GT(place.top, 180 + 20) << layout << " " << place << " may cover the miner";
        // The inventory bar's counters start some 285 down.
        EXPECT_LT(place.bottom, 282) << layout << " " << place << " covers the inventory bar's counters";
    }
}

// The skip key's cap, with its label, stands over the talk box for as long as the talk is
// open, without a press first: one press of what it names leaves the talk. A talk that was
// left draws no cap.
TEST_F(ScreenPlaces, TheSkipPromptShowsOverAnOpenTalkUntilTheTalkIsLeft) {
    const std::shared_ptr<ConversationDefinition> conversation = findConversationDefinition("crake_intro");
    ASSERT_NE(conversation, nullptr);
    TalkUI talk(*ui, *components, *conversation, *conversation->sequence.front()->dialog(random), world);
    const Covered open = coveredBy(talk);
    const fpRect plate = boundsOf(talk.upper(), "label_dialog_bubble");
    ASSERT_GT(plate.h, 40.0f);
    ASSERT_FALSE(open.empty());
    EXPECT_LT(float(open.top), plate.y - 4.0f) << "nothing drawn over the talk box: " << open;
    talk.skip();
    const Covered left = coveredBy(talk);
    EXPECT_TRUE(left.empty() || float(left.top) >= plate.y - 4.0f) << "the cap stayed over a talk that was left: "
                                                                    << left;
}

// The fight's strength and field time stand at the top's middle, between the bars, over
// no pixel of them and clear of the quest banners, which come in the fight too.
TEST_F(ScreenPlaces, TheFightsStatusStandsBetweenTheBarsAndClearOfTheBanners) {
    StatusUI status(*ui, *components, world);
    const std::vector<bool> bars = drawnBy(status, [&] {
        status.setHealth(8.0f, 8.0f);
        status.setWater(5.0f, 5.0f);
        status.setLight(6.0f, 6.0f);
    });
    const ActorObject* sentinel = world.spawnActor("vault_sentinel", {440.0f, 348.0f}, {1.0f, 0.0f});
    ASSERT_NE(sentinel, nullptr);
    world.bossId = sentinel->id();
    world.bossFieldTimeLeft = 30.0f;
    FightStatusUI fight(*ui, *components, world);
    const std::vector<bool> drawn = drawnBy(fight);
    const Covered place = coveredBy(fight);
    ASSERT_FALSE(place.empty());
    std::size_t shared = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) shared += drawn[i] && bars[i] ? 1 : 0;
    EXPECT_EQ(shared, 0u) << place << " covers pixels of the status";
    // The bars' row: the strength and the field's time read at a glance up there.
    EXPECT_LT(place.bottom, 40) << place;
    for (const char* layout : {"banner_quest", "banner_upgrade"}) {
        TextBannerUI banner(*components, *ui, "found_secret_header", "found_secret", layout, 100.0f);
        const Covered bannerPlace = coveredBy(banner);
        EXPECT_FALSE(place.overlaps(bannerPlace)) << layout << " " << bannerPlace << " covers the fight's status " << place;
    }
}

TEST_F(ScreenPlaces, TheSkipPromptStandsAboveTheTalkBoxAndTheShopBetweenItAndTheInventoryBar) {
    const std::shared_ptr<ConversationDefinition> conversation = findConversationDefinition("brannoc_greeting");
    ASSERT_NE(conversation, nullptr);
    TalkUI talk(*ui, *components, *conversation, *conversation->sequence.front()->dialog(random), world);
    settle(talk);
    const fpRect plate = boundsOf(talk.upper(), "label_dialog_bubble");
    ASSERT_GT(plate.h, 40.0f);
    // The talk's prompt where the talk puts it, with the shipped key on its cap in its
    // frame; the shutdown lets the frame's images go again.
    const KeyImagesHeld keyImages;
    InputState input;
    input.bind("menu_skip", "Key.Escape");
    Indicator prompt(components.get(), "menu_skip", talk.skipPrompt().label(), talk.skipPrompt().alignment(), input);
    prompt.x = talk.skipPrompt().x;
    prompt.y = talk.skipPrompt().y;
    const fpRect keys = prompt.iconBounds();
    ASSERT_GT(keys.h, 0.0f) << "the skip key has a cap";
    EXPECT_LE(keys.bottom() + 2.0f, plate.y) << "the key cap clears the talk box's top border";
    EXPECT_GE(prompt.labelTopLeft().y, 0.0f) << "the label above it stays on the screen";
    clearToColor(PackedColor(0));
    components->quadBatch->setScreenProjection();
    talk.upper().render();
    components->quadBatch->begin();
    prompt.draw(*components->quadBatch);
    components->quadBatch->flush(0);
    saveScreenshot("talk_skip_prompt.png");

    IngameGraphics graphics{*components};
    ScreenMessages messages{*components, [] { return nullptr; }};
    InventoryMapUI inventory(*ui, *components, graphics, world, messages);
    settle(inventory);
    const fpRect bar = boundsOf(inventory, "plate");
    ASSERT_GT(bar.h, 20.0f);
    world.progress.cash = 250;
    const std::unique_ptr<BuyUI> shop = BuyUI::open("wenna_supplies", world, *components, *ui, messages);
    ASSERT_NE(shop, nullptr);
    settle(*shop);
    const fpRect panel = boundsOf(*shop, "slate");
    ASSERT_GT(panel.h, 100.0f);
    EXPECT_GE(panel.y, plate.bottom() - 2.0f) << "the shop under the talk box";
    EXPECT_LT(panel.bottom(), bar.y) << panel.bottom() << " " << bar.y << ": the shop above the inventory bar's plate: its slots and their worth show";
    ASSERT_FALSE(shop->pageDots().empty());
    for (const SpritePtr& dot : shop->pageDots()) {
        EXPECT_GT(dot->localState().y, panel.y);
        EXPECT_LT(dot->localState().y, panel.bottom()) << "the page dots inside the panel";
    }
}

// The shop shows the keys that buy and that leave it over its talk box, each label over its
// keys as the default controls bind them, in both languages: the caps clear the box's top
// border and the labels the view's top, and no part of them stands over the status display
// in either top corner (the German rows side by side, labels beside the keys, reached over
// both). While the question before a purchase asks, its own keys stand alone.
TEST_F(ScreenPlaces, TheShopsKeysStandOverItsTalkBoxClearOfTheStatusInBothLanguages) {
    const KeyImagesHeld keyImages;
    bindAsTheDefaultControls({"menu_accept", "menu_cancel"});
    StatusUI status(*ui, *components, world);
    const std::vector<bool> bars = drawnBy(status, [&] {
        status.setHealth(8.0f, 8.0f);
        status.setWater(5.0f, 5.0f);
        status.setLight(6.0f, 6.0f);
    });
    IngameGraphics graphics{*components};
    ScreenMessages messages{*components, [] { return nullptr; }};
    world.progress.cash = 250;
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization->setLanguage(language));
        const std::unique_ptr<BuyUI> shop = BuyUI::open("wenna_supplies", world, *components, *ui, messages);
        ASSERT_NE(shop, nullptr);
        settle(*shop);
        const fpRect plate = boundsOf(shop->talkBox(), "label_dialog_bubble");
        ASSERT_GT(plate.h, 40.0f);
        const auto check = [&](const Indicator& prompt, const std::string& line, const char* firstKey) {
            SCOPED_TRACE(line);
            EXPECT_EQ(prompt.label(), localLine(line));
            EXPECT_EQ(prompt.rowText().rfind(firstKey, 0), 0u) << prompt.rowText();
            const fpRect keys = prompt.iconBounds();
            const fpVector2 at = prompt.labelTopLeft();
            ASSERT_TRUE(prompt.labelMesh());
            const fpRect label(at.x, at.y, prompt.labelMesh()->bounds.w, prompt.labelMesh()->bounds.h);
            EXPECT_LE(keys.bottom(), plate.y) << "the caps clear the talk box's top border";
            EXPECT_GE(label.y, 0.0f) << "the label stays on the screen";
            EXPECT_LE(label.bottom(), keys.y + 1.0f) << "the label over the keys";
            for (const fpRect& part : {keys, label})
                for (int y = std::max(0, int(part.y)); y < std::min(360, int(part.bottom())); ++y)
                    for (int x = std::max(0, int(part.x)); x < std::min(640, int(part.right())); ++x)
                        ASSERT_FALSE(bars[std::size_t(y * 640 + x)]) << "over the status at " << x << ", " << y;
        };
        check(shop->prompts().first(), "shop_buy", language == std::string("en") ? "Return" : "Eingabe");
        check(shop->prompts().second(), "menu_back", language == std::string("en") ? "Escape" : "Esc");
        // Drawn with the shop, and gone while its question asks.
        const auto capsDrawn = [&](const std::string& screenshot) {
            clearToColor(PackedColor(0));
            components->quadBatch->setScreenProjection();
            shop->render();
            if (!screenshot.empty()) saveScreenshot(screenshot);
            const std::vector<test::Pixel> pixels = readPixels(target, 0, 0, 640, 360);
            const fpRect keys = shop->prompts().first().iconBounds();
            int drawn = 0;
            for (int y = int(keys.y); y < int(keys.bottom()); ++y)
                for (int x = int(keys.x); x < int(keys.right()); ++x) drawn += pixels[std::size_t((359 - y) * 640 + x)].a >= 40;
            return drawn;
        };
        EXPECT_GT(capsDrawn(std::string("shop_keys_") + language + ".png"), 200) << "no caps drawn";
        shop->accordion().select(2);  // the ladders: bandages are refused to the healthy
        shop->tryBuy();
        ASSERT_NE(shop->confirmation(), nullptr) << "no question asked";
        settle(*shop);
        EXPECT_EQ(capsDrawn(""), 0) << "caps drawn over the question";
    }
}

// The owned abilities' rows stand whole inside the pause menu's slate, each key on its cap in
// its frame as the default controls bind it, in both languages: the badge, then the name
// clear of it, then the keys. The run's two keys stood out of the slate's right edge, some
// 60 units in German ("Umschalt rechts / Umschalt links"), and the jumps' long German names
// ran under their badges. The steam jump names both keys held for it, Down and Space. The menus are drawn at one scale of the 640 x 360 view in every
// window, so one size stands for all.
TEST_F(ScreenPlaces, EachAbilityOfThePauseMenuStandsInsideItsSlateInBothLanguages) {
    MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
    const KeyImagesHeld keyImages;
    bindAsTheDefaultControls({"run", "jump", "move_down"});
    for (const char* item : {"enable_run", "enable_charge_jump", "enable_jump_double"})
        world.progress.items.counts[item] = 1;
    // The slate's gilt frame is part of its image.
    constexpr float Frame = 4.0f;
    const auto inside = [](const fpRect& part, const fpRect& room) {
        return part.x >= room.x && part.right() <= room.right() && part.y >= room.y && part.bottom() <= room.bottom();
    };
    const auto text = [](const fpRect& r) { return ::testing::PrintToString(std::vector<float>{r.x, r.y, r.w, r.h}); };
    for (const char* language : {"en", "de"}) {
        ASSERT_TRUE(localization->setLanguage(language));
        PauseUI pause(*components, *ui, world);
        pause.open();
        settle(pause);
        clearToColor(PackedColor(0));
        components->quadBatch->setScreenProjection();
        pause.render();
        saveScreenshot(std::string("pause_abilities_") + language + ".png");
        const fpRect slate = boundsOf(pause, "slate");
        const fpRect room(slate.x + Frame, slate.y + Frame, slate.w - 2.0f * Frame, slate.h - 2.0f * Frame);
        ASSERT_GT(room.w, 0.0f);
        // The rows so far, one box round each; the caption over them is the first.
        std::vector<fpRect> above{boundsOf(pause, "label_abilities__ingame__c__ui_abilities")};
        for (const char* row : {"indicator_run", "indicator_chargejump", "indicator_staticdash"}) {
            SCOPED_TRACE(std::string(row) + " " + language);
            Sprite* rowNode = pause.layoutSprite().findDescendant(row);
            const Sprite* badgeNode = rowNode ? rowNode->findChild("badge") : nullptr;
            ASSERT_NE(badgeNode, nullptr);
            const fpRect badge = badgeNode->computeBounds();
            const auto* keysItem = pause.root().findItemOf<IndicatorMenuItem>(std::string(row) + "_keys");
            ASSERT_TRUE(keysItem && keysItem->prompt() && keysItem->prompt()->labelMesh());
            const Indicator& prompt = *keysItem->prompt();
            const fpRect icons = prompt.iconBounds();
            const fpVector2 at = prompt.labelTopLeft();
            const fpRect name(at.x, at.y, prompt.labelMesh()->bounds.w, prompt.labelMesh()->bounds.h);
            ASSERT_GT(icons.w, 0.0f) << "no keys";
            for (const fpRect& part : {badge, name, icons})
                EXPECT_TRUE(inside(part, room)) << text(part) << " out of the slate " << text(room);
            EXPECT_LE(badge.right(), name.x) << "the name under the badge";
            EXPECT_LE(name.right(), icons.x) << "the keys over the name";
            const fpRect whole = fpRect::united(fpRect::united(badge, name), icons);
            EXPECT_GE(whole.y, above.back().bottom()) << text(whole) << " over the row or caption above " << text(above.back());
            above.push_back(whole);
        }
    }
}

} // namespace
} // namespace zor
