#pragma once
// Action nodes in a harness game with the game's own level scripts: a graph of records is
// built into the running fixture level, fed by "Feed" nodes and watched by probes, one
// note per game step (one pass each), as the ScriptGraphFixture's probes note them.
//
//     ActionHarness game;
//     game.feed(1, "1");                       // a pulse in the first pass
//     game.node(2, "Fade", {{"Time", "2"}});
//     game.probe(3, 2);                        // notes what node 2 emits
//     game.build();
//     EXPECT_EQ(game.run(4, 3), "0001");

#include "tests/game/script/ScriptGraphFixture.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/script/ScriptHarnessPorts.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptProperties.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/level/Level.h"
#include "game/world/level/PatchSet.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor::test {

// A start node that emits its "Pattern" one character per pass ('1' true, anything else
// false), false after its end.
class FeedNode final : public ScriptNode {
public:
    FeedNode() : ScriptNode("Feed") {}
    void update(ScriptUpdateData& data) override {
        if (!passGate(data)) return;
        const bool value = m_next < m_pattern.size() && m_pattern[m_next] == '1';
        ++m_next;
        emit(value, data, outputs);
    }
    void readProperties(const ScriptProperties& properties) override { m_pattern = properties.text("Pattern"); }
    bool isStartNode() const override { return true; }

private:
    std::string m_pattern;
    std::size_t m_next = 0;
};

// The fixture mine with the level scripts of the game.
inline HarnessOptions actionHarnessOptions() {
    HarnessOptions options;
    options.ports = &withLevelScripts;
    return options;
}

class ActionHarness : public ScriptRecords {
public:
    explicit ActionHarness(const HarnessOptions& options = actionHarnessOptions())
        : harness(withTestNodeTypes(options)), world(harness.world()) {}

    void feed(std::uint32_t id, const std::string& pattern) { node(id, "Feed", {{"Pattern", pattern}}); }
    // A probe, named by its id, fed by node `from`.
    void probe(std::uint32_t id, std::uint32_t from) {
        node(id, "Probe");
        link(from, id);
    }
    // A link to a world object, which is given a placement key of its own at its first link.
    void linkEntity(std::uint32_t from, Entity& entity, const std::string& slot = "entity") {
        if (entity.placementKey.first < FirstPlacement) entity.placementKey = {m_nextPlacement++, Placement};
        for (PatchGraphNode& record : records)
            if (record.id == from)
                record.links.push_back({slot, "", std::uint32_t(entity.placementKey.first), Placement});
    }

    // Replaces the level's graph by the records and builds it, as a level start does.
    void build() {
        if (!harness.runUntilSettled(600)) throw std::logic_error("the fixture level did not settle");
        world.level->graphNodes = records;
        harness.simulator().scriptSimulator().build();
        const auto* scripts = dynamic_cast<const LevelScriptSimulator*>(&harness.simulator().scriptSimulator());
        m_probes.clear();
        for (const auto& node : scripts->system()->nodes())
            if (auto* probe = dynamic_cast<ProbeNode*>(node.get())) m_probes[node->name] = probe;
    }
    // What each probe, by name, saw in each of the next steps ("1", "0", "." when it did
    // not run).
    std::map<std::string, std::string> runAll(int steps) {
        const auto* scripts = dynamic_cast<const LevelScriptSimulator*>(&harness.simulator().scriptSimulator());
        std::map<std::string, std::string> notes;
        for (int step = 0; step < steps; ++step) {
            const std::uint32_t tick = scripts->system()->tick();
            harness.runSteps(1);
            for (const auto& [name, probe] : m_probes) {
                const auto seen = probe->seen.find(tick);
                notes[name] += seen == probe->seen.end() ? "." : seen->second;
            }
        }
        return notes;
    }
    std::string run(int steps, std::uint32_t probeId) { return runAll(steps)[std::to_string(probeId)]; }

    GameHarness harness;
    World& world;

private:
    // Above every record id of the fixture levels.
    static constexpr std::int32_t FirstPlacement = 9000;

    static HarnessOptions withTestNodeTypes(HarnessOptions options) {
        registerTestNodeTypes();
        registerScriptNodeType("Feed", &makeScriptNode<FeedNode>);
        return options;
    }
    std::map<std::string, ProbeNode*> m_probes;
    std::int32_t m_nextPlacement = FirstPlacement;
};

} // namespace zor::test
