#pragma once
// The save-slot screen, layout "menu_save": the three slots of the GameSession with their
// time played and deepest depth, choosing one (which starts the game) or erasing one
// after a confirmation, and going back.
//
// Focus is a grid of a row per slot and a last row of select and back; side 0 the slot
// buttons and select, side 1 the erase buttons and back. On the last row the current slot's
// button stays highlighted too, as the slot "select" takes.

#include <array>
#include <memory>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/simulation/GameSession.h"
#include "game/ui/widgets/OwnedQuestion.h"

namespace zor {

class ButtonMenuItem;
struct ButtonPressEvent;

class ProfileMenu : public AbstractMenu {
public:
    static constexpr const char* Layout = "menu_save";
    static constexpr int ActionRow = GameSession::ProfileCount;
    static constexpr int RowCount = ActionRow + 1;
    static constexpr int SideCount = 2;

    // A slot, select or back button the layout lacks is a warning and an empty cell of the
    // grid; erase buttons may be missing. Needs the context's GameSession.
    ProfileMenu(ISpriteManager& spriteManager, SystemComponents& gameContext, int viewport);
    ~ProfileMenu() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;

    int focusIndex() const { return m_focusIndex; }
    int focusSide() const { return m_focusSide; }
    // The open erase confirmation, or null.
    ConfirmationMenu* confirmation() const { return m_eraseQuestion.asking(); }
    // Null for a missing erase button.
    ButtonMenuItem* cell(int index, int side) const { return m_grid[cellIndex(index, side)]; }
    static constexpr std::size_t cellIndex(int index, int side) { return std::size_t(index + RowCount * side); }

    EventList<> profileSelectedEvent;
    EventList<> backEvent;

private:
    GameSession& session() const;
    void refreshSlotSummary(int slot);
    void refreshEraseButtons();
    void highlight(ButtonMenuItem* button, bool on);
    void focus(int index, int side, int indexStep, int sideStep);
    void selectFocusedProfile();
    void onSlotPressed(ButtonPressEvent* event);
    void onErasePressed(ButtonPressEvent* event);
    void confirmErase(int slot);
    void onEraseConfirmed();

    std::vector<EventConnection> m_connections;
    int m_focusIndex = 0;
    int m_focusSide = 0;
    std::array<ButtonMenuItem*, RowCount * SideCount> m_grid{};
    // Once answered, input goes to the grid again.
    OwnedQuestion m_eraseQuestion;
    int m_eraseSlot = 0;
};

} // namespace zor
