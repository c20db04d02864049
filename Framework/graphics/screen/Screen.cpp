/*
 * Holds all screen state in one function-local static, created on first use. The current index is
 * stored apart from the viewport array and range-checked on every read of the current viewport.
 * Scaling turns a viewport's pixel size and virtual size into a scale, centring offsets and the
 * visible virtual rectangle. The window-coordinate helpers reuse those values, flipping to GL's
 * bottom-left origin.
 */
#include "Framework/graphics/screen/Screen.h"

#include "Framework/core/math/Scalar.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace zor {

namespace Screen {

namespace {

struct ScreenState {
    std::vector<Viewport> viewports;
    std::int32_t current = 0;
    StereoModeEnum stereo = StereoNone;
    float frameTime = 0.0f;
    float interpolation = 0.0f;
};

ScreenState& state() {
    static ScreenState screen;
    return screen;
}

// Averages of 0.75 and up round to whole numbers (1.4 to 1, 1.5 to 2). Below that, the divisor
// steps up while 1/(d+1) is strictly closer. Example: 0.3 is 0.033 from 1/3 and 0.2 from 1/2, so d
// moves to 3; 1/4 is then 0.05 off, so the result is 1/3.
float snappedScale(float average) {
    if (average >= 0.75f) return roundHalfAway(average);
    // The divisor whose reciprocal lies nearest the average; a tie keeps the larger scale.
    int divisor = 2;
    while (divisor < MaxScaleDivisor &&
           std::fabs(1.0f / float(divisor + 1) - average) < std::fabs(1.0f / float(divisor) - average))
        ++divisor;
    return 1.0f / float(divisor);
}

} // namespace

float scaleForMode(std::int32_t mode, float width, float height, float virtualWidth, float virtualHeight) {
    // Cross-multiplied aspect comparison: true when h/vh exceeds w/vw, so byHeight is then the
    // larger ratio.
    const bool tallerThanVirtual = height * virtualWidth > width * virtualHeight;
    const float byWidth = width / virtualWidth;
    const float byHeight = height / virtualHeight;
    switch (mode) {
    case ScaleCover:
        // Cover takes the larger ratio and fit the smaller. Example: 1280 x 1024 pixels for 640 x
        // 360 gives byWidth 2 and byHeight 2.844, so cover is 2.844 and fit is 2.
        return tallerThanVirtual ? byHeight : byWidth;
    case ScaleAverage:
        return (byWidth + byHeight) / 2.0f;
    case ScaleAverageSnapped:
        return snappedScale((byWidth + byHeight) / 2.0f);
    default:
        return tallerThanVirtual ? byWidth : byHeight;
    }
}

void Viewport::updateScale() {
    // Each guard skips only when every value in its group is zero, and the previous computed
    // values then remain.
    if (windowWidth == 0 && windowHeight == 0) return;
    if (x == 0 && y == 0 && width == 0 && height == 0) return;
    if (virtualWidth == 0.0f && virtualHeight == 0.0f) return;
    const float w = float(width);
    const float h = float(height);
    scale = scaleForMode(scaleMode, w, h, virtualWidth, virtualHeight);
    // Centres the scaled virtual area. The offset is positive with bars and negative where cover
    // makes the area overhang.
    offsetX = (w - scale * virtualWidth) / 2.0f;
    offsetY = (h - scale * virtualHeight) / 2.0f;
    // Maps the viewport's pixel edges back to virtual units. Example: fit at scale 2 in 1280 x
    // 1024 gives offsetY 152, so the area starts at y -76 and spans 512 units.
    visibleArea = fpRect(-offsetX / scale, -offsetY / scale, w / scale, h / scale);
}

void Viewport::fitToWindow(std::int32_t width, std::int32_t height) {
    windowWidth = width;
    windowHeight = height;
    x = 0;
    y = 0;
    this->width = width;
    this->height = height;
    if (virtualWidth > 0.0f && virtualHeight > 0.0f && width > 0 && height > 0) {
        // In double: a window size times a virtual size may be beyond a float's exact range.
        const double aspect = double(virtualWidth) / double(virtualHeight);
        // When the window is too tall for the aspect, the width is kept and the height shrinks;
        // otherwise the width shrinks. Example: 1920 x 1200 with 640 x 360 gives 2133 > 1920, so
        // the height becomes 1080. The clamps keep the result between 1 and the window size.
        if (double(height) * aspect > double(width))
            this->height = std::max(1, std::min(height, std::int32_t(std::lround(double(width) / aspect))));
        else
            this->width = std::max(1, std::min(width, std::int32_t(std::lround(double(height) * aspect))));
        // Integer halving leaves an odd spare pixel on the right or bottom. Example: 1200 - 1080
        // gives y = 60.
        x = (width - this->width) / 2;
        y = (height - this->height) / 2;
    }
    updateScale();
}

void initViewports() {
    std::vector<Viewport>& all = state().viewports;
    // An existing first viewport keeps its settings; only the extras are erased.
    if (all.empty())
        all.emplace_back();
    else
        all.resize(1);
}

std::vector<Viewport>& viewports() { return state().viewports; }

std::int32_t currentViewportIndex() { return state().current; }

// Not range-checked here; currentViewport copes with any index.
void setCurrentViewportIndex(std::int32_t index) { state().current = index; }

const Viewport& currentViewport() {
    static const Viewport none;
    const ScreenState& screen = state();
    // A negative or past-the-end index yields the static all-zero viewport, whose zero scale makes
    // nearestPixelRow return y unchanged.
    if (screen.current < 0 || std::size_t(screen.current) >= screen.viewports.size()) return none;
    return screen.viewports[std::size_t(screen.current)];
}

StereoModeEnum stereoMode() { return state().stereo; }

void setStereoMode(StereoModeEnum mode) { state().stereo = mode; }

float frameTime() { return state().frameTime; }

void setFrameTime(float seconds) { state().frameTime = seconds; }

float interpolation() { return state().interpolation; }

void setInterpolation(float fraction) { state().interpolation = fraction; }

iRect toWindowRect(const fpRect& rect) {
    const Viewport& viewport = currentViewport();
    const float s = viewport.scale;
    const float left = s * rect.x + viewport.offsetX + float(viewport.x);
    const float top = s * rect.y + viewport.offsetY + float(viewport.y);
    // The bottom edge's distance from the window bottom, for GL's origin.
    const float bottom = float(viewport.windowHeight) - top - s * rect.h;
    // Position and size truncate separately, so the far edge can land a pixel short of the true
    // one.
    return iRect(std::int32_t(left), std::int32_t(bottom), std::int32_t(s * rect.w), std::int32_t(s * rect.h));
}

float nearestPixelRow(float y) {
    const Viewport& viewport = currentViewport();
    const float s = viewport.scale;
    if (!(s > 0.0f)) return y;
    // Converts to viewport pixels, rounds to a row, then converts back. Example: scale 2, offset
    // 0, y 10.3 gives 20.6, then 21, then 10.5.
    return (std::round(s * y + viewport.offsetY) - viewport.offsetY) / s;
}

void bindScreenFramebuffer() {
    const Viewport& viewport = currentViewport();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's viewport y counts up from the window bottom. Example: window height 1200, y 60 and
    // height 1080 give 60.
    glViewport(viewport.x, viewport.windowHeight - viewport.y - viewport.height, viewport.width, viewport.height);
}

} // namespace Screen

} // namespace zor
