// The quest tracker: goals, hold time, skipping met quests, stepping back, banners, talks,
// markers on NPCs, shapes, resources and exits, and quest indices outside the list.

#include "tests/game/simulation/quest/QuestFixture.h"

#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/rules/ExperienceLevels.h"
#include "game/world/entity/ShapeObject.h"

#include <functional>

namespace zor::test {
namespace {

using Goal = QuestGoalType;

TEST_F(QuestTest, GoalsAreMetByMoneyPackLevelAndUpgrade) {
    // The tracked list is only there so a tracker exists; isGoalMet is handed each case's quest
    // directly.
    QuestTracker& quests = track({questOf(Goal::Scripted)});
    world.progress.inventory.slots = {{"ore", 15}};  // worth 60
    world.progress.items.counts = {{"drill_1", 1}, {"lamp", 0}};
    struct Case {
        QuestDefinition quest;
        std::int32_t cash;
        bool met;
    };
    // BackpackValue counts cash with the pack: 40 plus the ore's 60 makes 100 and meets 100, while
    // 39 gives 99 and fails. ReachLevel compares with the current level's name case by case, so
    // "Town" fails in "town". HaveUpgrade needs a count above zero: drill_1 has 1, lamp has 0, and
    // pickaxe_1 has no entry.
    const Case cases[] = {
        {questOf(Goal::HaveGold, "", 100), 100, true},
        {questOf(Goal::HaveGold, "", 100), 99, false},
        {questOf(Goal::BackpackValue, "", 100), 40, true},
        {questOf(Goal::BackpackValue, "", 100), 39, false},
        {questOf(Goal::ReachLevel, "town"), 0, true},
        {questOf(Goal::ReachLevel, "Town"), 0, false},
        {questOf(Goal::HaveUpgrade, "drill_1"), 0, true},
        {questOf(Goal::HaveUpgrade, "lamp"), 0, false},
        {questOf(Goal::HaveUpgrade, "pickaxe_1"), 0, false},
        // Scripts and talks end these; the goal test never does.
        {questOf(Goal::Scripted, "", 0), 100000, false},
        {questOf(Goal::TalkTo, "quest_smith"), 100000, false},
        {questOf(Goal::TalkTo, ""), 100000, false},
        {questOf(Goal::Unknown, "town", 0), 100000, false},
    };
    for (const Case& c : cases) {
        world.progress.cash = c.cash;
        EXPECT_EQ(quests.isGoalMet(c.quest), c.met)
            << "type " << std::int32_t(c.quest.goalType) << " '" << c.quest.goalValue << "' " << c.quest.goalAmount
            << " at cash " << c.cash;
    }
}

TEST_F(QuestTest, AGoalAdvancesAfterBeingMetForItsTimeWithoutABreak) {
    // A three-second hold, checked in half-second steps.
    track({questOf(Goal::HaveGold, "", 100, 3.0f), questOf(Goal::Scripted)});
    world.progress.cash = 100;
    // Five steps give 2.5 s, half a second short.
    for (int i = 0; i < 5; ++i) step(0.5f);
    EXPECT_EQ(questIndex(), 0) << "2.5 s met";
    world.progress.cash = 99;
    step(0.5f);
    world.progress.cash = 100;
    for (int i = 0; i < 5; ++i) step(0.5f);
    EXPECT_EQ(questIndex(), 0) << "the unmet step restarted the count";
    // After the reset, five steps gave 2.5 s; this sixth one makes 3.0 s and the goal advances.
    step(0.5f);
    EXPECT_EQ(questIndex(), 1);
}

TEST_F(QuestTest, AdvancingSkipsEveryQuestAlreadyMetAndStopsAtTheLast) {
    QuestTracker& quests = track({questOf(Goal::HaveGold, "", 10), questOf(Goal::HaveUpgrade, "drill_1"),
                                  questOf(Goal::HaveGold, "", 50, 100.0f), questOf(Goal::Scripted),
                                  questOf(Goal::HaveGold, "", 10)});
    world.progress.cash = 100;
    world.progress.items.counts["drill_1"] = 1;
    // Quest 0 (10 gold) and quest 1 (drill) are met; quest 2's 50 gold is met but its 100 s hold
    // is not. Quest 3 is Scripted, which the goal test never meets, so the line stops there.
    step();
    EXPECT_EQ(questIndex(), 3) << "past the upgrade and the held gold, which is met although its time is not";
    // advanceQuest moves past the current quest whatever its goal.
    quests.advanceQuest();
    EXPECT_EQ(questIndex(), 4);
    // At the last index there is nothing to advance to. Quest 4 is met with cash 100, yet it
    // stays.
    quests.advanceQuest();
    step();
    EXPECT_EQ(questIndex(), 4) << "the last quest stays, met or not";
}

TEST_F(QuestTest, LosingARequiredEarlierGoalStepsBack) {
    // requiresPrerequisite ties this quest to the goal of the one before it.
    QuestDefinition drill = questOf(Goal::HaveUpgrade, "drill_1");
    drill.requiresPrerequisite = true;
    QuestDefinition free = questOf(Goal::HaveUpgrade, "pickaxe_1");
    track({questOf(Goal::HaveGold, "", 100), drill, free});
    world.progress.cash = 100;
    // 100 gold meets quest 0, so the line moves to the drill quest.
    step();
    EXPECT_EQ(questIndex(), 1);
    world.progress.cash = 60;  // spent at the shop
    step();
    // Quest 0's 100 gold is no longer met at 60, so the tracker falls back to it.
    EXPECT_EQ(questIndex(), 0);
    world.progress.cash = 100;
    step();
    EXPECT_EQ(questIndex(), 1);

    // Without the requirement nothing steps back.
    tracker->setQuest(2);
    // Both earlier goals are lost now, but quest 2 lacks the requirement.
    world.progress.items.counts.clear();
    world.progress.cash = 0;
    step();
    EXPECT_EQ(questIndex(), 2);
}

TEST_F(QuestTest, StepBackAndSetQuestMoveOnAgainWhenTheGoalIsMet) {
    QuestTracker& quests = track({questOf(Goal::Scripted), questOf(Goal::HaveGold, "", 10), questOf(Goal::Scripted)});
    world.progress.cash = 10;
    // setQuest checks the goal it lands on: quest 1's 10 gold is met, so it goes straight on to 2.
    quests.setQuest(1);
    EXPECT_EQ(questIndex(), 2);
    quests.previousQuest();
    EXPECT_EQ(questIndex(), 2) << "back to the met quest and on again";
    world.progress.cash = 0;
    // With cash 0, quest 1 is no longer met, so stepping back to it holds.
    quests.previousQuest();
    EXPECT_EQ(questIndex(), 1);
    quests.previousQuest();
    // The second call is at index 0 already and does not go below it.
    quests.previousQuest();
    EXPECT_EQ(questIndex(), 0);
}

TEST_F(QuestTest, EachNewQuestShowsItsBannerOnce) {
    // Banner strings read "banner_quest", then the quest's descriptionStringId, an empty item text
    // in quotes and two seconds.
    QuestDefinition first = withMarker(questOf(Goal::Scripted), QuestMarkerKind::Shape, "town", "well");
    first.descriptionStringId = "quest_first";
    QuestDefinition silent = first;
    silent.descriptionStringId = "";
    QuestDefinition last = questOf(Goal::Scripted);
    last.descriptionStringId = "quest_last";
    QuestTracker& quests = track({first, silent, last});
    world.spawnShapeObject(fpRect(0, 0, 10, 10))->name = "well";

    step();
    // The second step shows nothing new: each quest's banner appears only once.
    step();
    EXPECT_EQ(ui.banners, std::vector<std::string>{"banner_quest quest_first '' 2.000000"});
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"show_banner"});
    EXPECT_EQ(world.soundRequests.size(), 0u);
    ASSERT_EQ(markers().size(), 1u);
    const std::int32_t firstMarker = markers().front()->id();

    // No banner and no cue, but a new marker that waits a second before it shows.
    quests.setQuest(1);
    step();
    EXPECT_EQ(ui.banners.size(), 1u);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{});
    // The first marker is still in the list next to the new one; the new one comes last in the
    // destinations' order.
    ASSERT_EQ(world.destinations().size(), 2u);
    const Destination& marker = *world.destinations().rbegin()->second;
    EXPECT_NE(marker.id(), firstMarker);
    EXPECT_FALSE(marker.shown);

    quests.setQuest(2);
    step();
    // Setting the index it already has and stepping again does not repeat the banner.
    quests.setQuest(2);
    step();
    EXPECT_EQ(ui.banners.back(), "banner_quest quest_last '' 2.000000");
    EXPECT_EQ(ui.banners.size(), 2u);
}

// Quests passed in one moment each get their banner, in the order the line took them; those
// the line has already left show as done. A jump (a script's, a step back) starts afresh.
TEST_F(QuestTest, EveryQuestEnteredIsAnnouncedInOrderThosePassedAsDone) {
    std::vector<QuestDefinition> quests;
    // Gold goals of 10, 20, 30 and 1000, then a Scripted quest that never ends by itself.
    for (const float gold : {10.0f, 20.0f, 30.0f, 1000.0f}) quests.push_back(questOf(Goal::HaveGold, "", gold));
    quests.push_back(questOf(Goal::Scripted));
    for (std::size_t i = 0; i < quests.size(); ++i) quests[i].descriptionStringId = "quest_" + std::to_string(i);
    QuestTracker& tracker = track(quests);
    world.progress.cash = 100;
    // With 100 gold, quests 0 to 2 are met in this one step and the line stops at quest 3, whose
    // 1000 is not.
    step();
    const auto banner = [](int quest, bool done) {
        return "banner_quest quest_" + std::to_string(quest) + " '" + (done ? QuestTracker::DoneLine : "") +
               "' 2.000000";
    };
    EXPECT_EQ(ui.banners, (std::vector<std::string>{banner(0, true), banner(1, true), banner(2, true),
                                                    banner(3, false)}))
        << "the quest the play started in is news as well";
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"show_banner"}) << "one cue for them all";

    ui.banners.clear();
    world.progress.cash = 1000;
    // With 1000 gold, the jump to quest 1 runs on through 1, 2 and 3 and stops at the Scripted
    // quest 4.
    tracker.setQuest(1);
    step();
    EXPECT_EQ(ui.banners, (std::vector<std::string>{banner(1, true), banner(2, true), banner(3, true),
                                                    banner(4, false)}))
        << "from where the jump landed, not from before it";
}

// Over a talk or a shop the banner would wait unseen and the cue would come alone: the news
// waits for the screen to close, however many quests pass meanwhile.
TEST_F(QuestTest, NewsWaitsWhileATalkOrAShopIsOpen) {
    // 10 gold, 20 gold held for one second, then a Scripted end.
    std::vector<QuestDefinition> quests = {questOf(Goal::HaveGold, "", 10), questOf(Goal::HaveGold, "", 20, 1.0f),
                                           questOf(Goal::Scripted)};
    for (std::size_t i = 0; i < quests.size(); ++i) quests[i].descriptionStringId = "quest_" + std::to_string(i);
    track(quests);
    // With cash 0, this step only shows quest 0's banner, which is then cleared away so the loop
    // starts from nothing.
    step();
    ui.banners.clear();
    takeSounds();
    // A pointer to member runs the same sequence once with a conversation open and once with a
    // shop open.
    for (bool QuestInterface::*screen : {&QuestInterface::conversation, &QuestInterface::shop}) {
        ui.*screen = true;
        world.progress.cash = 100;
        // Eight quarter-second steps give 2 s, more than quest 1's one-second hold, so the index
        // reaches 2 while the screen is open.
        for (int i = 0; i < 8; ++i) step();
        EXPECT_EQ(questIndex(), 2) << "the line goes on";
        EXPECT_TRUE(ui.banners.empty());
        EXPECT_TRUE(takeSounds().empty());
        ui.*screen = false;
        step();
        EXPECT_EQ(ui.banners.size(), 3u) << "the first reached, the second passed, the third";
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"show_banner"});
        ui.banners.clear();
        // Back to quest 0 with no gold, so the next pass of the loop starts as the first did.
        world.progress.cash = 0;
        tracker->setQuest(0);
        step();
        ui.banners.clear();
        takeSounds();
    }
}

// A money goal is reached out of sight of what the player did then (a sale, a pickup): once
// its banner was seen, the line says it was reached before it names the next quest; as soon
// as the goal is met, or once it has been held its time. Other goals, steps back and jumps
// say nothing of the quest left.
TEST_F(QuestTest, AMoneyGoalReachedSaysSoBeforeTheNextQuest) {
    struct Row {
        const char* name;
        QuestDefinition goal;
        std::function<void()> reach;
        bool said;
    };
    const Row rows[] = {
        {"coin", questOf(Goal::HaveGold, "", 300), [this] { world.progress.cash = 300; }, true},
        {"coin and ore", questOf(Goal::BackpackValue, "", 250),
         [this] { world.progress.inventory.slots = {{"ore", 63}}; }, true},
        {"coin held its time", questOf(Goal::HaveGold, "", 150, 1.0f),
         [this] { world.progress.cash = 150; }, true},
        {"an upgrade", questOf(Goal::HaveUpgrade, "drill_1"),
         [this] { world.progress.items.counts["drill_1"] = 1; }, false},
        {"a jump", questOf(Goal::HaveGold, "", 300),
         [this] {
             world.progress.cash = 300;
             // The jump happens in the same moment as the money is reached, so the quest left is
             // not said to be done.
             tracker->setQuest(1);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row left the index at 1 and the goods in place, so progress starts fresh.
        world.progress = PlayerProgress();
        QuestDefinition next = questOf(Goal::Scripted);
        QuestDefinition goal = row.goal;
        goal.descriptionStringId = "quest_goal";
        next.descriptionStringId = "quest_next";
        track({goal, next});
        step();
        ASSERT_EQ(ui.banners, std::vector<std::string>{"banner_quest quest_goal '' 2.000000"});
        ui.banners.clear();
        takeSounds();
        row.reach();
        step();
        // Up to eight more quarter-second steps, enough for the one-second hold; rows that move at
        // once leave the loop at once.
        for (int i = 0; i < 8 && questIndex() == 0; ++i) step();
        ASSERT_EQ(questIndex(), 1);
        std::vector<std::string> expected = {"banner_quest quest_next '' 2.000000"};
        if (row.said)
            expected.insert(expected.begin(), "banner_quest quest_goal '" + std::string(QuestTracker::DoneLine) + "' 2.000000");
        EXPECT_EQ(ui.banners, expected);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"show_banner"}) << "one cue for both";
        ui.banners.clear();
    }
}

// A goal to buy an upgrade a shop offers only from an experience level asks first for the
// sales, then, once they are made, for the purchase alone: its banner is told again in those
// words while it is current (the first line stood over "$40 of $120" after the sale), and a
// quest entered with the sales made, or passed once the upgrade is owned, uses them at once.
TEST_F(QuestTest, AGoalToBuyAnUpgradeIsToldAgainOnceItsSalesAreMade) {
    // Added once per process. The experience table is only added when none exists yet, so a table
    // loaded earlier is kept.
    static const bool defined = [] {
        addDefinitions(upgradeRegistry(), "quest upgrades", R"(
          <Upgrade><Name>quest_drill</Name><LevelRequired>1</LevelRequired>
            <Tiers><Tier Desc="d" CostGold="120" CostOrbs="0"/></Tiers></Upgrade>)");
        if (!findExperienceTable())
            addDefinitions(experienceRegistry(), "quest levels", "<Levels><Name>AllLevels</Name><Exp>0, 100</Exp></Levels>");
        return true;
    }();
    (void)defined;
    QuestDefinition buy = questOf(Goal::HaveUpgrade, "quest_drill");
    buy.descriptionStringId = "quest_sell_then_buy";
    // offeredStringId is the line used once the sales for the upgrade are made.
    buy.offeredStringId = "quest_buy";
    QuestDefinition next = questOf(Goal::Scripted);
    next.descriptionStringId = "quest_next";
    const auto banner = [](const char* line, bool done) {
        return "banner_quest " + std::string(line) + " '" + (done ? QuestTracker::DoneLine : "") + "' 2.000000";
    };
    // needed is the experience for level 1, the level quest_drill requires.
    const std::int32_t needed = experienceThreshold(*findExperienceTable(), 1);

    track({buy, next});
    step();
    EXPECT_EQ(ui.banners, std::vector<std::string>{banner("quest_sell_then_buy", false)});
    // One point short of level 1: no new banner.
    world.progress.experience = needed - 1;
    step();
    EXPECT_EQ(ui.banners.size(), 1u) << "told again before the sales are made";
    takeSounds();
    world.progress.experience = needed;
    step();
    // The line changes to quest_buy once level 1 is reached. The index stays 0, as the upgrade is
    // not owned yet.
    step();
    EXPECT_EQ(ui.banners, (std::vector<std::string>{banner("quest_sell_then_buy", false), banner("quest_buy", false)}));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"show_banner"});
    EXPECT_EQ(questIndex(), 0);

    ui.banners.clear();
    // progress is not reset, so the experience stays at needed for the quests tracked again.
    world.progress.questIndex = 0;
    track({buy, next});
    step();
    EXPECT_EQ(ui.banners, std::vector<std::string>{banner("quest_buy", false)}) << "entered with the sales made";
    ui.banners.clear();
    // Owning the upgrade meets the goal at once: quest_buy is shown as done, then quest_next.
    world.progress.items.counts["quest_drill"] = 1;
    track({buy, next});
    step();
    EXPECT_EQ(ui.banners, (std::vector<std::string>{banner("quest_buy", true), banner("quest_next", false)}));
}

TEST_F(QuestTest, AMarkerShowsOneSecondAfterTheQuestChange) {
    track({withMarker(questOf(Goal::Scripted), QuestMarkerKind::Shape, "town", "well")});
    ShapeObject& well = *world.spawnShapeObject(fpRect(0, 0, 10, 10));
    well.name = "well";
    well.setPosition({300.0f, 200.0f});
    takeSounds();
    // Three quarter-second steps make 0.75 s, short of the one second before a marker shows; there
    // is no cue either.
    for (int i = 0; i < 3; ++i) {
        step(0.25f);
        ASSERT_EQ(markers().size(), 1u);
        EXPECT_FALSE(markers().front()->shown) << "step " << i;
    }
    EXPECT_EQ(takeSounds(), std::vector<std::string>{});
    // The fourth step reaches 1.0 s, and the marker shows.
    step(0.25f);
    const Destination& marker = *markers().front();
    EXPECT_TRUE(marker.shown);
    EXPECT_FLOAT_EQ(marker.secondTime, 0.3f);
    EXPECT_FLOAT_EQ(marker.value, 0.3f);
    EXPECT_FLOAT_EQ(marker.remainingTime, 0.5f);
    // The shape's rectangle is 10 by 10, so at (300, 200) its middle is (305, 205).
    EXPECT_EQ(marker.getPosition(), fpVector2(305.0f, 205.0f)) << "the middle of the rectangle moved there";
    ASSERT_EQ(world.soundRequests.size(), 1u);
    EXPECT_EQ(world.soundRequests.front().cue, "new_destination");
    EXPECT_EQ(world.soundRequests.front().position, fpVector2(12.0f, 34.0f)) << "at the player";
}

TEST_F(QuestTest, AMarkerFollowsTheFirstVisibleNpcOfItsName) {
    track({withMarker(questOf(Goal::Scripted), QuestMarkerKind::Npc, "town", "crawler")});
    // Hidden, so it is passed over although its name matches and it was spawned first.
    ActorObject* hidden = world.spawnActorFacingRight("crawler", {50.0f, 50.0f});
    hidden->visible = false;
    world.spawnActorFacingRight("keeper", {70.0f, 70.0f});  // another definition
    ActorObject* crawler = world.spawnActorFacingRight("crawler", {100.0f, 100.0f});
    step();
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers().front()->getPosition(), crawler->center());
    // The marker's position follows the actor on the next step.
    crawler->setPosition({400.0f, 120.0f});
    step();
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers().front()->getPosition(), crawler->center());

    // Gone: the marker is no longer refreshed and goes by itself.
    world.removeEntity(crawler);
    world.processRemovals();
    ASSERT_EQ(markers().size(), 1u);
    Destination& marker = *world.destinations().begin()->second;
    // A refresh would change this value; finding it unchanged after the step shows the marker is
    // no longer touched.
    marker.remainingTime = 0.2f;  // as the markers' countdown leaves it
    step();
    EXPECT_FLOAT_EQ(marker.remainingTime, 0.2f);
}

// A marker on a resource stands on the middle of the lump of it nearest the player and keeps
// to it while the player walks, so it does not hop between two lumps as near; it leaves it
// for one four cells nearer, or once it is dug out for the one nearest the player, and with
// none left it goes.
TEST_F(QuestTest, AResourceMarkerKeepsToItsLumpUntilAnotherIsMuchNearerOrItIsDugOut) {
    Level& level = *world.level;
    level.width = 10;
    const auto lump = [&](std::int32_t column, std::int32_t row, const std::string& resource) {
        // The cell stores the registry index plus one.
        level.cellRecords[level.cellIndex(column, row)].resourceIndex = resourceRegistry().indexOf(resource) + 1;
    };
    // The cells are 40 wide: lump (3, 1) has its middle at (140, 60), and lump (8, 1) has its
    // middle at (340, 60), 200 further on, which is five cells.
    lump(1, 0, "ore");  // nearer, but another resource
    lump(3, 1, "gem");
    lump(8, 1, "gem");
    lump(6, 4, "gem");
    track({withMarker(questOf(Goal::Scripted), QuestMarkerKind::Resource, "town", "gem")});
    const auto markedAt = [&]() -> std::optional<fpVector2> {
        step();
        if (markers().empty()) return std::nullopt;
        return markers().back()->getPosition();
    };
    // From the player at (12, 34), (3, 1) is about 130 away; (8, 1) is about 330 away and (6, 4)
    // about 290.
    EXPECT_EQ(markedAt(), fpVector2(140.0f, 60.0f)) << "the middle of the lump nearest the player";
    world.player()->setPosition({250.0f, 60.0f});
    // From (250, 60), (3, 1) is 110 away and (8, 1) is 90 away, only 20 nearer, which is less than
    // four cells (160).
    EXPECT_EQ(markedAt(), fpVector2(140.0f, 60.0f)) << "kept while another is not four cells nearer";
    world.player()->setPosition({400.0f, 60.0f});
    // From (400, 60), (8, 1) is 60 away against 260 for (3, 1): 200 nearer, which is more than
    // 160.
    EXPECT_EQ(markedAt(), fpVector2(340.0f, 60.0f)) << "left for one four cells nearer";

    level.cellRecords.erase(level.cellIndex(8, 1));
    // With (8, 1) gone, (6, 4) at (260, 180) is about 184 from the player, nearer than (3, 1) at
    // 260.
    EXPECT_EQ(markedAt(), fpVector2(260.0f, 180.0f)) << "dug out: on to the lump nearest the player";

    level.cellRecords.erase(level.cellIndex(6, 4));
    level.cellRecords.erase(level.cellIndex(3, 1));
    ASSERT_EQ(markers().size(), 1u);
    Destination& marker = *world.destinations().begin()->second;
    marker.remainingTime = 0.2f;  // as the markers' countdown leaves it
    step();
    EXPECT_FLOAT_EQ(marker.remainingTime, 0.2f) << "no longer refreshed once no lump is left";
}

TEST_F(QuestTest, NoMarkerWithoutATargetInTheMarkerLevel) {
    // In order: the smith is not spawned; there is no such shape; the marker level is the current
    // level; no marker kind; only ore lies here; an unknown resource.
    const std::vector<QuestDefinition> cases = {
        withMarker(questOf(Goal::Scripted), QuestMarkerKind::Npc, "town", "quest_smith"),
        withMarker(questOf(Goal::Scripted), QuestMarkerKind::Shape, "town", "no_such_shape"),
        withMarker(questOf(Goal::Scripted), QuestMarkerKind::Level, "town"),
        withMarker(questOf(Goal::Scripted), QuestMarkerKind::None, ""),
        withMarker(questOf(Goal::Scripted), QuestMarkerKind::Resource, "town", "gem"),
        withMarker(questOf(Goal::Scripted), QuestMarkerKind::Resource, "town", "no_such_resource"),
    };
    // Targets that are present but do not match: an exit, a shape named "well", and ore in cell 3.
    addExit({10.0f, 10.0f}, "mine1");
    world.spawnShapeObject(fpRect(0, 0, 10, 10))->name = "well";
    world.level->width = 10;
    world.level->cellRecords[3].resourceIndex = resourceRegistry().indexOf("ore") + 1;
    for (const QuestDefinition& quest : cases) {
        track({quest});
        step();
        EXPECT_TRUE(markers().empty()) << "kind " << std::int32_t(quest.markerKind);
    }
}

TEST_F(QuestTest, ElsewhereTheMarkerStandsOnTheExitWithTheFewestLevels) {
    enterLevel("mine1");
    addExit({100.0f, 0.0f}, "town");
    const ExitObject& toDeep = addExit({200.0f, 0.0f}, "deep", "drill_1");
    addExit({300.0f, 0.0f}, "cave");
    track({withMarker(questOf(Goal::Scripted), QuestMarkerKind::Level, "deep")});
    step();
    // The only exit into the deep needs the drill, and the link graph gives no other way there.
    EXPECT_TRUE(markers().empty()) << "without the drill no way leads to the deep";

    world.progress.items.counts["drill_1"] = 1;
    step();
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers().front()->getPosition(), toDeep.getPosition()) << "distance 0 before 3";
}

TEST_F(QuestTest, OfExitsAsNearTheFirstIsKept) {
    const ExitObject& first = addExit({100.0f, 0.0f}, "mine1");
    // It leads to the same level at the same distance as the first exit; the atlantis exit is not
    // in the link table.
    addExit({200.0f, 0.0f}, "mine1");
    addExit({300.0f, 0.0f}, "atlantis");
    track({withMarker(questOf(Goal::Scripted), QuestMarkerKind::Level, "cave")});
    step();
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers().front()->getPosition(), first.getPosition());
}

TEST_F(QuestTest, CavesOfTheMarkerLevelHideTheMarkerWhenTheQuestSaysSo) {
    struct Case {
        const char* markerLevel;
        bool disabledInSubCaves;
        bool cave;
        bool marker;
    };
    // grotto lies below cave, and cave below mine1. The marker is hidden only when all three hold:
    // the quest asks for it, the level is marked as a cave, and it belongs to the marker level.
    const Case cases[] = {
        {"mine1", true, true, false},
        {"mine1", false, true, true},
        {"mine1", true, false, true},  // a level not marked as a cave
        {"town", true, true, true},    // the cave belongs to another level
    };
    for (const Case& c : cases) {
        world.removeAllEntities();
        world.processRemovals();
        enterLevel("grotto", c.cave);
        addExit({80.0f, 400.0f}, "cave");
        track({withMarker(questOf(Goal::Scripted), QuestMarkerKind::Level, c.markerLevel, "", c.disabledInSubCaves)});
        step();
        EXPECT_EQ(markers().size(), c.marker ? 1u : 0u)
            << c.markerLevel << (c.disabledInSubCaves ? " disabled" : "") << (c.cave ? " in a cave" : "");
    }
}

TEST_F(QuestTest, ARemovedMarkerIsReplacedOnALaterStep) {
    addExit({100.0f, 0.0f}, "mine1");
    track({withMarker(questOf(Goal::Scripted), QuestMarkerKind::Level, "cave")});
    step();
    ASSERT_EQ(markers().size(), 1u);
    const std::int32_t first = markers().front()->id();
    world.removeEntityById(first);
    world.processRemovals();
    // The step right after the removal makes no new marker; the one after that does.
    step();
    EXPECT_TRUE(markers().empty());
    step();
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_NE(markers().front()->id(), first);
}

TEST_F(QuestTest, TalksStartFirstConversationsOnceThenTheQuestsOnes) {
    QuestDefinition early = questOf(Goal::Scripted);
    early.conversations = {{"quest_hermit", "hermit_old"}};
    QuestDefinition talk = questOf(Goal::TalkTo, "quest_smith");
    talk.conversations = {{"quest_smith", "smith_quest"}, {"quest_hermit", "hermit_new"}, {"quest_mute", "gone"}};
    QuestTracker& quests = track({early, talk, questOf(Goal::Scripted)});
    quests.setQuest(1);
    // setQuest(1) sees a TalkTo goal as unmet, so the index stays on the talk quest.
    step();

    // The smith has not been talked to before, so his first conversation starts instead of the
    // quest's, and his name is recorded.
    quests.talkTo("quest_smith");
    EXPECT_EQ(ui.conversations, std::vector<std::string>{"smith_hello"});
    EXPECT_TRUE(hasItem("quest_smith", world.progress.conversations));
    step();
    EXPECT_EQ(questIndex(), 1) << "the first conversation does not count for the goal";

    ui.conversation = true;
    // Now the quest's conversation starts. The goal waits until the conversation and the shop are
    // both closed.
    quests.talkTo("quest_smith");
    EXPECT_EQ(ui.conversations.back(), "smith_quest");
    step();
    EXPECT_EQ(questIndex(), 1) << "the talk counts once it is over";
    ui.conversation = false;
    ui.shop = true;
    step();
    EXPECT_EQ(questIndex(), 1) << "and the shop it opened is closed";
    ui.shop = false;
    step();
    EXPECT_EQ(questIndex(), 2);
    step();

    // The nearest quest that gives a conversation: the current one, else an earlier one.
    quests.talkTo("quest_hermit");
    quests.setQuest(1);
    quests.talkTo("quest_hermit");
    quests.setQuest(0);
    quests.talkTo("quest_hermit");
    EXPECT_EQ(ui.conversations, (std::vector<std::string>{"smith_hello", "smith_quest", "hermit_new", "hermit_new",
                                                          "hermit_old"}));

    // Undefined conversations and names no actor definition has start nothing.
    quests.setQuest(1);
    // "gone" is not a defined conversation, and "nobody" has no actor definition, so neither
    // starts a conversation or is recorded.
    quests.talkTo("quest_mute");
    quests.talkTo("nobody");
    EXPECT_EQ(ui.conversations.size(), 5u);
    EXPECT_FALSE(hasItem("nobody", world.progress.conversations));
}

TEST_F(QuestTest, ATalkToAnotherNpcDoesNotEndATalkToGoal) {
    QuestDefinition talk = questOf(Goal::TalkTo, "quest_smith");
    talk.conversations = {{"quest_hermit", "hermit_new"}};
    QuestTracker& quests = track({talk, questOf(Goal::Scripted)});
    // Only a talk with the goal's NPC ends a TalkTo quest.
    quests.talkTo("quest_hermit");
    step();
    EXPECT_EQ(questIndex(), 0);
}

TEST_F(QuestTest, QuestIndicesOutsideTheListAreClamped) {
    QuestDefinition last = questOf(Goal::Scripted);
    last.descriptionStringId = "quest_last";
    QuestTracker& quests = track({questOf(Goal::Scripted), questOf(Goal::Scripted), last});
    // An index past the end becomes the last quest on the next step, and that quest's banner
    // shows.
    world.progress.questIndex = 16;
    step();
    EXPECT_EQ(questIndex(), 2);
    EXPECT_EQ(ui.banners, std::vector<std::string>{"banner_quest quest_last '' 2.000000"});
    quests.setQuest(-4);
    EXPECT_EQ(questIndex(), 0);
    quests.setQuest(99);
    EXPECT_EQ(questIndex(), 2);
    quests.setQuest(0);
    // finishQuests goes to the last index from wherever the line is.
    quests.finishQuests();
    EXPECT_EQ(questIndex(), 2);
}

TEST_F(QuestTest, WithoutQuestsNothingHappens) {
    QuestTracker& quests = track({});
    world.progress.questIndex = 16;
    world.progress.cash = 1000;
    addExit({100.0f, 0.0f}, "mine1");
    *findDebugFlag("game", "questNext") = true;
    step();
    quests.advanceQuest();
    quests.previousQuest();
    quests.setQuest(3);
    quests.finishQuests();
    quests.talkTo("quest_hermit");
    step();
    // Every call leaves the out-of-range index as it was.
    EXPECT_EQ(questIndex(), 16);
    EXPECT_TRUE(ui.banners.empty());
    EXPECT_TRUE(markers().empty());
    EXPECT_FALSE(*findDebugFlag("game", "questNext")) << "the command is used up";
}

TEST_F(QuestTest, DebugCommandsAreServedEvenDuringASale) {
    track({questOf(Goal::Scripted), questOf(Goal::HaveGold, "", 0), questOf(Goal::Scripted)});
    DebugFlag& next = *findDebugFlag("game", "questNext");
    DebugFlag& previous = *findDebugFlag("game", "questPrev");
    // From quest 0, next goes to 1; quest 1 (0 gold) is met, so the line runs on to 2.
    next = true;
    step(0.25f, true);
    EXPECT_EQ(questIndex(), 2) << "on past the met quest";
    EXPECT_FALSE(next);
    EXPECT_TRUE(ui.banners.empty()) << "the sale holds back the rest of the step";
    previous = true;
    step(0.25f, true);
    EXPECT_EQ(questIndex(), 2) << "back to the met quest, which moves on again";
    next = true;
    previous = true;
    // With both flags set, next runs first and finds nothing past the last quest; previous then
    // lands on 1, which moves on to 2.
    step(0.25f, true);
    EXPECT_EQ(questIndex(), 2) << "next first (nothing past the last), then back and on";
    EXPECT_FALSE(next);
    EXPECT_FALSE(previous);
}

TEST_F(QuestTest, ASaleHoldsTheGoalsAndTheBanners) {
    track({questOf(Goal::HaveGold, "", 10), questOf(Goal::Scripted)});
    world.progress.cash = 10;
    // During a sale the met goal does not move the line and no banner shows.
    step(0.25f, true);
    EXPECT_EQ(questIndex(), 0);
    EXPECT_TRUE(ui.banners.empty());
    step(0.25f, false);
    EXPECT_EQ(questIndex(), 1);
}

} // namespace
} // namespace zor::test
