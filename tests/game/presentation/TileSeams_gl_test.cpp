// Tiles from an atlas page written by the atlas tool, drawn side by side with linear
// filtering at a scale that puts their shared edges between pixels, over a white background:
// every pixel of the layer shows the tile's own colour, with no lighter line where the
// filtering at a tile's edge would reach into the page's padding.

#include "game/presentation/TileLayerDrawing.h"

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "game/presentation/TileLayerRecords.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/level/Level.h"
#include "tests/Framework/graphics/sprite/SpriteTestData.h"
#include "tests/game/presentation/BlankLevel.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gl/GLTestContext.h"
#include "tools/spriteset_writer/writer/AtlasFolderWriter.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zor::presentation {
namespace {

using test::Pixel;

class TileSeamsTest : public test::GLTest {};

TEST_F(TileSeamsTest, TilesOfOneColourMeetWithoutALineBetweenThem) {
    // The atlas as the build writes the world's: padding 2, the tile beside a white image;
    // its page sampled linearly and clamped, as atlas pages are.
    test::TempFolder folder;
    const std::vector<spriteset::NamedImage> images = {{"rock", test::solidImage(30, 30, 0x50, 0x40, 0x30)},
                                                       {"glint", test::solidImage(30, 30, 255, 255, 255)}};
    spriteset::writeAtlasFolder(images, 128, 2, spriteset::PageSides::PowerOfTwo, (folder / "tiles").string());
    const spriteset::RgbaImage page = spriteset::readPngFile((folder / "tiles" / "page0.png").string());
    auto texture =
        Texture::createDynamic(PixelFormatRGBA8, iVector2(page.width, page.height), TextureSampling{1, 1, 0, 0});
    texture->uploadPixels(page.pixels.data());
    TextureSet atlas;
    std::istringstream map(folder.read("tiles/page0.map"));
    std::string name, equals;
    float x, y, w, h;
    while (map >> name >> equals >> x >> y >> w >> h) atlas.add(name, texture, {x, y, w, h});

    // Four by three cells of 40 units, a view of 160 x 120 units over 231 x 173 pixels: the
    // cell edges fall at 57.75, 115.5 and 173.25 pixels across and 57.7 and 115.3 down.
    const std::shared_ptr<Level> level = test::texturedLevel("rock", 4, 3, std::vector<std::uint16_t>(12, 0x0001));
    TileLayerRecords records;
    records.build(*level->library, atlas, {}, {}, 1.0f);

    RenderTarget target(231, 173);
    useTargetAsScreen(target, 160.0f, 120.0f);
    QuadBatch batch(32);
    bindTarget(target);
    clearToColor(PackedColor(0xFFFFFFFFu));
    batch.begin();
    batch.setScreenProjection();
    batch.blendMode = 1;
    WorldQuads quads(batch, [](CommonBatch&) { FAIL() << "twelve quads fit"; });
    drawTileLayer(quads, *level, level->mainLayer(), records, {{0, 0, 160, 120}, 160.0f, 1.0f});
    ASSERT_EQ(batch.count(), 12);
    batch.flush(0);

    const Pixel rock{0x50, 0x40, 0x30, 255};
    const std::vector<Pixel> pixels = readPixels(target, 0, 0, 231, 173);
    int off = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (test::nearPixel(pixels[i], rock, 1)) continue;
        if (++off <= 5)
            ADD_FAILURE() << testing::PrintToString(pixels[i]) << " at " << i % 231 << ", " << i / 231
                          << " from the bottom";
    }
    EXPECT_EQ(off, 0) << "pixels that are not the tile's colour";
}

} // namespace
} // namespace zor::presentation
