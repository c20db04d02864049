#include "tests/support/game/OwnRules.h"

#include "game/simulation/SimulationRules.h"
#include "game/simulation/Simulator.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zor::test {

namespace {

std::string readableName(const std::type_index& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

::testing::AssertionResult playsOwnRulesOnly(const Simulator& simulator) {
    const std::vector<std::type_index> own = ruleTypes(ownSimulationRules());
    const std::vector<std::type_index> played = simulator.ruleTypes();
    if (played.size() != own.size()) return ::testing::AssertionFailure() << "the game plays another set of rules";
    for (std::size_t rule = 0; rule < own.size(); ++rule)
        if (played[rule] != own[rule])
            return ::testing::AssertionFailure() << "the game plays " << readableName(played[rule]) << " in place of "
                                                 << readableName(own[rule]);
    return ::testing::AssertionSuccess();
}

} // namespace zor::test
