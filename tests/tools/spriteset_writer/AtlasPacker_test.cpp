/*
 * Tests packAtlas, which gives each image size a page and a position and returns the size of each
 * page. The first test runs four cases under both page-side modes. It rebuilds each page's extent
 * from the placements plus the trailing padding and checks that every page size matches it
 * exactly. It also checks that every image keeps the padding from its page's edges and from every
 * other image. The second test checks that images too large for a page, or with zero width, are
 * refused with a message that names the offending image's index.
 */
#include "tools/spriteset_writer/writer/AtlasPacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor::spriteset {
namespace {

// True when both are on one page and the rectangles, each stretched by gap on its right and bottom
// side, intersect, so two images closer than gap count as overlapping; e.g. a at x=2 with width 10
// and gap 2 overlaps b unless b.x is at least 14.
bool overlap(const AtlasPlacement& a, iVector2 sa, const AtlasPlacement& b, iVector2 sb, int gap) {
    return a.page == b.page && a.x < b.x + sb.x + gap && b.x < a.x + sa.x + gap && a.y < b.y + sb.y + gap &&
           b.y < a.y + sa.y + gap;
}

// Smallest power of two not below n, found by doubling from 1; e.g. 17 gives 32, and any n of 1 or
// less gives 1.
int powerOfTwoAtLeast(int n) {
    int size = 1;
    while (size < n) size *= 2;
    return size;
}

TEST(AtlasPacker, PlacesEveryImageApartInsideItsPage) {
    struct Case {
        int pageSize, padding;
        std::vector<iVector2> sizes;
        std::size_t pages;
    };
    // Expected page counts: with padding 1 a 30x30 image plus its padding fills a 32 page, so each
    // of the three images lands on its own page; a 16x16 image with no padding fills one page and
    // the four 8x8 images fill a second; no images means no pages.
    const Case cases[] = {
        {64, 2, {{10, 10}, {20, 5}, {5, 30}, {60, 8}, {1, 1}, {17, 17}, {17, 16}}, 1},
        {32, 1, {{30, 30}, {30, 30}, {3, 3}}, 3},
        {16, 0, {{16, 16}, {8, 8}, {8, 8}, {8, 8}, {8, 8}}, 2},
        {1024, 2, {}, 0},
    };
    for (const PageSides sides : {PageSides::Fitted, PageSides::PowerOfTwo}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.pageSize) + (sides == PageSides::Fitted ? " fitted" : " power of two"));
            const AtlasLayout layout = packAtlas(c.sizes, c.pageSize, c.padding, sides);
            EXPECT_EQ(layout.pageSizes.size(), c.pages);
            ASSERT_EQ(layout.placements.size(), c.sizes.size());
            // Each page as large as its images and their padding, or the powers of two that
            // hold them, and no larger.
            std::vector<iVector2> extents(layout.pageSizes.size());
            for (std::size_t i = 0; i < c.sizes.size(); ++i) {
                const AtlasPlacement& p = layout.placements[i];
                ASSERT_LT(static_cast<std::size_t>(p.page), extents.size());
                iVector2& extent = extents[std::size_t(p.page)];
                // A page's extent is the furthest right and bottom image edge plus the trailing
                // padding, e.g. an image of width 20 at x 2 with padding 2 reaches 24.
                extent.x = std::max(extent.x, p.x + c.sizes[i].x + c.padding);
                extent.y = std::max(extent.y, p.y + c.sizes[i].y + c.padding);
            }
            // Expected side length: Fitted keeps the extent, PowerOfTwo rounds it up (45 becomes
            // 64), and both are capped at the requested page size.
            const auto side = [&](int extent) {
                return std::min(c.pageSize, sides == PageSides::Fitted ? extent : powerOfTwoAtLeast(extent));
            };
            for (std::size_t page = 0; page < layout.pageSizes.size(); ++page) {
                EXPECT_EQ(layout.pageSizes[page].x, side(extents[page].x)) << page;
                EXPECT_EQ(layout.pageSizes[page].y, side(extents[page].y)) << page;
            }
            for (std::size_t i = 0; i < c.sizes.size(); ++i) {
                const AtlasPlacement& p = layout.placements[i];
                ASSERT_LT(static_cast<std::size_t>(p.page), layout.pageSizes.size());
                const iVector2 page = layout.pageSizes[p.page];
                // The padding is also kept before the first image, not only between images.
                EXPECT_GE(p.x, c.padding);
                EXPECT_GE(p.y, c.padding);
                EXPECT_LE(p.x + c.sizes[i].x + c.padding, page.x) << i;
                EXPECT_LE(p.y + c.sizes[i].y + c.padding, page.y) << i;
                // Only earlier images are compared, so each pair is checked once.
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(overlap(p, c.sizes[i], layout.placements[j], c.sizes[j], c.padding)) << i << " " << j;
                }
            }
        }
    }
}

TEST(AtlasPacker, RefusesImagesLargerThanAPage) {
    // With padding 2 on both sides, 61 needs 65 pixels on a 64 page, in either direction; a zero
    // width is refused as well.
    for (const iVector2 size : {iVector2{61, 4}, iVector2{4, 61}, iVector2{0, 4}}) {
        try {
            packAtlas({{4, 4}, size}, 64, 2, PageSides::Fitted);
            ADD_FAILURE() << size.x << " x " << size.y << " accepted";
        } catch (const std::runtime_error& error) {
            // rfind with position 0 only matches at the start, so the message must begin with
            // "Image 1 ", the index of the offending second size.
            EXPECT_EQ(std::string(error.what()).rfind("Image 1 ", 0), 0u) << error.what();
        }
    }
    // 60 plus 2 padding on each side is exactly 64, so it fits.
    EXPECT_NO_THROW(packAtlas({{60, 60}}, 64, 2, PageSides::Fitted));
}

} // namespace
} // namespace zor::spriteset
