// Preparing a sprite tree as a scene: depth offsets from node names, the start state.

#include "Framework/graphics/sprite/SpriteScene.h"

#include "tests/Framework/graphics/sprite/SpriteTestData.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

// Child names with a depth suffix set their z; per the cases below, a depth of N gives N / 100,
// held to the range 0 to 4. A name with another suffix, or a depth that is not a number, is left
// alone.
const char* const sceneXml = R"(<SpriteSet FramesPerSecond="10">
  <Sprite Name="scene" Frames="6">
    <Child Name="hill__depth__250" Sprite="hill" Life="0;5"/>
    <Child Name="sky__depth__1000" Sprite="leaf" Life="0;5"/>
    <Child Name="front__depth__-50" Sprite="leaf" Life="0;5"/>
    <Child Name="plain" Sprite="leaf" Life="0;5"/>
    <Child Name="other__size__300" Sprite="leaf" Life="0;5"/>
    <Child Name="word__depth__far" Sprite="leaf" Life="0;5"/>
    <Child Name="late__depth__100" Sprite="leaf" Life="4;5"/>
  </Sprite>
  <Sprite Name="hill" Frames="4">
    <Child Name="tree__depth__50" Sprite="leaf" Life="0;3"/>
  </Sprite>
  <Sprite Name="leaf"/>
</SpriteSet>)";

// Worked values: 250 gives 2.5, 1000 is held to 4 and -50 to 0. The late node gets its depth
// although its Life only starts at frame 4.
TEST(SpriteScene, DepthNamesPushNodesBackHeldToZeroToFour) {
    test::TestTrees trees(sceneXml);
    SpritePtr scene = trees.make("scene");
    // The root's placement is set on purpose; the start must reset it to the origin, depth 0 and
    // scale 1.
    scene->setPosition(5.0f, 6.0f);
    scene->setZ(2.0f);
    scene->setScale(2.0f, 3.0f);
    // A node without a depth name keeps the z it already has.
    scene->findDescendant("plain")->setZ(0.5f);
    startScene(*scene, false);

    const struct {
        const char* node;
        float z;
    } cases[] = {
        {"hill__depth__250", 2.5f}, {"sky__depth__1000", 4.0f},   {"front__depth__-50", 0.0f},
        {"plain", 0.5f},            {"other__size__300", 0.0f},   {"word__depth__far", 0.0f},
        {"tree__depth__50", 0.5f},  {"late__depth__100", 1.0f},
    };
    for (const auto& c : cases) {
        const Sprite* node = scene->findDescendant(c.node);
        ASSERT_NE(node, nullptr) << c.node;
        EXPECT_FLOAT_EQ(node->localState().z, c.z) << c.node;
    }
    const SpriteNodeState& root = scene->localState();
    EXPECT_EQ(root.x, 0.0f);
    EXPECT_EQ(root.y, 0.0f);
    EXPECT_EQ(root.z, 0.0f);
    EXPECT_EQ(root.scaleX, 1.0f);
    EXPECT_EQ(root.scaleY, 1.0f);

    // After an update, world depth is the sum along the chain: hill 2.5 plus tree 0.5 gives 3.0.
    scene->update(0.0f, false);
    EXPECT_FLOAT_EQ(scene->findDescendant("tree__depth__50")->worldPlacement().z, 3.0f)
        << "a node's depth adds to its parent's";
}

TEST(SpriteScene, StartsFromFrameZeroWithCuesLoopingOrOnce) {
    test::TestTrees trees(sceneXml);
    for (const bool once : {false, true}) {
        SCOPED_TRACE(once ? "play once" : "looping");
        SpritePtr scene = trees.make("scene");
        Sprite& hill = *scene->findDescendant("hill__depth__250");
        // At 10 frames a second, 0.35 s from frame 3 passes frames 3, 4 and 5 of the six, so the
        // play-once run is finished.
        scene->playFromFrame(3, true);
        scene->update(0.35f, false);
        ASSERT_TRUE(scene->isFinished());
        // The cue marker and a child frame are changed so the start can be seen to reset them.
        scene->setCueMarker(2.0f);
        hill.setFrame(2);

        startScene(*scene, once);
        EXPECT_EQ(scene->currentFrame(), 0u);
        EXPECT_EQ(scene->time(), 0.0f);
        EXPECT_TRUE(scene->isPlaying());
        EXPECT_FALSE(scene->isFinished());
        EXPECT_EQ(scene->isPlayOnce(), once);
        EXPECT_TRUE(scene->cuesEnabled());
        // Starting resets the cue marker to -1.
        EXPECT_EQ(scene->cueMarker(), -1.0f);
        EXPECT_EQ(hill.currentFrame(), 0u);
        EXPECT_TRUE(hill.isPlaying()) << "the nodes below restart too";
        EXPECT_FALSE(hill.isPlayOnce());
        EXPECT_TRUE(hill.interpolates());
        EXPECT_TRUE(scene->findDescendant("tree__depth__50")->interpolates());

        // After 0.65 s from frame 0 the run has gone beyond the six frames (0.6 s), so only a
        // play-once run ends; a looping one wraps around.
        scene->update(0.65f, false);
        EXPECT_EQ(scene->isFinished(), once) << "past the last frame";
    }
}

} // namespace
} // namespace zor
