// Copper, tin and silver as the sample data shows them, told apart at a glance: in the rock
// each ore's cell shows the ore's own picture, and the three pictures, in the rock and lying
// about to be picked up, differ plainly in colour. Tin and silver were both grey lumps, and a
// level's vein pictures, picked by a cell's place, put tin's on copper cells.

#include "Framework/core/io/Files.h"
#include "game/definitions/ResourceDefinition.h"
#include "tests/support/world/ScopedDefinitions.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace zor {
namespace {

struct Lab {
    double l = 0.0, a = 0.0, b = 0.0;
};

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// CIE L*a*b* of an sRGB colour (D65 white): distances in it follow how far apart people see
// colours.
Lab toLab(double r, double g, double b) {
    const double lr = linear(r), lg = linear(g), lb = linear(b);
    const double x = (0.4124 * lr + 0.3576 * lg + 0.1805 * lb) / 0.95047;
    const double y = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
    const double z = (0.0193 * lr + 0.1192 * lg + 0.9505 * lb) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double distance(const Lab& p, const Lab& q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

// The colour the eye takes from a picture at a glance: the mean of the brightest tenth of
// its drawn (mostly opaque) pixels, where the ore's metal catches the light. The picture is
// the named one of a packed page ("<folder>/page0.png" with its map "<name> = x y w h");
// nothing drawn gives L* -1.
Lab glanceColourOf(const std::string& folder, const std::string& wanted) {
    const spriteset::RgbaImage page = spriteset::readPngFile(folder + "/page0.png");
    std::ifstream map(folder + "/page0.map");
    std::string name, equals;
    int x = 0, y = 0, w = 0, h = 0;
    while (map >> name >> equals >> x >> y >> w >> h) {
        if (name != wanted) continue;
        std::vector<Lab> drawn;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column) {
                const std::uint8_t* p = &page.pixels[(std::size_t(row) * std::size_t(page.width) + std::size_t(column)) * 4];
                if (p[3] >= 128) drawn.push_back(toLab(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0));
            }
        if (drawn.empty()) break;
        std::sort(drawn.begin(), drawn.end(), [](const Lab& p, const Lab& q) { return p.l > q.l; });
        const std::size_t brightest = std::max<std::size_t>(drawn.size() / 10, 1);
        Lab mean;
        for (std::size_t i = 0; i < brightest; ++i)
            mean.l += drawn[i].l / double(brightest), mean.a += drawn[i].a / double(brightest),
                mean.b += drawn[i].b / double(brightest);
        return mean;
    }
    return {-1.0, 0.0, 0.0};
}

TEST(SampleOreLooks, EachOreShowsItsOwnPictureInTheRock) {
    test::ScopedDefinitions definitions(test::ScopedDefinitions::Empty);
    initFileSystem("BundlePC");
    resourceRegistry().loadFile("Definitions/resources.xml");
    std::array<std::string, 3> pictures;
    const std::array<const char*, 3> ores = {"ore_00", "ore_20", "ore_12"};
    for (std::size_t i = 0; i < ores.size(); ++i) {
        SCOPED_TRACE(ores[i]);
        const ResourceDefinition& ore = findResourceDefinition(ores[i]);
        EXPECT_FALSE(ore.useVeinTileTexture) << "a vein picture the level picks by the cell's place";
        pictures[i] = ore.tileTexture;
        EXPECT_FALSE(pictures[i].empty());
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_NE(pictures[1], pictures[2]);
}

// Each pair of the three ores' pictures lies at least 30 apart in the colour seen at a
// glance (CIE76 Delta E): a plain difference, where the greys of tin and silver lay under
// 20 apart.
TEST(SampleOreLooks, CopperTinAndSilverDifferPlainlyInColourInTheRockAndToPickUp) {
    constexpr double AtAGlance = 30.0;
    const struct {
        const char* where;
        const char* folder;
        std::array<const char*, 3> copperTinSilver;
    } places[] = {
        {"in the rock",
         "BundlePC/Atlases/tiles",
         {"Textures/tiles/vein_copper.png", "Textures/tiles/vein_tin.png", "Textures/tiles/vein_silver.png"}},
        {"to pick up", "BundlePC/Sprites/resources", {"res_ore_00", "res_ore_20", "res_ore_12"}},
    };
    for (const auto& place : places) {
        std::array<Lab, 3> means;
        for (std::size_t i = 0; i < 3; ++i) {
            means[i] = glanceColourOf(place.folder, place.copperTinSilver[i]);
            ASSERT_GE(means[i].l, 0.0) << place.copperTinSilver[i] << " is not drawn in " << place.folder;
        }
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = i + 1; j < 3; ++j)
                EXPECT_GE(distance(means[i], means[j]), AtAGlance)
                    << place.where << ": " << place.copperTinSilver[i] << " and " << place.copperTinSilver[j];
    }
}

} // namespace
} // namespace zor
