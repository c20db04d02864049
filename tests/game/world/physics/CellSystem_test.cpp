/*
 * Checks the grid that files bodies by their bounds and group bit, so that a rect query visits
 * only nearby cells. update works out a body's cell range and lists the body in one group list of
 * each cell it belongs to, and also in the outside cell when it reaches past the grid; remove
 * undoes this. query walks the cells of the rect, widened by the largest small body seen, and
 * appends each match once. Queries and debugDraw draw on the canvas only while the "cells" switch
 * is on.
 */
#include "game/world/physics/CellSystem.h"

#include "tests/game/world/physics/PhysicsFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// These build bounds from which no cell range can be taken; the grid must still give a defined
// answer for them.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// A minimal body whose bounds the test sets directly; changing them does nothing until update is
// called again, which the move tests rely on.
class ListedBody final : public CellObject {
public:
    // group is inherited from CellObject; its highest set bit picks the group list the body is
    // filed under, as the mask test shows.
    ListedBody(const fpRect& rect, std::uint32_t bodyGroup) : bounds(rect) { group = bodyGroup; }
    fpRect getBounds() const override { return bounds; }
    fpRect bounds;
};

// Sets a debug switch of category "game debug" for the test's duration.
class DebugSwitch {
public:
    // The test relies on the "cells" toggle being the flag the cell system checks; the constructor
    // sets it and the destructor clears it, so the switch ends with the test.
    explicit DebugSwitch(const char* name)
        : m_flag(declareDebugToggle(DebugToggle(name, DebugToggle::Toggle, "game debug"))) {
        m_flag.store(true);
    }
    ~DebugSwitch() { m_flag.store(false); }

private:
    // Only a reference is held, so the flag must outlive this object.
    DebugFlag& m_flag;
};

// 4 x 3 cells of 256 pixels.
class CellSystemTest : public ::testing::Test {
protected:
    // 700 is not a multiple of 256, so the grid rounds up to three rows and covers 768 pixels.
    CellSystem cells{fpRect(0, 0, 1024, 700), fpVector2(256, 256)};

    // layer is the bit number of the group, so group 2 is read at layer 1.
    const std::vector<CellObject*>& list(std::int32_t column, std::int32_t row, std::int32_t layer) const {
        return cells.cell(column, row).groupLists[std::size_t(layer)];
    }
    // The vector starts empty, so the count that query returns, the number of bodies it added,
    // must equal the vector's size.
    std::vector<CellObject*> query(const fpRect& rect, std::uint32_t mask) const {
        std::vector<CellObject*> found;
        const std::int32_t count = cells.query(found, rect, mask);
        EXPECT_EQ(count, std::int32_t(found.size()));
        return found;
    }
};

TEST_F(CellSystemTest, TheGridCoversTheWorldInWholeCells) {
    EXPECT_EQ(cells.columns(), 4);
    EXPECT_EQ(cells.rows(), 3);
    EXPECT_EQ(cells.gridRect(), fpRect(0, 0, 1024, 768));
    EXPECT_EQ(cells.cell(2, 1).rect, fpRect(512, 256, 256, 256));
    // The outside cell is separate from the grid and marked by column and row -1.
    EXPECT_EQ(cells.outsideCell().column, -1);
    EXPECT_EQ(cells.outsideCell().row, -1);
}

TEST_F(CellSystemTest, CellRanges) {
    struct Case {
        const char* label;
        fpRect rect;
        CellRange range;
    };
    // A range is the column, the row, the number of columns, the number of rows and whether any
    // part lies beyond the grid. Ranges are clamped to the grid, so a rect sticking out on the
    // left still starts at column 0.
    const Case cases[] = {
        {"inside one cell", {10, 10, 20, 20}, {0, 0, 1, 1, false}},
        {"right edge on a boundary covers the next cell", {200, 10, 56, 20}, {0, 0, 2, 1, false}},
        {"left of the grid", {-10, 10, 20, 20}, {0, 0, 1, 1, true}},
        {"past the bottom right", {1000, 700, 100, 100}, {3, 2, 1, 1, true}},
        {"the whole grid and beyond", {-1e30f, -1e30f, 2e30f, 2e30f}, {0, 0, 4, 3, true}},
        {"not a number", {NaN, 10, 20, 20}, {0, 0, 0, 0, true}},
        {"infinite", {-Infinity, 0, Infinity, 10}, {0, 0, 0, 0, true}},
    };
    for (const Case& c : cases) {
        // An edge exactly on a boundary counts into the next cell: 200 + 56 ends at 256, the start
        // of column 1, so two columns. NaN and infinite rects give an empty range that is only
        // outside.
        const CellRange range = cells.cellRange(c.rect);
        EXPECT_EQ(range, c.range) << c.label << ": " << range.column << "," << range.row << " " << range.columns
                                  << "x" << range.rows << (range.outside ? " outside" : "");
    }
    // Wholly outside: no grid cell, only the outside cell.
    for (const fpRect& away : {fpRect(2000, 10, 10, 10), fpRect(10, -500, 10, 10), fpRect(3e38f, 3e38f, 1, 1)}) {
        // A rect that misses the grid leaves no cells after clamping, so only the outside flag and
        // an empty count are checked.
        const CellRange range = cells.cellRange(away);
        EXPECT_TRUE(range.outside);
        EXPECT_TRUE(range.columns <= 0 || range.rows <= 0) << away.x << "," << away.y;
    }
}

TEST_F(CellSystemTest, SmallBodiesLiveAtTheirCentreLargeOnesEverywhereTheyReach) {
    // 127 is under half a cell and 128 is not. A small body is listed only in the cell of its
    // centre, here (263.5, 310) in column 1, row 1; the large one spans x 200 to 328 and is listed
    // in columns 0 and 1.
    ListedBody small({200, 300, 127, 20}, 1);  // centre x 263.5
    ListedBody large({200, 300, 128, 20}, 1);
    cells.update(small);
    cells.update(large);
    EXPECT_EQ(small.cellRange(), (CellRange{1, 1, 1, 1, false}));
    EXPECT_EQ(list(0, 1, 0), std::vector<CellObject*>{&large});
    EXPECT_EQ(list(1, 1, 0), (std::vector<CellObject*>{&small, &large}));
    // Queries widen by half of this, 63.5, so a small body centred in a neighbour cell is still
    // found.
    EXPECT_EQ(cells.maxSmallSize(), 127.0f);

    // Found from the neighbour cell thanks to the widening by half the largest small body.
    EXPECT_EQ(query({200, 300, 20, 20}, 1), (std::vector<CellObject*>{&large, &small}));
    // The rect before ends at 220 and reaches column 1 once widened (283.5). This one ends at 120
    // and stays in column 0, where the large body is listed but rejected, because its bounds start
    // at 200.
    EXPECT_TRUE(query({100, 300, 20, 20}, 1).empty());
}

TEST_F(CellSystemTest, ALargeBodyIsReportedOnce) {
    // From x 200 to 300 and y 200 to 500 it crosses the boundary at 256 both ways.
    ListedBody large({200, 200, 100, 300}, 4);  // four cells
    ListedBody small({10, 10, 10, 10}, 4);
    cells.update(large);
    cells.update(small);
    EXPECT_EQ(large.cellRange(), (CellRange{0, 0, 2, 2, false}));
    // Though listed in four cells, the large body is reported once.
    EXPECT_EQ(query({0, 0, 1024, 768}, 4), (std::vector<CellObject*>{&large, &small}));

    // query appends to what the vector already holds, skips bodies already in it and counts only
    // what it added.
    std::vector<CellObject*> already{&large};
    EXPECT_EQ(cells.query(already, {0, 0, 1024, 768}, 4), 1);
    EXPECT_EQ(already, (std::vector<CellObject*>{&large, &small}));
}

TEST_F(CellSystemTest, AMoveWithinTheSameRangeKeepsTheRegistration) {
    ListedBody first({10, 10, 10, 10}, 1);
    ListedBody second({20, 20, 10, 10}, 1);
    cells.update(first);
    cells.update(second);
    // The body stays in cell (0,0), so update keeps its place in the list.
    first.bounds = {100, 100, 10, 10};
    cells.update(first);
    EXPECT_EQ(list(0, 0, 0), (std::vector<CellObject*>{&first, &second}));

    // Leaving the cell and coming back unlists and relists the body, so it now follows second, and
    // the cell it visited is left empty.
    first.bounds = {300, 100, 10, 10};
    cells.update(first);
    first.bounds = {10, 10, 10, 10};
    cells.update(first);
    EXPECT_EQ(list(0, 0, 0), (std::vector<CellObject*>{&second, &first}));
    EXPECT_TRUE(list(1, 0, 0).empty());
}

TEST_F(CellSystemTest, BodiesReachingOutsideAreInTheOutsideCellToo) {
    // From x -100 to 100 it lies in column 0 and past the left edge, so it is listed in cell (0,0)
    // and in the outside cell; the far body is only in the outside cell.
    ListedBody large({-100, 10, 200, 20}, 2);
    ListedBody away({5000, 10, 10, 10}, 2);
    cells.update(large);
    cells.update(away);
    EXPECT_EQ(large.cellRange(), (CellRange{0, 0, 1, 1, true}));
    EXPECT_EQ(list(0, 0, 1), std::vector<CellObject*>{&large});
    EXPECT_EQ(cells.outsideCell().groupLists[1], (std::vector<CellObject*>{&large, &away}));

    // Found once although listed in two cells.
    EXPECT_EQ(query({-50, 0, 100, 100}, 2), std::vector<CellObject*>{&large});
    EXPECT_EQ(query({4900, 0, 200, 100}, 2), std::vector<CellObject*>{&away});
    EXPECT_TRUE(query({500, 0, 100, 100}, 2).empty());

    // Takes the body out of every list it was in and resets its range to zero.
    cells.remove(large);
    EXPECT_TRUE(large.cellRange().isZero());
    EXPECT_TRUE(list(0, 0, 1).empty());
    EXPECT_EQ(cells.outsideCell().groupLists[1], std::vector<CellObject*>{&away});
}

TEST_F(CellSystemTest, MasksSelectGroupLists) {
    ListedBody top({10, 10, 10, 10}, 1u << 18);
    ListedBody below({10, 10, 10, 10}, 1u << 17);
    ListedBody twoBits({10, 10, 10, 10}, 0x11);  // filed under its highest bit
    // Bits above 18 have no list, so this body and the one of group 0 are never listed and their
    // ranges stay zero.
    ListedBody tooHigh({10, 10, 10, 10}, 1u << 19);
    ListedBody none({10, 10, 10, 10}, 0);
    for (ListedBody* body : {&top, &below, &twoBits, &tooHigh, &none}) cells.update(*body);

    EXPECT_EQ(list(0, 0, 4), std::vector<CellObject*>{&twoBits});
    EXPECT_TRUE(tooHigh.cellRange().isZero());
    EXPECT_TRUE(none.cellRange().isZero());

    const fpRect everywhere(0, 0, 1024, 768);
    EXPECT_TRUE(query(everywhere, 0).empty());
    EXPECT_EQ(query(everywhere, 1u << 18), std::vector<CellObject*>{&top});
    // Results come in order of group list, lowest bit first.
    EXPECT_EQ(query(everywhere, 0xFFFFFFFFu), (std::vector<CellObject*>{&twoBits, &below, &top}));
    EXPECT_TRUE(query(everywhere, 0xFFF80000u).empty());  // bits 19 to 31 have no lists
    EXPECT_EQ(query(everywhere, 0x10), std::vector<CellObject*>{&twoBits});
    // The mask picks lists, and this body is filed only under bit 4, so its bit 0 does not match.
    EXPECT_TRUE(query(everywhere, 0x01).empty());
}

TEST_F(CellSystemTest, TheWideningNeverShrinks) {
    ListedBody wide({10, 10, 100, 10}, 1);
    cells.update(wide);
    // Removal leaves the widening at 100, so queries keep widening by 50 after the body is gone.
    cells.remove(wide);
    ListedBody narrow({10, 10, 20, 10}, 1);
    cells.update(narrow);
    EXPECT_EQ(cells.maxSmallSize(), 100.0f);
}

TEST_F(CellSystemTest, NotANumberBoundsLiveInTheOutsideCellOnly) {
    // NaN bounds give an empty range marked outside; the finite size of 10 still sets the
    // widening.
    ListedBody lost({NaN, NaN, 10, 10}, 1);
    cells.update(lost);
    EXPECT_EQ(lost.cellRange(), (CellRange{0, 0, 0, 0, true}));
    EXPECT_EQ(cells.maxSmallSize(), 10.0f);
    lost.bounds = {NaN, NaN, NaN, NaN};
    cells.update(lost);
    EXPECT_EQ(cells.maxSmallSize(), 10.0f);  // a NaN size widens nothing
    cells.remove(lost);
    EXPECT_TRUE(cells.outsideCell().groupLists[0].empty());
}

TEST_F(CellSystemTest, DebugPicturesOnlyUnderTheSwitch) {
    auto canvas = std::make_shared<RecordingCanvas>();
    cells.setDebugCanvas(canvas);
    ListedBody small({10, 10, 10, 10}, 1);
    ListedBody large({0, 300, 400, 100}, 2);  // cells (0, 1) and (1, 1)
    cells.update(small);
    cells.update(large);
    // With the switch off, neither the query nor debugDraw touches the canvas, even though a
    // canvas is set.
    query({1, 2, 3, 4}, 1);
    cells.debugDraw({0, 0, 1024, 768});
    EXPECT_TRUE(canvas->calls.empty());

    DebugSwitch on("cells");
    // With the switch on, every query outlines its rect, even with mask 0, which finds nothing.
    query({1, 2, 3, 4}, 0);
    EXPECT_EQ(canvas->calls, std::vector<std::string>{"outline (1,2,3,4) FF0000FF"});

    canvas->calls.clear();
    cells.debugDraw({0, 0, 1024, 768});
    // debugDraw draws the grid, then for each cell in view each listed body's outline and a line
    // from its centre to every cell of its range. The large body's centre (200, 350) links to
    // (128, 384) and (384, 384) and is drawn once per cell it is listed in.
    const std::vector<std::string> expected = {
        "grid (0,0,1024,768) (256,256) C8006400",
        "outline (10,10,10,10) C800C800",
        "line (15,15) (128,128) 78007800",
        "outline (0,300,400,100) C800C800",
        "line (200,350) (128,384) 78007800",
        "line (200,350) (384,384) 78007800",
        "outline (0,300,400,100) C800C800",
        "line (200,350) (128,384) 78007800",
        "line (200,350) (384,384) 78007800",
    };
    EXPECT_EQ(canvas->calls, expected);

    // Only the cells in view draw their bodies.
    canvas->calls.clear();
    // The view lies in cell (2, 2), which holds no bodies; the grid is still drawn whole.
    cells.debugDraw({600, 600, 10, 10});
    EXPECT_EQ(canvas->calls, std::vector<std::string>{"grid (0,0,1024,768) (256,256) C8006400"});
}

TEST_F(CellSystemTest, TheInsideOfALargeBodyDrawsNothing) {
    auto canvas = std::make_shared<RecordingCanvas>();
    cells.setDebugCanvas(canvas);
    ListedBody everywhere({0, 0, 1024, 768}, 1);
    cells.update(everywhere);
    DebugSwitch on("cells");
    cells.debugDraw({0, 0, 1024, 768});
    // A body listed in every cell draws neither outline nor lines.
    EXPECT_EQ(canvas->calls, std::vector<std::string>{"grid (0,0,1024,768) (256,256) C8006400"});
}

} // namespace
} // namespace zor::test

namespace zor::test {
namespace {

// A search that knows its few candidates asks per body; it must agree with the walk of the
// cells in every case the walk has: small and large bodies, bodies outside the grid, groups
// of several bits, unlisted bodies, and a body moved without a new registration.
TEST_F(CellSystemTest, QueryFindsAgreesWithTheQueryForEveryBody) {
    ListedBody small({100, 100, 20, 20}, 2);
    ListedBody large({200, 200, 400, 300}, 4);
    ListedBody outside({-60, 650, 40, 40}, 2);
    ListedBody twoBits({520, 300, 30, 30}, 2 | 8);
    ListedBody unlisted({110, 110, 10, 10}, 2);
    ListedBody moved({700, 100, 20, 20}, 2);
    for (ListedBody* body : {&small, &large, &outside, &twoBits, &moved}) cells.update(*body);
    // The registration keeps the old range near (700, 100) while getBounds now reports (100, 600).
    moved.bounds = {100, 600, 20, 20};  // not registered again
    const ListedBody* bodies[] = {&small, &large, &outside, &twoBits, &unlisted, &moved};
    // The rects cover hits, the whole grid, a corner past the grid, the moved body's new place, an
    // empty area, a huge rect, a NaN rect and a zero-width rect.
    const fpRect rects[] = {{90, 90, 40, 40},    {0, 0, 1024, 768},  {-100, 600, 100, 100}, {530, 310, 5, 5},
                            {120, 120, 10, 10},  {95, 595, 40, 40},  {600, 400, 50, 50},    {-1e9f, -1e9f, 2e9f, 2e9f},
                            {NaN, 0, 10, 10},    {120, 100, 0, 20}};
    for (const fpRect& rect : rects)
        for (const std::uint32_t mask : {2u, 4u, 8u, 2u | 4u | 8u, 0u}) {
            const std::vector<CellObject*> found = query(rect, mask);
            for (const ListedBody* body : bodies) {
                SCOPED_TRACE(testing::Message() << "rect " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h
                                                << " mask " << mask << " body " << body->bounds.x << ","
                                                << body->bounds.y);
                const bool inQuery = std::find(found.begin(), found.end(), body) != found.end();
                // queryRange gives the range query would walk for this rect; queryFinds answers
                // for one body whether that walk reports it.
                EXPECT_EQ(CellSystem::queryFinds(*body, cells.queryRange(rect), rect, mask), inQuery);
            }
        }
}

} // namespace
} // namespace zor::test
