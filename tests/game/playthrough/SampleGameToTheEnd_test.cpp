// The sample game played from a fresh claim to its end scene with scripted input only: no
// debug command, no debug setting, no edited save. The miner talks to the townsfolk, digs
// and sells, buys what the way needs in the shops as their screens offer it (ladders from
// Wenna before each trip), follows the quests in their order, finds the cave and its hidden
// pocket, rides the vault tube to the deep vault, beats the sentinel and sees the dawn over
// Shalebury. It plays a table of claims, each from its own seed: the mine below the entry
// room is made from it, as the program makes it from the clock.
//
// The game plays by its own rules and screens; the stand-ins are the presses and the clock.
// A second scenario shows that a claim left with nothing after a death gets going again.
//
// The miner decides on the World only (the quest, the money, what it saw),
// never on the clock, so the game plays the same way every time and each claim ends in one
// state; one claim's is golden. Danger it meets as a player does: the sentinel, its field,
// lasers, eggs and generators, and the crawlers, only as they are drawn in the view, lit and
// not under the interface, a quarter of a second after they are drawn, their motion as two
// frames show it (MinerSight.h), with no aim read before a laser shows. Its own body it
// sees as late, wherever it walks, climbs, digs and fights (ScriptedMiner.h): where it
// stands by now it judges from where the view showed it and the motion two frames showed;
// its health and lamp it takes from the status display as it showed them then. Only its
// own presses it knows at once. The townsfolk, the town's teleporter, the exits, and the
// mine's cells, ore, ladders, lifts and a pack left there it knows only as its views showed
// them, lit and not under the interface, a quarter of a second late (MinerMemory.h): a cell
// and its ore where the middle of the ore's picture showed lit; under the interface means
// under the status display and the inventory bar, the small map, the talk box, a banner and
// the fight's strength while they show, and anywhere while a screen blurs the world
// (PlayCover.h); in the view, or as it saw them last. What it has not seen it looks for by
// walking along the level or digging into the rock it never saw, always from where a way up
// it knows stays in reach; after the drill the money goals' marker on the small map shows it
// where the silver lies, while the map shows and as closely as the map draws it, and it digs
// toward it. Its pack it looks for where it fell, fetched once a view shows the bag gone from
// where it lay (LeftPack.h). A check holds it to what it saw: a cell it sets out for as one
// it knows must be one some view showed lit, or the claim fails naming the cell. What the
// shops sell, and for how much, it knows from their screens when they last showed (it opens
// the forge's to look).
// It reads besides only what a person knows anyway (ScriptedMiner.h lists it): its pouch,
// money, orbs, experience and quest as they are, not as the interface showed them a reaction
// time ago, whether a sale's tally runs, where the README and the signpost put the old lift
// at the foot of the entry room, and where the quest's marker puts the hidden pocket, under
// Cinder Hollow's dirt past the pit. The second scenario knows where its pack lies, at the
// foot of the shaft it fell down. The golden value changes when the sample data or the
// game's behaviour changes; after checking that the change is intended, run
//     build/tests/game/playthrough/test_game_playthrough --gtest_filter='*Seed17'
// from the build folder: the failure names the new hash; put it into GoldenHash.

#include "game/definitions/QuestDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/script/PlayContext.h"
#include "game/simulation/Game.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/progress/InventorySlotList.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/core/io/Files.h"

#include "tests/support/common/TempFolder.h"
#include "tests/support/game/ActingUserInterface.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/LeftPack.h"
#include "tests/support/game/OwnRules.h"
#include "tests/support/game/PlayCover.h"
#include "tests/support/game/MinerMemory.h"
#include "tests/support/game/MinerSight.h"
#include "tests/support/game/RunStatistics.h"
#include "tests/support/game/ScenarioSettings.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScreenPlayer.h"
#include "tests/support/game/ScriptedPlay.h"
#include "tests/support/game/ShownInView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;
using test::ScriptedMiner;
// The rows of a shop's screen as the miner saw them.
using Offers = std::vector<test::MinerMemory::Offer>;

// The claims played, each from its own seed (the mine below the entry room is made from
// it): chosen once and kept, unless ZOR_SCENARIO_SEEDS names others (ScenarioSettings.h).
// In claim 31 the only way up out of the entry room the miner knows of is the ladder it
// sets there on its first haul. The golden state is one claim's, at the default reaction.
const std::vector<std::uint32_t> DefaultSeeds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 31, 311};
constexpr std::uint32_t GoldenSeed = 17;
constexpr std::uint64_t GoldenHash = 0x2cf5d15a8f1384de;
constexpr int StepsPerSecond = 60;
// A player's reaction time: the miner acts on what is drawn this long after it is drawn;
// ZOR_SCENARIO_REACTION gives another.
constexpr float DefaultReaction = 0.25f;
// The lamp's seconds the miner keeps for the way up.
constexpr float LightForTheWayBack = 90.0f;
// The share of its health a hurt miner keeps for the way up.
constexpr float HealthForTheWayBack = 0.5f;
// The middle of the town's vault tube.
constexpr float VaultTubeX = 410.0f;
// The sentinel's vault: its floor between the walls; how near a laser may pass the miner
// before it steps aside, and how far; how near a crawler comes before the miner meets it,
// and how near before it strikes (the pick's reach, and the crawler's walk while the swing
// winds up); how far from a generator the miner stands to strike it.
constexpr float ArenaLeft = 60.0f;
constexpr float ArenaRight = 820.0f;
constexpr float LaserClearance = 48.0f;
constexpr float LaserDodge = 80.0f;
constexpr float CrawlerReach = 90.0f;
constexpr float StrikeReach = 58.0f;
constexpr float GeneratorReach = 30.0f;
// How near the spot an egg seen in flight comes down the miner stays (an egg bursts 24
// pixels wide), and the fall of what flies (pixels per second squared).
constexpr float EggClearance = 48.0f;
constexpr float Gravity = 800.0f;
// What a fallen generator leaves, which heals, and how far the miner goes for it.
const std::string Refill = "refill_all";
constexpr float RefillReach = 240.0f;
// A burning laser turning faster than this (radians a second) sweeps; one seen crossing the
// miner's height this near (pixels) and coming closer over the look ahead (seconds) is met.
constexpr float SweepTurning = 0.2f;
constexpr float SweepReach = 240.0f;
constexpr float SweepLookAhead = 0.1f;
// The game time (seconds) a careful player takes for the whole game, from the fresh claim
// to the sentinel's fall: a claim that takes longer is lost, and one still on its way when
// the hour is up ends there as a loss that says where it was. The fight may take what is
// left of it, deaths and restarts included.
constexpr float LongestGame = 3600.0f;
// Trips into the mine for the goals before the cave, or for the fortune after it, that show
// the quests stand still.
constexpr int MaxTripsForTheGoals = 20;
// Trips after a death with nothing left that show the claim is stuck.
constexpr int MaxTripsForThePick = 6;
// Beside the mine's arrival, over the shaft no one survives falling down, past the post on
// its lip; its left column and the row of its foot.
constexpr float ShaftX = 980.0f;
constexpr std::int32_t ShaftLeft = 24;
constexpr std::int32_t ShaftFootRow = 22;
// The mine's lifts up to the town, which the miner remembers where it saw them; the cell a
// player on the entry room's old lift, at the room's foot, stands in, which the README names
// and so is known before it is seen.
const std::string Lift = "mine_lift";
constexpr iVector2 EntryRoomLift{20, 22};
// The ladders set in the mine, which the miner remembers where it saw them.
const std::string Ladder = "ladder";
// What a death in the mine leaves where the miner fell or gave up: his pack.
const std::string Pack = "loot_bag";
// The deaths a careful player may suffer on the whole way.
constexpr std::size_t MaxDeaths = 5;
// Those a slow hand may suffer, who sees what the game draws more than half a second late.
constexpr float SlowReaction = 0.5f;
constexpr std::size_t MaxDeathsOfASlowHand = 8;
// The ladders a miner takes into the mine, bought at Wenna's before each trip.
constexpr std::int32_t LaddersForATrip = 6;
// The most crawlers alive at once in the sentinel's vault: its hatch stays shut while three
// live or are on their way as eggs.
constexpr std::size_t MaxCrawlersInTheVault = 3;

std::string hex(std::uint64_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::setw(16) << std::setfill('0') << value;
    return text.str();
}

class SampleGame : public ::testing::Test {
protected:
    virtual std::uint32_t seed() const { return GoldenSeed; }

    void SetUp() override {
        ASSERT_TRUE(reaction.error.empty()) << reaction.error;
        initFileSystem("BundlePC");
        // Started where the program starts a fresh claim, with the screens answering.
        HarnessOptions options = test::scriptedPlayOptions(seed());
        options.startLevel = "";
        options.loadSession = true;
        options.actingScreens = true;
        options.playContext = &playContext;
        options.checkOwnPlay = true;
        options.drawnFrames = true;
        harness = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(test::playsOwnRulesOnly(harness->simulator()));
        miner = std::make_unique<ScriptedMiner>(*harness);
        screens = std::make_unique<test::ScreenPlayer>(*harness);
        statistics = std::make_unique<test::RunStatistics>(*harness);
        // What the mine pays until the savings and the full pack are had: from the drill (which
        // the play buys once it is listed and the cash is there, often passing both at once)
        // and from the sharpened pick.
        statistics->measureStretch("from the drill to the full pack", questNamed("q_savings"), questNamed("q_full_pack"));
        statistics->measureStretch("from the sharpened pick to the full pack", questNamed("q_buy_drill"),
                                   questNamed("q_full_pack"));
        sight = std::make_unique<test::MinerSight>(*harness, reactionSeconds());
        memory = std::make_unique<test::MinerMemory>(*harness, reactionSeconds(), std::set<std::string>{Lift, Ladder, Pack});
        pack = std::make_unique<test::LeftPack>(*memory, Pack);
        checkCover = std::make_unique<test::PlayCover>(*harness);
        harness->observeSteps([this] { observe(); });
        miner->seeWith(sight.get());
        miner->rememberWith(memory.get());
        miner->onSetOut([this](const std::vector<iVector2>& targets) { holdToCellsShownLit(targets); });
        levelsEntered = world().levelStarted.connect(this, [](SampleGame* test) {
            const std::string& level = test->world().level->name;
            if (test->levels.empty() || test->levels.back() != level) test->levels.push_back(level);
            test->bannersAtEntry = test->calls("UserInterface.showBanner ");
        });
        levels.push_back(level());
    }
    void TearDown() override {
        levelsEntered.release();
        statistics.reset();
        screens.reset();
        miner.reset();
        pack.reset();
        memory.reset();
        sight.reset();
        checkCover.reset();
        harness.reset();
    }

    // After every step: the run's figures, the sight and the cells shown lit.
    void observe() {
        statistics->observe();
        sight->look();
        memory->look();
        noteCellsShownLit();
    }
    // For the check only, kept apart from the memory it holds to them: the cells a view
    // showed lit, by level.
    void noteCellsShownLit() {
        checkCover->follow();
        if (harness->game().levelBuildRunning() || !world().level) return;
        std::set<std::pair<std::int32_t, std::int32_t>>& shown = cellsShownLit[level()];
        for (const iVector2& cell : test::ShownInView(world(), *checkCover).cellsShown()) shown.insert({cell.x, cell.y});
    }
    // The check of what the miner knows: a cell it sets out for as one it knows (its memory
    // holds its look) must be one some view showed lit; one it does not know it goes into as
    // rock it has not seen.
    void holdToCellsShownLit(const std::vector<iVector2>& targets) {
        if (HasFatalFailure()) return;
        const std::set<std::pair<std::int32_t, std::int32_t>>& shown = cellsShownLit[level()];
        for (const iVector2& target : targets)
            if (memory->cellSeen(target) && !shown.count({target.x, target.y}))
                GTEST_FAIL() << failed("the miner set out for the cell " + std::to_string(target.x) + "," +
                                       std::to_string(target.y) + ", which no view showed lit")
                                    .message();
    }
    test::ActingUserInterface& acting() { return screens->screens(); }
    World& world() { return harness->world(); }
    ActorObject& player() { return miner->player(); }
    float reactionSeconds() const { return reaction.value; }
    const std::string& level() { return world().level->name; }
    std::size_t calls(const std::string& prefix) { return harness->recordings().callsStartingWith(prefix).size(); }
    // The quests announced, in order, by their names (a quest announced again after a
    // death's restart, or in the words of its purchase once its sales are made, counts once).
    std::vector<std::string> questsAnnounced() {
        std::vector<std::string> names;
        for (const std::string& call : harness->recordings().callsStartingWith("UserInterface.showBanner banner_quest ")) {
            std::istringstream words(call);
            std::string ignored, description;
            words >> ignored >> ignored >> description;
            for (const auto& quest : questRegistry().definitions())
                if ((quest->descriptionStringId == description || quest->offeredStringId == description) &&
                    (names.empty() || names.back() != quest->name))
                    names.push_back(quest->name);
        }
        return names;
    }
    std::int32_t quest() { return world().progress.questIndex; }
    // Whether Brannoc's screen, when it was last shown, offered the upgrade at a price the
    // player can pay now, keeping `kept` besides. A forge never looked into, or one that did
    // not offer it then, is looked into: its stock grows with the player's experience.
    bool affordableAtTheForge(const std::string& upgrade, std::int32_t kept = 0) {
        const auto offered = [&]() -> const test::MinerMemory::Offer* {
            const std::vector<test::MinerMemory::Offer>* rows = memory->shopSeen("brannoc");
            if (!rows) return nullptr;
            for (const test::MinerMemory::Offer& row : *rows)
                if (row.item == upgrade && !row.locked && !row.maxed) return &row;
            return nullptr;
        };
        if (!offered()) {
            EXPECT_TRUE(shopAt("brannoc", {}));
        }
        const test::MinerMemory::Offer* row = offered();
        return row && world().progress.cash >= row->cash + kept && world().progress.orbs >= row->orbs;
    }
    // What a trip's ladders cost at the price Wenna's screen showed last: a careful player
    // keeps it when he buys a tool, or the tool's first trips go no deeper than a ladder or
    // two.
    std::int32_t laddersForATripCost() {
        const Offers* seen = memory->shopSeen("wenna");
        const test::MinerMemory::Offer* ladder = seen ? offering(*seen, "ladder") : nullptr;
        return ladder ? LaddersForATrip * ladder->cash : 0;
    }
    static std::int32_t questNamed(const std::string& name) { return questIndexByName(name); }
    void report(const char* what) {
        const iVector2 at = miner->cell();
        std::printf("%7.1f s %-26s %-14s quest %-18s cash %4d orbs %2d exp %4d pack %3d hp %.1f cell %d,%d\n",
                    harness->steps() / double(StepsPerSecond), what, level().c_str(),
                    questRegistry().definitions()[std::size_t(quest())]->name.c_str(), world().progress.cash,
                    world().progress.orbs, world().progress.experience, int(world().progress.inventory.totalValue()),
                    player().hitPoints, at.x, at.y);
    }

    // For the checks only (the miner finds nothing by it): an actor of the name lives in the
    // level.
    bool livesInTheLevel(const std::string& name) {
        for (const auto& [id, object] : world().gameObjects())
            if (object->kind() == GameObjectKind::Actor && object->gameObjectDefinition().name == name) return true;
        return false;
    }
    // The actor of the name as the view shows it, found as a player finds it: in the view,
    // or walked toward where it was seen last, or looked for along the level; null when
    // it did not come into view.
    const test::MinerMemory::Sighting* findInView(const std::string& name) {
        const test::MinerMemory::Sighting* last = memory->lastSeen(name);
        if (!miner->lookFor([&] { return memory->inView(name) != nullptr; },
                            last ? std::optional<float>(last->place.x) : std::nullopt))
            return nullptr;
        return memory->inView(name);
    }
    // A claim is still within the game time the whole game may take.
    ::testing::AssertionResult inTime() {
        if (harness->steps() < std::int32_t(LongestGame * StepsPerSecond)) return ::testing::AssertionSuccess();
        return failed("not ready for the sentinel after " + std::to_string(int(LongestGame / 60.0f)) +
                      " minutes of game time");
    }
    // A helper's failure: what the play was doing, what did not happen, and where.
    ::testing::AssertionResult failed(const std::string& what) {
        const iVector2 at = miner->cell();
        ::testing::AssertionResult failure = ::testing::AssertionFailure()
               << stage << ": " << what << " (" << level() << " cell " << at.x << "," << at.y << ", cash "
               << world().progress.cash << ", hp " << player().hitPoints << ", "
               << harness->steps() / StepsPerSecond << " s)";
        if (level() == "mine1") {
            const PersistentTileMap& grid = *world().level->tileMap;
            failure << "\nthe mine as the miner sees it:\n" << miner->sketch(iRect(0, 0, grid.width(), grid.height()), liftCells());
        }
        return failure;
    }
    // Activates something by the miner's walk; a townsperson's call on the way there (Crake's
    // ladders at the hatch) is read through and the walk taken again.
    template <class Activation>
    ::testing::AssertionResult readACallOnTheWay(Activation activation) {
        const std::size_t talks = calls("UserInterface.startConversation");
        if (activation()) return ::testing::AssertionSuccess();
        if (calls("UserInterface.startConversation") == talks) return failed("nothing activated");
        if (!screens->readThrough()) return failed("a talk on the way did not end");
        if (!miner->settle()) return failed("the miner does not stand after a talk on the way");
        if (!activation()) return failed("nothing activated after a talk on the way");
        return ::testing::AssertionSuccess();
    }
    // Talks to the townsperson and reads the talk through.
    ::testing::AssertionResult talkTo(const std::string& name) {
        const auto found = [&] {
            const test::MinerMemory::Sighting* person = findInView(name);
            return person && miner->activate(person->id);
        };
        if (auto called = readACallOnTheWay(found); !called) return called;
        if (!harness->runUntil([&] { return acting().conversationOpen(); }, 2.0f))
            return failed("no talk with " + name + " started");
        if (!screens->readThrough()) return failed("the talk with " + name + " did not end");
        return ::testing::AssertionSuccess();
    }
    // Talks to the shopkeeper, buys what is chosen from the rows the screen of the shop the
    // talk opens shows, and leaves; fails when one of them was not bought.
    ::testing::AssertionResult shopChoosing(const std::string& keeper,
                                            const std::function<std::vector<std::string>(const Offers&)>& choose) {
        if (auto talked = talkTo(keeper); !talked) return talked;
        // Its rows are read once it has faded in, a reaction time after.
        if (!harness->runUntil([&] { return acting().shopShown(); }, 1.0f)) return failed(keeper + "'s shop did not open");
        const std::int32_t shown = harness->steps();
        if (!harness->runUntil([&] { return memory->shopSeen(keeper, shown) != nullptr; }, reactionSeconds() + 1.0f))
            return failed(keeper + "'s shop was not seen");
        const Offers* rows = memory->shopSeen(keeper);
        for (const std::string& item : choose(*rows)) {
            const auto answer = screens->buy(item);
            if (answer != ShopSales::Answer::Ask)
                return failed(keeper + " did not sell " + item);
            if (item != "hp" && item != "ladder") purchases.push_back(item);
        }
        if (!screens->leaveShop()) return failed(keeper + "'s shop was not left");
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult shopAt(const std::string& keeper, const std::vector<std::string>& wanted) {
        return shopChoosing(keeper, [&](const Offers&) { return wanted; });
    }
    // The row of the screen that sells the item and takes a press (neither locked nor full).
    static const test::MinerMemory::Offer* offering(const Offers& rows, const std::string& item) {
        for (const test::MinerMemory::Offer& row : rows)
            if (row.item == item && !row.locked && !row.maxed) return &row;
        return nullptr;
    }
    // Whether the refill the screen offers buys a hit point at the least: its price is for
    // the points missing, and any cash buys as far as it goes.
    bool refillBuysAPoint(const Offers& rows) {
        const test::MinerMemory::Offer* refill = offering(rows, "hp");
        const float missing = player().definition().hitPoints - healthShown();
        return refill && missing > 0.0f && float(world().progress.cash) * missing >= float(refill->cash);
    }
    // Isolde buys the pack: the sale must start and bring money.
    ::testing::AssertionResult sell() {
        const std::int32_t cash = world().progress.cash;
        if (world().progress.inventory.totalValue() == 0) return failed("nothing to sell");
        if (auto talked = talkTo("isolde"); !talked) return talked;
        if (!harness->runUntil([&] { return harness->simulator().saleRunning() || world().progress.cash > cash; }, 2.0f))
            return failed("no sale started");
        // The tally counts level by level and may pan the camera to what a level opens.
        if (!harness->runUntil([&] { return !harness->simulator().saleRunning(); }, 90.0f))
            return failed("the sale did not end");
        if (world().progress.cash <= cash) return failed("the sale brought no money");
        return ::testing::AssertionSuccess();
    }
    // Health bought at Wenna's, back to full or as far as the cash goes.
    ::testing::AssertionResult heal() { return restock(0); }

    // At Wenna's before a trip: health back to full, and ladders, as many as the cash left
    // after the health pays for, up to the number asked, at the prices her screen shows.
    // She is not visited by a miner at full health who cannot pay a ladder at the price her
    // screen showed last.
    ::testing::AssertionResult restock(std::int32_t laddersWanted = LaddersForATrip) {
        const float before = player().hitPoints;
        const bool hurt = healthShown() < player().definition().hitPoints;
        const std::int32_t cash = world().progress.cash;
        const std::int32_t laddersMissing = std::max(0, laddersWanted - miner->laddersHeld());
        const Offers* seen = memory->shopSeen("wenna");
        const test::MinerMemory::Offer* ladderSeen = seen ? offering(*seen, "ladder") : nullptr;
        if (cash == 0 || (!hurt && (laddersMissing == 0 || (seen && !(ladderSeen && cash >= ladderSeen->cash)))))
            return ::testing::AssertionSuccess();
        bool refill = false;
        const auto choose = [&](const Offers& rows) {
            refill = refillBuysAPoint(rows);
            const test::MinerMemory::Offer* ladder = offering(rows, "ladder");
            const std::int32_t left = cash - (refill ? std::min(cash, offering(rows, "hp")->cash) : 0);
            const std::int32_t ladders = ladder ? std::min(laddersMissing, left / ladder->cash) : 0;
            std::vector<std::string> wanted(std::size_t(ladders), "ladder");
            if (refill) wanted.insert(wanted.begin(), "hp");
            return wanted;
        };
        if (auto bought = shopChoosing("wenna", choose); !bought) return bought;
        if (refill && !(player().hitPoints > before)) return failed("no health bought");
        return ::testing::AssertionSuccess();
    }

    // The cell a player on the lift seen there stands in.
    static iVector2 liftCell(const test::MinerMemory::Sighting& lift) {
        return {std::int32_t(lift.place.x / TileSize), std::int32_t((lift.place.y - 1.0f) / TileSize)};
    }
    // The cells of the lifts of the level the miner has seen, and in the mine the entry
    // room's, which the README names.
    std::vector<iVector2> liftCells() {
        std::vector<iVector2> cells;
        for (const test::MinerMemory::Sighting* lift : memory->standing(Lift)) cells.push_back(liftCell(*lift));
        if (level() == "mine1" && std::find(cells.begin(), cells.end(), EntryRoomLift) == cells.end())
            cells.push_back(EntryRoomLift);
        return cells;
    }
    // The cells a player uses the exit leading there from, as the miner saw it: its record
    // stands on their floor and reaches its half size to either side.
    std::vector<iVector2> exitCells(const std::string& level) {
        std::vector<iVector2> cells;
        if (const test::MinerMemory::Sighting* exit = memory->exitTo(level))
            for (float x = exit->place.x - exit->halfSize; x < exit->place.x + exit->halfSize; x += TileSize)
                cells.push_back({std::int32_t(x / TileSize), std::int32_t((exit->place.y - 1.0f) / TileSize)});
        return cells;
    }
    // Goes along the level to the exit leading there, seen now or before (else looked for
    // along the level), and uses it (one used on contact leads on by itself).
    bool goToTheExitTo(const std::string& level) {
        const auto leaving = [&] { return harness->simulator().levelChangePending() || this->level() == level; };
        if (!miner->lookFor([&] { return memory->exitTo(level) != nullptr; }, std::nullopt) && !leaving()) return false;
        if (!miner->goTo(exitCells(level)) && !leaving()) return false;
        if (!leaving() && !miner->walkOutThrough(level)) return false;
        return miner->waitForLevel(level) && miner->settle();
    }
    // The ways up to the town the miner knows of in the mine: the lifts seen and the exit
    // it came down by, asked again as the miner digs.
    std::function<std::vector<iVector2>()> waysUp() {
        return [this] {
            std::vector<iVector2> cells = liftCells();
            for (const iVector2& cell : exitCells("shalebury")) cells.push_back(cell);
            return cells;
        };
    }
    // Goes to the nearest lift seen that it can reach and rides it up to the town; with none
    // seen in reach, goes up by the way it came down.
    bool rideALift() {
        if (miner->goTo(liftCells())) {
            const iVector2 at = miner->cell();
            // A lift remembered from an earlier trip is ridden once the view shows it again.
            const auto here = [&]() -> const test::MinerMemory::Sighting* {
                for (const test::MinerMemory::Sighting* lift : memory->standing(Lift))
                    if (liftCell(*lift) == at && memory->thisVisit(*lift)) return lift;
                return nullptr;
            };
            if (harness->runUntil([&] { return here() != nullptr; }, reactionSeconds() + 1.0f)) return miner->rideTeleporter(here()->id, "shalebury");
        }
        return miner->alive() && level() == "mine1" && !harness->simulator().levelChangePending() &&
               goToTheExitTo("shalebury");
    }
    // The town's teleporter, where it was seen last (it shows once a lift has been ridden);
    // null when it was never seen or is not there.
    const test::MinerMemory::Sighting* townTeleporter() {
        const test::MinerMemory::Sighting* last = memory->lastSeen("town_teleporter");
        if (!last || !miner->lookFor([&] { return memory->inView("town_teleporter") != nullptr; }, last->place.x))
            return nullptr;
        return memory->inView("town_teleporter");
    }
    // A careful miner turns back when the lamp runs low or it has been hurt.
    bool timeToGoBack() {
        return sight->view().lamp < LightForTheWayBack ||
               healthShown() <= HealthForTheWayBack * player().definition().hitPoints;
    }
    // Health and ladders from Wenna's; down into the mine by the town's teleporter (back to
    // the lift ridden last) or, when no ore is in reach from there, by the hatch; digging out
    // the ore the pouch takes, from where a lift is still in reach with the ladders left,
    // until it is time to go back; up by a lift, and the ore sold to Isolde.
    void mineAndSell() {
        ASSERT_TRUE(restock());
        std::int32_t dug = 0;
        // The haul the game lays by the arrival for a miner who cannot earn otherwise is
        // picked up on the walk past it, as the game counts it: ore in the pack, not dug.
        const std::uint32_t packBefore = world().progress.inventory.totalValue();
        bool haulBroughtUp = false;
        for (const bool byTeleporter : {true, false}) {
            if (byTeleporter) {
                const test::MinerMemory::Sighting* teleporter = townTeleporter();
                if (!teleporter) continue;
                ASSERT_TRUE(miner->rideTeleporter(teleporter->id, "mine1")) << failed("no ride down by the teleporter").message();
            } else {
                // With no ladder, nothing to sell and less coin than a ladder, Crake hands
                // over ladders on the hatch.
                ASSERT_TRUE(readACallOnTheWay([&] { return miner->walkOutThrough("mine1"); }))
                    << failed("no way down the hatch").message();
            }
            ASSERT_TRUE(miner->settle());
            fetchThePack();
            if (HasFatalFailure()) return;
            const PersistentTileMap& grid = *world().level->tileMap;
            const ScriptedMiner::Haul haul = miner->mineOres(iRect(0, 0, grid.width(), grid.height()), waysUp(),
                                                             [&] { return timeToGoBack(); },
                                                             [&] { return markedSilver(); });
            if (!haul.survived) {
                continueAfterADeath();
                return;
            }
            dug += haul.oresDug;
            if (haul.oresDug > 0 || world().progress.inventory.totalValue() > packBefore) break;
            // Nothing in reach: back up the way it came, or by a lift.
            const bool up = byTeleporter ? rideALift() : goToTheExitTo("shalebury") || rideALift();
            if (!up) {
                strandedOrDead();
                return;
            }
            ASSERT_TRUE(miner->settle());
            haulBroughtUp = world().progress.inventory.totalValue() > packBefore;
            if (haulBroughtUp) break;
        }
        const bool gathered = world().progress.inventory.totalValue() > packBefore;
        ASSERT_TRUE(dug > 0 || gathered) << failed("a trip into the mine that gathered nothing").message();
        if (!haulBroughtUp) {
            if (!rideALift()) {
                strandedOrDead();
                return;
            }
            ASSERT_TRUE(miner->settle());
        }
        ASSERT_TRUE(sell());
        report("mined and sold");
    }
    // No way up from a trip into the mine: dead on the way, or stranded with what the miner
    // carries, when it gives itself up from the pause menu as a player would, leaving its
    // pack where it stands.
    void strandedOrDead() {
        if (miner->alive() && level() == "mine1" && !harness->simulator().levelChangePending()) {
            report("gave up in the mine");
            ASSERT_TRUE(screens->giveUp()) << failed("no way to give up from the pause menu").message();
        }
        continueAfterADeath();
    }
    // A money goal met is done once held for its seconds: a player who sees it met waits that
    // moment in the town rather than going down again.
    void waitForAMoneyGoalMet() {
        const QuestDefinition& goal = *questRegistry().definitions()[std::size_t(quest())];
        if (goal.goalType != QuestGoalType::HaveGold || float(world().progress.cash) < goal.goalAmount) return;
        const std::int32_t met = quest();
        harness->runUntil([&] { return quest() != met; }, goal.goalTime + 1.0f);
    }
    // The goals after the drill whose words send the miner for silver in the mine.
    bool silverGoal() {
        return quest() == questNamed("q_savings") || quest() == questNamed("q_full_pack") ||
               quest() == questNamed("q_fortune");
    }
    // Where the quest's marker on the small map shows the silver of those goals: the cell
    // under the marker, or under its arrow on the map's edge; none when the map shows none.
    std::optional<iVector2> markedSilver() {
        const test::MinerSight::Scene* scene = seen();
        if (!silverGoal() || !scene || !scene->marker.shown) return std::nullopt;
        const PersistentTileMap& grid = *world().level->tileMap;
        return iVector2{std::clamp(std::int32_t(scene->marker.place.x / TileSize), 0, grid.width() - 1),
                        std::clamp(std::int32_t(scene->marker.place.y / TileSize), 0, grid.height() - 1)};
    }
    // The pack a death in the mine left, fetched on the next trip down where a way up from it
    // is left with the ladders held: the game-over box names it, and a player remembers
    // where he fell or gave up, and where he saw it lie; it is fetched once a view shows the
    // bag gone from where it lay (LeftPack.h).
    void fetchThePack() {
        if (!pack->liesIn(level())) return;
        // To where it fell, and on to where the view shows the pack once it does.
        for (int leg = 0; leg < 2 && !pack->fetched(); ++leg) {
            const iVector2 at = pack->place();
            const test::MinerPlan there = miner->plan({at}, test::MinerGoal::StandIn);
            if (!there.found) return;
            const ScriptedMiner::Ahead back{there.rest, there.dug, there.ladders,
                                            miner->laddersToSet() - std::int32_t(there.ladders.size())};
            if (!miner->plan(waysUp()(), test::MinerGoal::StandIn, back).found) return;
            if (!miner->goTo({at})) return;
            harness->runUntil([&] { return pack->fetched(); }, 2.0f);
        }
        // Where it fell with no pack in sight (it carried nothing), it is looked for no more.
        const bool fetched = pack->fetched();
        if (fetched || !pack->seen()) pack->forget();
        if (fetched) report("fetched the pack");
    }
    // A death on a trip into the mine: the game over continued, and the respawn in the town.
    void continueAfterADeath() {
        if (level() == "mine1") pack->leave(level(), miner->cell());
        report("died in the mine");
        ASSERT_TRUE(harness->runUntil([&] { return acting().gameOverShown(); }, 5.0f));
        ASSERT_TRUE(screens->continueAfterGameOver()) << failed("the game-over screen stayed").message();
        ASSERT_TRUE(wakeInTheTown());
    }
    // After a game over: the respawn in the town, and the talk of the death read through.
    ::testing::AssertionResult wakeInTheTown() {
        if (!miner->waitForLevel("shalebury", 30.0f)) return failed("no respawn in the town");
        if (harness->runUntil([&] { return acting().conversationOpen(); }, 2.0f) && !screens->readThrough())
            return failed("the talk of the death did not end");
        if (!miner->settle()) return failed("the miner does not stand in the town");
        return ::testing::AssertionSuccess();
    }
    // The scene the miner sees now: as it was drawn a reaction time ago, in this level; or
    // null.
    const test::MinerSight::Scene* seen() {
        const test::MinerSight::Scene& scene = sight->view();
        return scene.step >= 0 && scene.level == level() ? &scene : nullptr;
    }
    // The miner's own body as the scene shows it, alive: where the fight's decisions take it
    // from. False when the scene shows it not, or dead.
    bool seeSelf(const test::MinerSight::Scene& scene) {
        const test::MinerSight::Thing* body = scene.find(player().id());
        if (!body || !body->alive) return false;
        selfSeen = *body;
        return true;
    }
    // The health the status display showed a reaction time ago.
    float healthShown() const { return sight->view().health; }
    // The middle of the body where the miner judges it stands by now: where it was seen,
    // carried on by the motion seen over the reaction time.
    fpVector2 self() const {
        return selfSeen.middle() + fpVector2(selfSeen.velocity.x * reactionSeconds(), 0.0f);
    }
    static std::vector<const test::MinerSight::Thing*> seenAlive(const test::MinerSight::Scene& scene,
                                                                 const std::string& name) {
        std::vector<const test::MinerSight::Thing*> found;
        for (const test::MinerSight::Thing& thing : scene.things)
            if (thing.alive && *thing.name == name) found.push_back(&thing);
        return found;
    }
    // How near the line of a laser passes the miner's body standing at x: the ray from the
    // eye, for a sighting line shows where the burning one will shine.
    float laserDistance(const test::MinerSight::Laser& laser, float x) {
        const fpVector2 body(x, self().y);
        const fpVector2 apart = body - (laser.from + laser.direction * std::max(0.0f, (body - laser.from).dot(laser.direction)));
        return std::sqrt(apart.dot(apart));
    }
    // The nearest of the lasers seen and the one remembered (the eye fires where it fired
    // last until a sweep turns it).
    float laserDistance(const test::MinerSight::Scene& scene, float x) {
        float nearest = 1.0e6f;
        for (const test::MinerSight::Laser& laser : scene.lasers) nearest = std::min(nearest, laserDistance(laser, x));
        if (lastLaser) nearest = std::min(nearest, laserDistance(*lastLaser, x));
        return nearest;
    }
    // How near a burning laser's line comes to the miner walking from where it stands to x.
    float burningOnTheWay(const test::MinerSight::Scene& scene, float x) {
        const float from = self().x;
        float nearest = 1.0e6f;
        for (const test::MinerSight::Laser& laser : scene.lasers) {
            if (!laser.burns) continue;
            for (float at = from;; at += x > from ? TileSize / 4 : -TileSize / 4) {
                nearest = std::min(nearest, laserDistance(laser, at));
                if (std::fabs(at - x) <= TileSize / 4) break;
            }
        }
        return nearest;
    }
    // How far the miner can walk to either side: the generators seen stop it.
    std::pair<float, float> walkable(const test::MinerSight::Scene& scene) {
        const float x = self().x;
        float left = ArenaLeft;
        float right = ArenaRight;
        for (const test::MinerSight::Thing* generator : seenAlive(scene, "sentinel_generator")) {
            const float at = generator->position.x;
            if (at < x) left = std::max(left, at + GeneratorReach);
            else right = std::min(right, at - GeneratorReach);
        }
        return {left, right};
    }
    // Of the places the miner can walk to (the generators seen stop it), the nearest one out
    // of the lines of the lasers seen and remembered and away from where the eggs seen come
    // down, or the one farthest from them; the way there must not cross a laser seen
    // burning, unless the miner stands in one.
    float safest(const test::MinerSight::Scene& scene, const std::vector<float>& places) {
        const float x = self().x;
        const auto [left, right] = walkable(scene);
        const bool burnt = burningOnTheWay(scene, x) < LaserClearance;
        float best = x;
        float bestScore = -1.0e9f;
        for (const float to : places) {
            if (to < left - 1.0f || to > right + 1.0f) continue;
            if (!burnt && burningOnTheWay(scene, to) < LaserClearance) continue;
            const float clear = std::min(laserDistance(scene, to) / LaserClearance, eggDistance(scene, to) / EggClearance);
            const float score = clear >= 1.0f ? 1.0e6f - std::fabs(to - x) : clear;
            if (score > bestScore) {
                bestScore = score;
                best = to;
            }
        }
        return best;
    }
    // One swing at what is seen beside the miner (facing it) or, upwards, over it; a crawler
    // the miner stands on is struck downwards. The side is held through the swing, pressing
    // the miner against a generator; a crawler is only turned to, by a tap of the side, as the
    // miner walked into it would be bitten.
    void swingAt(const fpVector2& target, bool upwards, bool pressOn = true) {
        const fpVector2 apart = target - selfSeen.position;
        const bool below = apart.y > TileSize / 4 && std::fabs(apart.x) < TileSize / 2;
        const std::string towards = upwards ? "move_up" : below ? "move_down" : apart.x < 0.0f ? "move_left" : "move_right";
        miner->press(towards);
        if (!pressOn && !upwards && !below) {
            harness->runSteps(1);
            miner->release(towards);
        }
        miner->tap("attack");
        harness->runSteps(StepsPerSecond / 2);
        miner->release(towards);
    }
    // A quarter of a second's walk toward x, so that the scene is looked at again soon; where
    // the body is by now the miner judges from the view (ScriptedMiner::judgedX).
    void stepToward(float x) {
        const float offset = x - miner->judgedX();
        if (std::fabs(offset) <= 6.0f) {
            harness->runSteps(StepsPerSecond / 10);
            return;
        }
        const std::string button = offset < 0.0f ? "move_left" : "move_right";
        const auto there = [&] { return std::fabs(x - miner->judgedX()) <= 6.0f; };
        // Shards the pouch has no room for lie in the way: jumped over, once the view shows
        // the body still on the ground while the last step was walking it the same way.
        const test::MinerSight::Thing& body = miner->self();
        const std::int32_t shown = sight->view().step;
        const bool heldBack = lastWalk.button == button && shown > lastWalk.from + 2 && shown <= lastWalk.until &&
                              body.onGround && std::fabs(body.velocity.x) < 1.0f;
        lastWalk.button = button;
        lastWalk.from = harness->steps();
        miner->press(button);
        if (heldBack) miner->press("jump");
        harness->runUntil(there, heldBack ? 0.5f : 0.25f);
        miner->release("jump");
        miner->release(button);
        lastWalk.until = harness->steps();
    }
    const test::MinerSight::Thing* nearestCrawler(const test::MinerSight::Scene& scene, float reach) {
        const test::MinerSight::Thing* nearest = nullptr;
        for (const test::MinerSight::Thing* crawler : seenAlive(scene, "mire_crawler")) {
            const float apart = std::fabs(crawler->position.x - selfSeen.position.x);
            if (apart < reach) {
                nearest = crawler;
                reach = apart;
            }
        }
        return nearest;
    }
    // The nearest of what lies seen in the vault that the pouch has room for (what the
    // crawlers leave). A careful player gathers it while nothing is to be struck: lying where
    // the sentinel calls a generator, it would keep the generator from rising.
    const test::MinerSight::Thing* nearestPickup(const test::MinerSight::Scene& scene) {
        const test::MinerSight::Thing* nearest = nullptr;
        float reach = ArenaRight - ArenaLeft;
        for (const test::MinerSight::Thing& thing : scene.things) {
            if (thing.kind != GameObjectKind::Resource || *thing.name == Refill) continue;
            InventorySlotList pouch = world().progress.inventory;
            if (pouch.add(*thing.name, 1) != 0) continue;
            const float apart = std::fabs(thing.position.x - self().x);
            if (apart < reach) {
                nearest = &thing;
                reach = apart;
            }
        }
        return nearest;
    }
    // The nearest seen of what a fallen generator leaves, which heals, while the miner is hurt.
    const test::MinerSight::Thing* nearestRefill(const test::MinerSight::Scene& scene) {
        if (healthShown() > player().definition().hitPoints - 1.0f) return nullptr;
        const test::MinerSight::Thing* nearest = nullptr;
        float reach = RefillReach;
        for (const test::MinerSight::Thing& thing : scene.things) {
            if (*thing.name != Refill) continue;
            const float apart = std::fabs(thing.position.x - self().x);
            if (apart < reach) {
                nearest = &thing;
                reach = apart;
            }
        }
        return nearest;
    }
    // Where the laser's line, turned on by the angle, crosses the height of the miner's body;
    // none for a line that does not come down to it.
    std::optional<float> laserCrossing(const test::MinerSight::Laser& laser, float turnedBy) {
        const float angle = std::atan2(laser.direction.y, laser.direction.x) + turnedBy;
        const fpVector2 direction(std::cos(angle), std::sin(angle));
        const float y = self().y;
        if (direction.y < 0.05f || y < laser.from.y) return std::nullopt;
        return laser.from.x + direction.x * (y - laser.from.y) / direction.y;
    }
    // A burning laser seen sweeping toward the miner is not outrun: it is crossed against its
    // sweep, which passes it quickest. Where to, past it; none when no such laser comes or a
    // generator stands in the way.
    std::optional<float> crossingOfASweep(const test::MinerSight::Scene& scene) {
        const float x = self().x;
        for (const test::MinerSight::Laser& laser : scene.lasers) {
            if (!laser.burns || std::fabs(laser.turning) < SweepTurning) continue;
            const std::optional<float> now = laserCrossing(laser, 0.0f);
            const std::optional<float> soon = laserCrossing(laser, laser.turning * SweepLookAhead);
            if (!now || !soon || std::fabs(*now - x) > SweepReach) continue;
            if (!((*soon - x) * (*now - x) > 0.0f && std::fabs(*soon - x) < std::fabs(*now - x))) continue;
            const float past = std::clamp(*now + (*now > x ? LaserDodge : -LaserDodge), ArenaLeft, ArenaRight);
            const auto inTheWay = [&](const test::MinerSight::Thing* generator) {
                const float at = generator->position.x;
                return (at - x) * (past - x) > 0.0f && std::fabs(at - x) < std::fabs(past - x) + GeneratorReach;
            };
            const auto generators = seenAlive(scene, "sentinel_generator");
            if (std::any_of(generators.begin(), generators.end(), inTheWay)) continue;
            return past;
        }
        return std::nullopt;
    }
    // The generators seen are remembered where they stand; one remembered where the view
    // shows none is gone.
    void rememberGenerators(const test::MinerSight::Scene& scene) {
        const std::vector<const test::MinerSight::Thing*> standing = seenAlive(scene, "sentinel_generator");
        const auto seenAt = [&](float x) {
            return std::any_of(standing.begin(), standing.end(), [&](auto* g) { return std::fabs(g->position.x - x) < 1.0f; });
        };
        generatorsRemembered.erase(std::remove_if(generatorsRemembered.begin(), generatorsRemembered.end(),
                                                  [&](float x) {
                                                      return x > scene.view.x && x < scene.view.x + scene.view.w && !seenAt(x);
                                                  }),
                                   generatorsRemembered.end());
        for (const test::MinerSight::Thing* generator : standing)
            if (std::find(generatorsRemembered.begin(), generatorsRemembered.end(), generator->position.x) ==
                generatorsRemembered.end())
                generatorsRemembered.push_back(generator->position.x);
    }
    // Where an egg seen in flight comes down on the floor the miner stands on.
    float eggLanding(const test::MinerSight::Thing& egg) {
        const float floor = selfSeen.box.bottom();
        fpVector2 at = egg.position;
        fpVector2 velocity = egg.velocity;
        for (int step = 0; step < 3 * StepsPerSecond && at.y < floor; ++step) {
            velocity.y += Gravity / StepsPerSecond;
            at = at + velocity * (1.0f / StepsPerSecond);
        }
        return at.x;
    }
    // The nearest landing of an egg seen in flight to the miner standing at x.
    float eggDistance(const test::MinerSight::Scene& scene, float x) {
        float nearest = 1.0e6f;
        for (const test::MinerSight::Thing& thing : scene.things)
            if (thing.kind == GameObjectKind::Projectile && *thing.name == "sentinel_egg")
                nearest = std::min(nearest, std::fabs(eggLanding(thing) - x));
        return nearest;
    }
    // Strikes down the generators seen, the nearest first; while the sentinel is seen without
    // its field, strikes up at it from under it; steps out of the lines of the lasers seen and
    // remembered, and strikes the crawlers its eggs bring as they come into reach, until the
    // sentinel falls and the game moves on to the dawn (deaths and the vault's restarts
    // included, for a while). All it reads of the fight is what the sight shows.
    void fightTheSentinel() {
        const std::int32_t end = std::int32_t(LongestGame * StepsPerSecond);
        while (harness->steps() < end && level() == "sentinel_vault") {
            if (acting().gameOverShown() && !acting().gameOverContinued()) {
                ASSERT_TRUE(screens->continueAfterGameOver());
                lastLaser.reset();
                generatorsRemembered.clear();
                continue;
            }
            const test::MinerSight::Scene* scene = seen();
            if (!scene || !scene->sentinelSeen || !seeSelf(*scene)) {
                harness->runSteps(StepsPerSecond / 4);
                continue;
            }
            if (!scene->lasers.empty()) lastLaser = scene->lasers.front();
            rememberGenerators(*scene);
            const float x = self().x;
            // Out of the way by a step or two, or as far as the generators let it.
            const auto [left, right] = walkable(*scene);
            const std::vector<float> dodges{x - LaserDodge, x + LaserDodge, x - 2.0f * LaserDodge, x + 2.0f * LaserDodge,
                                            left, right};
            if (const std::optional<float> through = crossingOfASweep(*scene)) {
                stepToward(*through);
                continue;
            }
            if ((!scene->lasers.empty() && laserDistance(*scene, x) < LaserClearance) ||
                eggDistance(*scene, x) < EggClearance) {
                stepToward(safest(*scene, dodges));
                continue;
            }
            // A crawler is met at the edge of the pick's reach: struck there, or awaited while
            // it comes on.
            if (const test::MinerSight::Thing* crawler = nearestCrawler(*scene, CrawlerReach)) {
                const float apart = crawler->position.x - selfSeen.position.x;
                if (std::fabs(apart) <= StrikeReach) {
                    swingAt(crawler->position, false, false);
                    continue;
                }
                if (crawler->velocity.x * apart < 0.0f) {
                    harness->runSteps(StepsPerSecond / 20);
                    continue;
                }
            }
            // What a fallen generator leaves heals: taken first while hurt.
            if (const test::MinerSight::Thing* refill = nearestRefill(*scene)) {
                stepToward(safest(*scene, {refill->position.x}));
                continue;
            }
            const std::vector<const test::MinerSight::Thing*> generators = seenAlive(*scene, "sentinel_generator");
            if (!generators.empty()) {
                // Struck from the side away from the sentinel where the miner can walk to it,
                // as its eggs come down less there; the one under it from either side.
                const auto [left, right] = walkable(*scene);
                const auto reachable = [&, left = left, right = right](float place) {
                    return place >= left - 1.0f && place <= right + 1.0f;
                };
                std::vector<float> places;
                for (const test::MinerSight::Thing* generator : generators) {
                    const float away = generator->position.x - scene->sentinel.x;
                    const float outside = generator->position.x + (away < 0.0f ? -GeneratorReach : GeneratorReach);
                    const float inside = generator->position.x + (away < 0.0f ? GeneratorReach : -GeneratorReach);
                    if (std::fabs(away) < GeneratorReach || !reachable(outside)) places.push_back(inside);
                    if (reachable(outside)) places.push_back(outside);
                }
                const float place = safest(*scene, places);
                const fpVector2 generator = (*std::min_element(generators.begin(), generators.end(), [&](auto* a, auto* b) {
                                                return std::fabs(a->position.x - place) < std::fabs(b->position.x - place);
                                            }))->position;
                stepToward(place);
                if (std::fabs(generator.x - self().x) < GeneratorReach + TileSize / 4)
                    swingAt(generator, false);
                else
                    harness->runSteps(StepsPerSecond / 4);
            } else if (!scene->fieldStands) {
                if (std::fabs(scene->sentinel.x - x) > GeneratorReach)
                    stepToward(scene->sentinel.x);
                else
                    swingAt(scene->sentinel, true);
            } else if (const test::MinerSight::Thing* pickup = nearestPickup(*scene)) {
                stepToward(safest(*scene, {pickup->position.x}));
            } else if (!generatorsRemembered.empty()) {
                // A generator out of the view: toward where it was seen, until the view shows it.
                const float there = *std::min_element(generatorsRemembered.begin(), generatorsRemembered.end(),
                                                      [&](float a, float b) { return std::fabs(a - x) < std::fabs(b - x); });
                stepToward(safest(*scene, {there < x ? there + GeneratorReach : there - GeneratorReach}));
            } else {
                // The field stands and no generator is in sight: the view is turned to the side
                // of the vault it shows least of.
                const float unseenLeft = scene->view.x - ArenaLeft;
                const float unseenRight = ArenaRight - (scene->view.x + scene->view.w);
                if (std::max(unseenLeft, unseenRight) > 0.0f)
                    stepToward(safest(*scene, {unseenLeft > unseenRight ? x - LaserDodge : x + LaserDodge}));
                else
                    harness->runSteps(StepsPerSecond / 4);
            }
        }
        ASSERT_TRUE(miner->waitForLevel("shalebury_end", 30.0f))
            << failed("the sentinel still stands").message() << "; the run so far: " << statistics->summary();
    }

    const test::ScenarioSetting<float> reaction = test::scenarioReaction(DefaultReaction);
    // Gone last: later tests of the program find their own user folder again.
    struct ProgramUserFolder {
        ~ProgramUserFolder() { initFileSystem("BundlePC"); }
    } programUserFolder;
    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptedMiner> miner;
    std::unique_ptr<test::ScreenPlayer> screens;
    std::unique_ptr<test::RunStatistics> statistics;
    std::unique_ptr<test::MinerSight> sight;
    std::unique_ptr<test::MinerMemory> memory;
    // What the interface draws over the play, and the cells shown lit, for the check of the
    // miner's knowledge.
    std::unique_ptr<test::PlayCover> checkCover;
    std::map<std::string, std::set<std::pair<std::int32_t, std::int32_t>>> cellsShownLit;
    // The miner's body as it saw it last (seeSelf).
    test::MinerSight::Thing selfSeen;
    // The last step toward a place: the walk's button, and the steps it was held between.
    struct Walk {
        std::string button;
        std::int32_t from = 0;
        std::int32_t until = 0;
    } lastWalk;
    // The last laser the miner saw: the eye fires along it again until a sweep turns it.
    std::optional<test::MinerSight::Laser> lastLaser;
    // Where the miner saw generators stand that it has not seen fall: the view does not
    // show the whole vault.
    std::vector<float> generatorsRemembered;
    EventConnection levelsEntered;
    // What the play is doing: named in a helper's failure.
    std::string stage = "the start";
    // The pack a death in the mine left there, as the miner knows it.
    std::unique_ptr<test::LeftPack> pack;
    // What the play did, in order.
    std::vector<std::string> purchases;
    std::vector<std::string> levels;
    // The banners shown before the last level was entered.
    std::size_t bannersAtEntry = 0;
};

class SampleGameToTheEnd : public SampleGame, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    std::uint32_t seed() const override { return GetParam(); }

    void SetUp() override {
        const test::ScenarioSetting<std::vector<std::uint32_t>> seeds = test::scenarioSeeds(DefaultSeeds);
        ASSERT_TRUE(seeds.error.empty()) << seeds.error;
        SampleGame::SetUp();
    }
    void TearDown() override {
        if (statistics) {
            char reacting[32];
            std::snprintf(reacting, sizeof reacting, " at %.2f s", double(reactionSeconds()));
            table().push_back("seed " + std::to_string(seed()) + reacting + (HasFailure() ? " (failed)" : "") + ": " +
                              statistics->summary());
        }
        SampleGame::TearDown();
    }
    // The claims played, a line each, printed as a table after the last.
    static std::vector<std::string>& table() {
        static std::vector<std::string> rows;
        return rows;
    }
    static void TearDownTestSuite() {
        if (table().empty()) return;
        std::printf("The sample game from a fresh claim to the end scene, by seed:\n");
        for (const std::string& row : table()) std::printf("  %s\n", row.c_str());
        table().clear();
    }
};

TEST_P(SampleGameToTheEnd, AFreshClaimPlaysToTheEndScene) {
    ASSERT_TRUE(harness->runUntil([&] { return harness->game().fadeOver(); }, 2.0f));
    ASSERT_TRUE(miner->settle());
    ASSERT_EQ(level(), "shalebury");
    ASSERT_EQ(quest(), 0);

    // Crake's first talk completes the first quest.
    stage = "the first talk";
    ASSERT_TRUE(talkTo("crake"));
    ASSERT_TRUE(harness->runUntil([&] { return quest() == questNamed("q_first_descent"); }, 1.0f));
    report("talked to Crake");

    // Down the hatch: the entry room's ore is the first haul, and the lift at its foot the
    // way up. Isolde buys it; Brannoc sharpens the pick.
    stage = "the first haul";
    ASSERT_TRUE(miner->walkOutThrough("mine1"));
    ASSERT_TRUE(miner->settle());
    const ScriptedMiner::Haul firstHaul = miner->mineOres(iRect(14, 3, 9, 20), waysUp(), [] { return false; });
    ASSERT_TRUE(firstHaul.survived) << failed("the miner died").message();
    ASSERT_GT(firstHaul.oresDug, 0) << failed("no ore dug in the entry room").message();
    report("mined the entry room");
    if (rideALift()) {
        ASSERT_TRUE(miner->settle());
        // The room's ore, with what the way up to the lift cuts where the room showed less,
        // is the haul its goal asks.
        EXPECT_EQ(quest(), questNamed("q_sell_to_isolde"));
        ASSERT_TRUE(sell());
    } else {
        // Stranded with the first haul: given up, and the pack fetched on the trips after.
        strandedOrDead();
        if (HasFatalFailure()) return;
        for (int trip = 0; quest() < questNamed("q_buy_pickaxe"); ++trip) {
            ASSERT_LT(trip, MaxTripsForThePick) << failed("no first sale").message();
            ASSERT_TRUE(inTime());
            mineAndSell();
            if (HasFatalFailure()) return;
        }
    }
    ASSERT_TRUE(harness->runUntil([&] { return quest() == questNamed("q_buy_pickaxe"); }, 1.0f));
    for (int trip = 0; !affordableAtTheForge("pickaxe_pre"); ++trip) {
        ASSERT_LT(trip, MaxTripsForThePick) << failed("no way to the sharpened pick").message();
        ASSERT_TRUE(inTime());
        mineAndSell();
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(shopAt("brannoc", {"pickaxe_pre"}));
    ASSERT_EQ(quest(), questNamed("q_buy_drill"));
    report("sharpened");
    miner->digWithTier(2);

    // Mining for the drill, which Brannoc sells from the first experience level on; then the
    // savings and a full pack.
    stage = "mining for the drill and the savings";
    for (int trip = 0; quest() < questNamed("q_glimmer"); ++trip) {
        ASSERT_LT(trip, MaxTripsForTheGoals) << failed("the quests stand still").message();
        ASSERT_TRUE(inTime());
        mineAndSell();
        if (HasFatalFailure()) return;
        if (quest() == questNamed("q_buy_drill") && affordableAtTheForge("drill_1", laddersForATripCost())) {
            ASSERT_TRUE(shopAt("brannoc", {"drill_1"}));
        }
        waitForAMoneyGoalMet();
    }
    report("ready for the cave");

    // The cave, by the way at the top of the mine's entry room that the drill opens; its
    // hidden pocket is a later quest's. Back by the cave's way out and the mine's way up.
    stage = "the cave";
    ASSERT_TRUE(readACallOnTheWay([&] { return miner->walkOutThrough("mine1"); }));
    ASSERT_TRUE(miner->settle());
    ASSERT_TRUE(goToTheExitTo("cinder_hollow"));
    ASSERT_EQ(quest(), questNamed("q_back_to_town"));
    report("in the cave");
    ASSERT_TRUE(goToTheExitTo("mine1"));
    ASSERT_TRUE(goToTheExitTo("shalebury"));
    ASSERT_EQ(quest(), questNamed("q_report_to_crake"));
    ASSERT_TRUE(talkTo("crake"));
    ASSERT_TRUE(harness->runUntil([&] { return quest() > questNamed("q_report_to_crake"); }, 1.0f));
    report("reported to Crake");

    // The fortune he asks for then, from the silver the marker shows (passed at once when
    // the savings already make it).
    stage = "the fortune";
    for (int trip = 0; quest() == questNamed("q_fortune"); ++trip) {
        ASSERT_LT(trip, MaxTripsForTheGoals) << failed("the quests stand still").message();
        ASSERT_TRUE(inTime());
        mineAndSell();
        if (HasFatalFailure()) return;
        harness->runSteps(1);
    }
    report("made the fortune");

    // The pocket is the next quest; armour for what lies below.
    stage = "the hidden pocket";
    ASSERT_EQ(quest(), questNamed("q_hidden_pocket"));
    ASSERT_TRUE(shopAt("brannoc", {"armor_1"}));
    ASSERT_TRUE(heal());
    report("bought armour");

    // The pocket, under the dirt past the pit where the cave's crawler lives: digging into it
    // gives the pass of the town's vault tube, which ends the pocket's quest.
    ASSERT_TRUE(miner->walkOutThrough("mine1"));
    ASSERT_TRUE(miner->settle());
    ASSERT_TRUE(goToTheExitTo("cinder_hollow"));
    // The crawler comes for the miner: met at the way in and struck down once it is seen near.
    ASSERT_TRUE(livesInTheLevel("mire_crawler"));
    std::int32_t crawlerId = 0;
    ASSERT_TRUE(harness->runUntil(
        [&] {
            const test::MinerSight::Scene* scene = seen();
            const test::MinerSight::Thing* near = scene && seeSelf(*scene) ? nearestCrawler(*scene, 60.0f) : nullptr;
            crawlerId = near ? near->id : 0;
            return near != nullptr;
        },
        20.0f));
    ASSERT_TRUE(miner->strike(crawlerId, 5.0f));
    report("struck the crawler");
    miner->fightOff({"mire_crawler"}, 80.0f);
    // Through the dirt and down into the pocket under it, where it is found.
    ASSERT_TRUE(miner->digTo({20, 11}));
    ASSERT_TRUE(miner->goTo({{20, 12}, {21, 12}}));
    miner->fightOff({}, 0.0f);
    ASSERT_TRUE(harness->runUntil([&] { return quest() == questNamed("q_free_roam"); }, 2.0f));
    EXPECT_EQ(itemCount("enable_tube_deepvault", world().progress.items), 1);
    report("found the pocket");
    ASSERT_TRUE(goToTheExitTo("mine1"));
    ASSERT_TRUE(goToTheExitTo("shalebury"));
    // The pouch emptied before the last fight, for what the crawlers there leave (the cave's
    // crawler may have left nothing in it).
    if (world().progress.inventory.totalValue() > 0) {
        ASSERT_TRUE(sell());
    }
    ASSERT_TRUE(heal());
    report("back in the town");

    // The vault tube at the town's west wall, its pass owned, to the deep vault, and on to
    // the sentinel's vault.
    stage = "the sentinel";
    const std::size_t gameOversBefore = calls("UserInterface.showGameOver");
    ASSERT_TRUE(miner->moveTo(VaultTubeX));
    miner->tap("activate");
    ASSERT_TRUE(miner->waitForLevel("deepvault"));
    ASSERT_TRUE(miner->settle());
    ASSERT_TRUE(goToTheExitTo("sentinel_vault"));
    report("at the sentinel");
    EXPECT_EQ(quest(), questNamed("q_sentinel"));
    EXPECT_EQ(calls("UserInterface.showGameOver"), gameOversBefore) << "the way to the sentinel is safe for a careful miner";
    fightTheSentinel();
    if (HasFatalFailure()) return;
    report("the sentinel falls");
    const float gameSecondsToTheFall = float(harness->steps()) / float(StepsPerSecond);

    // The dawn: the miner held, the HUD gone and no banner over it, the camera's rise from
    // the miner to the sky (more than a view's height), the fade to black and the credits.
    const float viewTop = world().camera.getTopLeft().y;
    float highestTop = viewTop;
    ASSERT_TRUE(harness->runUntil(
        [&] {
            highestTop = std::min(highestTop, world().camera.getTopLeft().y);
            return harness->game().quitRequested();
        },
        20.0f));
    EXPECT_TRUE(harness->userInterface().hudHidden());
    EXPECT_GT(viewTop - highestTop, world().camera.viewSize.y) << "from " << viewTop << " to " << highestTop;
    EXPECT_EQ(calls("UserInterface.showBanner "), bannersAtEntry) << "no banner over the end scene";

    // The route: every quest announced in its order, the last as the sentinel falls (one whose
    // goal is met already when it comes, as the savings after the drill or the fortune Crake
    // asks for when he is told of the cave, is passed at once and announced as done), the
    // upgrades the way needs bought
    // with the money of the mine, and the levels in the order they were first entered, the
    // last of them the vault tube's way to the end.
    std::vector<std::string> everyQuest;
    for (const auto& quest : questRegistry().definitions()) everyQuest.push_back(quest->name);
    EXPECT_EQ(questsAnnounced(), everyQuest);
    EXPECT_EQ(quest(), questNamed("q_sentinel_fallen"));
    EXPECT_EQ(purchases, (std::vector<std::string>{"pickaxe_pre", "drill_1", "armor_1"}));
    std::vector<std::string> firstEntered;
    for (const std::string& entered : levels)
        if (std::find(firstEntered.begin(), firstEntered.end(), entered) == firstEntered.end())
            firstEntered.push_back(entered);
    EXPECT_EQ(firstEntered, (std::vector<std::string>{"shalebury", "mine1", "cinder_hollow", "deepvault",
                                                      "sentinel_vault", "shalebury_end"}));
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(levels.end() - 4, levels.end()),
              (std::vector<std::string>{"shalebury", "deepvault", "sentinel_vault", "shalebury_end"}));

    const int seconds = harness->steps() / StepsPerSecond;
    std::printf("The sample game played from a fresh claim to its end scene: %s\n", statistics->summary().c_str());
    RecordProperty("gameSeconds", seconds);
    EXPECT_LE(statistics->deaths(), reactionSeconds() > SlowReaction ? MaxDeathsOfASlowHand : MaxDeaths);
    EXPECT_LE(gameSecondsToTheFall, LongestGame) << "the whole game within the hour a careful player takes";
    EXPECT_LE(statistics->mostCrawlersAlive(), MaxCrawlersInTheVault);
    const std::uint64_t hash = harness->stateHash();
    RecordProperty("stateHash", hex(hash));
    if (seed() == GoldenSeed && reactionSeconds() == DefaultReaction) {
        EXPECT_EQ(hex(hash), hex(GoldenHash)) << "see the top of this file for when and how to update it";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SampleGameToTheEnd, ::testing::ValuesIn(test::scenarioSeeds(DefaultSeeds).value),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

// The scenario's miner sees nothing sooner than a player could: a quarter of a second after
// the game first drew it, as a screen that takes in each step's drawing at once shows, from
// the town's first talk down into the mine.
TEST_F(SampleGame, TheMinerSeesNothingSoonerThanAPlayersReaction) {
    constexpr std::int32_t PlayersReactionSteps = StepsPerSecond / 4;
    test::MinerSight screen(*harness, 0.0f);
    // The step each thing was first drawn in, by level and id.
    std::map<std::pair<std::string, std::int32_t>, std::int32_t> firstDrawn;
    std::vector<std::string> tooSoon;
    std::size_t seen = 0;
    harness->observeSteps([&] {
        observe();
        screen.look();
        for (const test::MinerSight::Thing& thing : screen.view().things)
            firstDrawn.emplace(std::make_pair(screen.view().level, thing.id), screen.view().step);
        const test::MinerSight::Scene& scene = sight->view();
        for (const test::MinerSight::Thing& thing : scene.things) {
            ++seen;
            const auto drawn = firstDrawn.find({scene.level, thing.id});
            const std::int32_t after = drawn == firstDrawn.end() ? -1 : harness->steps() - drawn->second;
            if (after < PlayersReactionSteps && tooSoon.size() < 5)
                tooSoon.push_back(*thing.name + " in " + scene.level + ", " + std::to_string(after) + " steps after it was drawn");
        }
    });
    ASSERT_TRUE(harness->runUntil([&] { return harness->game().fadeOver(); }, 2.0f));
    ASSERT_TRUE(miner->settle());
    ASSERT_TRUE(talkTo("crake"));
    ASSERT_TRUE(miner->walkOutThrough("mine1"));
    ASSERT_TRUE(miner->settle());
    harness->runSteps(StepsPerSecond);
    harness->observeSteps([this] { observe(); });
    EXPECT_GT(seen, 0u);
    EXPECT_EQ(tooSoon, std::vector<std::string>()) << "seen sooner than " << PlayersReactionSteps << " steps";
}

// The miner takes its own body from the scene drawn a reaction time ago, wherever it walks,
// climbs, digs or fights: walking through the town, the body it steers by is where the
// game drew it then, and where it judges it stands by now is that place carried on by the
// motion the two frames before showed, not where the body is.
TEST_F(SampleGame, TheMinerTakesItsOwnBodyAsDrawnAReactionTimeAgo) {
    ASSERT_TRUE(harness->runUntil([&] { return harness->game().fadeOver(); }, 2.0f));
    ASSERT_TRUE(miner->settle());
    // The body's middle as each step drew it.
    std::map<std::int32_t, fpVector2> drawn;
    harness->observeSteps([&] {
        observe();
        drawn[harness->steps()] = player().center();
    });
    miner->press("move_right");
    int compared = 0;
    for (int step = 0; step < 2 * StepsPerSecond; ++step) {
        harness->runSteps(1);
        const test::MinerSight::Scene* scene = seen();
        if (!scene || !seeSelf(*scene) || !drawn.count(scene->step) || !drawn.count(scene->step - 1)) continue;
        ASSERT_EQ(harness->steps() - scene->step, sight->reactionSteps());
        const fpVector2 then = drawn[scene->step];
        const float motion = (then.x - drawn[scene->step - 1].x) * float(StepsPerSecond);
        const std::string at = "at step " + std::to_string(harness->steps());
        EXPECT_EQ(miner->self().middle(), then) << "the body it steers by, " << at;
        EXPECT_EQ(miner->cell(), iVector2(std::int32_t(std::floor(then.x / TileSize)),
                                          std::int32_t(std::floor((miner->self().box.bottom() - 1.0f) / TileSize))))
            << at;
        EXPECT_FLOAT_EQ(miner->judgedX(), then.x + motion * reactionSeconds()) << "where it judges it walks, " << at;
        EXPECT_FLOAT_EQ(self().x, then.x + motion * reactionSeconds()) << "where the fight judges it stands, " << at;
        EXPECT_NE(miner->self().middle(), player().center()) << "the body as it is, " << at;
        ++compared;
    }
    miner->release("move_right");
    harness->observeSteps([this] { observe(); });
    EXPECT_GT(compared, StepsPerSecond);
}

// The worst a claim can honestly come to: the entry room's ore dug, and the miner dead in
// the shaft beside the arrival before any sale, its pack left at the foot of the shaft. Back in
// the town with no cash, no ore, and the health and lamp of a respawn, the miner gets going
// again by play alone: with the pack fetched from the shaft it earns its way to the purchase
// the quests ask for next (Brannoc's sharpened pick); and while the pack lies in the mine the
// haul by the arrival, which is for a miner who cannot earn otherwise, is not laid beside it.
class ClaimLeftWithNothing : public SampleGame {
protected:
    // The haul by the arrival: its ore lies on the rock floor between the arrival and the way up.
    static constexpr std::int32_t HaulRow = 2;
    static constexpr std::int32_t HaulLeft = 16;
    static constexpr std::int32_t HaulRight = 17;
    static constexpr std::size_t OresInTheHaul = 3;
    // Two copper ores and a tin ore.
    static constexpr std::uint32_t HaulValue = 4 + 4 + 7;

    // The first haul dug, and the fall into the shaft with the pack unsold.
    void dieWithThePackInTheShaft() {
        ASSERT_TRUE(harness->runUntil([&] { return harness->game().fadeOver(); }, 2.0f));
        ASSERT_TRUE(miner->settle());
        stage = "the first haul";
        ASSERT_TRUE(talkTo("crake"));
        ASSERT_TRUE(miner->walkOutThrough("mine1"));
        ASSERT_TRUE(miner->settle());
        const ScriptedMiner::Haul firstHaul = miner->mineOres(iRect(14, 3, 9, 20), waysUp(), [] { return false; });
        ASSERT_TRUE(firstHaul.survived) << failed("the miner died").message();
        ASSERT_GT(firstHaul.oresDug, 0) << failed("no ore dug in the entry room").message();

        // Up by the lift (down to the room's foot, where it comes into view), down the hatch
        // with the pack unsold, and off the arrival's edge into the shaft.
        stage = "the fall";
        ASSERT_TRUE(miner->goTo({EntryRoomLift})) << failed("no way down to the entry room's lift").message();
        ASSERT_TRUE(rideALift()) << failed("no lift in reach to ride up").message();
        ASSERT_TRUE(miner->settle());
        ASSERT_TRUE(miner->walkOutThrough("mine1"));
        ASSERT_TRUE(miner->settle());
        // Out of the hole the arrival's ore left, onto the rock beside it, to the post on the
        // shaft's lip and over it, letting go of the direction above the shaft.
        ASSERT_TRUE(miner->goTo({{20, 2}})) << failed("no way out of the arrival's hole").message();
        miner->moveTo(ShaftX);
        miner->press("move_right");
        miner->press("jump");
        harness->runUntil([&] { return player().getPosition().x > ShaftX; }, 2.0f);
        miner->release("jump");
        miner->release("move_right");
        ASSERT_TRUE(harness->runUntil([&] { return acting().gameOverShown(); }, 10.0f)) << failed("no fatal fall").message();
        ASSERT_TRUE(screens->continueAfterGameOver());
        ASSERT_TRUE(wakeInTheTown());
        report("respawned with nothing");
        ASSERT_EQ(world().progress.cash, 0);
        ASSERT_EQ(world().progress.inventory.totalValue(), 0u);
        // A respawn wakes the miner with little health and a full lamp; the ladders Crake gave
        // at the hatch are still held, and neither way back below sets one.
        ASSERT_LE(player().hitPoints, 2.0f);
        ASSERT_EQ(player().lightTime, player().definition().lightTime);
        ASSERT_EQ(quest(), questNamed("q_sell_to_isolde"));
    }
    // The ore lying loose on the haul's cells.
    std::size_t oresLyingInTheHaul() {
        std::size_t count = 0;
        for (const auto& [id, object] : world().gameObjects()) {
            if (object->kind() != GameObjectKind::Resource) continue;
            const std::int32_t x = std::int32_t(object->getPosition().x / TileSize);
            const std::int32_t y = std::int32_t(object->getPosition().y / TileSize);
            if (y == HaulRow && x >= HaulLeft && x <= HaulRight) ++count;
        }
        return count;
    }
    // The pack lies at the foot of the shaft, one cell of dirt beside the old lift's chamber:
    // down by the town's teleporter to the lift, through the dirt, the pack picked up, and up
    // by the lift.
    void fetchThePackFromTheShaft() {
        const test::MinerMemory::Sighting* teleporter = townTeleporter();
        ASSERT_TRUE(teleporter) << failed("no teleporter to the lift").message();
        ASSERT_TRUE(miner->rideTeleporter(teleporter->id, "mine1")) << failed("no ride down").message();
        ASSERT_TRUE(miner->settle());
        // It hops when it drops: the cell it came to rest in, at the foot of the shaft.
        const GameObject* pack = nullptr;
        for (const auto& [id, object] : world().gameObjects())
            if (object->gameObjectDefinition().name == "loot_bag") pack = object;
        ASSERT_NE(pack, nullptr) << failed("no pack in the mine").message();
        const iVector2 packCell{std::int32_t(pack->getPosition().x / TileSize),
                                std::int32_t((pack->getPosition().y - 1.0f) / TileSize)};
        EXPECT_EQ(packCell.y, ShaftFootRow);
        EXPECT_GE(packCell.x, ShaftLeft);
        ASSERT_TRUE(miner->goTo({packCell})) << failed("no way to the foot of the shaft").message();
        ASSERT_TRUE(harness->runUntil([&] { return world().progress.inventory.totalValue() > 0; }, 5.0f))
            << failed("the pack was not picked up").message();
        harness->runSteps(StepsPerSecond);
        ASSERT_TRUE(rideALift()) << failed("no way back to the lift").message();
        ASSERT_TRUE(miner->settle());
    }
    // The sharpened pick bought at Brannoc's, and the run's figures.
    void buyTheSharpenedPick(const char* claim) {
        ASSERT_TRUE(shopAt("brannoc", {"pickaxe_pre"}));
        EXPECT_EQ(quest(), questNamed("q_buy_drill"));
        report("sharpened again");
        std::printf("%s earned its next purchase: %s\n", claim, statistics->summary().c_str());
        EXPECT_EQ(statistics->deaths(), 1) << "only the fall the scenario asks for";
    }
};

TEST_F(ClaimLeftWithNothing, AClaimThatFetchesItsPackEarnsItsNextPurchase) {
    dieWithThePackInTheShaft();
    if (HasFatalFailure()) return;

    stage = "the pack left in the shaft";
    fetchThePackFromTheShaft();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sell());
    report("the pack sold");

    stage = "earning the sharpened pick";
    for (int trip = 0; !affordableAtTheForge("pickaxe_pre"); ++trip) {
        ASSERT_LT(trip, MaxTripsForThePick) << failed("no way back to the next purchase").message();
        mineAndSell();
        if (HasFatalFailure()) return;
    }
    buyTheSharpenedPick("A claim that fetched its pack after a death");
}

// The haul by the arrival is laid, on the walk from the arrival to the way up, only for a
// miner who has nothing to sell, less coin than a ladder costs and no pack of his own lying
// in his reach: while the pack lies at the foot of the shaft, by the lift the town's
// teleporter takes him back to, the way down finds no haul, so a haul cannot be farmed
// beside it; fetched and sold, the pack leaves a ladder's price, and the way down still
// finds none.
TEST_F(ClaimLeftWithNothing, AClaimWhosePackLiesInTheMineFindsNoHaulBesideIt) {
    dieWithThePackInTheShaft();
    if (HasFatalFailure()) return;
    const auto ladderPrice = findUpgradeDefinition("ladder").tier(1).goldCost;
    const auto wayDownAndUp = [&](std::size_t haulLaid) {
        ASSERT_TRUE(miner->walkOutThrough("mine1")) << failed("no way down the hatch").message();
        ASSERT_TRUE(miner->settle());
        ASSERT_EQ(oresLyingInTheHaul(), haulLaid) << failed(haulLaid ? "no haul" : "a haul to farm").message();
        const std::uint32_t carried = world().progress.inventory.totalValue();
        ASSERT_TRUE(goToTheExitTo("shalebury")) << failed("no way up past the haul").message();
        ASSERT_EQ(world().progress.inventory.totalValue(), carried + (haulLaid ? HaulValue : 0u))
            << failed("the haul was not taken").message();
    };

    stage = "no haul beside the pack in the shaft";
    wayDownAndUp(0);

    stage = "the pack fetched";
    fetchThePackFromTheShaft();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sell());
    report("the pack sold");
    ASSERT_GE(world().progress.cash, ladderPrice);

    stage = "no haul for a miner who can pay a ladder";
    wayDownAndUp(0);
    std::printf("A claim whose pack lay in the mine: %s\n", statistics->summary().c_str());
}

} // namespace
} // namespace zor
