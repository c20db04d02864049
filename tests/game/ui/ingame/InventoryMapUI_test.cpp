// The inventory bar: slots laid out by the pouch's capacity, selection by keys and
// pointer, the selected item's description, discarding, and the cash and orbs labels.

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "Framework/menu/LabelMenuItem.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "game/definitions/InventoryItemDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/PlayerProgress.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/InventorySlotMenuItem.h"
#include "game/ui/widgets/MenuScreens.h"
#include "tests/game/ui/LabelText.h"
#include "tests/game/ui/ingame/InventoryBarFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using test::InventoryBar;

TEST_F(InventoryBar, TheSlotsOfThePouchAreShownCentredAndLaidOutAgainWhenItGrows) {
    AbstractMenuItem* row = screen->root().findItem("label_slots");
    ASSERT_NE(row, nullptr);
    const float x0 = nodeX(row);
    // The row's 360 units, unzoomed, hold nine slots.
    const float width = 40.0f;
    struct Case {
        std::int32_t capacity;
        float centre;
    };
    for (const Case c : {Case{4, 1.5f}, Case{5, 2.0f}, Case{9, 4.0f}}) {
        world.progress.inventory.capacity = c.capacity;
        step();
        EXPECT_EQ(screen->laidOutCapacity(), c.capacity) << "at the first update";
        for (std::int32_t i = 0; i < InventoryMapUI::SlotCount; ++i) {
            InventorySlotMenuItem* slot = screen->slot(i);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->visible(), i < c.capacity) << c.capacity << " slot " << i;
            if (i < c.capacity) {
                EXPECT_FLOAT_EQ(nodeX(slot), x0 + (float(i) - c.centre) * width);
            }
        }
        EXPECT_FLOAT_EQ(nodeX(screen->root().findItem("label_cash")), x0 + width * c.centre);
        EXPECT_FLOAT_EQ(nodeX(screen->root().findItem("label_orbs")), x0 + width * c.centre);
        EXPECT_FLOAT_EQ(nodeX(screen->root().findItem("label_haulvalue")), x0 - width * c.centre);
    }
}

TEST_F(InventoryBar, TheSlotItemsShowLockedEmptyAndUsedWithTheirCountersAndValue) {
    fill(0, "ore_00", 3);
    fill(2, "mire_egg", 1);
    step();
    InventorySlotMenuItem& stack = *screen->slot(0);
    EXPECT_EQ(stack.state(), InventorySlotMenuItem::Used);
    EXPECT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.maxPerStack(), 10);
    EXPECT_EQ(int(stack.node()->currentFrame()), stack.node()->getAnimationFirstFrame("used"));
    AbstractMenuItem* fillBar = stack.findChild("label_slot_counter", true);
    ASSERT_NE(fillBar, nullptr);
    EXPECT_TRUE(fillBar->visible());
    EXPECT_FLOAT_EQ(fillBar->node()->findVisibleChild()->crop().w, 0.3f);
    const auto* value = dynamic_cast<LabelMenuItem*>(stack.findChild("label_combined_value__tinylight__c", true));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->textMesh()->text, "$12");

    InventorySlotMenuItem& gem = *screen->slot(2);
    EXPECT_EQ(gem.state(), InventorySlotMenuItem::Used);
    EXPECT_FALSE(gem.findChild("label_slot_counter", true)->visible());
    EXPECT_TRUE(gem.findChild("label_slot_counter_single", true)->visible());
    EXPECT_EQ(screen->slot(1)->state(), InventorySlotMenuItem::Empty);
    EXPECT_EQ(screen->slot(5)->state(), InventorySlotMenuItem::Locked);

    world.progress.inventory.slots[0].count = 0;
    step();
    EXPECT_EQ(stack.state(), InventorySlotMenuItem::Empty);
    EXPECT_TRUE(stack.itemName().empty());
    EXPECT_EQ(stack.maxPerStack(), 4);
    EXPECT_EQ(value->textMesh()->text, "");
}

TEST_F(InventoryBar, TheSelectionNamesTheItemWithTheStackOrTheGemPattern) {
    world.progress.items.counts["pickaxe_pre"] = 1;  // the throw-away key is offered
    fill(0, "ore_00", 3);
    fill(1, "mire_egg", 1);
    struct Case {
        std::int32_t slot;
        std::string text;
    };
    for (const Case& c : {Case{0, "Copper ore: $4 each, $12 in all"}, Case{1, "Mire egg: worth $20"},
                          Case{2, "Empty slot"}}) {
        screen->selectSlot(c.slot);
        step();
        EXPECT_EQ(text("label_selected"), c.text);
        EXPECT_TRUE(screen->root().findItem("label_selected")->visible());
        EXPECT_TRUE(screen->root().findItem("indicator_discard")->visible());
    }
    // The stack grows while selected: the text follows.
    world.progress.inventory.slots[0].count = 5;
    screen->selectSlot(0);
    step();
    EXPECT_EQ(text("label_selected"), "Copper ore: $4 each, $20 in all");
    screen->clearSelection();
    step();
    EXPECT_FALSE(screen->root().findItem("label_selected")->visible());
    EXPECT_FALSE(screen->root().findItem("indicator_discard")->visible());
}

// Each slot's worth stands on the plate above its slot; the haul's worth, the money and the
// selected item's line stand above the plate, none over another, at the small zoom and the
// full one alike.
TEST_F(InventoryBar, TheWorthOfEachSlotStandsOnThePlateAndTheHaulAboveIt) {
    fill(0, "ore_00", 1);
    world.inventoryChanged.fire();
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        if (selected) screen->selectSlot(0);
        step(1.0f);
        const fpRect plate = screen->layoutSprite().findDescendant("plate")->computeBounds();
        const fpRect worth = findNamedChild(*screen->slot(0), "label_combined_value")->getHitBounds();
        const fpRect slot = screen->slot(0)->getHitBounds();
        EXPECT_GE(worth.y, plate.y) << "inside the plate's top edge";
        EXPECT_LE(worth.bottom(), slot.y) << "above its slot";
        std::vector<fpRect> above;
        for (const char* name : {"label_haulvalue", "label_cash", "label_orbs", "label_selected"}) {
            const fpRect box = screen->root().findItem(name)->getHitBounds();
            EXPECT_LE(box.bottom(), plate.y + 0.5f) << name << " above the plate";
            for (fpRect other : above) EXPECT_FALSE(other.intersect(box)) << name << " over another";
            above.push_back(box);
        }
        EXPECT_EQ(text("label_haulvalue"), "$4");
    }
}

// The selected item's line names the selected slot, so it stands centred over that slot
// wherever the pouch's capacity puts it (over the first of three slots it is 40 units left
// of the bar's middle), and the longest line a real stack gives, a full stack of the deepest
// gem, reads on one line inside the view in each language.
TEST_F(InventoryBar, TheSelectedItemsLineStandsOverTheSelectedSlotOnOneLineInsideTheView) {
    const float barMiddle = nodeX(screen->root().findItem("label_slots"));
    auto* line = screen->root().findItemOf<LabelMenuItem>("label_selected");
    ASSERT_NE(line, nullptr);
    for (const char* language : {"en", "de"}) {
        ASSERT_TRUE(localization->setLanguage(language));
        screen->refreshTexts();
        struct Case {
            std::int32_t capacity;
            std::int32_t slot;
        };
        for (const Case c : {Case{3, 0}, Case{3, 2}, Case{9, 0}, Case{9, 4}, Case{9, 8}}) {
            SCOPED_TRACE(std::string(language) + ", slot " + std::to_string(c.slot) + " of " +
                         std::to_string(c.capacity));
            world.progress.inventory.capacity = c.capacity;
            fill(std::size_t(c.slot), "glimmer_shard", 5);
            step();
            screen->selectSlot(c.slot);
            step(0.5f);
            ASSERT_FLOAT_EQ(screen->zoom(), 1.0f);
            if (c.capacity == 3 && c.slot == 0) {
                EXPECT_FLOAT_EQ(nodeX(line), barMiddle - 40.0f);
            }
            const fpRect box = line->getHitBounds();
            const fpRect slot = screen->slot(c.slot)->getHitBounds();
            EXPECT_NEAR(box.x + box.w / 2.0f, slot.x + slot.w / 2.0f, 0.01f);
            const fpRect text = line->getTextBounds();
            EXPECT_NEAR(box.x + text.x + text.w / 2.0f, box.x + box.w / 2.0f, 1.0f) << "centred in its box";
            EXPECT_LE(text.h, box.h) << "one line: " << line->textMesh()->text;
            EXPECT_GE(box.x + text.x, 0.0f) << "inside the view's left edge";
            EXPECT_LE(box.x + text.right(), 640.0f) << "inside the view's right edge";
            screen->clearSelection();
            world.progress.inventory.slots.clear();
            step(0.5f);
        }
    }
}

// Why a stack cannot be thrown away yet stands in the same line, over the slot wherever
// the pouch puts it: whole on one line inside the view in each language (the German line
// once wrapped after "die" and lost the rest below its box).
TEST_F(InventoryBar, TheThrowAwayRefusalReadsWholeOnOneLineInsideTheViewInEachLanguage) {
    auto* line = screen->root().findItemOf<LabelMenuItem>("label_selected");
    ASSERT_NE(line, nullptr);
    for (const char* language : {"en", "de"}) {
        ASSERT_TRUE(localization->setLanguage(language));
        screen->refreshTexts();
        for (const std::int32_t slot : {0, 4, 8}) {
            SCOPED_TRACE(std::string(language) + ", slot " + std::to_string(slot) + " of 9");
            world.progress.inventory.capacity = 9;
            fill(std::size_t(slot), "ore_00", 2);
            step();
            screen->selectSlot(slot);
            step();
            EXPECT_TRUE(press("Key.X"));
            step(0.5f);
            ASSERT_EQ(text("label_selected"), localLine("inventory_discard_refused"));
            EXPECT_TRUE(test::drawsEveryLetter(*line)) << "cut off: " << line->textMesh()->text;
            const fpRect box = line->getHitBounds();
            const fpRect text = line->getTextBounds();
            EXPECT_LE(text.h, box.h) << "one line: " << line->textMesh()->text;
            EXPECT_GE(box.x + text.x, 0.0f) << "inside the view's left edge";
            EXPECT_LE(box.x + text.right(), 640.0f) << "inside the view's right edge";
            screen->clearSelection();
            world.progress.inventory.slots.clear();
            step(0.5f);
        }
    }
}

TEST_F(InventoryBar, SteppingLeftFromTheFirstSlotSelectsTheLastAndAHeldDirectionWaitsForRelease) {
    EXPECT_TRUE(press("Key.I"));
    EXPECT_EQ(screen->selectedSlot(), 0);
    EXPECT_TRUE(press("Key.Left"));
    EXPECT_EQ(screen->selectedSlot(), 3) << "capacity 4";
    EXPECT_TRUE(press("Key.Right"));
    EXPECT_EQ(screen->selectedSlot(), 0);
    EXPECT_TRUE(press("Key.I"));
    EXPECT_EQ(screen->selectedSlot(), -1);
    EXPECT_EQ(screen->rememberedSlot(), 0);

    // Opened while walking left: the held key does not move the selection.
    hold("Key.Left", true);
    EXPECT_TRUE(press("Key.I"));
    EXPECT_TRUE(press("Key.Left"));
    EXPECT_EQ(screen->selectedSlot(), 0);
    hold("Key.Left", false);
    EXPECT_TRUE(press("Key.Left"));
    EXPECT_EQ(screen->selectedSlot(), 3);
    // Closing remembers the slot; the next opening starts there.
    EXPECT_TRUE(press("Key.Escape"));
    EXPECT_TRUE(press("Key.I"));
    EXPECT_EQ(screen->selectedSlot(), 3);
    EXPECT_TRUE(press("Key.P"));
    EXPECT_EQ(screen->selectedSlot(), -1);
    EXPECT_FALSE(press("Key.Left")) << "nothing selected: the game has the keys";
}

TEST_F(InventoryBar, ASelectionOpensTheScreenZoomsInAndClosesForASlotBeyondThePouch) {
    EXPECT_FALSE(screen->inventorySlotSelected());
    screen->selectSlot(2);
    step();
    EXPECT_TRUE(screen->inventorySlotSelected());
    EXPECT_TRUE(screen->slot(2)->selected);
    step(0.3f);
    EXPECT_FLOAT_EQ(screen->zoom(), 1.0f);
    EXPECT_FLOAT_EQ(screen->slot(0)->iconScale.x, 0.85f);

    screen->selectSlot(6);
    step();
    EXPECT_EQ(screen->selectedSlot(), -1);
    EXPECT_FALSE(screen->slot(2)->selected);
    EXPECT_FALSE(screen->inventorySlotSelected());
    step(0.3f);
    EXPECT_FLOAT_EQ(screen->zoom(), InventoryMapUI::SmallZoom);
    EXPECT_FLOAT_EQ(screen->slot(0)->iconScale.x, 0.6f);
}

TEST_F(InventoryBar, DiscardFiresTheSlotOfAFullOneAndClosesOnAnEmptyOne) {
    std::vector<std::int32_t> discarded;
    EventConnection connection =
        world.discardRequested.connect(&discarded, [](std::vector<std::int32_t>* list, std::int32_t slot) {
            list->push_back(slot);
        });
    world.progress.items.counts["pickaxe_pre"] = 1;
    fill(1, "ore_00", 2);
    screen->selectSlot(1);
    EXPECT_TRUE(press("Key.X"));
    EXPECT_EQ(discarded, std::vector<std::int32_t>{1});
    EXPECT_EQ(screen->selectedSlot(), 1) << "the selection stays while the slot empties";

    world.progress.inventory.slots[1].count = 0;
    EXPECT_TRUE(press("Key.X"));
    EXPECT_EQ(discarded.size(), 1u);
    EXPECT_EQ(screen->selectedSlot(), -1);
    screen->selectSlot(3);
    screen->discardSelected();
    EXPECT_EQ(discarded.size(), 1u) << "a slot the list does not reach";
    EXPECT_EQ(screen->selectedSlot(), -1);
}

// Before the pick is sharpened the rules keep every stack: X offers nothing then, and
// pressed anyway says why in the item's line instead of asking in vain; once sharpened, X
// is offered and throws the stack away.
TEST_F(InventoryBar, TheThrowAwayKeyIsOfferedAndWorksOnlyOnceThePickIsSharpenedAndSaysWhyBefore) {
    std::vector<std::int32_t> discarded;
    EventConnection connection =
        world.discardRequested.connect(&discarded, [](std::vector<std::int32_t>* list, std::int32_t slot) {
            list->push_back(slot);
        });
    const auto* indicator = screen->root().findItem("indicator_discard");
    ASSERT_NE(indicator, nullptr);
    fill(0, "ore_00", 2);
    EXPECT_TRUE(press("Key.I"));
    ASSERT_EQ(screen->selectedSlot(), 0);
    step();
    EXPECT_FALSE(indicator->visible()) << "no throw-away key offered before the sharpening";
    const std::string described = text("label_selected");
    EXPECT_TRUE(press("Key.X"));
    EXPECT_TRUE(discarded.empty());
    EXPECT_EQ(text("label_selected"), localLine("inventory_discard_refused"));
    EXPECT_EQ(screen->selectedSlot(), 0) << "the stack stays selected";
    step();
    EXPECT_EQ(text("label_selected"), localLine("inventory_discard_refused")) << "kept while nothing changes";
    EXPECT_TRUE(press("Key.Right"));
    EXPECT_TRUE(press("Key.Left"));
    EXPECT_EQ(text("label_selected"), described) << "the item's line again";

    world.progress.items.counts["pickaxe_pre"] = 1;
    EXPECT_TRUE(press("Key.I"));
    EXPECT_TRUE(press("Key.I"));
    step();
    EXPECT_TRUE(indicator->visible());
    EXPECT_TRUE(press("Key.X"));
    EXPECT_EQ(discarded, std::vector<std::int32_t>{0});
}

// The map's "x1", "x2" beside its tier lines are explained over it while the bar is open,
// and only when the map shows such lines.
TEST_F(InventoryBar, TheMapsHitCountsAreExplainedWhileTheBarIsOpen) {
    const auto* label = screen->root().findItemOf<LabelMenuItem>("label_maphits");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->visible()) << "closed";
    screen->selectSlot(0);
    step();
    EXPECT_FALSE(label->visible()) << "a map without tier lines";
    screen->clearSelection();
    screen->addMapTierDepth(12.0f);
    screen->selectSlot(0);
    step();
    EXPECT_TRUE(label->visible());
    EXPECT_EQ(text("label_maphits"), localLine("inventory_map_hits"));
    screen->clearSelection();
    step();
    EXPECT_FALSE(label->visible());
}

// The small map steps aside from the play it would cover: the miner or a key prompt under
// it, anywhere in the sentinel's vault (its generators stand where the map would be); it
// comes back only once that has been clear of it for a moment, and the opened bar, which
// shows the goal over it, always shows it.
TEST_F(InventoryBar, TheSmallMapStepsAsideFromWhatItWouldCover) {
    const AbstractMenuItem* map = screen->root().findItem("label_map");
    ASSERT_NE(map, nullptr);
    step();
    const fpRect area = map->getHitBounds();
    const fpVector2 under{area.x + area.w / 2.0f, area.y + area.h / 2.0f};
    const ActorObject* sentinel = world.spawnActorFacingRight("vault_sentinel", {2000.0f, 2000.0f});
    ASSERT_NE(sentinel, nullptr);
    const struct {
        const char* what;
        fpVector2 miner;
        std::vector<fpRect> prompts;
        bool fight, open;
        bool shown;
    } cases[] = {
        {"the miner elsewhere", {100.0f, 100.0f}, {}, false, false, true},
        {"the miner under it", under, {}, false, false, false},
        {"the miner at its left edge", {area.x - 4.0f, under.y}, {}, false, false, false},
        {"a key prompt under it", {100.0f, 100.0f}, {{under.x - 20.0f, under.y, 40.0f, 16.0f}}, false, false, false},
        {"a key prompt beside it", {100.0f, 100.0f}, {{area.x - 60.0f, under.y, 40.0f, 16.0f}}, false, false, true},
        {"the sentinel's fight", {100.0f, 100.0f}, {}, true, false, false},
        {"the bar opened over the miner", under, {}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        centrePlayerAt(c.miner);
        world.keyPromptAreas = c.prompts;
        world.bossId = c.fight ? sentinel->id() : 0;
        if (c.open) screen->selectSlot(0);
        step();
        EXPECT_EQ(map->visible(), c.shown) << "at once";
        step(InventoryMapUI::MapReturnSeconds + 0.1f);
        EXPECT_EQ(map->visible(), c.shown) << "and later";
        screen->clearSelection();
        // Cleared: the map is back after the moment, not before.
        centrePlayerAt({100.0f, 100.0f});
        world.keyPromptAreas.clear();
        world.bossId = 0;
        step();
        EXPECT_EQ(map->visible(), c.shown) << "just after";
        step(InventoryMapUI::MapReturnSeconds);
        EXPECT_TRUE(map->visible()) << "a moment after";
    }
}

// A player who missed a goal's banner looks for it in the opened bar: over the map stand
// the current quest's line and how far a money goal is, in the language shown; closed, the
// bar shows neither.
TEST_F(InventoryBar, TheCurrentGoalStandsOverTheMapWhileTheBarIsOpen) {
    const AbstractMenuItem* goal = screen->root().findItem("layout_goal");
    ASSERT_NE(goal, nullptr);
    world.progress.questIndex = questIndexByName("q_fortune");
    world.progress.cash = 212;
    step();
    EXPECT_FALSE(goal->visible()) << "closed";
    screen->selectSlot(0);
    step();
    ASSERT_TRUE(goal->visible());
    EXPECT_EQ(text("label_goal"), localLine("quest_fortune"));
    EXPECT_EQ(text("label_goal_progress"), "$212 of $300");
    EXPECT_EQ(text("label_goal_caption"), localLine("ui_current_goal"));
    const fpRect map = screen->root().findItem("label_map")->getHitBounds();
    const fpRect shown = screen->root().findItem("label_goal")->getHitBounds();
    EXPECT_LE(shown.bottom(), map.y) << "over the map";

    ASSERT_TRUE(LocalizationHandler::instance().setLanguage("de"));
    screen->refreshTexts();
    EXPECT_EQ(text("label_goal"), "Spar dir ein Vermögen an: $300.");
    EXPECT_EQ(text("label_goal_progress"), "$212 von $300");
    ASSERT_TRUE(LocalizationHandler::instance().setLanguage("en"));
    screen->closeSelection();
    step();
    EXPECT_FALSE(goal->visible());

    // A goal without an amount shows its line alone.
    world.progress.questIndex = questIndexByName("q_glimmer");
    screen->selectSlot(0);
    step();
    EXPECT_EQ(text("label_goal"), localLine("quest_glimmer"));
    EXPECT_EQ(text("label_goal_progress"), "");
}

TEST_F(InventoryBar, MoneyChangesAndControlLocksClearTheSelection) {
    screen->selectSlot(1);
    step();
    world.progress.cash += 10;
    step();
    EXPECT_EQ(screen->selectedSlot(), -1);

    screen->selectSlot(2);
    player->busyFlags = BusyFlag::Script;
    EXPECT_FALSE(press("Key.I"));
    EXPECT_EQ(screen->selectedSlot(), -1);
    EXPECT_EQ(screen->rememberedSlot(), 2);
    player->busyFlags = BusyFlag::Sale;
    step();
    EXPECT_EQ(screen->rememberedSlot(), -1) << "a sale forgets the slot";
}

TEST_F(InventoryBar, GainsFloatButNotRightAfterALevelStarts) {
    world.progress.cash = 100;
    step();
    EXPECT_EQ(text("label_cash"), "100");
    const std::size_t before = messages.messages().size();
    world.progress.cash = 150;
    step();
    EXPECT_EQ(messages.messages().size(), before + 1) << "+50 floats";
    // Beside the counter's digits, not over them.
    const auto* cash = screen->root().findItemOf<LabelMenuItem>("label_cash");
    const fpRect digits = cash->getTextBounds();
    const fpRect gain = messages.messages().back().text->bounds;
    EXPECT_GT(gain.x, cash->getHitBounds().x + digits.x + digits.w);

    world.levelStarted.fire();
    world.progress.cash = 400;
    world.progress.orbs = 3;
    step();
    EXPECT_EQ(messages.messages().size(), before + 1);
    EXPECT_EQ(text("label_cash"), "400");
    EXPECT_EQ(text("label_orbs"), "3");
}

TEST_F(InventoryBar, APickupShowsTheMoneyLabelsForItsTime) {
    step(1.0f);
    EXPECT_FLOAT_EQ(screen->labelAlpha(), 0.0f);
    screen->showInventoryPanel(3.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(screen->labelAlpha(), 1.0f);
    step(2.4f);
    EXPECT_FLOAT_EQ(screen->labelAlpha(), 1.0f);
    step(0.25f);
    EXPECT_LT(screen->labelAlpha(), 1.0f);
    EXPECT_GT(screen->labelAlpha(), 0.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(screen->labelAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(screen->root().findItem("label_cash")->node()->localState().a, 0.0f);
}

TEST_F(InventoryBar, TheHaulValueAndTheDepthFollowTheWorld) {
    fill(0, "ore_00", 3);
    fill(1, "mire_egg", 1);
    world.inventoryChanged.fire();
    EXPECT_EQ(text("label_haulvalue"), "$32");
    world.level->startDepth = 100;
    step();
    EXPECT_TRUE(screen->root().findItem("label_depth")->visible());
    EXPECT_EQ(text("label_depth"), "102 m");
    world.level->atSurface = true;
    step();
    EXPECT_FALSE(screen->root().findItem("label_depth")->visible());
}

// The haul's label shows every digit of the most a pouch can hold: the largest pouch the
// upgrades give, every slot a full stack of the item whose stack is worth most. "$1275"
// once showed as "$127".
TEST_F(InventoryBar, TheHaulValueShowsEveryDigitOfTheMostAPouchHolds) {
    PlayerProgress largest;
    for (const auto& upgrade : upgradeRegistry().definitions()) largest.items.counts[upgrade->name] = upgrade->limit;
    pouchCapacity(largest);
    std::string richest;
    std::int64_t stackWorth = 0;
    for (const auto& item : inventoryItemRegistry().definitions()) {
        const std::int64_t worth = std::int64_t(item->value) * item->maxCountPerStack;
        if (worth <= stackWorth) continue;
        stackWorth = worth;
        richest = item->name;
    }
    ASSERT_GT(largest.inventory.capacity, 4);
    ASSERT_GT(stackWorth, 0);
    world.progress.inventory.capacity = largest.inventory.capacity;
    for (std::int32_t slot = 0; slot < largest.inventory.capacity; ++slot)
        fill(std::size_t(slot), richest, findInventoryItemDefinition(richest).maxCountPerStack);
    world.inventoryChanged.fire();
    step();
    const std::int64_t most = stackWorth * largest.inventory.capacity;
    std::cout << "The most a pouch holds: $" << most << " in " << largest.inventory.capacity << " stacks of "
              << richest << "\n";
    EXPECT_EQ(text("label_haulvalue"), "$" + std::to_string(most));
    ASSERT_EQ(screen->zoom(), InventoryMapUI::SmallZoom) << "the bar at its smallest";
    EXPECT_TRUE(test::showsWhole(*screen->root().findItemOf<LabelMenuItem>("label_haulvalue")));
}

// The coins carried show every digit on the bar at its smallest: "12263" once showed as
// "1226", laid out at the font's full size in the zoomed-out box and then drawn shrunk.
TEST_F(InventoryBar, TheCoinsCarriedShowEveryDigitAtTheBarsSmallestZoom) {
    const auto& cash = *screen->root().findItemOf<LabelMenuItem>("label_cash");
    for (const std::int32_t coins : {12263, 17000}) {
        world.progress.cash = coins;
        step();
        ASSERT_EQ(screen->zoom(), InventoryMapUI::SmallZoom);
        EXPECT_EQ(text("label_cash"), std::to_string(coins));
        EXPECT_TRUE(test::drawsEveryLetter(cash)) << coins;
        // Drawn shrunk about its middle, the figure stays on the bar's plate.
        const fpRect digits = placedTextBox(cash);
        const float drawnRight = digits.x + digits.w * (1.0f + cash.textScale) / 2.0f;
        EXPECT_LE(drawnRight, cash.getHitBounds().right()) << coins;
    }
}

TEST_F(InventoryBar, TheMoneyNodesAreFoundForFlyingPickups) {
    for (const char* name : {"treasure", "orbs"}) {
        fpVector2 position(-1.0f, -1.0f);
        EXPECT_TRUE(screen->getWidgetPosition(name, position)) << name;
        EXPECT_GT(position.x, 320.0f) << name << ": right of the bar's centre";
        EXPECT_GT(position.y, 180.0f) << name << ": in the lower half";
    }
    fpVector2 untouched(7.0f, 7.0f);
    EXPECT_FALSE(screen->getWidgetPosition("no_such_node", untouched));
    EXPECT_EQ(untouched, fpVector2(7.0f, 7.0f));
    EXPECT_EQ(warnings, std::vector<std::string>()) << "the layout has every item and font";
}

} // namespace
} // namespace zor
