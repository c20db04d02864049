/*
 * Records the game-over screen's banner calls with timestamps and steps the screen on a clock the
 * fixture owns. RecordingBanners logs each override as a line of text stamped with the time read
 * through clock. clock must point at a live float before any call, and GameOverFixture points it
 * at now in SetUp. show resets now to zero, builds the screen on the recorder and the world, and
 * logs the time of every closing. advanceTo then steps the screen up to a given time.
 */
#pragma once
// The game-over screen over the sample layout with a recording banner owner and a clock the
// tests advance.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/math/Randomizer.h"
#include "game/ui/ingame/GameOverBanners.h"
#include "game/ui/ingame/GameOverUI.h"
#include "game/world/World.h"
#include "game/world/level/Level.h"
#include "tests/game/ui/ScreenFixture.h"

namespace zor::test {

class RecordingBanners : public GameOverBanners {
public:
    void showGameOverBanner(const std::string& titleId) override {
        calls.push_back("banner at " + std::to_string(*clock));
        titles.push_back(titleId);
    }
    void hideGameOverPrompt() override { calls.push_back("prompt hidden at " + std::to_string(*clock)); }
    void expireBanners() override { calls.push_back("expire at " + std::to_string(*clock)); }

    const float* clock = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> titles;
};

class GameOverFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        banners.clock = &now;
        world.level = std::make_shared<Level>("mireth_1");
    }
    std::unique_ptr<GameOverUI> show(int cashLost) {
        now = 0.0f;
        auto screen = std::make_unique<GameOverUI>(*manager, *components, banners, world, cashLost);
        // The connection is kept in a member so the handler stays attached while the fixture
        // lives.
        connection = screen->closedEvent.connect(this, [](GameOverFixture* self) {
            self->closings.push_back(self->now);
        });
        return screen;
    }
    // Updates in steps of 1/32 s (exact in binary) up to the time.
    void advanceTo(GameOverUI& screen, float time) {
        UpdateRecord record;
        while (now < time) {
            // The last step is shortened so that the time is hit exactly: advancing from 0 to 0.1
            // takes three steps of 0.03125 and one of 0.00625.
            record.stepLength = std::min(1.0f / 32.0f, time - now);
            now += record.stepLength;
            screen.update(record);
        }
    }

    float now = 0.0f;
    RecordingBanners banners;
    Randomizer random = Randomizer::fromSeed(11);
    World world{random};
    std::vector<float> closings;
    EventConnection connection;
};

} // namespace zor::test
