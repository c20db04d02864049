// The world action nodes in a harness game with the game's level scripts.

#include "tests/game/script/actions/ActionHarness.h"

#include "game/script/ScriptWorldLinks.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/entity/WorldText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zor::test {
namespace {

// Counts every recorded sound request whose cue matches exactly, however often it was asked for.
std::size_t countSounds(GameHarness& harness, const std::string& cue) {
    const auto& requests = harness.recordings().soundRequests;
    return std::size_t(std::count_if(requests.begin(), requests.end(),
                                     [&](const SoundRequest& request) { return request.cue == cue; }));
}

// Puts the centre of the player's body `distance` pixels left of the point.
void placePlayerLeftOf(World& world, const fpVector2& point, float distance) {
    ActorObject& player = *world.player();
    // The offset from the player's position to the centre of its bounds is kept, so the centre,
    // not the position, lands distance pixels left of the point.
    const fpVector2 centreOffset = centreOf(player.physicalObject.getBounds()) - player.getPosition();
    player.setPosition(point - fpVector2(distance, 0.0f) - centreOffset);
}

TEST(ShowDestinationNode, ShortDistanceShowsAMarkerOnlyNearThePlayer) {
    // 550 pixels is beyond the short-distance limit and 450 is within it.
    for (const auto& [distance, shown] : {std::pair{550.0f, false}, std::pair{450.0f, true}}) {
        SCOPED_TRACE(distance);
        ActionHarness game;
        ShapeObject* spot = game.world.spawnShapeObject({400.0f, 100.0f, 20.0f, 20.0f});
        game.feed(1, "1");
        game.node(2, "ShowDestination", {{"ShortDistance", true}});
        game.link(1, 2);
        game.linkEntity(2, *spot);
        game.probe(3, 2);
        game.build();
        placePlayerLeftOf(game.world, spot->getPosition(), distance);
        // Far away is no failure: the node passes on true either way.
        EXPECT_EQ(game.run(1, 3), "1");
        ASSERT_EQ(game.world.destinations().size(), shown ? 1u : 0u);
        // The "new_destination" sound is requested only when a marker is actually shown.
        EXPECT_EQ(countSounds(game.harness, "new_destination"), shown ? 1u : 0u);
        if (shown) {
            const Destination& marker = *game.world.destinations().begin()->second;
            EXPECT_EQ(marker.getPosition().x, spot->getPosition().x);
            EXPECT_EQ(marker.getPosition().y, spot->getPosition().y);
        }
    }
}

TEST(ShowDestinationNode, PulsesKeepTheMarkerAndItGoesHalfASecondAfterTheLast) {
    ActionHarness game;
    ShapeObject* spot = game.world.spawnShapeObject({400.0f, 100.0f, 20.0f, 20.0f});
    // One second of pulses.
    game.feed(1, std::string(60, '1'));
    game.node(2, "ShowDestination");
    game.link(1, 2);
    game.linkEntity(2, *spot);
    game.probe(3, 2);
    game.build();
    // Every pulse emits true, yet only one marker and one sound appear for all sixty.
    EXPECT_EQ(game.run(60, 3), std::string(60, '1'));
    ASSERT_EQ(game.world.destinations().size(), 1u);
    const std::int32_t markerId = game.world.destinations().begin()->first;
    EXPECT_EQ(countSounds(game.harness, "new_destination"), 1u);
    // 27 steps after the last pulse the marker is still there; by 32 steps it is gone, half a
    // second being 30 steps.
    game.harness.runSteps(27);
    EXPECT_NE(game.world.findEntity(markerId), nullptr);
    game.harness.runSteps(5);
    EXPECT_EQ(game.world.findEntity(markerId), nullptr);
    EXPECT_TRUE(game.world.destinations().empty());
}

TEST(WorldTextNode, AppearsAboveItsObjectOrAtTheShapeOrAtTheOffsetAloneAndEmitsOnceAfterItsLife) {
    enum class Link { Object, RemovedObject, Shape, RemovedObjectAndNothingElse };
    // The object may be linked and present, linked but removed with a shape also linked, absent
    // with a shape linked, or linked and removed with nothing else.
    for (const Link link : {Link::Object, Link::RemovedObject, Link::Shape, Link::RemovedObjectAndNothingElse}) {
        SCOPED_TRACE(int(link));
        ActionHarness game;
        ActorObject* crawler = game.world.spawnActor("crawler", {300.0f, 200.0f}, {1.0f, 0.0f});
        ShapeObject* shape = game.world.spawnShapeObject({100.0f, 40.0f, 40.0f, 20.0f});
        game.feed(1, "1");
        game.node(2, "WorldText",
                  {{"StringId", "mine_welcome"}, {"LifeTime", "0.5"}, {"FadeTime", "0.25"}, {"Velocity", "0;-10"},
                   {"Offset", "7;-3"}, {"Color", "255;0;0;255"}});
        game.link(1, 2);
        // The object is linked under "entity" in every case but Shape, and the shape under "shape"
        // in the Shape and RemovedObject cases.
        if (link != Link::Shape) game.linkEntity(2, *crawler, "entity");
        if (link == Link::Shape || link == Link::RemovedObject) game.linkEntity(2, *shape, "shape");
        game.probe(3, 2);
        game.build();
        std::vector<fpVector2> spawned;
        // Records the position of each WorldText as it is added; the watch keeps the connection
        // for this case only.
        const EventConnection watch = game.world.entityAdded.connect(&spawned, [](auto* positions, Entity* entity) {
            if (entity->type() == EntityType::WorldText) positions->push_back(entity->getPosition());
        });
        // The body's bounds are taken before any removal, for the expected position of the object
        // case.
        const fpRect body = crawler->physicalObject.getBounds();
        if (link == Link::RemovedObject || link == Link::RemovedObjectAndNothingElse) {
            // Processing the removals makes the object gone before the node runs.
            game.world.removeEntity(crawler);
            game.world.processRemovals();
        }
        const std::string notes = game.run(40, 3);
        // Half a second is 30 steps.
        EXPECT_EQ(std::count(notes.begin(), notes.end(), '1'), 1) << notes;
        // A life of 0.5 s is 30 steps, so the true falls near index 29.5, within one step.
        EXPECT_NEAR(double(notes.find('1')), 29.5, 1.0) << notes;
        fpVector2 expected(7.0f, -3.0f);
        // Above the object: the body's centre x and 20 above its top, plus the offset (7, -3).
        if (link == Link::Object) expected = expected + fpVector2(body.x + body.w / 2.0f, body.y - 20.0f);
        // The shape spans x 100 to 140 and y 40 to 60, so its centre (120, 50) plus the offset
        // gives (127, 47); with nothing linked that remains, only (7, -3) is used.
        if (link == Link::Shape || link == Link::RemovedObject) expected = expected + fpVector2(120.0f, 50.0f);
        EXPECT_EQ(spawned.size(), 1u);
        if (!spawned.empty()) {
            EXPECT_FLOAT_EQ(spawned.front().x, expected.x);
            EXPECT_FLOAT_EQ(spawned.front().y, expected.y);
        }
    }
}

TEST(SetSolidNode, ChangesTheLinkedShapeOrObjectAndFailsWithoutOne) {
    enum class Link { None, Shape, Actor, Destination };
    for (const Link link : {Link::None, Link::Shape, Link::Actor, Link::Destination}) {
        SCOPED_TRACE(int(link));
        ActionHarness game;
        ShapeObject* shape = game.world.spawnShapeObject({100.0f, 40.0f, 40.0f, 20.0f});
        ActorObject* crawler = game.world.spawnActor("crawler", {300.0f, 200.0f}, {1.0f, 0.0f});
        Destination* marker = game.world.spawnDestination({10.0f, 10.0f});
        // The marker gets a long remaining time, so it is still there when the node runs.
        marker->remainingTime = 100.0f;
        game.feed(1, "1");
        game.node(2, "SetSolid", {{"Solid", false}});
        game.link(1, 2);
        if (link == Link::Shape) game.linkEntity(2, *shape);
        if (link == Link::Actor) game.linkEntity(2, *crawler);
        if (link == Link::Destination) game.linkEntity(2, *marker);
        game.probe(3, 2);
        game.build();
        const bool linked = link == Link::Shape || link == Link::Actor;
        // Only a linked shape or actor counts; no link or a destination marker emits false.
        EXPECT_EQ(game.run(1, 3), linked ? "1" : "0");
        // Only the linked entity becomes non-collidable; the other keeps its default.
        EXPECT_EQ(shape->physicalObject.collidable, link != Link::Shape);
        EXPECT_EQ(crawler->physicalObject.collidable, link != Link::Actor);
    }
}

TEST(SpawnNode, SpawnsAtTheLinkedPointAndFailsForAnUnknownType) {
    for (const auto& [type, spawned] : {std::pair{"crawler", true}, std::pair{"no_such_actor", false}}) {
        SCOPED_TRACE(type);
        ActionHarness game;
        ShapeObject* point = game.world.spawnShapeObject({200.0f, 80.0f, 1.0f, 1.0f});
        game.feed(1, "1");
        game.node(2, "Spawn", {{"Type", type}});
        game.link(1, 2);
        game.linkEntity(2, *point);
        game.probe(3, 2);
        game.build();
        // Actors with ids above the last id issued before the run are the ones this spawn made.
        const std::int32_t before = Entity::lastIssuedId();
        EXPECT_EQ(game.run(1, 3), spawned ? "1" : "0");
        const ActorObject* actor = nullptr;
        for (const auto& [id, object] : game.world.gameObjects())
            if (id > before && object->kind() == GameObjectKind::Actor) actor = static_cast<const ActorObject*>(object);
        EXPECT_EQ(actor != nullptr, spawned);
        if (actor) {
            // The spawned actor faces along +x.
            EXPECT_EQ(actor->facing.x, 1.0f);
        }
    }
}

TEST(ObjectNodes, VisibilityAndAnimationActOnTheirObjectAndFailWithoutOne) {
    ActionHarness game;
    ActorObject* crawler = game.world.spawnActor("crawler", {300.0f, 200.0f}, {1.0f, 0.0f});
    game.feed(1, "1");
    game.node(2, "SetVisible", {{"Visible", false}});
    game.node(3, "SetAnimation", {{"Animation", "curl"}, {"Play Once", true}});
    // Node 4 has no linked entity, so it emits false while the linked nodes 2 and 3 emit true.
    game.node(4, "SetVisible", {{"Visible", false}});
    for (std::uint32_t id = 2; id <= 4; ++id) {
        game.link(1, id);
        game.probe(10 + id, id);
    }
    game.linkEntity(2, *crawler);
    game.linkEntity(3, *crawler);
    game.build();
    const auto notes = game.runAll(1);
    EXPECT_EQ(notes.at("12"), "1");
    EXPECT_EQ(notes.at("13"), "1");
    EXPECT_EQ(notes.at("14"), "0");
    EXPECT_FALSE(crawler->visible);
}

} // namespace
} // namespace zor::test
