/*
 * Maps the window onto the last viewport in the screen's list. refreshScreenVariables publishes
 * that viewport's pixel box in the window and its normalized visible area as input variables, then
 * has the input state recompute its analogue ranges from them. windowToDesign turns a window pixel
 * into design units through the same viewport.
 */
#include "Framework/input/ScreenMapping.h"

#include "Framework/graphics/screen/Screen.h"
#include "Framework/input/InputState.h"
#include "Framework/input/InputVariables.h"

namespace zor {
namespace {

const Screen::Viewport* lastViewport() {
    const std::vector<Screen::Viewport>& viewports = Screen::viewports();
    return viewports.empty() ? nullptr : &viewports.back();
}

} // namespace

// With no viewport the screen variables keep their earlier values, yet the analogue ranges are
// still refreshed.
void refreshScreenVariables(InputState& input) {
    if (const Screen::Viewport* viewport = lastViewport()) {
        const fpRect& visible = viewport->visibleArea;
        // The viewport's pixels in the window: a letterboxed one starts past its bar.
        const float left = static_cast<float>(viewport->x);
        const float top = static_cast<float>(viewport->y);
        InputVariables::set("{RealScreenSizeLeft}") = left;
        InputVariables::set("{RealScreenSizeTop}") = top;
        InputVariables::set("{RealScreenSizeRight}") = left + static_cast<float>(viewport->width);
        InputVariables::set("{RealScreenSizeBottom}") = top + static_cast<float>(viewport->height);
        InputVariables::set("{NormalizedScreenLeft}") = visible.x;
        InputVariables::set("{NormalizedScreenTop}") = visible.y;
        InputVariables::set("{NormalizedScreenRight}") = visible.x + visible.w;
        InputVariables::set("{NormalizedScreenBottom}") = visible.y + visible.h;
    }
    input.refreshAnalogueRanges();
}

// Example: a viewport at x = 100 with offsetX = 20 and scale 2 maps window x = 300 to (300 - 100 -
// 20) / 2 = 90 design units.
bool windowToDesign(float x, float y, fpVector2& design) {
    const Screen::Viewport* viewport = lastViewport();
    // A viewport not yet scaled would divide by zero.
    if (!viewport || !(viewport->scale > 0.0f)) return false;
    design = {(x - static_cast<float>(viewport->x) - viewport->offsetX) / viewport->scale,
              (y - static_cast<float>(viewport->y) - viewport->offsetY) / viewport->scale};
    return true;
}

} // namespace zor
