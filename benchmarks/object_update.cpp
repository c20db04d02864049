// One GameObjectSimulator::update of "mine1" of the sample data with 150 actors in view,
// each checking for ground, falling, walking the way it faces and turning at edges by a
// small behaviour of its own, with the game's own physics step, senses and actor step. The
// counter "us_per_actor" is the time of one update per actor. The harness's recorders are
// quiet while it runs. Run from the build folder
// (it reads "BundlePC").

#include <benchmark/benchmark.h>

#include "benchmarks/ActorsInView.h"
#include "game/definitions/ActorDefinition.h"
#include "game/definitions/MachineTables.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/behavior/BehaviorData.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/game/GameHarness.h"

#include "Framework/system/surface/UpdateRecord.h"

#include <chrono>
#include <memory>
#include <string>

namespace {

using zor::test::GameHarness;

// Used both to spawn the walkers and to divide the timed total in us_per_actor, so changing it
// keeps that counter per actor.
constexpr int ActorCount = 150;

// The Behavior value must match the Name in PaceBehavior, or the walkers get no pace machine.
const char* const WalkerActor = R"(
  <Actor>
    <Name>bench_walker</Name>
    <CollisionBox>-8;-16;16;16</CollisionBox>
    <CollisionGroup>enemies</CollisionGroup>
    <CollideAgainst>rocks;tiles;bounds</CollideAgainst>
    <CheckOnGround>true</CheckOnGround>
    <WalkSpeed>60</WalkSpeed>
    <Enemies>player</Enemies>
    <Behavior>bench_pace</Behavior>
  </Actor>)";

// Starts in walk; an "atEdge" event moves it to turn, and the "turned" event that turn posts
// brings it back. The State attributes must match the names registered on the enemy simulator in
// mineWithWalkers.
const char* const PaceBehavior = R"(
  <Machine><Name>bench_pace</Name><InitialState>walk</InitialState>
    <State Name="walk" State="BenchPace"><Transition Input="atEdge" Destination="turn"/></State>
    <State Name="turn" State="BenchTurn"><Transition Input="turned" Destination="walk"/></State>
  </Machine>)";

// Copies only the x of facing into the move vector on every call and returns Running, so the
// machine stays in walk until an event arrives.
zor::MachineInstruction pace(zor::ActorObject& actor, zor::BehaviorData&) {
    actor.moveVector.x = actor.facing.x;
    return zor::MachineInstruction::Running;
}

// Flips facing, so 1 becomes -1, then posts "turned" and returns Finished; the posted event sends
// the machine back to walk.
zor::MachineInstruction turn(zor::ActorObject& actor, zor::BehaviorData&) {
    actor.facing.x = -actor.facing.x;
    actor.behaviorMachine->postEvent("turned");
    return zor::MachineInstruction::Finished;
}

std::unique_ptr<GameHarness> mineWithWalkers() {
    // Static, so the temporary user folder and the environment variable outlive every harness and
    // are set before the first one is built.
    static zor::test::TempFolder user;
    static zor::test::ScopedEnv userFolder("ZOR_USER_DIR", user.path().string());
    zor::test::HarnessOptions options(1, "mine1");
    options.sampleData = true;
    options.gameMovement = true;
    auto harness = std::make_unique<GameHarness>(options);
    // Runs once per process, so building a second harness does not add the actor or machine
    // definitions again; the behaviour registry is static so it stays alive behind the machine
    // table built from it.
    static const bool loaded = [] {
        zor::test::addDefinitions(zor::actorRegistry(), "benchmark actors", WalkerActor);
        static zor::DefinitionRegistry<zor::BehaviorDefinition> behaviors("Behaviors", "Machine", "Name");
        behaviors.loadText("benchmark behaviors", std::string("<Behaviors>") + PaceBehavior + "</Behaviors>");
        zor::buildMachineTable(behaviors, "benchmark behaviors", zor::behaviorMachineTable());
        return true;
    }();
    (void)loaded;
    // Instructions are registered on each new harness's own enemy simulator, unlike the
    // definitions above.
    zor::EnemySimulator& enemies = harness->objects().enemySimulator();
    enemies.registerInstruction("BenchPace", pace);
    enemies.registerInstruction("BenchTurn", turn);

    zor::bench::spawnActorsInView(harness->world(), "bench_walker", ActorCount);
    // The timed updates start from actors already stepped 30 times, not from their spawn state.
    harness->runSteps(30);
    // Drops the calls the 30 warm-up steps recorded.
    harness->rules().calls.clear();
    harness->rules().quiet = true;
    return harness;
}

void ObjectUpdateMine1(benchmark::State& state) {
    std::unique_ptr<GameHarness> harness = mineWithWalkers();
    zor::World& world = harness->world();
    zor::GameObjectSimulator& objects = harness->objects();
    zor::UpdateRecord record;
    record.stepLength = GameHarness::StepLength;
    double seconds = 0.0;
    for (auto _ : state) {
        // Advancing the step counter and total time as a game step would gives each timed update a
        // new step.
        ++world.stepCounter;
        record.totalTime += record.stepLength;
        // Only the update is timed. For example, 0.3 s over 1000 iterations is 300 µs an update,
        // and 300 / 150 gives 2 µs an actor.
        const auto start = std::chrono::steady_clock::now();
        objects.update(record);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(world.updatedObjects.size());
    }
    // Taken after the last iteration only.
    state.counters["updated"] = double(world.updatedObjects.size());
    state.counters["us_per_actor"] = seconds * 1e6 / double(state.iterations()) / double(ActorCount);
}

BENCHMARK(ObjectUpdateMine1)->Unit(benchmark::kMicrosecond);

} // namespace
