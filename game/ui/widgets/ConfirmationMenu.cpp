#include "game/ui/widgets/ConfirmationMenu.h"

#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {

// Without its buttons (a damaged layout) the question is still answered by the keys.
ConfirmationMenu::ConfirmationMenu(ISpriteManager& spriteManager, SystemComponents& gameContext, bool defaultYes)
    : AbstractMenu(spriteManager, gameContext, Layout, lastViewport()),
      m_buttons{findScreenItem<ButtonMenuItem>(root(), Layout, "button_yes"),
                findScreenItem<ButtonMenuItem>(root(), Layout, "button_no")} {
    if (ButtonMenuItem* yes = m_buttons[0]) {
        yes->sound = menu::CueOk;
        m_connections.push_back(
            yes->pressed.connect(this, [](ConfirmationMenu* menu, ButtonPressEvent*) { menu->yesEvent.fire(); }));
    }
    if (ButtonMenuItem* no = m_buttons[1]) {
        no->sound = menu::CueCancel;
        m_connections.push_back(
            no->pressed.connect(this, [](ConfirmationMenu* menu, ButtonPressEvent*) { menu->playOutro(false); }));
    }
    select(defaultYes ? 0 : 1);
    setState(SwitchMenuItem::Intro);
    m_connections.push_back(
        outroStarted.connect(this, [](ConfirmationMenu* menu) { menu->m_restartingOutro = false; }));
    m_connections.push_back(outroFinished.connect(this, [](ConfirmationMenu* menu) {
        if (menu->m_restartingOutro) return;
        (menu->m_answerYes ? menu->yesEvent : menu->noEvent).fire();
    }));
}

ConfirmationMenu::~ConfirmationMenu() {
    m_connections.clear();
    yesEvent.disconnectAll();
    noEvent.disconnectAll();
}

void ConfirmationMenu::select(int index) {
    m_selected = index;
    for (int i = 0; i < 2; ++i) {
        if (!m_buttons[i]) continue;
        m_buttons[i]->highlighted = i == index;
        m_buttons[i]->updateFrame();
    }
}

void ConfirmationMenu::playOutro(bool answerYes) {
    m_answerYes = answerYes;
    // A running outro that is restarted reports itself finished before the new one starts:
    // that is no answer yet. An outro without animation finishes right after its start,
    // inside setState, and its answer may delete the menu: nothing follows setState.
    m_restartingOutro = true;
    setState(SwitchMenuItem::Outro);
}

void ConfirmationMenu::answer(bool yes, const char* cue) {
    playOutro(yes);
    playMenuCue(cue);
}

void ConfirmationMenu::update(const UpdateRecord& record) {
    const DeletionWatch::Witness alive = deletionWatch().witness();
    AbstractMenu::update(record);
    if (!alive.deleted()) m_acceptGuard.follow(*this);
}

void ConfirmationMenu::setQuestion(const std::string& text) {
    if (auto* label = findScreenItem<LabelMenuItem>(root(), Layout, "label_question")) label->setTextIfChanged(text);
}

std::string ConfirmationMenu::question() const {
    const auto* label = root().findItemOf<LabelMenuItem>("label_question");
    return label && label->textMesh() ? label->textMesh()->text : std::string();
}

bool ConfirmationMenu::handleInput(InputState& input) {
    if (const int hovered = indexPointerMovedOnto(input, m_buttons); hovered >= 0 && hovered != m_selected)
        select(hovered);
    if (input.wasPressedOrRepeated(menu::InputLeft)) {
        select(0);
        return true;
    }
    if (input.wasPressedOrRepeated(menu::InputRight)) {
        select(1);
        return true;
    }
    if (input.wasPressed(menu::InputAccept)) {
        // An early press is taken and dropped: it was made for the screen before.
        if (m_acceptGuard.accepted(input)) answer(m_selected == 0, m_selected == 0 ? menu::CueOk : menu::CueCancel);
        return true;
    }
    if (input.wasPressed(menu::InputCancel)) {
        answer(false, menu::CueCancel);
        return true;
    }
    return AbstractMenu::handleInput(input);
}

} // namespace zor
