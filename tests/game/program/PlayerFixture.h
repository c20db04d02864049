#pragma once
// The real program played as a player plays it: keys pressed until the log says the game
// took them, walks that end at a line of the log, talks left with the skip key. No debug
// command is sent.

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>

namespace zor::test {

class PlayerTest : public ProgramTest {
protected:
    // Presses the key until the log holds the line `times` times; false when it never does.
    // A press is repeated only once the program has logged nothing for the patience: a press
    // it took may take long to show its screen on a busy machine (the logos' fade, a menu's
    // outro), and a second press would reach that screen and go on past it.
    bool pressUntilLoggedTimes(GameProcess& game, const std::string& key, const std::string& line, std::size_t times,
                               std::chrono::seconds patience = 2s) {
        const auto done = [&] { return logged(line) >= times; };
        for (int attempt = 0; attempt < 30 && game.running() && !done(); ++attempt) {
            pressKey(key);
            std::size_t size = logText().size();
            for (int quiet = 0; quiet < 10 && !done(); ++quiet) {
                game.waitUntil(done, patience);
                if (logText().size() == size) break;
                size = logText().size();
            }
        }
        return done();
    }
    // The same until the log holds one more of the line than before.
    bool pressUntilAnotherLogged(GameProcess& game, const std::string& key, const std::string& line,
                                 std::chrono::seconds patience = 2s) {
        return pressUntilLoggedTimes(game, key, line, logged(line) + 1, patience);
    }
    // Walks one way ("Left" or "Right") in short strokes, trying "activate" after each,
    // until the log holds the line (as a door, an exit or the one townsperson wanted leads
    // on). A talk with anyone else met on the way is left, and their shop too, and a longer
    // stroke then takes the player past them: a townsperson strolling the same way stays the
    // nearest for short strokes. After a sweep of strokes without the line the walk turns
    // back, as the townsperson wanted may have strolled past behind the player. After each
    // "activate" the line has `answer` to come: a ride's fade and the next level's building
    // take seconds, and a press made meanwhile is taken on the pad the ride arrives at, which
    // rides back. False when the line never comes, or when the walk enters a level first (a
    // door or the hatch it was to pass): it stops there, for the caller to find its way back.
    bool walkUntilLogged(GameProcess& game, const std::string& way, const std::string& line,
                         std::chrono::seconds answer = 1s) {
        const std::size_t before = logged(line);
        const std::size_t entries = logged("Entered ");
        const auto arrived = [&] { return logged(line) > before; };
        std::string key = way;
        std::chrono::milliseconds stroke = 120ms;
        for (int attempt = 0; attempt < 80 && game.running() && !arrived() && logged("Entered ") == entries;
             ++attempt) {
            if (attempt > 0 && attempt % 20 == 0) key = key == "Right" ? "Left" : "Right";
            const std::size_t talks = logged("Started conversation ");
            holdKey(key, stroke);
            pressKey("e");
            game.waitUntil(arrived, answer);
            const bool metAnother = !arrived() && logged("Started conversation ") > talks;
            if (metAnother && !leaveTalk(game)) return false;
            stroke = metAnother ? 500ms : 120ms;
        }
        return arrived();
    }
    // From a claim going on at the deep vault's landing (claimAtTheVaultLanding): plays from
    // the menus, waits for the quest's banner (play has begun and keys count), and walks right
    // through the door against the landing's right wall into the sentinel's vault.
    bool walkIntoTheVault(GameProcess& game) {
        if (!waitUntilShown(game, log()) || !playFromTheMenus(game, log())) return false;
        if (!game.waitUntil([&] { return logged("Entered deepvault at [start]") > 0; }, 60s)) return false;
        if (!game.waitUntil([&] { return logged("Showed banner ") > 0; }, 60s)) return false;
        // The door stands ten cells right of the tube's mouth: a walk to the wall leaves the
        // tube's reach behind.
        holdKey("Right", 3000ms);
        return walkUntilLogged(game, "Right", "Entered sentinel_vault at [start]", 3s);
    }
    // Walks right from the town's arrival onto the hatch, where Crake starts the talk in which
    // he hands over his ladders; the hold may reach the hatch, else a walk goes on to it.
    bool walkToCrakesLadders(GameProcess& game, std::chrono::milliseconds hold) {
        const std::string line = "Started conversation crake_ladders";
        const std::size_t before = logged(line);
        const auto started = [&] { return logged(line) > before; };
        holdKey("Right", hold);
        return (game.waitUntil(started, 3s) && started()) || walkUntilLogged(game, "Right", line);
    }
    // Leaves the talk shown with the skip key, which leaves the shop it leads to closed;
    // false when the talk stays.
    bool leaveTalk(GameProcess& game) {
        return pressUntilAnotherLogged(game, "Escape", "Finished conversation ");
    }
    // Presses the keys once each, a moment apart, for changes within a screen.
    void pressKeys(std::initializer_list<const char*> keys) const {
        for (const char* key : keys) {
            pressKey(key);
            std::this_thread::sleep_for(600ms);
        }
    }
    // Holds `held` (names separated by spaces) down while tapping `tapped` the number of
    // times, `apart` from one tap to the next, as a player digging down cell by cell holds
    // the direction and strikes once a cell. Each tap is held for a few steps of the game.
    void holdWhileTapping(const std::string& held, const std::string& tapped, int times,
                          std::chrono::milliseconds apart) const {
        std::string taps;
        const std::string pause = " sleep " + std::to_string(double(apart.count()) / 1000.0);
        for (int i = 0; i < times; ++i) taps += " keydown " + tapped + " sleep 0.1 keyup " + tapped + pause;
        const std::string command = "DISPLAY=" + display.name() +
                                    " xdotool search --name '^Morrowdeep$' windowfocus keydown " + held + taps +
                                    " keyup " + held + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
};

} // namespace zor::test
