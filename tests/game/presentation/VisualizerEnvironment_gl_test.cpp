// A level's environment chooses the bloom: one that names no definition is one warning
// naming the level and the environment, and the bloom stays neutral.

#include "game/presentation/Visualizer.h"

#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/render/RenderTarget.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/EnvironmentDefinition.h"
#include "game/world/World.h"
#include "tests/game/presentation/BlankLevel.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/gl/GLTestContext.h"

namespace zor::presentation {
namespace {

class VisualizerEnvironmentTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A SettingsHandler is made only when none exists yet; the fixture then owns it, otherwise
        // the existing instance is used.
        if (!SettingsHandler::exists()) m_settings = std::make_unique<SettingsHandler>();
        SettingsHandler::instance().loadDefinitions("Definitions/settings.xml");
        // Loads the environment definitions so that the cases' defined names ("DEFAULT",
        // "upper_caverns") resolve without a warning.
        environmentRegistry().loadFile("Definitions/environments.xml");
    }

    // A blank 2 x 2 level whose environment is set to the given name, which may be empty or
    // undefined.
    static std::shared_ptr<Level> levelIn(const std::string& name, const std::string& environment) {
        std::shared_ptr<Level> level = test::blankLevel(name, 2, 2);
        level->environment = environment;
        return level;
    }

    std::unique_ptr<SettingsHandler> m_settings;
};

TEST_F(VisualizerEnvironmentTest, AnUndefinedEnvironmentIsOneWarningPerLevel) {
    RenderTarget target(64, 64);
    useTargetAsScreen(target, 64.0f, 64.0f);
    Randomizer random = Randomizer::fromSeed(5);
    World world(random);
    Visualizer visualizer(nullptr, VisualizerAssets{}, world);
    visualizer.createRenderResources();
    test::LogCapture log;

    struct Case {
        const char* level;
        const char* environment;
        // The count is cumulative over all cases, not per case.
        std::size_t warnings;  // in all, after this start
    } cases[] = {
        {"vault", "nowhere", 1},
        {"vault", "nowhere", 1},   // the same level started again says nothing new
        {"cellar", "DEFAULT", 1},  // the reader's default is defined
        {"cellar", "upper_caverns", 1},
        {"attic", "", 2},
    };
    // Each start fires levelStarted, where the Visualizer looks up the environment. Traced: vault
    // in "nowhere" warns (1); vault again adds nothing (1); both cellar starts use defined
    // environments (1); attic with an empty name is a new warning (2).
    for (const Case& c : cases) {
        world.level = levelIn(c.level, c.environment);
        world.levelStarted.fireNoArgs();
        EXPECT_EQ(log.warnings.size(), c.warnings) << c.level << " in '" << c.environment << "'";
    }
    ASSERT_FALSE(log.warnings.empty());
    // The first warning names both the level and the environment, each in double quotes.
    EXPECT_NE(log.warnings.front().find("\"vault\""), std::string::npos) << log.warnings.front();
    EXPECT_NE(log.warnings.front().find("\"nowhere\""), std::string::npos) << log.warnings.front();
    // Releases the render resources made at the test's start before the fixture's teardown.
    visualizer.releaseRenderResources();
}

} // namespace
} // namespace zor::presentation
