// The World: spawners, tables and lookups, deferred removal, camera requests, persistence
// queries and depth.

#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/entity/LightObject.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/entity/TileDamage.h"
#include "game/world/entity/WorldText.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/EffectDefinition.h"

#include "Framework/core/math/Randomizer.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/game/FixtureDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zor {
namespace {

// What the World announced, in order: "+<id>" for added, "-<id>" for removed.
struct Announcements {
    // Each lambda receives the recorder passed as the first argument of connect, so both handlers
    // append to this one events list in the order the World fires them.
    explicit Announcements(World& world) {
        added = world.entityAdded.connect(this, [](Announcements* a, Entity* e) {
            a->events.push_back("+" + std::to_string(e->id()));
        });
        removed = world.entityRemoved.connect(this, [](Announcements* a, Entity* e) {
            a->events.push_back("-" + std::to_string(e->id()));
        });
    }
    std::vector<std::string> events;
    // Both connections are kept as members so the handlers stay attached for the recorder's
    // lifetime.
    EventConnection added;
    EventConnection removed;
};

std::string plus(const Entity* e) { return "+" + std::to_string(e->id()); }
std::string minus(const Entity* e) { return "-" + std::to_string(e->id()); }

class WorldTest : public ::testing::Test {
protected:
    // Spawners look definitions up by name ("crawler", "spores", "ore" and so on), so the fixture
    // definitions are loaded again before every test.
    void SetUp() override { test::loadFixtureDefinitions(); }

    // Scans every game object and keeps resources whose definition has the given name; the
    // static_cast relies on the kind check just before it.
    std::vector<const ResourceObject*> resourcesNamed(const std::string& name) const {
        std::vector<const ResourceObject*> found;
        for (const auto& [id, object] : world.gameObjects())
            if (object->kind() == GameObjectKind::Resource && object->gameObjectDefinition().name == name)
                found.push_back(static_cast<const ResourceObject*>(object));
        return found;
    }

    test::LogCapture log;
    Randomizer random = Randomizer::fromSeed(7);
    // World is built from a reference to random, so random must be declared, and therefore
    // initialised, before world.
    World world{random};
};

TEST_F(WorldTest, SpawnersRegisterEachKindInItsTablesAndAnnounceIt) {
    Announcements announced(world);
    ActorObject* actor = world.spawnActor("crawler", {10, 20}, {-1, 0});
    Projectile* projectile = world.spawnProjectile("spores", {5, 5}, actor->id());
    ResourceObject* ore = world.spawnResource("ore", {1, 2}, -1);
    EffectObject* effect = world.spawnEffect("puff", {3, 4}, 0.5f, 1.0f);
    ShapeObject* shape = world.spawnShapeObject({0, 0, 40, 80});
    const PatchExit exitRecord;
    ExitObject* exit = world.spawnExit({0, 0, 20, 20}, exitRecord);
    TileDamage* damage = world.spawnTileDamage({40, 80});
    WorldText* text = world.spawnWorldText({7, 7}, "hello");
    Destination* destination = world.spawnDestination({9, 9});

    // Nine entities, one of each spawner; only the actor, projectile and resource are game
    // objects, which is why gameObjects() holds 3 while entities() holds 9.
    const std::vector<Entity*> all = {actor, projectile, ore, effect, shape, exit, damage, text, destination};
    std::vector<std::string> expected;
    for (Entity* e : all) {
        ASSERT_NE(e, nullptr);
        expected.push_back(plus(e));
        EXPECT_EQ(world.findEntity(e->id()), e);
    }
    EXPECT_EQ(announced.events, expected);
    EXPECT_EQ(world.entities().size(), all.size());
    EXPECT_EQ(world.gameObjects().size(), 3u);
    EXPECT_EQ(world.projectiles().size(), 1u);
    ASSERT_EQ(world.actors().size(), 1u);
    EXPECT_EQ(world.actors().begin()->second, actor);
    EXPECT_EQ(world.effects().size(), 1u);
    EXPECT_EQ(world.shapeObjects().size(), 1u);
    EXPECT_EQ(world.exits().size(), 1u);
    EXPECT_EQ(world.worldTexts().size(), 1u);
    EXPECT_EQ(world.destinations().size(), 1u);
    EXPECT_TRUE(world.lights().empty());

    // Lookups are typed: a projectile is found as a game object, but text is not a game object and
    // an effect is not a light, so both give nullptr, as does an id that was never issued.
    EXPECT_EQ(world.findGameObject(projectile->id()), projectile);
    EXPECT_EQ(world.findGameObject(text->id()), nullptr);
    EXPECT_EQ(world.findLight(effect->id()), nullptr);
    EXPECT_EQ(world.findEntity(-5), nullptr);
    EXPECT_EQ(actor->getPosition(), fpVector2(10, 20));
    EXPECT_EQ(actor->facing, fpVector2(-1, 0));
    EXPECT_EQ(projectile->ownerId, actor->id());
    EXPECT_EQ(projectile->fuzeTime, 3.0f);
    EXPECT_EQ(text->text, "hello");
    EXPECT_EQ(effect->rotation, 0.5f);
    EXPECT_EQ(damage->getPosition(), fpVector2(40, 80));
}

TEST_F(WorldTest, ShapesAndExitsCarryTheirRectangleAsABody) {
    // A shape keeps its origin at (0, 0) and puts the rectangle only in its body.
    ShapeObject* shape = world.spawnShapeObject({100, 200, 40, 80});
    EXPECT_EQ(shape->getPosition(), fpVector2(0, 0));
    EXPECT_EQ(shape->physicalObject.getBounds(), fpRect(100, 200, 40, 80));
    ASSERT_EQ(shape->physicalObject.bodies().size(), 1u);
    EXPECT_EQ(shape->physicalObject.bodies()[0].group, CollisionGroup::Trigger);
    EXPECT_EQ(shape->shapeKind, 1);

    const PatchExit record;
    ExitObject* exit = world.spawnExit({100, 200, 40, 80}, record);
    // An exit is placed at the rectangle's centre: (100 + 40/2, 200 + 80/2) = (120, 240).
    EXPECT_EQ(exit->getPosition(), fpVector2(120, 240));
    EXPECT_EQ(exit->physicalObject.getBounds(), fpRect(100, 200, 40, 80));
    EXPECT_EQ(exit->physicalObject.bodies()[0].group, CollisionGroup::Exits);
    // The exit stores the address of the record, so the record must outlive the exit.
    EXPECT_EQ(exit->link, &record);
}

TEST_F(WorldTest, ThePlayerHasItsDefinitionsVitalsAndASensorBody) {
    ActorObject* player = world.spawnPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(world.player(), player);
    EXPECT_EQ(player->hitPoints, 10.0f);
    EXPECT_EQ(player->water, 5.0f);
    EXPECT_EQ(player->lightTime, 120.0f);
    const auto& bodies = player->physicalObject.bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].group, CollisionGroup::Player);
    EXPECT_FALSE(bodies[0].sensor);
    EXPECT_EQ(bodies[1].group, 0u);
    EXPECT_EQ(bodies[1].mask, 0xA2u);
    EXPECT_TRUE(bodies[1].sensor);
    player->setPosition({100, 200});
    // At (100, 200) the sensor spans x 90 to 110 and y 166 to 200, so its centre (100, 183)
    // matches center().
    EXPECT_EQ(bodies[1].getBounds(), fpRect(90, 166, 20, 34));
    EXPECT_EQ(player->center(), fpVector2(100, 183));
}

TEST_F(WorldTest, RemovingAnEffectTakesItsLightInTheSamePass) {
    Announcements announced(world);
    EffectObject* effect = world.spawnEffect("glow_burst", {50, 60}, 0, 1);
    // The effect's light is a separate entity, reached through lightId.
    ASSERT_NE(effect->lightId, 0);
    LightObject* light = world.findLight(effect->lightId);
    ASSERT_NE(light, nullptr);
    // The light is announced before its effect.
    EXPECT_EQ(announced.events, (std::vector<std::string>{plus(light), plus(effect)}));
    announced.events.clear();
    // Removal is deferred, so removing twice before processRemovals must not announce or erase
    // twice.
    world.removeEntity(effect);
    world.removeEntity(effect);  // a second request is harmless
    EXPECT_EQ(world.findEntity(effect->id()), nullptr);  // gone for finds before the pass
    // The expected strings are built before the pass, so nothing reads the removed entities after
    // processRemovals.
    const std::string effectGone = minus(effect), lightGone = minus(light);
    world.processRemovals();
    EXPECT_EQ(announced.events, (std::vector<std::string>{effectGone, lightGone}));
    EXPECT_TRUE(world.entities().empty());
    EXPECT_TRUE(world.lights().empty());
    EXPECT_TRUE(world.effects().empty());
}

TEST_F(WorldTest, RemovalsRequestedWhileRemovingAreProcessedInTheSameCall) {
    ActorObject* first = world.spawnActorFacingRight("crawler", {0, 0});
    ActorObject* second = world.spawnActorFacingRight("crawler", {0, 0});
    const std::int32_t secondId = second->id();
    // The handler removes second only when another entity is announced; without the id check it
    // would also fire when second itself goes.
    EventConnection chain = world.entityRemoved.connect(&world, [secondId](World* w, Entity* e) {
        if (e->id() != secondId) w->removeEntityById(secondId);
    });
    world.removeEntity(first);
    // A single call must also handle the removal the handler queued during the pass, leaving every
    // table empty.
    world.processRemovals();
    EXPECT_TRUE(world.entities().empty());
    EXPECT_TRUE(world.gameObjects().empty());
    EXPECT_TRUE(world.actors().empty());
}

TEST_F(WorldTest, RemovingThePlayerClearsItAndRemovingAllResetsTheTint) {
    world.spawnPlayer();
    world.spawnProjectile("spores", {0, 0}, 0);
    world.tintColor = PackedColor(0x80FF0000);
    // The recorder is attached after spawning, so only the two removals are counted.
    Announcements announced(world);
    world.removeAllEntities();
    EXPECT_EQ(world.player(), nullptr);
    EXPECT_TRUE(world.entities().empty());
    EXPECT_TRUE(world.projectiles().empty());
    EXPECT_EQ(announced.events.size(), 2u);
    // Besides removing, removeAllEntities is expected to put the tint back to its default.
    EXPECT_EQ(world.tintColor, World::DefaultTintColor);
}

TEST_F(WorldTest, DestroyingTheWorldAnnouncesEveryRemoval) {
    auto doomed = std::make_unique<World>(random);
    doomed->spawnResource("ore", {0, 0}, -1);
    doomed->spawnWorldText({0, 0}, "bye");
    // Attached after spawning, so only announcements made while the World is destroyed are
    // counted.
    Announcements announced(*doomed);
    // Destroying the World still fires entityRemoved for both entities while the recorder is
    // connected.
    doomed.reset();
    EXPECT_EQ(announced.events.size(), 2u);
}

TEST_F(WorldTest, UnknownNamesAndRefillsWithoutAPlayerSpawnNothingAndAreReportedOnce) {
    // Each failing spawn runs twice, ten calls in all, yet only five reports are expected: each
    // name is reported once, and as an ordinary log line, not an error.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(world.spawnActor("no_such_actor", {0, 0}, {1, 0}), nullptr);
        EXPECT_EQ(world.spawnResource("no_such_resource", {0, 0}, -1), nullptr);
        EXPECT_EQ(world.spawnProjectile("no_such_projectile", {0, 0}, 0), nullptr);
        EXPECT_EQ(world.spawnEffect("no_such_effect", {0, 0}, 0, 1), nullptr);
        // "supply_crate" is a known name but fails here because no player has been spawned.
        EXPECT_EQ(world.spawnResource("supply_crate", {0, 0}, -1), nullptr);
    }
    EXPECT_TRUE(world.entities().empty());
    EXPECT_TRUE(log.errors.empty());
    std::vector<std::string> reports;
    for (const std::string& line : log.lines)
        if (line.find("Nothing spawned") != std::string::npos) reports.push_back(line);
    EXPECT_EQ(reports.size(), 5u);
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        "Nothing spawned: the refill 'supply_crate' needs a player\n"),
              reports.end());
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        "Nothing spawned: no actor definition 'no_such_actor'\n"),
              reports.end());
}

// The names a refill turns into over many draws, and where they land.
std::set<std::string> refillChoices(World& world, const fpVector2& at, std::set<float>& heights) {
    std::set<std::string> names;
    // Sixty draws give every possible choice a good chance to show up; failed draws are skipped,
    // and the removals are processed once after the loop.
    for (int i = 0; i < 60; ++i) {
        ResourceObject* refill = world.spawnResource("supply_crate", at, -1);
        if (!refill) continue;
        names.insert(refill->definition().name);
        heights.insert(refill->getPosition().y);
        world.removeEntity(refill);
    }
    world.processRemovals();
    return names;
}

TEST_F(WorldTest, ARefillBecomesOneOfTheRefillsInTheMiddleOfItsTileRow) {
    world.spawnPlayer();
    std::set<float> heights;
    EXPECT_EQ(refillChoices(world, {33, 95}, heights),
              (std::set<std::string>{"refill_health", "refill_water", "refill_light"}));
    // All landing heights agree with rows 40 units tall: y 95 lies in the row from 80 to 120,
    // whose middle is 100, and y 41 in the row from 40 to 80, middle 60.
    EXPECT_EQ(heights, (std::set<float>{100.0f}));

    // A player who carries no water gets no water refills.
    ActorDefinition& player = actorRegistry().get("player");
    const float water = player.waterCapacity;
    // This edits the shared registry entry, so the capacity is restored right after the draws and
    // before any expectation can fail, leaving later tests unaffected.
    player.waterCapacity = 0.0f;
    heights.clear();
    const std::set<std::string> dry = refillChoices(world, {33, 41}, heights);
    player.waterCapacity = water;
    EXPECT_EQ(dry, (std::set<std::string>{"refill_health", "refill_light"}));
    EXPECT_EQ(heights, (std::set<float>{60.0f}));
}

TEST_F(WorldTest, AnOrbClusterFlingsTwoToFourOrbs) {
    // Every draw comes from the World's own generator.
    const std::uint32_t w = random.w(), z = random.z();
    std::set<std::size_t> counts;
    for (int i = 0; i < 40; ++i) {
        // The cluster itself is never returned; only the orbs it flings appear as resources.
        EXPECT_EQ(world.spawnResource("orb_cluster", {200, 300}, 5.0f), nullptr);
        const auto orbs = resourcesNamed("orb");
        counts.insert(orbs.size());
        for (const ResourceObject* orb : orbs) {
            const float speed = orb->physicalObject.velocity.length();
            // Speeds must lie between 150 and 300; the bounds are widened slightly to allow for
            // float rounding of length().
            EXPECT_GE(speed, 149.99f);
            EXPECT_LE(speed, 300.01f);
            EXPECT_EQ(orb->getPosition(), fpVector2(200, 300));
            EXPECT_EQ(orb->remainingLifeTime, 5.0f);
        }
        world.removeAllEntities();
    }
    // Forty clusters must between them produce every count from two to four.
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3, 4}));
    EXPECT_TRUE(random.w() != w || random.z() != z);
}

TEST_F(WorldTest, ResourcesThatSpawnSomethingElse) {
    // A projectile first, then the resource itself.
    ResourceObject* cache = world.spawnResource("spore_cache", {10, 10}, -1);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(world.projectiles().size(), 1u);
    // The projectile was spawned first, so its id is lower; this relies on ids growing with spawn
    // order.
    EXPECT_LT(world.projectiles().begin()->first, cache->id());
    // An actor instead of the resource.
    EXPECT_EQ(world.spawnResource("crawler_egg", {30, 10}, -1), nullptr);
    // The cache, its projectile and the crawler hatched from the egg.
    ASSERT_EQ(world.gameObjects().size(), 3u);
    // The crawler is the last entry, the one with the highest id, because it was spawned last.
    const GameObject* crawler = world.gameObjects().rbegin()->second;
    EXPECT_EQ(crawler->gameObjectDefinition().name, "crawler");
    EXPECT_EQ(crawler->facing, fpVector2(1, 0));
    // Life times: the definition's for -1, else the one given.
    EXPECT_EQ(world.spawnResource("orb", {0, 0}, -1)->remainingLifeTime, 12.0f);
    EXPECT_EQ(world.spawnResource("orb", {0, 0}, 0)->remainingLifeTime, 0.0f);
}

TEST_F(WorldTest, EffectScaleAndItsLight) {
    const struct {
        const char* effect;
        float scale;
        float expected;
    } cases[] = {{"puff", 1.0f, 1.0f}, {"puff", 3.0f, 3.0f}, {"glow_burst", 1.0f, 2.0f}, {"glow_burst", 0.5f, 1.0f}};
    for (const auto& c : cases) {
        EffectObject* effect = world.spawnEffect(c.effect, {0, 0}, 0, c.scale);
        EXPECT_EQ(effect->scaleX, c.expected) << c.effect << " " << c.scale;
        EXPECT_EQ(effect->scaleY, c.expected) << c.effect << " " << c.scale;
    }
    const EffectObject* burst = world.spawnEffect("glow_burst", {500, 500}, 0, 1);
    const LightObject* light = world.findLight(burst->lightId);
    ASSERT_NE(light, nullptr);
    // The light starts at its offset; the simulation moves it along with its effect.
    EXPECT_EQ(light->getPosition(), fpVector2(0, -4));
    EXPECT_EQ(light->sprite, "Sprites/lights;soft_round");
    EXPECT_EQ(light->scale, 1.5f);
    EXPECT_EQ(light->strength, 0.7f);
    EXPECT_EQ(light->color, Color3(1.0f, 0.8f, 0.4f));
}

TEST_F(WorldTest, CameraShakeRules) {
    struct Step {
        float duration;
        float remainingBefore;
        bool applies;
    } steps[] = {
        {2.0f, 0.0f, true},   // no shake running
        {1.0f, 2.0f, false},  // 2 s left of a running shake: a shorter one waits
        {2.0f, 2.0f, false},  // as long as what is left: still ignored
        {3.0f, 2.0f, true},   // longer: replaces it
        {0.0f, 3.0f, true},   // zero stops any shake
    };
    for (const Step& s : steps) {
        // Amplitude is reset to 1 before each request, so it reads 7 only when the request took
        // effect.
        world.shake.remaining = s.remainingBefore;
        world.shake.amplitude = 1.0f;
        world.shakeCamera(7.0f, s.duration, 2);
        EXPECT_EQ(world.shake.amplitude == 7.0f, s.applies) << s.duration << " with " << s.remainingBefore;
        if (s.applies) {
            EXPECT_EQ(world.shake.remaining, s.duration);
            EXPECT_EQ(world.shake.duration, s.duration);
            EXPECT_EQ(world.shake.curve, 2);
        }
    }
    world.pan.progress = 0.7f;
    // A new pan restarts from progress 0 even while another pan is halfway through.
    world.panCamera({400, 0}, 200, 1.5f, 3);
    EXPECT_EQ(world.pan.progress, 0.0f);
    EXPECT_EQ(world.pan.target, fpVector2(400, 0));
    EXPECT_EQ(world.pan.curve, 3);
}

TEST_F(WorldTest, PersistentEntitiesAreSortedByIdWithoutProjectilesOrEarthBoundActors) {
    world.level = std::make_shared<Level>("fixture_mine");
    world.level->resetEarth = true;
    ResourceObject* gem = world.spawnResource("gem", {0, 0}, -1);
    world.spawnResource("ore", {0, 0}, -1);
    world.spawnActorFacingRight("keeper", {0, 0});
    ActorObject* guard = world.spawnActorFacingRight("stone_guard", {0, 0});
    world.spawnActorFacingRight("crawler", {0, 0});
    world.spawnProjectile("spores", {0, 0}, 0);
    ActorObject* player = world.spawnPlayer();
    ResourceObject* queued = world.spawnResource("gem", {0, 0}, -1);
    // A gem queued for removal is left out even though the pass has not run yet.
    world.removeEntity(queued);

    std::vector<Entity*> list;
    world.collectPersistentEntities(list);
    // With resetEarth set, the ore, keeper, crawler and projectile are all left out and the rest
    // are listed in id order.
    EXPECT_EQ(list, (std::vector<Entity*>{gem, guard, player}));

    world.level->resetEarth = false;
    list.clear();
    world.collectPersistentEntities(list);
    // Without resetEarth the keeper is kept too: gem, keeper, guard, player.
    ASSERT_EQ(list.size(), 4u);
    // Ids count up from the gem: ore is gem + 1 and keeper is gem + 2.
    EXPECT_EQ(list[1]->id(), gem->id() + 2);  // the keeper stays with the earth
}

// A save may put the player at any finite position, and the data may give any start depth:
// the depth then saturates instead of overflowing.
TEST_F(WorldTest, PlayerDepthTruncatesTowardZero) {
    // With no player the depth cannot be known, so the call returns false.
    EXPECT_FALSE([&] {
        std::int32_t depth = 0;
        return world.getPlayerDepth(depth);
    }());
    ActorObject* player = world.spawnPlayer();
    world.level = std::make_shared<Level>("fixture_mine");
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
    const struct {
        float y;
        std::int32_t startDepth;
        bool cave;
        bool surface;
        bool known;
        // Depth is y / 40 truncated toward zero plus startDepth: 85 gives 2 + 3 = 5, -50 gives -1,
        // and -10 gives 0. Caves and the surface give no depth. Very large y clamps the quotient
        // to int32 range, and adding startDepth saturates as well, so 10 + Most stays Most.
        std::int32_t depth;
    } cases[] = {
        {-10, 0, false, false, true, 0},  {85, 3, false, false, true, 5},  {-50, 0, false, false, true, -1},
        {400, 0, true, false, false, 0}, {400, 0, false, true, false, 0},
        {3e38f, 0, false, false, true, Most / 40},
        {-3e38f, 0, false, false, true, Least / 40},
        {3e38f, 200, false, false, true, Most / 40 + 200},
        {400, Most, false, false, true, Most},
        {-400, Least, false, false, true, Least},
    };
    for (const auto& c : cases) {
        player->setPosition({0, c.y});
        world.level->startDepth = c.startDepth;
        world.level->isCave = c.cave;
        world.level->atSurface = c.surface;
        // Seeded with 99, so any value the call wrongly keeps would be visible.
        std::int32_t depth = 99;
        EXPECT_EQ(world.getPlayerDepth(depth), c.known) << c.y;
        if (c.known) {
            EXPECT_EQ(depth, c.depth) << c.y;
        }
    }
}

TEST_F(WorldTest, ReturnPointsAreNotKeptInTheTown) {
    const TileDamage* marker = world.spawnTileDamage({80, 120});
    world.level = std::make_shared<Level>(Level::TownName);
    // In the town the return point is not stored.
    world.storeReturnPoint(*marker);
    EXPECT_TRUE(world.progress.returnLevel.empty());
    world.level = std::make_shared<Level>("fixture_mine");
    world.storeReturnPoint(*marker);
    EXPECT_EQ(world.progress.returnLevel, "fixture_mine");
    EXPECT_EQ(world.progress.returnPosition, fpVector2(80, 120));
    // Clearing empties the level name and puts the position back to (0, 0).
    world.clearReturnPoint();
    EXPECT_TRUE(world.progress.returnLevel.empty());
    EXPECT_EQ(world.progress.returnPosition, fpVector2());
}

TEST_F(WorldTest, SetUpTurnsTheCollisionBoxWithTheFacingOfObjectsThatRotate) {
    const struct {
        fpVector2 facing;
        fpRect bounds;  // at the origin
        fpVector2 facingAfter;
    } cases[] = {
        {{1, 0}, {-10, -4, 30, 8}, {1, 0}},
        {{0, 1}, {-4, -10, 8, 30}, {0, 1}},
        {{0.0005f, 1}, {-4, -10, 8, 30}, {0, 1}},
        {{-1, 0}, {-20, -4, 30, 8}, {-1, 0}},
    };
    for (const auto& c : cases) {
        ActorObject* turner = world.spawnActor("turner", {0, 0}, c.facing);
        EXPECT_EQ(turner->facing, c.facingAfter) << c.facing;
        EXPECT_EQ(turner->physicalObject.getBounds(), c.bounds) << c.facing;
    }
    // An object that does not rotate keeps its box.
    ActorObject* crawler = world.spawnActor("crawler", {100, 0}, {0, 1});
    // The crawler's box stays unturned despite the (0, 1) facing; at x 100 it spans 88 to 112.
    EXPECT_EQ(crawler->physicalObject.getBounds(), fpRect(88, -16, 24, 16));
    EXPECT_EQ(crawler->physicalObject.wakeMask, 0x1722Eu);
}

} // namespace
} // namespace zor
