// The last fight as a player meets it in the sample data: a called generator rises whatever
// a fight leaves in its place, the field stays down its thirty seconds from its fall however
// long it stood, which a miner walking from the farthest generator to under the sentinel
// needs a small part of; a death goes on at the vault's door with full health and the
// phases won; six presses of the pick at any pace or two seconds of the drill break a
// generator and one blow a crawler, which is not replaced for four seconds; the miner walks
// on at once after a swing and strikes the open orb from anywhere under it; every laser
// burns only where its sighting line shone long enough before, and leaves long enough
// between two burns, for a player who sees it a second late to walk out of it; no more
// than three crawlers come at once, and none
// holds the miner in place; a sideways blow lands on what stands a step ahead and says nothing
// of the floor, and a blow that counts on the orb shows it as one out of its reach does not;
// and the quest line leads from the vault tube to the sentinel and ends with its fall, after
// which the vault is quiet.

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/behavior/BossFight.h"
#include "game/simulation/rules/PlayerUpgrades.h"

#include "game/definitions/BeamDefinition.h"
#include "game/definitions/DamageData.h"
#include "game/definitions/EffectDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/entity/ResourceObject.h"
#include "game/world/entity/WorldText.h"

#include "tests/support/game/GameHarness.h"

#include "Framework/core/math/Angle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr int StepsPerSecond = 60;
// How long the sentinel's field stays down once it has fallen.
constexpr float VulnerableSeconds = 30.0f;
// The reaction of a slow hand, who sees the eye's lines and burns a second after they show.
constexpr float SlowReaction = 1.0f;

// How far a body standing in a laser's line walks sideways until its box lies clear of the
// laser's burn: a line at the angle, pointed down at the floor.
float walkOutOf(const fpRect& body, float angle, const BeamDefinition& laser) {
    const float slant = std::fabs(std::sin(angle));
    return body.w / 2.0f + (body.h / 2.0f * std::fabs(std::cos(angle)) + laser.damageWidth / 2.0f) / slant;
}

std::unique_ptr<GameHarness> playIn(const std::string& level) {
    HarnessOptions options(5, level);
    options.sampleData = true;
    options.gameMovement = true;
    options.gameContacts = true;
    options.gameRules = true;
    auto harness = std::make_unique<GameHarness>(options);
    harness->rules().playLifeRules = true;
    // The fight is the subject, not the miner's survival.
    harness->world().level->playerInvulnerable = true;
    return harness;
}

std::vector<ActorObject*> actorsNamed(World& world, const std::string& definition) {
    std::vector<ActorObject*> found;
    for (const auto& [id, object] : world.gameObjects())
        if (object->kind() == GameObjectKind::Actor && static_cast<ActorObject*>(object)->definition().name == definition)
            found.push_back(static_cast<ActorObject*>(object));
    return found;
}

std::vector<ActorObject*> crawlersAlive(World& world) {
    std::vector<ActorObject*> alive = actorsNamed(world, "mire_crawler");
    alive.erase(std::remove_if(alive.begin(), alive.end(), [](ActorObject* c) { return !c->isAlive(); }), alive.end());
    return alive;
}

// The eggs the sentinel has let out that have not hatched yet.
std::vector<std::int32_t> eggsInFlight(const World& world, std::int32_t sentinel) {
    std::vector<std::int32_t> eggs;
    for (const auto& [id, egg] : world.projectiles())
        if (egg->alive() && egg->ownerId == sentinel) eggs.push_back(id);
    return eggs;
}

ActorObject& sentinelOf(World& world) {
    const std::vector<ActorObject*> found = actorsNamed(world, "vault_sentinel");
    if (found.size() != 1) throw std::runtime_error("not one sentinel in the vault");
    return *found.front();
}

std::vector<ActorObject*> calledGenerators(World& world) {
    std::vector<ActorObject*> called = actorsNamed(world, "sentinel_generator");
    called.erase(std::remove_if(called.begin(), called.end(), [](ActorObject* g) { return !g->visible; }), called.end());
    return called;
}

// A blow as hard as asked, whatever the target's toughness.
void strike(GameHarness& harness, ActorObject& target, float amount) {
    DamageData damage;
    damage.amount = amount;
    damage.tier = 10;
    target.invulnerabilityTime = 0.0f;
    EXPECT_TRUE(harness.objects().damageActor(target, damage, fpVector2(0.0f, 1.0f))) << target.definition().name;
}

bool allAppeared(const std::vector<ActorObject*>& generators) {
    return std::all_of(generators.begin(), generators.end(),
                       [](const ActorObject* g) { return g->physicalObject.collidable; });
}

bool overlap(const fpRect& a, const fpRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class SentinelVault : public ::testing::Test {
protected:
    SentinelVault() : harness(playIn("sentinel_vault")) {
        harness->runSteps(StepsPerSecond);
        called = calledGenerators(world());
    }

    World& world() { return harness->world(); }
    ActorObject& sentinel() { return sentinelOf(world()); }
    ActorObject& player() { return *world().player(); }

    bool appeared(const std::vector<ActorObject*>& generators, float seconds) {
        return harness->runUntil([&] { return allAppeared(generators); }, seconds);
    }

    // The miner standing on the vault's floor, its middle at x.
    void standAt(float x) {
        player().setPosition({x, sentinel().getPosition().y + 52.0f});
        player().physicalObject.velocity = {};
    }
    // The called generators broken, and the sentinel struck down to its next phase.
    void winPhase() {
        const std::int32_t phase = world().bossPhase;
        const std::vector<ActorObject*> generators = calledGenerators(world());
        ASSERT_TRUE(appeared(generators, 5.0f)) << phase;
        for (ActorObject* generator : generators) strike(*harness, *generator, 11.0f);
        ASSERT_TRUE(harness->runUntil([&] { return sentinel().hidden; }, 5.0f)) << phase;
        strike(*harness, sentinel(), 12.0f);
        ASSERT_TRUE(harness->runUntil([&] { return world().bossPhase == phase + 1; }, 1.0f)) << phase;
    }
    // The miner dies (or gives up), the game over is continued, and the next level is played.
    void dieAndContinue(bool givesUp = false) {
        if (givesUp) player().lastDamageType = DamageType::Suicide;
        player().hitPoints = 0.0f;
        harness->objects().killActor(player());
        harness->simulator().showGameOver(0);
        harness->userInterface().gameOverClosed.fireNoArgs();
        ASSERT_TRUE(harness->runUntil([&] { return !harness->simulator().levelChangePending(); }, 5.0f));
        harness->runSteps(StepsPerSecond);
    }

    std::unique_ptr<GameHarness> harness;
    std::vector<ActorObject*> called;
};

// Whatever lies or stands where a generator rises is shoved aside: the spark a destroyed
// generator leaves, a shard a full pouch cannot take, the miner who carries it.
TEST_F(SentinelVault, ACalledGeneratorRisesOverASparkAShardAndAMinerWithAFullPouch) {
    enum Occupant { Spark, Shard, Miner };
    const struct {
        const char* what;
        std::vector<Occupant> occupants;
    } cases[] = {
        {"the spark it left", {Spark}},
        {"a shard and the spark", {Spark, Shard}},
        {"a miner with a full pouch over a shard", {Spark, Shard, Miner}},
    };
    ASSERT_EQ(called.size(), 3u);
    ASSERT_TRUE(appeared(called, 5.0f));
    ActorObject& middle = **std::min_element(called.begin(), called.end(), [&](ActorObject* a, ActorObject* b) {
        return std::abs(a->getPosition().x - sentinel().getPosition().x) <
               std::abs(b->getPosition().x - sentinel().getPosition().x);
    });
    const fpRect place = middle.physicalObject.getBounds();
    const fpVector2 centre(place.x + place.w / 2.0f, place.y + place.h / 2.0f);
    world().progress.inventory.add("ore_00", 9999);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        standAt(80.0f);
        strike(*harness, middle, 11.0f);
        harness->runSteps(2);
        ASSERT_FALSE(middle.visible) << "destroyed";
        // By id: a spark or a shard may be gone by the time the generator stands.
        std::vector<std::int32_t> occupants;
        for (const auto& [id, object] : world().gameObjects())
            if (object->kind() == GameObjectKind::Resource && overlap(object->physicalObject.getBounds(), place))
                occupants.push_back(id);
        ASSERT_FALSE(occupants.empty()) << "the spark lies in the place";
        for (const Occupant occupant : row.occupants) {
            if (occupant == Shard) occupants.push_back(world().spawnResource("glimmer_shard", centre, -1.0f)->id());
            if (occupant == Miner) {
                standAt(centre.x);
                occupants.push_back(player().id());
            }
        }
        harness->runSteps(StepsPerSecond / 2);
        ASSERT_EQ(world().progress.inventory.countOf("glimmer_shard"), 0) << "the pouch is full";
        // Called back as the sentinel calls it.
        middle.behaviorMachine->postEvent("spawnGenerator");
        middle.updateOnce = true;
        middle.visible = true;
        EXPECT_TRUE(appeared({&middle}, 0.5f));
        for (const std::int32_t id : occupants) {
            const GameObject* occupant = world().findGameObject(id);
            if (!occupant || !occupant->alive()) continue;
            EXPECT_FALSE(overlap(occupant->physicalObject.getBounds(), place)) << occupant->gameObjectDefinition().name;
        }
    }
}

// The field stays down thirty seconds from its fall, however long it stood before; a miner
// at the farthest generator walks under the sentinel in a small part of them.
TEST_F(SentinelVault, TheFieldStaysDownThirtySecondsAndTheWalkFromTheFarthestGeneratorTakesAFewOfThem) {
    ASSERT_TRUE(appeared(called, 5.0f));
    harness->runSteps(45 * StepsPerSecond);
    ASSERT_EQ(calledGenerators(world()).size(), 3u) << "the field stood all along";
    for (ActorObject* generator : called) strike(*harness, *generator, 11.0f);
    ASSERT_TRUE(harness->runUntil([&] { return sentinel().hidden; }, 2.0f)) << "the field falls";
    const int fallStep = harness->steps();

    const fpRect body = sentinel().physicalObject.getBounds();
    const float middle = body.x + body.w / 2.0f;
    float farthest = middle;
    for (const ActorObject* generator : actorsNamed(world(), "sentinel_generator"))
        if (std::abs(generator->getPosition().x - middle) > std::abs(farthest - middle)) farthest = generator->getPosition().x;
    standAt(farthest);
    const std::string towards = farthest < middle ? "move_right" : "move_left";
    harness->press(towards);
    const auto under = [&] {
        const fpRect miner = player().physicalObject.getBounds();
        return miner.x >= body.x && miner.x + miner.w <= body.x + body.w;
    };
    ASSERT_TRUE(harness->runUntil(under, VulnerableSeconds)) << "the miner walks under the sentinel";
    harness->release(towards);
    EXPECT_TRUE(sentinel().hidden) << "the field is still down when the miner arrives";
    const float walk = float(harness->steps() - fallStep) / float(StepsPerSecond);
    std::printf("From the farthest generator (x %.0f) under the sentinel: %.2f s of the field's %.0f s down\n", farthest,
                walk, VulnerableSeconds);
    EXPECT_LT(walk, VulnerableSeconds / 5.0f);

    ASSERT_TRUE(harness->runUntil([&] { return !sentinel().hidden; }, VulnerableSeconds));
    const float down = float(harness->steps() - fallStep) / float(StepsPerSecond);
    EXPECT_NEAR(down, VulnerableSeconds, 0.1f);
}

// A sideways blow lands where the miner faces: on a called generator or a crawler standing
// against him or a step ahead, and at nothing it says nothing of the bedrock floor beyond his
// feet, which it never aimed at ("Nothing cuts bedrock." came at a crawler just missed).
TEST_F(SentinelVault, ASidewaysBlowLandsOnWhatStandsAStepAheadAndSaysNothingOfTheFloor) {
    ASSERT_TRUE(appeared(called, 5.0f));
    ActorObject& generator = *called.front();
    const fpRect place = generator.physicalObject.getBounds();
    enum Target { Generator, Crawler, Nothing };
    const struct {
        const char* what;
        Target target;
        float gap;  // from the miner's front to the target's near side
    } cases[] = {
        {"a generator against him", Generator, 0.0f}, {"a generator a step ahead", Generator, 36.0f},
        {"a crawler against him", Crawler, 0.0f},     {"a crawler a step ahead", Crawler, 36.0f},
        {"nothing ahead", Nothing, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No other crawler comes to take the blow.
        sentinel().heartbeatCountdown = 1000.0f;
        for (ActorObject* crawler : actorsNamed(world(), "mire_crawler")) world().removeEntity(crawler);
        harness->runSteps(1);
        // The miner's front is the right side of his body, 20 wide; the crawler's box is 24.
        const float front = c.target == Generator ? place.x - c.gap : 240.0f;
        standAt(front - 10.0f);
        player().facing = {1.0f, 0.0f};
        ActorObject* crawler = nullptr;
        if (c.target == Crawler) {
            crawler = world().spawnActor("mire_crawler", {front + c.gap + 12.0f, place.bottom() - 1.0f}, {1.0f, 0.0f});
            ASSERT_NE(crawler, nullptr);
        }
        harness->runSteps(2);
        const float generatorBefore = generator.hitPoints;
        std::vector<std::string> told;
        harness->press("attack");
        for (int step = 0; step < StepsPerSecond / 2; ++step) {
            if (step == 2) harness->release("attack");
            harness->runSteps(1);
            for (const auto& [id, text] : world().worldTexts())
                if (text->alive() && !text->lineId.empty()) told.push_back(text->lineId);
        }
        if (c.target == Generator) {
            EXPECT_LT(generator.hitPoints, generatorBefore) << "the generator was struck";
        } else {
            EXPECT_EQ(generator.hitPoints, generatorBefore);
        }
        if (c.target == Crawler) {
            EXPECT_FALSE(crawler->isAlive()) << "the crawler was struck";
        }
        for (const std::string& line : told) EXPECT_NE(line.rfind("cannot_cut", 0), 0u) << line;
        generator.hitPoints = generatorBefore;
    }
}

// Each blow that counts on the open orb shows that it counted: a flash where it lands, the
// orb's cry and the strength it takes. One struck up from beside the orb, out of its reach,
// takes nothing and shows neither, but a puff where the blow went.
TEST_F(SentinelVault, ABlowThatCountsOnTheOpenOrbShowsItAndOneOutOfReachLooksOtherwise) {
    ASSERT_TRUE(appeared(called, 5.0f));
    for (ActorObject* generator : called) strike(*harness, *generator, 11.0f);
    ASSERT_TRUE(harness->runUntil([&] { return sentinel().hidden; }, 5.0f));
    const fpRect orb = sentinel().physicalObject.getBounds();
    const EffectDefinition* const flash = &getEffectDefinition("sentinel_struck");
    const EffectDefinition* const puff = &getEffectDefinition(player().currentWeapon().missEffect);
    const struct {
        const char* where;
        float x;
        bool counts;
    } places[] = {{"under the orb", orb.x + orb.w / 2.0f, true}, {"beside the orb", orb.x - 40.0f, false}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        standAt(place.x);
        harness->runSteps(StepsPerSecond / 6);
        const float strength = sentinel().hitPoints;
        const fpRect miner = player().physicalObject.getBounds();
        std::vector<std::int32_t> before;
        for (const auto& [id, effect] : world().effects()) before.push_back(id);
        harness->recordings().objectSounds.clear();
        bool flashed = false, puffed = false;
        harness->press("move_up");
        harness->press("attack");
        for (int step = 0; step < StepsPerSecond / 2; ++step) {
            if (step == 3) harness->release("attack");
            harness->runSteps(1);
            for (const auto& [id, effect] : world().effects()) {
                if (std::find(before.begin(), before.end(), id) != before.end()) continue;
                flashed = flashed || effect->definition == flash;
                // Over his head, where the blow went up.
                puffed = puffed || (effect->definition == puff && effect->getPosition().y < miner.y);
            }
        }
        harness->release("move_up");
        const auto& sounds = harness->recordings().objectSounds;
        const bool cried = std::find(sounds.begin(), sounds.end(), "creature_hurt") != sounds.end();
        EXPECT_EQ(sentinel().hitPoints < strength, place.counts) << "the strength taken";
        EXPECT_EQ(flashed, place.counts) << "the flash on the orb";
        EXPECT_EQ(cried, place.counts) << "the orb's cry";
        EXPECT_EQ(puffed, !place.counts) << "the puff where a blow found nothing";
    }
}

// A death in the vault starts the miner again at its door, healed, and the sentinel with the
// phases won kept: no trip to the town, no phase fought twice. What the checkpoint of the
// last won phase held comes back whole, neither lost nor doubled, and what was found after it
// is gone, as a cave's visit is; nothing is saved meanwhile.
TEST_F(SentinelVault, ADeathGoesOnAtTheDoorHealedWithThePhasesWon) {
    world().progress.inventory.add("ore_00", 2);
    world().progress.cash = 30;
    winPhase();
    if (HasFatalFailure()) return;
    world().progress.inventory.add("ore_00", 3);
    world().progress.cash += 25;
    player().water = 0.0f;
    player().lightTime = 5.0f;
    harness->recordings().calls.clear();
    dieAndContinue();
    if (HasFatalFailure()) return;

    ASSERT_EQ(world().level->name, "sentinel_vault");
    EXPECT_EQ(world().bossPhase, 1);
    EXPECT_EQ(sentinel().hitPoints, 24.0f);
    EXPECT_EQ(calledGenerators(world()).size(), 5u) << "the phase's generators rise again";
    const ActorDefinition& miner = player().definition();
    EXPECT_EQ(player().hitPoints, miner.hitPoints);
    EXPECT_EQ(player().water, miner.waterCapacity);
    EXPECT_NEAR(player().lightTime, miner.lightTime, 2.0f) << "a second of it burnt since";
    EXPECT_LT(player().getPosition().x, 100.0f) << "at the door";
    EXPECT_EQ(world().progress.inventory.countOf("ore_00"), 2);
    EXPECT_EQ(world().progress.cash, 30);
    EXPECT_TRUE(harness->recordings().callsStartingWith("WorldPersistence.save").empty());
    EXPECT_TRUE(harness->recordings().callsStartingWith("UserInterface.startConversation").empty())
        << "no talk of a death in the town";

    // And once more, from the second phase won.
    winPhase();
    if (HasFatalFailure()) return;
    dieAndContinue();
    if (HasFatalFailure()) return;
    EXPECT_EQ(world().bossPhase, 2);
    EXPECT_EQ(sentinel().hitPoints, 12.0f);
    EXPECT_EQ(calledGenerators(world()).size(), 7u);
}

// A miner who gives up in the vault is carried to the town as from any cave; the phases won
// stay won for the next visit.
TEST_F(SentinelVault, AGiveUpCarriesTheMinerOutAndTheNextVisitKeepsThePhasesWon) {
    winPhase();
    if (HasFatalFailure()) return;
    dieAndContinue(true);
    if (HasFatalFailure()) return;
    ASSERT_NE(world().level->name, "sentinel_vault");
    harness->simulator().requestLevel("sentinel_vault", Simulator::StartEntry, fpVector2());
    ASSERT_TRUE(harness->runUntil([&] { return world().level->name == "sentinel_vault"; }, 10.0f));
    harness->runSteps(StepsPerSecond);
    EXPECT_EQ(world().bossPhase, 1);
}

// The pick every miner has by the vault (the quests sell the sharpened one before the drill)
// breaks a generator in six strikes and kills a crawler with one; a pick bettered further
// takes no more and no fewer.
TEST_F(SentinelVault, TheSharpenedPickBreaksAGeneratorInSixStrikesAndACrawlerInOne) {
    const struct {
        const char* upgrades;
        std::vector<std::pair<std::string, std::int32_t>> items;
    } picks[] = {
        {"sharpened", {{"pickaxe_pre", 1}}},
        {"sharpened, bettered twice and hardened", {{"pickaxe_pre", 1}, {"pickaxe_1", 2}, {"pickaxe_damage_1", 1}}},
    };
    ASSERT_TRUE(appeared(called, 5.0f));
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.upgrades);
        for (const auto& [item, count] : pick.items) world().progress.items.counts[item] = count;
        applyPlayerUpgrades(world().progress.items, player(), false);
        const DamageData blow = player().currentWeapon().attackDamage;
        ASSERT_EQ(player().currentWeapon().name, "pickaxe");
        const auto strikesToBreak = [&](ActorObject& target, const std::function<bool()>& broken) {
            int strikes = 0;
            while (!broken() && strikes < 50) {
                target.invulnerabilityTime = 0.0f;
                harness->objects().damageActor(target, blow, fpVector2(1.0f, 0.0f));
                harness->runSteps(1);
                ++strikes;
            }
            return strikes;
        };
        ActorObject& generator = *called.front();
        generator.behaviorMachine->postEvent("spawnGenerator");
        generator.updateOnce = generator.visible = true;
        ASSERT_TRUE(appeared({&generator}, 1.0f));
        EXPECT_EQ(strikesToBreak(generator, [&] { return !generator.visible; }), 6);
        ActorObject* crawler = world().spawnActor("mire_crawler", {700.0f, 399.0f}, {-1.0f, 0.0f});
        ASSERT_NE(crawler, nullptr);
        EXPECT_EQ(strikesToBreak(*crawler, [&] { return !crawler->isAlive(); }), 1);
    }
}

// The hatch stays shut while three crawlers live or fly as eggs: in the last phase, which
// releases the most, no more than three are ever alive at once.
TEST_F(SentinelVault, NoMoreThanThreeCrawlersLiveAtOnceInTheLastPhase) {
    // The eggs burst and hatch by the game's own hit rules.
    harness->rules().playHitRules = true;
    world().bossPhase = 2;
    sentinel().hitPoints = 12.0f;
    std::size_t most = 0;
    for (int step = 0; step < 90 * StepsPerSecond; ++step) {
        harness->runSteps(1);
        std::size_t alive = 0;
        for (const ActorObject* crawler : actorsNamed(world(), "mire_crawler")) alive += crawler->isAlive() ? 1 : 0;
        most = std::max(most, alive);
    }
    EXPECT_EQ(most, 3u);
}

// A crawler struck dead leaves the hatch shut for four seconds, even when the sentinel's
// heart beats as fast as it can and the crawler killed had hatched while the sentinel was
// busy; after that the hatch opens again.
TEST_F(SentinelVault, ACrawlerStruckDeadIsReplacedNoSoonerThanFourSecondsLater) {
    // The eggs burst and hatch by the game's own hit rules.
    harness->rules().playHitRules = true;
    const auto eggInFlight = [&] { return !eggsInFlight(world(), sentinel().id()).empty(); };
    const auto replaced = [&] { return eggInFlight() || crawlersAlive(world()).size() > 2; };
    ASSERT_TRUE(harness->runUntil([&] { return crawlersAlive(world()).size() == 3 && !eggInFlight(); }, 60.0f));
    strike(*harness, *crawlersAlive(world()).front(), 10.0f);
    const int struck = harness->steps();
    const auto secondsSinceTheKill = [&] { return float(harness->steps() - struck) / float(StepsPerSecond); };
    while (!replaced() && secondsSinceTheKill() < 4.0f) {
        // The sentinel's heart beats at once whenever it can: each beat releases if it may.
        sentinel().heartbeatCountdown = std::min(sentinel().heartbeatCountdown, 0.1f);
        harness->runSteps(1);
    }
    EXPECT_FALSE(replaced()) << "replaced " << secondsSinceTheKill() << " s after the kill";
    EXPECT_TRUE(harness->runUntil(replaced, 15.0f)) << "never replaced";
}

// In the last phase the sentinel may let out another egg as soon as the hatch has spat one:
// a crawler struck dead just after an egg left keeps that second egg back as well, for the
// four seconds.
TEST_F(SentinelVault, ACrawlerStruckDeadDuringTheLastPhasesReleaseKeepsItsSecondEggBack) {
    harness->rules().playHitRules = true;
    world().bossPhase = 2;
    sentinel().hitPoints = 12.0f;
    std::vector<std::int32_t> seen;
    // Any egg not seen before; all are taken as seen.
    const auto newEgg = [&] {
        bool found = false;
        for (const std::int32_t egg : eggsInFlight(world(), sentinel().id())) {
            if (std::find(seen.begin(), seen.end(), egg) != seen.end()) continue;
            seen.push_back(egg);
            found = true;
        }
        return found;
    };
    // Each second release is a draw: several kills make sure some would have released. A
    // release is one attack of three drawn, and the lasers' attacks last a few seconds each:
    // ten in a row without one come once in a while.
    for (int kill = 1; kill <= 6; ++kill) {
        SCOPED_TRACE(::testing::Message() << "kill " << kill);
        ASSERT_TRUE(harness->runUntil([&] { return newEgg() && !crawlersAlive(world()).empty(); }, 180.0f));
        strike(*harness, *crawlersAlive(world()).front(), 10.0f);
        const int struck = harness->steps();
        ASSERT_FALSE(harness->runUntil(newEgg, 4.0f - 2.0f / float(StepsPerSecond)))
            << "an egg " << float(harness->steps() - struck) / float(StepsPerSecond) << " s after the kill";
    }
}

// The drill held against a generator breaks it within the two seconds Crake names.
TEST_F(SentinelVault, TheDrillBreaksAGeneratorWithinTwoSeconds) {
    ASSERT_TRUE(appeared(called, 5.0f));
    world().progress.items.counts["pickaxe_pre"] = 1;
    world().progress.items.counts["drill_1"] = 1;
    applyPlayerUpgrades(world().progress.items, player(), true);
    sentinel().heartbeatCountdown = 1000.0f;
    ActorObject& generator = *called.front();
    standAt(generator.physicalObject.getBounds().x - 12.0f);
    player().facing = {1.0f, 0.0f};
    player().requestedWeapon = 2;
    harness->runSteps(StepsPerSecond / 2);
    ASSERT_EQ(player().currentWeapon().name, "drill");
    harness->press("attack");
    const int from = harness->steps();
    EXPECT_TRUE(harness->runUntil([&] { return !generator.visible; }, 2.0f));
    harness->release("attack");
    std::printf("The drill broke a generator in %.2f s\n", float(harness->steps() - from) / float(StepsPerSecond));
}

// Presses faster than the swing wait for it, slower ones find it ready: each press is one
// blow, and the sharpened pick breaks a generator at the sixth press at any pace, never at
// the fifth.
TEST_F(SentinelVault, TheSharpenedPickBreaksAGeneratorAtTheSixthPressAtAnyPace) {
    ASSERT_TRUE(appeared(called, 5.0f));
    world().progress.items.counts["pickaxe_pre"] = 1;
    applyPlayerUpgrades(world().progress.items, player(), false);
    ActorObject& generator = *called.front();
    const fpRect place = generator.physicalObject.getBounds();
    const float whole = generator.hitPoints;
    const auto pressAttack = [&] {
        harness->press("attack");
        harness->runSteps(2);
        harness->release("attack");
    };
    // Steps from one press to the next; a swing and its cooldown take 29.
    for (const int gap : {4, 12, 20, 29, 45, 80}) {
        SCOPED_TRACE(::testing::Message() << "a press every " << gap << " steps");
        // No crawler comes to take a blow meant for the generator.
        sentinel().heartbeatCountdown = 1000.0f;
        for (ActorObject* crawler : actorsNamed(world(), "mire_crawler")) world().removeEntity(crawler);
        if (!generator.visible) {
            generator.behaviorMachine->postEvent("spawnGenerator");
            generator.updateOnce = generator.visible = true;
            ASSERT_TRUE(appeared({&generator}, 1.0f));
        }
        // Whole again, also where the pace before left it standing with blows taken.
        generator.hitPoints = whole;
        standAt(place.x - 12.0f);
        player().facing = {1.0f, 0.0f};
        harness->runSteps(StepsPerSecond / 2);
        for (int press = 1; press <= 5; ++press) {
            pressAttack();
            harness->runSteps(gap - 2);
        }
        // Every blow owed has landed.
        harness->runSteps(3 * StepsPerSecond);
        EXPECT_TRUE(generator.visible) << "broken by five presses";
        pressAttack();
        EXPECT_TRUE(harness->runUntil([&] { return !generator.visible; }, 1.0f)) << "standing after six presses";
    }
}

// After a swing, at a generator too, the miner walks on within a fifth of a second, whether
// the walk is pressed as the blow lands or while the pick is still swinging.
TEST_F(SentinelVault, AfterASwingTheMinerWalksAgainWithinAFifthOfASecond) {
    ASSERT_TRUE(appeared(called, 5.0f));
    ActorObject& generator = *called.front();
    const fpRect place = generator.physicalObject.getBounds();
    const struct {
        const char* when;
        int stepsAfterThePress;
    } walks[] = {{"while the pick swings", 4}, {"as the blow lands", 12}};
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.when);
        standAt(place.x - 12.0f);
        player().facing = {1.0f, 0.0f};
        harness->runSteps(StepsPerSecond / 2);
        const float health = generator.hitPoints;
        harness->press("attack");
        harness->runSteps(2);
        harness->release("attack");
        harness->runSteps(walk.stepsAfterThePress - 2);
        const float from = player().getPosition().x;
        harness->press("move_left");
        EXPECT_TRUE(harness->runUntil([&] { return player().getPosition().x < from - 2.0f; }, 0.2f))
            << "still at " << player().getPosition().x - from;
        harness->release("move_left");
        harness->runSteps(StepsPerSecond);
        // A walk pressed while the pick swings turns the swing the walk's way.
        if (walk.stepsAfterThePress >= 12) {
            EXPECT_LT(generator.hitPoints, health) << "the blow landed";
        }
    }
}

// Under the open orb a strike up from the floor counts wherever the orb hangs over the
// miner: at its middle and at both edges of its body (its art reaches 46 units to each side,
// its box 48), with W held through the swing or tapped with J and let go before the blow.
TEST_F(SentinelVault, AStrikeUpFromTheFloorCountsAnywhereUnderTheOpenOrb) {
    ASSERT_TRUE(appeared(called, 5.0f));
    for (ActorObject* generator : called) strike(*harness, *generator, 11.0f);
    ASSERT_TRUE(harness->runUntil([&] { return sentinel().hidden; }, 5.0f));
    const fpRect orb = sentinel().physicalObject.getBounds();
    const struct {
        const char* where;
        float x;
    } places[] = {{"its left edge", orb.x}, {"its middle", orb.x + orb.w / 2.0f}, {"its right edge", orb.right()}};
    for (const auto& place : places) {
        for (const bool upTapped : {false, true}) {
            SCOPED_TRACE(::testing::Message() << place.where << (upTapped ? ", W tapped" : ", W held"));
            standAt(place.x);
            harness->runSteps(StepsPerSecond / 6);
            const float strength = sentinel().hitPoints;
            harness->press("move_up");
            harness->press("attack");
            harness->runSteps(3);
            harness->release("attack");
            if (upTapped) harness->release("move_up");
            harness->runSteps(StepsPerSecond / 2);
            harness->release("move_up");
            harness->runSteps(StepsPerSecond / 6);
            EXPECT_LT(sentinel().hitPoints, strength);
        }
    }
}

// Every laser of the sentinel that burns leaves the miner, after a burn, the time a player
// who sees it a second late needs to walk out of the beam before it can burn him again: his
// reaction, the burn's stun and the walk out of the beam at its steepest, in the sweeps as in
// the targeted laser. At 1.2 seconds the whole-game scenario's miner seeing a second late
// took two burns of most lasers he stood in.
TEST_F(SentinelVault, EveryBurningLaserOfTheSentinelLeavesASlowHandTheWalkOutBeforeTheNextBurn) {
    world().level->playerInvulnerable = false;
    const fpRect body = player().physicalObject.getBounds();
    std::vector<std::string> burning;
    for (const ActorDefinition::Weapon& weapon : sentinel().definition().weapons) {
        if (weapon.attackType != AttackType::Laser) continue;
        const std::shared_ptr<BeamDefinition> beam = findBeamDefinition(weapon.projectileName);
        ASSERT_NE(beam, nullptr) << weapon.projectileName;
        // A sighting line only shows where a laser will burn.
        if (!(beam->damage.amount > 0.0f)) continue;
        SCOPED_TRACE(weapon.projectileName);
        burning.push_back(weapon.name);
        player().hitPoints = 100.0f;
        player().invulnerabilityTime = 0.0f;
        const fpVector2 across(1.0f, 0.0f);
        ASSERT_TRUE(harness->objects().damageActor(player(), beam->damage, across));
        int steps = 0;
        while (!harness->objects().canDamageActor(player(), beam->damage, across) && steps < 5 * StepsPerSecond) {
            harness->runSteps(1);
            ++steps;
        }
        const float walk = walkOutOf(body, kPi / 2.0f, *beam);
        EXPECT_GE(float(steps) / float(StepsPerSecond),
                  SlowReaction + beam->stunTime + walk / player().definition().walkSpeed);
    }
    EXPECT_EQ(burning, (std::vector<std::string>{"target_laser", "laser_box", "spin_up", "spin_down"}));
}

// Every burn of the sentinel's lasers that reaches the floor comes where a thin sighting line
// of its shone long enough before for a player who sees the line a second late to walk out
// of the beam, the targeted laser's and the sweeps' alike: at 1.2 seconds he had a fifth of a
// second, and the whole-game scenario's miner seeing a second late died up to seven times in
// the second phase. A minute and a half of the last phase fires all three.
TEST_F(SentinelVault, EveryLaserBurnsOnlyWhereItsSightingLineShoneTheWarningTimeBefore) {
    const fpRect body = player().physicalObject.getBounds();
    // A beam that ends higher than the middle of a body standing on the floor, on a wall, burns
    // no one.
    const float bodyMiddle = body.y + body.h / 2.0f;
    const float walkSpeed = player().definition().walkSpeed;
    ActorObject& eye = sentinel();
    world().bossPhase = 2;
    eye.hitPoints = 12.0f;
    struct Sighted {
        int step;
        fpVector2 direction;
    };
    std::vector<Sighted> lines;
    const BeamDefinition* const box = findBeamDefinition("sentinel_box_laser").get();
    const BeamDefinition* const targeted = findBeamDefinition("sentinel_target_laser").get();
    bool boxBurnt = false, targetedBurnt = false, spinBurnt = false;
    int unwarned = 0;
    for (int step = 0; step < 90 * StepsPerSecond && unwarned < 5; ++step) {
        harness->runSteps(1);
        std::vector<const Beam*> burning;
        for (const std::int32_t id : eye.beamIds) {
            const Entity* entity = world().findEntity(id);
            if (!entity || entity->type() != EntityType::Beam) continue;
            const auto& beam = static_cast<const Beam&>(*entity);
            // As drawn: a beam shows from its first update until its fade has run out.
            if (beam.updatePending || (beam.fading && !(beam.fadeTimer > 0.0f))) continue;
            if (beam.definition->damage.amount > 0.0f)
                burning.push_back(&beam);
            else
                lines.push_back({step, beam.direction});
        }
        for (const Beam* beam : burning) {
            boxBurnt = boxBurnt || beam->definition == box;
            targetedBurnt = targetedBurnt || beam->definition == targeted;
            spinBurnt = spinBurnt || (beam->definition != box && beam->definition != targeted);
            if (beam->getPosition().y + beam->direction.y * beam->length < bodyMiddle) continue;
            // Out of the targeted laser's line at its slant; a sweep passes a miner who steps
            // aside whatever its slant, as it passes one it burns once.
            const float angle = std::atan2(beam->direction.y, beam->direction.x);
            const float walk = walkOutOf(body, beam->definition == targeted ? angle : kPi / 2.0f, *beam->definition);
            const float warning = SlowReaction + walk / walkSpeed;
            const int warningSteps = int(std::ceil(warning * StepsPerSecond));
            const bool warned = std::any_of(lines.rbegin(), lines.rend(), [&](const Sighted& line) {
                return line.step <= step - warningSteps && line.direction.dot(beam->direction) > std::cos(0.005f);
            });
            if (warned) continue;
            ++unwarned;
            ADD_FAILURE() << "a laser burns at step " << step << " along " << angle
                          << " where no sighting line shone " << warningSteps << " steps before";
        }
    }
    EXPECT_TRUE(boxBurnt && targetedBurnt && spinBurnt) << "the box " << boxBurnt << ", the targeted laser "
                                                         << targetedBurnt << ", the spin " << spinBurnt;
}

// Crawlers bite, but never hold the miner in place: with one at each side and one dropped
// onto his helmet he walks away either way, and jumps up through the one over him.
TEST_F(SentinelVault, CrawlersRoundTheMinerNeitherStopHisWalkNorHisJump) {
    const struct {
        const char* move;
        float dx;
        float rise;
    } moves[] = {{"move_right", 60.0f, 0.0f}, {"move_left", -60.0f, 0.0f}, {"jump", 0.0f, 30.0f}};
    for (const auto& row : moves) {
        SCOPED_TRACE(row.move);
        standAt(200.0f);
        harness->runSteps(StepsPerSecond / 4);
        const fpRect miner = player().physicalObject.getBounds();
        std::vector<ActorObject*> crawlers;
        for (const fpVector2& at : {fpVector2(miner.x - 12.0f, miner.bottom() - 1.0f),
                                    fpVector2(miner.right() + 12.0f, miner.bottom() - 1.0f),
                                    fpVector2(miner.x + miner.w / 2.0f, miner.y - 1.0f)})
            crawlers.push_back(world().spawnActor("mire_crawler", at, {1.0f, 0.0f}));
        harness->runSteps(StepsPerSecond / 2);
        const fpVector2 from = player().getPosition();
        harness->press(row.move);
        float highest = from.y;
        harness->runUntil([&] {
            highest = std::min(highest, player().getPosition().y);
            return false;
        }, 1.0f);
        harness->release(row.move);
        const float moved = player().getPosition().x - from.x;
        if (row.dx > 0.0f) {
            EXPECT_GT(moved, row.dx);
        } else if (row.dx < 0.0f) {
            EXPECT_LT(moved, row.dx);
        } else {
            EXPECT_GT(from.y - highest, row.rise);
        }
        for (ActorObject* crawler : crawlers)
            if (crawler) world().removeEntity(crawler);
        harness->runSteps(StepsPerSecond);
    }
}

std::int32_t questNamed(const std::string& name) { return questIndexByName(name); }

bool markedAt(World& world, const fpVector2& target) {
    const auto& markers = world.destinations();
    return std::any_of(markers.begin(), markers.end(), [&](const auto& marker) {
        const fpVector2 at = marker.second->getPosition();
        return std::abs(at.x - target.x) < 1.0f && std::abs(at.y - target.y) < 1.0f;
    });
}

// The line goes on from the tube to the deep vault, on through its door to the sentinel,
// each step with a word from Crake and a marker, and ends as the sentinel falls.
TEST(SentinelQuests, TheLineLeadsFromTheTubeThroughTheDeepVaultToTheSentinelAndEndsWithItsFall) {
    const auto harness = playIn("deepvault");
    World& world = harness->world();
    world.progress.questIndex = questNamed("q_free_roam");
    harness->runSteps(2 * StepsPerSecond);
    EXPECT_EQ(world.progress.questIndex, questNamed("q_deep_vault"));
    const ExitObject* door = nullptr;
    for (const auto& [id, exit] : world.exits())
        if (exit->link && exit->link->targetLevel == "sentinel_vault") door = exit;
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(markedAt(world, door->getPosition())) << "the door to the sentinel is marked";

    harness->simulator().requestLevel("sentinel_vault", Simulator::StartEntry, fpVector2());
    ASSERT_TRUE(harness->runUntil([&] { return world.level && world.level->name == "sentinel_vault"; }, 10.0f));
    harness->runSteps(2 * StepsPerSecond);
    EXPECT_EQ(world.progress.questIndex, questNamed("q_sentinel"));
    ActorObject& sentinel = sentinelOf(world);
    EXPECT_TRUE(markedAt(world, sentinel.center())) << "the sentinel is marked";

    // Crake has a word for each step after the tube.
    world.progress.conversations.started.insert("crake");
    const struct {
        const char* quest;
        const char* talk;
    } words[] = {{"q_free_roam", "crake_tube"}, {"q_deep_vault", "crake_deep_vault"}, {"q_sentinel", "crake_sentinel"}};
    for (const auto& row : words) {
        world.progress.questIndex = questNamed(row.quest);
        harness->recordings().calls.clear();
        harness->simulator().talkTo("crake");
        EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.startConversation " + std::string(row.talk)),
                  std::vector<std::string>{"UserInterface.startConversation " + std::string(row.talk)})
            << row.quest;
    }
    world.progress.questIndex = questNamed("q_sentinel");
    harness->runSteps(1);

    for (std::int32_t phase = 0; phase < 3; ++phase) {
        const std::vector<ActorObject*> generators = calledGenerators(world);
        ASSERT_TRUE(harness->runUntil([&] { return allAppeared(generators); }, 5.0f)) << phase;
        for (ActorObject* generator : generators) strike(*harness, *generator, 11.0f);
        ASSERT_TRUE(harness->runUntil([&] { return sentinel.hidden; }, 5.0f)) << phase;
        EXPECT_NE(world.progress.questIndex, questNamed("q_sentinel_fallen")) << "not before the fall";
        strike(*harness, sentinel, 12.0f);
        ASSERT_TRUE(harness->runUntil([&] { return world.bossPhase == phase + 1; }, 1.0f)) << phase;
    }
    EXPECT_EQ(world.progress.questIndex, questNamed("q_sentinel_fallen")) << "the line ends with the fall";
    EXPECT_EQ(std::size_t(world.progress.questIndex) + 1, questRegistry().definitions().size());
}

// After the win the vault is quiet on every later visit: the sentinel lies fallen, hums no
// more and calls no generator, no crawler comes and no laser shines, and no fight is shown;
// a miner may walk under it and strike it, and nothing starts again.
TEST(SentinelFallen, AfterTheWinTheVaultIsQuietOnEveryLaterVisit) {
    const auto harness = playIn("sentinel_vault");
    World& world = harness->world();
    harness->runSteps(StepsPerSecond);
    for (std::int32_t phase = 0; phase < 3; ++phase) {
        const std::vector<ActorObject*> generators = calledGenerators(world);
        ASSERT_TRUE(harness->runUntil([&] { return allAppeared(generators); }, 5.0f)) << phase;
        for (ActorObject* generator : generators) strike(*harness, *generator, 11.0f);
        ASSERT_TRUE(harness->runUntil([&] { return sentinelOf(world).hidden; }, 5.0f)) << phase;
        strike(*harness, sentinelOf(world), 12.0f);
        ASSERT_TRUE(harness->runUntil([&] { return world.bossPhase == phase + 1; }, 1.0f)) << phase;
    }
    ASSERT_TRUE(harness->runUntil([&] { return world.level->name == "shalebury_end"; }, 60.0f)) << "the ending";

    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(::testing::Message() << "visit " << visit);
        // In through the deep vault's door, as a miner comes.
        for (const char* level : {"deepvault", "sentinel_vault"}) {
            harness->simulator().requestLevel(level, Simulator::StartEntry, fpVector2());
            ASSERT_TRUE(harness->runUntil([&] { return world.level->name == level; }, 10.0f)) << level;
        }
        ActorObject& sentinel = sentinelOf(world);
        ActorObject& miner = *world.player();
        bool quiet = true;
        for (int step = 0; step < 20 * StepsPerSecond && quiet; ++step) {
            // Half the time under the orb, striking up at it.
            if (step == 5 * StepsPerSecond) {
                miner.setPosition({sentinel.getPosition().x, sentinel.getPosition().y + 52.0f});
                harness->press("move_up");
            }
            if (step >= 5 * StepsPerSecond && step % 30 == 0) harness->press("attack");
            if (step >= 5 * StepsPerSecond && step % 30 == 3) harness->release("attack");
            harness->runSteps(1);
            quiet = !world.bossFightOn() && calledGenerators(world).empty() && crawlersAlive(world).empty() &&
                    eggsInFlight(world, sentinel.id()).empty() && sentinel.beamIds.empty() &&
                    sentinel.constantSound.empty();
            EXPECT_TRUE(quiet) << "at " << float(step) / float(StepsPerSecond) << " s: fight on " << world.bossFightOn()
                               << ", generators " << calledGenerators(world).size() << ", crawlers "
                               << crawlersAlive(world).size() << ", eggs " << eggsInFlight(world, sentinel.id()).size()
                               << ", lasers " << sentinel.beamIds.size() << ", hum '" << sentinel.constantSound << "'";
        }
        harness->release("move_up");
        ASSERT_NE(sentinel.behaviorMachine, nullptr);
        EXPECT_EQ(sentinel.behaviorMachine->name(), "fallen");
        EXPECT_EQ(sentinel.hitPoints, sentinel.definition().hitPoints) << "struck, it took nothing";
        EXPECT_EQ(world.progress.questIndex, questNamed("q_sentinel_fallen"));
    }
}

} // namespace
} // namespace zor
