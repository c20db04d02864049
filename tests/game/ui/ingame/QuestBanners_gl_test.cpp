// The quest line as the player reads it: the sample game in the program's own context (its
// rules, quest tracker and level scripts) with the real in-game interface. The quests'
// banners come up in the line's order, ahead of other news, but for an order already carried
// out; each stands whole for its time and waits for the screens that stand over it; the
// talks and markers of the later quests lead on.

#include <algorithm>
#include <string>
#include <vector>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/quest/QuestTracker.h"
#include "game/ui/ingame/BannerQueue.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/ingame/TalkUI.h"
#include "game/ui/shop/BuyUI.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/entity/ShapeObject.h"
#include "tests/game/ui/ingame/IngameInterfaceFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

constexpr float Step = test::GameHarness::StepLength;

std::string labelText(const AbstractMenu& menu, const char* name) {
    const auto* label = menu.root().findItemOf<LabelMenuItem>(name);
    return label && label->textMesh() ? label->textMesh()->text : std::string();
}

// A banner as it came up: its two lines, the step it came at, the seconds it stood idle,
// whether its outro had played when it went and whether it came while the view faded.
struct SeenBanner {
    std::string header;
    std::string item;
    std::int32_t cameAt = 0;
    float idle = 0.0f;
    bool ended = false;
    bool underFade = false;
};

class QuestBanners : public test::IngameInterfaceFixture {
protected:
    void play(const std::string& level = "shalebury") {
        start(false, level, true, true);
        harness->observeSteps([this] { watchBanners(); });
        watchBanners();
    }
    void replay(const std::string& level = "shalebury") {
        harness.reset();
        seen.clear();
        m_broughtUp = 0;
        m_lastState = -1;
        play(level);
    }

    // Every step: a banner that came up is noted, and the idle time the shown one stood
    // unheld (its time ran).
    void watchBanners() {
        const BannerQueue& banners = ui().textBanners();
        const TextBannerUI* shown = banners.shown();
        const bool next = banners.broughtUp() != m_broughtUp;
        m_broughtUp = banners.broughtUp();
        if (m_lastState >= 0 && (next || !shown)) seen.back().ended = m_lastState == SwitchMenuItem::Outro;
        if (next && shown) {
            seen.push_back({labelText(*shown, "label_header"), labelText(*shown, "label_item"), harness->steps(), 0.0f,
                            false, !harness->game().fadeOver()});
            m_lastTime = shown->displayTime;
        }
        m_lastState = shown ? shown->root().stateIndex() : -1;
        if (!shown || next) return;
        if (m_lastState == SwitchMenuItem::Idle && shown->displayTime < m_lastTime) seen.back().idle += Step;
        m_lastTime = shown->displayTime;
    }

    // The banners waiting, as "header id" or "header id / item id".
    std::vector<std::string> asked() {
        std::vector<std::string> requests;
        for (const BannerQueue::Request& request : ui().textBanners().waiting())
            requests.push_back(request.headerTextId + (request.itemTextId.empty() ? "" : " / " + request.itemTextId));
        return requests;
    }
    // The banner up, the same way.
    std::string up() {
        const BannerQueue::Request* request = ui().textBanners().shownRequest();
        return request ? request->headerTextId + (request->itemTextId.empty() ? "" : " / " + request->itemTextId) : "";
    }
    bool waitsFor(const std::string& lineId) {
        const auto& waiting = ui().textBanners().waiting();
        return std::any_of(waiting.begin(), waiting.end(),
                           [&](const BannerQueue::Request& request) { return request.headerTextId == lineId; });
    }
    std::int32_t quest() { return world().progress.questIndex; }
    void closeTalk() {
        ASSERT_NE(ui().talkScreen(), nullptr);
        ui().talkScreen()->close();
        ASSERT_TRUE(harness->runUntil([&] { return ui().modal() == IngameInterface::Modal::None; }, 5.0f));
    }
    ShapeObject& shapeNamed(const std::string& name) {
        for (const auto& [id, shape] : world().shapeObjects())
            if (shape->name == name) return *shape;
        throw std::runtime_error("no shape " + name);
    }
    const ActorObject* actorNamed(const std::string& name) {
        for (const auto& [id, object] : world().gameObjects())
            if (object->kind() == GameObjectKind::Actor && object->gameObjectDefinition().name == name)
                return static_cast<const ActorObject*>(object);
        return nullptr;
    }

    std::vector<SeenBanner> seen;

private:
    std::size_t m_broughtUp = 0;
    std::int32_t m_lastState = -1;
    float m_lastTime = 0.0f;
};

// A new claim's first quest comes up in the first moments in the town, once the view has
// faded in, and stands whole, the time its line takes to read.
TEST_F(QuestBanners, TheFirstQuestIsAnnouncedOnArrivalAndStandsWhole) {
    play();
    ASSERT_EQ(quest(), 0);
    ASSERT_TRUE(harness->runUntil([&] { return !seen.empty() && !ui().textBanners().shown(); }, 10.0f));
    const SeenBanner& first = seen.front();
    EXPECT_EQ(first.header, localLine("quest_meet_crake"));
    EXPECT_LE(first.cameAt, int(Game::FadeSeconds / Step) + 3) << "on arrival";
    EXPECT_TRUE(first.ended);
    EXPECT_NEAR(first.idle, BannerQueue::readingSeconds(first.header, ""), 2.5f * Step);
}

// The way to Crake leads over the hatch, where he calls the newcomer back and hands over the
// first ladders: that is meeting him. The first quest's banner, cut short by his talk, is not
// given again, as meeting him is done; the next quest's banner comes once the talk has
// closed, in the language played.
TEST_F(QuestBanners, CrakesTalkAtTheHatchMovesTheLineOnAndItsNewsFollowsTheTalk) {
    play();
    ASSERT_TRUE(harness->runUntil([&] { return !seen.empty(); }, 2.0f)) << "the first quest's banner";
    ASSERT_TRUE(LocalizationHandler::instance().setLanguage("de"));
    shapeNamed("hatch").activated = true;
    harness->runSteps(2);
    ASSERT_EQ(ui().modal(), IngameInterface::Modal::Conversation);
    EXPECT_EQ(quest(), questIndexByName("q_first_descent"));
    harness->runSteps(int(5.0f / Step));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen.front().ended) << "cut short by the talk";
    EXPECT_FALSE(waitsFor("quest_first_descent")) << "not even asked for while the talk is up";

    closeTalk();
    const std::int32_t closed = harness->steps();
    ASSERT_TRUE(harness->runUntil([&] { return !ui().textBanners().shown() && ui().textBanners().waiting().empty(); },
                                  20.0f));
    ASSERT_EQ(seen.size(), 2u) << "the order to find Crake, carried out, is not given again";
    EXPECT_EQ(seen.back().header, "Steig hinab in die Mine.");
    EXPECT_EQ(seen.back().item, "");
    EXPECT_TRUE(seen.back().ended);
    EXPECT_GE(seen.back().idle + Step, BannerQueue::readingSeconds(seen.back().header, "")) << "whole";
    EXPECT_GE(seen.back().cameAt, closed);
}

// News that comes while a shop or a talk is open waits for it to close, then joins the
// banners in the line's order, a quest passed in the same moment shown done: the drill
// bought in the forge by a miner who holds $400 passes the savings and the full pack at
// once; Crake's talk ends the report, and the fortune, already made, passes with it. An
// order carried out before its turn (meet Crake, buy the drill, the glimmer, the report) is
// not given.
TEST_F(QuestBanners, QuestsPassedBehindAShopOrATalkJoinTheBannersInOrderWhenItCloses) {
    play();
    world().progress.items.counts["pickaxe_pre"] = 1;
    world().progress.items.counts["ladder"] = 3;
    world().progress.cash = 400;
    harness->simulator().startQuest(questIndexByName("q_buy_drill"));
    harness->runSteps(2);
    ui().openShop("brannoc_forge");
    harness->runSteps(1);
    ASSERT_EQ(ui().modal(), IngameInterface::Modal::Shop);
    world().progress.items.counts["drill_1"] = 1;  // as its purchase gives it
    harness->runSteps(60);
    EXPECT_EQ(quest(), questIndexByName("q_glimmer")) << "the savings and the full pack are there already";
    EXPECT_FALSE(waitsFor("quest_savings")) << "not asked for over the shop";
    ui().shopScreen()->close();
    ASSERT_TRUE(harness->runUntil([&] { return ui().modal() == IngameInterface::Modal::None; }, 5.0f));
    harness->runSteps(1);
    const std::string done = std::string(" / ") + QuestTracker::DoneLine;
    EXPECT_EQ(up(), "quest_savings" + done) << "the orders to meet Crake and buy the drill were carried out";

    harness->simulator().startQuest(questIndexByName("q_report_to_crake"));
    harness->runSteps(2);
    harness->simulator().talkTo("crake");
    harness->runSteps(60);
    EXPECT_FALSE(waitsFor("quest_fortune"));
    closeTalk();
    harness->runSteps(1);
    EXPECT_EQ(quest(), questIndexByName("q_hidden_pocket"));

    EXPECT_EQ(up(), "quest_savings" + done) << "put off by the talk, up again";
    EXPECT_EQ(asked(), (std::vector<std::string>{"quest_full_pack" + done, "quest_glimmer", "quest_report_to_crake",
                                               "quest_fortune" + done, "quest_hidden_pocket"}));
    std::vector<std::string> told = {up()};
    ASSERT_TRUE(harness->runUntil(
        [&] {
            if (!up().empty() && up() != told.back()) told.push_back(up());
            return up().empty() && ui().textBanners().waiting().empty();
        },
        60.0f));
    EXPECT_EQ(told, (std::vector<std::string>{"quest_savings" + done, "quest_full_pack" + done, "quest_fortune" + done,
                                              "quest_hidden_pocket"}))
        << "the glimmer and the report, passed while they waited, are not given as orders";
}

// Savings held their ten seconds by a miner who already carries $250: the line passes the
// savings, the full pack at once and comes to the glimmer, and every one of them is told,
// whole, in turn: the savings reached, the full pack done, the glimmer as the goal now. A
// look into the inventory in the middle of the glimmer's banner only puts it off: it comes
// up again whole once the bar is closed.
TEST_F(QuestBanners, AfterQuestsPassedAtOnceTheNextGoalComesUpWholeEvenPastAGlanceAtTheInventory) {
    play();
    ASSERT_TRUE(harness->runUntil([&] { return !seen.empty() && !ui().textBanners().shown(); }, 10.0f));
    for (const char* item : {"ladder", "pickaxe_pre", "drill_1"}) world().progress.items.counts[item] = 1;
    world().progress.cash = 100;
    harness->simulator().startQuest(questIndexByName("q_savings"));
    ASSERT_TRUE(harness->runUntil([&] { return seen.back().header == localLine("quest_savings"); }, 10.0f));
    ASSERT_TRUE(harness->runUntil([&] { return !ui().textBanners().shown(); }, 20.0f));
    const std::size_t before = seen.size();
    world().progress.cash = 260;
    ASSERT_TRUE(harness->runUntil([&] { return quest() == questIndexByName("q_glimmer"); }, 15.0f));
    ASSERT_TRUE(harness->runUntil([&] { return seen.size() > before && seen.back().header == localLine("quest_glimmer"); },
                                  40.0f));
    harness->runSteps(int(1.0f / Step));
    ui().inventory()->selectSlot(0);
    harness->runSteps(int(3.0f / Step));
    ui().inventory()->closeSelection();
    ASSERT_TRUE(harness->runUntil(
        [&] { return !ui().textBanners().shown() && ui().textBanners().waiting().empty(); }, 40.0f));

    std::vector<std::string> told;
    for (std::size_t i = before; i < seen.size(); ++i) {
        told.push_back(seen[i].header + (seen[i].item.empty() ? "" : " / " + seen[i].item));
        if (i + 1 < seen.size() && seen[i].header == seen[i + 1].header) continue;  // put off by the inventory
        SCOPED_TRACE(seen[i].header);
        EXPECT_TRUE(seen[i].ended);
        EXPECT_GE(seen[i].idle + Step, BannerQueue::readingSeconds(seen[i].header, seen[i].item));
    }
    const std::string done = " / " + localLine(QuestTracker::DoneLine);
    EXPECT_EQ(told, (std::vector<std::string>{localLine("quest_savings") + done, localLine("quest_full_pack") + done,
                                              localLine("quest_glimmer"), localLine("quest_glimmer")}));
}

// A sale that makes the fortune: once its panel has gone, the line says the $300 are there
// before it names the next goal.
TEST_F(QuestBanners, ASaleThatMakesTheFortuneSaysSoAfterItsPanel) {
    play();
    ASSERT_TRUE(harness->runUntil([&] { return !seen.empty() && !ui().textBanners().shown(); }, 10.0f));
    for (const char* item : {"ladder", "pickaxe_pre", "drill_1"}) world().progress.items.counts[item] = 1;
    world().progress.cash = 250;
    world().progress.experience = 2000;
    harness->simulator().startQuest(questIndexByName("q_fortune"));
    ASSERT_TRUE(harness->runUntil([&] { return seen.back().header == localLine("quest_fortune"); }, 10.0f));
    ASSERT_TRUE(harness->runUntil([&] { return !ui().textBanners().shown(); }, 20.0f));
    const std::size_t before = seen.size();
    world().progress.inventory.slots = {{"ore_00", 20}};
    world().conversationEnded.fire(conversationRegistry().find("isolde_trade").get());
    ASSERT_TRUE(harness->runUntil([&] { return seen.size() >= before + 2; }, 30.0f));
    EXPECT_EQ(seen[before].header, localLine("quest_fortune"));
    EXPECT_EQ(seen[before].item, localLine(QuestTracker::DoneLine));
    EXPECT_EQ(seen[before + 1].header, localLine("quest_hidden_pocket"));
    EXPECT_GE(world().progress.cash, 300);
}

// The full pack asks to carry $250, not to hold them: a pickup that brings the coin and the
// haul to $250 says it is done at once, as the first haul's $50 does, in the mine and in
// Cinder Hollow, where the next goal passes with it. It took the savings' ten seconds held
// from their quest's template, and two winners never saw its "Done!".
TEST_F(QuestBanners, TheFullPackIsDoneAsSoonAsItIsCarried) {
    for (const char* level : {"mine1", "cinder_hollow"}) {
        SCOPED_TRACE(level);
        replay(level);
        for (const char* item : {"ladder", "pickaxe_pre", "drill_1"}) world().progress.items.counts[item] = 1;
        world().progress.cash = 200;
        harness->simulator().startQuest(questIndexByName("q_full_pack"));
        ASSERT_TRUE(harness->runUntil(
            [&] {
                return !seen.empty() && seen.back().header == localLine("quest_full_pack") && !ui().textBanners().shown();
            },
            20.0f));
        const std::int32_t picked = harness->steps();
        world().progress.inventory.slots = {{"ore_12", 1}};
        ASSERT_TRUE(harness->runUntil([&] { return seen.back().item == localLine(QuestTracker::DoneLine); }, 20.0f));
        EXPECT_EQ(seen.back().header, localLine("quest_full_pack"));
        EXPECT_LT(float(harness->steps() - picked) * Step, 1.0f) << "the Done came late";
    }
}

// Each quest has Crake's word for it (from the drill on never an earlier quest's line again:
// back from Cinder Hollow the miner tells him of it, where Crake repeated his briefing for
// the visit) and a marker on the way: on him where he is the step, on the middle of the hatch for the
// first descent, else on the hatch's way down (the money goals' silver lies in the mine),
// none where the line has nowhere to lead.
TEST_F(QuestBanners, CrakeSpeaksOfTheQuestAtHandAndTheMarkerLeadsOn) {
    struct Row {
        const char* quest;
        const char* crakeSays;
        const char* marked;  // "crake", "hatch", the name of a shape, or ""
    };
    const Row rows[] = {
        {"q_first_descent", "crake_intro", "mine_entrance"},
        {"q_savings", "crake_savings", "hatch"},        {"q_full_pack", "crake_savings", "hatch"},
        {"q_glimmer", "crake_glimmer", "hatch"},        {"q_report_to_crake", "crake_report", "crake"},
        {"q_fortune", "crake_fortune", "hatch"},        {"q_hidden_pocket", "crake_pocket", "hatch"},
        {"q_free_roam", "crake_tube", ""},
    };
    play();
    world().progress.items.counts["ladder"] = 1;
    for (const Row& row : rows) {
        if (std::string(row.quest) == "q_savings")
            for (const char* item : {"pickaxe_pre", "drill_1"}) world().progress.items.counts[item] = 1;
        SCOPED_TRACE(row.quest);
        harness->simulator().startQuest(questIndexByName(row.quest));
        harness->runSteps(int(1.5f / Step));
        ASSERT_EQ(quest(), questIndexByName(row.quest));

        std::vector<const Destination*> markers;
        for (const auto& [id, marker] : world().destinations())
            if (marker->alive() && marker->remainingTime > 0.0f) markers.push_back(marker);
        if (std::string(row.marked).empty()) {
            EXPECT_TRUE(markers.empty());
        } else {
            ASSERT_EQ(markers.size(), 1u);
            EXPECT_TRUE(markers.front()->shown);
            const std::string marked = row.marked;
            fpVector2 target = world().exits().begin()->second->getPosition();
            if (marked == "crake") target = actorNamed("crake")->center();
            if (marked == "mine_entrance") {
                const fpRect hatch = shapeNamed(marked).physicalObject.getBounds();
                target = fpVector2(hatch.x + hatch.w / 2.0f, hatch.y + hatch.h / 2.0f);
            }
            EXPECT_EQ(markers.front()->getPosition(), target) << marked;
        }

        harness->simulator().talkTo("crake");
        ASSERT_NE(ui().currentConversation(), nullptr);
        EXPECT_EQ(ui().currentConversation()->name, row.crakeSays);
        closeTalk();
    }
}

// The careful player's case: the pocket found long before its quest, which leaves the line
// where it stands. When its turn comes its news, the pocket's quest as done, goes ahead of
// the tube pass's and the pocket's own banners still waiting, as goals do; the line goes on
// to the ride down, and no marker leads into the deep vault's walls.
TEST_F(QuestBanners, APocketFoundEarlyEndsItsQuestAndLeadsToTheTube) {
    play("cinder_hollow");
    for (const char* item : {"pickaxe_pre", "drill_1", "ladder"}) world().progress.items.counts[item] = 1;
    // In its own time its quest marks the pocket, behind dirt the pick cuts.
    harness->simulator().startQuest(questIndexByName("q_hidden_pocket"));
    harness->runSteps(int(1.5f / Step));
    const fpRect pocket = shapeNamed("hidden_pocket").physicalObject.getBounds();
    ASSERT_EQ(world().destinations().size(), 1u);
    EXPECT_EQ(world().destinations().begin()->second->getPosition(),
              fpVector2(pocket.x + pocket.w / 2.0f, pocket.y + pocket.h / 2.0f));

    harness->simulator().startQuest(questIndexByName("q_savings"));
    harness->runSteps(2);

    shapeNamed("hidden_pocket").activated = true;
    harness->runSteps(2);
    EXPECT_EQ(quest(), questIndexByName("q_savings"));
    harness->simulator().startQuest(questIndexByName("q_hidden_pocket"));
    harness->runSteps(2);
    EXPECT_EQ(quest(), questIndexByName("q_free_roam"));
    const std::vector<std::string> news = asked();
    const std::string done = std::string(" / ") + QuestTracker::DoneLine;
    ASSERT_GE(news.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(news.end() - 4, news.end() - 2),
              (std::vector<std::string>{"quest_hidden_pocket" + done, "quest_free_roam"}))
        << ::testing::PrintToString(news);
    for (const char* banner : {"banner_upgrade / up_tube_deepvault", "banner_pocket / banner_pocket_text"})
        EXPECT_NE(std::find(news.end() - 2, news.end(), banner), news.end()) << banner;

    // The ride ends the tube's quest; the one marker in the deep vault is its door on to the
    // sentinel, never the landing the ride arrives at.
    harness->simulator().requestLevel("deepvault", Simulator::StartEntry, fpVector2());
    ASSERT_TRUE(harness->runUntilSettled(600));
    harness->runSteps(int(2.0f / Step));
    EXPECT_EQ(quest(), questIndexByName("q_deep_vault"));
    const ExitObject* door = nullptr;
    for (const auto& [id, exit] : world().exits())
        if (exit->link && exit->link->targetLevel == "sentinel_vault") door = exit;
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(world().destinations().size(), 1u);
    EXPECT_EQ(world().destinations().begin()->second->getPosition(), door->getPosition());
}

// The pocket lies a row under the trough's floor, behind the dirt at its east end: walking
// up to the dirt finds nothing; digging through it finds the pocket and its pass.
TEST_F(QuestBanners, ThePocketIsFoundByDiggingItsDirtNotByWalkingUpToIt) {
    play("cinder_hollow");
    ActorObject& miner = *world().player();
    const auto found = [&] { return itemCount("enable_tube_deepvault", world().progress.items) > 0; };
    // From the trough's west end along its floor, against the dirt and up onto it.
    miner.setPosition({620.0f, 479.0f});
    harness->runSteps(30);
    harness->press("move_right");
    harness->runSteps(int(4.0f / Step));
    harness->release("move_right");
    harness->runSteps(30);
    ASSERT_GT(miner.getPosition().x, 770.0f) << "at the trough's east end";
    EXPECT_FALSE(found()) << "found by walking up to it";

    miner.setPosition({740.0f, 479.0f});
    harness->runSteps(60);
    for (const char* direction : {"move_right", "move_right", "move_right", "move_down", "move_down"}) {
        harness->press(direction);
        harness->press("attack");
        harness->runSteps(30);
        harness->release("attack");
        harness->runSteps(10);
        harness->release(direction);
    }
    EXPECT_TRUE(found()) << "dug into at " << miner.getPosition().x << "," << miner.getPosition().y;
}

// From the glimmer on the pocket, the report to Crake and the fortune may come in any order;
// the line tells its quests in their turn, a quest whose goal was met before its turn as
// done, the fortune as made once it is, and the pocket's quest ends with the pass however
// early it was found. Here each step follows the last within seconds: an order whose step
// was taken before its banner's turn is not given, only the goal at the end.
TEST_F(QuestBanners, EveryQuestIsToldInItsTurnWhateverOrderThePocketTheReportAndTheFortuneComeIn) {
    enum Event { Pocket, Report, Fortune };
    struct Order {
        const char* name;
        std::vector<Event> events;
        bool pocketDone;  // found before its turn; else its order, passed at once, is not given
    };
    const Order orders[] = {{"the pocket first", {Pocket, Report, Fortune}, true},
                            {"the pocket between", {Report, Pocket, Fortune}, true},
                            {"the pocket last", {Report, Fortune, Pocket}, false}};
    const std::vector<const char*> lines = {"quest_glimmer", "quest_back_to_town", "quest_report_to_crake",
                                            "quest_fortune", "quest_hidden_pocket", "quest_free_roam"};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        replay("cinder_hollow");
        for (const char* item : {"ladder", "pickaxe_pre", "drill_1"}) world().progress.items.counts[item] = 1;
        harness->runUntil([&] { return !seen.empty(); }, 5.0f);
        const std::size_t before = seen.size();
        // In the cave, as the glimmer's quest asks: the way back to town is next.
        harness->simulator().startQuest(questIndexByName("q_glimmer"));
        harness->runSteps(2);
        const auto goTo = [&](const char* level) {
            if (world().level->name == level) return;
            harness->simulator().requestLevel(level, Simulator::StartEntry, fpVector2());
            ASSERT_TRUE(harness->runUntilSettled(600));
            harness->runSteps(2);
        };
        for (const Event event : order.events) {
            if (event == Pocket) {
                goTo("cinder_hollow");
                shapeNamed("hidden_pocket").activated = true;
                harness->runSteps(2);
            } else if (event == Report) {
                goTo("shalebury");
                harness->simulator().talkTo("crake");
                closeTalk();
            } else {
                world().progress.cash = 300;
            }
            harness->runSteps(2);
        }
        EXPECT_EQ(quest(), questIndexByName("q_free_roam"));
        ASSERT_TRUE(harness->runUntil(
            [&] { return !ui().textBanners().shown() && ui().textBanners().waiting().empty(); }, 90.0f));

        // The quests' banners, among the pocket's own and its pass's; one put off by a level
        // change or a talk and shown again whole is told once.
        std::vector<std::string> told;
        bool toldWhole = true;
        for (std::size_t i = before; i < seen.size(); ++i) {
            if (std::none_of(lines.begin(), lines.end(), [&](const char* line) { return seen[i].header == localLine(line); }))
                continue;
            const std::string line = seen[i].header + (seen[i].item.empty() ? "" : " / " + seen[i].item);
            if (toldWhole || told.back() != line) told.push_back(line);
            toldWhole = seen[i].ended;
        }
        const std::string done = " / " + localLine(QuestTracker::DoneLine);
        std::vector<std::string> expected = {localLine("quest_glimmer") + done, localLine("quest_fortune") + done};
        if (order.pocketDone) expected.push_back(localLine("quest_hidden_pocket") + done);
        expected.push_back(localLine("quest_free_roam"));
        EXPECT_EQ(told, expected);
    }
}

// The view fades in at a start and at every level change (a reload of the claim too): news
// that comes meanwhile waits for the view, and stands its whole time once it shows.
TEST_F(QuestBanners, ABannerNeverComesUpUnderAFade) {
    play();
    ASSERT_TRUE(harness->runUntil([&] { return !seen.empty() && !ui().textBanners().shown(); }, 10.0f));
    EXPECT_FALSE(seen.front().underFade) << "the first quest at the start";

    harness->simulator().requestLevel("mine1", "[start]", fpVector2());
    ASSERT_TRUE(harness->runUntil([&] { return !harness->game().fadeOver(); }, 2.0f)) << "the fade out";
    // News that is no goal: an order for a step not at hand would not be given at all.
    ui().showBanner("banner_quest", "found_secret_header", "found_secret", 1.0f);
    ASSERT_TRUE(harness->runUntil([&] { return seen.back().header == localLine("found_secret_header"); }, 20.0f));
    EXPECT_EQ(world().level->name, "mine1");
    EXPECT_FALSE(seen.back().underFade) << "news asked for as the view faded out for a level change";
    ASSERT_TRUE(harness->runUntil([&] { return !ui().textBanners().shown(); }, 20.0f));
    for (const SeenBanner& banner : seen) {
        SCOPED_TRACE(banner.header);
        EXPECT_FALSE(banner.underFade);
        EXPECT_TRUE(banner.ended);
        EXPECT_GE(banner.idle + Step, BannerQueue::readingSeconds(banner.header, banner.item));
    }
}

// A sale's panel counts the money sold up to its total and shows it a moment before the
// news of the levels the sale reached comes up: over the panel it hid the total, which two
// players never saw.
TEST_F(QuestBanners, ASalesPanelCountsUpToItsTotalBeforeTheLevelUpsNewsShows) {
    play();
    ASSERT_TRUE(harness->runUntil([&] { return !seen.empty() && !ui().textBanners().shown(); }, 10.0f));
    ASSERT_EQ(world().progress.experience, 0);
    world().progress.inventory.slots = {{"ore_00", 20}, {"ore_20", 5}};
    const std::int32_t value = std::int32_t(world().progress.inventory.totalValue());
    ASSERT_GT(value, 100) << "enough for the first level";
    ASSERT_LT(value, 1000) << "its figure without a thousands' mark";
    const std::size_t before = seen.size();
    std::string counted;
    std::int32_t countedAt = 0, panelGoneAt = -1, newsDuringPanel = 0;
    bool hadPanel = false;
    harness->observeSteps([&] {
        const std::size_t seenBefore = seen.size();
        watchBanners();
        const ExpBannerUI* panel = ui().expBanner();
        if (panel) {
            hadPanel = true;
            newsDuringPanel += int(seen.size() - seenBefore);
            const std::string figure = labelText(*panel, "label_expbar_collected");
            if (figure != counted) counted = figure, countedAt = harness->steps();
        } else if (hadPanel && panelGoneAt < 0) {
            panelGoneAt = harness->steps();
        }
    });
    world().conversationEnded.fire(conversationRegistry().find("isolde_trade").get());
    ASSERT_TRUE(harness->simulator().saleRunning());
    ASSERT_TRUE(harness->runUntil([&] { return !harness->simulator().saleRunning() && panelGoneAt >= 0; }, 60.0f));
    ASSERT_GE(world().progress.experience, 100) << "a level reached";
    ASSERT_TRUE(harness->runUntil([&] { return seen.size() > before; }, 10.0f)) << "the level's news";
    EXPECT_EQ(newsDuringPanel, 0) << "no news over the counting panel";
    EXPECT_NE(counted.find("$" + std::to_string(value)), std::string::npos) << counted << ": counted to the total";
    EXPECT_GE(float(panelGoneAt - countedAt) * Step, 1.5f) << "the total stood a moment";
    EXPECT_GE(seen[before].cameAt, panelGoneAt);
}

// Cinder Hollow's walk lies at the foot of its view, where the camera stops at the level's
// bottom edge, under the banners' home low in the view: wherever the miner goes there, a
// banner standing covers no part of him. At the mine's arrival, high in its view, the
// banners stand at their home below him.
TEST_F(QuestBanners, ABannerStandsOffTheMinerWhereverHeWalks) {
    struct Row {
        const char* level;
        bool walks;
        bool raised;  // some banner stood mirrored into the upper half
    };
    for (const Row& row : {Row{"cinder_hollow", true, true}, Row{"mine1", false, false}}) {
        const std::string level = row.level;
        SCOPED_TRACE(level);
        replay(level);
        const ActorObject& miner = *world().player();
        std::int32_t standing = 0;
        std::int32_t raised = 0;
        std::int32_t covering = 0;
        std::string firstCover;
        harness->observeSteps([&] {
            watchBanners();
            const TextBannerUI* banner = ui().textBanners().shown();
            if (!banner || banner->root().stateIndex() != SwitchMenuItem::Idle) return;
            // Its drawn parts: the layout's children with an extent.
            const Sprite& layout = banner->layoutSprite();
            fpRect place = layout.child(0).computeBounds();
            for (int i = 1; i < layout.childCount(); ++i)
                if (layout.child(i).computeBounds().w > 0.0f) place.unite(layout.child(i).computeBounds());
            const fpRect body = miner.physicalObject.getBounds();
            const fpVector2 view = world().camera.getTopLeft();
            const fpRect onScreen(body.x - view.x, body.y - view.y, body.w, body.h);
            ++standing;
            if (place.y < onScreen.y) ++raised;
            if (place.x < onScreen.right() && onScreen.x < place.right() && place.y < onScreen.bottom() &&
                onScreen.y < place.bottom() && covering++ == 0)
                firstCover = ::testing::PrintToString(std::vector<float>{place.x, place.y, place.w, place.h}) +
                             " over the miner " +
                             ::testing::PrintToString(std::vector<float>{onScreen.x, onScreen.y, onScreen.w, onScreen.h});
        });
        for (const char* line : {"quest_glimmer", "quest_back_to_town", "quest_report_to_crake", "quest_fortune"})
            ui().showBanner("banner_quest", line, "", 2.0f);
        for (const char* direction : {"move_right", "move_left"}) {
            if (row.walks) harness->press(direction);
            harness->runSteps(int(6.0f / Step));
            if (row.walks) harness->release(direction);
        }
        EXPECT_GT(standing, 0);
        EXPECT_EQ(covering, 0) << "steps of " << standing << ", first: the banner " << firstCover;
        EXPECT_EQ(raised > 0, row.raised) << raised << " steps of " << standing;
    }
}

} // namespace
} // namespace zor
