/*
 * Implements the sight rules: the sprite turn from the object's definition and facing, and the
 * tests that pick the stepped and shown objects.
 */
#include "game/presentation/ObjectSight.h"

#include "game/world/Camera.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/GameObject.h"

namespace zor::presentation {

SpriteTurn spriteTurn(const GameObject& object) {
    const GameObjectDefinition& definition = object.gameObjectDefinition();
    const float scale = definition.spriteScale;
    if (definition.canRotate) return {{scale, scale}, object.facing.angle(), true};
    // Only a negative facing.x mirrors the sprite. Both 0 and positive keep +scale, so a zero
    // facing draws unmirrored.
    return {{object.facing.x < 0.0f ? -scale : scale, scale}, 0.0f, false};
}

fpRect drawnArea(const World& world, const Camera& camera) {
    // An active area of zero or negative width counts as none.
    return world.activeArea.w > 0.0f ? world.activeArea : camera.visibleRect;
}

bool steppedForDrawing(const GameObject& object, const fpRect& bounds, const fpRect& area) {
    return object.gameObjectDefinition().forceUpdateVisualization || rectsOverlap(bounds, area);
}

bool spriteShows(const GameObject& object) {
    const fpVector2 scale = spriteTurn(object).scale;
    // A definition whose spriteScale is 0 never shows, even while the object is visible.
    return object.visible && scale.x != 0.0f && scale.y != 0.0f;
}

} // namespace zor::presentation
