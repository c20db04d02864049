// The sentinel's vault as a player meets it in the real program, by keys alone, in English
// and in German: a blow with J at nothing beside the vault's door says nothing of its bedrock
// floor, and blows from a step short of a generator break it; the goal's banner shown on the
// way in stands clear of everything the fight shows between the orb's top and the floor; a
// death's box names the way out of the vault and the armour, and that way out, the pause
// menu's Give up, carries the miner out with the phases he won kept; a vault whose
// sentinel fell in a fight won before is quiet, the orb lying fallen, no generator called, no
// orders floating over it, no fight's strength at the top and no strike taught; and the
// town's vault tube, which still rides, no longer signs its call to the fight. The miner is
// made invincible first where he stays in the fight, as the fight's soak test makes him, and
// nothing else that changes the play is sent. The frames are kept as
// "screenshots/vault-<moment>-<language>.png".

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/SentinelScene.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {
namespace {

// In the window of 640 x 360, one pixel a unit: the vault's floor is the frame's row 280 (its
// view stops at the vault's bottom, 80 units of bedrock under the floor), the orb's top some
// row 130. Everything of the fight stands between them (the orb, its eggs and lasers, the
// generators, the crawlers, the miner); the bedrock under the floor and the band over the
// orb hold nothing of it.
constexpr FrameArea TheFight{0, 128, 640, 152};
constexpr FrameArea UnderTheFloor{0, 282, 640, 78};
constexpr FrameArea OverTheOrb{0, 0, 640, 126};
// The orders' place over the vault and their colour, as the vault's script gives it.
constexpr FrameArea OrdersArea{0, 0, 640, 120};
const SubjectLook OrdersLook{{{255, 236, 200, 0.005}}, 12};

// The orb hangs over X 440 of the vault; the generators stand on its floor between its walls,
// clear of their lit edges.
constexpr int OrbVaultX = 440;
constexpr int VaultWestFloor = 90;
constexpr int VaultEastFloor = 780;

// Where the miner stands a step short of the first generator (its middle at X 440 - 140, its
// box 16 each side): his front, 10 to the right of his middle, 26 to 36 units from its side.
constexpr int StepShortWest = 238;
constexpr int StepShortEast = 248;

// The town's vault tube stands at its west wall, where the view stops: the sign beside its
// door floats in the frame's left part, in its own colour.
constexpr int TubeWalk = 260;
constexpr FrameArea TubeSignArea{60, 80, 280, 200};
// The moments a second apart that the sign is looked for in.
constexpr int SignLooks = 3;
const SubjectLook TubeSignLook{{{200, 236, 255, 0.003}}, 12};

// A claim that won the fight before: its quest line ended, the sentinel fallen.
PlayedClaim claimAfterTheWin() {
    PlayedClaim claim = claimAtTheVaultLanding();
    claim.quest = "q_sentinel_fallen";
    claim.items["sentinel_fallen"] = 1;
    return claim;
}

class VaultFightTest : public PlayerTest, public ::testing::WithParamInterface<std::string> {
protected:
    const std::string& language() const { return GetParam(); }
    std::unique_ptr<GameProcess> startIn(const PlayedClaim& claim, const std::vector<std::string>& more = {}) {
        writeClaim(user, claim);
        return startShownGame(errors(), log(), more, languageSetting(language()));
    }
    std::string picture(const std::string& moment) const { return "vault-" + moment + "-" + language(); }
    std::size_t refusals() const { return logged("Said over the miner cannot_cut"); }
};

TEST_P(VaultFightTest, ABlowAtNothingSaysNothingOfTheFloorAndBlowsAStepShortOfAGeneratorBreakIt) {
    const std::unique_ptr<GameProcess> running = startIn(claimAtTheVaultLanding(), switchFlips({"invincible"}));
    GameProcess& game = *running;
    ASSERT_TRUE(walkIntoTheVault(game)) << failureText();
    waitGameTime(1000ms, &game);
    // At the door, facing the empty vault: the cell ahead is air, the floor under it bedrock.
    for (int blow = 0; blow < 3; ++blow) tap("j", &game), waitGameTime(400ms, &game);
    waitGameTime(500ms, &game);
    EXPECT_EQ(refusals(), 0u) << "a blow at nothing spoke of the floor\n" << failureText();

    ASSERT_TRUE(stepInto(game, StepShortWest, StepShortEast)) << describe(minerPlace()) << "\n" << failureText();
    // Turned to the generator with a touch of the key, which moves him a unit or two.
    ASSERT_TRUE(onGameWindow("keydown Right sleep 0.03 keyup Right"));
    waitGameTime(300ms, &game);
    keepFrame(game, picture("step-short"), 0ms);
    const auto broken = [&] { return logged(", 2 of 7 generators standing") > 0; };
    for (int blow = 0; blow < 16 && !broken(); ++blow) tap("j", &game), waitGameTime(400ms, &game);
    EXPECT_TRUE(broken()) << "sixteen blows from " << describe(minerPlace()) << " left the generator standing\n"
                          << failureText();
    EXPECT_EQ(refusals(), 0u) << "a blow spoke of a block never aimed at\n" << failureText();

    expectAnEndWithoutErrors(game);
}

TEST_P(VaultFightTest, TheGoalsBannerOnTheWayInStandsClearOfTheFight) {
    const std::unique_ptr<GameProcess> running = startIn(claimAtTheVaultLanding(), switchFlips({"invincible"}));
    GameProcess& game = *running;
    ASSERT_TRUE(walkIntoTheVault(game)) << failureText();
    ASSERT_TRUE(game.waitUntil([&] { return logged("Showed banner banner_quest quest_sentinel") > 0; }, 120s))
        << failureText();
    // Its intro played: it stands whole.
    waitGameTime(800ms, &game);
    const std::optional<FramePair> frames = stillFramesAcrossSwitch(game, picture("goal-banner"), "hideBanners");
    ASSERT_TRUE(frames) << failureText();
    // The claim's miner has his lessons still to learn: the strike's stands under his feet, and
    // the banner, clear of it, at the view's top over the orb.
    const double fight = changedShare(frames->shown, frames->switched, TheFight);
    const double seen = changedShare(frames->shown, frames->switched, UnderTheFloor) +
                        changedShare(frames->shown, frames->switched, OverTheOrb);
    // The lights and the lamp's flicker drawn again change a pixel here and there.
    EXPECT_LT(fight, 0.002) << "the banner covers " << fight << " of the fight";
    EXPECT_GT(seen, 0.1) << "the banner is not seen under the floor nor over the orb";

    expectAnEndWithoutErrors(game);
}

TEST_P(VaultFightTest, AfterTheWinTheVaultIsQuiet) {
    const std::unique_ptr<GameProcess> running = startIn(claimAfterTheWin());
    GameProcess& game = *running;
    ASSERT_TRUE(walkIntoTheVault(game)) << failureText();
    // Longer than a fight waits before its first generators rise and its first crawler comes.
    waitGameTime(8000ms, &game);
    const std::optional<FramePair> frames = stillFramesAcrossSwitch(game, picture("after-the-win"), "hideWorldTexts");
    ASSERT_TRUE(frames) << failureText();
    const Scene scene = read(frames->shown, std::nullopt);
    EXPECT_EQ(scene.orb, Orb::Fallen) << "the orb is " << nameOf(scene.orb);
    // The walls' iron bands are as copper as a coil: only the floor between them counts.
    std::vector<int> generators;
    for (const int g : scene.generators)
        if (const int inVault = g - scene.orbX + OrbVaultX; inVault > VaultWestFloor && inVault < VaultEastFloor)
            generators.push_back(g);
    EXPECT_TRUE(generators.empty()) << generators.size() << " generators stand";
    EXPECT_NE(subjectMissing(frames->shown, frames->switched, OrdersArea, OrdersLook), "") << "the fight's orders float";
    // The trace tells of a fight (its generators standing) while the fight's status shows.
    const std::string text = logText();
    EXPECT_EQ(occurrences(text.substr(text.rfind("Entered sentinel_vault")), "generators standing"), 0u)
        << "a fight is on";
    EXPECT_EQ(logged("Showed banner banner_quest quest_sentinel "), 0u);
    EXPECT_EQ(logged("Showing the key prompt lesson_strike"), 0u) << "the fallen orb taken for a creature to strike";

    expectAnEndWithoutErrors(game);
}

TEST_P(VaultFightTest, TheDeathBoxNamesTheWayOutAndGivingUpTakesItWithThePhasesWon) {
    // Two phases won: the last, whose lasers and brood come fastest, wears the miner down at
    // the door.
    PlayedClaim claim = claimAtTheVaultLanding();
    claim.items["boss_phases_won"] = 2;
    const std::unique_ptr<GameProcess> running = startIn(claim);
    GameProcess& game = *running;
    ASSERT_TRUE(walkIntoTheVault(game)) << failureText();
    const auto died = [&] { return logged("Showed banner gameover ui_game_over_fight") > 0; };
    ASSERT_TRUE(game.waitUntil(died, 900s) && died()) << "the miner never fell\n" << failureText();
    // The title first; the box with the words comes with the next press.
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Opened screen message_gameover", 1, 10s)) << failureText();
    keepFrame(game, picture("death-box"), 800ms);
    // Tried again at the door.
    const std::size_t entries = logged("Entered sentinel_vault at [start]");
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Entered sentinel_vault at [start]", entries + 1, 10s))
        << failureText();
    waitGameTime(1000ms, &game);

    // The way out the box names: the pause menu's Give up (under Options, over Main menu and
    // Continue, where the menu opens), and "Yes" to its question, which starts on "No".
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Escape", "Opened screen ui_pause")) << failureText();
    pressKeys({"Up", "Up"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Opened screen message_confirm")) << failureText();
    pressKeys({"Left"});
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Showed banner gameover ui_game_over_gave_up", 10s))
        << failureText();
    ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Opened screen message_gameover", 2, 10s)) << failureText();
    keepFrame(game, picture("gave-up-box"), 800ms);
    // Carried out to where the claim goes on (its landing, for this claim); back in through the
    // door, the fight goes on at the phase it had come to.
    ASSERT_TRUE(pressUntilAnotherLogged(game, "Return", "Entered deepvault at [start]", 30s)) << failureText();
    const std::size_t lastPhase = logged(" in phase 3, ");
    ASSERT_TRUE(holdKeysUntilStill(game, "Right")) << failureText();
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered sentinel_vault at [start]", 3s)) << failureText();
    EXPECT_TRUE(game.waitUntil([&] { return logged(" in phase 3, ") > lastPhase; }, 60s))
        << "the fight starts over, not at its last phase\n"
        << failureText();
    expectAnEndWithoutErrors(game);
}

TEST_P(VaultFightTest, AfterTheWinTheTownsVaultTubeCallsNoMore) {
    for (const bool fallen : {false, true}) {
        SCOPED_TRACE(fallen ? "after the win" : "before it");
        emptyUserFolder();
        PlayedClaim claim{fallen ? "q_sentinel_fallen" : "q_free_roam",
                          {{"pickaxe", 1}, {"pickaxe_pre", 1}, {"enable_tube_deepvault", 1}},
                          ""};
        if (fallen) claim.items["sentinel_fallen"] = 1;
        const std::unique_ptr<GameProcess> running = startIn(claim);
        GameProcess& game = *running;
        playInto(game, "shalebury");
        if (HasFatalFailure()) return;
        // West from the arrival until the view stops at the town's west wall, where the tube stands.
        ASSERT_TRUE(walkBy(game, "Left", TubeWalk)) << failureText();
        // The goal's banner gone, which may stand over the sign.
        ASSERT_TRUE(game.waitUntil([&] { return logged("Closed banner ") > 0; }, 120s)) << failureText();
        // The sign is said again every three seconds and fades out over its last half second:
        // a moment caught in the fade is looked at again a second later.
        std::string missing;
        for (int look = 0; look < SignLooks && (look == 0 || !missing.empty()); ++look) {
            waitGameTime(1000ms, &game);
            const std::optional<FramePair> frames = stillFramesAcrossSwitch(
                game, picture(fallen ? "tube-after-the-win" : "tube-before-the-win"), "hideWorldTexts");
            ASSERT_TRUE(frames) << failureText();
            missing = subjectMissing(frames->shown, frames->switched, TubeSignArea, TubeSignLook);
        }
        if (fallen) {
            EXPECT_NE(missing, "") << "the tube's sign still calls to the fight";
        } else {
            EXPECT_EQ(missing, "") << "the tube's sign is not seen";
        }
        expectAnEndWithoutErrors(game);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, VaultFightTest, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace zor::test
