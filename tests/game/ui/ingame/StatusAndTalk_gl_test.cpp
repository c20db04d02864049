// The status display and the talk box drawn over an empty frame: the health bar ends where
// its value says, the speaker's portrait stands on the speaker's side. A screenshot of the
// frame is written beside the test program.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/ui/ingame/UpperTalkUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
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

// A refused building reddens the tool's slot and icon: at the flash's height most of the
// slot's pixels keep their red and lose most of their green, and after the flash the slot is
// drawn as before.
TEST_F(StatusAndTalkDrawing, ARefusedToolReddensItsSlot) {
    Randomizer random(5, 6);
    World world(random);
    world.level = std::make_shared<Level>();
    ActorObject* player = world.spawnPlayer();
    world.progress.items.counts["ladder"] = 2;
    player->toolIndex = 1;
    StatusUI status(*ui, *components, world);
    UpdateRecord record;
    record.stepLength = 1.0f / 60.0f;
    const auto slotAfter = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) status.update(record);
        const fpRect slot = status.root().findItem("label_gear_tools")->getHitBounds();
        clearToColor(PackedColor(0));
        components->quadBatch->setScreenProjection();
        status.render();
        std::vector<Pixel> pixels;
        for (int y = int(slot.y); y < int(slot.y + slot.h); ++y)
            for (int x = int(slot.x); x < int(slot.x + slot.w); ++x) pixels.push_back(pixelAt(target, x, y));
        return pixels;
    };
    const std::vector<Pixel> plain = slotAfter(1.0f);
    status.flashToolSlot();
    const std::vector<Pixel> flashed = slotAfter(0.25f);
    saveScreenshot("status_tool_flash.png");
    int drawn = 0, reddened = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i].g < 24) continue;
        ++drawn;
        reddened += flashed[i].g < plain[i].g * 6 / 10 && flashed[i].r + 8 >= plain[i].r;
    }
    ASSERT_GT(drawn, 50) << "the slot and the ladder's icon are drawn";
    EXPECT_GT(reddened, drawn / 2) << "of " << drawn;
    const std::vector<Pixel> after = slotAfter(0.3f);
    int same = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) same += after[i].r == plain[i].r && after[i].g == plain[i].g;
    EXPECT_EQ(same, static_cast<int>(plain.size())) << "as before once the flash is over";
}

// Each townsperson's portrait wears the cap, skin and clothes of the figure walking the
// town: the colours at the same parts of the two pictures match.
TEST_F(StatusAndTalkDrawing, EachPortraitMatchesItsFigureInTheTown) {
    ISpriteManager* figures = components->spriteManagers->get("Sprites/chars-shalebury");
    ISpriteManager* portraits = components->spriteManagers->get("Sprites/portraits");
    ASSERT_NE(figures, nullptr);
    ASSERT_NE(portraits, nullptr);
    // Points in units of the portrait (48 x 60 from its top left) and of the figure (24 x 40,
    // its feet 38 below the top): the cap, the cheek and the chest.
    struct Part {
        const char* name;
        fpVector2 portrait, figure;
    };
    const Part parts[] = {{"cap", {24.7f, 15.0f}, {13.3f, 8.0f}},
                          {"skin", {25.3f, 31.7f}, {15.3f, 13.3f}},
                          {"clothes", {24.0f, 56.7f}, {12.0f, 23.3f}}};
    for (const char* person : {"brannoc", "wenna", "isolde", "crake"}) {
        SCOPED_TRACE(person);
        clearToColor(PackedColor(0));
        SpritePtr portrait = portraits->createSprite(person);
        SpritePtr figure = figures->createSprite(std::string(person) + "_idle");
        ASSERT_TRUE(portrait && figure);
        portrait->setPosition(100.0f, 100.0f);
        figure->setPosition(312.0f, 138.0f);
        for (Sprite* sprite : {portrait.get(), figure.get()}) sprite->update(0.0f, false);
        components->quadBatch->setScreenProjection();
        components->quadBatch->begin();
        portrait->draw(*components->quadBatch);
        figure->draw(*components->quadBatch);
        components->quadBatch->flush(0);
        if (std::string(person) == "isolde") saveScreenshot("portrait_and_figure.png");
        for (const Part& part : parts) {
            const Pixel a = pixelAt(target, int(100.0f + part.portrait.x), int(100.0f + part.portrait.y));
            const Pixel b = pixelAt(target, int(300.0f + part.figure.x), int(100.0f + part.figure.y));
            EXPECT_GT(a.a, 200) << part.name;
            EXPECT_GT(b.a, 200) << part.name;
            EXPECT_LT(std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b)), 120)
                << part.name << ": " << ::testing::PrintToString(a) << " against " << ::testing::PrintToString(b);
        }
    }
}

} // namespace
} // namespace zor
