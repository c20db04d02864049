// A sale's panel as the player reads it, in the program's own context (its rules and
// experience levels) with the real in-game interface: it counts to the true total across
// the levels the sale reaches, at a pace a player can watch, and the levels' news follows it.

#include <string>
#include <vector>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/rules/ExperienceLevels.h"
#include "game/ui/ingame/BannerQueue.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/definitions/ConversationDefinition.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

constexpr float Step = test::GameHarness::StepLength;

std::string labelText(const AbstractMenu& menu, const char* name) {
    const auto* label = menu.root().findItemOf<LabelMenuItem>(name);
    return label && label->textMesh() ? label->textMesh()->text : std::string();
}

// What the panel showed over the sale: its last two figures, the seconds the "Sold" figure
// took from its first change to its last, and the steps it came and went at.
struct PanelWatch {
    std::string sold;
    std::string earned;
    std::string firstSold;
    std::int32_t countStart = -1;
    std::int32_t countEnd = -1;
    std::int32_t goneAt = -1;
    bool seen = false;
};

class SalePanel : public test::IngameInterfaceFixture {
protected:
    void SetUp() override {
        IngameInterfaceFixture::SetUp();
        start(false, "shalebury", true, true);
        // Past the first quest's banner, which would stand over the sale's news.
        harness->runUntil([&] { return ui().textBanners().broughtUp() > 0 && !ui().textBanners().shown(); }, 15.0f);
    }

    // Sells what is carried as Isolde's trade does, and watches the panel until it has gone.
    PanelWatch sell() {
        PanelWatch watch;
        harness->observeSteps([&] {
            const ExpBannerUI* panel = ui().expBanner();
            if (!panel) {
                if (watch.seen && watch.goneAt < 0) watch.goneAt = harness->steps();
                return;
            }
            watch.seen = true;
            const std::string sold = labelText(*panel, "label_expbar_collected");
            if (watch.firstSold.empty()) watch.firstSold = sold;
            if (sold != watch.sold && !watch.sold.empty()) {
                if (watch.countStart < 0) watch.countStart = harness->steps();
                watch.countEnd = harness->steps();
            }
            watch.sold = sold;
            watch.earned = labelText(*panel, "label_expbar_totalexp");
        });
        world().conversationEnded.fire(conversationRegistry().find("isolde_trade").get());
        EXPECT_TRUE(harness->simulator().saleRunning());
        EXPECT_TRUE(harness->runUntil([&] { return watch.goneAt >= 0; }, 60.0f)) << "the panel went";
        harness->observeSteps([] {});
        return watch;
    }
};

// The money a sale brings, counted on the panel to the coin, across each level it reaches
// (from just under the first threshold, and over two), in both languages; the count runs in
// about two seconds, without standing at a threshold; each level's news comes once the panel
// has gone.
TEST_F(SalePanel, ASaleAcrossLevelsCountsToTheCoinsWithinThreeSecondsAndTheNewsFollows) {
    struct Row {
        const char* language;
        std::int32_t experience;  // before the sale
        std::vector<InventorySlot> carried;
    };
    const Row rows[] = {
        {"en", 84, {{"ore_00", 20}, {"ore_20", 5}}},
        {"de", 180, {{"ore_00", 60}, {"ore_20", 20}}},
        {"en", 0, {{"ore_00", 80}, {"ore_20", 40}}},
    };
    const ExperienceDefinition& table = experienceTable();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " from " + std::to_string(row.experience));
        ASSERT_TRUE(LocalizationHandler::instance().setLanguage(row.language));
        world().progress.experience = row.experience;
        world().progress.inventory.slots = row.carried;
        const std::int32_t cashBefore = world().progress.cash;
        const std::int32_t value = std::int32_t(world().progress.inventory.totalValue());
        const std::int32_t levelBefore = experienceLevelFor(table, row.experience).index;
        ASSERT_GT(experienceLevelFor(table, row.experience + value).index, levelBefore) << "a level reached";
        const std::size_t bannersBefore = ui().textBanners().broughtUp();

        const PanelWatch watch = sell();
        const std::int32_t sold = world().progress.cash - cashBefore;
        EXPECT_EQ(sold, value);
        EXPECT_EQ(world().progress.experience, row.experience + value);
        EXPECT_EQ(watch.sold, (LocalizedFormat("exp_bar_sold") % ("$" + std::to_string(sold))).str())
            << "the panel's last figure is the coins the sale brought";
        EXPECT_EQ(watch.earned,
                  (LocalizedFormat("exp_bar_earned") % ("$" + std::to_string(world().progress.experience))).str());
        const float counting = float(watch.countEnd - watch.countStart) * Step;
        EXPECT_LE(counting, 3.0f) << "from " << watch.firstSold << " to " << watch.sold;
        EXPECT_GE(counting, 1.0f) << "a count a player can watch";
        EXPECT_EQ(ui().textBanners().broughtUp(), bannersBefore) << "no level's news over the panel";
        ASSERT_TRUE(harness->runUntil([&] { return ui().textBanners().broughtUp() > bannersBefore; }, 10.0f))
            << "the levels' news after it";
        ASSERT_TRUE(harness->runUntil(
            [&] { return !ui().textBanners().shown() && ui().textBanners().waiting().empty(); }, 120.0f));
    }
}

} // namespace
} // namespace zor
