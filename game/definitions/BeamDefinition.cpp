/*
 * Fills a beam record from its XML element and holds the single beam registry, built on first use.
 * Each field is passed to its reader as its own fallback, so whatever the element leaves out keeps
 * the value the record already had: the defaults, or those copied from the template. The
 * registry's loader calls read on each record before adding it.
 */
#include "game/definitions/BeamDefinition.h"

#include <cstring>

#include "game/definitions/DefinitionLoader.h"
#include "Framework/core/xml/XmlValues.h"

namespace zor {

// Emits the registry's code once, here beside the loader include; it pairs with the extern
// template declaration in the header, so no other file instantiates it.
template class DefinitionRegistry<BeamDefinition>;

void BeamDefinition::read(const pugi::xml_node& element) {
    if (const char* text = xmlChildText(element, "Type")) {
        // Another name leaves the type as it was (the template's, or lightning).
        if (std::strcmp(text, "lightning") == 0)
            type = BeamType::Lightning;
        else if (std::strcmp(text, "laser") == 0)
            type = BeamType::Laser;
    }
    // The parsed mask replaces the whole default mask; it is not merged with it.
    if (const char* text = xmlChildText(element, "CollideAgainst"))
        collideAgainst = parseCollisionMask(text);
    if (const char* text = xmlChildText(element, "StopAgainst"))
        stopAgainst = parseCollisionMask(text);
    // Unlike the other fields, damage reads itself from the element, keyed by "Damage".
    damage.read(element, "Damage");
    updatePosition = xmlChildBool(element, "UpdatePosition", updatePosition);
    updateLength = xmlChildBool(element, "UpdateLength", updateLength);
    physicalized = xmlChildBool(element, "Physicalized", physicalized);
    range = xmlChildFloat(element, "Range", range);
    angularVelocity = xmlChildFloat(element, "AngularVelocity", angularVelocity);
    lifetime = xmlChildFloat(element, "LifeTime", lifetime);
    fadeTime = xmlChildFloat(element, "FadeTime", fadeTime);
    if (const char* text = xmlChildText(element, "FadeInterpolation"))
        fadeInterpolation = parseCurveType(text);
    damageWidth = xmlChildFloat(element, "DamageWidth", damageWidth);
    damageInterval = xmlChildFloat(element, "DamageInterval", damageInterval);
    stunTime = xmlChildFloat(element, "StunTime", stunTime);
    isSensor = xmlChildBool(element, "IsSensor", isSensor);
    lightColor = xmlChildCast(element, "LightColor", lightColor);
    lightWidth = xmlChildFloat(element, "LightWidth", lightWidth);
    laserColor = xmlChildCast(element, "LaserColor", laserColor);
    laserWidth = xmlChildFloat(element, "LaserWidth", laserWidth);
    renderPriority = xmlChildInt(element, "RenderPriority", renderPriority);
    segmentOverlap = xmlChildFloat(element, "SegmentOverlap", segmentOverlap);
    endSprite = xmlChildString(element, "EndSprite", endSprite);
    textures = xmlChildString(element, "Textures", textures);
    constantSound = xmlChildString(element, "ConstantSound", constantSound);
    oneShotSound = xmlChildString(element, "OneShotSound", oneShotSound);
    disableUpgrade = xmlChildString(element, "DisableUpgrade", disableUpgrade);
    // Sighting is read from attributes of one child element; without that element both fields keep
    // their earlier values, empty and zero unless a template set them.
    if (const pugi::xml_node line = element.child("Sighting")) {
        sighting = xmlAttributeString(line, "Definition", sighting);
        sightingLead = xmlAttributeFloat(line, "Lead", sightingLead);
    }
}

DefinitionRegistry<BeamDefinition>& beamRegistry() {
    // Built on the first call and shared afterwards; these three names tell the loader which root,
    // elements and key to read.
    static DefinitionRegistry<BeamDefinition> registry("BeamDefinitions", "Beam", "Name");
    return registry;
}

std::shared_ptr<BeamDefinition> findBeamDefinition(const std::string& name) { return beamRegistry().find(name); }

} // namespace zor
