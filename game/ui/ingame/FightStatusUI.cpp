#include "game/ui/ingame/FightStatusUI.h"

#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/simulation/behavior/BossFight.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace zor {

FightStatusUI::FightStatusUI(ISpriteManager& spriteManager, SystemComponents& gameContext, const World& world)
    : AbstractMenu(spriteManager, gameContext, Layout, 0),
      m_world(&world),
      m_strength(findScreenItem<LabelMenuItem>(root(), Layout, "label_strength")),
      m_fieldDown(findScreenItem<LabelMenuItem>(root(), Layout, "label_fielddown")) {
    setState(SwitchMenuItem::Idle);
}

bool FightStatusUI::shown() const { return m_world->bossFightOn(); }

float FightStatusUI::coveredBottom() const {
    float bottom = root().rect().y;
    for (const LabelMenuItem* line : {m_strength, m_fieldDown})
        if (line) bottom = std::max(bottom, line->getHitBounds().bottom());
    return bottom;
}

void FightStatusUI::update(const UpdateRecord& record) {
    AbstractMenu::update(record);
    const std::int32_t phases = shown() ? BossPhases - m_world->bossPhase : -1;
    // Rounded up: 30 through the first second, 1 through the last; 0 is never shown.
    const float left = m_world->bossFieldTimeLeft;
    const std::int32_t seconds = shown() && left > 0.0f ? std::int32_t(std::ceil(left)) : -1;
    if (phases == m_phasesLeft && seconds == m_secondsLeft) return;
    m_phasesLeft = phases;
    m_secondsLeft = seconds;
    showTexts();
}

void FightStatusUI::render() {
    if (shown()) AbstractMenu::render();
}

void FightStatusUI::refreshTexts() {
    AbstractMenu::refreshTexts();
    showTexts();
}

void FightStatusUI::showTexts() {
    if (m_strength && m_phasesLeft >= 0) m_strength->setTextIfChanged((LocalizedFormat("fight_strength") % m_phasesLeft).str());
    if (!m_fieldDown) return;
    m_fieldDown->setVisible(m_secondsLeft > 0, true);
    if (m_secondsLeft > 0) m_fieldDown->setTextIfChanged((LocalizedFormat("fight_field_down") % m_secondsLeft).str());
}

} // namespace zor
