// The whole frame as the program draws it, the world through the real renderer (its light
// map and bloom) and the in-game interface over it: a key cap standing over the mine's save
// stone, whose crystal glows, shows its own pixels, as it does over an empty frame. A
// screenshot of the frame is written beside the test program.

#include <memory>
#include <string>
#include <vector>

#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/system/SystemComponents.h"
#include "game/ui/ProgramPorts.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/ui/widgets/Indicator.h"
#include "game/ui/widgets/KeyTextures.h"
#include "Framework/core/events/SystemEvents.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

// The interface and the renderer the program makes, over the harness's recorders.
class DrawnGamePorts final : public ForwardingPorts {
public:
    using ForwardingPorts::ForwardingPorts;
    std::shared_ptr<UserInterface> makeUserInterface(IngameGraphics* graphics, SystemComponents* components,
                                                     World& world) const override {
        return m_program.makeUserInterface(graphics, components, world);
    }
    std::shared_ptr<VisualizerPort> makeVisualizer(SystemComponents* components, IngameGraphics* graphics,
                                                   World& world) const override {
        return m_program.makeVisualizer(components, graphics, world);
    }

private:
    ProgramPorts m_program;
};

class PromptsOverTheWorld : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VertexBufferPool::init();
        registerMenuItemTypes();
        MenuItemFactoryRegistry::instance().addType<IndicatorMenuItem>("indicator");
        // The view at one pixel a unit: the context draws into a window of the view's size
        // for the test, the renderer's screen.
        m_testWindow = SDL_GL_GetCurrentWindow();
        m_window = SDL_CreateWindow("prompts over the world", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    window.x, window.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GL_MakeCurrent(m_window, SDL_GL_GetCurrentContext()), 0) << SDL_GetError();
        test::HarnessOptions options(7, "mine1");
        options.screens = true;
        options.graphics = [](SystemComponents& components) {
            // The level's sprites are loaded as the level names them, as the program has them.
            components.spriteManagers->setLoadOnDemand(true);
            auto graphics = std::make_shared<IngameGraphics>(components);
            graphics->loadLightTile();
            graphics->loadTileAtlas();
            graphics->loadDecalAtlas();
            graphics->loadBeamAtlas();
            return graphics;
        };
        options.ports = [](std::shared_ptr<const GamePorts> recorders) -> std::shared_ptr<const GamePorts> {
            return std::make_shared<DrawnGamePorts>(std::move(recorders));
        };
        if (!SystemEvents::exists()) new SystemEvents();
        loadKeyTextures();
        pumpRenderQueue();
        if (!SettingsHandler::exists()) settings = std::make_unique<SettingsHandler>();
        harness = std::make_unique<test::GameHarness>(options);
        harness->runSteps(2);
        std::vector<std::string> bound;
        InputState::global().getBindings("activate", bound);
        if (bound.empty()) InputState::global().bind("activate", "Key.E");
    }
    void TearDown() override {
        harness.reset();
        SystemEvents::instance().shutdown.fire();
        settings.reset();
        Texture::purgeCache();
        VertexBufferPool::shutdown();
        if (m_window) {
            SDL_GL_MakeCurrent(m_testWindow, SDL_GL_GetCurrentContext());
            SDL_DestroyWindow(m_window);
        }
        GLTest::TearDown();
    }

    // The screen's one viewport the whole window, showing the view's 640 x 360 units.
    void useWholeWindow() {
        Screen::initViewports();
        Screen::setCurrentViewportIndex(0);
        Screen::Viewport& viewport = Screen::viewports().front();
        viewport = Screen::Viewport{};
        viewport.windowWidth = viewport.width = window.x;
        viewport.windowHeight = viewport.height = window.y;
        viewport.virtualWidth = 640.0f;
        viewport.virtualHeight = 360.0f;
        viewport.updateScale();
    }
    // The window's pixels, rows from the top.
    std::vector<Pixel> windowPixels() const {
        std::vector<Pixel> pixels(std::size_t(window.x) * std::size_t(window.y));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, window.x, window.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<Pixel> fromTop(pixels.size());
        for (int y = 0; y < window.y; ++y)
            std::copy_n(pixels.begin() + std::ptrdiff_t(y) * window.x, window.x,
                        fromTop.begin() + std::ptrdiff_t(window.y - 1 - y) * window.x);
        return fromTop;
    }

    IngameInterface& ui() { return static_cast<IngameInterface&>(harness->game().userInterface()); }
    World& world() { return harness->world(); }

    void savePng(const std::string& name) const {
        const std::vector<Pixel> pixels = windowPixels();
        spriteset::RgbaImage image(window.x, window.y);
        for (int y = 0; y < window.y; ++y)
            for (int x = 0; x < window.x; ++x) {
                const Pixel& p = pixels[std::size_t(y * window.x + x)];
                std::uint8_t* out = image.at(x, y);
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
            }
        spriteset::writePngFile(name, image);
    }

    const iVector2 window{640, 360};
    SDL_Window* m_testWindow = nullptr;
    SDL_Window* m_window = nullptr;
    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<SettingsHandler> settings;
    std::unique_ptr<test::GameHarness> harness;
};

// The save stone's crystal, the brightest thing of the mine's arrival, under the E cap the
// stone asks for: where the cap is opaque (the same over black and over white, drawn alone),
// the frame shows the cap's pixels, with the crystal's glow lit under it in the world alone.
TEST_F(PromptsOverTheWorld, AKeyCapOverTheSaveStonesGlowingCrystalShowsItsOwnPixels) {
    useWholeWindow();
    const Level& level = *world().level;
    const PatchPointObject* stone = nullptr;
    for (const PatchPointObject& object : level.pointObjects)
        if (object.name.find("save_stone") != std::string::npos) stone = &object;
    ASSERT_NE(stone, nullptr) << "the mine's save stone";
    ActorObject& miner = *world().player();
    const auto settle = [&] {
        for (int step = 0; step < 30; ++step) {
            ui().showIndicator("activate", "prompt_save");
            harness->runSteps(1);
        }
        return ui().status()->currentIndicator()->iconBounds();
    };
    miner.setPosition({stone->x, stone->y + 40.0f});
    const fpRect first = settle();
    // The crystal stands on the pillar, its middle 28 units over the stone's foot: the miner
    // goes down until his cap's middle is there.
    const float crystalInView = stone->y - 28.0f - world().camera.getTopLeft().y;
    miner.setPosition({stone->x, stone->y + 40.0f + crystalInView - (first.y + first.h / 2.0f)});
    const fpRect cap = settle();
    ASSERT_NEAR(cap.y + cap.h / 2.0f, crystalInView, 2.0f) << "the cap over the crystal";

    const auto pixelsOfCap = [&](const std::vector<Pixel>& frame) {
        std::vector<Pixel> pixels;
        for (int y = int(cap.y); y < int(cap.bottom()); ++y)
            for (int x = int(cap.x); x < int(cap.right()); ++x) pixels.push_back(frame[std::size_t(y * window.x + x)]);
        return pixels;
    };
    const std::vector<Pixel> played = pixelsOfCap(windowPixels());
    savePng("prompt-over-the-save-stone.png");
    const auto alone = [&](PackedColor background, bool world) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window.x, window.y);
        clearToColor(background);
        if (world) {
            harness->game().drawWorld(UpdateRecord{});
        } else {
            harness->components()->quadBatch->setScreenProjection();
            ui().draw();
        }
        return pixelsOfCap(windowPixels());
    };
    const std::vector<Pixel> overBlack = alone(PackedColor(0xFF000000u), false);
    const std::vector<Pixel> overWhite = alone(PackedColor(0xFFFFFFFFu), false);
    const std::vector<Pixel> worldAlone = alone(PackedColor(0xFF000000u), true);

    int glowing = 0;
    for (const Pixel& pixel : worldAlone) glowing += pixel.b > 200 && pixel.g > 180 ? 1 : 0;
    EXPECT_GT(glowing, 20) << "the crystal's glow under the cap, in the world alone";
    int opaque = 0, shown = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        if (!(overBlack[i].r == overWhite[i].r && overBlack[i].g == overWhite[i].g && overBlack[i].b == overWhite[i].b))
            continue;
        ++opaque;
        shown += test::nearPixel({played[i].r, played[i].g, played[i].b, 255},
                                 {overBlack[i].r, overBlack[i].g, overBlack[i].b, 255}, 2)
                     ? 1
                     : 0;
    }
    ASSERT_GT(opaque, int(cap.w * cap.h) / 2) << "the cap's face";
    EXPECT_EQ(shown, opaque) << "the cap's own pixels where it is opaque";
}

} // namespace
} // namespace zor
