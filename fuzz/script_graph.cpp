// Turns arbitrary bytes into a level's script records (type names of the registry, with
// every logic, event and action node type the program registers, or any text; properties;
// links to nodes, to placed shapes or to nothing) and builds them against a small World,
// then runs ten passes. The graph is built as without a Simulator, so no handler is bound
// and no action acts. Each record of a known type gives one node, and a graph with a start
// node has passed ten ticks.
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZOR_FUZZ=ON -DZOR_BENCHMARKS=OFF
//   cmake --build build-fuzz --target fuzz_script_graph
//   build-fuzz/fuzz/fuzz_script_graph -max_total_time=60 build-fuzz/fuzz/corpus/script_graph
// With ZOR_FUZZ_SEED_FROM=<patchsets.bin> and ZOR_FUZZ_SEED_TO=<folder> it writes a seed
// instead for each patch with a script graph, its records in the form read below.
//
// The form, byte by byte: the record count; per record its id, its placement number (mod
// 3), its type, the count (mod 8) of its properties, each a key and a value (1 then a byte,
// 0 for true; or 0 then a text), and the count (mod 8) of its links, each a slot, a target
// id and a placement number (mod 3). A type, key or slot is a byte below 240 indexing its
// table, or 240 and above followed by a text: a length byte and that many bytes.

#include "game/script/EventNodes.h"
#include "game/script/LogicNodes.h"
#include "game/script/ProgressActions.h"
#include "game/script/ScriptGraphBuilder.h"
#include "game/script/ScriptNodeRegistry.h"
#include "game/script/ScriptSystem.h"
#include "game/script/WorldAndActorNodeTypes.h"
#include "game/world/World.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/level/PatchLibrarySections.h"
#include "game/world/level/PatchLibraryTables.h"

#include "Framework/core/io/ByteArray.h"
#include "Framework/core/math/Randomizer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

// Choices at and above this byte are texts.
constexpr std::uint8_t TextChoice = 240;
// The World's placed shapes have the record ids from here on, with placement id % 3.
constexpr std::int32_t FirstShapeId = 240;
constexpr std::int32_t ShapeCount = 6;

// The keys the node classes read and the slots their links use.
const std::vector<std::string> Keys = {
    "Allow Larger", "Animation", "Banner", "Behavior", "Color", "Conversation", "Cooldown", "Delay", "Depth",
    "Duration", "FadeTime", "Fraction", "Frozen", "Header", "Hide", "IdleTimeMax", "IdleTimeMin", "IdleTurnChance",
    "InArea", "Interpolation", "Level", "LifeTime", "Limit", "Margin", "MaxQuest", "MinQuest", "Movement", "Music",
    "Offset", "On", "PatrolTimeMax", "PatrolTimeMin", "Pitch", "Play Once", "Quest", "Range", "SaveGame", "Setting",
    "Shop Definition", "ShortDistance", "ShowBanner", "ShowCredits", "SkipEmpty", "Solid", "Sound", "Speed",
    "Sprite", "Start", "StopAtTarget", "Strength", "StringId", "Target PlayerStart", "Text", "Tier", "Time",
    "TimeInMinutes", "Timeout", "Times", "Toggleable", "Toggled", "Trigger Count", "Type", "Upgrade", "Value",
    "Velocity", "Visible", "Volume", "WaitOnCogsbyRadius", "WaitTime"};
const std::vector<std::string> Slots = {"out", "out1", "out2", "out3", "out4", "out5", "Out1",
                                        "entity", "shape", "target", "area", "any"};

const std::vector<std::string>& types() {
    static const std::vector<std::string> names = zor::scriptNodeTypeNames();
    return names;
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string pick(const std::vector<std::string>& names) {
        const std::uint8_t choice = next();
        if (choice >= TextChoice || names.empty()) return text();
        return names[choice % names.size()];
    }
    std::string text() {
        std::string result;
        for (std::uint8_t length = next(); length > 0; --length) result += char(next());
        return result;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

std::vector<zor::PatchGraphNode> decode(Bytes& bytes) {
    std::vector<zor::PatchGraphNode> records(bytes.next());
    for (zor::PatchGraphNode& record : records) {
        record.id = bytes.next();
        record.placementNumber = bytes.next() % 3;
        record.typeName = bytes.pick(types());
        for (std::uint8_t count = bytes.next() % 8; count > 0; --count) {
            const std::string key = bytes.pick(Keys);
            record.properties[key] = bytes.next() % 2 ? zor::PatchGraphValue(bytes.next() % 2 == 0)
                                                      : zor::PatchGraphValue(bytes.text());
        }
        for (std::uint8_t count = bytes.next() % 8; count > 0; --count) {
            const std::string slot = bytes.pick(Slots);
            const std::uint32_t target = bytes.next();
            record.links.push_back({slot, "", target, bytes.next() % 3});
        }
    }
    return records;
}

// The seed writer: the inverse of decode for the records of one patch.
class Encoder {
public:
    void byte(std::size_t value) { bytes.push_back(std::uint8_t(value)); }
    void text(const std::string& value) {
        const std::size_t length = std::min<std::size_t>(value.size(), 255);
        byte(length);
        bytes.insert(bytes.end(), value.begin(), value.begin() + std::ptrdiff_t(length));
    }
    void choice(const std::vector<std::string>& names, const std::string& value) {
        const auto found = std::find(names.begin(), names.end(), value);
        if (found != names.end() && found - names.begin() < TextChoice) return byte(std::size_t(found - names.begin()));
        byte(TextChoice);
        text(value);
    }

    std::vector<std::uint8_t> bytes;
};

// Records get their index as id (placement 0); a link to anything else than a record of
// the patch goes to one of the World's shapes, a shape per placed object.
std::vector<std::uint8_t> encode(const std::vector<zor::PatchGraphNode>& records) {
    std::map<std::pair<std::uint32_t, std::int32_t>, std::size_t> index;
    for (std::size_t i = 0; i < records.size(); ++i) index.emplace(std::make_pair(records[i].id, records[i].placementNumber), i);
    std::map<std::pair<std::uint32_t, std::int32_t>, std::int32_t> shapes;
    Encoder out;
    const std::size_t count = std::min<std::size_t>(records.size(), 255);
    out.byte(count);
    for (std::size_t i = 0; i < count; ++i) {
        const zor::PatchGraphNode& record = records[i];
        out.byte(i);
        out.byte(0);
        out.choice(types(), record.typeName);
        const std::size_t properties = std::min<std::size_t>(record.properties.size(), 7);
        out.byte(properties);
        auto property = record.properties.begin();
        for (std::size_t p = 0; p < properties; ++p, ++property) {
            out.choice(Keys, property->first);
            if (const bool* flag = std::get_if<bool>(&property->second)) {
                out.byte(1);
                out.byte(*flag ? 0 : 1);
            } else {
                out.byte(0);
                out.text(std::get<std::string>(property->second));
            }
        }
        const std::size_t links = std::min<std::size_t>(record.links.size(), 7);
        out.byte(links);
        for (std::size_t l = 0; l < links; ++l) {
            const zor::PatchGraphLink& link = record.links[l];
            out.choice(Slots, link.slot);
            const auto key = std::make_pair(link.targetId, link.placementNumber);
            const auto node = index.find(key);
            if (node != index.end() && node->second < count) {
                out.byte(node->second);
                out.byte(0);
                continue;
            }
            const auto shape = shapes.emplace(key, FirstShapeId + std::int32_t(shapes.size() % ShapeCount)).first;
            out.byte(std::size_t(shape->second));
            out.byte(std::size_t(shape->second % 3));
        }
    }
    return out.bytes;
}

// Each patch's graph as a seed file named after its patch set and place in it.
[[noreturn]] void writeSeeds(const char* library, const char* folder) {
    std::FILE* in = std::fopen(library, "rb");
    if (!in) std::exit(1);
    std::vector<std::uint8_t> file;
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) file.push_back(std::uint8_t(c));
    std::fclose(in);
    zor::ByteArray bytes(new std::uint8_t[file.size() + 1]);
    std::copy(file.begin(), file.end(), bytes.get());
    const auto tables = zor::readPatchLibraryTables(bytes, file.size(), 0xFFFF);
    int written = 0;
    for (const auto& [name, set] : tables->patchSets) {
        for (std::size_t i = 0; i < set->patches.size(); ++i) {
            const std::vector<zor::PatchGraphNode>& records = set->patches[i]->graphNodes;
            if (records.empty()) continue;
            const std::vector<std::uint8_t> seed = encode(records);
            const std::string path = std::string(folder) + "/" + name + "_" + std::to_string(i);
            std::FILE* out = std::fopen(path.c_str(), "wb");
            const bool ok = out && std::fwrite(seed.data(), 1, seed.size(), out) == seed.size();
            if (!out || std::fclose(out) != 0 || !ok) std::exit(1);
            ++written;
        }
    }
    std::exit(written > 0 ? 0 : 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zor::registerLogicScriptNodes();
    zor::registerEventScriptNodes();
    zor::registerProgressActionNodes();
    zor::registerWorldAndActorNodeTypes();
    const char* from = std::getenv("ZOR_FUZZ_SEED_FROM");
    const char* to = std::getenv("ZOR_FUZZ_SEED_TO");
    if (from && to) writeSeeds(from, to);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const std::vector<zor::PatchGraphNode> records = decode(bytes);
    zor::Randomizer random = zor::Randomizer::fromSeed(1);
    zor::World world(random);
    for (std::int32_t id = FirstShapeId; id < FirstShapeId + ShapeCount; ++id) {
        zor::ShapeObject* shape = world.spawnShapeObject({0.0f, 0.0f, 40.0f, 40.0f});
        shape->placementKey = {id, id % 3};
    }
    const auto system = zor::buildScriptGraph(records, world, "fuzz");
    std::size_t known = 0;
    for (const zor::PatchGraphNode& record : records) known += zor::createScriptNode(record.typeName) != nullptr;
    if (system->nodes().size() != known) std::abort();
    for (int pass = 0; pass < 10; ++pass) system->update(float(bytes.next()) / 64.0f);
    bool started = false;
    for (const auto& node : system->nodes()) started = started || node->isStartNode();
    if (system->tick() != (started ? 11u : 1u)) std::abort();
    return 0;
}
