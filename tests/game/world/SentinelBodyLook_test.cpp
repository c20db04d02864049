// The sentinel's body as the game's own animations turn its look: the field's rise, called
// as the fight starts while the body is already shielded, must not wait and turn the body
// back at the field's fall, nor may a fall leave it shielded.

#include "game/definitions/MachineTables.h"
#include "game/world/entity/BehaviorMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zor {
namespace {

TEST(SentinelBodyLook, FollowsTheFieldThroughTheFight) {
    std::ifstream file("BundlePC/Definitions/animations.xml", std::ios::binary);
    ASSERT_TRUE(file) << "the sample data's animations";
    std::ostringstream text;
    text << file.rdbuf();
    DefinitionRegistry<MachineDefinition> registry{"Animations", "Animation", "Name"};
    registry.loadText("animations.xml", text.str());
    MachineTable table;
    buildMachineTable(registry, "animations.xml", table);
    ASSERT_EQ(table.count("sentinel_body"), 1u);
    const auto body = makeBehaviorMachine(table.at("sentinel_body"));

    // The inputs the fight sends the body, in its order, and the look after each.
    const std::vector<std::pair<const char*, const char*>> fight = {
        {"restoreForceField", "shielded"},  // the first call of the generators
        {"disabled", "disabled"},           // the field falls
        {"restoreForceField", "shielded"},  // the next phase's call
        {"disabled", "disabled"},
        {"destroyed", "destroyed"},
    };
    for (const auto& [input, look] : fight) {
        body->postEvent(input);
        body->update();
        EXPECT_EQ(body->name(), look) << "after " << input;
    }
}

} // namespace
} // namespace zor
