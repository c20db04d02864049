/*
 * Packs images onto pages shelf by shelf, taking them in order of falling height and placing each
 * left to right. A new shelf starts when the row is full, and a new page when the shelf would pass
 * the bottom. Each finished page is sized to the extent it used, optionally rounded up to a power
 * of two and capped at pageSize.
 */
#include "tools/spriteset_writer/writer/AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace zor::spriteset {
namespace {

int powerOfTwoAtLeast(int value) {
    // Smallest power of two not below value, e.g. 300 gives 512; any value up to 1 gives 1.
    int size = 1;
    while (size < value) size *= 2;
    return size;
}

} // namespace

AtlasLayout packAtlas(const std::vector<iVector2>& imageSizes, int pageSize, int padding, PageSides sides) {
    AtlasLayout layout;
    layout.placements.resize(imageSizes.size());
    std::vector<std::size_t> order(imageSizes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // stable_sort keeps images of equal height in their given order.
    std::stable_sort(order.begin(), order.end(),
                     [&imageSizes](std::size_t a, std::size_t b) { return imageSizes[a].y > imageSizes[b].y; });

    int shelfX = padding, shelfY = padding, shelfHeight = 0;
    iVector2 used;  // extent of the current page, padding included
    const auto side = [&](int extent) {
        return std::min(pageSize, sides == PageSides::PowerOfTwo ? powerOfTwoAtLeast(extent) : extent);
    };
    const auto finishPage = [&] { layout.pageSizes.push_back({side(used.x), side(used.y)}); };
    for (std::size_t index : order) {
        const iVector2 size = imageSizes[index];
        if (size.x <= 0 || size.y <= 0 || size.x + 2 * padding > pageSize || size.y + 2 * padding > pageSize) {
            throw std::runtime_error("Image " + std::to_string(index) + " (" + std::to_string(size.x) + " x " +
                                     std::to_string(size.y) + ") does not fit an atlas page of " +
                                     std::to_string(pageSize) + " pixels with padding " + std::to_string(padding));
        }
        if (shelfX + size.x + padding > pageSize) {  // next shelf
            shelfX = padding;
            shelfY += shelfHeight + padding;
            shelfHeight = 0;
        }
        if (shelfY + size.y + padding > pageSize) {  // next page
            finishPage();
            shelfX = shelfY = padding;
            shelfHeight = 0;
            used = iVector2();
        }
        // The current page is not yet in pageSizes, so their count is this page's index.
        layout.placements[index] = {static_cast<int>(layout.pageSizes.size()), shelfX, shelfY};
        shelfX += size.x + padding;
        shelfHeight = std::max(shelfHeight, size.y);
        used.x = std::max(used.x, shelfX);
        // Example with pageSize 64, padding 2 and two 30x20 images: the first lands at (2,2). The
        // second would end at 66 > 64, so a new shelf puts it at (2,24). used becomes 34 x 46,
        // giving a Fitted page of 34x46 and a PowerOfTwo page of 64x64.
        used.y = std::max(used.y, shelfY + size.y + padding);
    }
    // No images give no pages.
    if (!imageSizes.empty()) finishPage();
    return layout;
}

} // namespace zor::spriteset
