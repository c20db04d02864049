#pragma once
// An input the simulation posts every step, numbered once for the process: a machine finds
// its bit by that number instead of by the text. A machine numbers the inputs of its
// transitions when it is made (as a level is built or an actor appears); an input no
// machine names has a number no machine knows, so posting it does nothing, as by text.

#include <cstdint>
#include <string>
#include <string_view>

namespace zor {

// The process-wide number of the input's text: the same text always gets the same number,
// from any thread.
std::uint32_t machineInputNumber(std::string_view name);

class MachineInput {
public:
    explicit MachineInput(std::string_view name) : m_name(name), m_number(machineInputNumber(name)) {}

    const std::string& name() const { return m_name; }
    std::uint32_t number() const { return m_number; }

private:
    std::string m_name;
    std::uint32_t m_number;
};

} // namespace zor
