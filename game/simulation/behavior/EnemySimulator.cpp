/*
 * Runs the actors' behaviour machines. The constructor fills a name-to-handler table from each
 * registrar group. giveMachine attaches a machine from the shared table and, the first time each
 * table entry is seen, caches each state's handler by its state definition. Each tick, tickActor
 * posts heartbeats, counts down the boss's hatch and runs the current state's instruction,
 * repeating while it answers Finished. Names that match no machine or instruction are logged only
 * once, through firstReport and firstWarning.
 */
#include "game/simulation/behavior/EnemySimulator.h"

#include "game/simulation/behavior/InstructionRegistrars.h"
#include "game/simulation/behavior/instructions/BossInstructions.h"

#include "game/definitions/MachineTables.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <stdexcept>

namespace zor {

namespace {

// The source tag given to every warning logged here.
constexpr const char* LogSource = "Behavior";
// Keeps instructions that keep answering Finished from holding up the game step.
constexpr int MaxStepsPerTick = 9;
// Posted to an actor's machine each time its heartbeat countdown runs out.
const MachineInput HeartbeatInput("heartbeat");

} // namespace

// Registration happens once, in this order. A name registered by two groups throws at
// construction, not when a machine runs.
EnemySimulator::EnemySimulator(Simulator* simulator, World& world, UserInterface* userInterface)
    : m_simulator(simulator), m_world(world), m_userInterface(userInterface) {
    registerGeneralInstructions(*this);
    registerMovementInstructions(*this);
    registerCombatInstructions(*this);
    registerCreatureInstructions(*this);
    registerBarrelInstructions(*this);
    registerNpcInstructions(*this);
    registerBossInstructions(*this);
}

// Rejects an empty handler and a duplicate name with std::logic_error, so the table holds at most
// one callable handler for each name.
void EnemySimulator::registerInstruction(const std::string& name, InstructionHandler handler) {
    if (!handler) throw std::logic_error("The instruction '" + name + "' has no handler");
    if (!m_instructions.emplace(name, handler).second)
        throw std::logic_error("The instruction '" + name + "' is registered twice");
}

// Returns an empty handler when the name is not registered; callers treat that as an unknown
// instruction.
InstructionHandler EnemySimulator::findInstruction(std::string_view name) const {
    const auto found = findName(m_instructions, name);
    return found == m_instructions.end() ? nullptr : found->second;
}

// Answers true only the first time a topic and key pair is seen. The lookup uses a view, so
// strings are built only for a new pair.
bool EnemySimulator::firstWarning(std::string_view topic, std::string_view key) const {
    const WarningOrder::View view(topic, key);
    if (m_warnings.find(view) != m_warnings.end()) return false;
    m_warnings.emplace(std::string(topic), std::string(key));
    return true;
}

// Does nothing for an actor with no behaviour or one that already has a machine. A behaviour
// missing from the table, or mapped to null, is warned about once per name and leaves the actor
// without a machine.
void EnemySimulator::giveMachine(ActorObject& actor) {
    const std::string& behavior = actor.definition().behavior;
    if (behavior.empty() || actor.behaviorMachine) return;
    const MachineTable& table = behaviorMachineTable();
    const auto found = table.find(behavior);
    if (found == table.end() || !found->second) {
        if (firstReport(m_reportedBehaviors, behavior))
            LogHandler::log(LogHandler::Warning, LogSource,
                            "The actor '" + actor.definition().name + "' names the behaviour '" + behavior +
                                "', which is no machine; actors of that behaviour have none");
        return;
    }
    // Handlers are resolved only the first time this table entry is met, so many actors sharing
    // one machine table resolve it once.
    if (m_resolvedMachines.insert(found->second.get()).second) resolveInstructions(*found->second);
    actor.behaviorMachine = makeBehaviorMachine(found->second);
}

// Walks the state tree recursively. A state whose text names no registered instruction gets no
// cache entry, and runInstruction then looks it up by name.
void EnemySimulator::resolveInstructions(const StateCreationData& record) {
    if (record.definition)
        if (const InstructionHandler handler = findInstruction(record.definition->stateText))
            m_stateHandlers.emplace(record.definition, handler);
    for (const auto& child : record.children)
        if (child) resolveInstructions(*child);
}

// Deaths are passed on with the fight state, so a crawler's death can hold the boss's hatch shut.
void EnemySimulator::actorDies(const ActorObject& actor) { shutHatchAfterADeath(actor, m_world, m_bossFight); }

bool EnemySimulator::tickActor(ActorObject& actor, const UpdateRecord& record) {
    // Held for the whole tick: an instruction may give the actor another machine.
    const std::shared_ptr<BehaviorMachine> machine = actor.behaviorMachine;
    // A missing machine, or a step length that is zero, negative or NaN, runs nothing and does not
    // ask to stay active.
    if (!machine || !(record.stepLength > 0.0f)) return false;
    beatHeart(actor, *machine, record.stepLength);
    // The boss's wait runs with the boss: a boss out of the update holds its hatch anyway.
    if (actor.id() == m_world.bossId) countDownHatch(m_bossFight, record.stepLength);

    bool keepActive = false;
    // Stops at the actor's death, at the first answer other than Finished, or after
    // MaxStepsPerTick instructions. Nine Finished answers in a row therefore end the tick.
    for (int step = 0; step < MaxStepsPerTick && actor.alive(); ++step) {
        BehaviorData data;
        // The first step is flagged when the machine's update reports it, or when the actor asked
        // for a restart. The restart flag is then cleared so it counts once.
        data.firstStep = machine->update() || actor.behaviorRestart;
        actor.behaviorRestart = false;
        data.update = &record;
        data.physics = m_physics;
        data.world = &m_world;
        data.simulator = m_simulator;
        data.userInterface = m_userInterface;
        data.enemySimulator = this;
        data.bossFight = &m_bossFight;
        const MachineInstruction result = runInstruction(actor, *machine, data);
        // Any step that asked to stay active keeps the actor active for the whole tick.
        keepActive = keepActive || data.keepActive;
        if (result != MachineInstruction::Finished) break;
    }
    return keepActive;
}

// With heartbeatTime 2, a countdown of 0.1 and a step of 0.3, the countdown reaches -0.2. It is
// then raised to 1.8 plus a random value within the spread. A heartbeatTime that is zero or not
// positive turns heartbeats off.
void EnemySimulator::beatHeart(ActorObject& actor, BehaviorMachine& machine, float stepLength) {
    const ActorDefinition& definition = actor.definition();
    if (!(definition.heartbeatTime > 0.0f)) return;
    actor.heartbeatCountdown -= stepLength;
    if (actor.heartbeatCountdown > 0.0f) return;
    // The remainder below 0 carries over, so the beats do not drift.
    const float spread = definition.heartbeatRandomTime;
    actor.heartbeatCountdown += definition.heartbeatTime + m_world.random().nextFloatRange(-spread, spread);
    machine.postEvent(HeartbeatInput);
}

MachineInstruction EnemySimulator::runInstruction(ActorObject& actor, const BehaviorMachine& machine,
                                                  BehaviorData& data) {
    // A machine with no state definition runs the instruction named by the machine itself, with no
    // properties set.
    const MachineStateDefinition* state = machine.data();
    const std::string& instruction = state ? state->stateText : machine.name();
    if (state) data.properties = &state->properties;
    const auto resolved = state ? m_stateHandlers.find(state) : m_stateHandlers.end();
    const InstructionHandler handler =
        resolved != m_stateHandlers.end() ? resolved->second : findInstruction(instruction);
    if (handler) return handler(actor, data);
    if (firstReport(m_reportedInstructions, instruction))
        LogHandler::log(LogHandler::Warning, LogSource,
                        "The machine '" + machine.record().name + "' in its state '" + machine.name() +
                            "' runs the instruction '" + instruction + "', which does not exist; the state waits");
    // Running ends tickActor's loop, so an unknown instruction holds the state without spinning
    // for the rest of the tick.
    return MachineInstruction::Running;
}

// Answers true only the first time a name is seen, so each missing name is logged once for the
// life of this simulator.
bool EnemySimulator::firstReport(ReportedNames& reported, std::string_view name) {
    // Looked up before anything is built, so a name reported before costs no allocation.
    if (reported.find(name) != reported.end()) return false;
    reported.emplace(name);
    return true;
}

} // namespace zor
