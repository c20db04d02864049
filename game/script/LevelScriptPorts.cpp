/*
 * Wraps other GamePorts in a forwarding layer whose one override supplies the LevelScriptSimulator
 * as the script simulator. All level script node types are registered before the wrapper is made,
 * so they exist when a level graph is built.
 */
#include "game/script/LevelScriptPorts.h"

#include "game/script/EventNodes.h"
#include "game/script/LevelScriptSimulator.h"
#include "game/script/LogicNodes.h"
#include "game/script/ProgressActions.h"
#include "game/script/WorldAndActorNodeTypes.h"
#include "game/simulation/ports/ForwardingPorts.h"

namespace zor {

namespace {

class LevelScriptPorts final : public ForwardingPorts {
public:
    using ForwardingPorts::ForwardingPorts;

    std::unique_ptr<ScriptSimulator> makeScriptSimulator(SystemComponents* components, Simulator& simulator,
                                                         World& world) const override {
        return std::make_unique<LevelScriptSimulator>(components, simulator, world);
    }
};

} // namespace

// Registers the four groups in turn: logic, event, progress actions, then world and actor types.
void registerLevelScriptNodeTypes() {
    registerLogicScriptNodes();
    registerEventScriptNodes();
    registerProgressActionNodes();
    registerWorldAndActorNodeTypes();
}

std::shared_ptr<const GamePorts> withLevelScripts(std::shared_ptr<const GamePorts> others) {
    registerLevelScriptNodeTypes();
    return std::make_shared<LevelScriptPorts>(std::move(others));
}

} // namespace zor
