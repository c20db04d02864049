// The status display and the talk box drawn over an empty frame: the health bar ends where
// its value says, the speaker's portrait stands on the speaker's side. A screenshot of the
// frame is written beside the test program.

#include <memory>
#include <vector>

#include "Framework/core/math/Randomizer.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/StatusUI.h"
#include "game/ui/UpperTalkUI.h"
#include "game/world/World.h"
#include "tests/game/ui/ScreenDrawingFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

class StatusAndTalkDrawing : public test::ScreenDrawing {
protected:
    void SetUp() override {
        ScreenDrawing::SetUp();
        components->spriteManagers->get("Sprites/portraits");
    }
    static bool reddish(const Pixel& p) { return p.a > 200 && p.r > 2 * p.g && p.r > 120; }
};

TEST_F(StatusAndTalkDrawing, HealthBarEndsAtItsValueAndThePortraitStandsLeft) {
    Randomizer random(5, 6);
    World world(random);
    world.level = std::make_shared<Level>();
    world.spawnPlayer();
    StatusUI status(*ui, *components, world);
    UpperTalkUI talk(*ui, *components);
    talk.setSpeaker("brannoc", true, true);
    talk.setText("Mind the lamp down there. The deep keeps what it takes.");
    UpdateRecord record;
    record.stepLength = 1.0f / 30.0f;
    for (int i = 0; i < 60; ++i) {
        status.setHealth(4.0f, 8.0f);
        status.setWater(3.0f, 5.0f);
        status.setLight(5.0f, 6.0f);
        status.update(record);
        talk.update(record);
    }
    components->quadBatch->setScreenProjection();
    status.render();
    talk.render();
    saveScreenshot("status_and_talk.png");

    // The health fill starts at x 24 and is 80 wide: half of it is filled, at y 13.
    EXPECT_TRUE(reddish(pixelAt(target, 30, 13))) << ::testing::PrintToString(pixelAt(target, 30, 13));
    EXPECT_TRUE(reddish(pixelAt(target, 62, 13))) << ::testing::PrintToString(pixelAt(target, 62, 13));
    EXPECT_FALSE(reddish(pixelAt(target, 67, 13))) << "past the end: the groove";
    EXPECT_GT(pixelAt(target, 67, 13).a, 150) << "the groove behind the bar";
    // The portrait frames are 48 x 60 at x 70 (left) and 522 (right), from y 30; the
    // portrait, 4 higher, faces the box, so its face is about 25 left of the frame's right.
    const Pixel face = pixelAt(target, 93, 54);
    EXPECT_GT(face.a, 200);
    EXPECT_GT(face.r, face.b) << "skin";
    EXPECT_EQ(pixelAt(target, 546, 60).a, 0) << "nobody on the right";
    // The talk box's plate is drawn behind the text.
    EXPECT_GT(pixelAt(target, 320, 100).a, 200);
}

} // namespace
} // namespace zor
