// The game-over screen with the sample sounds on the real audio service (null output):
// every effect is silenced, and the confirmations answer by the table of press times.

#include <AL/al.h>

#include <cstdlib>

#include "Framework/audio/AudioHandler.h"
#include "tests/game/ui/ingame/GameOverFixture.h"

namespace zor {
namespace {

// Runs the game-over screen over the real audio handler, with OpenAL's output driver set to null
// so no device is needed. SetUp makes and initialises the handler after the fixture's own setup,
// and TearDown drops it before the fixture's teardown. playing() asks OpenAL for each source's
// state, while started() adds up every source's playCount, so a sound that has already ended still
// counts.
class GameOverSound : public test::GameOverFixture {
protected:
    void SetUp() override {
        // The last argument 0 keeps any driver already set in the environment; it is set before
        // the handler is made and initialised.
        setenv("ALSOFT_DRIVERS", "null", 0);
        GameOverFixture::SetUp();
        audio = std::make_unique<AudioHandler>();
        audio->init();
    }
    void TearDown() override {
        audio.reset();
        GameOverFixture::TearDown();
    }
    int playing() const {
        int count = 0;
        for (const AudioSource& source : audio->sources()) {
            // If the query fails, the state stays AL_STOPPED, so that source is not counted as
            // playing.
            ALint state = AL_STOPPED;
            alGetSourcei(source.source, AL_SOURCE_STATE, &state);
            count += state == AL_PLAYING ? 1 : 0;
        }
        return count;
    }
    // Sounds started so far.
    int started() const {
        int count = 0;
        for (const AudioSource& source : audio->sources()) count += source.playCount;
        return count;
    }

    std::unique_ptr<AudioHandler> audio;
};

TEST_F(GameOverSound, ShowingTheScreenStopsEveryEffectSource) {
    ASSERT_NE(audio->playCue("menu_select", 1, 0.0f, 1.0f, 1.0f), 0u);
    ASSERT_NE(audio->playCue("menu_ok", 0, 0.0f, 1.0f, 1.0f), 0u);
    ASSERT_EQ(playing(), 2);
    auto screen = show(10);
    EXPECT_EQ(playing(), 0);
    for (const AudioSource& source : audio->sources()) EXPECT_FALSE(source.looping);
}

TEST_F(GameOverSound, ConfirmationsByPressTime) {
    struct Press {
        float time;
        bool cue;
        bool boxShown;
        bool closing;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {"early, reveal, too soon, close",
         {{0.5f, false, false, false}, {1.0f, true, true, false}, {1.2f, true, true, false}, {1.6f, true, true, true}}},
        {"late reveal, immediate close", {{2.0f, true, true, false}, {2.0f, true, true, true}}},
        {"nothing after the close", {{1.0f, true, true, false}, {1.5f, true, true, true}, {1.6f, false, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so earlier cases' closings are cleared before each new
        // screen is shown.
        closings.clear();
        auto screen = show(10);
        for (const Press& p : c.presses) {
            advanceTo(*screen, p.time);
            const int before = started();
            EXPECT_TRUE(press(*screen, "Key.Return"));
            // The difference between the counts before and after counts only the cues this press
            // started: for example, 0 at 0.5 s and 1 at each later press in the first case.
            EXPECT_EQ(started() - before, p.cue ? 1 : 0) << "at " << p.time;
            EXPECT_EQ(screen->boxShown(), p.boxShown) << "at " << p.time;
            EXPECT_EQ(screen->closing(), p.closing) << "at " << p.time;
        }
        // This runs half a second past the last press so the closed event can fire; a count of
        // exactly one shows that presses after the close add nothing.
        advanceTo(*screen, now + 0.5f);
        EXPECT_EQ(closings.size(), 1u);
    }
}

} // namespace
} // namespace zor
