// The boss fight over the status display on the sample layout: the sentinel's strength in
// phases through the whole fight, with the bar of what is left of the phase, and the seconds
// its fallen field has left, whole in both languages; nothing outside a fight.

#include <string>

#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/ingame/FightStatusUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/InterfaceFixture.h"

namespace zor {
namespace {

constexpr float Step = 1.0f / 60.0f;

class FightStatusTest : public test::InterfaceFixture {
protected:
    FightStatusTest() : world(random) {
        world.level = std::make_shared<Level>();
        world.spawnPlayer();
        sentinel = world.spawnActor("vault_sentinel", {440.0f, 348.0f}, {1.0f, 0.0f});
        fight = std::make_unique<FightStatusUI>(*ui, *components, world);
    }
    ~FightStatusTest() override { localization->setLanguage("en"); }
    void step() {
        UpdateRecord record;
        record.stepLength = Step;
        fight->update(record);
    }
    // What the label shows; a line too long for its box would show cut.
    std::string shownBy(const char* name) const {
        const auto* label = fight->root().findItemOf<LabelMenuItem>(name);
        if (!label || !label->node() || !label->node()->enabled()) return std::string();
        return label->textMesh() ? label->textMesh()->text : std::string();
    }
    static std::string line(const char* id, std::int32_t figure) { return (LocalizedFormat(id) % figure).str(); }

    Randomizer random{3, 4};
    World world;
    ActorObject* sentinel = nullptr;
    std::unique_ptr<FightStatusUI> fight;
};

TEST_F(FightStatusTest, ShowsTheStrengthLeftAndTheFieldsSecondsWholeInBothLanguages) {
    ASSERT_NE(sentinel, nullptr);
    world.bossId = sentinel->id();
    const struct {
        std::int32_t phase;
        float fieldLeft;
        std::int32_t phasesShown;
        std::int32_t secondsShown;  // -1: none
    } cases[] = {
        {0, 0.0f, 3, -1}, {0, 30.0f, 3, 30}, {1, 29.2f, 2, 30}, {1, 12.0f, 2, 12}, {2, 0.4f, 1, 1}, {2, 0.0f, 1, -1},
    };
    for (const char* language : {"en", "de"}) {
        ASSERT_TRUE(localization->setLanguage(language));
        for (const auto& row : cases) {
            SCOPED_TRACE(std::string(language) + " phase " + std::to_string(row.phase) + ", " +
                         std::to_string(row.fieldLeft) + " s");
            world.bossPhase = row.phase;
            world.bossFieldTimeLeft = row.fieldLeft;
            step();
            EXPECT_TRUE(fight->shown());
            EXPECT_EQ(fight->phasesLeft(), row.phasesShown);
            EXPECT_EQ(fight->secondsLeft(), row.secondsShown);
            EXPECT_EQ(shownBy("label_strength"), line("fight_strength", row.phasesShown));
            EXPECT_EQ(shownBy("label_fielddown"),
                      row.secondsShown > 0 ? line("fight_field_down", row.secondsShown) : std::string());
        }
    }
    EXPECT_NE(line("fight_strength", 3), "!LINE INVALID!");
    EXPECT_NE(line("fight_field_down", 30), "!LINE INVALID!");
}

// Under the strength a bar shows what is left of the phase: full as a phase starts, lower by
// each blow that counts, and full again as the next one starts, when the phases left drop.
TEST_F(FightStatusTest, TheBarShowsWhatIsLeftOfThePhaseAndDropsWithEachBlow) {
    ASSERT_NE(sentinel, nullptr);
    world.bossId = sentinel->id();
    const AbstractMenuItem* bar = fight->root().findItemOf<AbstractMenuItem>("label_strength_bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->node(), nullptr);
    const struct {
        std::int32_t phase;
        float hitPoints;  // of the sentinel's 36, 12 a phase
        float shown;
    } cases[] = {
        {0, 36.0f, 1.0f}, {0, 35.0f, 11.0f / 12.0f}, {0, 30.0f, 0.5f}, {0, 24.5f, 1.0f / 24.0f},
        {1, 24.0f, 1.0f}, {1, 13.0f, 1.0f / 12.0f},  {2, 12.0f, 1.0f}, {2, 3.0f, 0.25f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << "phase " << row.phase << ", " << row.hitPoints << " hit points");
        world.bossPhase = row.phase;
        sentinel->hitPoints = row.hitPoints;
        step();
        EXPECT_NEAR(fight->phaseLeft(), row.shown, 1e-5f);
        const Sprite* fill = bar->node()->findVisibleChild();
        ASSERT_NE(fill, nullptr);
        EXPECT_NEAR(fill->crop().w, row.shown, 1e-5f) << "the bar's fill";
    }
}

TEST_F(FightStatusTest, ShowsNothingWithoutAFightOn) {
    ASSERT_NE(sentinel, nullptr);
    step();
    EXPECT_FALSE(fight->shown()) << "no boss claimed";
    world.bossId = sentinel->id();
    world.bossPhase = 3;
    step();
    EXPECT_FALSE(fight->shown()) << "the boss has fallen";
    world.bossPhase = 2;
    world.removeEntity(sentinel);
    world.processRemovals();
    step();
    EXPECT_FALSE(fight->shown()) << "the boss's level is left";
    EXPECT_EQ(fight->phasesLeft(), -1);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

} // namespace
} // namespace zor
