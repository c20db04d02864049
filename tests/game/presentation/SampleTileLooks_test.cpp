// The tiles the build draws for the sample data, read back from the world's atlas page: the
// rock no tool digs must not pass for rock a pick breaks, nor rock that stays for rock that
// grows back.

#include "tools/spriteset_writer/writer/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace zor {
namespace {

using Pixel = std::array<std::uint8_t, 4>;  // red, green, blue, alpha

// Every pixel of each image on the page (tiles, fringe pieces, overlays), by texture name.
std::map<std::string, std::vector<Pixel>> tilePixels(const std::string& folder) {
    const spriteset::RgbaImage page = spriteset::readPngFile(folder + "/page0.png");
    std::ifstream map(folder + "/page0.map");
    std::map<std::string, std::vector<Pixel>> tiles;
    std::string name, equals;
    int x = 0, y = 0, w = 0, h = 0;
    while (map >> name >> equals >> x >> y >> w >> h) {
        std::vector<Pixel>& pixels = tiles[name];
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column) {
                const std::uint8_t* p = &page.pixels[(std::size_t(row) * std::size_t(page.width) + std::size_t(column)) * 4];
                pixels.push_back({p[0], p[1], p[2], p[3]});
            }
    }
    return tiles;
}

// The luminance (0..1) of every pixel of each tile on the page, by texture name.
std::map<std::string, std::vector<float>> tileLuminances(const std::string& folder) {
    std::map<std::string, std::vector<float>> tiles;
    for (const auto& [name, pixels] : tilePixels(folder)) {
        std::vector<float>& values = tiles[name];
        for (const Pixel& p : pixels) values.push_back((0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f);
        std::sort(values.begin(), values.end());
    }
    return tiles;
}

// The share of the image's drawn pixels whose green stands clear of both red and blue: the
// look of growth.
double greenShare(const std::vector<Pixel>& pixels) {
    std::size_t drawn = 0, green = 0;
    for (const Pixel& p : pixels) {
        if (p[3] == 0) continue;
        ++drawn;
        if (p[1] > p[0] + 16 && p[1] > p[2] + 16) ++green;
    }
    return drawn == 0 ? 0.0 : double(green) / double(drawn);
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

// The family of a rim drawn along a side or into a corner of a cell ("rock_edge" of
// "rock_edge_ne"); empty for a whole tile or an overlay.
std::string rimFamily(const std::string& name) {
    const std::size_t at = name.rfind('_');
    if (at == std::string::npos) return std::string();
    const std::string side = name.substr(at + 1);
    for (const char* rim : {"n", "w", "e", "s", "ne", "nw", "sw", "se"})
        if (side == rim) return name.substr(0, at);
    return std::string();
}

// Moss is the one rock that grows back into dug cells, and its look says so: green growth
// over most of it. No rock that stays wears green, neither in its cells nor on the rims
// drawn along its faces; a player tells the two apart at a glance. (Dirt's rim is left out:
// the tufts along its top are grass over the ground, not rock.)
TEST(SampleTileLooks, OnlyTheMossThatGrowsBackIsGreen) {
    const auto tiles = tilePixels("BundlePC/Atlases/tiles");
    ASSERT_EQ(tiles.count("moss"), 1u);
    EXPECT_GT(greenShare(tiles.at("moss")), 0.5);
    std::vector<std::string> staying{"dirt",         "crumble", "shale",      "loose_rock",
                                     "glimmerstone", "slick_glimmer", "hatch", "border_rock"};
    for (const auto& entry : tiles) {
        const std::string family = rimFamily(entry.first);
        if (!family.empty() && family != "moss_edge" && family != "dirt_edge") staying.push_back(entry.first);
    }
    ASSERT_GT(staying.size(), 8u) << "no rims of rock on the page";
    for (const std::string& name : staying) {
        SCOPED_TRACE(name);
        ASSERT_EQ(tiles.count(name), 1u);
        EXPECT_LT(greenShare(tiles.at(name)), 0.02);
    }
}

} // namespace
} // namespace zor
