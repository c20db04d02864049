/*
 * Binds the names that behaviour machines use to the boss and generator handler functions, one
 * registerInstruction call for each name on the given enemy simulator.
 */
#include "game/simulation/behavior/InstructionRegistrars.h"

#include "game/simulation/behavior/EnemySimulator.h"
#include "game/simulation/behavior/instructions/BossInstructions.h"
#include "game/simulation/behavior/instructions/GeneralInstructions.h"

namespace zor {

void registerBossInstructions(EnemySimulator& simulator) {
    // These five are the boss's setup, start, fallen, idle and attack steps.
    simulator.registerInstruction("BossSetup", bossSetup);
    simulator.registerInstruction("BossStart", bossStart);
    simulator.registerInstruction("BossFallen", bossFallen);
    simulator.registerInstruction("BossIdle", bossIdle);
    simulator.registerInstruction("BossAttack", bossAttack);
    // From here to TargetLaser are the boss's attack handlers: spawning enemies, plus the spin,
    // lock-on and target lasers.
    simulator.registerInstruction("SpawnEnemy", spawnEnemy);
    simulator.registerInstruction("StartSpinLaser", startSpinLaser);
    simulator.registerInstruction("SpinLaser", spinLaser);
    simulator.registerInstruction("LockOnLaser", lockOnLaser);
    simulator.registerInstruction("StartTargetLaser", startTargetLaser);
    simulator.registerInstruction("TargetLaser", targetLaser);
    // From here to Explosion, the handlers cover the generators and the field, the vulnerable
    // spell, phase changes, the backdrop and the end of the fight.
    simulator.registerInstruction("CheckGenerators", checkGenerators);
    simulator.registerInstruction("Vulnerable", vulnerable);
    simulator.registerInstruction("CheckNextPhase", checkNextPhase);
    simulator.registerInstruction("RespawnGenerators", respawnGenerators);
    simulator.registerInstruction("RestoreBackdrop", restoreBackdrop);
    simulator.registerInstruction("ItIsOverNow", itIsOverNow);
    simulator.registerInstruction("Explosion", explosion);
    // Stays Running until bossOf finds the boss, then adds the generator's id to the boss's
    // ownedEntityIds.
    simulator.registerInstruction("GeneratorSetup", generatorSetup);
    // Generators wait in these states for the boss's call.
    simulator.registerInstruction("GeneratorInactive", idle);
    simulator.registerInstruction("GeneratorActive", idle);
    // Stays Running while anything occupies the generator's place, shoving occupants aside each
    // step. It then restores full hit points and makes the generator visible and collidable.
    simulator.registerInstruction("GeneratorActivation", generatorActivation);
    // Posts "false" to the generator, and tells the boss, while the damage is under
    // GeneratorToughness. At that toughness or more, it hides the generator and posts "true".
    simulator.registerInstruction("GeneratorCheckDamage", generatorCheckDamage);
}

} // namespace zor
