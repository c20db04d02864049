#pragma once
// The lasers an actor fires as a weapon. One whose definition names a sighting line starts
// as that harmless thin line, and burns only where the line shone its lead's seconds before:
// the laser starts along the line's first angle once the lead has passed and turns as the
// line does, so along a sweep the line runs the lead ahead of the burn. A player who sees
// the line half a second late still has the time to step out of where it will burn. Main
// thread, inside the Game's step.

namespace zor {

class Beam;
class GameObject;
class GameObjectSimulator;
struct BeamDefinition;

// The laser, or its sighting line, along `angle` (radians) on the carrier, for an attack of
// `attackSeconds`: the line fades out as the laser's burn nears the end of that time, so it
// shows no more of the sweep than the laser will burn. A line whose definition is missing
// leaves the laser without one.
void fireLaserBeam(GameObjectSimulator& objects, GameObject& carrier, const BeamDefinition& laser, float angle,
                   float attackSeconds);
// A step of a sighting line: its laser starts on the carrier once the lead has passed.
void leadLaser(GameObjectSimulator& objects, GameObject& carrier, Beam& line, float step);

} // namespace zor
