/*
 * Loads the numbered key frame textures from the sample bundle under a GL context and checks them
 * one by one. Each is checked for its file name, a width of 16, a GL texture name, and the wrap
 * modes read back from GL: repeat along the axes an edge or the centre stretches, clamp for the
 * corners. Numbers outside 1 to KeyTextureCount give null. Firing the shutdown event then empties
 * every slot.
 */
#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/io/Files.h"
#include "Framework/graphics/texture/Texture.h"
#include "game/ui/widgets/KeyTextures.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/gl/GLTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace zor {
namespace {

class KeyTexturesTest : public test::GLTest {};

TEST_F(KeyTexturesTest, TheNineShippedKeysLoadAndGoWithTheShutdownList) {
    // Created only when absent, so an instance left by an earlier test is reused. The shutdown
    // event fired at the end belongs to this instance.
    if (!SystemEvents::exists()) new SystemEvents();
    initFileSystem("BundlePC");
    test::LogCapture log;
    loadKeyTextures();
    // Pumped before anything is inspected, so work queued by the load has run when the GL names
    // and wrap modes are read.
    pumpRenderQueue();
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    for (int number = 1; number <= KeyTextureCount; ++number) {
        const std::shared_ptr<Texture> texture = keyTexture(number);
        ASSERT_NE(texture, nullptr) << number;
        EXPECT_EQ(texture->cached()->name, "Textures/key_" + std::to_string(number) + ".png");
        EXPECT_EQ(texture->cached()->pixelWidth, 16) << number;
        EXPECT_NE(texture->glTexture(), 0u) << number;
        // 2 and 8 repeat across, 4 and 6 down, 5 both ways, the corners clamp.
        const bool across = number == 2 || number == 5 || number == 8;
        const bool down = number == 4 || number == 5 || number == 6;
        // The wrap modes are read from GL state itself, so the texture must be bound to the 2D
        // target first.
        glBindTexture(GL_TEXTURE_2D, texture->glTexture());
        GLint wrapS = 0;
        GLint wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(wrapS, across ? GL_REPEAT : GL_CLAMP_TO_EDGE) << number;
        EXPECT_EQ(wrapT, down ? GL_REPEAT : GL_CLAMP_TO_EDGE) << number;
    }
    // Numbering starts at 1, so both 0 and one past the count are out of range.
    EXPECT_EQ(keyTexture(0), nullptr);
    EXPECT_EQ(keyTexture(KeyTextureCount + 1), nullptr);

    SystemEvents::instance().shutdown.fire();
    for (int number = 1; number <= KeyTextureCount; ++number) EXPECT_EQ(keyTexture(number), nullptr) << number;
}

} // namespace
} // namespace zor
