#pragma once
// The object physics step with the actor senses that follow it, and the camera step. The
// game's are ObjectPhysics'; the tests' harness records the calls and may leave objects
// and camera where the level flow put them. Main thread, inside the Game's step.

namespace zor {

class ActorObject;
class GameObject;
class GameObjectSimulator;
struct ObjectStepContext;

class ObjectPhysicsSteps {
public:
    virtual ~ObjectPhysicsSteps() = default;

    // An awake object whose definition has UpdatePhysics, after its kind's step.
    virtual void stepObjectPhysics(GameObjectSimulator& objects, GameObject& object, ObjectStepContext& context) = 0;
    // An actor's checks right after its physics step.
    virtual void updateActorSenses(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext& context) = 0;
    // Once per update, after the queued cell damage.
    virtual void updateCamera(GameObjectSimulator& objects, float step) = 0;
};

} // namespace zor
