#pragma once
// The animation inputs of an actor's step and the player's activation of exits and
// townsfolk; the last steps of the actor update. Main thread, inside the Game's step.

#include <vector>

namespace zor {

class ActorObject;
class GameObjectSimulator;
class PhysicalObject;
struct ObjectStepContext;

// Walk, run, idle, attack and look inputs to the actor's animation machines, and the
// animation speed (its recovery after a freeze included). Nothing for an actor without
// animation machines.
void updateAnimationInputs(GameObjectSimulator& objects, ActorObject& actor, const ObjectStepContext& context);

// The player only, once the level has run 0.5 s and while no level change is pending:
// every 0.2 s, and at once in the step of a press that has something to act on, the
// nearest visible townsperson in reach, else the exit it overlaps (when it may use it),
// becomes the target of "activate", and that exit the one of Down where the exit is a
// hatch taking it. A press (or an automatic exit) then uses its target; otherwise each
// key's prompt shows, labelled with the line naming what it does: "activate" over the
// target, and "move_down" where a townsperson is activate's target beside such a hatch.
// `scratch` is emptied and reused.
void updateActivation(GameObjectSimulator& objects, ActorObject& actor, std::vector<PhysicalObject*>& scratch);

} // namespace zor
