// The death of actors: loot, remains, the special kinds, the counters, and the player's
// losses, body and game over.

#include "tests/game/simulation/life/LifeFixture.h"

#include "game/simulation/GameSession.h"
#include "game/simulation/rules/DeathCost.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/Projectile.h"
#include "game/world/physics/PhysicsSystem.h"

#include "game/definitions/EffectDefinition.h"
#include "game/definitions/NameEnumerations.h"

#include "tests/support/common/LogCapture.h"

#include <algorithm>
#include <cmath>

namespace zor::test {
namespace {

// Each test uses the life fixture's world and helpers for counters, resources and UI calls.
class ActorDeathTest : public LifeTest {
protected:
    // Every test starts in fixture_deep with the flag set. Tests that loop over cases call startIn
    // again inside the loop to get fresh state.
    void SetUp() override { startIn("fixture_deep", true); }

    // This dereferences the pointer spawnActor returns, so a failed spawn would fail here.
    ActorObject& spawnActor(const std::string& name, const fpVector2& at, const fpVector2& facing = {1, 0}) {
        return *world().spawnActor(name, at, facing);
    }
    // The helper compares definition pointers, so it counts only live effects of exactly that
    // registered definition.
    std::vector<EffectObject*> effects(const std::string& name) {
        std::vector<EffectObject*> found;
        for (const auto& [id, effect] : world().effects())
            if (effect->alive() && effect->definition == &getEffectDefinition(name)) found.push_back(effect);
        return found;
    }
    // This counts the world's sound requests with the given cue.
    std::size_t soundRequests(const std::string& cue) {
        return std::size_t(std::count_if(world().soundRequests.begin(), world().soundRequests.end(),
                                         [&](const SoundRequest& request) { return request.cue == cue; }));
    }
};

// killActor runs twice, yet only one of each drop, effect, sound and spore is left: the second
// call changes nothing.
TEST_F(ActorDeathTest, AnActorDiesOnceLeavingItsLootEffectSoundAndProjectile) {
    ActorObject& brute = spawnActor("brute", {400, 300});
    const fpVector2 centre = brute.center();
    objects().killActor(brute);
    objects().killActor(brute);

    EXPECT_TRUE(brute.killed);
    EXPECT_EQ(brute.hitPoints, 0.0f);
    EXPECT_FALSE(brute.alive());
    const std::vector<ResourceObject*> ore = resources("ore");
    ASSERT_EQ(ore.size(), 1u);
    EXPECT_EQ(ore[0]->getPosition(), centre);
    EXPECT_TRUE(resources("gem").empty());
    EXPECT_EQ(effects("puff").size(), 1u);
    EXPECT_EQ(soundRequests("brute_end"), 1u);
    std::size_t spores = 0;
    // The one live projectile is the brute's spore, owned by the brute.
    for (const auto& [id, projectile] : world().projectiles())
        if (projectile->alive()) {
            ++spores;
            EXPECT_EQ(projectile->ownerId, brute.id());
        }
    EXPECT_EQ(spores, 1u);
}

// A dying actor vanishes without ore, a puff, its end sound or a spore, but its kill still counts.
TEST_F(ActorDeathTest, ADyingActorVanishesWithoutLootOrRemainsButStillCountsAsAKill) {
    makeCounters({"cntr_killed_brute"});
    ActorObject& brute = spawnActor("brute", player().getPosition() + fpVector2(50, 0));
    brute.dying = true;
    objects().killActor(brute);
    EXPECT_FALSE(brute.alive());
    EXPECT_TRUE(resources("ore").empty());
    EXPECT_TRUE(effects("puff").empty());
    EXPECT_EQ(soundRequests("brute_end"), 0u);
    EXPECT_TRUE(world().projectiles().empty());
    EXPECT_EQ(counter("cntr_killed_brute"), 1);
}

// The gem comes from the goodLoot flag on a brute or from the gambler's own roll. An unflagged
// brute drops ore.
TEST_F(ActorDeathTest, TheGoodLootComesFromTheFlagOrTheRoll) {
    struct Case {
        const char* actor;
        bool flagged;
        const char* drop;
    };
    for (const Case& c : {Case{"brute", false, "ore"}, Case{"brute", true, "gem"}, Case{"gambler", false, "gem"}}) {
        SCOPED_TRACE(std::string(c.actor) + (c.flagged ? " flagged" : ""));
        ActorObject& actor = spawnActor(c.actor, {400, 300});
        actor.goodLoot = c.flagged;  // as a contact attack leaves it
        objects().killActor(actor);
        const std::vector<ResourceObject*> drops = resources(c.drop);
        EXPECT_EQ(drops.size(), 1u);
        // Removing the drops and processing the removals before the next case keeps resources()
        // from seeing an earlier case's drop.
        for (ResourceObject* drop : drops) world().removeEntity(drop);
        world().processRemovals();
    }
}

TEST_F(ActorDeathTest, TheEndEffectTurnsWithTheActorAndIsMirroredOnlyFacingLeft) {
    struct Case {
        fpVector2 facing;
        float offsetX;
        float scaleSign;
    };
    // Facing right or down puts the puff 6 px right of x 400, while facing left puts it 6 px left.
    // The y value is always 296, and scaleX is negative only when facing left.
    for (const Case& c : {Case{{1, 0}, 6, 1}, Case{{-1, 0}, -6, -1}, Case{{0, 1}, 6, 1}}) {
        SCOPED_TRACE(std::to_string(c.facing.x) + ", " + std::to_string(c.facing.y));
        ActorObject& brute = spawnActor("brute", {400, 300}, c.facing);
        objects().killActor(brute);
        std::vector<EffectObject*> shown = effects("puff");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->getPosition(), fpVector2(400 + c.offsetX, 296));
        EXPECT_EQ(std::signbit(shown[0]->scaleX), c.scaleSign < 0);
        world().removeEntity(shown[0]);
        world().processRemovals();
    }
}

// The 200 px limit is inclusive: 200 counts and 200.5 does not. Crush and fall deaths never count,
// even at 10 px.
TEST_F(ActorDeathTest, AKillCountsWithinTwoHundredPixelsOfThePlayerAndOnlyFromNormalDamage) {
    struct Case {
        float distance;
        DamageType type;
        std::int32_t counted;
    };
    const Case cases[] = {
        {200.0f, DamageType::Normal, 1},
        {200.5f, DamageType::Normal, 0},
        {10.0f, DamageType::Crush, 0},
        {10.0f, DamageType::Fall, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " type " + std::to_string(std::int32_t(c.type)));
        // Each case makes the counter again before its kill, and each expects either 0 or 1.
        makeCounters({"cntr_killed_brute"});
        ActorObject& brute = spawnActor("brute", player().getPosition() + fpVector2(c.distance, 0));
        brute.lastDamageType = c.type;
        objects().killActor(brute);
        EXPECT_EQ(counter("cntr_killed_brute"), c.counted);
    }
}

// With the player removed and the removals processed, a kill still happens but counts nothing.
TEST_F(ActorDeathTest, WithoutAPlayerAKillIsNotCounted) {
    makeCounters({"cntr_killed_brute"});
    world().removeEntity(&player());
    world().processRemovals();
    ActorObject& brute = spawnActor("brute", {400, 300});
    objects().killActor(brute);
    EXPECT_FALSE(brute.alive());
    EXPECT_EQ(counter("cntr_killed_brute"), 0);
}

// Soup counts only when liquid state 1 meets a pool that holds water. Liquid 1 with an empty pool,
// or liquid 2 with water, counts nothing.
TEST_F(ActorDeathTest, ATurtleDyingInAPoolWithWaterMakesSoup) {
    struct Case {
        std::int32_t liquid;
        float poolWater;
        std::int32_t counted;
    };
    for (const Case& c : {Case{1, 7, 1}, Case{1, 0, 0}, Case{2, 7, 0}}) {
        SCOPED_TRACE(std::to_string(c.liquid) + " " + std::to_string(c.poolWater));
        makeCounters({"cntr_turtle_soup"});
        ActorObject& pool = spawnActor("trough", {600, 300});
        pool.water = c.poolWater;
        ActorObject& turtle = spawnActor("enemy_turtle", {600, 290});
        turtle.liquidState = c.liquid;
        turtle.poolId = pool.id();
        objects().killActor(turtle);
        EXPECT_EQ(counter("cntr_turtle_soup"), c.counted);
        world().removeEntity(&pool);
    }
}

// The sequence breaker counts only when both barrier items are owned and reached_quellox is not.
TEST_F(ActorDeathTest, AGeneratorMarksItselfInTheItemCountsAndMayBreakTheSequence) {
    struct Case {
        std::vector<std::string> owned;
        std::int32_t counted;
    };
    const Case cases[] = {
        {{"disable_barrier_boss3", "disable_barrier_boss2"}, 1},
        {{"disable_barrier_boss3", "disable_barrier_boss2", "reached_quellox"}, 0},
        {{"disable_barrier_boss3"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned.size());
        makeCounters({"cntr_sequence_breaker"});
        // Clearing the counts keeps an earlier case's items out of this case.
        progress().items.counts.clear();
        for (const std::string& name : c.owned) progress().items.counts[name] = 1;
        // The count starts at 3, so a result of 1 shows the count was set rather than incremented.
        progress().items.counts["dynamo_east"] = 3;
        ActorObject& dynamo = spawnActor("dynamo", {400, 300});
        dynamo.name = "dynamo_east";
        objects().killActor(dynamo);
        // Set, not added.
        EXPECT_EQ(itemCount("dynamo_east", progress().items), 1);
        EXPECT_EQ(world().shake.amplitude, 8.0f);
        EXPECT_EQ(counter("cntr_sequence_breaker"), c.counted);
    }
}

// A gate half a pixel off the return point leaves the point alone, and only one standing exactly
// on it clears it.
TEST_F(ActorDeathTest, ATeleporterStandingOnTheReturnPointClearsIt) {
    progress().returnLevel = "fixture_mine";
    progress().returnPosition = fpVector2(400, 300);
    objects().killActor(spawnActor("gate", {400.5f, 300}));
    EXPECT_EQ(progress().returnLevel, "fixture_mine");
    objects().killActor(spawnActor("gate", {400, 300}));
    EXPECT_NE(progress().returnLevel, "fixture_mine");
}

TEST_F(ActorDeathTest, ThePlayerLosesHalfItsCashOnlyWithThePickaxeAndNeverFromDebt) {
    struct Case {
        std::int32_t cash;
        bool pickaxe;
        std::int32_t lost;
    };
    // Half the cash is lost, rounded down, so 7 loses 3 and 1 loses 0. Debt, zero cash and having
    // no pickaxe lose nothing.
    const Case cases[] = {{7, true, 3}, {-7, true, 0}, {0, true, 0}, {7, false, 0}, {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + (c.pickaxe ? " with pickaxe" : ""));
        startIn("fixture_deep", true);
        progress().cash = c.cash;
        if (c.pickaxe) progress().items.counts["pickaxe_pre"] = 1;
        // The slot's death count is read before the kills, so the test can check that it rises by
        // exactly one.
        const std::int32_t deaths = harness->session()->currentSlot().deaths;
        // What the give-up question names beforehand.
        EXPECT_EQ(deathCost(progress(), false).cash, c.lost);
        // A second kill of the player does not lose cash again, show game over again or play its
        // sound again.
        objects().killActor(player());
        objects().killActor(player());
        EXPECT_EQ(progress().cash, c.cash - c.lost);
        EXPECT_EQ(uiCalls("showGameOver"), (std::vector<std::string>{"UserInterface.showGameOver " + std::to_string(c.lost)}));
        EXPECT_EQ(harness->session()->currentSlot().deaths, deaths + 1);
        EXPECT_EQ(soundRequests("game_over"), 1u);
    }
}

// A cave gives back the progress it was entered with, after a death and a give-up alike: a
// coin halved there would only be given back, so none is taken, shown or named.
TEST_F(ActorDeathTest, ADeathOrAGiveUpInACaveTakesNoCoinTheCaveWouldGiveBack) {
    // With 99 cash and the pickaxe, a cave still takes nothing, whether the player dies or gives
    // up.
    for (const DamageType cause : {DamageType::Normal, DamageType::Suicide}) {
        SCOPED_TRACE(cause == DamageType::Suicide ? "a give-up" : "a death");
        startIn("fixture_cave", true);
        progress().cash = 99;
        progress().items.counts["pickaxe_pre"] = 1;
        EXPECT_EQ(deathCost(progress(), true).cash, 0) << "what the give-up question names";
        player().lastDamageType = cause;
        objects().killActor(player());
        EXPECT_EQ(progress().cash, 99);
        EXPECT_EQ(uiCalls("showGameOver"), std::vector<std::string>{"UserInterface.showGameOver 0"});
    }
}

// A dying player leaves no bag and keeps its nuggets, so the haul flag is cleared. It still pays
// half of 10, which is 5.
TEST_F(ActorDeathTest, ADyingPlayerLeavesNoBagButStillPaysAndEndsTheGame) {
    progress().cash = 10;
    progress().items.counts["pickaxe_pre"] = 1;
    progress().inventory.add("nugget", 2);
    player().dying = true;
    progress().lastDeathLeftHaul = true;
    objects().killActor(player());
    EXPECT_TRUE(resources("loot_bag").empty());
    EXPECT_EQ(progress().inventory.countOf("nugget"), 2);
    EXPECT_FALSE(progress().lastDeathLeftHaul) << "the game-over box names no haul";
    EXPECT_EQ(progress().cash, 5);
    EXPECT_EQ(uiCalls("showGameOver"), (std::vector<std::string>{"UserInterface.showGameOver 5"}));
}

TEST_F(ActorDeathTest, TheDeadPlayerStaysAsAWallEnemiesBody) {
    ActorObject& miner = player();
    // The velocity and the pending push-back are set before the kill so the test can check that
    // both are zeroed.
    miner.physicalObject.velocity = fpVector2(30, -40);
    objects().pushBackRemaining = 12.0f;
    objects().killActor(miner);

    EXPECT_TRUE(miner.alive());
    EXPECT_EQ(world().player(), &miner);
    EXPECT_EQ(miner.physicalObject.velocity, fpVector2());
    EXPECT_EQ(objects().pushBackRemaining, 0.0f);
    // Every body moves to the WallEnemies group with the mask the test expects.
    for (const PhysicalBody& body : miner.physicalObject.bodies()) {
        EXPECT_EQ(body.group, CollisionGroup::WallEnemies);
        EXPECT_EQ(body.mask, 0x41Cu);
    }
    // Listed under its new group: what collides with wall_enemies finds it there.
    const fpRect bounds = miner.physicalObject.bodies().front().getBounds();
    PhysicsSystem& physics = *objects().physics();
    EXPECT_TRUE(physics.testRect(bounds, CollisionGroup::WallEnemies));
    EXPECT_FALSE(physics.testRect(bounds, CollisionGroup::Player));
}

TEST_F(ActorDeathTest, ADyingPlayerDropsItsChargesAndKeepsARunningFallRecovery) {
    struct Case {
        float recoveryDuration;
        float expectedSpeed;
    };
    // With no recovery running, the animation speed returns to 1. A running recovery of 0.8 s
    // keeps the current 0.25.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.8f, 0.25f}}) {
        SCOPED_TRACE(c.recoveryDuration);
        startIn("fixture_deep", true);
        ActorObject& miner = player();
        miner.charge = 0.7f;
        miner.chargeTime = 0.4f;
        miner.attackPitchTime = 0.5f;
        miner.attackPitchTimer = 0.2f;
        miner.animationSpeed = 0.25f;
        miner.animationRecoveryDuration = c.recoveryDuration;
        objects().killActor(miner);

        EXPECT_EQ(miner.charge, 0.0f);
        EXPECT_EQ(miner.chargeTime, 0.0f);
        EXPECT_EQ(miner.attackPitchTime, 0.0f);
        EXPECT_EQ(miner.attackPitchTimer, 0.0f);
        EXPECT_EQ(miner.animationSpeed, c.expectedSpeed);
    }
}

TEST_F(ActorDeathTest, ThePlayerLeavesWhatDropsOnDeathInABagOutsideCaves) {
    struct Case {
        const char* level;
        std::vector<std::string> carried;  // one of each
        std::vector<std::string> bagged;
        std::vector<std::string> kept;
    };
    // Nuggets are bagged while keepsakes stay with the player. In a cave, nothing is bagged.
    const Case cases[] = {
        {"fixture_deep", {"nugget", "keepsake"}, {"nugget"}, {"keepsake"}},
        {"fixture_deep", {"keepsake"}, {}, {"keepsake"}},
        {"fixture_cave", {"nugget", "keepsake"}, {}, {"nugget", "keepsake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.carried.size()));
        startIn(c.level);
        for (const std::string& item : c.carried) progress().inventory.add(item, 1);
        int changes = 0;
        // The connection counts inventoryChanged events for this case only: one when a bag is
        // made, none otherwise.
        EventConnection connection = world().inventoryChanged.connect(&changes, [](int* count) { ++*count; });
        // What the give-up question names beforehand, and the game-over box afterwards.
        EXPECT_EQ(deathCost(progress(), world().level->isCave).haul, !c.bagged.empty());
        objects().killActor(player());
        EXPECT_EQ(progress().lastDeathLeftHaul, !c.bagged.empty());

        std::vector<std::string> kept;
        for (const InventorySlot& slot : progress().inventory.slots)
            if (slot.count > 0) kept.push_back(slot.itemName);
        EXPECT_EQ(kept, c.kept);
        const std::vector<ResourceObject*> bags = resources("loot_bag");
        ASSERT_EQ(bags.size(), c.bagged.empty() ? 0u : 1u);
        EXPECT_EQ(changes, c.bagged.empty() ? 0 : 1);
        // Without a bag there are no contents or motion to check.
        if (bags.empty()) continue;
        std::vector<std::string> bagged;
        for (const InventorySlot& slot : bags[0]->contents.slots) bagged.push_back(slot.itemName);
        EXPECT_EQ(bagged, c.bagged);
        // The bag is kicked straight up with an impulse of (0, -200).
        EXPECT_EQ(bags[0]->physicalObject.impulse, fpVector2(0, -200));
        // Kept until picked up.
        EXPECT_LE(bags[0]->remainingLifeTime, 0.0f);
    }
}

TEST_F(ActorDeathTest, ABagDefinitionThatMakesSomethingElseLeavesThePlayerTheItems) {
    ResourceDefinition& bag = findResourceDefinition("loot_bag");
    const std::string before = bag.spawnActor;
    // Making the bag spawn a crawler means no bag is left. The definition is restored right after
    // the kill, before any ASSERT can end the test with it still changed.
    bag.spawnActor = "crawler";
    progress().inventory.add("nugget", 4);
    progress().inventory.add("keepsake", 1);
    // The slots are copied first so names and counts can be compared afterwards.
    const std::vector<InventorySlot> carried = progress().inventory.slots;
    LogCapture log;
    objects().killActor(player());
    bag.spawnActor = before;

    EXPECT_TRUE(resources("loot_bag").empty());
    EXPECT_FALSE(progress().lastDeathLeftHaul);
    ASSERT_EQ(progress().inventory.slots.size(), carried.size());
    for (std::size_t i = 0; i < carried.size(); ++i) {
        EXPECT_EQ(progress().inventory.slots[i].itemName, carried[i].itemName);
        EXPECT_EQ(progress().inventory.slots[i].count, carried[i].count);
    }
    // A single warning records that no bag was made.
    EXPECT_EQ(log.warnings.size(), 1u);
}

} // namespace
} // namespace zor::test
