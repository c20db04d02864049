#pragma once
// The in-game pause menu, layout "ui_pause": the buttons "button_options",
// "button_self_destruct", "button_main_menu" and "button_continue" stacked in that order,
// the ability rows "indicator_run", "indicator_chargejump" and "indicator_staticdash", each
// the ability's badge, name and keys, shown while the player owns the ability, under the
// caption "label_abilities" while he owns any, the current goal above them (GoalPanel), where
// a player looks for it once its banner has gone (hidden while the options are open), and
// the game dimmed behind it.
//
// It owns an options screen shown over it and asks before self-destruct (naming what it
// costs, as the game-over box will) and before leaving (below the surface naming what the
// continue from the last save loses; in demo mode: restarting the demo). Made once with the in-game interface on the main thread, opened each time it
// becomes the modal screen; closedEvent fires when its outro has ended.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/ui/ingame/GoalPanel.h"
#include "game/ui/widgets/ClosedAfterOutro.h"
#include "game/ui/widgets/OwnedQuestion.h"

namespace zor {

class AbstractMenuItem;
class ButtonMenuItem;
class OptionsUI;
class World;

class PauseUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "ui_pause";
    static constexpr int ButtonCount = 4;
    enum Button { Options = 0, SelfDestruct = 1, MainMenu = 2, Continue = 3 };

    PauseUI(SystemComponents& gameContext, ISpriteManager& spriteManager, World& world);
    ~PauseUI() override;

    // Highlights continue, decides whether self-destruct is allowed here, shows the goal as
    // it stands and starts the intro.
    void open();
    // Closes the options too (applying and saving them), then the outro and closedEvent.
    void close() override;
    // Highlights the first button from `index` on, walking away from the current one past
    // disabled and missing buttons; when none can take the focus it stays where it was.
    void select(int index);

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;

    OptionsUI& options() const { return *m_options; }
    bool optionsOpen() const { return m_optionsOpen; }
    ConfirmationMenu* confirmation() const { return m_question.asking(); }
    const GoalPanel& goal() const { return m_goal; }
    int current() const { return m_current; }
    bool closing() const { return m_closing; }

    void refreshTexts() override;

    EventList<> closedEvent;

private:
    void showOptions();
    void askSelfDestruct();
    void askMainMenu();
    // Asks the question of the line; its yes answer closes the question and runs `onYes`.
    void ask(const std::string& question, void (*onYes)(PauseUI*));
    void onOptionsClosed();
    void showMainMenuLabel();
    // The goal as it stands, hidden while the options stand over the menu.
    void showGoal();
    void updateIndicators();
    void setHighlight(ButtonMenuItem* button, bool on);
    void drawDimming();

    SystemComponents* m_gameContext;
    World* m_world;
    std::vector<EventConnection> m_connections;
    std::unique_ptr<OptionsUI> m_options;
    // Once answered, input goes to the buttons again.
    OwnedQuestion m_question;
    bool m_optionsOpen = false;
    bool m_closing = false;
    std::array<ButtonMenuItem*, ButtonCount> m_buttons{};
    std::array<AbstractMenuItem*, 3> m_indicators{};
    AbstractMenuItem* m_abilitiesCaption = nullptr;
    GoalPanel m_goal;
    int m_current = Continue;
    ClosedAfterOutro m_closedAfterOutro{outroFinished, m_closing, closedEvent};
};

} // namespace zor
