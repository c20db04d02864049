#pragma once
// The game objects a frame's draw list holds, as the renderer built it for the frame
// (GameHarness::frame): what reaches the screen, not what the rules say should. An object
// whose sprite the list leaves out is not there, whatever its flags.
//
//     for (const GameObject* object : drawnObjects(*harness.frame())) ...

#include <vector>

namespace zor {
class GameObject;
namespace presentation {
class Visualizer;
}
} // namespace zor

namespace zor::test {

// In the list's painter's order; each object once.
std::vector<const GameObject*> drawnObjects(const presentation::Visualizer& frame);

} // namespace zor::test
