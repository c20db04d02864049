// Where the shipped screens draw, each alone over an empty frame: the rectangle of the
// pixels it covers. What a player must read shown at one time must not overlap.

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/presentation/IngameGraphics.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/FightStatusUI.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/ingame/ScreenMessages.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/ui/ingame/TalkUI.h"
#include "game/ui/ingame/UpperTalkUI.h"
#include "game/ui/shop/BuyUI.h"
#include "game/ui/widgets/Indicator.h"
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
    if (!SystemEvents::exists()) new SystemEvents();
    loadKeyTextures();
    pumpRenderQueue();
    const struct KeyImagesHeld {
        ~KeyImagesHeld() { SystemEvents::instance().shutdown.fire(); }
    } keyImages;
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

} // namespace
} // namespace zor
