#include "Framework/graphics/sprite/SpriteScene.h"

#include <algorithm>
#include <string>

#include "Framework/core/math/Angle.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/screen/Screen.h"

namespace zor {

float sceneFieldOfView() { return kMapViewAngle; }

float sceneDepthOffset(const Sprite& node) {
    const std::vector<SettingValue>& parameters = node.getNameParameters();
    if (parameters.size() < 2) return 0.0f;
    std::string key;
    float n = 0.0f;
    if (!convertSetting(parameters[0], key) || key != "depth") return 0.0f;
    if (!convertSetting(parameters[1], n)) return 0.0f;
    return std::clamp(n / 100.0f, 0.0f, 4.0f);
}

void startScene(Sprite& root, bool playOnce) {
    // The root has no keys to blend; its descendants do.
    root.setInterpolation(true);
    root.setScale(1.0f, 1.0f);
    root.setPosition(0.0f, 0.0f);
    root.setZ(0.0f);
    root.visitChildren(
        std::string(),
        [](Sprite& node) {
            const float offset = sceneDepthOffset(node);
            if (offset != 0.0f) node.setZ(node.localState().z + offset);
        },
        SpriteVisit::All);
    root.restart();
    root.setCuesEnabled(true);
    root.resetToStart();
    if (playOnce) root.setPlayOnce(true);
}

void drawScene(QuadBatch& batch, const Sprite& root) {
    // Each set of quads is begun: after a flush without begin, quads of the texture drawn
    // last would open no run and not be drawn.
    const BlendMode blendMode = batch.blendMode;
    if (batch.count() > 0) {
        batch.flush(0);
        batch.begin();
    }
    const float width = Screen::viewports().front().visibleArea.w;
    batch.transformBlock.setPerspective(makeRotationXMatrix(kPi), sceneFieldOfView(), SceneNear, SceneFar);
    batch.setTransform(fpMatrix4::scaling(1.0f / width, 1.0f / width, 1.0f));
    batch.currentEffect = &batch.defaultEffect();
    batch.blendMode = blendMode;
    root.draw(batch);
    batch.flush(0);
    batch.begin();
    batch.blendMode = blendMode;
    batch.setScreenProjection();
}

} // namespace zor
