// The event nodes in a harness game with the game's own level scripts: what OnEnter,
// OnActivate and OnSpeak emit pass by pass as their areas are touched and the player
// presses activate, and the plain rule of the action nodes.

#include "tests/game/script/HarnessGraph.h"

#include "game/script/EventNodes.h"

#include "Framework/core/settings/SettingsHandler.h"

#include <gtest/gtest.h>

namespace zor::test {
namespace {

constexpr std::uint32_t Area = 50;

// Passes: '0' untouched, '1' touched, 'a' touched with the activate press (HarnessGraph).
TEST(EventNodes, OnEnterFiresByEntryOrWhileInTheArea) {
    struct Case {
        const char* what;
        std::map<std::string, PatchGraphValue> properties;
        bool bound;
        const char* passes;
        const char* emitted;
    };
    const Case cases[] = {
        {"once, never again after re-entering", {{"Trigger Count", PatchGraphValue(std::string("1"))}}, true,
         "1101101", "1000000"},
        {"unlimited: at each entry", {}, true, "1101101", "1001001"},
        {"in the area, three times",
         {{"Trigger Count", PatchGraphValue(std::string("3"))}, {"InArea", PatchGraphValue(true)}}, true,
         "1111011", "1110000"},
        {"in the area, unlimited", {{"InArea", PatchGraphValue(true)}}, true, "1101", "1101"},
        {"an exhausted count stays exhausted", {{"Trigger Count", PatchGraphValue(std::string("-1"))}}, true,
         "101", "000"},
        {"unbound", {}, false, "1101", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessGraph f;
        f.shape(Area, {0, 0, 40, 40});
        f.node(1, "OnEnter", c.properties);
        f.node(2, "Probe").name = "probe";
        if (c.bound) f.link(1, Area, "area");
        f.link(1, 2);
        f.build();
        EXPECT_EQ(f.run(c.passes), c.emitted);
    }
}

// The activation is ready again once "Cooldown" seconds of passes (0.25 s each) have run
// down; the presses in between are left to the player's other uses.
TEST(EventNodes, OnActivateIgnoresPressesDuringItsCooldown) {
    HarnessGraph f;
    f.shape(Area, {0, 0, 40, 40});
    f.node(1, "OnActivate", {{"Cooldown", PatchGraphValue(std::string("2"))}});
    f.node(2, "Probe").name = "probe";
    f.link(1, Area, "area");
    f.link(1, 2);
    f.build();
    EXPECT_EQ(f.run("a1aaaaaa0a"), "1000000001");
    EXPECT_EQ(f.pressesUsed, 2);
}

// The prompt shows while the player is free to act; a press outside the area, or inside
// it without the press, does nothing.
TEST(EventNodes, OnActivatePromptsWhileTouchedAndUsesThePress) {
    struct Case {
        const char* what;
        std::uint32_t busyFlags;
        const char* passes;
        const char* emitted;
        std::size_t prompts;
        int pressesUsed;
    };
    const Case cases[] = {
        {"free", 0, "p01a", "0001", 2, 1},
        {"busy: no prompt, the press still counts", 0x20, "p01a", "0001", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessGraph f;
        f.shape(Area, {0, 0, 40, 40});
        f.node(1, "OnActivate");
        f.node(2, "Probe").name = "probe";
        f.link(1, Area, "area");
        f.link(1, 2);
        f.build();
        f.player().busyFlags = c.busyFlags;
        const std::size_t before = f.harness.recordings().callsStartingWith("UserInterface.showIndicator activate").size();
        EXPECT_EQ(f.run(c.passes), c.emitted);
        EXPECT_EQ(f.harness.recordings().callsStartingWith("UserInterface.showIndicator activate").size() - before,
                  c.prompts);
        EXPECT_EQ(f.pressesUsed, c.pressesUsed);
    }
}

// A true input switches the node: "Toggled" false starts it off, the Always' first true
// input turns it on, the Delay's true input after a second turns it off again.
TEST(EventNodes, TrueInputsSwitchAnOnActivateOnAndOff) {
    for (const bool wired : {true, false}) {
        SCOPED_TRACE(wired ? "switched by its inputs" : "left off");
        HarnessGraph f;
        f.shape(Area, {0, 0, 40, 40});
        f.node(1, "Always", {{"Trigger Count", PatchGraphValue(std::string(wired ? "1" : "-1"))}});
        f.node(2, "Delay", {{"Delay", PatchGraphValue(std::string("1"))}});
        f.node(3, "OnActivate", {{"Toggled", PatchGraphValue(false)}});
        f.node(4, "Probe").name = "probe";
        f.link(1, 2);
        f.link(1, 3);
        f.link(2, 3);
        f.link(3, Area, "area");
        f.link(3, 4);
        f.build();
        EXPECT_EQ(f.run("aaaaaa"), wired ? "111000" : "000000");
    }
}

// The area spawned around the speaker follows it while the node lives; once the count is
// used up the node emits false and the area stays where it was.
TEST(EventNodes, AnExhaustedOnSpeakEmitsFalseAndItsAreaStopsFollowing) {
    HarnessGraph f;
    ActorObject* speaker = f.world().spawnActorFacingRight("crawler", {300, 200});
    ASSERT_NE(speaker, nullptr);
    speaker->placementKey = {70, HarnessGraph::Placement};
    f.node(1, "OnSpeak",
           {{"Trigger Count", PatchGraphValue(std::string("1"))}, {"Toggled", PatchGraphValue(true)},
            {"Margin", PatchGraphValue(std::string("10"))}});
    f.node(2, "Probe").name = "probe";
    f.link(1, 70, "speaker");
    f.link(1, 2);
    f.build();
    auto& node = dynamic_cast<ScriptNodeOnSpeak&>(*f.scripts().system()->nodes()[0]);
    ShapeObject* area = node.area.find();
    ASSERT_NE(area, nullptr);
    f.shapes.push_back(area);
    const fpRect body = speaker->physicalObject.getBounds();
    EXPECT_EQ(area->physicalObject.getBounds(), fpRect(body.x - 10, body.y - 10, body.w + 20, body.h + 20));

    const auto moveSpeaker = [&](float dx) {
        speaker->setPosition(speaker->getPosition() + fpVector2(dx, 0));
        speaker->lastUpdateFrame = f.world().stepCounter;
    };
    moveSpeaker(40);
    EXPECT_EQ(f.run("0"), "0");
    EXPECT_EQ(area->physicalObject.getBounds().x, body.x + 30);
    EXPECT_EQ(f.run("a"), "1");
    moveSpeaker(40);
    EXPECT_EQ(f.run("aa"), "00");
    EXPECT_EQ(area->physicalObject.getBounds().x, body.x + 30);
    EXPECT_EQ(f.pressesUsed, 1);
}

// A speaker that is not in this step's update does not drag its area along.
TEST(EventNodes, AnOnSpeakAreaFollowsOnlyASpeakerUpdatedInThisStep) {
    HarnessGraph f;
    ActorObject* speaker = f.world().spawnActorFacingRight("crawler", {300, 200});
    speaker->placementKey = {70, HarnessGraph::Placement};
    f.node(1, "OnSpeak", {{"Toggled", PatchGraphValue(true)}});
    f.link(1, 70);
    f.node(2, "Probe").name = "probe";
    f.link(1, 2);
    f.build();
    const ShapeObject* area = dynamic_cast<ScriptNodeOnSpeak&>(*f.scripts().system()->nodes()[0]).area.find();
    ASSERT_NE(area, nullptr);
    const fpRect start = area->physicalObject.getBounds();
    speaker->setPosition(speaker->getPosition() + fpVector2(40, 0));
    speaker->lastUpdateFrame = f.world().stepCounter - 1;
    f.run("0");
    EXPECT_EQ(area->physicalObject.getBounds(), start);
}

// Only a pass with a true input runs an action; its result passes on.
TEST(EventNodes, AnActionWhoseInputIsFalseEmitsFalseWithoutItsHandler) {
    HarnessGraph f;
    SettingsHandler::instance().setValue("Script.Counter", SettingValue(0));
    f.node(1, "Always", {{"Trigger Count", PatchGraphValue(std::string("2"))}});
    f.node(2, "SettingIncrease", {{"Setting", PatchGraphValue(std::string("Script.Counter"))}});
    f.node(3, "Probe").name = "probe";
    f.link(1, 2);
    f.link(2, 3);
    f.build();
    EXPECT_EQ(f.run("0000"), "1100");
    EXPECT_EQ(SettingsHandler::instance().getInt("Script.Counter"), 2);
}

// A graph built without the Simulator (the level scripts of a tool) binds no handler: its
// actions and activations never act.
TEST(EventNodes, NodesWithoutABoundHandlerNeverAct) {
    HarnessGraph f;
    SettingsHandler::instance().setValue("Script.Counter", SettingValue(0));
    f.shape(Area, {0, 0, 40, 40});
    f.node(1, "Always");
    f.node(2, "SettingIncrease", {{"Setting", PatchGraphValue(std::string("Script.Counter"))}});
    f.node(3, "OnActivate");
    f.link(1, 2);
    f.link(3, Area, "area");
    LevelScriptSimulator graphsOnly(f.world());
    f.world().level->graphNodes = f.records;
    graphsOnly.build();
    for (int pass = 0; pass < 3; ++pass) {
        f.shapes[0]->activated = true;
        f.player().activatePressed = true;
        graphsOnly.update(0.25f);
        EXPECT_TRUE(f.player().activatePressed);
    }
    EXPECT_EQ(SettingsHandler::instance().getInt("Script.Counter"), 0);
}

} // namespace
} // namespace zor::test
