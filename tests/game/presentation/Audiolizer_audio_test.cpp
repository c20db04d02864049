// The Audiolizer over the engine's sound service on openal-soft's null output: a game left
// while its loops play leaves no effect source playing for the menus.

#include "tests/game/presentation/AudiolizerHarness.h"

#include "game/simulation/audio/AudioHandlerGameAudio.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/io/Files.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace zor::test {
namespace {

// Unlike AudiolizerPorts, this also swaps the game audio for AudioHandlerGameAudio, so the
// Audiolizer's sounds reach the engine's sound service instead of the forwarded audio.
class SoundPorts final : public ForwardingPorts {
public:
    using ForwardingPorts::ForwardingPorts;

    std::shared_ptr<GameAudio> makeGameAudio(World& world) const override {
        return std::make_shared<AudioHandlerGameAudio>(world);
    }
    std::shared_ptr<AudiolizerPort> makeAudiolizer(World& world, GameAudio& audio) const override {
        return std::make_shared<presentation::Audiolizer>(world, audio);
    }
};

// Counts sources whose OpenAL state is AL_PLAYING. The state starts at AL_STOPPED, so a source
// whose query leaves it unset counts as silent.
int playingSources(const AudioHandler& handler) {
    int playing = 0;
    for (const AudioSource& source : handler.sources()) {
        ALint state = AL_STOPPED;
        alGetSourcei(source.source, AL_SOURCE_STATE, &state);
        playing += state == AL_PLAYING ? 1 : 0;
    }
    return playing;
}

TEST(AudiolizerSound, AfterQuittingAGameWhoseLoopsPlayNoEffectSourcePlaysInTheMenus) {
    // The last argument 0 keeps any ALSOFT_DRIVERS already set. The null driver lets sources play
    // with no device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The sample data's sound list and effects.
    initFileSystem("BundlePC");
    SystemEvents events;
    AudioHandler handler;
    handler.init();

    HarnessOptions options;
    options.ports = [](std::shared_ptr<const GamePorts> recorders) {
        return std::make_shared<SoundPorts>(std::move(recorders));
    };
    auto harness = std::make_unique<GameHarness>(options);
    harness->runSteps(1);
    World& world = harness->world();
    ActorObject& player = *world.player();
    // A crawler 60 units right of the player hums while the player's lamp refills. Marking the
    // player as updated this step and listing the crawler among constant sounds lets one
    // Audiolizer update start both loops, hence the count of 2.
    ActorObject* hummer = world.spawnActorFacingRight("crawler", player.getPosition() + fpVector2(60.0f, 0.0f));
    hummer->constantSound = "arc_hum";
    player.lampRefilling = true;
    player.lastUpdateFrame = world.stepCounter;
    world.updatedObjects = {player.id()};
    world.constantSoundIds = {hummer->id()};
    UpdateRecord record;
    record.stepLength = GameHarness::StepLength;
    audiolizerOf(*harness).update(record);
    ASSERT_EQ(playingSources(handler), 2) << "the lamp refill and the hum";

    // A quit through a script: no pause first.
    world.quitRequested.fireNoArgs();
    // The harness may run up to 2 seconds to leave. The Game still exists at the next check, so
    // the loops must already be stopped.
    ASSERT_TRUE(harness->runUntil([&] { return harness->left(); }, 2.0f));
    EXPECT_EQ(playingSources(handler), 0);
    // Destroying the harness frees the Game, and the sources must stay silent after that too.
    harness.reset();
    EXPECT_EQ(playingSources(handler), 0) << "the Game is gone, nothing plays on";
}

} // namespace
} // namespace zor::test
