/*
 * Checks how texture definitions, keyed by their Name attribute, are loaded. It covers which
 * UseVRam texts count as true, and how an absent attribute inherits from a template. It also
 * covers how a texture without a name attribute stops the load, and how the start-up loader reads
 * the texture file from the game data folder. The first two tests build their own registries. The
 * last empties the global texture registry and points the file system at a temporary bundle
 * folder.
 */
#include "game/definitions/TextureDefinition.h"

#include <string>

#include <gtest/gtest.h>

#include "Framework/core/io/Files.h"
#include "tests/game/definitions/DefinitionTexts.h"
#include "tests/support/common/TempFolder.h"

namespace zor {
namespace {

TEST(TextureDefinition, UseVRamTextsAndInheritance) {
    // "yes", "True" and "1" read as true, while "no", "0", "false" and an empty value read as
    // false. Only an absent attribute lets derived take true from the vram template, whose "y"
    // also counts as true.
    const struct {
        const char* attribute;
        bool fromDefaults;
        bool fromTrueTemplate;
    } cases[] = {
        {R"(UseVRam="yes")", true, true},   {R"(UseVRam="True")", true, true},
        {R"(UseVRam="1")", true, true},     {R"(UseVRam="no")", false, false},
        {R"(UseVRam="0")", false, false},   {R"(UseVRam="false")", false, false},
        {R"(UseVRam="")", false, false},    {"", false, true},
    };
    for (const auto& c : cases) {
        DefinitionRegistry<TextureDefinition> registry("TextureDefinitions", "Texture", "@Name");
        registry.loadText("Definitions/textures.xml",
                          std::string("<TextureDefinitions><Texture Name=\"vram\" UseVRam=\"y\"/>") +
                              "<Texture Name=\"plain\" " + c.attribute + "/>" + "<Texture Name=\"derived\" " +
                              c.attribute + "><Template>vram</Template></Texture></TextureDefinitions>");
        EXPECT_EQ(registry.get("plain").useVRam, c.fromDefaults) << c.attribute;
        EXPECT_EQ(registry.get("derived").useVRam, c.fromTrueTemplate) << c.attribute;
    }
}

TEST(TextureDefinition, TextureWithoutNameFailsTheLoad) {
    DefinitionRegistry<TextureDefinition> registry("TextureDefinitions", "Texture", "@Name");
    try {
        // The second texture gives its name as an element, but the key is the Name attribute, so
        // definition index 1 has no name.
        registry.loadText("Definitions/textures.xml",
                          R"(<T><Texture Name="a"/><Texture><Name>b</Name></Texture></T>)");
        ADD_FAILURE() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not load TextureDefinitions from file 'Definitions/textures.xml', "
                                             "reason: Definition 1 missing name");
    }
    // The texture read before the failure stays in the registry.
    EXPECT_EQ(registry.definitions().size(), 1u);
}

TEST(TextureDefinition, StartUpLoadFromTheGameDataFolder) {
    const test::KeptRegistryContents<TextureDefinition> kept(textureRegistry());
    textureRegistry().setContents({});
    test::TempFolder folder;
    test::ScopedEnv user("ZOR_USER_DIR", (folder / "user").string());
    initFileSystem((folder / "bundle").string());
    // With no textures.xml in the bundle, the load throws and leaves the registry empty. Once the
    // file is written, the same call succeeds.
    try {
        loadTextureDefinitions();
        ADD_FAILURE() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not load TextureDefinitions from file 'Definitions/textures.xml', "
                                             "reason: Could not read file Definitions/textures.xml");
    }
    EXPECT_TRUE(textureRegistry().definitions().empty());

    folder.write("bundle/Definitions/textures.xml",
                 R"(<TextureDefinitions><Texture Name="Textures/test_sheet.png" UseVRam="1"/></TextureDefinitions>)");
    loadTextureDefinitions();
    EXPECT_TRUE(textureRegistry().get("Textures/test_sheet.png").useVRam);
    EXPECT_EQ(textureRegistry().rootName(), "TextureDefinitions");
    EXPECT_EQ(textureRegistry().elementName(), "Texture");
    EXPECT_EQ(textureRegistry().key(), "@Name");
}

} // namespace
} // namespace zor
