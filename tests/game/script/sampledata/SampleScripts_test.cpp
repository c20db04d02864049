// The sample levels' script graphs in a harness game with the game's own level scripts.

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptLines.h"
#include "game/script/ScriptSystem.h"
#include "game/simulation/Game.h"
#include "game/simulation/Simulator.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/NPCBehaviorData.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/entity/WorldText.h"

#include "game/definitions/QuestDefinition.h"

#include "Framework/core/settings/SettingsHandler.h"

#include "tests/support/common/LogCapture.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/script/ScriptHarnessPorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace zor::test {
namespace {

namespace fs = std::filesystem;

const ScriptSystem& graphOf(GameHarness& harness) {
    const auto* scripts = dynamic_cast<const LevelScriptSimulator*>(&harness.simulator().scriptSimulator());
    EXPECT_NE(scripts, nullptr);
    EXPECT_NE(scripts->system(), nullptr);
    return *scripts->system();
}

// Also with the Game built on a worker thread of its own, as the program builds it.
TEST(SampleScripts, TheTownsGraphRunsEveryStepWithoutWarnings) {
    for (const bool workerThread : {false, true}) {
        SCOPED_TRACE(workerThread ? "on a worker thread" : "inline");
        LogCapture log;
        HarnessOptions options(1, "shalebury");
        options.sampleData = true;
        options.workerThread = workerThread;
        options.ports = &withLevelScripts;
        GameHarness harness(options);
        ASSERT_TRUE(harness.runUntilSettled(600));
        harness.runSteps(240);
        const ScriptSystem& graph = graphOf(harness);
        EXPECT_EQ(graph.nodes().size(), 33u);
        EXPECT_GE(graph.tick(), 240u);
        for (const auto& node : graph.nodes())
            for (const auto& output : node->outputs) EXPECT_GT(output->tick, 0u) << node->name << " never ran";
        EXPECT_EQ(log.warnings, std::vector<std::string>());
        EXPECT_EQ(log.errors, std::vector<std::string>());
    }
}

// A sample level's game with the level scripts, settled in the level.
std::unique_ptr<GameHarness> playIn(const std::string& level) {
    HarnessOptions options(1, level);
    options.sampleData = true;
    options.ports = &withLevelScripts;
    auto harness = std::make_unique<GameHarness>(options);
    EXPECT_TRUE(harness->runUntilSettled(600));
    EXPECT_EQ(harness->world().level->name, level);
    return harness;
}

ShapeObject& shapeNamed(GameHarness& harness, const std::string& name) {
    for (const auto& [id, shape] : harness.world().shapeObjects())
        if (shape->name == name) return *shape;
    ADD_FAILURE() << "no shape " << name;
    throw std::runtime_error("no shape " + name);
}

// One step in which the player touches the shape, pressing activate when asked.
void stepInside(GameHarness& harness, const std::string& shape, bool activate) {
    shapeNamed(harness, shape).activated = true;
    harness.world().player()->activatePressed = activate;
    harness.runSteps(1);
}

// Found before its quest's turn, the pocket leaves the line where it stands: the quests
// before its own are still to be told; the pass it gives ends its quest when that comes.
TEST(SampleScripts, TheHiddenPocketGrantsTheTubePassAndLeavesTheQuestLineWhereItStands) {
    const auto harness = playIn("cinder_hollow");
    const std::int32_t pocketQuest = questIndexByName("q_hidden_pocket");
    harness->world().progress.questIndex = pocketQuest - 2;
    for (int entry = 0; entry < 2; ++entry) {
        stepInside(*harness, "hidden_pocket", false);
        harness->runSteps(1);
    }
    // Its one firing: the pass is given with its banner.
    EXPECT_EQ(harness->world().progress.questIndex, pocketQuest - 2);
    EXPECT_EQ(itemCount("enable_tube_deepvault", harness->world().progress.items), 1);
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.showBanner banner_upgrade banner_upgrade ").size(),
              1u);
}

// Its cap says what a press does; a press before the pass says why the tube stays still.
TEST(SampleScripts, TheVaultTubeTakesTheOwnerOfItsPassToTheDeepVault) {
    const auto harness = playIn("shalebury");
    const auto shutTexts = [&] {
        std::size_t count = 0;
        for (const auto& [id, text] : harness->world().worldTexts()) count += text->lineId == "town_tube_shut" ? 1 : 0;
        return count;
    };
    stepInside(*harness, "vault_tube", false);
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.showIndicator activate prompt_ride_tube").size(), 1u);
    EXPECT_EQ(shutTexts(), 0u);
    stepInside(*harness, "vault_tube", true);
    EXPECT_FALSE(harness->simulator().levelChangePending());
    EXPECT_EQ(shutTexts(), 1u);
    harness->runSteps(240);
    harness->world().progress.items.counts["enable_tube_deepvault"] = 1;
    stepInside(*harness, "vault_tube", false);
    EXPECT_FALSE(harness->simulator().levelChangePending());
    stepInside(*harness, "vault_tube", true);
    EXPECT_EQ(shutTexts(), 0u) << "nothing to say with the pass";
    ASSERT_TRUE(harness->runUntilSettled(600));
    EXPECT_EQ(harness->world().level->name, "deepvault");
}

// Once the pass is owned Wenna strolls near the tube, never within reach of a player at it:
// a press there rides the tube and starts no talk.
TEST(SampleScripts, AtTheVaultTubeThePressRidesItWhileWennaStrollsNear) {
    HarnessOptions options(1, "shalebury");
    options.sampleData = true;
    options.ports = &withLevelScripts;
    options.gameMovement = true;  // the player's activation of townsfolk
    GameHarness harness(options);
    ASSERT_TRUE(harness.runUntilSettled(600));
    harness.world().progress.items.counts["enable_tube_deepvault"] = 1;
    harness.runSteps(60);
    const fpRect tube = shapeNamed(harness, "vault_tube").physicalObject.getBounds();
    const fpRect stroll = shapeNamed(harness, "tube_stroll").physicalObject.getBounds();
    ActorObject* wenna = nullptr;
    for (const auto& [id, object] : harness.world().gameObjects())
        if (object->name == "wenna") wenna = static_cast<ActorObject*>(object);
    ASSERT_NE(wenna, nullptr);
    // The player at the tube's end nearest her stroll, she at the stroll's end nearest it.
    ActorObject& player = *harness.world().player();
    const float feet = tube.y + tube.h;
    player.setPosition({tube.x + tube.w, feet});
    wenna->setPosition({stroll.x + wenna->definition().collisionBox.w / 2.0f, feet});
    harness.runSteps(13);  // the target is searched again within 0.2 s
    EXPECT_EQ(player.activationTargetId, 0) << "no townsperson in reach";
    stepInside(harness, "vault_tube", true);
    EXPECT_TRUE(harness.simulator().levelChangePending());
    EXPECT_EQ(harness.simulator().requestedLevel(), "deepvault");
    EXPECT_EQ(harness.rules().count("QuestTracking.talkTo wenna"), 0u);
}

TEST(SampleScripts, TheMinesSavePointSavesOnActivation) {
    const auto harness = playIn("mine1");
    const std::size_t notices = harness->recordings().callsStartingWith("UserInterface.showSavedGameNotice").size();
    stepInside(*harness, "save_point", false);
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.showIndicator activate prompt_save").size(), 1u);
    stepInside(*harness, "save_point", true);
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.showSavedGameNotice").size(), notices + 1);
}

// The arrival is touched by the player's own landing (the game's contact rules): the player
// is held and the HUD goes, and after a moment of dawn, the camera's rise (over more than a
// view's height of the dawn sky) and the fade to black the game saves and ends with the
// credits.
TEST(SampleScripts, TheDawnSavesAndEndsTheGameWithTheCredits) {
    HarnessOptions options(1, "shalebury_end");
    options.sampleData = true;
    options.ports = &withLevelScripts;
    options.gameMovement = true;
    options.gameContacts = true;
    GameHarness harness(options);
    ASSERT_TRUE(harness.runUntilSettled(600));
    const std::size_t notices = harness.recordings().callsStartingWith("UserInterface.showSavedGameNotice").size();
    harness.runSteps(60 * 3);
    EXPECT_FALSE(harness.game().quitRequested());
    EXPECT_TRUE(harness.userInterface().hudHidden());
    EXPECT_EQ(harness.world().player()->busyFlags & BusyFlag::Script, BusyFlag::Script);
    const Camera& camera = harness.world().camera;
    const float viewTop = camera.getTopLeft().y;
    float highestTop = viewTop;
    EXPECT_TRUE(harness.runUntil(
        [&] {
            highestTop = std::min(highestTop, camera.getTopLeft().y);
            return harness.game().quitRequested();
        },
        12.0f));
    EXPECT_GT(viewTop - highestTop, camera.viewSize.y) << "from " << viewTop << " to " << highestTop;
    EXPECT_EQ(harness.world().level->backdrop.texture, "Textures/backdrops/dawn_sky.png");
    EXPECT_EQ(harness.world().tintColor, PackedColor::fromChannels(0, 0, 0, 255));
    EXPECT_EQ(harness.recordings().callsStartingWith("UserInterface.showSavedGameNotice").size(), notices + 1);
    EXPECT_TRUE(SettingsHandler::instance().getBool("Menus.ShowCredits"));
    EXPECT_EQ(SettingsHandler::instance().getString("Menus.MainMenuScene"), "main_menu_end");
}

// The town with its scripts and the player's own steps and touches, settled at the arrival.
std::unique_ptr<GameHarness> walkTheTown() {
    HarnessOptions options(1, "shalebury");
    options.sampleData = true;
    options.ports = &withLevelScripts;
    options.gameMovement = true;
    options.gameContacts = true;
    auto harness = std::make_unique<GameHarness>(options);
    EXPECT_TRUE(harness->runUntilSettled(600));
    harness->runSteps(40);  // nothing can be activated in a level's first half second
    return harness;
}

// A fresh miner owns no ladder; the first step onto the hatch hands over three with Crake's
// talk, in the step of the touch, before a press there can lead down (a press finds its
// target only within 0.2 s), and stepping onto the hatch again gives no more.
TEST(SampleScripts, CrakeHandsOverThreeLaddersOnceAtTheHatchBeforeTheMine) {
    const auto talks = [](GameHarness& harness) {
        return harness.recordings().callsStartingWith("UserInterface.startConversation crake_ladders").size();
    };
    const auto ladders = [](GameHarness& harness) { return itemCount("ladder", harness.world().progress.items); };
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "stepped on, off and on again" : "stepped on once");
        const auto harness = walkTheTown();
        ActorObject& player = *harness->world().player();
        const fpVector2 arrival = player.getPosition();
        const fpRect hatch = shapeNamed(*harness, "hatch").physicalObject.getBounds();
        const fpVector2 onHatch{hatch.x + hatch.w / 2.0f, arrival.y};
        ASSERT_EQ(ladders(*harness), 0);
        ASSERT_EQ(talks(*harness), 0u) << "nothing before the hatch";

        player.setPosition(onHatch);
        player.activatePressed = true;
        harness->runSteps(1);
        EXPECT_EQ(ladders(*harness), 3) << "in the step of the first touch";
        EXPECT_EQ(talks(*harness), 1u);
        EXPECT_FALSE(harness->simulator().levelChangePending());
        harness->runSteps(12);
        if (again) {
            player.setPosition(arrival);
            harness->runSteps(30);
            player.setPosition(onHatch);
            harness->runSteps(13);
        }
        player.activatePressed = true;
        harness->runSteps(1);
        EXPECT_EQ(harness->simulator().requestedLevel(), "mine1");
        ASSERT_TRUE(harness->runUntilSettled(600));
        EXPECT_EQ(harness->world().level->name, "mine1");
        EXPECT_EQ(ladders(*harness), 3);
        EXPECT_EQ(talks(*harness), 1u);
        EXPECT_TRUE(SettingsHandler::instance().getBool("Profile.GivenLadders"));
    }
}

// A miner back on the hatch who has been given ladders before, holds none and cannot buy
// one (nothing to sell, less cash than a ladder's $10) is handed three again with Crake's
// talk; with a ladder, the coin for one or ore to sell he gets none.
TEST(SampleScripts, CrakeHandsThreeLaddersAgainToABrokeMinerWithoutOne) {
    struct Case {
        const char* what;
        std::int32_t ladders;
        std::int32_t cash;
        std::int32_t ore;
        bool given;
    };
    for (const Case c : {Case{"broke, no ladder", 0, 0, 0, true}, Case{"$9, no ladder", 0, 9, 0, true},
                         Case{"$10, no ladder", 0, 10, 0, false}, Case{"one ladder, broke", 1, 0, 0, false},
                         Case{"ore to sell, no ladder", 0, 0, 1, false}}) {
        SCOPED_TRACE(c.what);
        const auto harness = walkTheTown();
        World& world = harness->world();
        SettingsHandler::instance().setValue("Profile.GivenLadders", true);
        world.progress.items.counts["ladder"] = c.ladders;
        world.progress.cash = c.cash;
        if (c.ore > 0) {
            ASSERT_EQ(world.progress.inventory.add("ore_00", c.ore), 0);
        }
        const fpRect hatch = shapeNamed(*harness, "hatch").physicalObject.getBounds();
        world.player()->setPosition({hatch.x + hatch.w / 2.0f, world.player()->getPosition().y});
        harness->runSteps(2);
        EXPECT_EQ(itemCount("ladder", world.progress.items), c.given ? 3 : c.ladders);
        const std::vector<std::string> talks = harness->recordings().callsStartingWith("UserInterface.startConversation");
        EXPECT_EQ(talks, c.given ? std::vector<std::string>{"UserInterface.startConversation crake_ladders_again"}
                                 : std::vector<std::string>{});
    }
}

std::vector<const WorldText*> worldTexts(GameHarness& harness) {
    std::vector<const WorldText*> texts;
    for (const auto& [id, text] : harness.world().worldTexts()) texts.push_back(text);
    return texts;
}

TEST(SampleScripts, TheMineWelcomesThePlayerOnceAtTheArrival) {
    const auto harness = playIn("mine1");
    for (int entry = 0; entry < 2; ++entry) {
        stepInside(*harness, "arrival", false);
        harness->runSteps(1);
    }
    const auto texts = worldTexts(*harness);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->text, localizedScriptLine("mine_welcome"));
    EXPECT_TRUE(texts.front()->timed);
}

// The welcome floats above the miner standing at the arrival, and for its whole life stays
// well below the top of the level, where the view stops: never half off the screen.
TEST(SampleScripts, TheMineWelcomeFloatsAboveTheMinerClearOfTheTopOfTheView) {
    const auto harness = playIn("mine1");
    stepInside(*harness, "arrival", false);
    const auto texts = worldTexts(*harness);
    ASSERT_EQ(texts.size(), 1u);
    const WorldText& text = *texts.front();
    const fpRect miner = harness->world().player()->physicalObject.getBounds();
    const float start = text.getPosition().y;
    const float end = start + text.velocity.y * text.remainingTime;
    EXPECT_LT(start, miner.y) << "above the miner's head";
    EXPECT_GE(std::min(start, end), 40.0f) << "a line's height and more below the top of the level";
}

TEST(SampleScripts, TheHiddenPocketShakesRumblesAndShowsItsBanner) {
    const auto harness = playIn("cinder_hollow");
    stepInside(*harness, "hidden_pocket", false);
    EXPECT_GT(harness->world().shake.remaining, 0.0f);
    const auto& cues = harness->recordings().cues;
    EXPECT_TRUE(std::any_of(cues.begin(), cues.end(), [](const CuePlay& cue) { return cue.cue == "fallblock_rumble"; }));
    EXPECT_EQ(harness->recordings().callsStartingWith("UserInterface.showBanner banner_quest banner_pocket ").size(), 1u);
}

// With the pass owned the tube is marked and signed, until the sentinel has fallen: then it
// calls to no fight. Wenna strolls near it either way.
TEST(SampleScripts, TheVaultTubeIsMarkedAndSignedForTheOwnerOfItsPassUntilTheSentinelFalls) {
    const struct {
        const char* what;
        bool owned;
        bool fallen;
    } cases[] = {{"no pass", false, false}, {"the pass", true, false}, {"the pass, the sentinel fallen", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool owned = c.owned && !c.fallen;
        const auto harness = playIn("shalebury");
        if (c.owned) harness->world().progress.items.counts["enable_tube_deepvault"] = 1;
        if (c.fallen) harness->world().progress.items.counts["sentinel_fallen"] = 1;
        harness->runSteps(60);
        const ShapeObject& tube = shapeNamed(*harness, "vault_tube");
        const auto& markers = harness->world().destinations();
        const bool marked = std::any_of(markers.begin(), markers.end(), [&](const auto& marker) {
            return marker.second->getPosition().x == tube.getPosition().x;
        });
        EXPECT_EQ(marked, owned);
        const auto texts = worldTexts(*harness);
        const bool signed_ = std::any_of(texts.begin(), texts.end(), [](const WorldText* text) {
            return text->text == localizedScriptLine("town_tube_open");
        });
        EXPECT_EQ(signed_, owned);
        const fpRect stroll = shapeNamed(*harness, "tube_stroll").physicalObject.getBounds();
        int strollers = 0;
        for (const auto& [id, object] : harness->world().gameObjects()) {
            if (object->name != "wenna") continue;
            ++strollers;
            EXPECT_EQ(static_cast<ActorObject*>(object)->npcBehaviorData().homeArea.x, stroll.x);
        }
        EXPECT_EQ(strollers, 1);
    }
}

// Over the sentinel's vault the game says what the fight wants for as long as it is
// played: one text at a time, never gone for a step, in the view that follows the sentinel.
TEST(SampleScripts, TheSentinelsVaultSaysWhatTheFightWantsAllAlong) {
    HarnessOptions options(1, "sentinel_vault");
    options.sampleData = true;
    options.ports = &withLevelScripts;
    options.gameMovement = true;  // the camera
    GameHarness harness(options);
    ASSERT_TRUE(harness.runUntilSettled(600));
    const std::string orders = localizedScriptLine("vault_orders");
    for (int step = 0; step < 20 * 60; ++step) {
        harness.runSteps(1);
        std::vector<const WorldText*> shown;
        for (const WorldText* text : worldTexts(harness))
            if (text->text == orders) shown.push_back(text);
        ASSERT_EQ(shown.size(), 1u) << "step " << step;
        const fpRect& view = harness.world().camera.visibleRect;
        const fpVector2 at = shown.front()->getPosition();
        ASSERT_TRUE(at.x > view.x && at.x < view.x + view.w && at.y > view.y && at.y < view.y + view.h)
            << "step " << step << ": at " << at.x << "," << at.y << ", the view from " << view.y << " down "
            << view.h;
    }
}

// A vault whose sentinel fell in a fight won before is quiet: nothing of a fight is asked,
// where the fight's vault asks all along.
TEST(SampleScripts, TheVaultOfAFallenSentinelSaysNothingOfAFight) {
    for (const bool fallen : {false, true}) {
        SCOPED_TRACE(fallen ? "fallen" : "standing");
        HarnessOptions options(1, "sentinel_vault");
        options.sampleData = true;
        options.ports = &withLevelScripts;
        options.gameMovement = true;  // the camera, whose view the orders stand in
        GameHarness harness(options);
        if (fallen) harness.world().progress.items.counts["sentinel_fallen"] = 1;
        ASSERT_TRUE(harness.runUntilSettled(600));
        harness.runSteps(10 * 60);
        const std::string orders = localizedScriptLine("vault_orders");
        const std::vector<const WorldText*> texts = worldTexts(harness);
        const bool asked =
            std::any_of(texts.begin(), texts.end(), [&](const WorldText* text) { return text->text == orders; });
        EXPECT_EQ(asked, !fallen);
    }
}

// Once the sentinel has fallen the story holds the miner (the end's letterbox stands): the
// fight's orders go at once and come no more, so nothing of them stands under the bars.
TEST(SampleScripts, TheFightsOrdersGoWhenTheStoryTakesTheMiner) {
    HarnessOptions options(1, "sentinel_vault");
    options.sampleData = true;
    options.ports = &withLevelScripts;
    options.gameMovement = true;
    GameHarness harness(options);
    ASSERT_TRUE(harness.runUntilSettled(600));
    const std::string orders = localizedScriptLine("vault_orders");
    const auto shown = [&] {
        std::size_t count = 0;
        for (const WorldText* text : worldTexts(harness)) count += text->alive() && text->text == orders ? 1 : 0;
        return count;
    };
    harness.runSteps(60);
    ASSERT_EQ(shown(), 1u) << "the orders while the fight lasts";
    harness.world().player()->busyFlags |= BusyFlag::Script;
    harness.runSteps(1);
    EXPECT_EQ(shown(), 0u) << "gone with the fall";
    for (int step = 0; step < 10 * 60; ++step) {
        harness.runSteps(1);
        ASSERT_EQ(shown(), 0u) << "back at step " << step;
    }
}

// The first key of the action in the key table ("Key.W" gives "W").
std::string firstKeyOf(const std::string& action) {
    std::ifstream table(fs::absolute("BundlePC/Config/default_controls.cfg"));
    std::string line;
    while (std::getline(table, line)) {
        if (line.rfind(action + " =", 0) != 0) continue;
        const std::size_t key = line.find("Key.");
        if (key == std::string::npos) break;
        return line.substr(key + 4, line.find_first_of(", ", key) - key - 4);
    }
    ADD_FAILURE() << "the key table binds no key to " << action;
    return "?";
}

// The line's text as shown: up to the translators' note, with its breaks.
std::string lineOf(const char* language, const std::string& id) {
    std::ifstream table(fs::absolute("BundlePC/Language") / (std::string(language) + ".csv"));
    std::string line;
    while (std::getline(table, line)) {
        if (line.rfind(id + "\t", 0) != 0) continue;
        std::string text = line.substr(id.size() + 1, line.find('\t', id.size() + 1) - id.size() - 1);
        for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
            text.replace(at, 2, "\n");
        return text;
    }
    return "";
}

bool namesKey(const std::string& text, const std::string& key) {
    return std::regex_search(text, std::regex("(^|[^A-Za-z])" + key + "([^A-Za-z]|$)"));
}

// What the vault and Crake say of the strike, in both languages, names the keys the key
// table binds: up with the strike.
TEST(SampleScripts, TheFightsOrdersNameTheKeysOfTheKeyTableInBothLanguages) {
    const std::string up = firstKeyOf("move_up");
    const std::string strike = firstKeyOf("attack");
    for (const char* language : {"en", "de"})
        for (const char* id : {"vault_orders", "talk_crake_sentinel_strike"}) {
            SCOPED_TRACE(std::string(language) + " " + id);
            const std::string text = lineOf(language, id);
            ASSERT_FALSE(text.empty());
            EXPECT_TRUE(namesKey(text, up)) << text;
            EXPECT_TRUE(namesKey(text, strike)) << text;
        }
}

// The vault's orders say how a generator breaks, with either tool a miner may bring, in
// both languages: a miner who came with the drill chosen learns it breaks them too.
TEST(SampleScripts, TheFightsOrdersSayThePickAndTheDrillBreakAGenerator) {
    const struct {
        const char* language;
        const char* pick;
        const char* drill;
    } tools[] = {{"en", "pick", "drill"}, {"de", "Spitzhacke", "Bohrer"}};
    for (const auto& words : tools) {
        SCOPED_TRACE(words.language);
        const std::string text = lineOf(words.language, "vault_orders");
        EXPECT_TRUE(namesKey(text, words.pick)) << text;
        EXPECT_TRUE(namesKey(text, words.drill)) << text;
    }
}

} // namespace
} // namespace zor::test
