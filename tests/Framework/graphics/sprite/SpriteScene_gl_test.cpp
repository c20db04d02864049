// A scene drawn with its perspective camera into a render target.

#include "Framework/core/io/Files.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/render/RenderState.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/sprite/SpriteScene.h"
#include "tests/Framework/graphics/sprite/SpriteTestData.h"
#include "tests/support/gl/GLTestContext.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::Pixel;

// 6 x 6 dots centred on their nodes, authored around the origin: the red one a step
// back, where the scene's pixels are the screen's, the blue one twice as far.
const char* const sceneXml = R"(<SpriteSet FramesPerSecond="10" Padding="2">
  <Image File="red.png"/><Image File="blue.png"/>
  <Sprite Name="red_dot" Texture="red" Origin="-3;-3"/>
  <Sprite Name="blue_dot" Texture="blue" Origin="-3;-3"/>
  <Sprite Name="scene">
    <Child Name="near__depth__100" Sprite="red_dot" Position="0;-8"/>
    <Child Name="far__depth__200" Sprite="blue_dot" Position="8;8"/>
  </Sprite>
  <Sprite Name="marker"><Child Name="dot" Sprite="red_dot"/></Sprite>
</SpriteSet>)";

class SpriteSceneGLTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VertexBufferPool::init();
        useTargetAsScreen(target);
        batch = std::make_unique<QuadBatch>(16);
        data = std::make_unique<test::TempGameData>();
        data->writeSpriteSet("Sprites/scene", sceneXml,
                             {{"red.png", test::solidImage(6, 6, 255, 0, 0)},
                              {"blue.png", test::solidImage(6, 6, 0, 0, 255)}});
        manager = std::make_unique<SpriteManager>("Sprites/scene");
        scene = manager->createSprite("scene");
        red = manager->createSprite("marker");
    }
    void TearDown() override {
        red.reset();
        scene.reset();
        manager.reset();
        data.reset();
        initFileSystem("BundlePC");
        batch.reset();
        VertexBufferPool::shutdown();
        GLTest::TearDown();
    }

    Pixel at(int x, int y) { return pixelAt(target, x, y); }

    RenderTarget target{32, 32};
    std::unique_ptr<QuadBatch> batch;
    std::unique_ptr<test::TempGameData> data;
    std::unique_ptr<SpriteManager> manager;
    SpritePtr scene;
    SpritePtr red;
};

TEST_F(SpriteSceneGLTest, FartherNodesAreSmallerAndTheBatchGetsItsScreenBack) {
    const Pixel black{0, 0, 0, 255}, red_{255, 0, 0, 255}, blue{0, 0, 255, 255};
    startScene(*scene, false);
    scene->update(0.0f, false);
    bindTarget(target);
    setBlendMode(0);
    clearToColor(PackedColor::fromChannels(0, 0, 0, 255));
    batch->begin();
    // Queued in screen pixels before the scene: drawn as queued.
    red->setPosition(4.0f, 28.0f);
    red->update(0.0f, false);
    red->draw(*batch);
    drawScene(*batch, *scene);
    // And after it, again in screen pixels.
    red->setPosition(28.0f, 28.0f);
    red->update(0.0f, false);
    red->draw(*batch);
    batch->flush(0);

    // One step back: at its authored size, the origin at the centre, y down.
    EXPECT_EQ(at(16, 8), red_);
    EXPECT_EQ(at(14, 6), red_);
    EXPECT_EQ(at(17, 10), red_);
    EXPECT_EQ(at(11, 8), black);
    EXPECT_EQ(at(20, 8), black);
    EXPECT_EQ(at(16, 3), black);
    // Two steps back: half the size and half the offset.
    EXPECT_EQ(at(20, 20), blue);
    EXPECT_EQ(at(17, 20), black);
    EXPECT_EQ(at(23, 20), black);
    EXPECT_EQ(at(20, 23), black);

    EXPECT_EQ(at(4, 28), red_) << "queued before the scene";
    EXPECT_EQ(at(28, 28), red_) << "queued after the scene";
    EXPECT_EQ(at(16, 28), black);
}

} // namespace
} // namespace zor
