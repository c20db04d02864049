// The miner sees what the game draws in the view, a reaction time late, and acts on nothing
// sooner: a crawler put beside it in the mine's entry room is seen only the reaction time
// after the first step that drew it, where it was drawn then, and struck no sooner; what
// the view does not show or the game does not draw is not seen at all. What lies in the dark
// or under the interface the miner's memory (MinerMemory.h) does not take in either. The
// quest's marker it sees as the small map shows it.

#include "game/presentation/CellLight.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Destination.h"
#include "game/definitions/QuestDefinition.h"
#include "game/simulation/Simulator.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/InterfaceCover.h"
#include "tests/support/game/MinerMemory.h"
#include "tests/support/game/MinerSight.h"
#include "tests/support/game/ScriptedMiner.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <optional>
#include <utility>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;
using test::MinerMemory;
using test::MinerSight;
using test::ScriptedMiner;

constexpr float ReactionSeconds = 0.25f;
constexpr std::int32_t ReactionSteps = 15;
// Where the crawler is put: beside the miner, and a view's width and more away.
constexpr float Beside = 40.0f;
constexpr float OutOfView = 900.0f;

class SeenLate : public ::testing::Test {
protected:
    void SetUp() override {
        initFileSystem("BundlePC");
        HarnessOptions options = test::sampleLevelOptions(3, "mine1");
        options.drawnFrames = true;
        harness = std::make_unique<GameHarness>(options);
        sight = std::make_unique<MinerSight>(*harness, ReactionSeconds);
        // Each crawler remembered by its place.
        memory = std::make_unique<MinerMemory>(*harness, ReactionSeconds, std::set<std::string>{"mire_crawler"});
        harness->observeSteps([this] { look(); });
        miner = std::make_unique<ScriptedMiner>(*harness);
        miner->seeWith(sight.get());
        ASSERT_TRUE(miner->settle(5.0f));
        harness->runSteps(ReactionSteps);
    }
    void TearDown() override { harness->observeSteps(nullptr); }

    ActorObject& crawlerBeside(float apart) {
        return *harness->world().spawnActor("mire_crawler", miner->player().getPosition() + fpVector2(apart, -4.0f),
                                            {-1.0f, 0.0f});
    }

    // A crawler held where it is put (as the sight takes in each step), its box's middle at
    // the point of the view, given in the viewport's units; null when that is out of the view.
    ActorObject* crawlerHeldAt(const fpVector2& onScreen) {
        const fpRect view = harness->world().camera.visibleRect;
        const Screen::Viewport& screen = Screen::viewports().front();
        const fpVector2 middle(view.x + onScreen.x * view.w / screen.virtualWidth,
                               view.y + onScreen.y * view.h / screen.virtualHeight);
        ActorObject* crawler = harness->world().spawnActor("mire_crawler", middle, {-1.0f, 0.0f});
        const fpRect box = crawler->physicalObject.getBounds();
        const fpVector2 place = crawler->getPosition() + (middle - fpVector2(box.x + box.w / 2.0f, box.y + box.h / 2.0f));
        held.push_back({crawler, place});
        return crawler;
    }
    void holdCrawlers() {
        harness->observeSteps([this] {
            for (auto& [crawler, place] : held) {
                crawler->setPosition(place);
                crawler->physicalObject.velocity = {};
            }
            look();
        });
    }
    void look() {
        sight->look();
        memory->look();
    }
    bool remembered(std::int32_t id) const {
        const std::vector<const MinerMemory::Sighting*> crawlers = memory->standing("mire_crawler");
        return std::any_of(crawlers.begin(), crawlers.end(), [id](const MinerMemory::Sighting* seen) { return seen->id == id; });
    }

    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<MinerSight> sight;
    std::unique_ptr<MinerMemory> memory;
    std::unique_ptr<ScriptedMiner> miner;
    std::vector<std::pair<ActorObject*, fpVector2>> held;
};

TEST_F(SeenLate, AThingIsSeenTheReactionTimeAfterTheStepThatDrewItWhereThatStepDrewIt) {
    ASSERT_EQ(sight->reactionSteps(), ReactionSteps);
    const std::int32_t id = crawlerBeside(Beside).id();
    harness->runSteps(1);
    const fpVector2 drawn = harness->world().findGameObject(id)->getPosition();
    for (std::int32_t step = 0; step < ReactionSteps; ++step) {
        EXPECT_EQ(sight->view().find(id), nullptr) << "seen " << step << " steps after it was drawn";
        harness->runSteps(1);
    }
    const MinerSight::Thing* seen = sight->view().find(id);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->position, drawn);
    EXPECT_EQ(*seen->name, "mire_crawler");
    EXPECT_TRUE(seen->alive);
}

// Motion is what two frames drew: none on first sight, then the move from the frame before,
// whatever the body's own velocity says (it is not drawn).
TEST_F(SeenLate, AThingsMotionIsTheMoveBetweenTwoFramesAndNoneOnFirstSight) {
    ActorObject& crawler = crawlerBeside(Beside);
    crawler.physicalObject.velocity = {-120.0f, 0.0f};
    const std::int32_t id = crawler.id();
    std::optional<MinerSight::Thing> before;
    std::int32_t beforeStep = -1;
    int moving = 0;
    for (std::int32_t step = 0; step < 4 * ReactionSteps; ++step) {
        harness->runSteps(1);
        const MinerSight::Scene& scene = sight->view();
        const MinerSight::Thing* seen = scene.find(id);
        if (!seen) continue;
        if (!before) {
            EXPECT_EQ(seen->velocity, fpVector2()) << "moving on first sight";
        } else {
            ASSERT_EQ(scene.step, beforeStep + 1);
            const fpVector2 move = (seen->position - before->position) * (1.0f / GameHarness::StepLength);
            EXPECT_NEAR(seen->velocity.x, move.x, 1.0e-3f) << "at step " << scene.step;
            EXPECT_NEAR(seen->velocity.y, move.y, 1.0e-3f) << "at step " << scene.step;
            moving += seen->velocity != fpVector2();
        }
        before = *seen;
        beforeStep = scene.step;
    }
    EXPECT_GT(moving, 0) << "the crawler never moved";
}

TEST_F(SeenLate, WhatTheViewDoesNotShowOrTheGameDoesNotDrawIsNotSeen) {
    const std::int32_t far = crawlerBeside(OutOfView).id();
    ActorObject& hidden = crawlerBeside(Beside);
    hidden.visible = false;
    harness->runSteps(2 * ReactionSteps);
    EXPECT_EQ(sight->view().find(far), nullptr);
    EXPECT_EQ(sight->view().find(hidden.id()), nullptr);
    EXPECT_NE(sight->view().find(miner->player().id()), nullptr) << "the miner itself is in the view";
}

// What the interface covers is neither seen nor remembered: a crawler held under the
// inventory bar's plate, beside one held in the open. The pieces are the layouts' own, as
// the screens lay them out (the status display's pieces are each smaller than a crawler).
TEST_F(SeenLate, WhatTheInterfaceCoversIsNeitherSeenNorRemembered) {
    const Screen::Viewport& screen = Screen::viewports().front();
    const std::vector<fpRect>& covered = test::interfaceCover({screen.virtualWidth, screen.virtualHeight});
    ASSERT_FALSE(covered.empty());
    const fpRect* plate = nullptr;
    for (const fpRect& piece : covered)
        if (piece.y >= screen.virtualHeight / 2.0f) plate = &piece;
    ASSERT_NE(plate, nullptr);
    ActorObject* underThePlate = crawlerHeldAt({plate->x + plate->w / 2.0f, plate->y + plate->h / 2.0f});
    const fpRect view = harness->world().camera.visibleRect;
    const fpVector2 here = miner->player().center();
    ActorObject* inTheOpen = crawlerHeldAt({(here.x + Beside - view.x) * screen.virtualWidth / view.w,
                                            (here.y - view.y) * screen.virtualHeight / view.h});
    // The cells there counted as seen, so that they are lit and only the plate hides it.
    PersistentTileMap& cells = *harness->world().level->tileMap;
    const fpVector2 under = underThePlate->center();
    for (std::int32_t row = std::int32_t(under.y / TileSize) - 1; row <= std::int32_t(under.y / TileSize) + 1; ++row)
        for (std::int32_t column = std::int32_t(under.x / TileSize) - 1; column <= std::int32_t(under.x / TileSize) + 1;
             ++column)
            if (column >= 0 && row >= 0 && column < cells.width() && row < cells.height())
                *cells.cell(column, row) |= TileBits::Seen;
    holdCrawlers();
    harness->runSteps(2 * ReactionSteps);
    const fpRect box = underThePlate->physicalObject.getBounds();
    ASSERT_LE(box.w * screen.virtualWidth / view.w, plate->w) << "the crawler is wider than the plate";
    EXPECT_EQ(sight->view().find(underThePlate->id()), nullptr) << "seen under the inventory bar";
    EXPECT_NE(sight->view().find(inTheOpen->id()), nullptr) << "not seen in the open";
    EXPECT_FALSE(remembered(underThePlate->id())) << "remembered under the inventory bar";
    EXPECT_TRUE(remembered(inTheOpen->id())) << "not remembered in the open";
}

// What lies in the dark is neither seen nor remembered: a crawler held where the cells'
// light draws nothing (the rule the light map is drawn by) beside one in the lit entry room.
TEST_F(SeenLate, WhatLiesInTheDarkIsNeitherSeenNorRemembered) {
    const Screen::Viewport& screen = Screen::viewports().front();
    const fpRect view = harness->world().camera.visibleRect;
    const fpVector2 range = SettingsHandler::instance().getVector2("Visualizer.TileLight");
    const fpVector2 here = miner->player().center();
    // The most light within the reach of the point (five points across).
    const auto lightAround = [&](const fpVector2& middle, float reach) {
        float most = 0.0f;
        for (int row = -2; row <= 2; ++row)
            for (int column = -2; column <= 2; ++column)
                most = std::max(most, presentation::cellLightAt(harness->world(), range,
                                                                middle + fpVector2(float(column), float(row)) * (reach / 2.0f)));
        return most;
    };
    EXPECT_GT(presentation::cellLightAt(harness->world(), range, here), 0.9f) << "the miner stands in its lamp's light";
    // The darkest place of the view's middle half, away from the miner.
    std::optional<fpVector2> dark;
    for (float y = view.y + view.h / 4.0f; y < view.y + 3.0f * view.h / 4.0f && !dark; y += 10.0f)
        for (float x = view.x + view.w / 4.0f; x < view.x + 3.0f * view.w / 4.0f && !dark; x += 10.0f)
            if (lightAround({x, y}, 30.0f) == 0.0f) dark = fpVector2(x, y);
    ASSERT_TRUE(dark) << "no dark place in the view";
    ActorObject* inTheDark =
        crawlerHeldAt({(dark->x - view.x) * screen.virtualWidth / view.w, (dark->y - view.y) * screen.virtualHeight / view.h});
    ActorObject* inTheLight = crawlerHeldAt({(here.x + Beside - view.x) * screen.virtualWidth / view.w,
                                             (here.y - view.y) * screen.virtualHeight / view.h});
    holdCrawlers();
    harness->runSteps(2 * ReactionSteps);
    EXPECT_EQ(sight->view().find(inTheDark->id()), nullptr) << "seen in the dark at " << dark->x << "," << dark->y;
    EXPECT_NE(sight->view().find(inTheLight->id()), nullptr) << "not seen in the light";
    EXPECT_FALSE(remembered(inTheDark->id())) << "remembered in the dark";
    EXPECT_TRUE(remembered(inTheLight->id())) << "not remembered in the light";
}

// Where the miner judges its body stands by now, from the late view and the motion it shows,
// a wall stops: running at the entry room's wall, it never judges itself inside it, and it
// judges itself at the wall once the view shows it there.
TEST_F(SeenLate, TheMinerJudgesItselfNoFurtherThanTheWallItRunsAt) {
    const iVector2 from = miner->cell();
    std::int32_t column = from.x + 1;
    while (!miner->solid({column, from.y})) ++column;
    const float wall = float(column) * TileSize;
    ASSERT_GT(wall - miner->player().center().x, 2.0f * TileSize) << "too near the wall for a run-up";
    const float halfWidth = miner->self().box.w / 2.0f;
    bool judgedAhead = false;
    miner->press("move_right");
    for (int step = 0; step < 12 * ReactionSteps; ++step) {
        harness->runSteps(1);
        const float judged = miner->judgedX();
        ASSERT_LE(judged + halfWidth, wall + 0.01f) << "judged inside the wall at step " << step;
        judgedAhead = judgedAhead || judged > miner->self().box.x + halfWidth + 1.0f;
    }
    miner->release("move_right");
    EXPECT_TRUE(judgedAhead) << "never judged ahead of where the view showed it";
    EXPECT_NEAR(miner->judgedX() + halfWidth, wall, 0.01f) << "not at the wall";
}

// A walk shorter than the way the body covers while the view is late is let go of by the
// walk's pace: the view still shows the body standing when it reaches its goal, and a miner
// that waited for the view to show it there would walk on over the next edge. So is a step
// into the cell beside: seeing a second late, a miner that held the key until the view
// showed him there walked on nearly three cells, into the hole beyond.
TEST_F(SeenLate, AShortWalkAtASlowReactionStopsAtItsGoal) {
    const float start = miner->player().center().x;
    const iVector2 from = miner->cell();
    std::int32_t column = from.x + 1;
    while (!miner->solid({column, from.y})) ++column;
    const float walk = 1.5f * TileSize;
    ASSERT_GT(float(column) * TileSize - start, walk + TileSize) << "too near the wall for the walk";
    for (const float reaction : {0.25f, 0.5f, 0.75f, 1.0f, 1.5f}) {
        MinerSight slow(*harness, reaction);
        float furthest = start;
        harness->observeSteps([&] {
            slow.look();
            furthest = std::max(furthest, miner->player().center().x);
        });
        miner->seeWith(&slow);
        ASSERT_TRUE(miner->settle(3.0f)) << reaction << " s";
        ASSERT_TRUE(miner->moveTo(start + walk)) << reaction << " s";
        EXPECT_LE(furthest, start + walk + 12.0f) << "walked past the goal at a reaction of " << reaction << " s";
        EXPECT_NEAR(miner->player().center().x, start + walk, 12.0f) << reaction << " s";
        ASSERT_TRUE(miner->moveTo(start)) << reaction << " s";
        ASSERT_TRUE(miner->settle(3.0f)) << reaction << " s";
        furthest = start;
        ASSERT_TRUE(miner->goTo({{from.x + 1, from.y}})) << reaction << " s";
        EXPECT_LE(furthest, (float(from.x) + 1.5f) * TileSize + 12.0f) << "stepped past the cell at " << reaction << " s";
        ASSERT_TRUE(miner->moveTo(start)) << reaction << " s";
        harness->observeSteps([this] { look(); });
        miner->seeWith(sight.get());
        ASSERT_TRUE(miner->settle(3.0f));
    }
}

// The quest's marker is seen as the small map shows it: where it stands while that lies in
// the map's window of the level around the miner, else only where the arrow on the window's
// edge points from; a reaction time after it shows. At the arrival (column 18, row 2) of
// the mine, 40 cells wide and 69 high, the window is columns 3 to 34 and rows 0 to 45.
TEST_F(SeenLate, TheQuestsMarkerIsSeenWhereTheSmallMapShowsIt) {
    ASSERT_EQ(miner->cell(), iVector2(18, 2));
    harness->simulator().startQuest(questIndexByName("q_first_haul"));  // marks nothing in the mine
    harness->runSteps(ReactionSteps);
    EXPECT_FALSE(sight->view().marker.shown);
    const struct {
        fpVector2 place;
        bool arrow;
        fpVector2 seen;
    } cases[] = {
        {{400.0f, 1000.0f}, false, {400.0f, 1000.0f}},
        // From the window's middle (740, 900) toward it, out by its bottom edge.
        {{1500.0f, 2700.0f}, true, {1120.0f, 1800.0f}},
        // Out by its left edge.
        {{20.0f, 900.0f}, true, {120.0f, 900.0f}},
    };
    for (const auto& c : cases) {
        Destination* marker = harness->world().spawnDestination(c.place);
        marker->remainingTime = 1.0e6f;
        // First drawn by the next step, seen the reaction time after it.
        harness->runSteps(ReactionSteps);
        EXPECT_FALSE(sight->view().marker.shown) << "seen before a reaction time passed";
        harness->runSteps(1);
        const MinerSight::MapMarker& seen = sight->view().marker;
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.arrow, c.arrow) << c.place.x << "," << c.place.y;
        EXPECT_NEAR(seen.place.x, c.seen.x, 0.5f) << c.place.x << "," << c.place.y;
        EXPECT_NEAR(seen.place.y, c.seen.y, 0.5f) << c.place.x << "," << c.place.y;
        harness->world().removeEntity(marker);
        harness->runSteps(ReactionSteps + 1);
    }
}

TEST_F(SeenLate, TheMinerStrikesAtACrawlerNoSoonerThanItSeesIt) {
    const std::int32_t id = crawlerBeside(Beside).id();
    const std::int32_t put = harness->steps();
    // Asked every step to strike, it swings only once the crawler is seen.
    std::int32_t firstSwing = -1;
    for (int step = 0; step < 2 * ReactionSteps && firstSwing < 0; ++step) {
        const std::int32_t before = harness->steps();
        miner->strike(id, 0.5f);
        if (harness->steps() > before) firstSwing = before;
        else harness->runSteps(1);
    }
    ASSERT_GE(firstSwing, 0) << "never struck";
    EXPECT_GE(firstSwing - put, ReactionSteps + 1);
}

} // namespace
} // namespace zor
