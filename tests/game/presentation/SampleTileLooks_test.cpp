// The tiles the build draws for the sample data, read back from the world's atlas page: the
// rock no tool digs must not pass for rock a pick breaks.

#include "tools/spriteset_writer/writer/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace zor {
namespace {

// The luminance (0..1) of every pixel of each tile on the page, by texture name.
std::map<std::string, std::vector<float>> tileLuminances(const std::string& folder) {
    const spriteset::RgbaImage page = spriteset::readPngFile(folder + "/page0.png");
    std::ifstream map(folder + "/page0.map");
    std::map<std::string, std::vector<float>> tiles;
    std::string name, equals;
    int x = 0, y = 0, w = 0, h = 0;
    while (map >> name >> equals >> x >> y >> w >> h) {
        std::vector<float>& values = tiles[name];
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column) {
                const std::uint8_t* p = &page.pixels[(std::size_t(row) * std::size_t(page.width) + std::size_t(column)) * 4];
                values.push_back((0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f);
            }
        std::sort(values.begin(), values.end());
    }
    return tiles;
}

float share(const std::vector<float>& sorted, float fraction) {
    return sorted[std::size_t(fraction * float(sorted.size() - 1))];
}

// Bedrock (the level borders, the entry room's frame, the vault's floor) against every solid
// tile of the tile types that a pick or a drill breaks: its middle tone lies below the
// darkest quarter of each of them, and its bulk well below their bulk; yet no pixel of it
// is as black as the open dark.
TEST(SampleTileLooks, BedrockIsFarDarkerThanEveryRockThatCanBeDug) {
    const auto tiles = tileLuminances("BundlePC/Atlases/tiles");
    ASSERT_EQ(tiles.count("border_rock"), 1u);
    const std::vector<float>& bedrock = tiles.at("border_rock");
    EXPECT_GT(bedrock.front(), 0.07f) << "dark, never black: black is the unlit open dark";
    for (const char* diggable :
         {"dirt", "crumble", "shale", "loose_rock", "moss", "glimmerstone", "slick_glimmer", "hatch"}) {
        SCOPED_TRACE(diggable);
        ASSERT_EQ(tiles.count(diggable), 1u);
        const std::vector<float>& other = tiles.at(diggable);
        EXPECT_LT(share(bedrock, 0.5f), share(other, 0.25f));
        EXPECT_LT(share(bedrock, 0.75f), 0.75f * share(other, 0.5f));
    }
}

} // namespace
} // namespace zor
