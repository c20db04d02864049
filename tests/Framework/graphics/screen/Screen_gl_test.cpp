/*
 * Checks in a live GL context how Screen maps its viewport onto window pixels. One test sets a
 * viewport by hand and reads back what bindScreenFramebuffer binds. The other fits a 640 x 360
 * virtual view into windows of several shapes, each a RenderTarget standing for the window. It
 * draws the view's grey background with coloured corner squares and samples pixels inside the view
 * and just outside it.
 */
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/screen/Screen.h"
#include "tests/support/gl/GLTestContext.h"

#include <GL/glew.h>

#include <memory>

namespace zor {
namespace {

using ScreenGL = test::GLTest;
using test::Pixel;

TEST_F(ScreenGL, BindScreenFramebufferFlipsTheViewportToTheBottomLeftOrigin) {
    // initViewports leaves exactly one viewport, so index 0 exists.
    Screen::initViewports();
    Screen::Viewport& viewport = Screen::viewports()[0];
    viewport.windowWidth = 1280;
    viewport.windowHeight = 720;
    viewport.x = 30;
    viewport.y = 100;
    viewport.width = 400;
    viewport.height = 200;
    Screen::setCurrentViewportIndex(0);

    GLint bound[4] = {0, 0, 0, 0};
    Screen::bindScreenFramebuffer();
    glGetIntegerv(GL_VIEWPORT, bound);
    EXPECT_EQ(bound[0], 30);
    // GL counts y from the bottom: 720 - 100 - 200 = 420.
    EXPECT_EQ(bound[1], 420);
    EXPECT_EQ(bound[2], 400);
    EXPECT_EQ(bound[3], 200);
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    // 0 is the default framebuffer, the window's own.
    EXPECT_EQ(framebuffer, 0);
}

// A window of each size (a target standing in for it) shows the whole 640 x 360 view: the
// view's four corners, marked in colours, land inside the window, and what lies beyond the
// view's edges stays the black of the cleared window.
TEST_F(ScreenGL, AWindowOfAnyShapeShowsTheWholeViewBetweenBlackBars) {
    const Pixel black{0, 0, 0, 255};
    const Pixel grey{128, 128, 128, 255};
    const Pixel corners[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    struct Case {
        int width, height;
        const char* why;
    };
    const Case cases[] = {
        {1920, 1080, "16:9, as full screen on a 1920 x 1080 display: no bars"},
        {2560, 1080, "21:9: bars left and right"},
        {1280, 400, "wide and low: bars left and right"},
        {700, 700, "square: bars above and below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << ": " << c.why);
        RenderTarget window(c.width, c.height);
        Screen::initViewports();
        Screen::setCurrentViewportIndex(0);
        Screen::Viewport& viewport = Screen::viewports().front();
        // Starts from a fresh viewport, so no field from an earlier case or test carries over.
        viewport = Screen::Viewport{};
        viewport.virtualWidth = 640.0f;
        viewport.virtualHeight = 360.0f;
        viewport.scaleMode = Screen::ScaleCover;
        // Sets the viewport rectangle and its scale for this window size.
        viewport.fitToWindow(c.width, c.height);

        // As the main loop draws a frame: the whole window cleared, then the viewport's part.
        glBindFramebuffer(GL_FRAMEBUFFER, window.framebuffer);
        glViewport(0, 0, c.width, c.height);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The same flip bindScreenFramebuffer makes: y from the bottom is windowHeight - y -
        // height.
        glViewport(viewport.x, viewport.windowHeight - viewport.y - viewport.height, viewport.width, viewport.height);
        PrimitiveBatch batch;
        batch.addFilledRect(fpRect(0, 0, 640, 360), PackedColor::fromChannels(128, 128, 128, 255));
        // 20-unit squares in the four corners of the view; their centres, at 10 and at 630 or 350,
        // are sampled below.
        const fpVector2 cornerAt[4] = {{0, 0}, {620, 0}, {0, 340}, {620, 340}};
        for (int i = 0; i < 4; ++i) {
            const Pixel& p = corners[i];
            batch.addFilledRect(fpRect(cornerAt[i].x, cornerAt[i].y, 20, 20),
                                PackedColor::fromChannels(p.r, p.g, p.b, p.a));
        }
        batch.flush();

        // Window pixels of a virtual point, y from the top.
        const auto pixel = [&](float x, float y) {
            // Window pixel = viewport origin + offset + virtual coordinate * scale. At 1920 x 1080
            // with zero offsets and scale 3, the point (630, 10) lands on pixel (1890, 30).
            return pixelAt(window, int(float(viewport.x) + viewport.offsetX + x * viewport.scale),
                           int(float(viewport.y) + viewport.offsetY + y * viewport.scale));
        };
        EXPECT_EQ(pixel(10, 10), corners[0]) << "top-left corner";
        EXPECT_EQ(pixel(630, 10), corners[1]) << "top-right corner";
        EXPECT_EQ(pixel(10, 350), corners[2]) << "bottom-left corner";
        EXPECT_EQ(pixel(630, 350), corners[3]) << "bottom-right corner";
        EXPECT_EQ(pixel(320, 180), grey) << "the middle of the view";
        // The view's outermost pixels, and the bars' innermost ones.
        const int left = viewport.x;
        // Edges are inclusive, so the last column of the view is x + width - 1.
        const int right = viewport.x + viewport.width - 1;
        const int top = viewport.y;
        const int bottom = viewport.y + viewport.height - 1;
        EXPECT_EQ(pixelAt(window, left, c.height / 2), grey) << "the view's left edge";
        EXPECT_EQ(pixelAt(window, right, c.height / 2), grey) << "the view's right edge";
        EXPECT_EQ(pixelAt(window, c.width / 2, top), grey) << "the view's top edge";
        EXPECT_EQ(pixelAt(window, c.width / 2, bottom), grey) << "the view's bottom edge";
        // A bar is checked only where there is room for one; a 16:9 window has none.
        if (left > 0) {
            EXPECT_EQ(pixelAt(window, left - 1, c.height / 2), black) << "the left bar";
        }
        if (right < c.width - 1) {
            EXPECT_EQ(pixelAt(window, right + 1, c.height / 2), black) << "the right bar";
        }
        if (top > 0) {
            EXPECT_EQ(pixelAt(window, c.width / 2, top - 1), black) << "the top bar";
        }
        if (bottom < c.height - 1) {
            EXPECT_EQ(pixelAt(window, c.width / 2, bottom + 1), black) << "the bottom bar";
        }
    }
    // Clears the shared viewport list so that this test's viewport does not reach other tests.
    Screen::viewports().clear();
}

} // namespace
} // namespace zor
