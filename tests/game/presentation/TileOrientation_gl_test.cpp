// Tile orientation bits on screen: a tile image of four coloured quarters drawn plain,
// mirrored and turned, read back from a render target. Each cell's corners show the
// quarter the orientation brings there.

#include "game/presentation/TileLayerDrawing.h"

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "game/presentation/TileLayerRecords.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/level/Level.h"
#include "tests/game/presentation/BlankLevel.h"
#include "tests/support/gl/GLTestContext.h"

#include <vector>

namespace zor::presentation {
namespace {

using test::Pixel;

class TileOrientationTest : public test::GLTest {};

TEST_F(TileOrientationTest, MirrorAndQuarterTurnBitsShowTheQuartersWhereWorkedOut) {
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    // The tile image: red top-left, green top-right, blue bottom-left, white bottom-right.
    const std::vector<Pixel> quarters{red, green, blue, white};
    auto image = Texture::createDynamic(PixelFormatRGBA8, iVector2(2, 2), TextureSampling{});
    image->uploadPixels(quarters.data());
    TextureSet textures;
    textures.add("rock", image, {0, 0, 2, 2});
    // Four cells of 40 world pixels; a view 160 wide over a 160 x 40 target, one unit a pixel.
    const std::shared_ptr<Level> level = test::texturedLevel("rock", 4, 1, {0x0001, 0x0801, 0x2001, 0x3801});
    TileLayerRecords records;
    records.build(*level->library, textures, {}, {}, 1.0f);

    RenderTarget target(160, 40);
    useTargetAsScreen(target);
    QuadBatch batch(32);
    bindTarget(target);
    clearToColor(PackedColor(0xFF000000u));
    batch.begin();
    batch.setScreenProjection();
    WorldQuads quads(batch, [](CommonBatch&) { FAIL() << "four quads fit"; });
    drawTileLayer(quads, *level, level->mainLayer(), records, {{0, 0, 160, 40}, 160.0f, 1.0f});
    batch.flush(0);

    struct Case {
        const char* word;
        Pixel topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"0x0001 as drawn", red, green, blue, white},
        {"0x0801 mirrored left-right", green, red, white, blue},
        {"0x2001 turned a quarter", blue, red, white, green},
        {"0x3801 mirrored both ways, then turned", green, white, red, blue},
    };
    for (int cell = 0; cell < 4; ++cell) {
        const Case& c = cases[cell];
        const int left = 40 * cell + 10, right = 40 * cell + 30;
        EXPECT_EQ(pixelAt(target, left, 10), c.topLeft) << c.word << ", top left";
        EXPECT_EQ(pixelAt(target, right, 10), c.topRight) << c.word << ", top right";
        EXPECT_EQ(pixelAt(target, left, 30), c.bottomLeft) << c.word << ", bottom left";
        EXPECT_EQ(pixelAt(target, right, 30), c.bottomRight) << c.word << ", bottom right";
    }
}

} // namespace
} // namespace zor::presentation
