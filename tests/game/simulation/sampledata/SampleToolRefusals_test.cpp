// What the tools say when they will not cut: a blow on a block the tool in hand cannot cut
// says so over the miner, naming what will cut it, at the first blow and not at every one
// after, and the drill spends no water on such a block; a dry drill says its tank is dry
// once, not for as long as it is held. The sample miner, tools and tiles at the first mine's
// arrival, with the block struck put in the cell ahead of him.

#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/WorldText.h"
#include "game/world/level/Level.h"
#include "game/world/level/PatchLibraryTables.h"

#include "Framework/core/localization/LocalizationHandler.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr int StepsPerSecond = 60;
constexpr std::int32_t Pick = 1;
constexpr std::int32_t Drill = 2;
constexpr float Cell = 40.0f;

// The miner standing at the mine's arrival, facing right, the weapon in hand and the tank
// full; the English table loaded for the lines he is told.
struct Arrival {
    explicit Arrival(std::int32_t weapon, bool sharpened = false) : harness(options()), player(*harness.world().player()) {
        if (!LocalizationHandler::exists()) {
            table = std::make_unique<LocalizationHandler>();
            table->init("Language");
        }
        LocalizationHandler::instance().setLanguage("en");
        harness.rules().playLifeRules = true;
        World& world = harness.world();
        world.progress.items.counts["drill_1"] = 1;
        if (sharpened) world.progress.items.counts["pickaxe_pre"] = 1;
        applyPlayerUpgrades(world.progress.items, player, false);
        harness.runSteps(StepsPerSecond);
        player.requestedWeapon = weapon;
        player.water = player.definition().waterCapacity;
        harness.runSteps(StepsPerSecond / 2);
        const fpVector2 centre = player.center();
        ahead = iVector2(std::int32_t(std::floor((centre.x + Cell) / Cell)), std::int32_t(std::floor(centre.y / Cell)));
    }
    static HarnessOptions options() {
        HarnessOptions options(3, "mine1");
        options.sampleData = true;
        options.gameMovement = true;
        options.gameContacts = true;
        return options;
    }
    // The cell ahead becomes a solid block of the sample tile type drawn with the texture.
    void put(const std::string& texture) {
        Level& level = *harness.world().level;
        const auto& types = level.library->tileTypes;
        for (std::size_t index = 0; index < types.size(); ++index) {
            if (types[index].texture != texture) continue;
            level.mainLayer().at(ahead.x, ahead.y) = std::uint16_t(index);
            *level.tileMap->cell(ahead.x, ahead.y) |= TileBits::Solid;
            return;
        }
        ADD_FAILURE() << "no sample tile type is drawn with " << texture;
    }
    bool aheadSolid() { return (*harness.world().level->tileMap->cell(ahead.x, ahead.y) & TileBits::Solid) != 0; }
    // Holds the attack for the seconds, noting every floating line spawned over the miner.
    void hold(float seconds) {
        harness.press("attack");
        for (int step = 0; step < int(seconds * StepsPerSecond); ++step) {
            harness.runSteps(1);
            for (const auto& [id, text] : harness.world().worldTexts())
                if (text->alive() && !text->lineId.empty() && seen.insert(id).second) told.push_back(text->lineId);
        }
        harness.release("attack");
        harness.runSteps(StepsPerSecond / 2);
    }
    std::size_t timesTold(const std::string& line) const {
        return std::size_t(std::count(told.begin(), told.end(), line));
    }

    std::unique_ptr<LocalizationHandler> table;
    GameHarness harness;
    ActorObject& player;
    iVector2 ahead;
    std::set<std::int32_t> seen;
    std::vector<std::string> told;
};

// Each block the tool in hand cannot cut is named with what cuts it; a tool that cuts the
// block says nothing.
TEST(SampleToolRefusals, TheFirstBlowOnABlockTheToolCannotCutSaysWhatWill) {
    const struct {
        const char* what;
        std::int32_t weapon;
        bool sharpened;
        const char* block;
        const char* line;  // empty: nothing said, the block is cut
    } cases[] = {
        {"the pick on bedrock", Pick, false, "border_rock", "cannot_cut_border_rock"},
        {"the drill on bedrock", Drill, false, "border_rock", "cannot_cut_border_rock"},
        {"the pick on glimmerstone", Pick, true, "glimmerstone", "cannot_cut_pickaxe_glimmerstone"},
        {"the unsharpened pick on shale", Pick, false, "shale", "cannot_cut_pickaxe_shale"},
        {"the unsharpened pick on glassy stone", Pick, false, "slick_glimmer", "cannot_cut_pickaxe_slick_glimmer"},
        {"the sharpened pick on shale", Pick, true, "shale", ""},
        {"the drill on glimmerstone", Drill, false, "glimmerstone", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arrival arrival(c.weapon, c.sharpened);
        arrival.put(c.block);
        arrival.hold(0.5f);
        const std::string line = c.line;
        if (line.empty()) {
            for (const std::string& each : arrival.told) EXPECT_NE(each.rfind("cannot_cut", 0), 0u) << each;
            continue;
        }
        EXPECT_EQ(arrival.timesTold(line), 1u);
        ASSERT_NE(LocalizationHandler::instance().findLine(line), nullptr) << "the English table has " << line;
        EXPECT_TRUE(arrival.aheadSolid());
    }
}

// The drill held to bedrock bites on and on, but its tank stays full and it says so once;
// a cut in between lets it be said again. Into dirt, the same bites drink as ever.
TEST(SampleToolRefusals, TheDrillSpendsNoWaterOnBedrockAndSaysSoOnceUntilItCutsAgain) {
    Arrival arrival(Drill);
    const float full = arrival.player.water;
    ASSERT_GT(full, 0.0f);
    arrival.put("border_rock");
    const std::int32_t bitesBefore = arrival.player.hitCount;
    arrival.hold(3.0f);
    EXPECT_GT(arrival.player.hitCount - bitesBefore, 10) << "it bit on while held";
    EXPECT_FLOAT_EQ(arrival.player.water, full);
    EXPECT_EQ(arrival.timesTold("cannot_cut_border_rock"), 1u);
    EXPECT_EQ(arrival.timesTold("need_water"), 0u);

    arrival.put("dirt");
    arrival.hold(0.3f);
    EXPECT_LT(arrival.player.water, full) << "a bite into dirt drinks";
    arrival.player.water = full;
    arrival.put("border_rock");
    arrival.hold(0.5f);
    EXPECT_EQ(arrival.timesTold("cannot_cut_border_rock"), 2u) << "said again after the cut";
}

// Held on, "Not enough water!" would float over the miner for as long as the key is held, and
// the lesson that asks for the pick waits for a line near him to go.
TEST(SampleToolRefusals, ADryDrillHeldSaysItsTankIsDryOnceWhileItStaysDry) {
    Arrival arrival(Drill);
    arrival.put("dirt");
    arrival.player.water = 0.0f;
    arrival.hold(4.0f);
    EXPECT_EQ(arrival.timesTold("need_water"), 1u);
    EXPECT_LT(arrival.player.water, 0.25f) << "still dry";
    arrival.player.water = arrival.player.definition().waterCapacity;
    arrival.hold(0.3f);
    arrival.player.water = 0.0f;
    arrival.hold(1.0f);
    EXPECT_EQ(arrival.timesTold("need_water"), 2u) << "dry again after a drink";
}

// The tank fills by a trickle as the miner goes, enough for one more bite every few seconds:
// a dry drill struck again and again says it is dry once, not after each bite the trickle
// allowed (the drill said it twice).
TEST(SampleToolRefusals, ADryDrillStruckAgainAndAgainSaysItOnceWhileTheTankTricklesBack) {
    Arrival arrival(Drill);
    arrival.put("dirt");
    arrival.player.water = 0.0f;
    ASSERT_EQ(arrival.player.currentWeapon().name, "drill");
    const float oneBite = arrival.player.currentWeapon().minimumWater;
    ASSERT_GT(arrival.player.definition().waterRegeneration, 0.0f);
    const float tricklesBackIn = oneBite / arrival.player.definition().waterRegeneration;
    int bites = 0;
    for (float struck = 0.0f; struck < 3.0f * tricklesBackIn; struck += 1.0f) {
        const float before = arrival.player.water;
        arrival.hold(0.5f);
        bites += arrival.player.water < before ? 1 : 0;  // a bite drank what the trickle gave
    }
    EXPECT_GE(bites, 2) << "the trickle let it bite again";
    EXPECT_EQ(arrival.timesTold("need_water"), 1u);
}

} // namespace
} // namespace zor
