// A pass allocates nothing once its stacks have grown: this test program counts every
// operator new.

#include "tests/game/script/ScriptGraphFixture.h"

#include "game/script/EventNodes.h"
#include "game/world/entity/ShapeObject.h"

#include "tests/support/allocations/CountingAllocator.h"

#include <gtest/gtest.h>

namespace zor::test {
namespace {

// Every logic type appears at least once; nodes 1 and 2 (an Always capped by a Trigger Count of
// 30) both feed nodes 3 to 7, and those feed down through Alternate and the gates into the single
// Xor, node 12.
TEST(ScriptAllocationTest, AWarmGraphOfEveryLogicTypeAllocatesNothing) {
    ScriptGraphFixture f;
    const PatchGraphValue on(true);
    f.node(1, "Always");
    f.node(2, "Always", {{"Trigger Count", PatchGraphValue(std::string("30"))}});
    f.node(3, "Toggle", {{"Toggleable", on}});
    f.node(4, "Comment");
    f.node(5, "Delay", {{"Delay", PatchGraphValue(std::string("0.5"))}});
    f.node(6, "Cooldown", {{"Cooldown", PatchGraphValue(std::string("0.1"))}});
    f.node(7, "Once");
    f.node(8, "Alternate", {{"SkipEmpty", on}});
    f.node(9, "And");
    f.node(10, "Or");
    f.node(11, "Not");
    f.node(12, "Xor");
    for (std::uint32_t id = 3; id <= 7; ++id) {
        f.link(1, id);
        f.link(2, id);
    }
    f.link(8, 9, "out1");
    f.link(8, 10, "out3");
    f.link(3, 8);
    f.link(4, 9);
    f.link(5, 10);
    f.link(6, 11);
    f.link(7, 12);
    f.link(9, 12);
    f.link(10, 12);
    f.link(11, 12);
    ScriptSystem& system = f.build();
    // The uncounted warm-up pass lets every stack grow to its working size; only the next 100
    // passes are counted.
    system.update(1.0f / 60.0f);
    countingAllocations = true;
    for (int pass = 0; pass < 100; ++pass) system.update(1.0f / 60.0f);
    countingAllocations = false;
    EXPECT_EQ(countedAllocations.load(), 0);
    EXPECT_EQ(system.tick(), 102u);
    // Index 11 is the twelfth record, the Xor; its first input's tick above 100 shows a late pass
    // still reached the bottom of the graph.
    EXPECT_GT(system.nodes()[11]->inputs.front()->tick, 100u) << "the Xor at the bottom ran";
}

// The event nodes look their areas up by id in every pass, touched or not.
TEST(ScriptAllocationTest, WarmEventNodesWatchingTheirAreasAllocateNothing) {
    ScriptGraphFixture f;
    registerEventScriptNodes();
    ShapeObject* area = f.world.spawnShapeObject({0, 0, 40, 40});
    // Key 20 in placement 1 is what the links to id 20 below resolve to, so all three event nodes
    // watch this shape.
    area->placementKey = {20, ScriptGraphFixture::Placement};
    f.node(1, "OnEnter", {{"InArea", PatchGraphValue(true)}});
    f.node(2, "OnEnter");
    f.node(3, "OnActivate", {{"Cooldown", PatchGraphValue(std::string("0.1"))}});
    f.node(4, "Or");
    for (std::uint32_t id = 1; id <= 3; ++id) {
        f.link(id, 20, "area");
        f.link(id, 4);
    }
    ScriptSystem& system = f.build();
    system.update(1.0f / 60.0f);
    countingAllocations = true;
    for (int pass = 0; pass < 100; ++pass) {
        // Activated in two passes of every three (false when pass is 0, 3, 6, ...), so the
        // activation flips often while counting.
        area->activated = pass % 3 != 0;
        system.update(1.0f / 60.0f);
    }
    countingAllocations = false;
    EXPECT_EQ(countedAllocations.load(), 0);
    EXPECT_EQ(system.nodes()[3]->inputs.front()->tick, 101u);
}

} // namespace
} // namespace zor::test
