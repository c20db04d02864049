// The accordion's entries on screen, read back from a render target: drawn through the
// scissor, nothing of them shows outside the list's box.

#include <memory>
#include <vector>

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/menu/AccordionMenuItem.h"
#include "Framework/system/SystemComponents.h"
#include "tests/Framework/menu/MenuFixtures.h"
#include "tests/support/gl/GLTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

// The list box is 20 x 16 pixels centred on the layout's origin.
const char* const ClipSet = R"(<SpriteSet>
  <Sprite Name="listbox">
    <Shape Name="bounds" Type="3" Points="-10;-8 10;-8 10;8 -10;8"><Key/></Shape>
  </Sprite>
  <Sprite Name="clip_screen"><Child Name="accordion_items" Sprite="listbox"/></Sprite>
</SpriteSet>)";

// A row of solid colour, 10 pixels high, reaching 10 pixels beyond the list at both sides.
class SolidEntry : public AbstractAccordionEntry {
public:
    // The texture is one white pixel, so each quad shows its tint colour.
    SolidEntry(QuadBatch& batch, const Texture& white, PackedColor colour)
        : m_batch(&batch), m_white(&white), m_colour(colour) {}
    void setActive(bool) override {}
    float getHeight() const override { return 10.0f; }
    void render() override {
        // The rect is widened by 10 on each side, so the rows would draw outside the list box if
        // nothing clipped them.
        m_batch->addTexturedRect(*m_white,
                                 fpRect(static_cast<float>(m_area.x - 10), static_cast<float>(m_area.y),
                                        static_cast<float>(m_area.w + 20), static_cast<float>(m_area.h)),
                                 fpRect(0.0f, 0.0f, 1.0f, 1.0f), m_colour, 0.0f);
    }

private:
    QuadBatch* m_batch;
    const Texture* m_white;
    PackedColor m_colour;
};

class AccordionClipTest : public test::GLTest {};

TEST_F(AccordionClipTest, EntriesAreClippedToTheListBox) {
    // A 64 x 48 target stands in for the screen, so its pixels can be read back.
    RenderTarget target(64, 48);
    useTargetAsScreen(target);
    auto white = Texture::createDynamic(PixelFormatRGBA8, iVector2(1, 1), TextureSampling());
    const Pixel whitePixel{255, 255, 255, 255};
    white->uploadPixels(&whitePixel);
    SystemComponents game(std::make_shared<QuadBatch>(64), nullptr, nullptr, nullptr);
    test::WidgetTree tree("clip_screen", ClipSet, &game);
    // The layout's origin is placed at the centre of the target, so the 20 x 16 box lies at (22,
    // 16) to (42, 32).
    tree.context.layoutSprite->setPosition(32.0f, 24.0f);
    tree.root->setRect(fpRect(0.0f, 0.0f, 64.0f, 48.0f));
    tree.root->setContentRect(fpRect(0.0f, 0.0f, 64.0f, 48.0f));
    auto& list = tree.item<AccordionMenuItem>("accordion_items");
    // Animation is turned off so the entries are already at rest after a zero update.
    list.animateIn = false;
    const PackedColor colours[] = {PackedColor(0xFF0000FFu), PackedColor(0xFF00FF00u), PackedColor(0xFFFF0000u)};
    for (const PackedColor colour : colours) list.addEntry(std::make_unique<SolidEntry>(*game.quadBatch, *white, colour));
    tree.update(0.0f);
    // The rows stack downward from y 16: rows one, two and three start at 16, 26 and 36, so the
    // box cuts row two at 32 and row three lies wholly below.
    ASSERT_EQ(list.getHitBounds(), fpRect(22.0f, 16.0f, 20.0f, 16.0f));

    bindTarget(target);
    clearToColor(PackedColor(0xFF000000u));
    QuadBatch& batch = *game.quadBatch;
    batch.begin();
    batch.setScreenProjection();
    tree.root->draw();
    // The quads are only drawn on this flush, so the pixels are read after it.
    batch.flush(0);

    const Pixel black{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
    const struct {
        const char* why;
        int x, y;
        Pixel expected;
    } cases[] = {
        {"the first row inside the box", 30, 20, red},
        {"the first row left of the box", 18, 20, black},
        {"the first row right of the box", 45, 20, black},
        {"above the box", 30, 14, black},
        {"the second row inside the box", 30, 28, green},
        {"the second row below the box", 30, 34, black},
        {"the third row, wholly below", 30, 40, black},
    };
    for (const auto& c : cases) EXPECT_EQ(pixelAt(target, c.x, c.y), c.expected) << c.why;
    GLboolean scissor = GL_TRUE;
    glGetBooleanv(GL_SCISSOR_TEST, &scissor);
    // The draw must leave the scissor test off, or later draws would be clipped too.
    EXPECT_EQ(scissor, GL_FALSE) << "left off after the draw";
}

} // namespace
} // namespace zor
