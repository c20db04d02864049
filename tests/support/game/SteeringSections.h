#pragma once
// What only steers the next step, in sections of the seal's own (StateUse::Seal): each
// game object's physics set-up and sleep, each entity's fields the state hash leaves out (a
// projectile's contact, a text's look, a beam's run, a shape's name, whether the dark lamp
// was told...), and the World's cell records, level marks, camera set-up, screens, key
// prompts and requests, the step's lists and the checkpoint. Each is read by some step; the hash, whose golden values were taken without
// them, needs none of them, as a difference in one shows in its parts once played.
//
// Left out, as no step reads them or no write from outside can reach them: the records an
// entity points to (its definition, named in its kind, and an exit's record, among the
// level's marks); the broadphase's registrations and query marks, which follow the bodies'
// bounds; the machines off the current path, which the machine's interface does not hand
// out; the camera's matrices, made from its fields by every move; the level's generator
// inputs, backdrop and other tile layers, which the build and the drawing read, and its
// placements and script nodes, read while the build populates a new Level.

namespace zor {
class Entity;
class GameObjectSimulator;
class World;
}

namespace zor::test {

class SectionWriter;

// After the entity's other sections.
void writeEntitySteering(SectionWriter& out, const Entity& entity);
// After the World's other sections.
void writeWorldSteering(SectionWriter& out, const World& world);
// What the object steps keep for the next step besides the World: the player's push-back,
// the boss fight's timers and backdrop, the floating message's cooldown, the recent speeds a
// jump's boost reads, the cells due to turn solid again and their clock, the pressure on
// cells, the objects to update next and the capped groups' members.
void writeObjectStepsSteering(SectionWriter& out, const GameObjectSimulator& objects);

} // namespace zor::test
