// The fight played by a person's keys: a claim whose play goes on at the deep vault's landing walks
// into the sentinel's vault, and by keys alone (the miner made invincible first, nothing else
// that changes the play) breaks every generator the sentinel calls, stands under the orb once its
// field is down, strikes up (W with J) until it falls, and reaches the end scene. The claim's lamp
// is dark, as a long fight leaves it: the vault's own light must show the miner and the coils
// (a busy machine once made the fight outlast the lamp, and the frames lost the miner). What the test
// knows of the fight it reads from the frames, as a player would: where the orb hangs and whether
// it is shielded, open or fallen, where the miner and the standing generators are; the log only
// says when the end scene came. Each frame is taken while the game's time stands still, and the
// fight's times are the game's, by the step trace, which a busy machine does not stretch. The
// frames of each field's fall, the first strike up at the open orb, the orb's fall, the end scene
// and the last frame read are kept as "screenshots/sentinel-fight-<moment>.png".

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/SentinelScene.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zor::test {
namespace {

using Clock = std::chrono::steady_clock;

// The vault's floor in units, as placed by the orb (over X 440): the walls stand inside X 40 and
// 840, the generators away from their lit edges; a sweep turns near them.
constexpr int OrbVaultX = 440;
constexpr int SweepLeftEnd = 90;
constexpr int SweepRightEnd = 790;
constexpr int GeneratorsLeftEnd = 90;
constexpr int GeneratorsRightEnd = 780;
// The pick reaches 50 units ahead of the miner's middle and a generator stands 16 each side of its
// own: from this near it is struck, and the walk to it stops this far off.
constexpr int GeneratorReach = 40;
constexpr int GeneratorStandOff = 26;
// How near the orb's middle the miner strikes up.
constexpr int UnderTheOrb = 20;
// Of the game's time: three phases of 3, 5 and 7 generators, each struck some ten times, and
// twelve strikes up at the orb in each: twice a careful player's pace, with the crawlers in
// the way, for a machine whose load makes each of the test's moves late.
constexpr double LongestFight = 660.0;
// The orb hangs in the first view of the vault.
constexpr double OrbInSight = 20.0;
// The last guard on the wall clock, for a game that stopped: a busy machine may run the game
// several times slower.
constexpr auto LongestWait = 3600s;

class SentinelFightTest : public PlayerTest {
protected:
    // Taps J the number of times, with `held` (a direction) held throughout when given.
    void strike(const std::string& held, int times) const {
        if (held.empty()) {
            for (int i = 0; i < times; ++i) tap("j", nullptr), waitGameTime(250ms);
            return;
        }
        holdWhileTapping(held, "j", times, 250ms);
    }
    // A walk the way for about the distance at the miner's pace, striking on the way when it is
    // long, as the crawlers the sentinel's eggs bring stand in it. The key is let go within the
    // one xdotool action that presses it (steps), so the game holds it no longer however late
    // this test goes on; a busy game that runs slower than the wall walks less far, and the
    // next frame shows the rest of the way.
    void walk(int distance) const {
        const std::string way = distance < 0 ? "Left" : "Right";
        const int time = std::clamp(std::abs(distance) * 8, 40, 700);
        std::string strokes = "keydown " + way;
        if (time < 350)
            strokes += " sleep " + secondsOf(time);
        else
            for (int i = 0; i < time / 350; ++i) strokes += " sleep 0.25 key --delay 0 j";
        steps(strokes + " keyup " + way);
    }
    // Turns the miner the way with a short step.
    void turn(int way) const {
        const std::string key = way < 0 ? "Left" : "Right";
        steps("keydown " + key + " sleep " + secondsOf(60) + " keyup " + key);
    }
    // Sends the xdotool actions and waits until the game has taken them.
    void steps(const std::string& actions) const {
        EXPECT_TRUE(onGameWindow(actions)) << "no game window took " << actions;
        waitUntilTaken(0ms);
    }
    // Milliseconds as xdotool's sleep takes them.
    static std::string secondsOf(int milliseconds) {
        char text[16];
        std::snprintf(text, sizeof text, "%.3f", milliseconds / 1000.0);
        return text;
    }
    static void keep(const CapturedImage& frame, const std::string& moment) {
        keepPicture(frame, "sentinel-fight-" + moment);
    }
    // The screen as a player sees it, taken while the game's time stands still, so that what
    // the test reads of it is where things are when it moves, however long a busy machine
    // takes to take the picture.
    std::optional<CapturedImage> stillScreenshot(GameProcess& game) const {
        std::optional<CapturedImage> frame;
        whileTimeStandsStill(game, [&] { frame = screenshot(); });
        return frame;
    }
};

TEST_F(SentinelFightTest, ThePlayersKeysBringTheSentinelDownAndTheEndSceneFollows) {
    PlayedClaim claim = claimAtTheVaultLanding();
    claim.lampSeconds = 0.0f;
    writeClaim(user, claim);
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log(), switchFlips({"invincible"}));
    GameProcess& game = *running;
    ASSERT_TRUE(walkIntoTheVault(game)) << failureText();

    // The game's time in the vault, by its step trace.
    const double start = gameClock();
    const auto seconds = [&] { return gameClock() - start; };
    const auto wallStart = Clock::now();
    const auto ended = [&] { return logged("Entered shalebury_end") > 0; };
    int fieldFalls = 0;
    std::vector<double> timesDown;
    double openSince = -1.0;  // when the orb was first seen open, while it is
    bool struckUp = false;    // at the orb while it was last open
    double fellAt = -1.0;     // when the fallen orb was seen
    std::optional<int> miner;
    int orbX = -1;             // where the orb was last seen, in frame pixels
    std::ostringstream trace;  // what was seen, for a failure's message
    int sweep = 1;             // the way the sweep goes when no generator is in sight
    int before = -1;           // where the miner stood in the vault before the last walk, or -1
    std::optional<CapturedImage> last;
    while (!ended() && game.running() && seconds() < LongestFight && Clock::now() - wallStart < LongestWait) {
        const std::optional<CapturedImage> frame = stillScreenshot(game);
        if (!frame) continue;
        last = frame;
        Scene scene = read(*frame, miner);
        if (scene.miner) miner = scene.miner;
        if (scene.orb != Orb::Unseen) orbX = scene.orbX;
        if (orbX < 0 && seconds() > OrbInSight) break;
        const auto byAWall = [&](int g) {
            const int inVault = g - orbX + OrbVaultX;
            return orbX < 0 || inVault < GeneratorsLeftEnd || inVault > GeneratorsRightEnd;
        };
        scene.generators.erase(std::remove_if(scene.generators.begin(), scene.generators.end(), byAWall),
                               scene.generators.end());
        trace << seconds() << " s: orb " << nameOf(scene.orb) << " at " << scene.orbX << ", miner at "
              << scene.miner.value_or(-1) << ", generators at";
        for (const int g : scene.generators) trace << " " << g;
        trace << "\n";
        if (scene.orb == Orb::Open && openSince < 0.0) {
            openSince = seconds();
            ++fieldFalls;
            struckUp = false;
            keep(*frame, "open-" + std::to_string(fieldFalls));
        }
        if (scene.orb == Orb::Shielded && openSince >= 0.0) {
            timesDown.push_back(seconds() - openSince);
            openSince = -1.0;
        }
        if (scene.orb == Orb::Fallen && openSince >= 0.0 && struckUp && fellAt < 0.0) {
            fellAt = seconds();
            timesDown.push_back(fellAt - openSince);
            keep(*frame, "fallen");
        }
        if (fellAt >= 0.0) {
            // The end's explosions and fades.
            waitGameTime(500ms, &game);
            continue;
        }
        if (!scene.miner || orbX < 0) {
            // The miner behind a crawler or a burst a moment.
            strike("", 1);
            continue;
        }
        const int at = *scene.miner;
        const int inVault = at - orbX + OrbVaultX;
        // A walk that left the miner where he stood met a crawler: struck the way he faces.
        if (before >= 0 && std::abs(inVault - before) < 3) strike("", 2);
        before = -1;
        if (openSince >= 0.0) {
            if (std::abs(at - orbX) > UnderTheOrb) {
                before = inVault;
                walk(orbX - at);
                continue;
            }
            if (!struckUp) keep(*frame, "struck-" + std::to_string(fieldFalls));
            strike("w", 4);
            struckUp = true;
            continue;
        }
        if (scene.generators.empty()) {
            if (inVault < SweepLeftEnd) sweep = 1;
            if (inVault > SweepRightEnd) sweep = -1;
            before = inVault;
            walk(sweep * 80);
            continue;
        }
        int generator = scene.generators.front();
        for (const int g : scene.generators)
            if (std::abs(g - at) < std::abs(generator - at)) generator = g;
        const int way = generator < at ? -1 : 1;
        sweep = way;
        if (std::abs(generator - at) > GeneratorReach) {
            before = inVault;
            walk(generator - way * GeneratorStandOff - at);
            continue;
        }
        // Turned to it, then strikes.
        turn(way);
        strike("", 4);
    }
    const double took = seconds();
    if (last) keep(*last, "last");
    // The times down: from the frame that first showed the orb open to the one that showed it
    // shielded again, or fallen.
    std::cout << "[ FIGHT    ] " << took << " s in the vault, " << (ended() ? "then the end scene" : "no end scene")
              << "; the orb's fall seen at " << fellAt << " s; the field down for";
    for (const double down : timesDown) std::cout << " " << down << " s";
    std::cout << std::endl;
    ASSERT_GE(orbX, 0) << "no frame of the vault showed the orb in " << OrbInSight << " s\n" << trace.str();
    EXPECT_TRUE(ended()) << "no end scene after " << took << " s\n" << trace.str() << failureText();
    EXPECT_GE(fieldFalls, 3) << "the orb was seen open " << fieldFalls << " times\n" << trace.str();
    EXPECT_GE(fellAt, 0.0) << "the orb's fall was never seen\n" << trace.str();
    if (ended()) keepFrame(game, "sentinel-fight-end", 3000ms);

    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
