#pragma once
// The inventory bar of the play screen, layout "ui_inventory_mk2" in the last viewport:
// up to nine slots (as many as the pouch holds, centred), the cash, orbs and haul-value
// labels, the depth and the small map, which steps aside while it would cover play
// (MapReturnSeconds). Selecting a slot (pointer, or the "inventory" button) grows the bar
// from 75 % to full size, shows the current goal over the map (GoalPanel), where a player
// looks for it once its banner has gone, names the item and its value, lets
// "menu_left" and "menu_right" step through the slots and "discard" throw the stack away
// (offered, and done, only once the rules allow it; before, the item's line says why);
// while a slot is selected the screen counts as open, which pauses the game.
//
// Made on the main thread with the interface's screens; the level-built listener may run
// on the worker and only marks the level as new, the next update does the rest.

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/math/Vector.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/ui/ingame/GoalPanel.h"
#include "game/ui/ingame/WorldMapView.h"
#include "game/ui/shop/ValueCounterLabel.h"

namespace zor {

class AbstractMenuItem;
class CellSystem;
class IngameGraphics;
class InventorySlotMenuItem;
class LabelMenuItem;
class ScreenMessages;
class World;

class InventoryMapUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "ui_inventory_mk2";
    static constexpr std::int32_t SlotCount = 9;
    static constexpr float SmallZoom = 0.75f;
    static constexpr float ZoomTime = 0.3f;
    // The small map steps aside at once from the play it would cover (the miner, a key
    // prompt, the sentinel's vault) and comes back once that has been clear of it this
    // long, so a miner walking along its edge does not make it flicker.
    static constexpr float MapReturnSeconds = 0.5f;

    // The sprite manager of "Sprites/ui"; the screen messages take the floating cash and
    // orbs gains.
    InventoryMapUI(ISpriteManager& spriteManager, SystemComponents& gameContext, const IngameGraphics& graphics,
                   World& world, ScreenMessages& messages);
    ~InventoryMapUI() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;

    // What the in-game interface forwards.
    // The cash, orbs and haul labels show for this long (a pickup shows them a while).
    void showInventoryPanel(float seconds);
    void addMapTierDepth(float depthInTiles) { m_map->addTierDepth(depthInTiles); }
    void setMapToolInfo(std::int32_t toolIndex, float toolValue) { m_map->setToolInfo(toolIndex, toolValue); }
    void setMapCellSystem(std::shared_ptr<CellSystem> cells) { m_map->setCellSystem(std::move(cells)); }
    // True while a slot is selected: the game pauses and the world blurs.
    bool inventorySlotSelected() const { return m_open; }
    void clearInventorySelection() { clearSelection(); }
    // The world position of the layout node of the name ("treasure", "orbs"); false, and
    // `position` left alone, when the layout has none.
    bool getWidgetPosition(const std::string& nodeName, fpVector2& position) const;
    // How far the bar's plate reaches up from the screen's bottom edge at the bar's small
    // size, in the screen's units; measured whenever the bar is at that size (0 before).
    float coveredBottom() const { return m_coveredBottom; }
    void refreshTexts() override;

    void selectSlot(std::int32_t index);
    void clearSelection();
    void closeSelection();
    void discardSelected();
    void refreshSelection();
    void setZoom(float scale);
    void layoutSlots();
    void updateHaulValue();
    void onLevelBuilt();

    std::int32_t selectedSlot() const { return m_selected; }
    std::int32_t rememberedSlot() const { return m_remembered; }
    std::int32_t laidOutCapacity() const { return m_laidOutCapacity; }
    float zoom() const { return m_zoom; }
    float zoomTarget() const { return m_zoomTarget; }
    float labelHoldTime() const { return m_labelHoldTime; }
    float labelAlpha() const { return m_labelAlpha; }
    InventorySlotMenuItem* slot(std::int32_t index) const { return m_slots[static_cast<std::size_t>(index)]; }
    WorldMapView& mapView() const { return *m_map; }
    const GoalPanel& goal() const { return m_goal; }

private:
    void loadTexts();
    void updateLabels(float step);
    void updateZoom(float step);
    bool selectionOutdated() const;
    bool slotAreaChanged() const;
    void measureCoveredBottom();
    bool mapCoversPlay() const;
    void stepMapAside(float step);
    // The text of "label_selected"; remembers what it describes.
    std::string describeSelection();
    std::int32_t capacity() const;

    World& m_world;
    bool m_open = false;
    std::vector<EventConnection> m_connections;
    std::unique_ptr<WorldMapView> m_map;
    AbstractMenuItem* m_slotsLabel;
    AbstractMenuItem* m_discardIndicator;
    LabelMenuItem* m_cashLabel;
    LabelMenuItem* m_orbsLabel;
    LabelMenuItem* m_selectedLabel;
    LabelMenuItem* m_depthLabel;
    AbstractMenuItem* m_mapLabel;
    LabelMenuItem* m_haulLabel;
    // What the map's hit counts mean, while a slot is selected and the map shows them.
    LabelMenuItem* m_mapHitsLabel;
    GoalPanel m_goal;
    std::array<InventorySlotMenuItem*, SlotCount> m_slots{};
    std::int32_t m_selected = -1;
    std::string m_shownItem;
    std::int32_t m_shownCount = 0;
    std::int32_t m_seenCash = -1;
    std::int32_t m_seenOrbs = -1;
    std::int32_t m_shownDepth = INT_MIN;
    std::int32_t m_remembered = -1;
    ValueCounterLabel m_cashCounter;
    ValueCounterLabel m_orbsCounter;
    std::string m_lockedText;
    std::string m_emptyText;
    std::string m_formatText;
    std::string m_gemFormatText;
    std::string m_discardRefusedText;
    std::int32_t m_laidOutCapacity = 0;
    fpRect m_laidOutArea;
    float m_coveredBottom = 0.0f;
    float m_mapClearTime = MapReturnSeconds;
    float m_zoom = SmallZoom;
    float m_zoomTarget = SmallZoom;
    float m_zoomTimer = 0.0f;
    float m_labelHoldTime = 0.0f;
    float m_labelAlpha = 0.0f;
    bool m_suppressLeft = true;
    bool m_suppressRight = true;
    std::atomic<bool> m_levelPending{false};
};

} // namespace zor
