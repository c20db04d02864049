// The status display on the sample layout and player: bar values as the simulation pushes
// them every step, glows, the prompt above the player and the World's reset.

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/widgets/Indicator.h"
#include "game/simulation/rules/DeathCost.h"
#include "game/ui/ingame/DeathCostText.h"
#include "game/ui/ingame/KeyPromptStack.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/InterfaceFixture.h"
#include "tests/support/allocations/CountingAllocator.h"

namespace zor {
namespace {

constexpr float Step = 1.0f / 60.0f;

class StatusDisplayTest : public test::InterfaceFixture {
protected:
    StatusDisplayTest() : world(random) {
        world.level = std::make_shared<Level>();
        player = world.spawnPlayer();
        // Low in the view, with room for prompts over him.
        player->setPosition({320.0f, 300.0f});
        status = std::make_unique<StatusUI>(*ui, *components, world);
    }
    // One simulation step: the value pushed, then the display's update.
    void step(float health, float water = 5.0f, float light = 4.0f) {
        status->setHealth(health, 8.0f);
        status->setWater(water, 5.0f);
        status->setLight(light, 6.0f);
        UpdateRecord record;
        record.stepLength = Step;
        status->update(record);
    }
    void steps(float seconds, float health) {
        for (int i = 0; i < static_cast<int>(seconds / Step + 0.5f); ++i) step(health);
    }
    const Sprite& fill(int bar) const { return *status->bar(bar).bar->node()->findVisibleChild(); }
    // The keys of the prompts over the miner, as the default controls bind them, for the
    // prompts' rows (read from the program's bindings).
    static void bindPromptKeys() {
        const char* const bindings[][2] = {{"activate", "Key.E"},   {"move_down", "Key.S"}, {"move_down", "Key.Down"},
                                           {"jump", "Key.Space"},  {"use_tool", "Key.K"},  {"cycle_tool", "Key.R"}};
        for (const auto& [button, key] : bindings) {
            std::vector<std::string> bound;
            InputState::global().getBindings(button, bound);
            if (std::find(bound.begin(), bound.end(), key) == bound.end()) InputState::global().bind(button, key);
        }
    }
    int glow(int bar) const { return status->bar(bar).glowMode; }

    Randomizer random{3, 4};
    World world;
    ActorObject* player = nullptr;
    std::unique_ptr<StatusUI> status;
};

TEST_F(StatusDisplayTest, FallingHealthFlashesHalfASecondAndDropsAtOnce) {
    steps(0.1f, 3.0f);
    EXPECT_FLOAT_EQ(fill(StatusUI::Health).crop().w, 3.0f / 8.0f);
    step(2.0f);
    EXPECT_EQ(glow(StatusUI::Health), StatusUI::GlowFlash);
    EXPECT_FLOAT_EQ(status->shown(StatusUI::Health), 2.0f);
    EXPECT_FLOAT_EQ(fill(StatusUI::Health).crop().w, 2.0f / 8.0f);
    steps(0.45f, 2.0f);
    EXPECT_EQ(glow(StatusUI::Health), StatusUI::GlowFlash);
    steps(0.05f, 2.0f);
    EXPECT_EQ(glow(StatusUI::Health), StatusUI::GlowOff);
    EXPECT_FALSE(status->bar(StatusUI::Health).glow->node()->findVisibleChild()->enabled()) << "hidden";
}

TEST_F(StatusDisplayTest, RisingHealthFillsAtAUnitASecondWithAPulseThatFades) {
    steps(0.1f, 2.0f);
    step(3.0f);
    EXPECT_EQ(glow(StatusUI::Health), StatusUI::GlowRising);
    EXPECT_TRUE(status->bar(StatusUI::Health).pulse);
    steps(0.5f, 3.0f);
    EXPECT_NEAR(status->shown(StatusUI::Health), 2.5f + Step, 0.02f);
    EXPECT_NEAR(fill(StatusUI::Health).crop().w, status->shown(StatusUI::Health) / 8.0f, 1e-5f);
    const Sprite& end = *status->bar(StatusUI::Health).glowRight->node();
    const Sprite& band = *status->bar(StatusUI::Health).glow->node();
    EXPECT_GT(end.localState().x, band.localState().x) << "the end piece travels with the fill";
    steps(0.55f, 3.0f);
    EXPECT_FLOAT_EQ(status->shown(StatusUI::Health), 3.0f);
    EXPECT_EQ(glow(StatusUI::Health), StatusUI::GlowFading);
    steps(0.2f, 3.0f);
    EXPECT_EQ(glow(StatusUI::Health), StatusUI::GlowOff);
}

// Armour raises the maximum; whatever it is, half of it fills half the bar and full health
// the bar to its end, over a groove as long.
TEST_F(StatusDisplayTest, FullHealthFillsTheWholeBarForEveryMaximum) {
    for (const float maximum : {1.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 12.0f}) {
        SCOPED_TRACE(maximum);
        status = std::make_unique<StatusUI>(*ui, *components, world);
        const auto pushHealth = [&](float health, float seconds) {
            for (int i = 0; i < static_cast<int>(seconds / Step + 0.5f); ++i) {
                status->setHealth(health, maximum);
                UpdateRecord record;
                record.stepLength = Step;
                status->update(record);
            }
        };
        pushHealth(maximum / 2.0f, Step);
        EXPECT_NEAR(fill(StatusUI::Health).crop().w, 0.5f, 1e-5f);
        pushHealth(maximum, maximum / 2.0f + 0.1f);
        EXPECT_FLOAT_EQ(status->shown(StatusUI::Health), maximum);
        EXPECT_NEAR(fill(StatusUI::Health).crop().w, 1.0f, 1e-5f);
        EXPECT_NEAR(status->bar(StatusUI::Health).background->node()->findVisibleChild()->crop().w, 1.0f, 1e-5f);
    }
    // A maximum raised under the same value shrinks the value's share at once.
    steps(0.1f, 4.0f);
    step(4.0f);
    EXPECT_NEAR(fill(StatusUI::Health).crop().w, 0.5f, 1e-5f);
    status->setHealth(4.0f, 5.0f);
    EXPECT_NEAR(fill(StatusUI::Health).crop().w, 0.8f, 1e-5f);
}

// A level begun after a death: the simulation pushes the healed value in the step before the
// interface hears of the new level, and the bar shows it at once, without a rising glow.
TEST_F(StatusDisplayTest, AfterAWorldResetTheHealthPushedStandsAtOnce) {
    steps(0.1f, 0.0f);
    ASSERT_EQ(status->shown(StatusUI::Health), 0.0f);
    status->setHealth(8.0f, 8.0f);
    status->onWorldReset();
    UpdateRecord record;
    record.stepLength = Step;
    status->update(record);
    EXPECT_EQ(status->shown(StatusUI::Health), 8.0f);
    EXPECT_NEAR(fill(StatusUI::Health).crop().w, 1.0f, 1e-5f);
    step(8.0f);
    EXPECT_EQ(glow(StatusUI::Health), StatusUI::GlowOff);
}

TEST_F(StatusDisplayTest, HealthSteadyAtOneFlashesEveryHalfSecondOverTheFillOnly) {
    steps(0.1f, 1.0f);
    const Sprite& band = *status->bar(StatusUI::Health).glow->node()->findVisibleChild();
    int flashes = 0;
    int glowingSteps = 0;
    int before = glow(StatusUI::Health);
    for (int i = 0; i < 120; ++i) {
        step(1.0f);
        if (glow(StatusUI::Health) == StatusUI::GlowFlash && before != StatusUI::GlowFlash) ++flashes;
        before = glow(StatusUI::Health);
        if (!band.enabled()) continue;
        ++glowingSteps;
        // A glow over the whole length would show the nearly dead miner's bar as full.
        EXPECT_NEAR(band.crop().w, fill(StatusUI::Health).crop().w, 0.01f) << "step " << i;
    }
    EXPECT_EQ(flashes, 4) << "two seconds";
    EXPECT_GT(glowingSteps, 60) << "the warning glows most of the time";
}

TEST_F(StatusDisplayTest, WaterWithoutCapacityIsHiddenAndDoesNotFlash) {
    status->setWater(0.0f, 0.0f);
    status->update(UpdateRecord());
    status->setWater(0.0f, 0.0f);
    for (const AbstractMenuItem* item : {status->bar(StatusUI::Water).bar, status->bar(StatusUI::Water).background,
                                         status->bar(StatusUI::Water).icon}) {
        EXPECT_FALSE(item->node()->enabled()) << item->name();
    }
    status->flashBar(StatusUI::Water);
    EXPECT_EQ(glow(StatusUI::Water), StatusUI::GlowOff);
    status->flashBar(StatusUI::Health);
    EXPECT_EQ(glow(StatusUI::Health), StatusUI::GlowFlash);
}

TEST_F(StatusDisplayTest, LightBelowZeroShowsZeroAndTheBarEmptiesFromItsLeft) {
    step(8.0f, 5.0f, 3.0f);
    EXPECT_FLOAT_EQ(fill(StatusUI::Light).crop().x, 0.5f);
    EXPECT_FLOAT_EQ(fill(StatusUI::Light).crop().w, 0.5f);
    step(8.0f, 5.0f, -2.0f);
    EXPECT_EQ(status->shown(StatusUI::Light), 0.0f);
    EXPECT_FLOAT_EQ(fill(StatusUI::Light).crop().x, 1.0f);
    EXPECT_FLOAT_EQ(fill(StatusUI::Light).crop().w, 0.0f);
}

TEST_F(StatusDisplayTest, PromptAskedOnceFadesOutAskedEveryStepStaysAskedAgainFadesIn) {
    player->setPosition(world.camera.getTopLeft() + fpVector2(320.0f, 240.0f));
    step(8.0f);
    status->showIndicator("activate", "");
    step(8.0f);
    ASSERT_TRUE(status->currentIndicator());
    const std::shared_ptr<Indicator> prompt = status->currentIndicator();
    EXPECT_FLOAT_EQ(prompt->alpha, 1.0f);
    step(8.0f);
    EXPECT_NEAR(prompt->alpha, 1.0f - Step / 0.15f, 1e-4f);
    steps(0.15f, 8.0f);
    EXPECT_FALSE(status->currentIndicator()) << "gone after 0.15 s";
    for (int i = 0; i < 30; ++i) {
        status->showIndicator("activate", "");
        step(8.0f);
        if (i == 0) {
            EXPECT_NEAR(prompt->alpha, Step / 0.15f, 0.05f) << "fading in from nothing";
        }
    }
    EXPECT_EQ(status->currentIndicator(), prompt) << "the cached prompt";
    EXPECT_FLOAT_EQ(prompt->alpha, 1.0f);
    const fpVector2 above = player->getPosition() - world.camera.getTopLeft();
    EXPECT_FLOAT_EQ(prompt->x, above.x);
    EXPECT_FLOAT_EQ(prompt->y, above.y - 50.0f);
}

// A key lesson's prompt stands over the miner, and above the other prompt while both show,
// so neither covers the other; each fades on its own.
TEST_F(StatusDisplayTest, ALessonStandsAboveTheOtherPromptWhileBothShowAndKeepsItsOwnLabel) {
    player->setPosition(world.camera.getTopLeft() + fpVector2(320.0f, 240.0f));
    step(8.0f);
    const fpVector2 above = player->getPosition() - world.camera.getTopLeft();
    status->showIndicator("jump", "");
    status->showLesson("jump", "Jump");
    step(8.0f);
    ASSERT_TRUE(status->currentIndicator());
    ASSERT_TRUE(status->currentLesson());
    EXPECT_NE(status->currentLesson(), status->currentIndicator()) << "the same buttons, another label";
    EXPECT_EQ(status->currentLesson()->label(), "Jump");
    EXPECT_EQ(status->currentIndicator()->label(), "");
    EXPECT_FLOAT_EQ(status->currentIndicator()->y, above.y - 50.0f);
    EXPECT_FLOAT_EQ(status->currentLesson()->y, above.y - 50.0f - KeyPromptStack::Lift);
    steps(0.2f, 8.0f);
    EXPECT_FALSE(status->currentIndicator());
    EXPECT_FALSE(status->currentLesson()) << "a lesson no longer asked fades out too";
    for (int i = 0; i < 12; ++i) {
        status->showLesson("jump", "Jump");
        step(8.0f);
    }
    ASSERT_TRUE(status->currentLesson());
    EXPECT_FLOAT_EQ(status->currentLesson()->y, above.y - 50.0f) << "alone it stands where the other would";
    EXPECT_FLOAT_EQ(status->currentLesson()->alpha, 1.0f);
}

// A lesson about the cells over the miner's head ("No way up? Cut a stair...", three lines)
// stands under his feet, below the other prompts there, clear of his head and of the cells
// he must look at; where the view's foot leaves it no room, it stands over him after all.
TEST_F(StatusDisplayTest, ALessonAboutTheCellsOverTheMinerStandsUnderHisFeetWhereItFits) {
    bindPromptKeys();
    const std::string label = deathCostText("lesson_stranded", DeathCost{12, true});
    const auto showFor = [&](float feetInView) {
        player->setPosition(world.camera.getTopLeft() + fpVector2(427.0f, feetInView));
        for (int i = 0; i < 12; ++i) {
            status->showIndicator("activate", "prompt_save");
            status->showLesson("jump", label, true);
            step(8.0f);
        }
        return status->currentLesson();
    };
    const float head = player->physicalObject.getBounds().y - player->getPosition().y;
    const std::shared_ptr<Indicator> middle = showFor(160.0f);
    ASSERT_TRUE(middle && middle->labelMesh() && status->currentIndicator());
    EXPECT_GT(middle->labelTopLeft().y, 160.0f) << "under his feet";
    EXPECT_GE(middle->labelTopLeft().x, 0.0f) << "whole in the view";
    EXPECT_LE(middle->labelTopLeft().x + middle->labelMesh()->bounds.w, 640.0f) << "whole in the view";
    EXPECT_LE(middle->iconBounds().bottom(), 360.0f);
    EXPECT_LT(status->currentIndicator()->iconBounds().bottom(), 160.0f + head) << "the other prompt over him";
    const std::shared_ptr<Indicator> low = showFor(320.0f);
    ASSERT_TRUE(low);
    EXPECT_LT(low->iconBounds().bottom(), 320.0f) << "no room under his feet: over him";
    EXPECT_GE(low->labelTopLeft().y, 0.0f);
}

// Each prompt names what its keys do, in the language of the moment: one key for two things
// (activate at a townsperson, then at the hatch) is two prompts, never the first one's words;
// prompts asked in one step (talk to the townsperson at the hatch, take the hatch with Down)
// stand one above the other, the first asked lowest, with room for each one's label, and a
// lesson above them all.
TEST_F(StatusDisplayTest, EachPromptNamesWhatItsKeysDoAndPromptsAskedTogetherStandInAStack) {
    bindPromptKeys();
    step(8.0f);
    const fpVector2 above = player->getPosition() - world.camera.getTopLeft();
    status->showIndicator("activate", "prompt_talk");
    step(8.0f);
    ASSERT_TRUE(status->currentIndicator());
    EXPECT_EQ(status->currentIndicator()->label(), "Talk");
    for (int i = 0; i < 12; ++i) {
        status->showIndicator("activate", "prompt_into_mine");
        step(8.0f);
    }
    ASSERT_TRUE(status->currentIndicator());
    EXPECT_EQ(status->currentIndicator()->label(), "Into the mine") << "the same key, another target";

    steps(0.2f, 8.0f);
    for (int i = 0; i < 3; ++i) {
        status->showIndicator("activate", "prompt_talk");
        status->showIndicator("move_down", "prompt_into_mine");
        status->showLesson("jump", "Jump");
        step(8.0f);
    }
    const std::shared_ptr<Indicator> talk = status->shownIndicator("activate", "prompt_talk");
    const std::shared_ptr<Indicator> down = status->shownIndicator("move_down", "prompt_into_mine");
    ASSERT_TRUE(talk && down && status->currentLesson());
    EXPECT_EQ(status->currentIndicator(), talk) << "the first asked, lowest";
    EXPECT_EQ(down->label(), "Into the mine");
    EXPECT_FLOAT_EQ(talk->y, above.y - 50.0f);
    EXPECT_FLOAT_EQ(down->y, above.y - 50.0f - KeyPromptStack::Lift);
    EXPECT_FLOAT_EQ(status->currentLesson()->y, above.y - 50.0f - 2.0f * KeyPromptStack::Lift);
    // No prompt's label reaches into the keys of the one above it.
    EXPECT_GT(talk->labelTopLeft().y, down->iconBounds().bottom());
    EXPECT_GT(down->labelTopLeft().y, status->currentLesson()->iconBounds().bottom());

    localization->setLanguage("de");
    status->refreshTexts();
    for (int i = 0; i < 3; ++i) {
        status->showIndicator("activate", "prompt_talk");
        step(8.0f);
    }
    ASSERT_TRUE(status->currentIndicator());
    EXPECT_EQ(status->currentIndicator()->label(), localization->getLine("prompt_talk")) << "in German now";
    EXPECT_NE(status->currentIndicator()->label(), "Talk");
    localization->setLanguage("en");
}

// Wherever the miner stands in the view, the prompts over him are whole inside it: at its
// top (the mine's arrival under the level's top edge) the stack comes down, at its sides a
// row of several keys and the longest label slide in.
TEST_F(StatusDisplayTest, PromptsOverTheMinerStayWholeInsideTheView) {
    bindPromptKeys();
    const fpRect view = Screen::viewports().front().visibleArea;
    const struct {
        const char* where;
        fpVector2 feet;  // in the view
    } places[] = {
        {"in the middle", {320.0f, 250.0f}},
        {"high up, under the level's top edge", {320.0f, 90.0f}},
        {"at the left edge", {4.0f, 250.0f}},
        {"in the top right corner", {636.0f, 60.0f}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        world.camera.setTopLeft({0.0f, 0.0f});
        player->setPosition(place.feet);
        for (int i = 0; i < 12; ++i) {
            status->showIndicator("activate", "prompt_into_vault");
            status->showIndicator("move_down", "prompt_into_mine");
            status->showLesson("use_tool", localization->getLine("lesson_tool_lamp"));
            step(8.0f);
        }
        int shown = 0;
        status->forEachPrompt([&](const Indicator& prompt) {
            ++shown;
            const fpRect icons = prompt.iconBounds();
            EXPECT_GE(icons.x, view.x) << prompt.label();
            EXPECT_LE(icons.right(), view.right()) << prompt.label();
            EXPECT_GE(icons.y, view.y) << prompt.label();
            ASSERT_TRUE(prompt.labelMesh()) << prompt.label();
            const fpVector2 label = prompt.labelTopLeft();
            EXPECT_GE(label.x, view.x) << prompt.label();
            EXPECT_LE(label.x + prompt.labelMesh()->bounds.w, view.right()) << prompt.label();
            EXPECT_GE(label.y, view.y) << prompt.label();
        });
        EXPECT_EQ(shown, 3);
    }
}

// The prompts stay by the miner wherever he stands in the view: over him while they clear
// the status display's band along the top, under his feet where they would reach into it
// (at the view's top edge the lesson stood some hundred units over a miner standing high),
// never over each other.
TEST_F(StatusDisplayTest, ThePromptsStandByTheMinerUnderHimWhereTheViewHasNoRoomAbove) {
    struct Row {
        const char* name;
        float feet;  // under the view's top
        bool promptAbove, lessonAbove;
    };
    const Row rows[] = {
        {"in the middle of the view", 240.0f, true, true},
        {"high, room for one prompt", 135.0f, true, false},
        {"on a ladder at the view's top", 34.0f, false, false},
    };
    const fpRect area = Screen::viewports().front().visibleArea;
    const auto reach = [](const Indicator& prompt) {
        fpRect box = prompt.iconBounds();
        if (prompt.labelMesh()) {
            const fpVector2 at = prompt.labelTopLeft();
            box.unite(fpRect(at.x, at.y, prompt.labelMesh()->bounds.w, prompt.labelMesh()->bounds.h));
        }
        return box;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player->setPosition(world.camera.getTopLeft() + fpVector2(320.0f, row.feet));
        for (int i = 0; i < 12; ++i) {
            status->showIndicator("activate", "");
            status->showLesson("jump", "Jump");
            step(8.0f);
        }
        ASSERT_TRUE(status->currentIndicator() && status->currentLesson());
        const float feet = area.y + row.feet;
        const fpRect prompt = reach(*status->currentIndicator());
        const fpRect lesson = reach(*status->currentLesson());
        for (const auto& [box, above, what] : {std::tuple{prompt, row.promptAbove, "the prompt"},
                                                std::tuple{lesson, row.lessonAbove, "the lesson"}}) {
            if (above) {
                EXPECT_GE(box.y, area.y + status->coveredTop()) << what << " reaches into the status display's band";
                EXPECT_LE(box.bottom(), feet) << what << " over the miner";
                EXPECT_GE(box.y, feet - 120.0f) << what << " far over the miner";
            } else {
                EXPECT_GE(box.y, feet) << what << " under the miner";
                EXPECT_LE(box.bottom(), feet + 80.0f) << what << " far under the miner";
            }
        }
        EXPECT_TRUE(prompt.bottom() <= lesson.y || lesson.bottom() <= prompt.y) << "the prompts over each other";
    }
}

TEST_F(StatusDisplayTest, WithoutALevelTheUpdateChangesNothing) {
    world.level.reset();
    status->setHealth(5.0f, 8.0f);
    UpdateRecord record;
    record.stepLength = Step;
    status->update(record);
    EXPECT_TRUE(status->resetPending());
    EXPECT_EQ(fill(StatusUI::Health).crop().w, 1.0f) << "no fill drawn yet";
}

TEST_F(StatusDisplayTest, WorldResetPulsesTheLightIconByTheLampTimeUsed) {
    world.level->atSurface = true;
    ActorDefinition& definition = const_cast<ActorDefinition&>(player->definition());
    const bool refills = definition.autoRefillLight;
    const float lampTime = definition.lightTime;
    definition.autoRefillLight = true;
    player->lightTime = lampTime / 2.0f;
    status->onWorldReset();
    EXPECT_FLOAT_EQ(status->lightPulseTime(), 2.0f);
    definition.lightTime = 0.0f;
    status->onWorldReset();
    EXPECT_EQ(status->lightPulseTime(), 0.0f) << "no lamp time gives no pulse";
    definition.lightTime = lampTime;
    definition.autoRefillLight = refills;
    EXPECT_TRUE(status->resetPending());
}

TEST_F(StatusDisplayTest, GearShowsTheSelectedWeaponAndTool) {
    player->weaponIndex = 0;
    step(8.0f);
    EXPECT_FALSE(status->root().findItem("label_gear_weapon")->visible()) << "fists show no slot";
    player->weaponIndex = 1;
    step(8.0f);
    EXPECT_TRUE(status->root().findItem("label_gear_weapon")->visible());
}

// The count of a tool's items stands beside its slot; it never floats beside a hidden slot
// nor shows on a crossed-out one, where building is not allowed below the surface. The town,
// where nothing is ever built, crosses out nothing: the ladders Crake has just handed over
// show their count there, not a mark that reads as if they were useless.
TEST_F(StatusDisplayTest, TheToolCountShowsOnlyBesideAUsableShownSlot) {
    struct Case {
        const char* name;
        int tool;  // lamp 0, ladder 1, dynamite 4
        std::vector<std::pair<const char*, int>> owned;
        bool noBuilding, atSurface;
        bool slot, counter, crossed;
    };
    const Case cases[] = {
        {"ladders in the mine", 1, {{"ladder", 2}}, false, false, true, true, false},
        {"ladders in a cave", 1, {{"ladder", 2}}, true, false, true, false, true},
        {"ladders in the town", 1, {{"ladder", 3}}, true, true, true, true, false},
        {"dynamite in a cave", 4, {{"dynamite", 3}}, true, false, true, true, false},
        {"a lamp and nothing else", 0, {{"lamp", 1}}, false, false, true, true, false},
        {"the last lamp set, ladders owned", 0, {{"ladder", 2}}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.progress.items.counts.clear();
        for (const auto& [item, count] : c.owned) world.progress.items.counts[item] = count;
        world.level->disableBuilding = c.noBuilding;
        world.level->atSurface = c.atSurface;
        status = std::make_unique<StatusUI>(*ui, *components, world);
        player->toolIndex = c.tool;
        step(8.0f);
        EXPECT_EQ(status->root().findItem("label_gear_tools")->visible(), c.slot);
        EXPECT_EQ(status->root().findItem("label_toolcounter")->visible(), c.counter);
        EXPECT_EQ(status->root().findItem("label_gear_disabled")->visible(), c.crossed);
    }
}

// The slot follows the tool in hand as its items come and go, not only as the hand changes:
// lamps handed over show at once (Crake's ladders waited for a press of R), the last one set
// takes the slot away with its count, and a hand left holding nothing after a level change
// leaves no count behind (a lone "0" stood where the ladder's slot had been).
TEST_F(StatusDisplayTest, TheToolSlotFollowsTheToolInHandAsItsItemsComeAndGo) {
    struct Moment {
        const char* name;
        int tool;  // lamp 0, ladder 1; -1 none
        int lamps, ladders;
        bool slot, counter;
        const char* count;
    };
    const Moment moments[] = {
        {"a new miner, his hand empty of lamps", 0, 0, 0, false, false, ""},
        {"lamps handed to him", 0, 2, 0, true, true, "2"},
        {"the last lamp set", 0, 0, 0, false, false, ""},
        {"a ladder in hand", 1, 0, 3, true, true, "3"},
        {"the last ladder set", 1, 0, 0, false, false, ""},
        {"ladders again", 1, 0, 1, true, true, "1"},
        {"nothing in hand after a level change", -1, 0, 0, false, false, ""},
    };
    world.level->atSurface = true;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        world.progress.items.counts["lamp"] = moment.lamps;
        world.progress.items.counts["ladder"] = moment.ladders;
        player->toolIndex = moment.tool;
        step(8.0f);
        EXPECT_EQ(status->root().findItem("label_gear_tools")->visible(), moment.slot);
        const auto* counter = status->root().findItemOf<LabelMenuItem>("label_toolcounter");
        EXPECT_EQ(counter->visible(), moment.counter);
        if (moment.counter) {
            EXPECT_EQ(counter->textMesh()->text, moment.count);
        }
    }
}

// A refused building reddens the tool slot for half a second, most at a quarter; a second
// refusal during the flash starts it over.
TEST_F(StatusDisplayTest, ARefusedToolFlashesItsSlotHalfASecond) {
    world.progress.items.counts["ladder"] = 2;
    player->toolIndex = 1;
    step(8.0f);
    EXPECT_EQ(status->toolFlash(), 0.0f) << "before any refusal";
    status->flashToolSlot();
    steps(0.1f, 8.0f);
    const float rising = status->toolFlash();
    EXPECT_GT(rising, 0.0f);
    steps(0.15f, 8.0f);
    EXPECT_GT(status->toolFlash(), rising);
    EXPECT_NEAR(status->toolFlash(), 1.0f, 0.1f) << "at a quarter second";
    status->flashToolSlot();
    steps(0.4f, 8.0f);
    EXPECT_GT(status->toolFlash(), 0.0f) << "started over";
    steps(0.15f, 8.0f);
    EXPECT_EQ(status->toolFlash(), 0.0f) << "over after half a second";
}

TEST_F(StatusDisplayTest, WarmUpdateWithACachedPromptAllocatesNothing) {
    for (int i = 0; i < 40; ++i) {
        status->showIndicator("activate", "");
        step(4.0f + static_cast<float>(i % 3));
    }
    const std::string buttons = "activate", label;
    test::countedAllocations = 0;
    test::countingAllocations = true;
    for (int i = 0; i < 30; ++i) {
        status->showIndicator(buttons, label);
        step(4.0f + static_cast<float>(i % 3));
    }
    test::countingAllocations = false;
    EXPECT_EQ(test::countedAllocations.load(), 0);
}

} // namespace
} // namespace zor
