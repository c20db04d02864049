#include "tests/support/game/ShownInView.h"

#include "tests/support/game/InterfaceCover.h"

#include "game/presentation/CellLight.h"
#include "game/world/World.h"

#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"

#include <algorithm>

namespace zor::test {

namespace {

// A thing drawn this bright (of its own colours) at its brightest is seen; darker, it is
// lost in the black around it. In the program's frame of the mine's entry room the rock
// under the lit room reads 57 of 255 on average, a quarter of that (14) still shows its
// grain against the black two thirds of a cell beyond the light's full reach, and below
// a tenth (5 to 8) it is black to the eye. The cell light of a full lamp draws the middle
// of the cell beyond what was seen at 0.46 and its far edge at 0.07; an empty lamp halves it.
constexpr float LitEnough = 0.25f;
// A box is judged at its corners, the middles of its sides and its middle.
constexpr int PointsAcross = 3;

fpVector2 viewportSize() {
    const Screen::Viewport& screen = Screen::viewports().front();
    return {screen.virtualWidth, screen.virtualHeight};
}

} // namespace

ShownInView::ShownInView(const World& world)
    : m_world(world),
      m_view(world.camera.visibleRect),
      m_viewport(viewportSize()),
      m_covered(interfaceCover(m_viewport)),
      m_tileLightRange(SettingsHandler::instance().getVector2("Visualizer.TileLight")) {}

bool ShownInView::shows(const fpRect& box) const {
    for (int row = 0; row < PointsAcross; ++row)
        for (int column = 0; column < PointsAcross; ++column) {
            const fpVector2 point(box.x + box.w * float(column) / float(PointsAcross - 1),
                                  box.y + box.h * float(row) / float(PointsAcross - 1));
            if (!m_view.contains(point)) continue;
            const fpVector2 onScreen((point.x - m_view.x) * m_viewport.x / m_view.w,
                                     (point.y - m_view.y) * m_viewport.y / m_view.h);
            if (std::any_of(m_covered.begin(), m_covered.end(), [&](const fpRect& piece) { return piece.contains(onScreen); }))
                continue;
            if (presentation::cellLightAt(m_world, m_tileLightRange, point) >= LitEnough) return true;
        }
    return false;
}

} // namespace zor::test
