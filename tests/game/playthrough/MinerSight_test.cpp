// The miner sees what the game draws in the view, a reaction time late, and acts on nothing
// sooner: a crawler put beside it in the mine's entry room is seen only the reaction time
// after the first step that drew it, where it was drawn then, and struck no sooner; what
// the view does not show or the game does not draw is not seen at all. What lies in the dark
// or under the interface (its status display and inventory bar, and the small map, the
// talk box and the banners while they show) the miner's memory (MinerMemory.h) does not take
// in either. The quest's marker it sees as the small map shows it, while it shows.

#include "game/presentation/CellLight.h"
#include "game/presentation/MapWindow.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/ExitObject.h"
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
#include "tests/support/game/ScreenPlayer.h"
#include "tests/support/game/ScriptedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
        options.actingScreens = true;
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
    // The cells around the point counted as seen, so that it is lit.
    void lightAround(const fpVector2& at) {
        PersistentTileMap& cells = *harness->world().level->tileMap;
        const iVector2 middle(std::int32_t(at.x / TileSize), std::int32_t(at.y / TileSize));
        for (std::int32_t row = middle.y - 1; row <= middle.y + 1; ++row)
            for (std::int32_t column = middle.x - 1; column <= middle.x + 1; ++column)
                if (column >= 0 && row >= 0 && column < cells.width() && row < cells.height())
                    *cells.cell(column, row) |= TileBits::Seen;
    }
    // A crawler held in the lit cells under the middle of the piece of the interface, which
    // covers all of it.
    ActorObject* crawlerHeldUnder(const fpRect& piece) {
        ActorObject* crawler = crawlerHeldAt({piece.x + piece.w / 2.0f, piece.y + piece.h / 2.0f});
        lightAround(crawler->center());
        const fpRect view = harness->world().camera.visibleRect;
        const Screen::Viewport& screen = Screen::viewports().front();
        const fpRect box = crawler->physicalObject.getBounds();
        EXPECT_LE(box.w * screen.virtualWidth / view.w, piece.w) << "the crawler is wider than the piece";
        EXPECT_LE(box.h * screen.virtualHeight / view.h, piece.h) << "the crawler is higher than the piece";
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
    // Lit, so that only the plate hides it.
    lightAround(underThePlate->center());
    holdCrawlers();
    harness->runSteps(2 * ReactionSteps);
    const fpRect box = underThePlate->physicalObject.getBounds();
    ASSERT_LE(box.w * screen.virtualWidth / view.w, plate->w) << "the crawler is wider than the plate";
    EXPECT_EQ(sight->view().find(underThePlate->id()), nullptr) << "seen under the inventory bar";
    EXPECT_NE(sight->view().find(inTheOpen->id()), nullptr) << "not seen in the open";
    EXPECT_FALSE(remembered(underThePlate->id())) << "remembered under the inventory bar";
    EXPECT_TRUE(remembered(inTheOpen->id())) << "not remembered in the open";
}

// What the interface draws over the play only at times hides what lies under it while it
// shows, and only then: a crawler held in lit cells under the small map (until the map
// steps aside in the sentinel's vault), under the talk box (while a talk is open) and under
// a banner (while it stands), seen and remembered once the piece has gone.
TEST_F(SeenLate, WhatThePanelsOverThePlayCoverIsHiddenWhileTheyShow) {
    const Screen::Viewport& screen = Screen::viewports().front();
    const fpVector2 viewport(screen.virtualWidth, screen.virtualHeight);
    const auto largest = [](const std::vector<fpRect>& pieces) {
        return *std::max_element(pieces.begin(), pieces.end(),
                                 [](const fpRect& a, const fpRect& b) { return a.w * a.h < b.w * b.h; });
    };
    ActorObject* sentinel = harness->world().spawnActorFacingRight("vault_sentinel", {100.0f, 2600.0f});
    ASSERT_NE(sentinel, nullptr);
    const std::int32_t sentinelId = sentinel->id();
    const struct {
        const char* panel;
        fpRect piece;
        std::function<void()> show;
        std::function<bool()> gone;
    } cases[] = {
        {"the small map", test::smallMapArea(viewport), [] {},
         [&] {
             // In the sentinel's vault it steps aside.
             harness->world().bossId = sentinelId;
             return true;
         }},
        {"the talk box", largest(test::talkBoxCover(viewport)),
         [&] { harness->userInterface().startConversation("isolde_trade"); },
         [&] {
             miner->tap("menu_skip");
             return harness->runUntil([&] { return !harness->userInterface().conversationOpen(); }, 2.0f);
         }},
        {"a banner", largest(test::bannerCover("banner_quest", viewport)),
         [&] { harness->userInterface().showBanner("banner_quest", "", "", 2.0f); },
         [&] {
             // Its intro, its time and its outro.
             harness->runSteps(5 * 60);
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        c.show();
        ActorObject* under = crawlerHeldUnder(c.piece);
        holdCrawlers();
        harness->runSteps(2 * ReactionSteps);
        EXPECT_EQ(sight->view().find(under->id()), nullptr) << "seen under it";
        EXPECT_FALSE(remembered(under->id())) << "remembered under it";
        ASSERT_TRUE(c.gone());
        harness->runSteps(2 * ReactionSteps);
        EXPECT_NE(sight->view().find(under->id()), nullptr) << "not seen once it has gone";
        EXPECT_TRUE(remembered(under->id())) << "not remembered once it has gone";
        held.clear();
        harness->world().removeEntity(under);
        harness->world().bossId = 0;
        harness->runSteps(60);
    }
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
// edge points from; a reaction time after it shows, and as closely as the map draws it (a
// pixel of the map, a viewport unit, stands for some twenty pixels of the world). At the
// arrival (column 18, row 2) of the mine, 40 cells wide and 69 high, the window is columns
// 3 to 34 and rows 0 to 45.
class TheQuestsMarker : public SeenLate {
protected:
    void SetUp() override {
        SeenLate::SetUp();
        ASSERT_EQ(miner->cell(), iVector2(18, 2));
        harness->simulator().startQuest(questIndexByName("q_first_haul"));  // marks nothing in the mine
        harness->runSteps(ReactionSteps);
        ASSERT_FALSE(sight->view().marker.shown);
        const Screen::Viewport& screen = Screen::viewports().front();
        const fpRect drawn = presentation::mapWindowDrawn(test::smallMapArea({screen.virtualWidth, screen.virtualHeight}));
        worldPixelsPerMapPixel = presentation::MapWindowCells[0] * TileSize / drawn.w;
    }
    // The marker put at the place, as the sight sees it a reaction time after it is drawn.
    MinerSight::MapMarker seenAt(const fpVector2& place) {
        Destination* marker = harness->world().spawnDestination(place);
        marker->remainingTime = 1.0e6f;
        // First drawn by the next step, seen the reaction time after it.
        harness->runSteps(ReactionSteps);
        EXPECT_FALSE(sight->view().marker.shown) << "seen before a reaction time passed";
        harness->runSteps(1);
        const MinerSight::MapMarker seen = sight->view().marker;
        harness->world().removeEntity(marker);
        harness->runSteps(ReactionSteps + 1);
        return seen;
    }

    float worldPixelsPerMapPixel = 0.0f;
};

TEST_F(TheQuestsMarker, IsSeenWhereTheSmallMapShowsIt) {
    ASSERT_GT(worldPixelsPerMapPixel, 15.0f);
    const float halfAMapPixel = worldPixelsPerMapPixel / 2.0f + 0.01f;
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
        SCOPED_TRACE(testing::Message() << c.place.x << "," << c.place.y);
        const MinerSight::MapMarker seen = seenAt(c.place);
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.arrow, c.arrow);
        EXPECT_NEAR(seen.place.x, c.seen.x, halfAMapPixel);
        EXPECT_NEAR(seen.place.y, c.seen.y, halfAMapPixel);
    }
}

// Places closer together than a pixel of the map are seen as one: eleven places two world
// pixels apart, twenty across, fall on two pixels of the map at the most.
TEST_F(TheQuestsMarker, IsSeenNoCloserThanTheMapDrawsIt) {
    ASSERT_GT(worldPixelsPerMapPixel, 20.0f);
    std::set<std::pair<float, float>> seenPlaces;
    for (int step = 0; step <= 10; ++step) {
        const fpVector2 place(400.0f + 2.0f * float(step), 1000.0f + 2.0f * float(step));
        const MinerSight::MapMarker seen = seenAt(place);
        ASSERT_TRUE(seen.shown);
        ASSERT_FALSE(seen.arrow);
        seenPlaces.insert({seen.place.x, seen.place.y});
    }
    // A pixel across and one down, their corner's three at the most.
    EXPECT_LE(seenPlaces.size(), 3u);
}

// While the small map has stepped aside (in the sentinel's vault) neither the marker nor
// its arrow shows; it shows again once the map is back.
TEST_F(TheQuestsMarker, IsNotSeenWhileTheSmallMapHasSteppedAside) {
    ActorObject* sentinel = harness->world().spawnActorFacingRight("vault_sentinel", {100.0f, 2600.0f});
    ASSERT_NE(sentinel, nullptr);
    for (const fpVector2& place : {fpVector2(400.0f, 1000.0f), fpVector2(1500.0f, 2700.0f)}) {
        SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
        Destination* marker = harness->world().spawnDestination(place);
        marker->remainingTime = 1.0e6f;
        harness->world().bossId = sentinel->id();
        harness->runSteps(2 * ReactionSteps);
        EXPECT_FALSE(sight->view().marker.shown) << "seen while the map stood aside";
        harness->world().bossId = 0;
        harness->runSteps(std::int32_t(InventoryMapUI::MapReturnSeconds / GameHarness::StepLength) + ReactionSteps + 2);
        EXPECT_TRUE(sight->view().marker.shown) << "not seen once the map was back";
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

// The miner walks onto the hatch and goes down, whatever its reaction: from a short way off,
// it let go of the key by the walk's pace and took the body the view then showed, still
// moving, as carried a second on, and walked back and forth past the hatch (seed 2032 of the
// whole-game scenario at a second's reaction, held in the town for good). A townsperson
// standing by the hatch is what E reaches there, as its caps say: the miner takes the hatch
// by its own Down, and talks to no one; pressing E, it opened Brannoc's talk again and again.
TEST(SeenInTheTown, TheMinerWalksOntoTheHatchAndGoesDown) {
    const struct {
        const char* what;
        float reaction;
        bool brannocOnTheHatch;
        float startOffTheHatch;  // from its middle; 0 where the town puts the miner
    } cases[] = {
        {"Brannoc on the hatch", ReactionSeconds, true, 0.0f},
        {"Brannoc on the hatch, seen a second late", 1.0f, true, 0.0f},
        {"a short way off, seen a second late", 1.0f, false, -140.0f},
        {"a short way off the other side, seen a second and a half late", 1.5f, false, 150.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        initFileSystem("BundlePC");
        HarnessOptions options = test::sampleLevelOptions(3, "shalebury");
        options.drawnFrames = true;
        options.actingScreens = true;
        GameHarness harness(options);
        MinerSight sight(harness, c.reaction);
        MinerMemory memory(harness, c.reaction, {});
        ScriptedMiner miner(harness);
        miner.seeWith(&sight);
        miner.rememberWith(&memory);
        const ExitObject* hatch = nullptr;
        for (const auto& [id, exit] : harness.world().exits())
            if (exit->link->targetLevel == "mine1") hatch = exit;
        ASSERT_NE(hatch, nullptr);
        ActorObject* brannoc = nullptr;
        for (const auto& [id, actor] : harness.world().actors())
            if (actor->definition().name == "brannoc") brannoc = actor;
        ASSERT_NE(brannoc, nullptr);
        // Held on the hatch, wherever he would stroll.
        const fpVector2 onTheHatch(hatch->getPosition().x, brannoc->getPosition().y);
        harness.observeSteps([&] {
            if (c.brannocOnTheHatch) {
                brannoc->setPosition(onTheHatch);
                brannoc->physicalObject.velocity = {};
            }
            sight.look();
            memory.look();
        });
        if (c.startOffTheHatch != 0.0f) {
            ActorObject& player = *harness.world().player();
            player.setPosition({hatch->getPosition().x + c.startOffTheHatch, player.getPosition().y});
        }
        ASSERT_TRUE(miner.settle(5.0f));
        // Crake's call as the newcomer first steps onto the hatch is read through, as on every
        // claim's first way down.
        const auto talks = [&] { return harness.recordings().callsStartingWith("UserInterface.startConversation"); };
        if (!miner.walkOutThrough("mine1") && talks().size() == 1u &&
            talks().back() == "UserInterface.startConversation crake_ladders") {
            ASSERT_TRUE(test::ScreenPlayer(harness).readThrough());
            ASSERT_TRUE(miner.settle());
            miner.walkOutThrough("mine1");
        }
        EXPECT_EQ(harness.world().level->name, "mine1") << "stands at x " << miner.player().getPosition().x
                                                        << ", the hatch's middle at " << hatch->getPosition().x;
        EXPECT_LE(talks().size(), 1u) << "a talk instead of the way down: " << talks().back();
        harness.observeSteps(nullptr);
    }
}

} // namespace
} // namespace zor
