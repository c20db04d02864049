// Where a level's hardness curve reaches a tier, and the game's hit rules that dig.

#include "tests/game/simulation/digging/DiggingFixture.h"

#include "game/simulation/SimulationRules.h"
#include "game/simulation/digging/HardnessTierDepth.h"
#include "game/simulation/digging/TileHitRules.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace zor::test {
namespace {

// The fields are in the order the cases' brace lists fill them: multiplier, constant, linear,
// power, depth delta and start depth.
struct Curve {
    std::int32_t multiplier = 1;
    std::int32_t constant = 0;
    float linear = 0.05f;
    float power = 1.0f;
    std::int32_t depthDelta = 0;
    std::int32_t startDepth = 0;

    // This copies the curve's numbers into the level's hardness fields and leaves every other
    // field at its default.
    LevelDefinition level() const {
        LevelDefinition definition;
        definition.hardnessMultiplier = multiplier;
        definition.hardnessConstant = constant;
        definition.hardnessLinear = linear;
        definition.hardnessPower = power;
        definition.hardnessDepthDelta = depthDelta;
        definition.startDepth = startDepth;
        return definition;
    }
};

TEST(HardnessTierDepthTest, TheCurveInvertedWithNonFiniteDepthsBeyondTheLevel) {
    constexpr float Beyond = std::numeric_limits<float>::infinity();
    struct Case {
        const char* label;
        Curve curve;
        std::int32_t tier;
        float depth;
    };
    // The finite depths fit this rule: the tier divided by the multiplier, less the constant,
    // raised to 1/power, divided by linear, less the start depth and the delta. For example, tier
    // 6 gives 6/2 − 1 = 2, then 2/0.1 = 20, then 20 − 5 = 15. Infinity marks a tier that the curve
    // never reaches.
    const Case cases[] = {
        {"no multiplier: 0", {0, 0, 0.05f, 1, 0, 0}, 0, 0.0f},
        {"no multiplier, any tier: 0", {0, 3, 0.05f, 1, 5, 7}, 9, 0.0f},
        {"linear", {1, 0, 0.05f, 1, 0, 0}, 2, 40.0f},
        {"less the start depth and delta", {1, 0, 0.05f, 1, 3, 20}, 2, 17.0f},
        {"square root of a power 2", {1, 0, 0.05f, 2, 0, 0}, 4, 40.0f},
        {"multiplier and constant", {2, 1, 0.1f, 1, 0, 5}, 6, 15.0f},
        {"a negative base under a fractional root", {1, 3, 0.05f, 2, 0, 0}, 1, Beyond},
        {"power 0", {1, 0, 0.05f, 0, 0, 0}, 2, Beyond},
        {"linear 0", {1, 0, 0.0f, 1, 0, 0}, 2, Beyond},
        {"linear 0 at tier 0", {1, 0, 0.0f, 1, 0, 0}, 0, Beyond},
    };
    for (const Case& c : cases) {
        const float depth = hardnessTierDepth(c.curve.level(), c.tier);
        // An infinite depth is compared exactly, because EXPECT_NEAR against infinity would not
        // hold.
        if (std::isinf(c.depth))
            EXPECT_EQ(depth, c.depth) << c.label;
        else
            EXPECT_NEAR(depth, c.depth, 1e-4f) << c.label;
    }
}

// The first whole depth at or past the returned depth must be hard enough for the tier, and the
// whole depth just before it must not be.
TEST(HardnessTierDepthTest, TheDepthOfATierIsWhereTheTileHardnessReachesIt) {
    const LevelDefinition level = Curve{2, 1, 0.1f, 1, 0, 5}.level();
    for (std::int32_t tier = 2; tier <= 12; tier += 2) {
        const float depth = hardnessTierDepth(level, tier);
        EXPECT_GE(level.tileHardness(std::ceil(depth)), tier) << tier;
        EXPECT_LT(level.tileHardness(std::ceil(depth) - 1.0f), tier) << tier;
    }
}

TEST_F(DiggingTest, TheGamesHitRulesDigAndGiveTheLevelsTierDepths) {
    // The game's hit rules are moved out into this test's own pointer, and the cast checks that
    // they are the tile-digging kind.
    const std::unique_ptr<HitRules> rules = std::move(ownSimulationRules().objects.hitRules);
    ASSERT_NE(dynamic_cast<TileHitRules*>(rules.get()), nullptr);
    place({10, 4}, Rubble);
    // The same pressure hit is applied twice. Rubble survives the first, and the second digs it
    // out, leaving the cell not solid.
    DamageData pressure = hit(2, 1, DamageType::Pressure);
    EXPECT_FALSE(rules->digCell(objects(), 10, 4, pressure, fpVector2()));
    EXPECT_TRUE(rules->digCell(objects(), 10, 4, pressure, fpVector2()));
    EXPECT_FALSE(solid({10, 4}));

    // With a multiplier of 1, linear 0.05 and a start depth of 20, tier 2 lies at 2/0.05 − 20 =
    // 20.
    level().hardnessMultiplier = 1;
    level().hardnessLinear = 0.05f;
    level().startDepth = 20;
    EXPECT_FLOAT_EQ(rules->depthOfHardnessTier(objects(), 2), 20.0f);
}

} // namespace
} // namespace zor::test
