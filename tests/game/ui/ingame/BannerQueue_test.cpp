// The text banners' queue on the sample layouts, without a window: how long a banner's lines
// take to read, and a banner covered by a screen coming up again whole.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/ingame/BannerQueue.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "tests/game/ui/InterfaceFixture.h"

namespace zor {
namespace {

class BannerQueueTest : public test::InterfaceFixture {
protected:
    void update(float seconds, bool held = false) {
        UpdateRecord record;
        record.stepLength = seconds;
        queue.update(record, held);
    }

    BannerQueue queue{[this](const BannerQueue::Request& request, float seconds) {
        return std::make_unique<TextBannerUI>(*components, *ui, request.headerTextId, request.itemTextId,
                                              request.layout, seconds);
    }};
};

// A glance and twelve characters a second, whatever bytes they take; both lines count.
TEST_F(BannerQueueTest, ReadingTimeCountsTheCharactersOfBothLines) {
    struct Row {
        const char* header;
        const char* item;
        float seconds;
    };
    const Row rows[] = {
        {"", "", 1.5f},
        {"Find Crake in Shalebury.", "", 1.5f + 24.0f / 12.0f},
        {"Trage $250 in Münzen und Erz.", "", 1.5f + 29.0f / 12.0f},  // the ü is one character
        {"Upgrade unlocked!", "Double jump", 1.5f + 28.0f / 12.0f},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(BannerQueue::readingSeconds(row.header, row.item), row.seconds) << row.header;

    // Measured in the language shown when the banner comes up.
    queue.push({"banner_quest", "quest_hidden_pocket", "", 2.0f});
    ASSERT_TRUE(localization->setLanguage("de"));
    update(0.0f);
    ASSERT_NE(queue.shown(), nullptr);
    EXPECT_FLOAT_EQ(queue.shown()->displayTime,
                    BannerQueue::readingSeconds("Grabe dich am Ostende der Aschenhöhle durch.", ""));
}

// A screen over the banners (a talk, a shop, the opened inventory) hides the one up: it goes
// back to the head of the line and comes up afresh, whole, once the screen has gone, before
// any news that came meanwhile. One already in its outro was read: it is not shown again.
TEST_F(BannerQueueTest, ABannerCoveredBeforeItsEndComesUpAgainWholeFirst) {
    struct Row {
        const char* name;
        int state;  // the banner's when the screen came
        bool again;
    };
    const Row rows[] = {{"in its intro", SwitchMenuItem::Intro, true},
                        {"standing", SwitchMenuItem::Idle, true},
                        {"going", SwitchMenuItem::Outro, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        queue.clear();
        queue.push({"banner_quest", "quest_meet_crake", "", 1.0f});
        update(0.0f);
        const std::size_t before = queue.broughtUp();
        for (int i = 0; i < 600 && queue.shown() && queue.shown()->root().stateIndex() != row.state; ++i)
            update(0.02f);
        if (row.state == SwitchMenuItem::Idle) update(1.0f);
        ASSERT_NE(queue.shown(), nullptr);
        ASSERT_EQ(queue.shown()->root().stateIndex(), row.state);
        queue.push({"banner_upgrade", "banner_upgrade", "up_ladder", 1.0f});
        for (int i = 0; i < 30; ++i) update(1.0f, true);
        EXPECT_EQ(queue.shown(), nullptr) << "nothing up under the screen";
        EXPECT_EQ(queue.waiting().size(), row.again ? 2u : 1u);

        update(0.0f);
        ASSERT_NE(queue.shown(), nullptr);
        EXPECT_EQ(queue.broughtUp(), before + 1);
        EXPECT_EQ(queue.shownRequest()->headerTextId, row.again ? "quest_meet_crake" : "banner_upgrade");
        EXPECT_EQ(queue.shown()->root().stateIndex(), SwitchMenuItem::Intro) << "from its start";
        const std::string& item = queue.shownRequest()->itemTextId;
        EXPECT_FLOAT_EQ(queue.shown()->displayTime,
                        std::max(1.0f, BannerQueue::readingSeconds(localLine(queue.shownRequest()->headerTextId),
                                                                   item.empty() ? "" : localLine(item))))
            << "its whole time";
    }
    queue.clear();
    EXPECT_EQ(queue.shown(), nullptr);
    EXPECT_TRUE(queue.waiting().empty());
}

// A sale that reaches levels brings several unlocks at once; the goals that come after
// them go ahead, in their own order, right after the banner up, which is not cut short.
TEST_F(BannerQueueTest, GoalsGoAheadOfTheOtherNewsWaitingInTheirOrder) {
    queue.push({"banner_upgrade", "banner_upgrade_unlocked", "up_drill", 1.0f});
    update(0.0f);
    ASSERT_NE(queue.shown(), nullptr);
    for (const char* unlock : {"up_run", "up_charge_jump", "up_double_jump"})
        queue.push({"banner_upgrade", "banner_upgrade_unlocked", unlock, 1.0f});
    queue.push({"banner_quest", "quest_savings", "quest_done", 2.0f, true});
    queue.push({"banner_quest", "found_secret_header", "found_secret", 2.0f});
    queue.push({"banner_quest", "quest_full_pack", "", 2.0f, true});
    std::vector<std::string> order;
    for (const BannerQueue::Request& request : queue.waiting())
        order.push_back(request.headerTextId + (request.itemTextId.empty() ? "" : " " + request.itemTextId));
    EXPECT_EQ(order, (std::vector<std::string>{"quest_savings quest_done", "quest_full_pack",
                                               "banner_upgrade_unlocked up_run",
                                               "banner_upgrade_unlocked up_charge_jump",
                                               "banner_upgrade_unlocked up_double_jump",
                                               "found_secret_header found_secret"}));
    EXPECT_EQ(queue.shownRequest()->itemTextId, "up_drill") << "the banner up stands its time";
}

} // namespace
} // namespace zor
