#include "game/world/entity/MachineInput.h"

#include "game/definitions/NameMap.h"

#include <mutex>

namespace zor {

std::uint32_t machineInputNumber(std::string_view name) {
    // Machines are made on the worker while the main thread's posts may number their inputs.
    static std::mutex guard;
    static NameMap<std::uint32_t> numbers;
    const std::lock_guard<std::mutex> lock(guard);
    const auto found = findName(numbers, name);
    if (found != numbers.end()) return found->second;
    const auto number = std::uint32_t(numbers.size());
    numbers.emplace(std::string(name), number);
    return number;
}

} // namespace zor
