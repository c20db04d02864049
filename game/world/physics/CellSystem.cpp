/*
 * Implements the grid broadphase. The constructor lays out row-major cells with their rectangles.
 * update lists a body in every cell its bounds overlap when it is large, or in its centre's cell
 * when it is small, and relists it only when that range changes; remove takes it out through its
 * stored range and clears the group bits of emptied lists. query widens the rectangle by half the
 * largest small size, walks those cells and the outside cell, skips groups through each cell's
 * occupied bits and keeps strict overlaps. queryFinds gives the same answer from the stored ranges
 * alone.
 */
#include "game/world/physics/CellSystem.h"

#include "game/world/SharedConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor {
namespace {

constexpr float LargestFloat = std::numeric_limits<float>::max();

// Touching edges do not overlap: a.x + a.w == b.x fails the first test.
bool overlapsStrictly(const fpRect& a, const fpRect& b) {
    return a.x < b.x + b.w && a.y < b.y + b.h && b.x < a.x + a.w && b.y < a.y + a.h;
}

// A float cell index clamped into [low, high] before it becomes an integer; NaN gives low.
std::int32_t clampedIndex(float index, std::int32_t low, std::int32_t high) {
    // The negated test also catches NaN, for which every comparison is false.
    if (!(index >= float(low))) return low;
    if (index > float(high)) return high;
    return std::int32_t(index);
}

// floor(index) clamped into [low, high], without the library's floor: this runs for every
// search and registration. NaN gives low.
std::int32_t floorIndex(float index, std::int32_t low, std::int32_t high) {
    if (!(index >= float(low))) return low;
    if (index >= float(high)) return high;
    const std::int32_t truncated = std::int32_t(index);
    // Truncation rounds toward zero, so negatives step down: -0.5 truncates to 0, which lies above
    // it, giving -1.
    return float(truncated) > index ? truncated - 1 : truncated;
}

void eraseFirst(std::vector<CellObject*>& list, const CellObject* body) {
    const auto found = std::find(list.begin(), list.end(), body);
    if (found != list.end()) list.erase(found);
}

bool holds(const CellSystem::Cell& cell, std::int32_t layer, const CellObject* body) {
    const auto& list = cell.groupLists[std::size_t(layer)];
    return std::find(list.begin(), list.end(), body) != list.end();
}

fpVector2 centreOf(const fpRect& rect) { return {rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f}; }

} // namespace

// __builtin_clz is undefined for 0, hence the guard; group 0x24 has its highest bit at 5 and is
// filed in list 5.
std::int32_t cellLayerOf(std::uint32_t group) { return group == 0 ? -1 : 31 - __builtin_clz(group); }

// Members initialise in declaration order, and m_gridRect and m_cells read m_columns and m_rows,
// which are declared before them. A 1000-pixel width over 256-pixel cells gives 1255 / 256 = 4
// columns, so the grid may reach past the world.
CellSystem::CellSystem(const fpRect& world, const fpVector2& cellSize)
    : m_cellSize(cellSize),
      m_columns(std::max(std::int32_t((world.w + cellSize.x - 1.0f) / cellSize.x), 0)),
      m_rows(std::max(std::int32_t((world.h + cellSize.y - 1.0f) / cellSize.y), 0)),
      m_gridRect(world.x, world.y, float(m_columns) * cellSize.x, float(m_rows) * cellSize.y),
      m_largeSize(std::min(cellSize.x, cellSize.y) / 2.0f),
      m_cells(std::size_t(m_columns) * std::size_t(m_rows)),
      m_cellsSwitch(physicsDebugSwitches().cells) {
    for (std::int32_t row = 0; row < m_rows; ++row)
        for (std::int32_t column = 0; column < m_columns; ++column) {
            Cell& cell = cellAt(column, row);
            cell.column = column;
            cell.row = row;
            cell.rect = {float(column) * cellSize.x + world.x, float(row) * cellSize.y + world.y, cellSize.x,
                         cellSize.y};
        }
    m_outsideCell.rect = {-LargestFloat, -LargestFloat, LargestFloat, LargestFloat};
}

CellRange CellSystem::cellRange(const fpRect& rect) const {
    // With the grid at x 0 and 256-pixel cells, x 300 and width 300 give 1.17 and 2.34, so columns
    // 1 to 2; x 0 and width 256 ends at exactly 1.0 and covers columns 0 and 1.
    const float firstColumn = (rect.x - m_gridRect.x) / m_cellSize.x;
    const float firstRow = (rect.y - m_gridRect.y) / m_cellSize.y;
    const float lastColumn = (rect.x + rect.w - m_gridRect.x) / m_cellSize.x;
    const float lastRow = (rect.y + rect.h - m_gridRect.y) / m_cellSize.y;
    CellRange range;
    if (std::isnan(firstColumn) || std::isnan(firstRow) || std::isnan(lastColumn) || std::isnan(lastRow)) {
        range.outside = true;
        return range;
    }
    // One cell beyond the grid on either side decides the same as any further one.
    const std::int32_t c0 = floorIndex(firstColumn, -1, m_columns);
    const std::int32_t r0 = floorIndex(firstRow, -1, m_rows);
    const std::int32_t c1 = floorIndex(lastColumn, -1, m_columns);
    const std::int32_t r1 = floorIndex(lastRow, -1, m_rows);

    range.column = c0;
    range.row = r0;
    range.columns = c1 - c0 + 1;
    range.rows = r1 - r0 + 1;
    // When clipping, columns -1 to 2 are 4 columns and become 3 from column 0, marked outside. A
    // range wholly past the grid clips to 0 columns and visits only the outside cell.
    if (c0 < 0) {
        range.columns += c0;
        range.column = 0;
        range.outside = true;
    }
    if (r0 < 0) {
        range.rows += r0;
        range.row = 0;
        range.outside = true;
    }
    if (range.column + range.columns > m_columns) {
        range.columns = m_columns - range.column;
        range.outside = true;
    }
    if (range.row + range.rows > m_rows) {
        range.rows = m_rows - range.row;
        range.outside = true;
    }
    return range;
}

// With 256-pixel cells the threshold is 128: a 128 by 10 body is large, and a 127 by 127 one is
// small.
bool CellSystem::isLarge(const fpRect& bounds) const { return std::max(bounds.w, bounds.h) >= m_largeSize; }

template <class Visit>
void CellSystem::forEachCell(const CellRange& range, Visit visit) {
    for (std::int32_t row = range.row; row < range.row + range.rows; ++row)
        for (std::int32_t column = range.column; column < range.column + range.columns; ++column)
            visit(cellAt(column, row));
    if (range.outside) visit(m_outsideCell);
}

void CellSystem::update(CellObject& body) {
    const std::int32_t layer = cellLayerOf(body.group);
    if (layer < 0 || layer >= CellGroupListCount) return;
    const fpRect bounds = body.getBounds();
    const bool large = isLarge(bounds);
    const fpVector2 centre = centreOf(bounds);
    // A small body is ranged by a zero-size rectangle at its centre: one grid cell, or only the
    // outside cell when the centre is off the grid.
    const CellRange range = cellRange(large ? bounds : fpRect(centre.x, centre.y, 0.0f, 0.0f));
    // This value only grows, so a body that later shrinks or goes away still widens every later
    // query.
    if (!large) m_maxSmallSize = std::max(m_maxSmallSize, std::max(bounds.w, bounds.h));
    // Equal ranges, the outside flag included, leave the lists alone, so moving within the same
    // cells costs no list work.
    if (range == body.m_cellRange) return;

    if (!body.m_cellRange.isZero()) remove(body);
    forEachCell(range, [&](Cell& cell) {
        cell.groupLists[std::size_t(layer)].push_back(&body);
        cell.occupied |= 1u << layer;
    });
    body.m_cellRange = range;
}

void CellSystem::remove(CellObject& body) {
    const std::int32_t layer = cellLayerOf(body.group);
    if (layer >= 0 && layer < CellGroupListCount) {
        forEachCell(body.m_cellRange, [&](Cell& cell) {
            auto& list = cell.groupLists[std::size_t(layer)];
            eraseFirst(list, &body);
            // The bit follows the list, so queryCell can skip empty group lists by mask alone.
            if (list.empty()) cell.occupied &= ~(1u << layer);
        });
    }
    body.m_cellRange = CellRange();
}

CellRange CellSystem::queryRange(const fpRect& rect) const {
    // A small body's bounds reach at most maxSmallSize / 2 from its centre, so this widening
    // reaches the cell of any small body that can overlap. With 100 as that size, a 10-pixel
    // square at (500, 500) walks the cells covering 450 to 560.
    const float widen = m_maxSmallSize / 2.0f;
    return cellRange({rect.x - widen, rect.y - widen, rect.w + 2.0f * widen, rect.h + 2.0f * widen});
}

bool CellSystem::queryFinds(const CellObject& body, const CellRange& range, const fpRect& rect, std::uint32_t mask) {
    const CellRange& listed = body.m_cellRange;
    if (listed.isZero()) return false;
    const std::int32_t layer = cellLayerOf(body.group);
    if (layer < 0 || layer >= CellGroupListCount || (mask & (1u << layer)) == 0) return false;
    // Half-open spans overlap when the larger start lies below the smaller end, for columns and
    // rows alike. Failing that, only a shared outside cell can still list the body.
    const bool sharesGridCell = std::max(listed.column, range.column) <
                                    std::min(listed.column + listed.columns, range.column + range.columns) &&
                                std::max(listed.row, range.row) < std::min(listed.row + listed.rows, range.row + range.rows);
    if (!sharesGridCell && !(listed.outside && range.outside)) return false;
    return overlapsStrictly(body.getBounds(), rect);
}

std::int32_t CellSystem::query(std::vector<CellObject*>& out, const fpRect& rect, std::uint32_t mask) const {
    const CellRange range = queryRange(rect);
    std::int32_t count = 0;
    // Bits 19 and up have no lists and are dropped; a mask left empty walks nothing.
    mask &= CellGroupBits;
    if (mask != 0) {
        for (std::int32_t row = range.row; row < range.row + range.rows; ++row)
            for (std::int32_t column = range.column; column < range.column + range.columns; ++column)
                count += queryCell(cell(column, row), rect, mask, out);
        if (range.outside) count += queryCell(m_outsideCell, rect, mask, out);
    }
    // Each query rectangle is outlined while the switch is on, whether anything was found or not.
    if (m_canvas && m_cellsSwitch.load(std::memory_order_relaxed))
        m_canvas->outline(rect, redColor());
    return count;
}

std::int32_t CellSystem::queryCell(const Cell& cell, const fpRect& rect, std::uint32_t mask,
                                   std::vector<CellObject*>& out) const {
    std::int32_t count = 0;
    // Clearing the lowest set bit each pass and naming it with __builtin_ctz visits only the
    // groups both asked for and present, by ascending bit.
    for (std::uint32_t layers = mask & cell.occupied; layers != 0; layers &= layers - 1) {
        for (CellObject* body : cell.groupLists[std::size_t(__builtin_ctz(layers))]) {
            const fpRect bounds = body->getBounds();
            if (!overlapsStrictly(bounds, rect)) continue;
            // A small body is listed in one cell only, so the search runs only for large ones. It
            // also sees entries already in out before this query.
            if (isLarge(bounds) && std::find(out.begin(), out.end(), body) != out.end()) continue;
            out.push_back(body);
            ++count;
        }
    }
    return count;
}

void CellSystem::debugDraw(const fpRect& view) const {
    if (!m_canvas || !m_cellsSwitch.load(std::memory_order_relaxed)) return;
    m_canvas->grid(m_gridRect, m_cellSize, PackedColor::fromChannels(0, 100, 0, 200));
    // Backing off one cell takes in a cell whose edge the view touches: x 256 with 256-pixel cells
    // gives ceil(1) - 1 = 0, while x 300 gives 1. End indexes are exclusive.
    const std::int32_t firstColumn =
        clampedIndex(std::ceil((view.x - m_gridRect.x) / m_cellSize.x) - 1.0f, 0, m_columns);
    const std::int32_t endColumn =
        clampedIndex(std::ceil((view.x + view.w - m_gridRect.x) / m_cellSize.x), 0, m_columns);
    const std::int32_t firstRow = clampedIndex(std::ceil((view.y - m_gridRect.y) / m_cellSize.y) - 1.0f, 0, m_rows);
    const std::int32_t endRow =
        clampedIndex(std::ceil((view.y + view.h - m_gridRect.y) / m_cellSize.y), 0, m_rows);
    for (std::int32_t row = firstRow; row < endRow; ++row)
        for (std::int32_t column = firstColumn; column < endColumn; ++column) drawCellBodies(cell(column, row));
}

void CellSystem::drawCellBodies(const Cell& here) const {
    const PackedColor outlineColor = PackedColor::fromChannels(0, 200, 0, 200);
    const PackedColor lineColor = PackedColor::fromChannels(0, 120, 0, 120);
    const std::int32_t firstColumn = std::max(here.column - 1, 0);
    const std::int32_t lastColumn = std::min(here.column + 1, m_columns - 1);
    const std::int32_t firstRow = std::max(here.row - 1, 0);
    const std::int32_t lastRow = std::min(here.row + 1, m_rows - 1);
    for (std::int32_t layer = 0; layer < CellGroupListCount; ++layer) {
        for (const CellObject* body : here.groupLists[std::size_t(layer)]) {
            const fpRect bounds = body->getBounds();
            const fpVector2 centre = centreOf(bounds);
            if (!isLarge(bounds)) {
                m_canvas->outline(bounds, outlineColor);
                m_canvas->line(centre, centreOf(here.rect), lineColor);
                continue;
            }
            // The inside of a large body's range draws nothing: only cells at its rim do.
            bool atRim = false;
            // Stops at the first window cell that does not list the body.
            for (std::int32_t row = firstRow; row <= lastRow && !atRim; ++row)
                for (std::int32_t column = firstColumn; column <= lastColumn && !atRim; ++column)
                    atRim = !holds(cell(column, row), layer, body);
            if (!atRim) continue;
            m_canvas->outline(bounds, outlineColor);
            for (std::int32_t row = firstRow; row <= lastRow; ++row)
                for (std::int32_t column = firstColumn; column <= lastColumn; ++column)
                    if (holds(cell(column, row), layer, body))
                        m_canvas->line(centre, centreOf(cell(column, row).rect), lineColor);
        }
    }
}

} // namespace zor
