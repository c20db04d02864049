// The game-over box after a death in the vault's fight, in both languages at a common window
// size and at the smallest the game allows: every line of its text is laid out, with a glyph
// for every letter, and the last line's glyphs lie in the box and on its slate, not cut away.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "game/ui/ingame/GameOverUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "tests/game/ui/LabelText.h"
#include "tests/game/ui/ingame/GameOverFixture.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/gl/GLTestContext.h"
#include "tests/support/world/ScopedDefinitions.h"

namespace zor {
namespace {

class DeathBoxDrawing : public test::ScreenFixtureOf<test::GLTest> {
protected:
    void SetUp() override {
        ScreenFixtureOf::SetUp();
        VertexBufferPool::init();
        makeComponents(std::make_shared<QuadBatch>(1024), std::make_shared<PrimitiveBatch>());
        banners.clock = &now;
        test::loadFixtureDefinitions();
        world.level = std::make_shared<Level>("mireth_1");
        world.level->isCave = true;
        world.spawnPlayer();
        const ActorObject* boss = world.spawnActorFacingRight("keeper", {100.0f, 100.0f});
        ASSERT_NE(boss, nullptr);
        world.bossId = boss->id();
    }
    void TearDown() override {
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        ScreenFixtureOf::TearDown();
    }

    // The box shown, its intro over.
    std::unique_ptr<GameOverUI> showBox() {
        auto screen = std::make_unique<GameOverUI>(*manager, *components, banners, world, 0);
        run(*screen, 1.0f);
        press(*screen, "Key.Return");
        run(*screen, 1.0f);
        return screen;
    }
    float now = 0.0f;
    test::RecordingBanners banners;
    // The fixture's records, whatever data set the program's other tests loaded.
    test::ScopedDefinitions definitions{test::ScopedDefinitions::Empty};
    Randomizer random = Randomizer::fromSeed(7);
    World world{random};
};

// The area of the text's last line in layout units: its glyphs placed where the label
// draws them.
fpRect lastLineOf(const LabelMenuItem& label) {
    const GlyphQuads& quads = label.textMesh()->quads;
    const fpRect origin = label.getHitBounds();
    const std::int32_t last = quads.empty() ? -1 : quads.back().line;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const GlyphQuad& quad : quads) {
        if (quad.line != last || quad.glyph->width <= 0.0f) continue;
        const float x = origin.x + quad.x + quad.offsetX;
        const float y = origin.y + quad.y + quad.offsetY;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + quad.glyph->width);
        bottom = std::max(bottom, y + quad.glyph->height);
    }
    return right < left ? fpRect() : fpRect(left, top, right - left, bottom - top);
}

bool inside(const fpRect& inner, const fpRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

TEST_F(DeathBoxDrawing, TheLastWordsAreLaidOutOnTheSlateInBothLanguagesAtACommonAndTheSmallestWindow) {
    const struct {
        int width, height;
    } windows[] = {{1280, 720}, {320, 180}};
    for (const auto& window : windows) {
        RenderTarget target(window.width, window.height);
        useTargetAsScreen(target, 640.0f, 360.0f);
        for (const char* language : {"en", "de"}) {
            SCOPED_TRACE(std::string(language) + " at " + std::to_string(window.width) + " x " +
                         std::to_string(window.height));
            ASSERT_TRUE(localization->setLanguage(language));
            auto screen = showBox();
            auto* label = screen->root().findItemOf<LabelMenuItem>("label_question");
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(label->textMesh());
            const std::string info = line("ui_game_over_info_fight");
            EXPECT_EQ(label->textMesh()->text, info);
            EXPECT_TRUE(test::showsWhole(*label)) << "the box holds every line";
            EXPECT_TRUE(test::drawsEveryLetter(*label)) << "a glyph for every letter";

            const fpRect last = lastLineOf(*label);
            ASSERT_GT(last.w, 0.0f);
            EXPECT_TRUE(inside(last, label->getHitBounds())) << "the last line in the box";
            const Sprite* slate = screen->layoutSprite().findDescendant("slate");
            ASSERT_NE(slate, nullptr);
            EXPECT_TRUE(inside(last, slate->computeBounds())) << "the last line on the slate";
        }
    }
}

} // namespace
} // namespace zor
