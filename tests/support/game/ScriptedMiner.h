#pragma once
// A miner played through the harness's buttons alone, for scenarios that play the game as
// a player would: it walks to townsfolk, exits and pads and activates them, and digs and
// climbs its way through a level along paths it plans over the level's cells. It never
// reads the clock. Given a sight (MinerSight.h), it sees itself as it sees the creatures it
// fights: drawn, lit, not under the interface and a reaction time late. Its own body (its
// cell, whether it stands still on the ground or holds a ladder, whether it lives), the
// townsfolk, the loose ore near it, the activate prompt and the tool the inventory bar marks
// it takes from that view; where the body stands by now it judges from where the view shows
// it, carried on by the motion two frames showed as far as the walls it knows let it; and it
// waits for the view to show what its last press or release did before it trusts that the
// body stands still. Only its own presses it knows at once: a swing from a jump is pressed a
// beat after the jump, and swings keep the rhythm of the pick. Given a memory, it knows the
// level as its views showed it (MinerMemory.h): the cells, the ore in them, the ladders,
// lifts and exits, each as it was last seen, townsfolk out of the view where it saw them
// last; a cell it never saw is unknown, and it looks along a level for an exit it has not
// seen and digs into the unknown for ore it has not seen. Everything it does is a button
// held or tapped, checked by what it did to the World. Without a sight and a memory it reads
// its body, prompt and tool, the cells, ladders, pads and exits as they are (tests of the
// game's rules rather than of a player's view).
//
// What it reads besides, which a person at the screen knows anyway: its own presses; what
// its pouch and tool belt hold, its money and its quest (the inventory bar and the goal show
// them); what a rock's look tells one who has played a while (which rock its pick cuts,
// which is loose, which ore is which); that the cell it strikes broke, the blow it breaks
// (the break is heard and seen at the pick); the size of the level; how many buildings a
// level takes (it counts those it saw standing); where an exit or pad it was shown stands
// and how far it reaches (its door is drawn); and that a level change it stepped into has
// begun (the fade starts at once).
//
//     ScriptedMiner miner(harness);
//     ASSERT_TRUE(miner.activate(crake->id()));
//     ASSERT_TRUE(miner.digTo({18, 12}));
//
// Its ways through a level are planned over the cells (MinerPaths.h) with the ladders it
// holds, and each move is played by the buttons a player presses: a ladder is set with the
// tool and climbed by holding up, a cell above the head is struck from a jump. Cells with
// ore the pouch has no room for are walls: the ore would lie in the way; so is the floor a
// lift's pad stands on, which dug away would leave the pad over a hole, out of reach, and
// the floor under a ladder's foot, which dug away would leave the ladder hanging out of
// reach from below.

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/MinerMemory.h"
#include "tests/support/game/MinerPaths.h"
#include "tests/support/game/MinerSight.h"

#include "Framework/core/math/Vector.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zor {
class ActorObject;
class World;
} // namespace zor

namespace zor::test {

class ScriptedMiner {
public:
    explicit ScriptedMiner(GameHarness& harness);

    // The player's actor: its id and definition (what a player knows of the miner he plays);
    // its state the miner takes from the view (self()).
    ActorObject& player();
    // The miner's body as the view shows it now (a reaction time late, with a sight), or as
    // it showed it last.
    const MinerSight::Thing& self();
    // The cell the body stands in (its centre column, the row above its feet), as seen.
    iVector2 cell();
    // Seen standing still on the ground, in a view drawn after the last press or release.
    bool standing();
    // Steps until the player stands still on the ground; false after `seconds` more than the
    // view's lateness.
    bool settle(float seconds = 3.0f);
    // Steps until the condition on what the view shows holds; false after `seconds` more
    // than the view's lateness: a player waits for his screen to show what his press did,
    // however late it shows it.
    bool waitToSee(const std::function<bool()>& shown, float seconds);
    // Whether the miner lives, as the view shows it a reaction time after the question.
    bool alive();
    // Where the body's centre is by now as a player judges it: where the view shows it,
    // carried on by the motion the view shows over the view's lateness.
    float judgedX();

    // Walks to the entity (jumping up the steps it runs into) until the player may
    // activate it, and activates it. Townsfolk stroll, so that may take more than one
    // approach. False when the entity is gone or never in reach, or when a talk started on
    // the way (a townsperson calling the player over), which the caller reads through.
    bool activate(std::int32_t targetId);
    // Activates the exit leading to the level and waits until the level is entered. With a
    // memory, only an exit the view shows or showed is known: one remembered from an
    // earlier visit is walked to until the view shows it, one never seen looked for.
    bool walkOutThrough(const std::string& level);
    // Walks along the level until `seen` says what is looked for is in the view: toward
    // where it was seen last, then to the side of the level the views showed least of, and
    // on to the other end; false when it never came into view, or when a talk started on
    // the way (a townsperson calling the player over), which the caller reads through.
    bool lookFor(const std::function<bool()>& seen, std::optional<float> remembered);
    // Steps until the level is played: built, entered and its fade over, and, given a
    // memory, its first view seen.
    bool waitForLevel(const std::string& level, float seconds = 10.0f);

    // The weapon that digs: its tier decides which cells are walls.
    void digWithTier(std::int32_t tier) { m_tier = tier; }
    // With a memory, what the miner knows of a cell is what it saw of it last (MinerMemory.h),
    // and a cell it never saw is unknown: taken for rock, but dug only on the way to
    // somewhere, never counted on for a way back. Outside the level every cell is rock but
    // for the open air above it.
    bool known(const iVector2& cell);
    // Whether the miner can break the cell with its tier (known cells only).
    bool diggable(const iVector2& cell);
    bool solid(const iVector2& cell);
    // Loose rock, which gives way under a miner standing on it.
    bool givesWay(const iVector2& cell);
    // The resource in the cell (1-based in the registry), 0 for none.
    std::int32_t resourceIn(const iVector2& cell);
    // The ladders the miner holds, and those it may still set: a level holds no more
    // buildings (ladders, lamps, pads) than their group's limit, and refuses one beyond it.
    std::int32_t laddersHeld();
    std::int32_t laddersToSet();
    // The cheapest way from the player's cell through the cells it has seen, else the
    // cheapest one digging into what it never saw; or, ahead, from another cell the miner
    // will stand in (then through no ore at all, with the cells and ladders the way there
    // takes as dug and set, and the ladders it leaves).
    struct Ahead {
        iVector2 from;
        std::vector<iVector2> dug;
        std::vector<iVector2> ladders;
        std::int32_t laddersLeft;
    };
    MinerPlan plan(const std::vector<iVector2>& targets, MinerGoal goal, const std::optional<Ahead>& ahead = std::nullopt);
    // Follows planned moves, planning again after each, until the cell is broken;
    // false when no way is left or the moves take too long.
    bool digTo(const iVector2& target);
    // The same until the player stands in one of the cells.
    bool goTo(const std::vector<iVector2>& targets);
    // The cells of the rectangle (in cells) that hold a resource and that the miner can dig.
    std::vector<iVector2> oreCells(const iRect& area);
    // The cells of the rectangle the miner never saw beside one it knows: where digging on
    // shows it more of the level.
    std::vector<iVector2> unexplored(const iRect& area);
    // Digs out the nearest ore of the area, again and again, until `enough` says so or no
    // ore is left in reach, taking only ore from where one of the exits (cells to stand
    // in, asked again for each ore: more come into view as the miner digs) can still be
    // reached with the ladders left. With no ore seen in reach, it digs on into the
    // unexplored cells of the area nearest to it, from where an exit is still in reach, while
    // the pouch has room. Each move on the way keeps an exit in reach too.
    //
    // A lead, when it gives a cell, is where the miner is shown to go (the quest's marker):
    // it digs toward it before it explores, as far as a way out stays in reach, and leaves
    // for it all ore it sees but what lies a few cells away.
    struct Haul {
        bool survived = true;
        std::int32_t oresDug = 0;
    };
    using Lead = std::function<std::optional<iVector2>()>;
    Haul mineOres(const iRect& area, const std::function<std::vector<iVector2>()>& exits,
                  const std::function<bool()>& enough, const Lead& lead = {});
    // The cells of the rectangle as the miner sees them, a line a row: '@' the miner, '.'
    // open, '#' what it can dig, 'L' loose rock, 'X' what it cannot, 'o' ore, 'H' a ladder,
    // '=' one of the cells given (the lifts), ' ' a cell it never saw.
    std::string sketch(const iRect& area, const std::vector<iVector2>& marked);

    // Chooses the tool by cycling through the tools, places it where the player stands;
    // false when it was not placed.
    bool useTool(const std::string& countedUpgrade);
    // Walks onto the pad (on the player's floor), activates it and waits for the level.
    bool rideTeleporter(std::int32_t padId, const std::string& toLevel);
    // Walks along the floor until the body's centre is at x.
    bool moveTo(float x);

    // Taps the button for one step; holds and lets go of it.
    void tap(const std::string& button);
    void press(const std::string& button) { m_harness.press(button); }
    void release(const std::string& button) { m_harness.release(button); }
    // Swings the weapon held in the direction until the cell breaks; false after `swings`,
    // or at once for a cell whose ore the pouch has no room for.
    bool swingAt(const iVector2& cell, const std::string& direction, int swings = 12);
    // What the miner sees of itself and of the creatures it fights (see MinerSight.h):
    // without a sight it reads itself as it is, and sees and fights no creature.
    void seeWith(const MinerSight* sight) { m_sight = sight; }
    // What the miner remembers of where things are and of the cells (see MinerMemory.h),
    // which it tells of the cells it breaks: without one it finds the exits, the cells, the
    // ladders and the pads in the World.
    void rememberWith(MinerMemory* memory) { m_memory = memory; }
    // Strikes at the actor as the sight shows it, facing it, while it is seen alive; false
    // when it is still seen alive after `seconds`.
    bool strike(std::int32_t targetId, float seconds);
    // Told of the cells each time the miner sets out for them (digTo, goTo and the ways
    // mineOres takes), before its first move: what a check holds its knowledge to.
    void onSetOut(std::function<void(const std::vector<iVector2>&)> told) { m_setOut = std::move(told); }
    // Creatures the miner fights when they are seen this close (pixels) before each move.
    void fightOff(std::vector<std::string> creatures, float reach) {
        m_foes = std::move(creatures);
        m_foeReach = reach;
    }

private:
    bool inLevel(const iVector2& cell);
    // The cell as the World holds it (rock outside the level, but for the air above it).
    bool standsInTheWorld(const iVector2& cell);
    // Whether the cell the miner strikes still stands: its break is heard and seen the blow
    // it comes, and then remembered open.
    bool stillStands(const iVector2& cell);
    // The ladders standing and the cells the pads stand in (a pad between two cells in both),
    // as the miner knows them.
    std::vector<LadderSpan> laddersKnown();
    std::vector<iVector2> padsKnown();
    // The level's cells and ladders as the planner sees them; without `intoTheUnknown`, a
    // cell never seen is rock the miner does not dig.
    MineCells picture(const std::optional<Ahead>& ahead, bool intoTheUnknown);
    // Whether one more of the resource fits the player's pouch with room to spare, the ore
    // on its way to it (dug a moment ago, lying near) counted in.
    bool pouchTakes(std::int32_t resourceIndex);
    // Whether the pouch takes one more of some resource.
    bool pouchHasRoom();
    // Steps until the ore broken out of a cell is in the pouch (it drops where the cell was
    // and is drawn to the miner), for a second at most.
    void collect(std::int32_t resourceIndex);
    bool follow(const std::vector<iVector2>& targets, MinerGoal goal);
    // Where the way's moves up to the one given leave the miner: its stop, with what they dug
    // and the ladders they set.
    Ahead aheadAfter(const MinerPlan& way, std::size_t move);
    // The last stop of the way from which one of the exits can still be reached with the
    // ladders left; none when not even the first.
    std::optional<std::size_t> lastSafeStop(const MinerPlan& way, const std::vector<iVector2>& exits);
    // Counts a move from the cell onto the other that failed or left the miner in another
    // cell; one that went so again is taken no more in the level, as a player tries another
    // way.
    void refuseAfterFailures(const iVector2& from, const iVector2& to);
    bool perform(const MinerMove& move, const iVector2& stop);
    bool stepSide(std::int32_t dx);
    bool dropDown();
    bool climb(std::int32_t dx);
    bool leap(std::int32_t dx);
    bool setLadder(const iVector2& top);
    // Holds up (or down) until the miner stands in the cell at the end of the ladders,
    // breaking the cell over the top ladder from it when it is solid.
    bool climbLadders(const iVector2& end, bool up);
    // Breaks the cell by swings from jumps: the cell two above, or the one beside the cell
    // above.
    bool jumpSwingAt(const iVector2& cell, const std::string& direction);
    bool centre();
    // True once a change away from the level is under way.
    bool leaving(const std::string& level);
    // The talks started since the game began.
    std::size_t talksStarted();
    // Walks toward the entity until the player may activate it; false when it never may, or
    // when a talk started on the way.
    bool walkUntilActivatable(std::int32_t targetId);
    // Walks along the floor toward the goal's x, jumping up the steps it runs into, until
    // `done` or the goal is gone; with `giveUpSteps`, also once the body made no headway
    // for that many steps (at a wall, or at the goal).
    void walkToward(const std::function<std::optional<float>()>& goal, const std::function<bool()>& done,
                    int giveUpSteps = 0);
    // Strikes at the creatures to fight off within their reach; false when one is left.
    bool defend();

    // The body as the view shows it now: null while the view shows it not. Without a sight,
    // the body as it is, in m_live.
    const MinerSight::Thing* shownBody();
    // How late the view is (steps).
    std::int32_t lateSteps() const;
    // Whether the view shows a frame drawn after the last press or release.
    bool keysShown() const;
    // The activate prompt, and the tool the inventory bar marks, as the view shows them.
    bool promptShown();
    std::int32_t toolShown();
    // Where the miner sees the target: a townsperson where the view shows them, or where the
    // memory saw them last (with a sight, one never seen is nowhere); an exit or a pad (whose
    // id the miner has from a view) where it stands.
    std::optional<float> placeSeen(std::int32_t targetId);
    // The places of the townsfolk the view shows (without a sight, those standing).
    std::vector<fpVector2> townsfolkNear();
    // The prompt shows, and the miner stands at the target: an exit it overlaps (the prompt
    // is for it), or a townsperson within a step.
    bool mayActivate(std::int32_t targetId);
    // The key that activates the target from where the miner stands, none while it may not:
    // activate, or at a hatch with a townsperson beside, whom activate reaches first, Down.
    std::optional<std::string> activationKey(std::int32_t targetId);
    // The steps between swings a player keeps to: the longest cooldown of the miner's weapons.
    std::int32_t swingRhythm();
    // The steps a walk of the distance (pixels) takes at the miner's walking pace.
    std::int32_t walkSteps(float distance);
    // The steps a walk of the distance takes from standing: the pace a player knows, by which
    // he lets go of a key before a late view shows the body there.
    std::int32_t pacedSteps(float distance);

    GameHarness& m_harness;
    std::int32_t m_tier = 1;
    std::vector<std::string> m_foes;
    float m_foeReach = 0.0f;
    const MinerSight* m_sight = nullptr;
    MinerMemory* m_memory = nullptr;
    MinerSight::Thing m_self;
    MinerSight::Thing m_live;
    // The moves that failed, by their cells, and those refused, in the level named.
    std::string m_refusedIn;
    std::map<std::array<std::int32_t, 4>, int> m_movesFailed;
    std::vector<std::pair<iVector2, iVector2>> m_refused;
    // The step of the last swing pressed.
    std::int32_t m_swungAt = -1000;
    // While it mines, the ways out each move it makes must leave in reach.
    std::function<std::vector<iVector2>()> m_leash;
    std::function<void(const std::vector<iVector2>&)> m_setOut;
};

} // namespace zor::test
