/*
 * Runs the inventory bar: its slot items bound to the world's inventory, the cash and orb
 * counters, the selected item's line, a depth readout, the haul value and a map view drawn inside
 * the map label. In handleInput the "inventory" action opens a selection, left and right move it
 * with wrap-around, "discard" asks the World to drop the slot, and cancel, pause or a pointer
 * press close it. Selecting grows the bar from SmallZoom to full size over ZoomTime on a
 * smooth-step curve; closing shrinks it back. A level start only raises a flag, and the next
 * update acts on it. Each update then refreshes the selection when money or the shown slot
 * changed, fades the labels, moves the map out of the miner's way and lays the slots out again
 * once the capacity or the slot area changes.
 */
#include "game/ui/ingame/InventoryMapUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include <boost/format.hpp>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/core/math/Curve.h"
#include "Framework/core/math/Scalar.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuPointer.h"
#include "Framework/store/AchievementStore.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/InventoryItemDefinition.h"
#include "game/simulation/rules/Discarding.h"
#include "game/ui/ingame/InventorySlotMenuItem.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

namespace zor {
namespace {

constexpr int MapDrawOrder = 500;
// At 4 per second the labels come up from nothing in a quarter second; at 3 per second they go out
// in about a third of a second.
constexpr float LabelRise = 4.0f;  // alpha per second
constexpr float LabelFall = 3.0f;
constexpr float FullZoom = 1.0f;
constexpr const char* DepthCounter = "cntr_depth_reached";
constexpr const char* CueRefused = "purchase_not_possible";

std::string line(const char* id) {
    return LocalizationHandler::exists() ? LocalizationHandler::instance().getLine(id) : std::string(id);
}

// The pattern filled like boost::format; arguments it lacks places for, or places it
// lacks arguments for, are left out rather than failing the text.
std::string fillPattern(const std::string& pattern, std::initializer_list<std::string> arguments) {
    // A pattern LocalizedFormat calls invalid comes back unchanged, as it does for any format
    // error boost still throws.
    if (LocalizedFormat::fromText(pattern).isInvalid()) return pattern;
    try {
        boost::format format(pattern);
        // The XOR clears only the two argument-count bits from all_error_bits, so other faults in
        // the pattern still throw and end in the catch below.
        format.exceptions(boost::io::all_error_bits ^ (boost::io::too_many_args_bit | boost::io::too_few_args_bit));
        for (const std::string& argument : arguments) format % argument;
        return format.str();
    } catch (const boost::io::format_error&) {
        return pattern;
    }
}

void setNodeX(AbstractMenuItem* item, float x) {
    // Only x moves; the node keeps its local y. A null item or node is ignored.
    if (item && item->node()) item->node()->setPosition(x, item->node()->localState().y);
}

void show(AbstractMenuItem* item, bool shown) {
    if (item) item->setVisible(shown, true);
}

// The width of an item's hit shape in its node's own units, so the slot spacing does not
// depend on the zoom the bar has when the slots are laid out.
float ownHitWidth(const AbstractMenuItem* item) {
    std::vector<fpVector2> points;
    Sprite* node = item ? item->node() : nullptr;
    // Tries the layout's "bounds" collision shape first and the node's hit shape second; the width
    // is 0 with neither.
    if (!node || !(node->findCollisionShape("bounds", points, false, false) || node->getHitShape(points, false)))
        return 0.0f;
    const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                   [](const fpVector2& a, const fpVector2& b) { return a.x < b.x; });
    // The width is the largest x minus the smallest x over the shape's points.
    return right->x - left->x;
}

std::string slotItemName(std::int32_t index) {
    char name[32];
    // Layout names count from one with two digits: index 0 gives "inventoryslot_01" and index 9
    // gives "inventoryslot_10".
    std::snprintf(name, sizeof name, "inventoryslot_%02d", int(index + 1));
    return name;
}

} // namespace

InventoryMapUI::InventoryMapUI(ISpriteManager& spriteManager, SystemComponents& gameContext,
                               const IngameGraphics& graphics, World& world, ScreenMessages& messages)
    : AbstractMenu(spriteManager, gameContext, Layout, lastViewport()),
      m_world(world),
      m_map(std::make_unique<WorldMapView>(gameContext, world)),
      m_slotsLabel(findScreenItem<AbstractMenuItem>(root(), Layout, "label_slots")),
      m_discardIndicator(findScreenItem<AbstractMenuItem>(root(), Layout, "indicator_discard")),
      m_cashLabel(findScreenItem<LabelMenuItem>(root(), Layout, "label_cash")),
      m_orbsLabel(findScreenItem<LabelMenuItem>(root(), Layout, "label_orbs")),
      m_selectedLabel(findScreenItem<LabelMenuItem>(root(), Layout, "label_selected")),
      m_depthLabel(findScreenItem<LabelMenuItem>(root(), Layout, "label_depth")),
      m_mapLabel(findScreenItem<AbstractMenuItem>(root(), Layout, "label_map")),
      m_haulLabel(findScreenItem<LabelMenuItem>(root(), Layout, "label_haulvalue")),
      m_mapHitsLabel(findScreenItem<LabelMenuItem>(root(), Layout, "label_maphits")),
      m_goal(root(), Layout) {
    // A slot missing from the layout leaves a null entry, and each later use of m_slots in this
    // screen checks for it. Every found slot is bound to its index and selects itself when
    // pressed.
    for (std::int32_t i = 0; i < SlotCount; ++i) {
        auto* slot = findScreenItem<InventorySlotMenuItem>(root(), Layout, slotItemName(i));
        m_slots[std::size_t(i)] = slot;
        if (!slot) continue;
        slot->bind(i, world, graphics);
        m_connections.push_back(slot->pressed.connect(this, &InventoryMapUI::selectSlot));
    }
    m_cashCounter = {&messages, 0, &world.progress.cash, -1, m_cashLabel, fpRect()};
    m_orbsCounter = {&messages, 0, &world.progress.orbs, -1, m_orbsLabel, fpRect()};
    // Fired by the level build, which may run on the worker: the next update takes it.
    m_connections.push_back(world.levelStarted.connect(this, [](InventoryMapUI* self) { self->m_levelPending = true; }));
    m_connections.push_back(world.inventoryChanged.connect(this, &InventoryMapUI::updateHaulValue));
    // The map draws only through this hook and only while the label is visible, so hiding the
    // label in stepMapAside hides the map too.
    if (m_mapLabel)
        m_mapLabel->drawHooks().push_back({MapDrawOrder, [this] {
                                               if (m_mapLabel->visible()) m_map->draw();
                                           }});
    loadTexts();
    // The first level was built before the screen existed.
    updateHaulValue();
    setZoom(SmallZoom);
    // Takes the current cash and orbs as seen, so only a later money change clears a selection.
    refreshSelection();
    setState(SwitchMenuItem::Intro);
}

// Disconnects before the members go, so no world or slot event reaches a screen that is being torn
// down.
InventoryMapUI::~InventoryMapUI() { m_connections.clear(); }

// The lines are cached here; refreshTexts loads them again after a change of language.
void InventoryMapUI::loadTexts() {
    m_lockedText = line("inventory_slot_locked");
    m_emptyText = line("inventory_slot_empty");
    m_formatText = line("inventory_slot_format");
    m_gemFormatText = line("inventory_slot_format_gem");
    m_discardRefusedText = line("inventory_discard_refused");
}

std::int32_t InventoryMapUI::capacity() const { return m_world.progress.inventory.capacity; }

bool InventoryMapUI::handleInput(InputState& input) {
    // The menu's own items get the input first.
    if (AbstractMenu::handleInput(input)) return true;
    const ActorObject* player = m_world.player();
    // While the player is busy in any way, an open selection closes and the input passes on
    // unused.
    if (player && player->busyFlags != 0) {
        if (m_selected != -1) closeSelection();
        return false;
    }
    if (m_selected != -1) {
        const MenuPointer pointer = MenuPointer::read(input);
        // With a selection open, a pointer press, cancel, "inventory" or pause closes it and uses
        // up the input.
        if ((pointer.held && pointer.wentDown) || input.wasPressed("menu_cancel") || input.wasPressed("inventory") ||
            input.wasPressed(InputPause)) {
            closeSelection();
            return true;
        }
    } else {
        // With nothing selected, only "inventory" opens a selection. It opens at the remembered
        // slot if that is still within capacity, otherwise at slot 0.
        if (!input.wasPressed("inventory")) return false;
        selectSlot(m_remembered >= 0 && m_remembered < capacity() ? m_remembered : 0);
        return true;
    }
    // A direction held when the selection opened moves it only once let go.
    m_suppressLeft = m_suppressLeft && input.isHeld("menu_left");
    m_suppressRight = m_suppressRight && input.isHeld("menu_right");
    // Wrap-around example with capacity 4: left from 0 gives (0+4-1)%4 = 3, and right from 3 gives
    // 0. The max with 1 keeps the modulo from dividing by zero.
    const std::int32_t slots = std::max(capacity(), 1);
    if (!m_suppressLeft && input.wasPressedOrRepeated("menu_left"))
        selectSlot((m_selected + slots - 1) % slots);
    else if (!m_suppressRight && input.wasPressedOrRepeated("menu_right"))
        selectSlot((m_selected + 1) % slots);
    else if (input.wasPressed("discard"))
        discardSelected();
    // Any other input is swallowed while a selection is open.
    return true;
}

void InventoryMapUI::update(const UpdateRecord& record) {
    // exchange reads and clears the flag in one step, so a level start raised on the worker during
    // this update is still seen on the next one.
    if (m_levelPending.exchange(false)) onLevelBuilt();
    if (m_world.level) {
        // The map's area follows the map label's hit bounds every step, and is an empty rect
        // without the label.
        m_map->setMapArea(m_mapLabel ? m_mapLabel->getHitBounds() : fpRect());
        m_map->update(record);
        std::int32_t depth = 0;
        const bool hasDepth = m_world.getPlayerDepth(depth);
        show(m_depthLabel, hasDepth);
        // The depth text and the achievement counter change only when the whole-metre depth
        // changes, for example 12 gives "12 m".
        if (hasDepth && depth != m_shownDepth) {
            m_shownDepth = depth;
            if (m_depthLabel) m_depthLabel->setTextIfChanged(std::to_string(depth) + " m");
            updateAchievementCounter(depth, false, DepthCounter);
        }
        const ActorObject* player = m_world.player();
        // A sale forgets the remembered slot, so the next selection opens at slot 0.
        if (player && (player->busyFlags & BusyFlag::Sale)) m_remembered = -1;
    }
    // The first update after the construction or a new level only shows the numbers.
    m_cashCounter.update();
    m_orbsCounter.update();
    m_cashCounter.flags = m_orbsCounter.flags = ValueCounterLabel::ShowGains;
    if (selectionOutdated()) refreshSelection();
    updateZoom(record.stepLength);
    updateLabels(record.stepLength);
    // m_open is set here because stepMapAside reads it next.
    m_open = m_selected != -1;
    stepMapAside(record.stepLength);
    AbstractMenu::update(record);
    // After the items' own layout, which puts their nodes back where the layout has them
    // whenever the screen's area changes.
    if (m_world.level && (capacity() != m_laidOutCapacity || slotAreaChanged())) layoutSlots();
    // Measured only at small zoom, so m_coveredBottom holds the closed bar's edge and not the
    // grown one's.
    if (m_zoom == SmallZoom) measureCoveredBottom();
}

// Only stepMapAside calls this, after its null check of m_mapLabel, which this function
// dereferences.
bool InventoryMapUI::mapCoversPlay() const {
    // The sentinel's vault shows whole in the view, its generators and the miner anywhere
    // in it: the map has nothing to add there.
    if (m_world.bossFightOn()) return true;
    if (Screen::viewports().empty()) return false;
    const fpRect map = m_mapLabel->getHitBounds();
    // Subtracting this offset turns a level position into a screen position in the first viewport.
    // For example, with the camera's top-left at (100,50) and the visible area at (0,0), a level x
    // of 130 stands at screen x 30.
    const fpVector2 screenToLevel = m_world.camera.getTopLeft() - Screen::viewports().front().visibleArea.position();
    const auto covered = [&](const fpRect& inLevel) {
        fpRect onScreen{inLevel.x - screenToLevel.x, inLevel.y - screenToLevel.y, inLevel.w, inLevel.h};
        return onScreen.intersect(map);
    };
    // The map is also in the way when it overlaps the miner's bounds or any of the World's key
    // prompt areas.
    if (const ActorObject* miner = m_world.player(); miner && covered(miner->physicalObject.getBounds())) return true;
    return std::any_of(m_world.keyPromptAreas.begin(), m_world.keyPromptAreas.end(), covered);
}

void InventoryMapUI::stepMapAside(float step) {
    if (!m_mapLabel) return;
    // The open bar shows the goal over the map: then it is looked at, not played past.
    const bool covers = !m_open && mapCoversPlay();
    // The timer goes back to 0 on every step the map is in the way and grows otherwise. The map
    // returns only after MapReturnSeconds of clear play, and at once while the bar is open.
    m_mapClearTime = covers ? 0.0f : m_mapClearTime + step;
    const bool shown = m_open || m_mapClearTime >= MapReturnSeconds;
    if (m_mapLabel->visible() != shown) m_mapLabel->setVisible(shown, true);
}

void InventoryMapUI::measureCoveredBottom() {
    AbstractMenuItem* panel = root().findItem("label_inventory");
    Sprite* plate = panel && panel->node() ? panel->node()->findChild("plate") : nullptr;
    // Without the "plate" child of label_inventory the last measure stays. Example: a root bottom
    // of 720 and a plate top at 655.3 give ceil(64.7) = 65, and the result is never below 0.
    if (!plate) return;
    // Whole units: the plate's edge is drawn into the pixel row it starts in.
    m_coveredBottom = std::max(std::ceil(root().rect().bottom() - plate->computeBounds().y), 0.0f);
}

bool InventoryMapUI::slotAreaChanged() const {
    const AbstractMenuItem* area = m_slotsLabel ? m_slotsLabel->parent() : nullptr;
    // Compares the slot area's content rect with the one saved by layoutSlots. The answer is false
    // without the slots label or its parent.
    return area && area->contentRect() != m_laidOutArea;
}

bool InventoryMapUI::selectionOutdated() const {
    const PlayerProgress& progress = m_world.progress;
    // Any money change counts as outdated, because refreshSelection then clears the selection.
    if (progress.cash != m_seenCash || progress.orbs != m_seenOrbs) return true;
    const std::vector<InventorySlot>& slots = progress.inventory.slots;
    if (m_selected >= 0 && m_selected < std::int32_t(slots.size())) {
        const InventorySlot& slot = slots[std::size_t(m_selected)];
        // A selected slot is outdated once its count or item differs from what describeSelection
        // recorded.
        return slot.count != m_shownCount || slot.itemName != m_shownItem;
    }
    // A selection past the inventory's slots is outdated only if it still records an item; with
    // nothing selected, anything still recorded is outdated.
    if (m_selected >= 0) return m_shownCount != 0 || !m_shownItem.empty();
    return !m_shownItem.empty();
}

void InventoryMapUI::updateZoom(float step) {
    if (m_zoom == m_zoomTarget) return;
    // The timer runs up while growing and down while shrinking, clamped to [0, ZoomTime]. The zoom
    // is SmallZoom plus the remaining distance to 1 times smoothstep(t/ZoomTime), so halfway
    // through the time the zoom stands halfway.
    m_zoomTimer = std::clamp(m_zoomTimer + (m_zoomTarget > m_zoom ? step : -step), 0.0f, ZoomTime);
    setZoom(SmallZoom + (FullZoom - SmallZoom) * evaluateCurve(CurveType::SmoothStep, m_zoomTimer / ZoomTime));
}

void InventoryMapUI::updateLabels(float step) {
    // A selection, or a level at the surface, holds the labels for another second on every step.
    // Example: after showInventoryPanel(3) they stay up 3 s, then go out at 3 per second.
    if (m_selected != -1 || (m_world.level && m_world.level->atSurface)) m_labelHoldTime = 1.0f;
    if (m_labelHoldTime > 0.0f) {
        m_labelHoldTime -= step;
        m_labelAlpha += LabelRise * step;
    } else {
        m_labelAlpha -= LabelFall * step;
    }
    m_labelAlpha = clamp01(m_labelAlpha);
    // Only the cash, orb and haul labels fade; the selected item's line does not.
    for (AbstractMenuItem* label : {static_cast<AbstractMenuItem*>(m_cashLabel), static_cast<AbstractMenuItem*>(m_orbsLabel),
                                    static_cast<AbstractMenuItem*>(m_haulLabel)}) {
        if (label && label->node()) label->node()->setAlpha(m_labelAlpha);
    }
}

void InventoryMapUI::showInventoryPanel(float seconds) { m_labelHoldTime = seconds; }

bool InventoryMapUI::getWidgetPosition(const std::string& nodeName, fpVector2& position) const {
    // The position is the world translation of the named descendant of the layout sprite. When no
    // node has that name the result is false and position is left as it was.
    const Sprite* node = layoutSprite().findDescendant(nodeName);
    if (!node) return false;
    position = {node->worldPlacement().tx, node->worldPlacement().ty};
    return true;
}

void InventoryMapUI::refreshTexts() {
    loadTexts();
    // Clearing what was recorded makes selectionOutdated true on the next update while a slot
    // holds an item, so its line is rebuilt in the new language.
    m_shownItem.clear();
    m_shownCount = 0;
    root().refreshTexts();
    if (m_selected != -1) m_goal.show(m_world);
}

void InventoryMapUI::selectSlot(std::int32_t index) {
    // Choosing the slot already selected does nothing, and plays no cue.
    if (index == m_selected) return;
    const std::int32_t previous = m_selected;
    if (previous != -1 && m_slots[std::size_t(previous)]) m_slots[std::size_t(previous)]->selected = false;
    // Any index outside both capacity and SlotCount ends the selection; -1 stands for none.
    m_selected = index >= 0 && index < std::min(capacity(), SlotCount) ? index : -1;
    if (m_selected != -1) {
        InventorySlotMenuItem* slot = m_slots[std::size_t(m_selected)];
        if (slot) slot->selected = true;
        if (slot && slot->node()) setNodeX(m_selectedLabel, slot->node()->localState().x);
        // The bar grows only when a selection opens from none; moving between slots keeps the
        // current target.
        if (previous == -1) m_zoomTarget = FullZoom;
    } else {
        m_zoomTarget = SmallZoom;
    }
    // chosen keeps whether the index was valid, since refreshSelection may clear the selection
    // next. The cancel cue then plays when a money change cleared a fresh choice or a previous
    // selection closed.
    const bool chosen = m_selected != -1;
    // A money change since the last refresh clears a fresh selection at once: that closes it too.
    refreshSelection();
    if (m_selected != -1)
        playMenuCue(CueSelect);
    else if (previous != -1 || chosen)
        playMenuCue("menu_cancel");
}

// Plays no cue and leaves the remembered slot as it is; it serves money changes, level builds and
// closeSelection.
void InventoryMapUI::clearSelection() {
    if (m_selected == -1) return;
    if (m_slots[std::size_t(m_selected)]) m_slots[std::size_t(m_selected)]->selected = false;
    m_selected = -1;
    refreshSelection();
    m_zoomTarget = SmallZoom;
}

void InventoryMapUI::closeSelection() {
    // The slot is remembered for the next opening. The suppression flags stop a direction still
    // held when the bar reopens from moving the new selection at once.
    m_remembered = m_selected;
    clearSelection();
    playMenuCue(CueSelect);
    m_suppressLeft = m_suppressRight = true;
}

void InventoryMapUI::discardSelected() {
    const std::vector<InventorySlot>& slots = m_world.progress.inventory.slots;
    // Only a slot that exists in the inventory and the layout and holds items can be discarded; an
    // empty or locked slot closes the selection instead.
    if (m_selected >= 0 && m_selected < std::int32_t(slots.size()) && m_slots[std::size_t(m_selected)] &&
        slots[std::size_t(m_selected)].count != 0) {
        if (discardAllowed(m_world.progress)) {
            // The World does the discard; the line follows once selectionOutdated sees the slot's
            // count or item change.
            m_world.discardRequested.fire(m_selected);
            return;
        }
        // Said in the item's line, which the next change of the selection restores.
        if (m_selectedLabel) m_selectedLabel->setTextIfChanged(m_discardRefusedText);
        playMenuCue(CueRefused);
        return;
    }
    closeSelection();
}

void InventoryMapUI::refreshSelection() {
    const PlayerProgress& progress = m_world.progress;
    // A gain or a spend of cash or orbs closes an open selection.
    if (progress.cash != m_seenCash || progress.orbs != m_seenOrbs) {
        m_seenCash = progress.cash;
        m_seenOrbs = progress.orbs;
        clearSelection();
    }
    const bool selected = m_selected != -1;
    // The discard prompt shows only when discarding is allowed, and the map-hit label only once
    // the map has tier depths.
    show(m_discardIndicator, selected && discardAllowed(progress));
    show(m_selectedLabel, selected);
    show(m_mapHitsLabel, selected && !m_map->tierDepths().empty());
    if (selected)
        m_goal.show(m_world);
    else
        m_goal.hide();
    if (!selected) {
        m_shownItem.clear();
        m_shownCount = 0;
        return;
    }
    if (m_selectedLabel) m_selectedLabel->setTextIfChanged(describeSelection());
}

std::string InventoryMapUI::describeSelection() {
    const std::vector<InventorySlot>& slots = m_world.progress.inventory.slots;
    m_shownItem.clear();
    m_shownCount = 0;
    // The order of checks is: locked beyond capacity, then empty past the inventory's slots or at
    // count 0, then the item itself. The item and count recorded here are what selectionOutdated
    // compares against.
    if (m_selected >= capacity()) return m_lockedText;
    if (m_selected >= std::int32_t(slots.size()) || slots[std::size_t(m_selected)].count == 0) return m_emptyText;
    const InventorySlot& slot = slots[std::size_t(m_selected)];
    m_shownItem = slot.itemName;
    m_shownCount = slot.count;
    const InventoryItemDefinition& definition = findInventoryItemDefinition(slot.itemName);
    const std::string name = line(definition.nameStringId.c_str());
    const std::string value = std::to_string(definition.value);
    // A stackable item fills name, unit value and total: a value of 25 with 4 in the stack gives
    // "100". An item of one per stack fills only name and value.
    if (definition.maxCountPerStack > 1)
        return fillPattern(m_formatText, {name, value, std::to_string(definition.value * slot.count)});
    return fillPattern(m_gemFormatText, {name, value});
}

void InventoryMapUI::setZoom(float scale) {
    m_zoom = scale;
    for (LabelMenuItem* label : {m_cashLabel, m_orbsLabel, m_haulLabel, m_selectedLabel}) {
        if (label) label->textScale = scale;
    }
    if (AbstractMenuItem* panel = root().findItem("label_inventory"); panel && panel->node())
        panel->node()->setScale(scale, scale);
    for (InventorySlotMenuItem* slot : m_slots) {
        // The icons stand 0.15 below the zoom, so at full zoom they are drawn at 0.85.
        if (slot) slot->iconScale = {scale - 0.15f, scale - 0.15f};
    }
}

void InventoryMapUI::layoutSlots() {
    const std::int32_t slots = capacity();
    // The slots centre on x0: with 4 slots centre is 1.5, giving offsets of -1.5, -0.5, 0.5 and
    // 1.5 widths. Each width is a SlotCount-th of the slots label's width, so the spacing stays
    // the same whatever the capacity.
    const float centre = float(slots) * 0.5f - 0.5f;
    const float x0 = m_slotsLabel && m_slotsLabel->node() ? m_slotsLabel->node()->localState().x : 0.0f;
    const float width = ownHitWidth(m_slotsLabel) / float(SlotCount);
    for (std::int32_t i = 0; i < SlotCount; ++i) {
        InventorySlotMenuItem* slot = m_slots[std::size_t(i)];
        if (!slot) continue;
        // Slots beyond the capacity are hidden.
        slot->setVisible(i < slots, true);
        if (i < slots) setNodeX(slot, x0 + (float(i) - centre) * width);
    }
    // Cash and orbs move to the right end of the laid-out slots, and the haul value to the left
    // end.
    setNodeX(m_cashLabel, x0 + width * centre);
    setNodeX(m_orbsLabel, x0 + width * centre);
    setNodeX(m_haulLabel, x0 - width * centre);
    m_laidOutCapacity = slots;
    // The capacity and area are saved so update lays the slots out again only when either changes.
    if (m_slotsLabel && m_slotsLabel->parent()) m_laidOutArea = m_slotsLabel->parent()->contentRect();
}

void InventoryMapUI::updateHaulValue() {
    // Runs on every inventoryChanged event and on each level build.
    if (m_haulLabel) m_haulLabel->setTextIfChanged("$" + std::to_string(m_world.progress.inventory.totalValue()));
}

void InventoryMapUI::onLevelBuilt() {
    // Clearing the flags makes the next counter update show the new level's numbers without gains;
    // any selection closes.
    m_cashCounter.flags = m_orbsCounter.flags = 0;
    updateHaulValue();
    clearSelection();
}

} // namespace zor
