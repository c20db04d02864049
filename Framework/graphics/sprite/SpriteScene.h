#pragma once
// A scene is a sprite tree drawn with a perspective camera: authored in virtual pixels
// around the origin, with nodes farther away in z drawn smaller. The intro film and the
// title background are scenes.

#include "Framework/graphics/sprite/Sprite.h"

namespace zor {

class QuadBatch;

// The horizontal field of view of the scene camera, 2 atan(0.5): a node at z 1 is drawn
// at its authored size over the first viewport's visible width.
float sceneFieldOfView();
constexpr float SceneNear = 0.5f;
constexpr float SceneFar = 150.0f;

// The z a node named "<name>__depth__<n>" is moved back by: n / 100 held to 0..4.
float sceneDepthOffset(const Sprite& node);

// Key-frame interpolation on every node, the root at the origin at scale 1, each node
// pushed back by its depth offset, and the tree started from frame 0 with cues on,
// looping unless `playOnce`. May run on the worker while the scene is not yet shown.
void startScene(Sprite& root, bool playOnce);

// Draws the tree with the scene camera for the current viewport, then leaves the batch
// begun again with its screen projection and blend mode. Quads queued before are drawn
// first, with the projection they were queued under.
void drawScene(QuadBatch& batch, const Sprite& root);

} // namespace zor
