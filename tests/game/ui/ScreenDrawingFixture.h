#pragma once
// The in-game screens drawn into an offscreen target over the sample data: "Sprites/ui"
// with its fonts, the English table and the definitions, the game's 640 x 360 units
// spread over the target, a transparent black frame; and the frame written as a PNG
// screenshot beside the test program.

#include <memory>
#include <string>
#include <vector>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/system/SystemComponents.h"
#include "tests/game/ui/InterfaceFixture.h"
#include "tests/support/gl/GLTestContext.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

#include <gtest/gtest.h>

namespace zor::test {

class ScreenDrawing : public GLTest {
protected:
    explicit ScreenDrawing(int width = 640, int height = 360) : target(width, height), m_size{width, height} {}

    void SetUp() override {
        GLTest::SetUp();
        VertexBufferPool::init();
        loadSampleGameData(settings, localization);
        useTargetAsScreen(target, 640.0f, 360.0f);
        Screen::setCurrentViewportIndex(0);
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        components = std::make_unique<SystemComponents>(std::make_shared<QuadBatch>(4096), nullptr, nullptr, nullptr,
                                                        fonts);
        ui = components->spriteManagers->get("Sprites/ui");
        bindTarget(target);
        setBlendMode(0);
        clearToColor(PackedColor(0));
    }
    // Whatever holds sprites or textures goes first.
    void TearDown() override {
        components.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        textureScale = textureMapScale = 1.0f;
        GLTest::TearDown();
    }

    void saveScreenshot(const std::string& name) const {
        const int width = m_size[0];
        const int height = m_size[1];
        const std::vector<Pixel> rows = readPixels(target, 0, 0, width, height);
        spriteset::RgbaImage image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Pixel& p = rows[static_cast<std::size_t>((height - 1 - y) * width + x)];
                std::uint8_t* out = image.at(x, y);
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
            }
        }
        spriteset::writePngFile(name, image);
    }

    RenderTarget target;
    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<LocalizationHandler> localization;
    std::unique_ptr<SystemComponents> components;
    ISpriteManager* ui = nullptr;

private:
    int m_size[2];
};

} // namespace zor::test
