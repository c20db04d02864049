#pragma once
// Script graphs of level records run by the game's own level scripts inside a harness game
// (the fixture levels, a game session of slot 0): the records take the place of the
// current level's, the graph is built as at a level entry, and each pass runs on its own,
// without stepping the game, so that a test says what every pass sees: whether the trigger
// shapes were touched and whether the player pressed activate.
//
// Besides the fixture definitions: the quests "sq_first", "sq_second" and "sq_third"
// (scripted goals) and the upgrade "script_lamp" (one tier titled "up_script_lamp", limit
// 5, banner header "banner_script").

#include "tests/game/script/ScriptGraphFixture.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/simulation/Simulator.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/level/Level.h"

#include "game/definitions/QuestDefinition.h"
#include "game/definitions/UpgradeDefinition.h"

#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/script/ScriptHarnessPorts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zor::test {

class HarnessGraph : public ScriptRecords {
public:
    // With `gameRules`, the game's own rules and quest tracker instead of the recording ones.
    explicit HarnessGraph(bool gameRules = false) : harness(options(gameRules)) {
        registerTestNodeTypes();
        EXPECT_TRUE(harness.runUntilSettled(600));
    }

    World& world() { return harness.world(); }
    ActorObject& player() { return *harness.world().player(); }
    LevelScriptSimulator& scripts() {
        return dynamic_cast<LevelScriptSimulator&>(harness.simulator().scriptSimulator());
    }

    // A trigger shape as the level record `id` places it.
    ShapeObject& shape(std::uint32_t id, const fpRect& rectangle) {
        ShapeObject* shape = world().spawnShapeObject(rectangle);
        shape->placementKey = {std::int32_t(id), Placement};
        shapes.push_back(shape);
        return *shape;
    }

    // The records' graph in place of the level's; the probes by name.
    void build() {
        world().level->graphNodes = records;
        scripts().build();
        probes.clear();
        for (const auto& node : scripts().system()->nodes())
            if (auto* probe = dynamic_cast<ProbeNode*>(node.get())) probes[node->name] = probe;
    }

    // One pass per character: '0' nothing touched, '1' the shapes touched, 'a' touched with
    // the activate press, 'p' the press alone. What the probe saw in each pass, '.' where
    // it did not run; `pressesUsed` counts the presses the scripts used up.
    std::string run(const std::string& passes, const std::string& probe = "probe", float dt = 0.25f) {
        std::string notes;
        for (const char pass : passes) {
            for (ShapeObject* shape : shapes) shape->activated = pass == '1' || pass == 'a';
            player().activatePressed = pass == 'a' || pass == 'p';
            const std::uint32_t tick = scripts().system()->tick();
            scripts().update(dt);
            if ((pass == 'a' || pass == 'p') && !player().activatePressed) ++pressesUsed;
            player().activatePressed = false;
            const auto& seen = probes.at(probe)->seen;
            const auto found = seen.find(tick);
            notes += found == seen.end() ? "." : found->second;
        }
        return notes;
    }

    GameHarness harness;
    std::vector<ShapeObject*> shapes;
    std::map<std::string, ProbeNode*> probes;
    int pressesUsed = 0;

private:
    static HarnessOptions options(bool gameRules) {
        loadFixtureDefinitions();
        // The registries keep every record loaded: once per program.
        static const bool loaded = [] {
            addDefinitions(questRegistry(), "script quests", R"(
              <Quest><Name>sq_first</Name><Goal Type="Scripted"/></Quest>
              <Quest><Name>sq_second</Name><Goal Type="Scripted"/></Quest>
              <Quest><Name>sq_third</Name><Goal Type="Scripted"/></Quest>)");
            addDefinitions(upgradeRegistry(), "script upgrades", R"(
              <Upgrade>
                <Name>script_lamp</Name>
                <TitleStringId>up_script_lamp</TitleStringId>
                <BannerHeaderId>banner_script</BannerHeaderId>
                <Limit>5</Limit>
              </Upgrade>)");
            return true;
        }();
        (void)loaded;
        HarnessOptions options(1, "fixture_mine");
        options.ports = &withLevelScripts;
        options.withSession = true;
        options.gameRules = gameRules;
        return options;
    }
};

} // namespace zor::test
