// The player and actor action nodes in a harness game with the game's level scripts. The
// walkers carry a machine of three states (Idle, WalkTo, Stop) that the test moves itself;
// what the nodes posted is read after each step.

#include "tests/game/script/actions/ActionHarness.h"

#include "tests/support/common/LogCapture.h"

#include "game/definitions/MachineTables.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/NPCBehaviorData.h"
#include "game/world/entity/ShapeObject.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace zor::test {
namespace {

// Compiles the walker definition once into a shared StateCreationData and gives each caller a new
// machine built from it, so every walker starts fresh while the text is parsed only on the first
// call.
std::shared_ptr<BehaviorMachine> walkerMachine() {
    // The records point into the registry, which lives as long as the program.
    static DefinitionRegistry<MachineDefinition> registry("Animations", "Animation", "Name");
    static std::shared_ptr<StateCreationData> compiled;
    if (!compiled) {
        // The same four transitions go into each of the three states, so any state accepts every
        // input a node posts; the tests move between states themselves with changeState.
        const std::string inputs = R"(<Transition Input="walkTo" Destination=""/>)"
                                   R"(<Transition Input="timeout" Destination=""/>)"
                                   R"(<Transition Input="stop" Destination=""/>)"
                                   R"(<Transition Input="pace" Destination=""/>)";
        registry.loadText("walker machine", "<Animations><Animation><Name>walker</Name><InitialState>Idle</InitialState>"
                                            "<State Name=\"Idle\">" + inputs + "</State><State Name=\"WalkTo\">" +
                                                inputs + "</State><State Name=\"Stop\">" + inputs +
                                                "</State></Animation></Animations>");
        MachineTable table;
        buildMachineTable(registry, "walker machine", table);
        // at throws if the loaded text did not yield a machine named walker.
        compiled = table.at("walker");
    }
    return makeBehaviorMachine(compiled);
}

// A walker of its own, far from the player so that nothing else wakes it.
ActorObject& spawnWalker(World& world, float x = 300.0f) {
    ActorObject* walker = world.spawnActor("crawler", {x, 200.0f}, {1.0f, 0.0f});
    // Each walker gets its own machine, so what posted reads belongs to this walker alone.
    walker->behaviorMachine = walkerMachine();
    return *walker;
}

// The events posted to the walker since the last look, in the order of the list.
std::string posted(ActorObject& walker) {
    std::string events;
    // Inputs are checked in this fixed order, not the order they were posted, so two events in one
    // step read as e.g. "walkTo,timeout".
    for (const char* event : {"walkTo", "timeout", "stop", "pace"})
        if (walker.behaviorMachine->takeInput(event, true)) events += std::string(events.empty() ? "" : ",") + event;
    return events;
}

// What was posted in each of the steps, "-" for nothing.
std::vector<std::string> postedPerStep(ActionHarness& game, ActorObject& walker, int steps, std::string& notes,
                                       std::uint32_t probeId) {
    std::vector<std::string> events;
    // Each loop runs exactly one step and reads the posts right after it, so events[i] belongs to
    // the same step as notes[i].
    for (int step = 0; step < steps; ++step) {
        notes += game.run(1, probeId);
        const std::string now = posted(walker);
        events.push_back(now.empty() ? "-" : now);
    }
    return events;
}

TEST(PlayerInputFrozenNode, SetsAndClearsOnlyTheScriptsBit) {
    struct Case {
        bool frozen;
        std::uint32_t before;
        std::uint32_t after;
    };
    // Freezing adds the Script bit to whatever is set and unfreezing removes only it: with Screen
    // set, true gives Screen|Script and false gives Screen back.
    for (const Case& test : {Case{true, 0, BusyFlag::Script}, Case{true, BusyFlag::Screen, BusyFlag::Screen | BusyFlag::Script},
                             Case{false, BusyFlag::Screen | BusyFlag::Script, BusyFlag::Screen},
                             Case{false, BusyFlag::Script, 0}}) {
        SCOPED_TRACE(test.before);
        ActionHarness game;
        game.feed(1, "1");
        game.node(2, "PlayerInputFrozen", {{"Frozen", test.frozen}});
        game.link(1, 2);
        game.probe(3, 2);
        game.build();
        // Set after build so the single pass starts from exactly this value.
        game.world.player()->busyFlags = test.before;
        EXPECT_EQ(game.run(1, 3), "1");
        EXPECT_EQ(game.world.player()->busyFlags, test.after);
    }
}

TEST(PlayerVitalNodes, SetAFractionOfTheUpgradedDefinitionsMaximum) {
    ActionHarness game;
    game.feed(1, "1");
    game.node(2, "PlayerHealth", {{"Fraction", "0.5"}});
    game.node(3, "PlayerLight", {{"Fraction", "0.25"}});
    game.node(4, "PlayerWater", {{"Fraction", "1"}});
    for (std::uint32_t id = 2; id <= 4; ++id) {
        game.link(1, id);
        game.probe(10 + id, id);
    }
    game.build();
    ActorObject& player = *game.world.player();
    auto upgraded = std::make_shared<ActorDefinition>(player.definition());
    upgraded->hitPoints = 30.0f;
    upgraded->lightTime = 400.0f;
    upgraded->waterCapacity = 8.0f;
    // Installed after build, so the nodes must read the player's current definition at the pass,
    // not the one present when the graph was built.
    player.installDefinition(upgraded);
    const auto notes = game.runAll(1);
    for (std::uint32_t id = 12; id <= 14; ++id) EXPECT_EQ(notes.at(std::to_string(id)), "1");
    // Each vital is Fraction times the installed maximum: 30 × 0.5 = 15 hit points, 400 × 0.25 =
    // 100 light, 8 × 1 = 8 water.
    EXPECT_FLOAT_EQ(player.hitPoints, 15.0f);
    EXPECT_NEAR(player.lightTime, 100.0f, 0.1f);
    EXPECT_NEAR(player.water, 8.0f, 0.1f);
}

// A pulse (node 1) to a WalkTo node (2) sending the walker into the area, watched by probe 3.
void buildWalk(ActionHarness& game, ActorObject& walker, const fpRect& area, const std::string& timeout) {
    // The shape gets its placement key from linkEntity at its first link, as the walker does.
    ShapeObject* shape = game.world.spawnShapeObject(area);
    game.feed(1, "1");
    game.node(2, "WalkTo", {{"Timeout", timeout}});
    game.link(1, 2);
    game.linkEntity(2, walker, "entity");
    game.linkEntity(2, *shape, "shape");
    game.probe(3, 2);
    game.build();
}

TEST(WalkToNode, NoTimeoutEmitsAtOnceAndLeavesTheActor) {
    ActionHarness game;
    ActorObject& walker = spawnWalker(game.world);
    buildWalk(game, walker, {500.0f, 100.0f, 100.0f, 100.0f}, "0");
    const float targetBefore = walker.npcBehaviorData().targetX;
    // A zero timeout ends at once: true in the first step, false once the feed has run out, and no
    // walkTo is posted.
    EXPECT_EQ(game.run(2, 3), "10");
    EXPECT_EQ(posted(walker), "");
    EXPECT_EQ(walker.npcBehaviorData().targetX, targetBefore);
}

TEST(WalkToNode, TargetsItsOwnXClampedIntoTheAreaAndEmitsWhenTheWalkIsOver) {
    struct Case {
        float actorX;
        float targetX;
    };
    // The area spans x 250 to 350.
    for (const Case& test : {Case{300.0f, 300.0f}, Case{100.0f, 250.0f}, Case{420.0f, 350.0f}}) {
        SCOPED_TRACE(test.actorX);
        ActionHarness game;
        ActorObject& walker = spawnWalker(game.world, test.actorX);
        buildWalk(game, walker, {250.0f, 100.0f, 100.0f, 100.0f}, "1");
        // A stale target id, which the node is expected to clear to 0 when it targets a point.
        walker.npcBehaviorData().targetId = 77;
        // The first step only posts walkTo and emits false, since a Timeout of 1 keeps the node
        // waiting.
        EXPECT_EQ(game.run(1, 3), "0");
        EXPECT_EQ(posted(walker), "walkTo");
        const NPCBehaviorData& walk = walker.npcBehaviorData();
        EXPECT_FLOAT_EQ(walk.targetX, test.targetX);
        EXPECT_EQ(walk.targetId, 0u);
        EXPECT_EQ(walk.walkDirection, 0.0f);
        // Walking: it waits; arrived (left the walk state): true once.
        walker.behaviorMachine->changeState("WalkTo");
        EXPECT_EQ(game.run(10, 3), "0000000000");
        walker.behaviorMachine->changeState("Idle");
        // The true lands in the first step after the state change, and nothing further is posted
        // on arrival.
        EXPECT_EQ(game.run(3, 3), "100");
        EXPECT_EQ(posted(walker), "");
    }
}

TEST(WalkToNode, AWalkLongerThanTheTimeoutIsToldTimeout) {
    ActionHarness game;
    ActorObject& walker = spawnWalker(game.world);
    // 0.5 seconds at 30 steps per half second is about 30 steps, so the single true should fall at
    // step 29 or 30 of the counted run.
    buildWalk(game, walker, {500.0f, 100.0f, 100.0f, 100.0f}, "0.5");
    EXPECT_EQ(game.run(1, 3), "0");
    EXPECT_EQ(posted(walker), "walkTo");
    // The walk is started by hand, so the node sees the actor walking and only its timeout can end
    // it.
    walker.behaviorMachine->changeState("WalkTo");
    std::string notes;
    const auto events = postedPerStep(game, walker, 40, notes, 3);
    const std::size_t end = notes.find('1');
    ASSERT_NE(end, std::string::npos) << notes;
    EXPECT_NEAR(double(end), 29.5, 1.0) << notes;
    EXPECT_EQ(events[end], "timeout");
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '1'), 1) << notes;
}

TEST(FollowNode, FollowsThePlayerWithoutEndWhenItHasNoTimeout) {
    ActionHarness game;
    ActorObject& walker = spawnWalker(game.world);
    game.feed(1, "1");
    // Without a target slot the player is followed; Range becomes the arrival distance and
    // StopAtTarget sets releaseOnArrival.
    game.node(2, "Follow", {{"Range", "48"}, {"StopAtTarget", true}, {"Timeout", "0"}});
    game.link(1, 2);
    game.linkEntity(2, walker, "entity");
    game.probe(3, 2);
    game.build();
    EXPECT_EQ(game.run(1, 3), "0");
    EXPECT_EQ(posted(walker), "walkTo");
    const NPCBehaviorData& walk = walker.npcBehaviorData();
    EXPECT_EQ(walk.targetId, std::uint32_t(game.world.player()->id()));
    EXPECT_FLOAT_EQ(walk.arrivalDistance, 48.0f);
    EXPECT_TRUE(walk.releaseOnArrival);
    walker.behaviorMachine->changeState("WalkTo");
    std::string notes;
    // 600 steps, ten seconds at this step rate, with no true and nothing posted show that a zero
    // timeout never expires.
    const auto events = postedPerStep(game, walker, 600, notes, 3);
    EXPECT_EQ(notes, std::string(600, '0'));
    EXPECT_EQ(std::count(events.begin(), events.end(), "-"), 600);
    // Once it has arrived and left the walk: true once.
    walker.behaviorMachine->changeState("Idle");
    EXPECT_EQ(game.run(2, 3), "10");
}

TEST(FollowNode, FollowsItsTargetAndIsToldTimeoutAfterItsTime) {
    ActionHarness game;
    ActorObject& walker = spawnWalker(game.world);
    ActorObject& leader = spawnWalker(game.world, 500.0f);
    game.feed(1, "1");
    // No StopAtTarget, so releaseOnArrival stays false; a 0.25 second timeout is about 15 steps,
    // inside the 20 watched.
    game.node(2, "Follow", {{"Range", "20"}, {"Timeout", "0.25"}});
    game.link(1, 2);
    game.linkEntity(2, walker, "entity");
    game.linkEntity(2, leader, "target");
    game.probe(3, 2);
    game.build();
    EXPECT_EQ(game.run(1, 3), "0");
    EXPECT_EQ(walker.npcBehaviorData().targetId, std::uint32_t(leader.id()));
    EXPECT_FALSE(walker.npcBehaviorData().releaseOnArrival);
    // Takes the walkTo of the first step so the counted events hold only what came later.
    posted(walker);
    walker.behaviorMachine->changeState("WalkTo");
    std::string notes;
    const auto events = postedPerStep(game, walker, 20, notes, 3);
    ASSERT_EQ(std::count(notes.begin(), notes.end(), '1'), 1) << notes;
    EXPECT_EQ(events[notes.find('1')], "timeout");
}

TEST(StopNode, HoldsWhileFedAndReleasesTimeoutSecondsAfterTheLastTrueInput) {
    ActionHarness game;
    ActorObject& walker = spawnWalker(game.world);
    // Three true passes, each posting stop, hold the actor; the release timer counts from the
    // third.
    game.feed(1, "111");
    game.node(2, "Stop", {{"Timeout", "0.5"}});
    game.link(1, 2);
    game.linkEntity(2, walker, "any");
    game.probe(3, 2);
    game.build();
    walker.behaviorMachine->changeState("Stop");
    std::string notes;
    const auto events = postedPerStep(game, walker, 40, notes, 3);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"stop", "stop", "stop"}));
    const std::size_t end = notes.find('1');
    ASSERT_NE(end, std::string::npos) << notes;
    // Half a second (30 steps) after the third pass.
    EXPECT_NEAR(double(end), 32.5, 1.0) << notes;
    EXPECT_EQ(events[end], "timeout");
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '1'), 1) << notes;
    // From step 3 on, 37 entries remain and all but the timeout one are empty: 40 - 4 = 36 dashes.
    EXPECT_EQ(std::count(events.begin() + 3, events.end(), "-"), std::ptrdiff_t(events.size()) - 4);
}

TEST(StopNode, AnActorThatLeftTheStopStateIsReleasedWithoutTimeout) {
    ActionHarness game;
    ActorObject& walker = spawnWalker(game.world);
    game.feed(1, "1");
    // A five second timeout (300 steps) cannot run out in these six steps, so the true here comes
    // from the state change alone.
    game.node(2, "Stop", {{"Timeout", "5"}});
    game.link(1, 2);
    game.linkEntity(2, walker, "any");
    game.probe(3, 2);
    game.build();
    walker.behaviorMachine->changeState("Stop");
    EXPECT_EQ(game.run(1, 3), "0");
    EXPECT_EQ(posted(walker), "stop");
    EXPECT_EQ(game.run(2, 3), "00");
    walker.behaviorMachine->changeState("Idle");
    // Leaving Stop gives one true in the next step without posting timeout.
    EXPECT_EQ(game.run(3, 3), "100");
    EXPECT_EQ(posted(walker), "");
}

// The walker, or the actor it follows, removed while its node acts: the node emits true
// once, as a timeout would end the action, and then waits for its next true input.
TEST(ActorNodesLosingTheirActor, EndTheirActionOnceAsATimeoutWould) {
    struct Case {
        std::string type;
        std::map<std::string, PatchGraphValue> properties;
        std::string walkerState;  // the state the machine is in while the node acts
        bool leaderGoes;          // the followed actor is removed, not the walker
    };
    const Case cases[] = {
        {"WalkTo", {{"Timeout", "5"}}, "WalkTo", false},
        {"Follow", {{"Range", "20"}, {"Timeout", "5"}}, "WalkTo", false},
        {"Follow", {{"Range", "20"}, {"Timeout", "0"}}, "WalkTo", false},
        {"Follow", {{"Range", "20"}, {"Timeout", "0"}}, "WalkTo", true},
        {"Stop", {{"Timeout", "5"}}, "Stop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + (c.leaderGoes ? ", its leader removed" : ", its walker removed"));
        ActionHarness game;
        ActorObject& walker = spawnWalker(game.world);
        ActorObject& leader = spawnWalker(game.world, 500.0f);
        ShapeObject* area = game.world.spawnShapeObject({500.0f, 100.0f, 100.0f, 100.0f});
        game.feed(1, "1");
        game.node(2, c.type, c.properties);
        game.link(1, 2);
        // Stop names its actor slot any; WalkTo and Follow use entity.
        game.linkEntity(2, walker, c.type == "Stop" ? "any" : "entity");
        if (c.type == "WalkTo") game.linkEntity(2, *area, "shape");
        if (c.type == "Follow") game.linkEntity(2, leader, "target");
        game.probe(3, 2);
        game.build();
        walker.behaviorMachine->changeState(c.walkerState);
        // Three steps with the machine in its acting state hold the action; a 5 second timeout
        // (300 steps) cannot end it within the 63 steps run here.
        EXPECT_EQ(game.run(3, 3), "000") << "acting";
        // Drops the posts made so far so that only what follows the removal is checked.
        posted(walker);
        game.world.removeEntity(c.leaderGoes ? &leader : &walker);
        // 60 notes: true in the first step after the removal, then false for the remaining 59
        // while no new true input comes.
        const std::string once = "1" + std::string(59, '0');
        // For a removed walker only the probe's notes are checked; posts are read only when the
        // leader is the one removed.
        if (!c.leaderGoes) {
            EXPECT_EQ(game.run(60, 3), once);
            continue;
        }
        std::string notes;
        const auto events = postedPerStep(game, walker, 60, notes, 3);
        EXPECT_EQ(notes, once);
        EXPECT_EQ(events.front(), "timeout") << "the follower stops walking after nothing";
    }
}

TEST(TriggerBehaviorNode, PostsItsEventAndEmitsTrueAlsoWithoutOne) {
    // An empty Behavior posts nothing, so posted reads the empty string that the case itself is;
    // either way the node emits true once and false when the feed ends.
    for (const std::string event : {"pace", ""}) {
        SCOPED_TRACE(event);
        ActionHarness game;
        ActorObject& walker = spawnWalker(game.world);
        game.feed(1, "1");
        game.node(2, "TriggerBehavior", {{"Behavior", event}});
        game.link(1, 2);
        game.linkEntity(2, walker, "entity");
        game.probe(3, 2);
        game.build();
        EXPECT_EQ(game.run(1, 3), "1");
        EXPECT_EQ(posted(walker), event);
        EXPECT_EQ(game.run(1, 3), "0");
    }
}

TEST(PatrolConfigNode, SetsThePatrolWithSortedPairsAndKeepsTheAreaWithoutAShape) {
    for (const bool withShape : {true, false}) {
        SCOPED_TRACE(withShape);
        LogCapture log;
        ActionHarness game;
        ActorObject& walker = spawnWalker(game.world);
        ShapeObject* area = game.world.spawnShapeObject({200.0f, 150.0f, 300.0f, 60.0f});
        // The home area before the run, which the node must keep when no shape is linked.
        const fpRect homeBefore = walker.npcBehaviorData().homeArea;
        // A running patrol timer; the node is expected to leave it just below zero, between -0.001
        // and 0.
        walker.npcBehaviorData().patrolTimer = -1.5f;
        game.feed(1, "1");
        game.node(2, "PatrolConfig",
                  {{"WaitOnCogsbyRadius", "64"}, {"IdleTurnChance", "0.1"}, {"IdleTimeMin", "4"}, {"IdleTimeMax", "2"},
                   {"PatrolTimeMin", "1"}, {"PatrolTimeMax", "3"}});
        game.link(1, 2);
        game.linkEntity(2, walker, "entity");
        if (withShape) game.linkEntity(2, *area, "shape");
        game.probe(3, 2);
        game.build();
        // Without a shape the build logs one warning; the same count after the run shows running
        // adds none.
        EXPECT_EQ(log.warnings.size(), withShape ? 0u : 1u);
        EXPECT_EQ(game.run(2, 3), "10");
        const NPCBehaviorData& patrol = walker.npcBehaviorData();
        // Only x and w are compared, against the shape's physical bounds or the unchanged home
        // area.
        const fpRect expected = withShape ? area->physicalObject.getBounds() : homeBefore;
        EXPECT_EQ(patrol.homeArea.x, expected.x);
        EXPECT_EQ(patrol.homeArea.w, expected.w);
        EXPECT_FLOAT_EQ(patrol.noticeDistance, 64.0f);
        EXPECT_FLOAT_EQ(patrol.turnChance, 0.1f);
        EXPECT_FLOAT_EQ(patrol.minPause, 2.0f);
        EXPECT_FLOAT_EQ(patrol.maxPause, 4.0f);
        EXPECT_FLOAT_EQ(patrol.minWalk, 1.0f);
        EXPECT_FLOAT_EQ(patrol.maxWalk, 3.0f);
        EXPECT_LT(patrol.patrolTimer, 0.0f);
        EXPECT_GT(patrol.patrolTimer, -0.001f);
        EXPECT_EQ(log.warnings.size(), withShape ? 0u : 1u);
    }
}

} // namespace
} // namespace zor::test
