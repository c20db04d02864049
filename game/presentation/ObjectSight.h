#pragma once
// Which game objects the world's drawing shows in a step, and how their sprites are turned:
// the rules the Visualizer draws by, free of GL and of sprites, so that a run without a
// screen judges what a player sees by the rules the screen shows it by.

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

namespace zor {
class Camera;
class GameObject;
class World;
} // namespace zor

namespace zor::presentation {

// A sprite's scale and rotation as its object faces.
struct SpriteTurn {
    fpVector2 scale;
    float rotation = 0.0f;
    bool rotates = false;  // rotation applies (the definition's CanRotate)
};
// A rotating object turns to its facing's angle; any other is mirrored by its facing's
// side, and one facing neither way (a facing of (0, 0), as the sentinel's fight sets) is
// drawn as it was made, not squashed to nothing.
SpriteTurn spriteTurn(const GameObject& object);

// The part of the world whose objects are stepped for drawing: the World's active area
// while it has one, else the camera's view.
fpRect drawnArea(const World& world, const Camera& camera);

// Whether the object, its drawing's bounds at `bounds`, is stepped for drawing: forced by
// its definition, or its bounds meet the area.
bool steppedForDrawing(const GameObject& object, const fpRect& bounds, const fpRect& area);

// Whether a stepped object's sprite shows anything: the object is shown and its sprite
// turned to a size of more than nothing.
bool spriteShows(const GameObject& object);

} // namespace zor::presentation
