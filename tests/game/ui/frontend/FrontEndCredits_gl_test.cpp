// The credits roll on the shipped "menu_credits" layout and credits files: the file of the
// interface language, six-fold speed while the pointer is held on the roll, and one
// finished event when the last row has left the top.

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/FrameHash.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/menu/MenuNames.h"
#include "game/ui/frontend/CreditsMenu.h"
#include "tests/game/ui/ScreenFixture.h"
#include "tests/support/gl/GLTestContext.h"

namespace zor {
namespace {

// The credits screen runs on a GL target used as the 640 by 360 screen, with menu sprites from
// "Menus/menus" and skip bound to Delete.
class CreditsRoll : public test::ScreenFixtureOf<test::GLTest> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target, 640.0f, 360.0f);
        makeComponents(std::make_shared<QuadBatch>(4096), std::make_shared<PrimitiveBatch>());
        manager = std::make_unique<SpriteManager>("Menus/menus");
        input.bind(menu::InputSkip, "Key.Delete");
    }
    void TearDown() override {
        // Event connections are dropped before the sprite manager and components they were made
        // beside.
        connections.clear();
        manager.reset();
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        // Screen's frame time is global and frame() sets it, so it is put back to 0 for later
        // tests.
        Screen::setFrameTime(0.0f);
        ScreenFixtureOf::TearDown();
    }
    // Each screen counts its finished events into `finished` and has already run one second before
    // the test acts on it.
    std::unique_ptr<CreditsMenu> open() {
        auto screen = std::make_unique<CreditsMenu>(*manager, *components);
        connections.push_back(screen->finishedEvent.connect(&finished, [](int* n) { ++*n; }));
        run(*screen, 1.0f);
        return screen;
    }
    // One update and one drawn frame of `seconds`.
    void frame(CreditsMenu& screen, float seconds) {
        // The update moves the roll by the step length. The same length is set as frame time so
        // the render sees that step too.
        UpdateRecord record;
        record.stepLength = seconds;
        screen.update(record);
        Screen::setFrameTime(seconds);
        bindTarget(target);
        screen.render();
    }

    RenderTarget target{640, 360};
    std::vector<EventConnection> connections;
    int finished = 0;
};

TEST_F(CreditsRoll, TheInterfaceLanguagesFile) {
    struct Case {
        const char* language;
        const char* secondLine;
    };
    // Each char is cast to unsigned char before tolower, since a negative char value is undefined
    // input to it.
    const auto lower = [](std::string text) {
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const Case& c : {Case{"en", "A descent in three claims"}, Case{"de", "Ein Abstieg in drei Gruben"}}) {
        SCOPED_TRACE(c.language);
        // The language is set before open() so the screen reads that language's credits file.
        ASSERT_TRUE(localization->setLanguage(c.language));
        auto screen = open();
        const auto& rows = screen->layout().rows();
        ASSERT_GT(rows.size(), 3u);
        ASSERT_FALSE(rows[2].items.empty());
        const std::string& line = rows[2].items[0]->text;
        EXPECT_NE(line.find(c.secondLine), std::string::npos) << line;
        // The word the claims screen calls a claim ("Claim I", "Grube I"), not another.
        const std::string claim = localization->getLine("menu_claim_1");
        // Only the text before the first space is kept: "Claim I" gives "Claim". With no space,
        // find returns npos and substr keeps the whole line.
        const std::string word = claim.substr(0, claim.find(' '));
        EXPECT_NE(lower(line).find(lower(word)), std::string::npos) << line << " against " << claim;
    }
}

TEST_F(CreditsRoll, SixFoldSpeedWhileThePointerIsHeldOnTheRoll) {
    struct Case {
        const char* what;
        bool press;
        bool inside;
        float factor;
    };
    for (const Case& c : {Case{"no pointer", false, false, 1.0f}, Case{"held on the roll", true, true, 6.0f},
                          Case{"held beside it", true, false, 1.0f}}) {
        SCOPED_TRACE(c.what);
        auto screen = open();
        const fpRect rect = screen->creditsRect();
        ASSERT_GT(rect.w, 0.0f);
        // The inside point is the roll's centre. The outside point lies 5 units left of and above
        // its corner.
        const fpVector2 at = c.inside ? fpVector2{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f}
                                      : fpVector2{rect.x - 5.0f, rect.y - 5.0f};
        if (c.press) input.pointerPressed({at});
        screen->handleInput(input);
        EXPECT_EQ(screen->speedFactor(), c.factor);
        const float before = screen->scroll();
        frame(*screen, 0.5f);
        // Over 0.5 s the roll must move 0.5 * ScrollSpeed * factor, so the held case moves three
        // times ScrollSpeed.
        EXPECT_NEAR(screen->scroll() - before, 0.5f * CreditsMenu::ScrollSpeed * c.factor, 1e-3f);
        if (c.press) input.pointerReleased({at});
        // Two input updates pass after the release, before the menu reads the input again.
        input.update(0.05f);
        input.update(0.05f);
        screen->handleInput(input);
        EXPECT_EQ(screen->speedFactor(), 1.0f) << "the pointer let go";
    }
}

TEST_F(CreditsRoll, OneFinishedEventWhenTheLastRowHasLeft) {
    auto screen = open();
    ASSERT_FALSE(screen->layout().rows().empty());
    int frames = 0;
    // The loop is capped at 2000 one-second frames, so a roll that never empties fails the test
    // instead of hanging.
    while (!screen->layout().rows().empty() && frames < 2000) {
        frame(*screen, 1.0f);
        ++frames;
    }
    EXPECT_TRUE(screen->layout().rows().empty());
    EXPECT_GT(frames, 10) << "the roll takes its time";
    EXPECT_EQ(finished, 1);
    // Five more frames on the empty roll must not raise the count again.
    for (int i = 0; i < 5; ++i) frame(*screen, 1.0f);
    EXPECT_EQ(finished, 1) << "an empty roll does not finish again";
}

// The frame skipping compares frames by their hash: a roll drawn at sub-pixel offsets made
// every frame new, so the credits were drawn sixty times a second.
TEST_F(CreditsRoll, TheRollShowsANewPictureOnlyWhenItHasMovedAWholePixel) {
    auto screen = open();
    frame(*screen, 1.0f);
    // This is the time the roll needs to move a quarter of a screen pixel: 0.25 / scale gives
    // layout units, divided by ScrollSpeed gives seconds. With scale 2 and ScrollSpeed 30 that
    // would be 0.25 / 2 / 30, about 0.0042 s.
    const float quarterPixel = 0.25f / Screen::currentViewport().scale / CreditsMenu::ScrollSpeed;
    std::vector<std::uint64_t> hashes;
    // No update is called, so any hash change between renders comes from render itself with the
    // set frame time.
    for (int i = 0; i < 17; ++i) {
        Screen::setFrameTime(quarterPixel);
        FrameHash hash;
        hash.begin();
        screen->render();
        hash.end();
        ASSERT_TRUE(hash.value().has_value());
        hashes.push_back(*hash.value());
    }
    int changes = 0;
    for (std::size_t i = 1; i < hashes.size(); ++i) changes += hashes[i] != hashes[i - 1] ? 1 : 0;
    // Seventeen hashes make sixteen quarter-pixel steps, which is four whole pixels and so four
    // changes.
    EXPECT_EQ(changes, 4) << "sixteen quarter pixels";
    EXPECT_NE(hashes.front(), hashes.back());
}

TEST_F(CreditsRoll, SkipEndsAtOnce) {
    auto screen = open();
    // Delete was bound to menu::InputSkip in SetUp.
    press(*screen, "Key.Delete");
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace zor
