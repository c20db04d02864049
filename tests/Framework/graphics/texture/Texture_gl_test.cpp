/*
 * Tests Texture against a live GL context: PNGs are written into a temporary game data folder,
 * loaded, and the GL state is read back to check premultiplication, internal formats and sampling
 * parameters. It also checks that compact storage draws exactly as RGBA does. The helpers bind a
 * texture and query level 0 or the texture object, so each check reads the texture it names. The
 * threading tests cover loads and releases on a worker, which only reach GL when pumpRenderQueue
 * runs, and releases after markRenderContextLost, which delete nothing. The cache tests show that
 * a purge deletes the GL textures of records nothing holds.
 */
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/render/RenderThread.h"
#include "Framework/graphics/texture/Premultiply.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/texture/TextureCache.h"
#include "tests/Framework/graphics/texture/PngFixtures.h"
#include "tests/Framework/graphics/texture/TempGameData.h"
#include "tests/support/gl/GLTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <thread>

namespace zor {
namespace {

using test::PngSpec;
using test::writePng;
using Bytes = std::vector<std::uint8_t>;

class TextureGLTest : public test::GLTest {
protected:
    // Purges before the base teardown, so records left unheld by this test have their GL textures
    // deleted now and are not handed to a later test.
    void TearDown() override {
        Texture::purgeCache();
        GLTest::TearDown();
    }

    // The texture's level 0 as RGBA bytes.
    static Bytes contents(const Texture& texture) {
        // One RGBA byte quadruple per pixel of level 0, whatever the internal format: a 3 x 1
        // texture gives 12 bytes.
        Bytes pixels(std::size_t(texture.cached()->pixelWidth) * texture.cached()->pixelHeight * 4);
        glBindTexture(GL_TEXTURE_2D, texture.glTexture());
        // Rows are written with no padding between them, which matches the flat vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL converts to RGBA on the way out: an alpha texture reads back as 0, 0, 0, a, and
        // luminance with alpha as L, 0, 0, a.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static GLint levelParameter(const Texture& texture, GLenum name) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture.glTexture());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
        return value;
    }

    static GLint parameter(const Texture& texture, GLenum name) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture.glTexture());
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    test::TempGameData data;
};

// Worked values: 200, 100, 50 at alpha 128 become 100, 50, 25 (each times 128 / 255, rounded down
// here); alpha 0 zeroes the colour; alpha 255 leaves it unchanged.
TEST_F(TextureGLTest, PixelsArePremultipliedUnlessTheNameSaysNonpremul) {
    const Bytes stored = {200, 100, 50, 128, 10, 20, 30, 0, 10, 20, 30, 255};
    data.write("Textures/glow.png", writePng(PngSpec(3, 1, PNG_COLOR_TYPE_RGBA, 8, stored)));
    data.write("Textures/glow[nonpremul].png", writePng(PngSpec(3, 1, PNG_COLOR_TYPE_RGBA, 8, stored)));
    const Texture premultiplied("Textures/glow.png", false, {});
    const Texture straight("Textures/glow[nonpremul].png", false, {});
    // Loaded on this thread, the upload has already happened, unlike the worker load further down.
    ASSERT_NE(premultiplied.glTexture(), 0u);
    EXPECT_EQ(contents(premultiplied), (Bytes{100, 50, 25, 128, 0, 0, 0, 0, 10, 20, 30, 255}));
    EXPECT_EQ(contents(straight), stored);
}

TEST_F(TextureGLTest, ChannelLayoutsUploadAsAlphaRGBOrRGBA) {
    // Indices 0, 1, 1 with palette alpha 255, 0 leave only the first texel opaque, so the image
    // needs full RGBA; the transparent blue reads back as zeros because it is premultiplied.
    PngSpec palette(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 1});
    palette.palette = {{255, 0, 0}, {0, 0, 255}};
    palette.paletteAlpha = {255, 0};
    // The key's grey value is 6, so the middle texel becomes transparent and grey gains an alpha
    // channel.
    PngSpec greyKeyed(3, 1, PNG_COLOR_TYPE_GRAY, 8, {5, 6, 7});
    greyKeyed.transparentColor = png_color_16{0, 0, 0, 0, 6};
    // Plain grey is uploaded as alpha alone: 0, 128, 255 read back in the alpha byte with black
    // colour.
    data.write("grey.png", writePng(PngSpec(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255})));
    data.write("rgb.png", writePng(PngSpec(3, 1, PNG_COLOR_TYPE_RGB, 8, {40, 50, 60, 40, 50, 60, 40, 50, 60})));
    data.write("palette.png", writePng(palette));
    data.write("greykeyed.png", writePng(greyKeyed));
    const struct {
        const char* name;
        GLint internalFormat;
        Bytes pixels;  // read back as RGBA
    } cases[] = {
        {"grey.png", GL_ALPHA, {0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 255}},
        {"rgb.png", GL_RGB, {40, 50, 60, 255, 40, 50, 60, 255, 40, 50, 60, 255}},
        {"palette.png", GL_RGBA, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Grey with alpha is kept as luminance and alpha, which reads back in red alone.
        {"greykeyed.png", GL_LUMINANCE_ALPHA, {5, 0, 0, 255, 0, 0, 0, 0, 7, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Even a raw load premultiplies, as the palette case's zeroed blue shows.
        const Texture texture(c.name, true, {});
        EXPECT_EQ(levelParameter(texture, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
        EXPECT_EQ(contents(texture), c.pixels);
    }
}

// Grey and white art is kept in one or two bytes a texel; drawn magnified with linear
// filtering, tinted and blended over a coloured background, it must show exactly the
// pixels of the same premultiplied texels kept as RGBA.
TEST_F(TextureGLTest, CompactArtDrawsAsItsFullLayoutDoes) {
    // Premultiplied, every white texel has all four channels equal (for example 255 at alpha 90
    // becomes 90, 90, 90, 90), which allows intensity storage.
    const Bytes white = {255, 255, 255, 0, 255, 255, 255, 90, 255, 255, 255, 200, 255, 255, 255, 255};
    // Grey channels that differ from their alpha need luminance and alpha.
    const Bytes grey = {30, 30, 30, 255, 200, 200, 200, 128, 90, 90, 90, 40, 255, 255, 255, 0};
    const Bytes opaque = {0, 0, 0, 77, 77, 77, 160, 160, 160, 255, 255, 255};
    data.write("white.png", writePng(PngSpec(2, 2, PNG_COLOR_TYPE_RGBA, 8, white)));
    data.write("grey.png", writePng(PngSpec(2, 2, PNG_COLOR_TYPE_RGBA, 8, grey)));
    data.write("opaque.png", writePng(PngSpec(2, 2, PNG_COLOR_TYPE_RGB, 8, opaque)));
    const struct {
        const char* name;
        Bytes rgba;  // the texels as decoded, RGBA
        GLint internalFormat;
    } cases[] = {
        {"white.png", white, GL_INTENSITY},
        {"grey.png", grey, GL_LUMINANCE_ALPHA},
        {"opaque.png", {0, 0, 0, 255, 77, 77, 77, 255, 160, 160, 160, 255, 255, 255, 255, 255}, GL_LUMINANCE},
    };
    // The batch draws through this pool; it is shut down at the end of the test.
    VertexBufferPool::init();
    RenderTarget compactTarget(8, 8), fullTarget(8, 8);
    useTargetAsScreen(compactTarget);
    QuadBatch batch(4);
    // In the field order checked by the sampling test below, 1 in the first two fields asks for
    // linear minification and magnification.
    const TextureSampling linear{1, 1, 0, 0};
    // A coloured, partly transparent tint means the comparison also covers the tint multiply and
    // blending.
    const PackedColor tint = PackedColor::fromChannels(255, 160, 40, 230);
    const auto drawOnto = [&](const RenderTarget& target, const Texture& texture) {
        bindTarget(target);
        setBlendMode(Blend::Off);
        clearToColor(PackedColor::fromChannels(20, 90, 160, 255));
        batch.begin();
        batch.drawRegion(texture, {0, 0}, fpRect(0, 0, 2, 2), tint, 0, 0.0f, {0, 0}, {4, 4}, 0, 0.0f);
        batch.flush(0);
        return readPixels(target, 0, 0, 8, 8);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Texture compact(c.name, true, linear);
        EXPECT_EQ(levelParameter(compact, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
        // Dynamic textures take their pixels as given, while file loads premultiply, so the
        // reference is premultiplied here with 4 texels.
        Bytes premultiplied = c.rgba;
        premultiplyAlpha(premultiplied.data(), 4);
        const auto full = Texture::createDynamic(PixelFormatRGBA8, iVector2(2, 2), linear);
        full->uploadPixels(premultiplied.data());
        // Both targets get the same clear and draw, so any pixel difference comes from the storage
        // alone.
        const std::vector<test::Pixel> expected = drawOnto(fullTarget, *full);
        const std::vector<test::Pixel> shown = drawOnto(compactTarget, compact);
        EXPECT_EQ(shown, expected);
        // Without this check, a draw that showed nothing would make both sides equal.
        EXPECT_FALSE(shown.front() == shown.back()) << "the drawing shows the texels, not one colour";
    }
    VertexBufferPool::shutdown();
}

TEST_F(TextureGLTest, SamplingIsAppliedAndMipmapFiltersAskForMipmaps) {
    data.write("a.png", writePng(PngSpec(4, 4, PNG_COLOR_TYPE_RGB, 8, Bytes(48, 1))));
    data.write("b.png", writePng(PngSpec(4, 4, PNG_COLOR_TYPE_RGB, 8, Bytes(48, 1))));
    // The mipmapped minification filter turns on GL_GENERATE_MIPMAP; the plain texture's linear
    // filter leaves it off.
    const Texture mipmapped("a.png", true, TextureSampling{5, 1, 1, 0});
    const Texture plain("b.png", true, TextureSampling{1, 0, 0, 1});
    EXPECT_EQ(parameter(mipmapped, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(parameter(mipmapped, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(mipmapped, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(mipmapped, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(mipmapped, GL_GENERATE_MIPMAP), GL_TRUE);
    EXPECT_EQ(parameter(plain, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(plain, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(plain, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(parameter(plain, GL_GENERATE_MIPMAP), GL_FALSE);
}

TEST_F(TextureGLTest, AWorkerLoadIsUploadedAtTheNextPump) {
    data.write("Textures/key_1.png", writePng(PngSpec(8, 8, PNG_COLOR_TYPE_RGBA, 8, Bytes(256, 255))));
    std::shared_ptr<Texture> loaded;
    // The worker is not the render thread, so it decodes and sizes the texture but only posts the
    // upload.
    std::thread worker([&loaded] { loaded = std::make_shared<Texture>("Textures/key_1.png", false, TextureSampling{}); });
    worker.join();
    EXPECT_EQ(loaded->glTexture(), 0u);
    EXPECT_FLOAT_EQ(loaded->width(), 8.0f);
    // The posted upload runs only here, giving the texture its GL name.
    pumpRenderQueue();
    ASSERT_NE(loaded->glTexture(), 0u);
    EXPECT_EQ(glIsTexture(loaded->glTexture()), GL_TRUE);
    // A second load shares the record and the GL texture.
    const Texture again("Textures/key_1.png", false, {});
    EXPECT_EQ(again.glTexture(), loaded->glTexture());
}

// Dynamic textures are never cached, so their holder's release is the last one.
TEST_F(TextureGLTest, TheLastReleaseOnAWorkerDeletesOnTheRenderThread) {
    auto texture = Texture::createDynamic(PixelFormatRGBA8, iVector2(2, 2), TextureSampling{});
    const unsigned name = texture->glTexture();
    ASSERT_EQ(glIsTexture(name), GL_TRUE);
    // The worker drops the only reference, and the deletion is posted, not performed, so the name
    // stays valid until the pump.
    std::thread worker([held = std::move(texture)]() mutable { held.reset(); });
    worker.join();
    EXPECT_EQ(glIsTexture(name), GL_TRUE);
    pumpRenderQueue();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

TEST_F(TextureGLTest, ReleasesAfterTheContextIsGoneDeleteNothing) {
    auto onMain = Texture::createDynamic(PixelFormatRGBA8, iVector2(2, 2), TextureSampling{});
    auto onWorker = Texture::createDynamic(PixelFormatRGBA8, iVector2(2, 2), TextureSampling{});
    const unsigned names[] = {onMain->glTexture(), onWorker->glTexture()};
    std::thread worker([held = std::move(onWorker)]() mutable { held.reset(); });
    worker.join();  // its deletion waits in the queue
    // From here on, neither the queued deletion nor the direct release on this thread touches GL.
    markRenderContextLost();
    onMain.reset();
    pumpRenderQueue();
    markRenderThread();
    // Both names survive, so the test deletes them itself to leave no textures behind in the
    // context.
    for (const unsigned name : names) {
        EXPECT_EQ(glIsTexture(name), GL_TRUE);
        glDeleteTextures(1, &name);
    }
}

TEST_F(TextureGLTest, APurgeDeletesTheGLTexturesNothingHolds) {
    data.write("a.png", writePng(PngSpec(2, 2, PNG_COLOR_TYPE_RGB, 8, Bytes(12, 9))));
    unsigned name = 0;
    {
        const Texture texture("a.png", true, {});
        name = texture.glTexture();
        // The pump runs the upload's queued work first, so only the Texture object holds the
        // record during this purge.
        pumpRenderQueue();
        Texture::purgeCache();
        EXPECT_EQ(glIsTexture(name), GL_TRUE);
    }
    // The Texture object is gone, but the cache entry still holds the record until the next purge.
    EXPECT_EQ(glIsTexture(name), GL_TRUE);  // the cache still holds it
    Texture::purgeCache();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

// An upload queues a warm-up draw; until the queue is pumped it must not count as a holder,
// or a purge keeps the record, and a later load (under another art scale, in the next
// test of the program) would be handed the stale one.
TEST_F(TextureGLTest, AWarmUpStillQueuedKeepsNothingFromThePurge) {
    data.write("b.png", writePng(PngSpec(2, 2, PNG_COLOR_TYPE_RGB, 8, Bytes(12, 9))));
    unsigned name = 0;
    {
        const Texture texture("b.png", false, {});
        name = texture.glTexture();
        ASSERT_EQ(glIsTexture(name), GL_TRUE);
    }
    Texture::purgeCache();
    // The queued warm-up did not keep the record alive, so the purge emptied the cache and deleted
    // the GL texture.
    EXPECT_EQ(TextureCache::size(), 0u);
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    // A 2-pixel image at scale 0.5 gives width 1; a stale record would still report 2.
    textureScale = 0.5f;
    const Texture again("b.png", false, {});
    textureScale = 1.0f;
    EXPECT_FLOAT_EQ(again.width(), 1.0f) << "loaded afresh at the scale of the moment";
    pumpRenderQueue();  // the purged record's warm-up finds nothing to draw
    EXPECT_EQ(glIsTexture(again.glTexture()), GL_TRUE);
}

TEST_F(TextureGLTest, DynamicTexturesTakeTheirFormatAndNewPixels) {
    const auto rgb = Texture::createDynamic(PixelFormatRGB565, iVector2(3, 2), TextureSampling{});
    // Dynamic textures share one fixed name and are never entered in the cache (its size stays 0).
    EXPECT_EQ(rgb->cached()->name, "$dynamic");
    EXPECT_EQ(rgb->cached()->channels, 3);
    EXPECT_FALSE(rgb->cached()->alpha);
    EXPECT_FLOAT_EQ(rgb->width(), 3.0f);  // never scaled
    EXPECT_EQ(TextureCache::size(), 0u);
    // Rows of 3 x 2 bytes: not a multiple of 4, so the unpack alignment must follow.
    const std::uint16_t red = 0xF800, blue = 0x001F;
    const std::uint16_t pixels[6] = {red, blue, red, blue, red, blue};
    rgb->uploadPixels(pixels);
    const Bytes read = contents(*rgb);
    // The second row starts at byte 6; if rows were aligned to 4 it would be read from byte 8, and
    // texel (0, 1) at read bytes 12 to 16 would come out red instead of blue.
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 8), (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));
    EXPECT_EQ(Bytes(read.begin() + 12, read.begin() + 16), (Bytes{0, 0, 255, 255}));

    const auto rgba = Texture::createDynamic(PixelFormatRGBA8, iVector2(2, 1), TextureSampling{});
    EXPECT_EQ(rgba->cached()->channels, 4);
    // The bytes come back unchanged: dynamic uploads are not premultiplied, or colour 1, 2, 3 at
    // alpha 4 would be scaled down.
    const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    rgba->uploadPixels(bytes);
    EXPECT_EQ(contents(*rgba), Bytes(bytes, bytes + 8));
}

} // namespace
} // namespace zor
