// Once a level is built only registered sprite sets are found: every set the sample data
// names must be the interface's or one the in-game state preloads.

#include "game/ui/ingame/Ingame.h"
#include "game/world/level/PatchLibraryTables.h"
#include "game/world/level/PatchSet.h"
#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace zor {
namespace {

// The set folder of a reference "Sprites/<set>;<sprite>" (a reference without ";" is both).
std::string setOf(const std::string& reference) { return reference.substr(0, reference.find(';')); }

TEST(PreloadedSpriteSets, EverySetTheDefinitionsLevelsAndPatchesNameIsPreloaded) {
    test::HarnessOptions options(1, "shalebury");
    options.sampleData = true;
    test::GameHarness harness(options);

    // Each set named, with one place that names it.
    std::map<std::string, std::string> named;
    const std::regex reference(R"(Sprites/[A-Za-z0-9_-]+)");
    for (const char* folder : {"BundlePC/Definitions", "BundlePC/Levels"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".xml") continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            const std::string content = text.str();
            for (std::sregex_iterator it(content.begin(), content.end(), reference), end; it != end; ++it)
                named.emplace(it->str(), entry.path().filename().string());
        }
    }
    std::size_t patchSprites = 0;
    for (const auto& [setName, patchSet] : patchLibrary()->patchSets)
        for (const auto& patch : patchSet->patches)
            for (const PatchPointObject& sprite : patch->pointObjects) {
                named.emplace(setOf(sprite.name), "patch " + patch->name);
                ++patchSprites;
            }
    ASSERT_GT(named.size(), 5u) << "the definitions were read";
    ASSERT_GT(patchSprites, 0u) << "the patches were read";

    const std::vector<std::string>& preloaded = Ingame::preloadSpriteSets();
    std::vector<std::string> missing;
    for (const auto& [set, where] : named)
        if (std::find(preloaded.begin(), preloaded.end(), set) == preloaded.end())
            missing.push_back(set + " (" + where + ")");
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

} // namespace
} // namespace zor
