// The text banners' queue on the sample layouts, without a window: how long a banner's lines
// take to read, and a held queue that neither ages its banner nor brings up the next.

#include <memory>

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

TEST_F(BannerQueueTest, AHeldQueueNeitherAgesItsBannerNorBringsUpTheNext) {
    queue.push({"banner_quest", "quest_meet_crake", "", 1.0f});
    update(1.0f);
    TextBannerUI* first = queue.shown();
    ASSERT_NE(first, nullptr);
    const float time = first->displayTime;
    queue.push({"banner_upgrade", "banner_upgrade", "up_ladder", 1.0f});
    for (int i = 0; i < 30; ++i) update(1.0f, true);
    EXPECT_EQ(queue.shown(), first);
    EXPECT_EQ(first->root().stateIndex(), SwitchMenuItem::Intro);
    EXPECT_EQ(first->displayTime, time);
    EXPECT_EQ(queue.waiting().size(), 1u);

    for (int i = 0; i < 10 && queue.broughtUp() < 2; ++i) update(1.0f);
    EXPECT_EQ(queue.broughtUp(), 2u) << "the next came once the first had ended";
    queue.clear();
    EXPECT_EQ(queue.shown(), nullptr);
    EXPECT_TRUE(queue.waiting().empty());
}

} // namespace
} // namespace zor
