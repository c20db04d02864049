// The definition files shipped in the game data folder load, and the names they give
// each other resolve.

#include <string>

#include <gtest/gtest.h>

#include "Framework/core/io/Files.h"
#include "game/definitions/BeamDefinition.h"
#include "game/definitions/EffectDefinition.h"
#include "game/definitions/EnvironmentDefinition.h"
#include "game/definitions/MaterialDefinition.h"
#include "game/definitions/TextureDefinition.h"
#include "tests/support/common/TempFolder.h"

namespace zor {
namespace {

// Redirects the user folder to a temporary folder and loads the shipped data files. It then checks
// that every effect a material names exists, that each material is found under its own name, and
// that beams have a positive range and valid sighting lines.
TEST(ShippedDefinitions, LoadAndCrossReferencesResolve) {
    test::TempFolder user;
    test::ScopedEnv userFolder("ZOR_USER_DIR", user.path().string());
    initFileSystem("BundlePC");

    // Textures go into a local registry, keyed by the Name attribute, instead of the global one.
    DefinitionRegistry<TextureDefinition> textures("TextureDefinitions", "Texture", "@Name");
    textures.loadFile("Definitions/textures.xml");
    EXPECT_FALSE(textures.definitions().empty());

    effectRegistry().loadFile("Definitions/effects.xml");
    beamRegistry().loadFile("Definitions/beams.xml");
    environmentRegistry().loadFile("Definitions/environments.xml");
    materialRegistry().loadFile("Definitions/materials.xml");
    EXPECT_FALSE(effectRegistry().definitions().empty());
    EXPECT_FALSE(beamRegistry().definitions().empty());
    EXPECT_FALSE(environmentRegistry().definitions().empty());
    ASSERT_FALSE(materialRegistry().definitions().empty());

    for (const auto& material : materialRegistry().definitions()) {
        for (const std::string* effect : {&material->destroyedEffect, &material->crackEffect, &material->walkEffect,
                                          &material->landEffect, &material->regenEffect})
            EXPECT_TRUE(effect->empty() || hasEffectDefinition(*effect)) << material->name << ": " << *effect;
        // Each weapon reaction's effect and no-damage effect must also be empty or name a loaded
        // effect.
        for (const auto& [weapon, reaction] : material->weaponMaterials)
            for (const std::string* effect : {&reaction.effect, &reaction.noDamageEffect})
                EXPECT_TRUE(effect->empty() || hasEffectDefinition(*effect))
                    << material->name << "/" << weapon << ": " << *effect;
        // The lookup by name must return the same object the registry holds, not a copy.
        EXPECT_EQ(&findMaterialDefinition(material->name), materialRegistry().find(material->name).get());
    }
    // Walking the name index checks each beam name once, through the same lookup the game uses.
    for (const auto& [name, index] : beamRegistry().nameIndex()) {
        const BeamDefinition& beam = beamRegistry().get(name);
        EXPECT_GT(beam.range, 0.0f) << name;
        if (beam.sighting.empty()) continue;
        // A sighting line only shows where its laser will burn.
        const std::shared_ptr<BeamDefinition> line = findBeamDefinition(beam.sighting);
        ASSERT_NE(line, nullptr) << name << ": " << beam.sighting;
        // The sighting line must deal no damage, and the beam that uses it must have a positive
        // sightingLead.
        EXPECT_FALSE(line->damage.amount > 0.0f) << name << ": " << beam.sighting;
        EXPECT_GT(beam.sightingLead, 0.0f) << name;
    }
}

} // namespace
} // namespace zor
