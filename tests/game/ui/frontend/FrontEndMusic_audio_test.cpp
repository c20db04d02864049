// The menus' music on the real audio service (null output): the menu track starts at full
// gain once the menus are ready; choosing a slot that has not seen the intro fades it out
// over half a second, and a slot that has seen it leaves it playing.

#include <cstdlib>

#include "Framework/audio/AudioHandler.h"
#include "game/ui/frontend/Menus.h"
#include "game/ui/frontend/ProfileMenu.h"
#include "tests/game/ui/FrontEndStateFixture.h"

namespace zor {
namespace {

class FrontEndMusic : public test::FrontEndStateFixtureOf<> {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        FrontEndStateFixtureOf::SetUp();
        addSession();
        audio = std::make_unique<AudioHandler>();
        audio->init();
    }
    void TearDown() override {
        audio.reset();
        FrontEndStateFixtureOf::TearDown();
    }
    float fullGain() const { return audio->musicVolume() * audio->musicFactor(); }

    std::unique_ptr<AudioHandler> audio;
};

TEST_F(FrontEndMusic, TheMenuTrackStartsAtFullGainAndFadesOutForTheIntroOnly) {
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen);
        if (seen) {
            components->gameSession->profiles[0].exists = true;
            user.write(GameSession::profileFileName(0),
                       "<Settings><Setting Key=\"Profile.SeenIntro\" Value=\"1\"/></Settings>");
        }
        audio->setMusicTrack("intro");
        audio->stopMusic(0.0f);
        Menus menus(request, *components);
        ASSERT_TRUE(stepUntil(menus, [&] { return menus.ready(); }));
        EXPECT_EQ(audio->currentTrack(), Menus::MusicTrack);
        EXPECT_FLOAT_EQ(audio->musicGain(), fullGain()) << "no fade-in";

        step(menus, "Key.Return");  // select profile
        ASSERT_TRUE(stepUntil(menus, [&] { return !menus.next() && dynamic_cast<ProfileMenu*>(menus.current()); }));
        run(menus, 1.0f);
        step(menus, "Key.Return");  // the first slot
        audio->updateMusic(0.25f);
        if (seen)
            EXPECT_FLOAT_EQ(audio->musicGain(), fullGain());
        else
            EXPECT_NEAR(audio->musicGain(), 0.5f * fullGain(), 0.05f * fullGain()) << "half way through 0.5 s";
        EXPECT_TRUE(audio->queuedTrack().empty());
    }
}

} // namespace
} // namespace zor
