#include "tests/support/game/ShownInView.h"

#include "tests/support/game/PlayCover.h"

#include "game/presentation/CellLight.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"

#include "Framework/core/settings/SettingsHandler.h"

#include <algorithm>
#include <cmath>

namespace zor::test {

namespace {

// A thing drawn this bright (of its own colours) at its brightest is seen; darker, it is
// lost in the black around it. In the program's frame of the mine's entry room the rock
// under the lit room reads 57 of 255 on average, a quarter of that (14) still shows its
// grain against the black two thirds of a cell beyond the light's full reach, and below
// a tenth (5 to 8) it is black to the eye. A cell beside one the lamp has seen is drawn at
// 0.71 of the lamp's level in its middle, between 0.36 (an empty lamp) and 0.71 (a full one);
// a cell beside a seen one only by its corner at 0.03 of it.
constexpr float LitEnough = 0.25f;
// A box is judged at its corners, the middles of its sides and its middle.
constexpr int PointsAcross = 3;

} // namespace

ShownInView::ShownInView(const World& world, const PlayCover& cover)
    : m_world(world),
      m_cover(cover),
      m_view(world.camera.visibleRect),
      m_tileLightRange(SettingsHandler::instance().getVector2("Visualizer.TileLight")) {}

bool ShownInView::showsPoint(const fpVector2& point) const {
    if (m_cover.playHidden() || !m_view.contains(point)) return false;
    const fpVector2 onScreen = m_cover.onScreen({point.x, point.y, 0.0f, 0.0f}).position();
    const std::vector<fpRect>& covered = m_cover.covered();
    if (std::any_of(covered.begin(), covered.end(), [&](const fpRect& piece) { return piece.contains(onScreen); }))
        return false;
    return presentation::cellLightAt(m_world, m_tileLightRange, point) >= LitEnough;
}

bool ShownInView::shows(const fpRect& box) const {
    for (int row = 0; row < PointsAcross; ++row)
        for (int column = 0; column < PointsAcross; ++column)
            if (showsPoint({box.x + box.w * float(column) / float(PointsAcross - 1),
                            box.y + box.h * float(row) / float(PointsAcross - 1)}))
                return true;
    return false;
}

bool ShownInView::showsCell(const iVector2& cell) const {
    return showsPoint({(float(cell.x) + 0.5f) * TileSize, (float(cell.y) + 0.5f) * TileSize});
}

std::vector<iVector2> ShownInView::cellsShown() const {
    std::vector<iVector2> cells;
    const Level* level = m_world.level.get();
    if (!level || !level->tileMap || level->layers.empty() || m_cover.playHidden()) return cells;
    const PersistentTileMap& grid = *level->tileMap;
    const auto cellOf = [](float at) { return std::int32_t(std::floor(at / TileSize)); };
    const std::int32_t left = std::max(0, cellOf(m_view.x));
    const std::int32_t right = std::min(grid.width() - 1, cellOf(m_view.x + m_view.w));
    const std::int32_t top = std::max(0, cellOf(m_view.y));
    const std::int32_t bottom = std::min(grid.height() - 1, cellOf(m_view.y + m_view.h));
    // In the dark only a cell within a cell of a seen one has its middle lit (CellLight.h:
    // no light a cell and a half from a seen cell's middle): the others are not asked.
    const bool dark = presentation::lightMapped(*level);
    const auto nearASeenCell = [&](std::int32_t column, std::int32_t row) {
        for (std::int32_t y = std::max(0, row - 1); y <= std::min(grid.height() - 1, row + 1); ++y)
            for (std::int32_t x = std::max(0, column - 1); x <= std::min(grid.width() - 1, column + 1); ++x)
                if (grid.get(x, y, 0) & TileBits::Seen) return true;
        return false;
    };
    for (std::int32_t row = top; row <= bottom; ++row)
        for (std::int32_t column = left; column <= right; ++column)
            if ((!dark || nearASeenCell(column, row)) && showsCell({column, row})) cells.push_back({column, row});
    return cells;
}

} // namespace zor::test
