// The padding round each image of an atlas page repeats the image's edge, half the padding
// deep, so linear filtering at the edge of a tile never blends in the transparent padding or
// a neighbour (which would show as a faint line between tiles drawn side by side).

#include "tools/spriteset_writer/writer/AtlasFolderWriter.h"

#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

namespace zor::spriteset {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Every pixel differs from its neighbours, so a copy from the wrong place shows.
RgbaImage pattern(int width, int height, std::uint8_t seed) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.at(x, y);
            p[0] = std::uint8_t(seed + x);
            p[1] = std::uint8_t(seed + 16 * y);
            p[2] = seed;
            p[3] = 255;
        }
    return image;
}

Rgba pixel(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

struct Placed {
    int x, y, w, h;
};

TEST(AtlasFolderWriter, ThePaddingRoundEachImageRepeatsItsEdgeHalfThePaddingDeep) {
    const struct Case {
        int padding;
        int reach;  // pixels of repeated edge on each side
    } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "padding " << c.padding);
        test::TempFolder folder;
        const std::vector<NamedImage> images = {{"a", pattern(5, 4, 10)}, {"b", pattern(3, 4, 100)},
                                                {"c", pattern(6, 2, 200)}};
        writeAtlasFolder(images, 32, c.padding, PageSides::Fitted, (folder / "out").string());
        const RgbaImage page = readPngFile((folder / "out" / "page0.png").string());
        std::map<std::string, Placed> placed;
        std::istringstream map(folder.read("out/page0.map"));
        std::string name, equals;
        Placed p{};
        while (map >> name >> equals >> p.x >> p.y >> p.w >> p.h) placed[name] = p;
        ASSERT_EQ(placed.size(), images.size());

        // What each pixel of the page should be: the nearest edge pixel within reach of an
        // image, transparent black elsewhere outside the images.
        for (int y = 0; y < page.height; ++y) {
            for (int x = 0; x < page.width; ++x) {
                Rgba expected{0, 0, 0, 0};
                for (const NamedImage& image : images) {
                    const Placed& at = placed[image.name];
                    if (x < at.x - c.reach || x >= at.x + at.w + c.reach || y < at.y - c.reach ||
                        y >= at.y + at.h + c.reach)
                        continue;
                    expected = pixel(image.image, std::clamp(x - at.x, 0, at.w - 1), std::clamp(y - at.y, 0, at.h - 1));
                }
                ASSERT_EQ(pixel(page, x, y), expected) << "at " << x << ", " << y;
            }
        }
    }
}

} // namespace
} // namespace zor::spriteset
