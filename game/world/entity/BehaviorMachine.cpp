/*
 * Builds machine trees from compiled records and moves them on posted input bits. The constructor
 * makes a plain state for each child record without children and a nested machine for the others.
 * It registers every transition input in one table shared by the tree, turns destination names
 * into slot pointers once, and then enters the initial state. takeBit looks in the enclosing masks
 * before its own, so input posted to an outer machine can drive an inner one.
 */
#include "game/world/entity/BehaviorMachine.h"

#include "Framework/core/Errors.h"

#include <utility>

namespace zor {

namespace {

// Transitions on inputs that are never stolen can cycle for as long as the input stays.
constexpr int MaxTransitionsPerUpdate = 64;
// An index of 32 or more wraps around, so index 33 gets 1 << 1, the same bit as index 1.
constexpr std::uint32_t MaskBits = 32;

} // namespace

BehaviorMachineState::BehaviorMachineState(std::shared_ptr<const StateCreationData> record)
    : m_record(std::move(record)) {}

BehaviorMachine::BehaviorMachine(std::shared_ptr<const StateCreationData> record, BehaviorMachine* parent)
    : BehaviorMachineState(std::move(record)),
      m_parent(parent),
      m_inputTable(parent ? parent->m_inputTable : std::make_shared<InputTable>()) {
    for (const std::shared_ptr<StateCreationData>& child : this->record().children) {
        std::unique_ptr<BehaviorMachineState> state;
        if (child->children.empty())
            state = std::make_unique<BehaviorMachineState>(child);
        else
            state = std::make_unique<BehaviorMachine>(child, this);
        // After the nested machine's own states, so that their inputs come first.
        addInputs(*child);
        m_states[child->name] = Slot{std::move(state), {}};
    }
    // This runs once every slot exists, so a transition may name a state that is listed after its
    // own.
    resolveRoutes();
    m_current = &requireSlot(this->record().initialState);
    BehaviorMachineState& first = *m_current->state;
    // There is no old state here, so no exit callback runs, and the enter callback receives null.
    if (first.record().onEnter) first.record().onEnter(first, nullptr);
    first.enter();
}

void BehaviorMachine::addInputs(const StateCreationData& state) {
    for (const StateCreationData::Transition& transition : state.transitions) {
        const auto index = std::uint32_t(m_inputTable->indices.size());
        // A name that any machine of the tree already registered keeps its first index: the inputs
        // a, b, a get the indices 0 and 1.
        if (!m_inputTable->indices.emplace(transition.input, index).second) continue;
        const std::uint32_t number = machineInputNumber(transition.input);
        std::vector<std::uint32_t>& bits = m_inputTable->bitsByNumber;
        // For example, input number 5 at index 2 grows the vector to 6 entries and stores 4 at
        // [5]. The numbers in between stay 0.
        if (bits.size() <= number) bits.resize(number + 1, 0);
        bits[number] = std::uint32_t(1) << (index % MaskBits);
    }
}

void BehaviorMachine::resolveRoutes() {
    for (auto& [name, slot] : m_states) {
        const StateCreationData& state = slot.state->record();
        slot.routes.reserve(state.transitions.size());
        for (const StateCreationData::Transition& transition : state.transitions) {
            const std::string& destination = transition.definition.destination;
            Slot* next = destination.empty() ? nullptr : &requireSlot(destination);
            // Each input here was registered by addInputs in the constructor loop, so its bit is
            // never 0.
            slot.routes.push_back(Route{inputBit(transition.input), next, transition.definition.stealInput});
        }
    }
}

BehaviorMachine::Slot& BehaviorMachine::requireSlot(const std::string& stateName) {
    const auto found = m_states.find(stateName);
    if (found == m_states.end())
        throw CheckReleaseError("Could not make the machine '" + record().name + "': '" + stateName +
                                "' names none of its states");
    return found->second;
}

std::uint32_t BehaviorMachine::inputBit(std::string_view input) const {
    const auto found = findName(m_inputTable->indices, input);
    return found == m_inputTable->indices.end() ? 0 : std::uint32_t(1) << (found->second % MaskBits);
}

void BehaviorMachine::enter() {
    if (record().resetOnEnter) changeState(record().initialState);
}

bool BehaviorMachine::update() {
    if (!hasPendingInput()) return false;
    bool changed = false;
    for (int taken = 0; taken < MaxTransitionsPerUpdate; ++taken) {
        // A move anywhere below ends the call before this machine's own routes are tried.
        if (m_current->state->update()) return true;
        Slot* next = nullptr;
        for (const Route& route : m_current->routes) {
            // The input is tested (and stolen) before the destination is looked at.
            if (takeBit(route.bit, route.steal) && route.destination) {
                next = route.destination;
                break;
            }
        }
        if (!next) return changed;
        moveTo(*next);
        changed = true;
        // Once every mask up the chain is empty, another pass could take nothing.
        if (!hasPendingInput()) return true;
    }
    return true;
}

bool BehaviorMachine::postEvent(std::string_view input) {
    const std::uint32_t bit = inputBit(input);
    m_inputMask |= bit;
    return bit != 0;
}

bool BehaviorMachine::postEvent(const MachineInput& input) {
    const std::vector<std::uint32_t>& bits = m_inputTable->bitsByNumber;
    const std::uint32_t bit = input.number() < bits.size() ? bits[input.number()] : 0;
    m_inputMask |= bit;
    return bit != 0;
}

const std::string& BehaviorMachine::name() const { return m_current->state->name(); }

const MachineStateDefinition* BehaviorMachine::data() const { return m_current->state->data(); }

bool BehaviorMachine::changeState(std::string_view stateName) {
    const auto found = findName(m_states, stateName);
    if (found == m_states.end()) return false;
    moveTo(found->second);
    return true;
}

void BehaviorMachine::moveTo(Slot& next) {
    if (&next == m_current) return;
    BehaviorMachineState& old = *m_current->state;
    BehaviorMachineState& entered = *next.state;
    // m_current is set before the callbacks run, so they already see the machine in the new state.
    m_current = &next;
    if (old.record().onExit) old.record().onExit(old, &entered);
    if (entered.record().onEnter) entered.record().onEnter(entered, &old);
    entered.enter();
}

bool BehaviorMachine::hasPendingInput() const {
    return m_inputMask != 0 || (m_parent && m_parent->hasPendingInput());
}

bool BehaviorMachine::takeInput(std::string_view input, bool steal) {
    const std::uint32_t bit = inputBit(input);
    return bit != 0 && takeBit(bit, steal);
}

bool BehaviorMachine::takeBit(std::uint32_t bit, bool steal) {
    // The recursion reaches the outermost machine first, and only the mask that holds the bit
    // loses it.
    if (m_parent && m_parent->takeBit(bit, steal)) return true;
    if ((m_inputMask & bit) == 0) return false;
    // Without steal the bit stays set and can match again in the next pass, which is why update
    // caps its passes.
    if (steal) m_inputMask &= ~bit;
    return true;
}

std::shared_ptr<BehaviorMachine> makeBehaviorMachine(std::shared_ptr<const StateCreationData> record) {
    // With no parent, the machine is the top of its own tree and has a table of its own.
    return std::make_shared<BehaviorMachine>(std::move(record));
}

} // namespace zor
