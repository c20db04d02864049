// Banners over the sentinel's fight, in a harness game with the real interface: a goal's
// banner and an upgrade's news stand on the bedrock under the vault's floor, clear of the
// orb, the generators, the crawlers and the miner wherever he stands on the floor, or at the
// view's top while a key lesson stands under his feet, where the fight's lessons stand; once
// the fight is over a banner stands at its home low in the view again.

#include "Framework/graphics/sprite/Sprite.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/KeyLessons.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/ui/widgets/Indicator.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace zor {
namespace {

constexpr int StepsPerSecond = 60;

bool overlap(const fpRect& a, const fpRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// The drawn parts of a banner standing idle, in view pixels: its children with an extent.
fpRect drawnPlace(const BannerUI& banner) {
    const Sprite& layout = banner.layoutSprite();
    fpRect place;
    bool any = false;
    for (int i = 0; i < layout.childCount(); ++i) {
        const Sprite& part = layout.child(i);
        const fpRect bounds = part.computeBounds();
        if (!part.enabled() || bounds.w <= 0.0f || bounds.h <= 0.0f) continue;
        if (any)
            place.unite(bounds);
        else
            place = bounds;
        any = true;
    }
    return place;
}

class FightBannersTest : public test::IngameInterfaceFixture {
protected:
    // The view where the game's camera puts it: over the vault's floor, its bottom rows of
    // bedrock under it.
    FightBannersTest() { gameMovement = true; }
    // The fight's actors as the view shows them: the orb, the called generators, the
    // crawlers and the miner.
    std::vector<std::pair<std::string, fpRect>> fightInView() {
        const fpVector2 view = world().camera.getTopLeft();
        std::vector<std::pair<std::string, fpRect>> shown;
        for (const auto& [id, actor] : world().actors()) {
            const std::string& kind = actor->definition().name;
            const bool inFight = actor == world().player() || kind == "vault_sentinel" ||
                                 (kind == "sentinel_generator" && actor->visible) ||
                                 (kind == "mire_crawler" && actor->isAlive());
            if (!inFight) continue;
            const fpRect body = actor->physicalObject.getBounds();
            shown.emplace_back(kind, fpRect(body.x - view.x, body.y - view.y, body.w, body.h));
        }
        return shown;
    }
    // A banner asked for and stood idle a second: where it is drawn.
    fpRect bannerPlace(const char* layout, const char* header, const char* item) {
        ui().showBanner(layout, header, item, 100.0f);
        harness->runSteps(StepsPerSecond);
        const BannerUI* banner = ui().textBanners().shown();
        EXPECT_NE(banner, nullptr) << layout;
        return banner ? drawnPlace(*banner) : fpRect();
    }
};

TEST_F(FightBannersTest, InTheFightBannersStandUnderTheFloorClearOfTheOrbTheGeneratorsTheCrawlersAndTheMiner) {
    start(false, "sentinel_vault");
    ASSERT_EQ(world().level->name, "sentinel_vault");
    world().level->playerInvulnerable = true;
    ASSERT_TRUE(harness->runUntil([&] { return world().bossFightOn(); }, 5.0f));
    // The first generators called and risen, a crawler or two let out.
    harness->runSteps(8 * StepsPerSecond);
    const fpRect orb = [&] {
        for (const auto& [kind, place] : fightInView())
            if (kind == "vault_sentinel") return place;
        return fpRect();
    }();
    const float floor = orb.bottom() + 52.0f;  // the vault's floor in view pixels, under the orb's feet
    const struct {
        const char* where;
        float x;  // in the level
    } stands[] = {{"at the door", 60.0f}, {"under the orb", 440.0f}, {"by the right wall", 800.0f}};
    const struct {
        const char* layout;
        const char* header;
        const char* item;
    } banners[] = {{"banner_quest", "found_secret_header", "found_secret"},
                   {"banner_upgrade", "banner_upgrade_unlocked", "up_armor"}};
    // A key lesson under the miner's feet, where the fight's prompts stand, sends the banner
    // to the view's top, over the orb: clear of the fight all the same.
    for (const bool lessonShown : {false, true}) {
        SettingsHandler::instance().setValue(KeyLessons::LearntSetting,
                                             SettingValue(lessonShown ? 0 : std::numeric_limits<std::int32_t>::max()));
        for (const auto& stand : stands) {
            for (const auto& asked : banners) {
                SCOPED_TRACE(std::string(asked.layout) + ", the miner " + stand.where +
                             (lessonShown ? ", a lesson under his feet" : ""));
                world().player()->setPosition({stand.x, 400.0f});
                harness->runSteps(StepsPerSecond / 2);
                ASSERT_EQ(ui().status()->currentLesson() != nullptr, lessonShown);
                // The lesson itself stands on the bedrock, under the miner's feet.
                if (lessonShown) {
                    EXPECT_GE(ui().status()->currentLesson()->labelTopLeft().y, floor) << "the lesson over the floor";
                }
                const fpRect place = bannerPlace(asked.layout, asked.header, asked.item);
                ASSERT_GT(place.w, 0.0f);
                if (lessonShown) {
                    EXPECT_LE(place.bottom(), orb.y) << "the banner at " << place << " under the orb's top at " << orb.y;
                } else {
                    EXPECT_GE(place.y, floor) << "the banner at " << place << " over the floor at " << floor;
                }
                for (const auto& [kind, body] : fightInView())
                    EXPECT_FALSE(overlap(place, body)) << "the banner at " << place << " covers " << kind << " at " << body;
                ui().expireBanners();
                harness->runSteps(StepsPerSecond);
            }
        }
    }
    SettingsHandler::instance().setValue(KeyLessons::LearntSetting, SettingValue(0));
}

TEST_F(FightBannersTest, OutOfTheFightABannerStandsAtItsHomeAgain) {
    start(false, "sentinel_vault");
    SettingsHandler::instance().setValue(KeyLessons::LearntSetting, SettingValue(std::numeric_limits<std::int32_t>::max()));
    ASSERT_TRUE(harness->runUntil([&] { return world().bossFightOn(); }, 5.0f));
    const fpRect inFight = bannerPlace("banner_quest", "found_secret_header", "found_secret");
    ui().expireBanners();
    harness->runSteps(StepsPerSecond);
    // The fight is over as the last phase is lost.
    world().bossPhase = 3;
    const fpRect after = bannerPlace("banner_quest", "found_secret_header", "found_secret");
    ASSERT_GT(inFight.w, 0.0f);
    ASSERT_GT(after.w, 0.0f);
    EXPECT_LT(after.bottom(), inFight.y) << "in the fight at " << inFight << ", after it at " << after;
    SettingsHandler::instance().setValue(KeyLessons::LearntSetting, SettingValue(0));
}

} // namespace
} // namespace zor
