#pragma once
// The end of an actor, the life of resources and the beams objects carry. The game's are
// ObjectLife's; the tests' harness records the calls and, unless a test asks for the
// game's, only removes a dead actor (the player's death only zeroes its hit points). Main
// thread, inside the Game's step (killActor also while a level build settles a rejected
// placement, on the worker).

namespace zor {

class ActorObject;
class GameObject;
class GameObjectSimulator;
class ResourceObject;

class ObjectLifeRules {
public:
    virtual ~ObjectLifeRules() = default;

    // An actor that died, left the level or was refused at its placement (its dying flag
    // then raised).
    virtual void killActor(GameObjectSimulator& objects, ActorObject& actor) = 0;
    virtual void updateResource(GameObjectSimulator& objects, ResourceObject& resource, float step) = 0;
    // An object with beams, a beam list in its definition, or a barrier actor.
    virtual void updateBeams(GameObjectSimulator& objects, GameObject& object, float step) = 0;
};

} // namespace zor
