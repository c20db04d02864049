// The miner sees what the game draws in the view, a reaction time late, and acts on nothing
// sooner: a crawler put beside it in the mine's entry room is seen only the reaction time
// after the first step that drew it, where it was drawn then, and struck no sooner; what
// the view does not show or the game does not draw is not seen at all.

#include "game/script/PlayContext.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "Framework/core/io/Files.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/MinerSight.h"
#include "tests/support/game/ScriptedMiner.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;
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
        HarnessOptions options(3, "mine1");
        options.sampleData = true;
        options.playContext = &playContext;
        harness = std::make_unique<GameHarness>(options);
        sight = std::make_unique<MinerSight>(*harness, ReactionSeconds);
        harness->observeSteps([this] { sight->look(); });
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

    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<MinerSight> sight;
    std::unique_ptr<ScriptedMiner> miner;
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
