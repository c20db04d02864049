// The light tile the light map is drawn with is the cells' light rule the sight judges
// darkness by: each pixel of the bundle's tile (three cells wide, centred on its cell) holds
// the share of light the rule gives for its distance from the cell's middle.

#include "game/presentation/CellLight.h"

#include "Framework/core/io/Files.h"
#include "Framework/graphics/texture/PngDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace zor {
namespace {

TEST(CellLight, TheLightTileDrawnIsTheRuleTheSightJudgesBy) {
    initFileSystem("BundlePC");
    ByteArray data;
    const std::size_t size = readFile(data, "Textures/lighttile7.png", FileLocation::GameData, false);
    ASSERT_GT(size, 0u);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(decodePNG(data.get(), size, image, error)) << error;
    ASSERT_EQ(image.channels, 4);
    ASSERT_EQ(image.width, image.height);
    const float pixelsPerCell = float(image.width) / 3.0f;
    int worst = 0;
    std::string where;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float distance = std::hypot(x + 0.5f - image.width / 2.0f, y + 0.5f - image.height / 2.0f) / pixelsPerCell;
            const int expected = int(std::lround(presentation::cellLightShare(distance) * 255.0f));
            const int alpha = (*image.pixels)[std::size_t((y * image.width + x) * 4 + 3)];
            if (std::abs(alpha - expected) > worst) {
                worst = std::abs(alpha - expected);
                where = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(alpha) + " drawn, " +
                        std::to_string(expected) + " by the rule";
            }
        }
    EXPECT_LE(worst, 1) << where;
}

} // namespace
} // namespace zor
