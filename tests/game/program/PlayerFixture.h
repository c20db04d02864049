#pragma once
// The real program played as a player plays it: keys pressed until the log says the game
// took them, walks and digs that end where the step trace shows the miner or at a line of
// the log, talks left with the skip key. No debug command that changes the play is sent:
// the trace only tells.

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/ProgramFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace zor::test {

class PlayerTest : public ProgramTest {
protected:
    // The virtual X server's screen as Xvfb takes it.
    explicit PlayerTest(const std::string& screen = "1280x720x24") : ProgramTest(screen) {}

    // The game started on the claim (startShownGame, with more arguments) and played from the
    // menus (playFromTheMenusOn).
    std::unique_ptr<GameProcess> playTheClaim(const PlayedClaim& claim, const std::vector<std::string>& more = {}) {
        writeClaim(user, claim);
        return playFromTheMenusOn(startShownGame(errors(), log(), more));
    }

    // The game, just started, played from the menus until a quest's banner shows: play has
    // begun and keys count. Nothing, with the failure said, where the game never got there.
    std::unique_ptr<GameProcess> playFromTheMenusOn(std::unique_ptr<GameProcess> game) {
        const auto playing = [&] { return logged("Showed banner banner_quest ") > 0; };
        if (waitUntilShown(*game, log()) && playFromTheMenus(*game, log()) && game->waitUntil(playing, 60s) &&
            playing())
            return game;
        ADD_FAILURE() << "the claim's play never began\n" << failureText();
        return nullptr;
    }

    // Presses the key until the log holds the line `times` times; false when it never does
    // (pressUntil).
    bool pressUntilLoggedTimes(GameProcess& game, const std::string& key, const std::string& line, std::size_t times,
                               std::chrono::seconds patience = 2s) {
        return pressUntil(game, key, log(), [&] { return logged(line) >= times; }, patience);
    }
    // The same until the log holds one more of the line than before.
    bool pressUntilAnotherLogged(GameProcess& game, const std::string& key, const std::string& line,
                                 std::chrono::seconds patience = 2s) {
        return pressUntilLoggedTimes(game, key, line, logged(line) + 1, patience);
    }

    // Walks one way ("Left" or "Right") in short strokes, trying "activate" after each,
    // until the log holds the line (as a door, an exit or the one townsperson wanted leads
    // on). A stroke is a distance the trace shows the miner walk (walkBy), the same on a busy
    // machine. A talk with anyone else met on the way is left, and their shop too, and a
    // longer stroke then takes the player past them: a townsperson strolling the same way
    // stays the nearest for short strokes. After a sweep of strokes without the line the walk
    // turns back, as the townsperson wanted may have strolled past behind the player. After
    // each "activate" the line has `answer` of the game's time to come: a ride's fade and the
    // next level's building take seconds, and a press made meanwhile is taken on the pad the
    // ride arrives at, which rides back. False when the line never comes, or when the walk
    // enters a level first (a door or the hatch it was to pass): it stops there, for the
    // caller to find its way back.
    bool walkUntilLogged(GameProcess& game, const std::string& way, const std::string& line,
                         std::chrono::seconds answer = 1s) {
        const std::size_t before = logged(line);
        const std::size_t entries = logged("Entered ");
        const auto arrived = [&] { return logged(line) > before; };
        std::string key = way;
        int stroke = ShortStroke;
        for (int attempt = 0; attempt < 80 && game.running() && !arrived() && logged("Entered ") == entries;
             ++attempt) {
            if (attempt > 0 && attempt % 20 == 0) key = key == "Right" ? "Left" : "Right";
            const std::size_t talks = logged("Started conversation ");
            walkBy(game, key, stroke);
            pressKey("e");
            waitForTheAnswer(game, arrived, answer);
            const bool metAnother = !arrived() && logged("Started conversation ") > talks;
            if (metAnother && !leaveTalk(game)) return false;
            stroke = metAnother ? LongStroke : ShortStroke;
        }
        return arrived();
    }
    // A stroke of walkUntilLogged, in units, and the one that takes the miner past a
    // townsperson.
    static constexpr int ShortStroke = 14;
    static constexpr int LongStroke = 55;
    // Walks the key's way ("Left" or "Right") in strokes until the trace shows the miner that
    // far from where he stood, out of the level, before a screen the game opened (a talk), or
    // strokes in a row leave him where he stood (a wall); whether he moved at all. A walk held
    // until the trace shows the distance runs on for as long as the trace is read late, on a
    // busy machine by a hundred units and more: each stroke is short in the game's time
    // however late it is read (stroke). Where the trace shows no miner yet (a level still
    // being built), the walk begins once it does; false when it never does.
    bool walkBy(GameProcess& game, const std::string& key, int distance) {
        std::optional<MinerPlace> start = minerPlace();
        if (!start) {
            waitForTrace([&](const TraceLine& line) { return (start = line.miner).has_value(); }, 120s, &game);
            if (!start) return false;
        }
        const std::size_t screens = logged("Opened screen ");
        bool moved = false;
        std::optional<MinerPlace> at = start;
        for (int still = 0; still < StillStrokes && game.running() && logged("Opened screen ") == screens;) {
            const std::optional<MinerPlace> now = stroke(game, key, strokeHold(still));
            if (!now || now->level != start->level) break;
            still = now->x == at->x ? still + 1 : 0;
            moved = moved || now->x != start->x;
            at = now;
            if (std::abs(now->x - start->x) >= distance) break;
        }
        return moved;
    }
    // Steps the miner until his middle stands from `west` to `east`, by strokes of the
    // direction (stroke): the trace is read too late on a busy machine to end a walk within a
    // cell, and a stroke moves him less than the span, unless strokes before it left him
    // where he stood (strokeHold). False when he never gets there.
    bool stepInto(GameProcess& game, int west, int east) {
        std::optional<MinerPlace> at = standing(game);
        int still = 0;
        for (int tap = 0; tap < 30 && at && game.running(); ++tap) {
            if (at->x >= west && at->x <= east) return true;
            const std::optional<MinerPlace> now = stroke(game, at->x < west ? "Right" : "Left", strokeHold(still));
            still = now && now->x == at->x ? still + 1 : 0;
            at = now;
        }
        return false;
    }

    // Strokes in a row that leave the miner where he stood end a walk: at a wall, or where
    // a busy game took each stroke within one of its frames (strokeHold).
    static constexpr int StillStrokes = 3;
    // How long a stroke holds its key after `still` strokes in a row left the miner where
    // he stood: a tenth of a second, doubled after each. A busy game that takes the whole
    // stroke within one frame walks the miner for one step, and a step's walk from standing
    // stops where his edge meets the seam of two floor tiles; a longer hold spans frames.
    static std::chrono::milliseconds strokeHold(int still) { return StrokeHold * (1 << std::min(still, 2)); }
    static constexpr std::chrono::milliseconds StrokeHold{100};
    // One stroke of a walk: the key held (a tenth of a second unless told) and let go within
    // one xdotool action, so the game holds it no longer whenever this test reads the trace
    // (the game's clock never runs ahead of the wall's), some ten units of the miner's walk;
    // then the trace is followed until he stands (standing).
    std::optional<MinerPlace> stroke(GameProcess& game, const std::string& key,
                                     std::chrono::milliseconds hold = StrokeHold) const {
        const std::string seconds = std::to_string(double(hold.count()) / 1000.0);
        EXPECT_TRUE(onGameWindow("keydown " + key + " sleep " + seconds + " keyup " + key))
            << "no game window took " << key;
        waitUntilTaken(0ms, &game);
        return standing(game);
    }
    // Follows the trace until the miner stands (two lines in a row at one place, not in the
    // air): where he stands, nothing when the trace shows him in no level.
    std::optional<MinerPlace> standing(GameProcess& game) const {
        std::optional<MinerPlace> last;
        waitForTrace(
            [&](const TraceLine& line) {
                const bool stands = last && line.miner && last->level == line.miner->level &&
                                    last->x == line.miner->x && last->y == line.miner->y &&
                                    line.miner->footing != "in the air";
                last = line.miner;
                return stands || !line.miner;
            },
            30s, &game);
        return minerPlace();
    }
    // The trace's test of a walk held from `start`: passed once the miner is `distance` units
    // from it, has stood still for half a second (a wall, a talk that holds him), or is out of
    // the level; `moved` says whether he moved at all.
    struct WalkedOn {
        WalkedOn(MinerPlace from, int far) : start(std::move(from)), distance(far) {}
        MinerPlace start;
        int distance;
        bool moved = false;
        std::optional<MinerPlace> last;
        double since = 0.0;
        bool operator()(const TraceLine& line) {
            if (!line.miner || line.miner->level != start.level) return true;
            const MinerPlace& now = *line.miner;
            moved = moved || now.x != start.x;
            if (std::abs(now.x - start.x) >= distance) return true;
            if (!last || last->x != now.x || last->y != now.y) last = now, since = line.clock;
            return line.clock - since >= 0.5;
        }
    };
    // Waits after an "activate" for `ready`, for the game's `answer` time; while the game
    // builds the level a ride leads to (the trace shows no miner), on until it is built.
    template <class Ready>
    void waitForTheAnswer(GameProcess& game, Ready ready, std::chrono::seconds answer) {
        waitUntilWithin(game, ready, answer);
        waitForTrace([&](const TraceLine& trace) { return trace.miner.has_value() || ready(); }, 120s, &game);
    }
    // From a claim going on at the deep vault's landing (claimAtTheVaultLanding): plays from
    // the menus, waits for the quest's banner (play has begun and keys count), and walks right
    // through the door against the landing's right wall into the sentinel's vault.
    bool walkIntoTheVault(GameProcess& game) {
        if (!waitUntilShown(game, log()) || !playFromTheMenus(game, log())) return false;
        if (!game.waitUntil([&] { return logged("Entered deepvault at [start]") > 0; }, 120s)) return false;
        if (!game.waitUntil([&] { return logged("Showed banner ") > 0; }, 120s)) return false;
        // The door stands ten cells right of the tube's mouth: a walk to the wall leaves the
        // tube's reach behind.
        if (!holdKeysUntilStill(game, "Right")) return false;
        return walkUntilLogged(game, "Right", "Entered sentinel_vault at [start]", 3s);
    }
    // A fresh claim from the town's arrival down the hatch, with Crake's ladders.
    void walkIntoTheMine(GameProcess& game) {
        ASSERT_TRUE(walkToCrakesLadders(game, 2500ms)) << failureText();
        ASSERT_TRUE(leaveTalk(game)) << failureText();
        ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    }
    // From the menus into the claim's level, as the game's log names the arrival there.
    void playInto(GameProcess& game, const std::string& level) {
        ASSERT_TRUE(waitUntilShown(game, log())) << failureText();
        ASSERT_TRUE(playFromTheMenus(game, log())) << failureText();
        const std::string entered = "Entered " + level + " at [start]";
        ASSERT_TRUE(game.waitUntil([&] { return logged(entered) > 0; }, 60s) && logged(entered) > 0)
            << failureText();
    }
    // Walks right from the town's arrival onto the hatch, where Crake starts the talk in which
    // he hands over his ladders: held until the talk starts, the miner stands on the hatch or
    // `hold` of the game's time has passed, then a walk on to it where it has not started.
    bool walkToCrakesLadders(GameProcess& game, std::chrono::milliseconds hold) {
        const std::string line = "Started conversation crake_ladders";
        const std::size_t before = logged(line);
        const auto started = [&] { return logged(line) > before; };
        const double until = gameClock() + double(hold.count()) / 1000.0;
        holdKeysUntilTrace(
            game, "Right",
            [&](const TraceLine& trace) {
                return started() || trace.clock >= until || (trace.miner && trace.miner->x >= HatchWestEnd);
            },
            guardFor(hold));
        return waitUntilWithin(game, started, 3s) || walkUntilLogged(game, "Right", line);
    }
    // Where the town's hatch begins, a little in: the first step onto it starts Crake's talk.
    static constexpr int HatchWestEnd = 740;
    // Leaves the talk shown with the skip key, which leaves the shop it leads to closed;
    // false when the talk stays.
    bool leaveTalk(GameProcess& game) {
        return pressUntilAnotherLogged(game, "Escape", "Finished conversation ");
    }
    // Presses the keys once each, a moment of the game's time apart, for changes within a
    // screen.
    void pressKeys(std::initializer_list<const char*> keys) const {
        for (const char* key : keys) {
            pressKey(key);
            waitGameTime(600ms);
        }
    }
    // Holds `held` (names separated by spaces) down while tapping `tapped` the number of
    // times, `apart` of the game's time from one tap to the next, as a player digging down
    // cell by cell holds the direction and strikes once a cell.
    void holdWhileTapping(const std::string& held, const std::string& tapped, int times,
                          std::chrono::milliseconds apart, GameProcess* game = nullptr) const {
        EXPECT_TRUE(onGameWindow("keydown " + held)) << "no game window took " << held;
        for (int i = 0; i < times; ++i) {
            tap(tapped, game);
            waitGameTime(apart, game);
        }
        onGameWindow("keyup " + held);
    }
    // Presses and lets go of the key in one xdotool action, without its pause between the
    // two, and waits until the game took it. A key let go by a later action is held for as
    // long as a busy machine keeps that action waiting, of the game's time too: a strike held
    // past the miner's fall charges and strikes again as it is let go (a pit dug a cell too
    // deep).
    void tap(const std::string& key, GameProcess* game) const {
        EXPECT_TRUE(onGameWindow("key --delay 0 " + key)) << "no game window took " << key;
        waitUntilTaken(0ms, game);
    }
    // The same until the miner's place passes `reached`, a tap at a time, each once the miner
    // stands on the ground again (the cell before dug and fallen through); false when the
    // guard passes first.
    template <class Reached>
    bool holdWhileTappingUntil(GameProcess& game, const std::string& held, const std::string& tapped, Reached reached,
                               std::chrono::seconds guard = 300s) {
        if (!onGameWindow("keydown " + held)) {
            ADD_FAILURE() << "no game window took " << held;
            return false;
        }
        const auto end = std::chrono::steady_clock::now() + guard * GameProcess::LoadAllowance;
        bool done = false;
        while (!done && game.running() && std::chrono::steady_clock::now() < end) {
            tap(tapped, &game);
            // The strike's cell breaks, the miner drops into it and lands; or nothing moves.
            waitGameTime(400ms, &game);
            waitForTrace(
                [&](const TraceLine& line) {
                    done = line.miner && reached(*line.miner);
                    return done || (line.miner && line.miner->onTheGround());
                },
                60s, &game);
            const std::optional<MinerPlace> after = minerPlace();
            done = done || (after && reached(*after));
        }
        onGameWindow("keyup " + held);
        return done;
    }
};

} // namespace zor::test
