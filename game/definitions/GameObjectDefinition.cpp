/*
 * Fills the shared game-object fields of a definition from a pugixml element. Each key falls back
 * to the field's current value, so a definition that began as a copy of its template keeps every
 * value it does not restate; only "Name" falls back to empty. Grouped settings are attributes of
 * child elements ("Sprite", "LandSoft", "Beams"). Beams are appended after any already present.
 */
#include "game/definitions/GameObjectDefinition.h"

#include "game/definitions/NameEnumerations.h"
#include "Framework/core/xml/XmlValues.h"

namespace zor {

void GameObjectDefinition::read(const pugi::xml_node& element) {
    name = xmlChildString(element, "Name", "");
    // The sprite name is the element's own text. Its attributes are read only when the element
    // exists, so otherwise every sprite field keeps its value.
    if (const pugi::xml_node spriteNode = element.child("Sprite")) {
        sprite = spriteNode.child_value();
        playAllFrames = xmlAttributeBool(spriteNode, "PlayAll", playAllFrames);
        roundSpritePosition = xmlAttributeBool(spriteNode, "RoundPosition", roundSpritePosition);
        spriteScale = xmlAttributeFloat(spriteNode, "Scale", spriteScale);
    }
    renderPriority = xmlChildInt(element, "RenderPriority", renderPriority);
    forceUpdateVisualization = xmlChildBool(element, "ForceUpdateVisualization", forceUpdateVisualization);
    collisionBox = xmlChildCast(element, "CollisionBox", collisionBox);
    // A present mask replaces the old one rather than adding to it: "Player;Enemies" gives 0x1 |
    // 0x2 = 0x3. An unknown name adds 0.
    if (const char* text = xmlChildText(element, "CollisionGroup"))
        collisionGroup = parseCollisionMask(text);
    collisionSensor = xmlChildBool(element, "CollisionSensor", collisionSensor);
    // Same rule as the collision group: the mask is parsed and replaced only when the child
    // exists.
    if (const char* text = xmlChildText(element, "CollideAgainst"))
        collideAgainst = parseCollisionMask(text);
    platformCollision = xmlChildBool(element, "PlatformCollision", platformCollision);
    sweepMove = xmlChildBool(element, "SweepMove", sweepMove);
    awakeAtStart = xmlChildBool(element, "AwakeAtStart", awakeAtStart);
    updatePhysics = xmlChildBool(element, "UpdatePhysics", updatePhysics);
    canSleep = xmlChildBool(element, "CanSleep", canSleep);
    wakeNeighboursOnMove = xmlChildBool(element, "WakeNeighboursOnMove", wakeNeighboursOnMove);
    weightPressure = xmlChildBool(element, "WeightPressure", weightPressure);
    forceUpdateIfAwake = xmlChildBool(element, "ForceUpdateIfAwake", forceUpdateIfAwake);
    forceUpdateOnCreation = xmlChildBool(element, "ForceUpdateOnCreation", forceUpdateOnCreation);
    checkOnGround = xmlChildBool(element, "CheckOnGround", checkOnGround);
    roundPosition = xmlChildBool(element, "RoundPosition", roundPosition);
    randomWakeTime = xmlChildFloat(element, "RandomWakeTime", randomWakeTime);
    // The light attachment is updated in place, and only when a "Light" child exists.
    if (const pugi::xml_node lightNode = element.child("Light"))
        readVisualAttachment(lightNode, light);
    gravityFactor = xmlChildFloat(element, "GravityFactor", gravityFactor);
    bounciness = xmlChildFloat(element, "Bounciness", bounciness);
    groundFriction = xmlChildFloat(element, "GroundFriction", groundFriction);
    wallFriction = xmlChildFloat(element, "WallFriction", wallFriction);
    linearAirResistance = xmlChildFloat(element, "LinearAirResistance", linearAirResistance);
    quadraticAirResistance = xmlChildFloat(element, "QuadraticAirResistance", quadraticAirResistance);
    gravityFromRotation = xmlChildBool(element, "GravityFromRotation", gravityFromRotation);
    highQualityIntegration = xmlChildBool(element, "HighQualityIntegration", highQualityIntegration);
    canRotate = xmlChildBool(element, "CanRotate", canRotate);
    autoFacing = xmlChildBool(element, "AutoFacing", autoFacing);
    rotateToFace = xmlChildBool(element, "RotateToFace", rotateToFace);
    randomDirection = xmlChildBool(element, "RandomDirection", randomDirection);
    // Speed and sound are attributes of one "LandSoft" element; each absent attribute keeps its
    // value.
    if (const pugi::xml_node landSoft = element.child("LandSoft")) {
        softLandingSpeed = xmlAttributeFloat(landSoft, "Speed", softLandingSpeed);
        softLandingSound = xmlAttributeString(landSoft, "Sound", softLandingSound);
    }
    collideSound = xmlChildString(element, "CollideSound", collideSound);
    collideSoundTime = xmlChildFloat(element, "CollideSoundTime", collideSoundTime);
    headBumpSound = xmlChildString(element, "HeadBumpSound", headBumpSound);
    headBumpDamage = xmlChildBool(element, "HeadBumpDamage", headBumpDamage);
    maxCountGroup = xmlChildString(element, "MaxCountGroup", maxCountGroup);
    mapIcon = xmlChildString(element, "MapIcon", mapIcon);
    activatePrompt = xmlChildString(element, "ActivatePrompt", activatePrompt);
    // "Enabled" and "ForcedUpdateTime" are read from the container's attributes; its child
    // elements are the beams.
    if (const pugi::xml_node beamsNode = element.child("Beams")) {
        beamsEnabled = xmlAttributeBool(beamsNode, "Enabled", beamsEnabled);
        beamsForcedUpdateTime = xmlAttributeFloat(beamsNode, "ForcedUpdateTime", beamsForcedUpdateTime);
        // children() also yields text and comment nodes, so only elements are kept. The element
        // name is not checked: any child element counts as a beam.
        for (const pugi::xml_node beam : beamsNode.children()) {
            if (beam.type() != pugi::node_element)
                continue;
            AttachedBeam attached;
            // Every beam must name its definition; the angle is optional.
            attached.definition = requireXmlAttributeText(beam, "Definition");
            // Degrees to radians: Angle 90 gives about 1.5708, and a missing Angle gives 0.
            attached.angle = xmlAttributeFloat(beam, "Angle", 0.0f) * 3.1415927f / 180.0f;
            beams.push_back(std::move(attached));
        }
    }
}

} // namespace zor
