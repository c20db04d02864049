// The boss fight: phases, the hatch, the generators, the vulnerable period and the ending.

#include "tests/game/simulation/behavior/instructions/BossFixture.h"

#include "game/definitions/BeamDefinition.h"
#include "game/world/SharedConstants.h"
#include "game/world/entity/Beam.h"
#include "game/world/entity/EffectObject.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/core/math/Angle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// Counts the generators whose visible flag is set; a generator the boss called back turns visible,
// so the tests read this count as the number that were called.
int visibleCount(const std::vector<ActorObject*>& generators) {
    return int(std::count_if(generators.begin(), generators.end(), [](const ActorObject* g) { return g->visible; }));
}

// A boss whose constant sound is playing and which still holds an owned id: setup must drop the
// sound for one step, then put it back, claim the world's boss id, empty the owned ids and set a
// fixed aim angle.
TEST_F(BossTest, SetupClaimsTheBossIdAndRestartsAPlayingConstantSound) {
    ActorObject& boss = spawn("b_boss", {BossX, BossY});
    boss.constantSound = "boss_hum";
    // A leftover id, so the test can show that setup empties the list.
    boss.ownedEntityIds = {99};
    run(boss, "BossSetup");
    EXPECT_EQ(state(boss), "BossSetup") << "the sound stops for a step";
    EXPECT_EQ(boss.constantSound, "");
    // The one step the setup waits for is what restores the sound.
    tick(boss, Step);
    EXPECT_EQ(state(boss), "done");
    EXPECT_EQ(boss.constantSound, "boss_hum");
    EXPECT_EQ(world().bossId, boss.id());
    EXPECT_TRUE(boss.ownedEntityIds.empty());
    EXPECT_FLOAT_EQ(boss.aimAngle, 2.3561945f);
}

// With no sound to restart, waiting for the restart would never end.
TEST_F(BossTest, SetupOfABossWithoutConstantSoundTakesOneStep) {
    // A boss with no constant sound finishes setup in the same run, without the extra step.
    ActorObject& boss = spawn("b_silent", {BossX, BossY});
    run(boss, "BossSetup");
    EXPECT_EQ(state(boss), "done");
    EXPECT_EQ(world().bossId, boss.id());
}

// `startBoss` comes from the fixture; the boss it gives must begin whole, with the hatch shut, the
// eye watching and the camera on it.
TEST_F(BossTest, StartMakesThePartsAndBeginsWithTheFirstPhase) {
    ActorObject& boss = startBoss();
    EXPECT_EQ(partState(boss, "hatch"), "shut");
    EXPECT_EQ(partState(boss, "eye"), "watch");
    // The eye and the eyelids need separate machines, or one part's state would drive the other's.
    EXPECT_NE(boss.animationParts.at("eye").machine, boss.animationParts.at("eyelids").machine);
    EXPECT_EQ(world().bossPhase, 0);
    // 36 is three phases of 12 hit points each.
    EXPECT_EQ(boss.hitPoints, 36.0f);
    EXPECT_EQ(world().cameraFocusTargetId, boss.id());
    EXPECT_EQ(fight().backdropColour, colorWhite());
}

// Each won phase is a checkpoint: a fight started again (after a death in the arena) goes
// on with the first phase not won, as dark, as quick to aim and as strong as it was then.
// A count beyond the fight's phases, which no fight writes, starts the last one.
TEST_F(BossTest, StartGoesOnWithTheFirstPhaseNotWon) {
    // Each row maps a stored won count to the phase it resumes and that phase's values: hit points
    // are 36 − 12·phase, and the turn speed is phase + 1. For example, won 1 gives phase 1, 24 hit
    // points and speed 2. A won count of 7 is clamped to the last phase, 2.
    const struct {
        std::int32_t won;
        std::int32_t phase;
        float hitPoints;
        PackedColor backdrop;
        float aimTurnSpeed;
    } cases[] = {
        {0, 0, 36.0f, colorWhite(), 1.0f},
        {1, 1, 24.0f, PackedColor::fromChannels(255, 150, 150, 255), 2.0f},
        {2, 2, 12.0f, PackedColor::fromChannels(255, 45, 45, 255), 3.0f},
        {7, 2, 12.0f, PackedColor::fromChannels(255, 45, 45, 255), 3.0f},
    };
    for (const auto& row : cases) {
        // The count is written straight into the progress, as a checkpoint would have left it
        // before the fight starts again.
        world().progress.items.counts[BossPhasesWonItem] = row.won;
        // A nonzero field time, so the test can see that the start resets it to 0.
        world().bossFieldTimeLeft = 12.0f;
        ActorObject& boss = startBoss();
        EXPECT_EQ(world().bossPhase, row.phase) << row.won;
        EXPECT_EQ(boss.hitPoints, row.hitPoints) << row.won;
        EXPECT_EQ(fight().backdropColour, row.backdrop) << row.won;
        EXPECT_FLOAT_EQ(boss.aimTurnSpeed, row.aimTurnSpeed) << row.won;
        EXPECT_EQ(world().bossFieldTimeLeft, 0.0f) << "the field stands at the start";
        // The boss is removed and the removals processed, so that the next row starts a fight with
        // a single boss.
        world().removeEntity(&boss);
        world().processRemovals();
    }
}

// Each phase holds 12 hit points; what a blow takes beyond the phase is given back.
TEST_F(BossTest, APhaseIsLostAtEachTwelveHitPointsAndExcessDamageIsNotCarriedOver) {
    // The boundary of phase p is 36 − 12·(p + 1). In phase 0 it is 24: 25 stays, 24 moves on, and
    // 20 moves on with its hit points set back to 24, so the 4 beyond the boundary are given back.
    // In phase 2 the boundary is 0: both 0 and −4 end the fight, with the hit points clamped to 0.
    const struct {
        std::int32_t phase;
        float hitPoints;
        const char* answer;
        std::int32_t phaseAfter;
        float hitPointsAfter;
    } cases[] = {
        {0, 25.0f, "no", 0, 25.0f},  {0, 24.0f, "yes", 1, 24.0f}, {0, 20.0f, "yes", 1, 24.0f},
        {1, 12.5f, "no", 1, 12.5f},  {1, 12.0f, "yes", 2, 12.0f}, {2, 0.5f, "no", 2, 0.5f},
        {2, 0.0f, "ending", 3, 0.0f}, {2, -4.0f, "ending", 3, 0.0f},
    };
    for (const auto& row : cases) {
        ActorObject& boss = startBoss();
        world().bossPhase = row.phase;
        boss.hitPoints = row.hitPoints;
        // Cleared first, so the test can see a phase change set it again.
        boss.invulnerable = false;
        run(boss, "CheckNextPhase");
        EXPECT_EQ(state(boss), row.answer) << row.phase << " " << row.hitPoints;
        EXPECT_EQ(world().bossPhase, row.phaseAfter) << row.phase << " " << row.hitPoints;
        EXPECT_EQ(boss.hitPoints, row.hitPointsAfter) << row.phase << " " << row.hitPoints;
        // The boss turns invulnerable exactly when the phase changes, and in no other row.
        EXPECT_EQ(boss.invulnerable, row.phaseAfter != row.phase) << row.phase << " " << row.hitPoints;
        world().removeEntity(&boss);
        world().processRemovals();
    }
}

// A won phase is kept in the progress and in the checkpoint, so that a death goes back to
// it; the defeat forgets the count, so that a later visit meets a whole fight.
TEST_F(BossTest, EachWonPhaseIsACheckpointAndTheDefeatForgetsThem) {
    ActorObject& boss = startBoss();
    // Reads how many phases have been won from the given item map.
    const auto won = [&](const ItemCountMap& items) { return itemCount(BossPhasesWonItem, items); };
    // The cash is set so the test can check that the checkpoint copies the progress gathered so
    // far, not just the won count.
    world().progress.cash = 40;
    // 24 and then 12 each cross exactly one boundary, so the won count goes to 1 and then to 2,
    // matching the phase each time.
    for (const float hitPoints : {24.0f, 12.0f}) {
        boss.hitPoints = hitPoints;
        run(boss, "CheckNextPhase");
        EXPECT_EQ(won(world().progress.items), world().bossPhase);
        EXPECT_EQ(won(world().saveState.progress.items), world().bossPhase) << "the checkpoint holds it";
        EXPECT_EQ(world().saveState.progress.cash, 40) << "with what was gathered up to it";
    }
    boss.hitPoints = 0.0f;
    run(boss, "CheckNextPhase");
    ASSERT_EQ(state(boss), "ending");
    // A count of 0 here means the key is gone from the map, not just set to zero.
    EXPECT_EQ(world().progress.items.counts.count(BossPhasesWonItem), 0u);
}

TEST_F(BossTest, EachLostPhaseDarkensTheBackdropAndTurnsTheAimFaster) {
    ActorObject& boss = startBoss();
    // Cleared so that only the attenuations from the two phase changes are recorded.
    harness.recordings().musicAttenuations.clear();
    for (const float hitPoints : {24.0f, 12.0f}) {
        boss.hitPoints = hitPoints;
        run(boss, "CheckNextPhase");
    }
    // After two lost phases the backdrop and turn speed match the phase-2 row of the start table.
    EXPECT_EQ(fight().backdropColour, PackedColor::fromChannels(255, 45, 45, 255));
    EXPECT_FLOAT_EQ(boss.aimTurnSpeed, 3.0f);
    EXPECT_EQ(harness.recordings().musicAttenuations, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(BossTest, TheDefeatHidesTheHudLocksThePlayerAndFadesTheMusicOut) {
    ActorObject& boss = startBoss();
    world().bossPhase = 2;
    boss.hitPoints = 0.0f;
    // Earlier calls from the start are cleared, so the match sees only what the defeat does.
    harness.recordings().calls.clear();
    run(boss, "CheckNextPhase");
    EXPECT_EQ(state(boss), "ending");
    EXPECT_EQ(harness.recordings().callsStartingWith("UserInterface.setHudHidden"),
              std::vector<std::string>{"UserInterface.setHudHidden 1"});
    EXPECT_TRUE(harness.userInterface().hudHidden());
    EXPECT_EQ(harness.recordings().callsStartingWith("GameAudio.stopMusic"),
              std::vector<std::string>{"GameAudio.stopMusic 10"});
    // The script bit is tested with a mask, so any other busy flags the player has do not matter.
    EXPECT_NE(player().busyFlags & BusyFlag::Script, 0u);
    EXPECT_EQ(world().cameraFocusTargetId, 0);
    EXPECT_EQ(partState(boss, "eye"), "destroyed");
}

// Three crawlers at once are what a player striking each as it comes keeps off: the eggs
// on their way count, as they hatch into crawlers; the dead, what lies about and other
// shots do not.
TEST_F(BossTest, TheHatchStaysShutWhileThreeCreaturesLiveOrFlyAsEggs) {
    // The hatch opens only when live creatures plus eggs come to fewer than three. The rows give 2
    // (opens), 3, 2 + 1, and 0 + 3 (all shut). The last row has 2 live creatures with 4 dead, 6
    // lying and 3 of the player's shots; none of those extras count, so it opens.
    const struct {
        int creatures;
        int eggs;
        int dead;
        int lying;
        int otherShots;
        bool opens;
    } cases[] = {
        {2, 0, 0, 0, 0, true}, {3, 0, 0, 0, 0, false}, {2, 1, 0, 0, 0, false}, {0, 3, 0, 0, 0, false},
        {2, 0, 4, 6, 3, true},
    };
    for (const auto& row : cases) {
        const std::string name = std::to_string(row.creatures) + " " + std::to_string(row.eggs) + " " +
                                 std::to_string(row.dead) + " " + std::to_string(row.lying);
        ActorObject& boss = startBoss();
        std::vector<Entity*> made;
        // The first `creatures` minions are alive; the ones after them get 0 hit points and stand
        // for the dead.
        for (int i = 0; i < row.creatures + row.dead; ++i) {
            ActorObject& minion = spawn("b_minion", {500.0f + 30.0f * float(i), 320.0f});
            if (i >= row.creatures) minion.hitPoints = 0.0f;
            made.push_back(&minion);
        }
        for (int i = 0; i < row.eggs + row.otherShots; ++i)
            made.push_back(world().spawnProjectile("spores", {450.0f, 200.0f}, i < row.eggs ? boss.id() : player().id()));
        for (int i = 0; i < row.lying; ++i)
            made.push_back(world().spawnResource("ore", {500.0f + 10.0f * float(i), 300.0f}, -1));
        run(boss, "SpawnEnemy");
        // An open hatch stays in SpawnEnemy to wait for its attack; a shut hatch finishes at once.
        EXPECT_EQ(state(boss), row.opens ? "SpawnEnemy" : "done") << name;
        EXPECT_EQ(boss.attackPressed, row.opens) << name;
        EXPECT_EQ(partState(boss, "hatch"), row.opens ? "open" : "shut") << name;
        // The hatch sound is queued exactly once when it opens and never when it stays shut.
        EXPECT_EQ(std::count(boss.pendingSounds.begin(), boss.pendingSounds.end(), "boss_open_hatch"), row.opens ? 1 : 0)
            << name;
        // Every made entity is removed, so the next row counts only its own.
        for (Entity* entity : made) world().removeEntity(entity);
        world().removeEntity(&boss);
        world().processRemovals();
    }
}

// Phases 0 and 1 use weapon 1 and phase 2 uses weapon 2, and the requested weapon must follow the
// chosen one.
TEST_F(BossTest, SpawnEnemyWaitsForTheAttackAndUsesTheWeaponOfThePhase) {
    for (const std::int32_t phase : {0, 1, 2}) {
        ActorObject& boss = startBoss();
        world().bossPhase = phase;
        run(boss, "SpawnEnemy");
        EXPECT_EQ(boss.weaponIndex, phase == 2 ? 2 : 1) << phase;
        EXPECT_EQ(boss.requestedWeapon, boss.weaponIndex) << phase;
        boss.attackPressed = false;  // taken by the attack cycle
        // A cooldown still running keeps the state from finishing, even though the press was
        // taken.
        boss.weaponCooldown = 0.5f;
        tick(boss, Step);
        EXPECT_EQ(state(boss), "SpawnEnemy") << "waits for the cooldown";
        boss.weaponCooldown = 0.0f;
        // The last phase may release again; in the others the hatch closes.
        for (int i = 0; i < 20 && state(boss) == "SpawnEnemy"; ++i) {
            boss.attackPressed = false;
            tick(boss, Step);
        }
        EXPECT_EQ(state(boss), "done") << phase;
        EXPECT_EQ(partState(boss, "hatch"), "shut") << phase;
        world().removeEntity(&boss);
        world().processRemovals();
    }
}

// Each phase draws 200 attacks. The set of states seen must equal the allowed set exactly, so
// every allowed attack must come up at least once and nothing else may. Phase 3, after the defeat,
// spawns only.
TEST_F(BossTest, AttacksAreChosenByPhase) {
    ActorObject& boss = startBoss();
    const struct {
        std::int32_t phase;
        std::vector<std::string> allowed;
    } cases[] = {{0, {"spawnEnemy"}},
                 {1, {"spawnEnemy", "targetLaser"}},
                 {2, {"spawnEnemy", "targetLaser", "spinLaser"}},
                 {3, {"spawnEnemy"}}};
    for (const auto& row : cases) {
        world().bossPhase = row.phase;
        std::vector<std::string> seen;
        for (int i = 0; i < 200; ++i) {
            run(boss, "BossAttack");
            if (std::find(seen.begin(), seen.end(), state(boss)) == seen.end()) seen.push_back(state(boss));
        }
        // Both lists are sorted because the order in which attacks first appear depends on the
        // draws.
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> allowed = row.allowed;
        std::sort(allowed.begin(), allowed.end());
        EXPECT_EQ(seen, allowed) << row.phase;
    }
}

// The number called depends on the phase and on whether the boss is below the phase's full hit
// points (36, 24, 12). Phase 0 calls 3 when whole and 1 when hit; phase 1 calls 5 or 2; phase 2
// calls 7 when whole. The row with four generators where phase 1 asks for five keeps waiting: none
// is shown and the boss stays hidden.
TEST_F(BossTest, GeneratorsCalledBackDependOnThePhaseAndOnWhetherTheBossWasHit) {
    const struct {
        std::int32_t phase;
        float hitPoints;
        int generators;
        int called;  // -1: waits
    } cases[] = {
        {0, 36.0f, 7, 3}, {0, 30.0f, 7, 1}, {1, 24.0f, 7, 5}, {1, 20.0f, 7, 2},
        {1, 24.0f, 4, -1}, {2, 12.0f, 7, 7}, {2, 5.0f, 3, 2},
    };
    for (const auto& row : cases) {
        ActorObject& boss = startBoss();
        const std::vector<ActorObject*> generators = addGenerators(row.generators);
        world().bossPhase = row.phase;
        boss.hitPoints = row.hitPoints;
        // The boss is hidden first, so the test can see respawn show it again whenever it does not
        // wait.
        boss.hidden = true;
        run(boss, "RespawnGenerators");
        EXPECT_EQ(state(boss), row.called < 0 ? "RespawnGenerators" : "done") << row.phase << " " << row.hitPoints;
        EXPECT_EQ(visibleCount(generators), std::max(row.called, 0)) << row.phase << " " << row.hitPoints;
        EXPECT_EQ(boss.hidden, row.called < 0) << row.phase;
        for (ActorObject* generator : generators) {
            // Each shown generator got a pending spawnGenerator event, and the hidden ones did
            // not.
            EXPECT_EQ(pending(*generator, "spawnGenerator"), generator->visible);
            world().removeEntity(generator);
        }
        world().removeEntity(&boss);
        world().processRemovals();
    }
}

TEST_F(BossTest, TheFirstPhaseCallsOnlyGeneratorsOfTheFirstGroupInListOrder) {
    ActorObject& boss = startBoss();
    // The group "2" generators are added first, so picking by list order alone would take them;
    // the test shows that the group filter comes before the order.
    const std::vector<ActorObject*> others = addGenerators(2, "2");
    const std::vector<ActorObject*> first = addGenerators(4, "1");
    run(boss, "RespawnGenerators");
    EXPECT_EQ(visibleCount(others), 0);
    // The first phase, with the boss whole, asks for three, so only the fourth generator of group
    // "1" stays hidden.
    EXPECT_EQ(std::vector<bool>({first[0]->visible, first[1]->visible, first[2]->visible, first[3]->visible}),
              std::vector<bool>({true, true, true, false}));
    EXPECT_EQ(world().ambientColor, fight().backdropColour);
}

// With fewer live generators than asked for, the draw could never find enough of them.
TEST_F(BossTest, RespawnCallsEveryLiveGeneratorWhenFewerLiveThanAskedFor) {
    ActorObject& boss = startBoss();
    std::vector<ActorObject*> generators = addGenerators(7);
    // Four of the seven are removed and erased from the local list, so the list holds just the
    // three that still live.
    for (int i = 0; i < 4; ++i) world().removeEntity(generators[i]);
    world().processRemovals();
    generators.erase(generators.begin(), generators.begin() + 4);
    world().bossPhase = 2;
    // The count is taken from the phase-2 row of the table above.
    boss.hitPoints = 12.0f;  // untouched: seven are asked for
    run(boss, "RespawnGenerators");
    EXPECT_EQ(state(boss), "done");
    EXPECT_EQ(visibleCount(generators), 3);
}

TEST_F(BossTest, TheForceFieldFallsOnlyWithEveryGeneratorDown) {
    ActorObject& boss = startBoss();
    const std::vector<ActorObject*> generators = addGenerators(2);
    // One generator still stands, so the field holds: the answer is "yes" and the beams stay off.
    generators[1]->visible = true;
    run(boss, "CheckGenerators");
    EXPECT_EQ(state(boss), "yes");
    EXPECT_FALSE(boss.beamsEnabled);

    generators[1]->visible = false;
    boss.animationParts.at("hatch").machine->clearInputs();  // the shut hatch ignored "close"
    ActorObject& minion = spawn("b_minion", {500.0f, 320.0f});
    // A spore owned by the boss is an egg; the field's fall must remove it along with the live
    // minion.
    Projectile* shot = world().spawnProjectile("spores", {450.0f, 200.0f}, boss.id());
    ASSERT_NE(shot, nullptr);
    // Set first, so the test can see the fall clear it.
    boss.invulnerable = true;
    run(boss, "CheckGenerators");
    EXPECT_EQ(state(boss), "CheckGenerators") << "waits a step before it takes its answer";
    tick(boss, Step);
    EXPECT_EQ(state(boss), "no");
    EXPECT_EQ(minion.hitPoints, 0.0f);
    EXPECT_FALSE(shot->alive());
    EXPECT_TRUE(boss.hidden);
    EXPECT_FALSE(boss.invulnerable);
    EXPECT_EQ(world().bossFieldTimeLeft, 30.0f);
    // The ambient goes dark grey as the field falls; RestoreBackdrop later fades back from this
    // same grey.
    EXPECT_EQ(world().ambientColor, PackedColor::fromChannels(40, 40, 40, 255));
    EXPECT_EQ(harness.recordings().musicAttenuations.back(), 0.3f);
    EXPECT_EQ(partState(boss, "hatch"), "open");
    const std::vector<std::string>& sounds = player().pendingSounds;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "boss_become_vulnerable"), sounds.end());
}

// The seconds left are the World's, for the status display to show.
TEST_F(BossTest, TheVulnerablePeriodEndsAfterThirtySeconds) {
    ActorObject& boss = startBoss();
    boss.invulnerable = false;
    // The run's own step of 0.5 s already takes the field time from 30 to 29.5.
    run(boss, "Vulnerable", 0.5f);
    EXPECT_EQ(boss.constantSound, "boss_vulnerable");
    EXPECT_FLOAT_EQ(world().bossFieldTimeLeft, 29.5f);
    // 58 more half-second ticks make 59 in all, that is 29.5 s, leaving 0.5 s on the field.
    for (int i = 1; i < 59; ++i) tick(boss, 0.5f);
    EXPECT_EQ(state(boss), "Vulnerable") << "29.5 s";
    EXPECT_FLOAT_EQ(world().bossFieldTimeLeft, 0.5f);
    EXPECT_FALSE(boss.invulnerable);
    tick(boss, 0.5f);
    tick(boss, 0.5f);
    // Two more ticks carry the time past 30 s, and the state gives up on the open time.
    EXPECT_EQ(state(boss), "tooLong");
    EXPECT_TRUE(boss.invulnerable);
    EXPECT_EQ(boss.constantSound, "");
    EXPECT_EQ(fight().phaseTimer, 0.0f);
    EXPECT_EQ(world().bossFieldTimeLeft, 0.0f);
}

// The backdrop's fade counts the same timer on through the shielded time: the open time
// counts from the field's fall, however long the field stood.
TEST_F(BossTest, TheVulnerablePeriodCountsFromTheFieldsFall) {
    ActorObject& boss = startBoss();
    addGenerators(1);
    // A timer already past 30 s: if the fall did not reset it, the first vulnerable step would
    // time out at once.
    fight().phaseTimer = 45.0f;
    // The single generator `addGenerators` made is not visible, so every generator is down and the
    // field falls.
    run(boss, "CheckGenerators");
    tick(boss, Step);
    ASSERT_EQ(state(boss), "no") << "the field falls";
    run(boss, "Vulnerable", 0.5f);
    for (int i = 1; i < 59; ++i) tick(boss, 0.5f);
    EXPECT_EQ(state(boss), "Vulnerable") << "29.5 s after the fall";
    tick(boss, 0.5f);
    tick(boss, 0.5f);
    EXPECT_EQ(state(boss), "tooLong");
}

// The field's rise is heard wherever the player stands, as its fall is.
TEST_F(BossTest, TheFieldsRiseIsHeardAtThePlayer) {
    ActorObject& boss = startBoss();
    addGenerators(3);
    // Cleared so that the search finds only sounds queued by the respawn.
    player().pendingSounds.clear();
    // Phase 0 with the boss whole asks for three, and three exist, so the respawn completes in
    // this run.
    run(boss, "RespawnGenerators");
    ASSERT_EQ(state(boss), "done");
    const std::vector<std::string>& sounds = player().pendingSounds;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "boss_field_rise"), sounds.end());
}

// Past its two seconds the fade holds the backdrop rather than wrapping the channels round.
TEST_F(BossTest, TheBackdropFadesBackFromDarkGreyAndStays) {
    ActorObject& boss = startBoss();
    // A backdrop that differs from the dark grey, so the halfway row can tell the two apart.
    fight().backdropColour = PackedColor::fromChannels(255, 150, 150, 255);
    const struct {
        float seconds;
        PackedColor ambient;
    } cases[] = {{0.0f, PackedColor::fromChannels(40, 40, 40, 255)},
                 {1.0f, lerpColor(PackedColor::fromChannels(40, 40, 40, 255), fight().backdropColour, 0.5f)},
                 {2.0f, fight().backdropColour},
                 {5.0f, fight().backdropColour}};
    for (const auto& row : cases) {
        fight().phaseTimer = row.seconds;
        run(boss, "RestoreBackdrop");
        EXPECT_EQ(world().ambientColor, row.ambient) << row.seconds;
    }
}

TEST_F(BossTest, AGeneratorReportsHitsUntilItHasLostSixHitPoints) {
    ActorObject& boss = startBoss();
    ActorObject& generator = *addGenerators(1).front();
    const struct {
        float hitPoints;
        bool destroyed;
    } cases[] = {{12.0f, false}, {6.5f, false}, {6.0f, true}, {0.5f, true}};
    for (const auto& row : cases) {
        // Each row resets both machines and the generator's flags, because a destroyed row leaves
        // the generator inactive, hidden and not collidable.
        boss.behaviorMachine->changeState("rest");
        generator.behaviorMachine->changeState("active");
        generator.visible = true;
        generator.physicalObject.collidable = true;
        generator.hitPoints = row.hitPoints;
        // The count of game objects is taken before the hit, so the refill a destroyed generator
        // drops shows up as exactly one more.
        const std::size_t resources = world().gameObjects().size();
        generator.behaviorMachine->postEvent("attacked");
        // The generator steps first to send its report, then the boss steps to take it.
        tick(generator, Step);
        tick(boss, Step);
        // A generator has 12 hit points, so 6.5 left is still a hit, while 6 or less means six
        // have been lost and it is destroyed.
        EXPECT_EQ(state(boss), row.destroyed ? "destroyed" : "attacked") << row.hitPoints;
        EXPECT_EQ(state(generator), row.destroyed ? "inactive" : "active") << row.hitPoints;
        EXPECT_EQ(generator.visible, !row.destroyed) << row.hitPoints;
        EXPECT_EQ(generator.physicalObject.collidable, !row.destroyed) << row.hitPoints;
        EXPECT_EQ(world().gameObjects().size(), resources + (row.destroyed ? 1 : 0)) << "the refill";
    }
}

TEST_F(BossTest, GeneratorsWaitForABossAndReportToNoneWhenItIsGone) {
    ActorObject& generator = spawn("b_generator", {200.0f, 320.0f});
    // With no boss yet, the generator stays in setup, hidden, and is marked to update once.
    tick(generator, Step);
    EXPECT_EQ(state(generator), "setup");
    EXPECT_FALSE(generator.visible);
    EXPECT_TRUE(generator.updateOnce);

    ActorObject& boss = startBoss();
    // Once a boss exists, the next step moves the generator to inactive and adds its id to the
    // boss's owned ids.
    tick(generator, Step);
    EXPECT_EQ(state(generator), "inactive");
    EXPECT_EQ(boss.ownedEntityIds, std::vector<std::int32_t>{generator.id()});

    world().removeEntity(&boss);
    world().processRemovals();
    // After the boss is gone, hits are still judged by the same six-point rule, with no boss to
    // report to.
    for (const float hitPoints : {10.0f, 0.5f}) {
        generator.behaviorMachine->changeState("active");
        generator.hitPoints = hitPoints;
        generator.behaviorMachine->postEvent("attacked");
        tick(generator, Step);
        EXPECT_EQ(state(generator), hitPoints > 6.0f ? "active" : "inactive") << hitPoints;
    }
}

TEST_F(BossTest, AGeneratorAppearsOnlyOnceItsPlaceIsFree) {
    startBoss();
    ActorObject& generator = *addGenerators(1).front();
    ActorObject& minion = spawn("b_minion", generator.getPosition());
    // Low hit points, so the test can see that appearing restores the full 12.
    generator.hitPoints = 3.0f;
    generator.behaviorMachine->postEvent("spawnGenerator");
    tick(generator, Step);
    // On the first step after the event the generator is still activating and hidden.
    EXPECT_EQ(state(generator), "activate");
    EXPECT_FALSE(generator.visible);
    // Once the minion is moved well away, the next step brings the generator out, collidable and
    // refilled.
    minion.setPosition({700.0f, 320.0f});
    tick(generator, Step);
    EXPECT_EQ(state(generator), "active");
    EXPECT_TRUE(generator.visible);
    EXPECT_TRUE(generator.physicalObject.collidable);
    EXPECT_EQ(generator.hitPoints, 12.0f);
}

// What lies or stands in the place, a spark, the player or a creature, is shoved out of
// it, and the generator appears in the next step: waiting for the place to come free, a
// pickup nobody takes kept the field from ever falling.
TEST_F(BossTest, AGeneratorShovesAsideWhatLiesOrStandsInItsPlaceAndAppears) {
    startBoss();
    ActorObject& generator = *addGenerators(1).front();
    // The place is taken before anything moves, and each occupant's bounds are compared against it
    // afterwards.
    const fpRect place = generator.physicalObject.getBounds();
    ResourceObject* spark = world().spawnResource("refill_all", generator.center(), -1.0f);
    ASSERT_NE(spark, nullptr);
    // The player is put right on the place.
    player().setPosition(generator.getPosition());
    ActorObject& minion = spawn("b_minion", generator.getPosition());
    generator.behaviorMachine->postEvent("spawnGenerator");
    tick(generator, Step);
    EXPECT_EQ(state(generator), "activate") << "shoved this step";
    tick(generator, Step);
    EXPECT_EQ(state(generator), "active");
    EXPECT_TRUE(generator.physicalObject.collidable);
    // Each occupant is cast to the common base, so they can share one initializer list.
    for (const GameObject* occupant : {static_cast<const GameObject*>(spark), static_cast<const GameObject*>(&player()),
                                       static_cast<const GameObject*>(&minion)}) {
        const fpRect bounds = occupant->physicalObject.getBounds();
        // Each occupant must end up wholly left or wholly right of the place, with no horizontal
        // overlap left.
        EXPECT_TRUE(bounds.x + bounds.w <= place.x || place.x + place.w <= bounds.x)
            << occupant->gameObjectDefinition().name << " at " << bounds.x;
    }
}

// A shove looks at the whole way, not only where it lands: with rock where it would land on
// the near side and a one-cell wall on the way to the far side, the thing stays and the
// generator waits (the fixture room's row over the floor is open from column 10 to 14).
TEST_F(BossTest, AShoveNeverPassesAThingThroughAWall) {
    startBoss();
    const auto setRock = [&](std::int32_t column, bool solid) {
        world().level->mainLayer().at(column, 7) = solid ? 1 : 0;
        // The solid bit is set in the tile map as well as the value in the main layer, so both
        // views of the cell agree.
        std::uint8_t& cell = *world().level->tileMap->cell(column, 7);
        cell = solid ? std::uint8_t(cell | TileBits::Solid) : std::uint8_t(cell & ~TileBits::Solid);
    };
    ActorObject& generator = spawn("b_wide_generator", {481.0f, 320.0f});
    generator.name = "1";
    // One step, so the generator takes its setup against the boss, as the others do before they
    // are called.
    tick(generator, Step);
    ActorObject& minion = spawn("b_minion", {490.0f, 320.0f});
    setRock(13, true);
    setRock(11, true);
    generator.behaviorMachine->postEvent("spawnGenerator");
    // Three steps give the shove plenty of chances; with both cells solid, the minion must not
    // move and the generator must not appear.
    for (int step = 0; step < 3; ++step) tick(generator, Step);
    EXPECT_EQ(minion.getPosition().x, 490.0f) << "shoved through the wall";
    EXPECT_EQ(state(generator), "activate");
    EXPECT_FALSE(generator.visible);

    // Opening column 11 clears the way to the far side, and after two steps the minion stands at
    // 430 and the generator shows.
    setRock(11, false);
    tick(generator, Step);
    tick(generator, Step);
    EXPECT_EQ(minion.getPosition().x, 430.0f) << "shoved along the open way";
    EXPECT_TRUE(generator.visible);
}

// The aim follows the beam that burns, not the sighting line running ahead of it; a beam
// that has gone keeps the aim where it last pointed.
TEST_F(BossTest, TheSpinningLaserFollowsItsBurningBeamAndKeepsItsAimWithoutOne) {
    // A beam that does damage burns; the default definition, with no damage, stands for the
    // sighting line.
    static const BeamDefinition laser = [] {
        BeamDefinition burning;
        burning.damage.amount = 1.0f;
        return burning;
    }();
    static const BeamDefinition harmless;
    ActorObject& boss = startBoss();
    auto* line = new Beam(harmless);
    line->direction = {1.0f, 0.0f};
    // Registering gives the beam an id that the boss's beam ids can name.
    world().registerEntity(line);
    auto* beam = new Beam(laser);
    beam->direction = {0.0f, -1.0f};
    world().registerEntity(beam);
    boss.beamIds = {line->id(), beam->id()};
    run(boss, "SpinLaser");
    EXPECT_TRUE(boss.beamsEnabled);
    EXPECT_TRUE(boss.weaponIndex == 6 || boss.weaponIndex == 7);
    // The burning beam points along (0, −1), whose angle wraps to 1.5π, while the line points
    // along +x; the aim takes the beam's angle.
    EXPECT_FLOAT_EQ(boss.aimAngle, 1.5f * kPi);

    world().removeEntity(beam);
    world().processRemovals();
    tick(boss, Step);
    EXPECT_FLOAT_EQ(boss.aimAngle, 1.5f * kPi) << "the line left alone";
    // An id whose beam is gone must leave the aim where it was.
    boss.beamIds = {beam->id()};
    tick(boss, Step);
    EXPECT_FLOAT_EQ(boss.aimAngle, 1.5f * kPi);
    boss.beamIds.clear();
    tick(boss, Step);
    EXPECT_FLOAT_EQ(boss.aimAngle, 1.5f * kPi);
    EXPECT_EQ(state(boss), "SpinLaser") << "the request is still pending";

    boss.beamIds = {line->id()};
    // Releasing the attack with only the line left ends the spin.
    boss.attackPressed = false;
    tick(boss, Step);
    EXPECT_EQ(state(boss), "done");
    EXPECT_FALSE(boss.beamsEnabled);
    // Gone with the attack at once: the next attack may start in the same step.
    EXPECT_TRUE(boss.beamIds.empty());
    // The line is removed along with the attack.
    EXPECT_FALSE(line->alive());
    EXPECT_EQ(world().shake.duration, 0.0f) << "the shake stops";
}

// The spin turns toward the player the shorter way round.
TEST_F(BossTest, TheSpinDirectionTurnsTowardThePlayer) {
    ActorObject& boss = startBoss();
    // The bearing is taken from the muzzle, the position plus the projectile spawn offset, to the
    // player's center.
    const fpVector2 muzzle = boss.getPosition() + boss.projectileSpawnOffset();
    const fpVector2 target = player().center() - muzzle;
    const float towardPlayer = wrapAngle(std::atan2(target.y, target.x));
    for (const float offset : {-0.5f, 0.5f}) {
        boss.aimAngle = wrapAngle(towardPlayer + offset);
        run(boss, "SpinLaser");
        // An aim half a radian to one side of the player gives weapon 6, and to the other side
        // weapon 7, which shows the spin turning the shorter way.
        EXPECT_EQ(boss.weaponIndex, offset < 0.0f ? 6 : 7) << offset;
        // Leaving SpinLaser lets the next run enter it afresh.
        boss.behaviorMachine->changeState("rest");
    }
}

TEST_F(BossTest, TheLaserBoxWakesWithItsWeaponAndTurnsItsBeamsOffWhenDone) {
    ActorObject& boss = startBoss();
    boss.beamsEnabled = false;
    run(boss, "StartSpinLaser");
    EXPECT_EQ(boss.weaponIndex, 5);
    EXPECT_TRUE(boss.beamsEnabled);
    EXPECT_TRUE(boss.attackPressed);
    EXPECT_EQ(partState(boss, "eye"), "shoot");
    const std::vector<std::string>& sounds = player().pendingSounds;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "laserbox_wake"), sounds.end());
    // Once the press is taken, one step turns the beams off and the next step finishes.
    boss.attackPressed = false;
    tick(boss, Step);
    EXPECT_FALSE(boss.beamsEnabled);
    tick(boss, Step);
    EXPECT_EQ(state(boss), "done");
}

// Later phases shorten the wait for the next heartbeat by half a second a phase, once per
// entry and only while the wait is still nearly whole.
TEST_F(BossTest, TheHeartbeatQuickensInLaterPhases) {
    ActorObject& boss = startBoss();
    const struct {
        std::int32_t phase;
        float countdown;
        float after;
    } cases[] = {{0, 2.9f, 2.9f}, {1, 2.9f, 2.4f}, {2, 2.9f, 1.9f}, {2, 2.4f, 2.4f}};
    // Phases 1 and 2 take 0.5 s and 1.0 s off a nearly whole wait of 2.9. In phase 2, 2.9
    // therefore becomes 1.9 − 0.002 = 1.898; a wait of 2.4 is no longer nearly whole, so only the
    // two milliseconds come off it.
    for (const auto& row : cases) {
        world().bossPhase = row.phase;
        boss.heartbeatCountdown = row.countdown;
        // Each step's heartbeat takes its millisecond off too.
        run(boss, "BossIdle", 0.001f);
        // A second step within the same entry must not shorten the wait again.
        tick(boss, 0.001f);
        EXPECT_NEAR(boss.heartbeatCountdown, row.after - 0.002f, 1e-5f) << row.phase << " " << row.countdown;
    }
}

TEST_F(BossTest, TheTargetedLaserChoosesItsWeaponsAndWaitsForTheAttack) {
    ActorObject& boss = startBoss();
    // A running cooldown and attack timer, so the test can see the start reset the cooldown.
    boss.weaponCooldown = 2.0f;
    boss.attackTimer = 1.0f;
    run(boss, "StartTargetLaser");
    // The start only picks weapon 3 and finishes in the same run.
    EXPECT_EQ(state(boss), "done");
    EXPECT_EQ(boss.weaponIndex, 3);
    EXPECT_EQ(boss.weaponCooldown, 0.0f);

    run(boss, "LockOnLaser");
    // The lock-on presses the attack, and it finishes once the attack takes that press.
    EXPECT_TRUE(boss.attackPressed);
    boss.attackPressed = false;
    tick(boss, Step);
    EXPECT_EQ(state(boss), "done");
    EXPECT_TRUE(boss.beamsEnabled) << "the targeted laser follows";

    run(boss, "TargetLaser");
    EXPECT_EQ(boss.weaponIndex, 4);
    // The targeted laser itself uses weapon 4 and shakes the screen with an amplitude of 4.
    EXPECT_EQ(world().shake.amplitude, 4.0f);
    boss.attackPressed = false;
    tick(boss, Step);
    EXPECT_EQ(state(boss), "done");
    EXPECT_FALSE(boss.beamsEnabled);
}

// From the defeat: 4 s of explosions, 6 s fading to white, 3 s white, 2 s to black and
// 2.5 s of black, then the ending level.
TEST_F(BossTest, TheEndingRequestsTheEndingLevelSeventeenAndAHalfSecondsAfterTheDefeat) {
    ActorObject& boss = startBoss();
    // A barrier in the arena, which the defeat must remove.
    ActorObject& barrier = spawn("b_barrier", {700.0f, 320.0f});
    world().bossPhase = 2;
    boss.hitPoints = 0.0f;
    run(boss, "CheckNextPhase");
    ASSERT_EQ(state(boss), "ending");
    EXPECT_FALSE(barrier.alive());
    EXPECT_EQ(harness.rules().count("QuestTracking.finishQuests"), 1u) << "the story ends with the fall";

    // Counting starts at 1, for the step the run took.
    int steps = 1;
    bool sawWhite = false;
    // The loop is capped at 2000 steps, so an ending that never asks for a level fails instead of
    // hanging.
    while (!harness.simulator().levelChangePending() && steps < 2000) {
        tick(boss, Step);
        ++steps;
        // White is caught on the way, because by the end the tint has gone to black.
        sawWhite = sawWhite || world().tintColor == colorWhite();
    }
    // 4 + 6 + 3 + 2 + 2.5 = 17.5 s, allowing five steps either way.
    EXPECT_NEAR(float(steps) * Step, 17.5f, 5.0f * Step);
    EXPECT_EQ(harness.simulator().requestedLevel(), "shalebury_end");
    EXPECT_EQ(harness.simulator().requestedEntry(), "[start]");
    EXPECT_EQ(harness.rules().count("QuestTracking.finishQuests"), 2u) << "and is held at its end by the ending";
    tick(boss, Step);
    EXPECT_EQ(state(boss), "done");
    // The ending counts its stages on in the boss phase, past the fight's three, and has reached 8
    // by the end.
    EXPECT_EQ(world().bossPhase, 8);
    EXPECT_TRUE(sawWhite);
    // The last step of the fade overshoots; the screen stays black rather than wrapping
    // back to white.
    EXPECT_EQ(world().tintColor, colorBlack());
    EXPECT_EQ(world().overlayStrength, 0.0f);
    EXPECT_EQ(world().ambientColor, colorWhite());
    EXPECT_EQ(harness.recordings().musicAttenuations.back(), 1.0f);
}

TEST_F(BossTest, ExplosionsSpreadWiderOnceTheScreenTurnsWhiteAndStopAfterwards) {
    ActorObject& boss = startBoss();
    const struct {
        std::int32_t phase;
        float reach;  // -1: none
    } cases[] = {{0, 50.0f}, {3, 50.0f}, {4, 150.0f}, {5, -1.0f}};
    for (const auto& row : cases) {
        world().bossPhase = row.phase;
        float farthest = 0.0f;
        std::size_t spawned = 0;
        for (int i = 0; i < 60; ++i) {
            // The count is taken before each run, so only the effects this run spawned are added.
            const std::size_t before = world().effects().size();
            run(boss, "Explosion");
            tick(boss, Step);  // takes its "done"
            for (const auto& [id, effect] : world().effects()) {
                const fpVector2 offset = effect->getPosition() - boss.center();
                // The reach is measured per axis, the larger of |x| and |y| from the boss's
                // center.
                farthest = std::max({farthest, std::fabs(offset.x), std::fabs(offset.y)});
            }
            spawned += world().effects().size() - before;
            // All effects are removed after each draw, so the next draw starts from none.
            for (const auto& [id, effect] : world().effects()) world().removeEntity(effect);
            world().processRemovals();
        }
        if (row.reach < 0.0f) {
            EXPECT_EQ(spawned, 0u) << row.phase;
            continue;
        }
        // Every one of the 60 runs must spawn exactly one effect.
        EXPECT_EQ(spawned, 60u) << row.phase;
        EXPECT_LE(farthest, row.reach) << row.phase;
        // Over 60 draws the spread must come within 70 % of its reach, so a narrower spread also
        // fails.
        EXPECT_GT(farthest, row.reach * 0.7f) << row.phase;
    }
}

} // namespace
} // namespace zor::test
