/*
 * Keeps the node type factories in one sorted map behind a single accessor, which registration,
 * creation, listing and clearing all share.
 */
#include "game/script/ScriptNodeRegistry.h"

#include <map>

namespace zor {

namespace {

std::map<std::string, ScriptNodeFactory>& registry() {
    // A function-local static is constructed on first use, so any caller, even during static
    // initialization, finds the map ready.
    static std::map<std::string, ScriptNodeFactory> factories;
    return factories;
}

} // namespace

bool registerScriptNodeType(const std::string& typeName, ScriptNodeFactory factory) {
    return registry().emplace(typeName, factory).second;
}

std::unique_ptr<ScriptNode> createScriptNode(const std::string& typeName) {
    const auto found = registry().find(typeName);
    if (found == registry().end()) return nullptr;
    return found->second();
}

std::vector<std::string> scriptNodeTypeNames() {
    std::vector<std::string> names;
    // The map keeps its keys sorted, so the names come out in that order.
    for (const auto& entry : registry()) names.push_back(entry.first);
    return names;
}

void clearScriptNodeRegistry() { registry().clear(); }

} // namespace zor
