// Fifty rounds of the whole front end and the game in one process, with the program's
// real states and ports over a GL context and the real audio service (null output): the
// menus, a slot, the game in the mine for 300 steps, the pause menu, back to the menus.
// Whatever a round leaves behind shows at the next round's menus: listener nodes still
// alive, memory growing, pool blocks kept, sprite sets still registered, effects still
// sounding.

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/events/EventList.h"
#include "Framework/core/memory/PooledObject.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/render/RenderThread.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "game/simulation/Game.h"
#include "game/simulation/Simulator.h"
#include "game/ui/GameStates.h"
#include "game/ui/ingame/Ingame.h"
#include "game/ui/ingame/LinkedLevelKey.h"
#include "game/ui/frontend/Menus.h"
#include "game/ui/frontend/ProfileMenu.h"
#include "game/ui/ProgramPorts.h"
#include "game/world/World.h"
#include "game/world/level/Level.h"
#include "game/simulation/ports/UserInterface.h"
#include "tests/game/ui/FrontEndStateFixture.h"
#include "tests/support/common/ResidentMemory.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/gl/GLTestContext.h"

namespace zor {
namespace {

constexpr int Cycles = 50;
constexpr int MineSteps = 300;
// The round whose figures the later ones are held to: by then every table and pool has
// reached its working size.
constexpr int SettledCycle = 10;

// What the menus hold when a round comes back to them.
struct Sample {
    std::size_t listeners = 0;
    double untrimmedResident = 0;
    double resident = 0;
    double heap = 0;
    PooledObject::Usage pools;
    std::vector<std::string> spriteSets;
    int effectsPlaying = 0;
};

class FrontEndIngameSoak : public test::FrontEndStateFixtureOf<test::GLTest> {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        FrontEndStateFixtureOf::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target);
        makeComponents(std::make_shared<QuadBatch>(4096), std::make_shared<PrimitiveBatch>());
        addSession();
        setRenderQueue(appState().pumpedQueue.get());
        programGamePorts() = std::make_shared<ProgramPorts>();
        registerGameFactories();
        input.bind(LinkedLevelKey::Button, "Key.F9");
        Screen::setFrameTime(1.0f / 60.0f);
        audio = std::make_unique<AudioHandler>();
        audio->init();
        // A slot that has seen the intro leads straight into the game.
        components->gameSession->profiles[0].exists = true;
        user.write(GameSession::profileFileName(0),
                   "<Settings><Setting Key=\"Profile.SeenIntro\" Value=\"1\"/></Settings>");
    }
    void TearDown() override {
        appState().threadedQueue.reset();
        appState().pumpedQueue->pump();
        // The GL tests' own queue again: without one, later tests' uploads would be lost.
        setRenderQueue(&renderQueue());
        audio.reset();
        components.reset();
        programGamePorts() = std::make_shared<GamePorts>();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        FrontEndStateFixtureOf::TearDown();
    }

    // A main-loop step of the state, drawn unless told otherwise.
    void frame(StateSurface& state, const char* key = nullptr, bool drawn = true) {
        step(state, key);
        audio->updateMusic(1.0f / 30.0f);
        if (!drawn) return;
        VertexBufferPool::nextFrame();
        bindTarget(target);
        state.render();
    }
    template <class Done>
    bool frameUntil(StateSurface& state, Done done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            frame(state);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Runs the hand-backs until neither queue has work left.
    static void settle() {
        ApplicationState& app = appState();
        while (app.threadedQueue->hasPendingWork() || app.pumpedQueue->hasPendingWork()) {
            app.pumpedQueue->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    Sample sample() const {
        Sample taken;
        taken.listeners = EventListener::liveCount();
        taken.untrimmedResident = test::residentBytes();
        taken.resident = test::trimmedResidentBytes();
        taken.heap = test::heapInUseBytes();
        taken.pools = PooledObject::usage();
        taken.spriteSets = components->spriteManagers->folders();
        // A cue started by the last key press in the game may still be finishing; a source
        // still sounding two seconds into the menus was left behind.
        for (int wait = 0; wait < 40 && (taken.effectsPlaying = effectsPlaying()) > 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return taken;
    }

    int effectsPlaying() const {
        int playing = 0;
        for (const AudioSource& source : audio->sources()) {
            ALint state = 0;
            alGetSourcei(source.source, AL_SOURCE_STATE, &state);
            playing += state == AL_PLAYING;
        }
        return playing;
    }

    // The menus up to the first slot's choice; the sample is taken once they are ready.
    void menusToSlot(Sample& taken) {
        requests.clear();
        auto menus = std::make_unique<Menus>(request, *components);
        ASSERT_TRUE(frameUntil(*menus, [&] { return menus->ready(); }));
        taken = sample();
        frame(*menus, "Key.Return");  // select profile
        ASSERT_TRUE(frameUntil(*menus, [&] { return !menus->next() && dynamic_cast<ProfileMenu*>(menus->current()); }));
        for (int i = 0; i < 20; ++i) frame(*menus);
        frame(*menus, "Key.Return");  // the first slot
        ASSERT_EQ(requests.size(), 1u);
        ASSERT_EQ(requests[0].value, StateIngame);
    }

    // The town, the mine for its steps, the pause menu and its way back to the menus.
    void playInTheMine() {
        requests.clear();
        // The next-level key acts in a game started with a debug setting only.
        settings->setValue("Debug.SetLevel", std::string("shalebury"));
        auto host = std::make_unique<Ingame>(request, *components);
        ASSERT_TRUE(frameUntil(*host, [&] { return host->playing(); }));
        Game& game = *host->game();
        input.setKeyPressed(*findKeyCode("Key.F9"), true);
        ASSERT_TRUE(host->handleInput(input)) << "the town is linked to the mine";
        input.setKeyPressed(*findKeyCode("Key.F9"), false);
        input.update(0.0f);
        ASSERT_TRUE(frameUntil(*host, [&] {
            return !game.levelBuildRunning() && !game.simulator().levelChangePending();
        }));
        ASSERT_EQ(game.world().level->name, "mine1");
        // Every tenth step drawn: the software renderer would otherwise take most of the run.
        for (int i = 0; i < MineSteps; ++i) frame(*host, nullptr, i % 10 == 0);

        frame(*host, "Key.P");
        ASSERT_TRUE(game.userInterface().pauseScreenOpen());
        // Up from "continue" to "main menu", then "yes" in the question.
        for (const char* key : {"Key.Up", "Key.Return", "Key.Left", "Key.Return"}) {
            for (int i = 0; i < 20; ++i) frame(*host);
            frame(*host, key);
        }
        ASSERT_TRUE(frameUntil(*host, [&] { return !requests.empty(); }));
        ASSERT_EQ(requests[0].value, StateMenus);
        host.reset();
        settle();
    }

    RenderTarget target{640, 360};
    std::unique_ptr<AudioHandler> audio;
    test::LogCapture log;
};

// The lowest of a figure over each run of WindowRounds rounds from the settled round on.
// In about a third of the rounds the heap at the menus still holds some 30 MB of the last
// game (the software rasteriser's storage of its textures, freed later), so a single
// round's figure says little. Even the lowest of ten rounds moves by steps of some 6 MB
// (one step up or down in most runs, two in some; 115.5, 121.4 and 127.3 MB of heap in
// runs side by side, and the resident memory with it), the more often the busier the
// machine.
constexpr std::size_t WindowRounds = 10;
std::vector<double> windowFloors(const std::vector<Sample>& samples, double Sample::*figure) {
    std::vector<double> floors;
    for (std::size_t first = SettledCycle - 1; first + WindowRounds <= samples.size(); first += WindowRounds) {
        double floor = samples[first].*figure;
        for (std::size_t i = first; i < first + WindowRounds; ++i) floor = std::min(floor, samples[i].*figure);
        floors.push_back(floor);
    }
    return floors;
}

// A leak of ours rises in most rounds and its rise stays, so it lifts every window's floor
// above the one before; the steps above lift one or two windows and fall back. A rise is
// judged only when it outgrows two of those steps, some half a megabyte a round over the rounds
// judged: smaller leaks hide in that noise, a round's world or a level's textures kept do
// not.
constexpr double FloorNoiseBytes = 2 * 6.0 * 1048576.0;
bool risesInEveryWindow(const std::vector<double>& floors) {
    const double total = FloorNoiseBytes + 4.0 * 1048576.0;
    for (std::size_t i = 1; i < floors.size(); ++i)
        if (floors[i] - floors[i - 1] <= total / double(2 * (floors.size() - 1))) return false;
    return floors.back() - floors.front() > total;
}

TEST_F(FrontEndIngameSoak, FiftyRoundsFromTheMenusIntoTheMineAndBackLeaveNothingBehind) {
    std::vector<Sample> samples;
    for (int cycle = 1; cycle <= Cycles; ++cycle) {
        SCOPED_TRACE("round " + std::to_string(cycle));
        Sample taken;
        menusToSlot(taken);
        if (HasFatalFailure()) return;
        samples.push_back(taken);
        playInTheMine();
        if (HasFatalFailure()) return;

        // Round 1 comes from no game at all; from round 2 on, the nodes the last game
        // released may wait in lists that have not fired since, but never pile up.
        if (cycle > 2) {
            EXPECT_EQ(taken.listeners, samples[1].listeners) << "listener nodes alive at the menus";
        }
        EXPECT_EQ(taken.effectsPlaying, 0) << "effects sounding in the menus";
        // The game's sprite sets went with it: the menus hold only what they held before any game.
        EXPECT_EQ(taken.spriteSets, samples.front().spriteSets) << "sprite sets registered at the menus";
        if (cycle > SettledCycle) {
            const Sample& settled = samples[SettledCycle - 1];
            // The Game is destroyed on the worker: chunks that thread kept back would pin
            // their blocks, and a pool would take another one every few rounds.
            EXPECT_EQ(taken.pools.blocks, settled.pools.blocks) << "pool blocks at the menus";
            EXPECT_EQ(taken.pools.bytes, settled.pools.bytes);
        }
    }
    const Sample& settled = samples[SettledCycle - 1];
    const Sample& last = samples.back();
    const std::vector<double> heapFloors = windowFloors(samples, &Sample::heap);
    const std::vector<double> residentFloors = windowFloors(samples, &Sample::resident);
    constexpr double MB = 1048576.0;
    std::printf("resident memory (untrimmed, trimmed), heap in use: round %d %.1f, %.1f, %.1f MB; "
                "round %d %.1f, %.1f, %.1f MB\n",
                SettledCycle, settled.untrimmedResident / MB, settled.resident / MB, settled.heap / MB, Cycles,
                last.untrimmedResident / MB, last.resident / MB, last.heap / MB);
    std::printf("lowest trimmed resident and heap of each %zu rounds:", WindowRounds);
    for (std::size_t i = 0; i < heapFloors.size(); ++i)
        std::printf(" %.1f, %.1f MB;", residentFloors[i] / MB, heapFloors[i] / MB);
    std::printf("\npools: round %d %zu blocks %zu bytes, round %d %zu blocks %zu bytes\n", SettledCycle,
                settled.pools.blocks, settled.pools.bytes, Cycles, last.pools.blocks, last.pools.bytes);
    if (test::JudgeResidentMemory) {
        // The untrimmed figure is not judged: the arena's free pages grow with its layout
        // (some 6 MB over forty rounds while the heap in use stays within 0.1 MB).
        EXPECT_FALSE(risesInEveryWindow(residentFloors))
            << "the resident memory rises round after round: lowest of each window " << residentFloors[0] / MB
            << " MB, then " << (residentFloors.back() - residentFloors.front()) / MB << " MB more by the last";
        EXPECT_FALSE(risesInEveryWindow(heapFloors))
            << "the heap rises round after round: lowest of each window " << heapFloors[0] / MB << " MB, then "
            << (heapFloors.back() - heapFloors.front()) / MB << " MB more by the last";
    }
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

} // namespace
} // namespace zor
