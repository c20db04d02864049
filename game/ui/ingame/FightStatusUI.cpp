/*
 * Reads the boss fight from the World at every update and writes it to the layout. Each step, the
 * bar's visible image is cropped to the share of the current phase that is left. The phase and
 * field-seconds texts are rewritten only when either value changes. A value of -1 marks "nothing
 * to show" while no fight is on. render draws only during a fight, but update keeps running, so
 * the values are current when the fight starts.
 */
#include "game/ui/ingame/FightStatusUI.h"

#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/core/math/Scalar.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/simulation/behavior/BossFight.h"
#include "game/simulation/behavior/instructions/BossSupport.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include <algorithm>
#include <cmath>

namespace zor {
namespace {

// What is left of the phase the boss fights in: its hit points above the phase's end, as a
// share of a phase's.
float phaseStrengthLeft(const World& world) {
    const GameObject* found = world.findGameObject(world.bossId);
    // With no boss, or a boss that is not an actor, the bar reads empty.
    if (!found || found->kind() != GameObjectKind::Actor) return 0.0f;
    const auto& boss = static_cast<const ActorObject&>(*found);
    // With 300 defined hit points, 100 per phase and phase 0, the phase ends at 200; a boss at 250
    // gives 50 / 100 = 0.5.
    const float phaseEnd = boss.definition().hitPoints - BossHitPointsPerPhase * float(world.bossPhase + 1);
    return clamp01((boss.hitPoints - phaseEnd) / BossHitPointsPerPhase);
}

} // namespace

FightStatusUI::FightStatusUI(ISpriteManager& spriteManager, SystemComponents& gameContext, const World& world)
    : AbstractMenu(spriteManager, gameContext, Layout, 0),
      m_world(&world),
      m_strength(findScreenItem<LabelMenuItem>(root(), Layout, "label_strength")),
      m_fieldDown(findScreenItem<LabelMenuItem>(root(), Layout, "label_fielddown")),
      m_phaseBar(findScreenItem<AbstractMenuItem>(root(), Layout, "label_strength_bar")) {
    // The screen starts idle and plays no intro.
    setState(SwitchMenuItem::Idle);
}

bool FightStatusUI::shown() const { return m_world->bossFightOn(); }

float FightStatusUI::coveredBottom() const {
    // Starting from the layout's top means that with no lines the layout's top is returned.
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
    // 29.2 seconds left shows 30. With no time left the value is -1, which hides the line.
    const std::int32_t seconds = shown() && left > 0.0f ? std::int32_t(std::ceil(left)) : -1;
    m_phaseLeft = shown() ? phaseStrengthLeft(*m_world) : -1.0f;
    showPhaseLeft();
    // The bar is cropped every step, but the texts are rewritten only on a change.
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

void FightStatusUI::showPhaseLeft() {
    Sprite* node = m_phaseBar ? m_phaseBar->node() : nullptr;
    if (Sprite* fill = node ? node->findVisibleChild() : nullptr)
        fill->setCrop(fpRect(0.0f, 0.0f, clamp01(m_phaseLeft), 1.0f));
}

void FightStatusUI::showTexts() {
    // While no fight is on, the strength text keeps the last value written.
    if (m_strength && m_phasesLeft >= 0) m_strength->setTextIfChanged((LocalizedFormat("fight_strength") % m_phasesLeft).str());
    if (!m_fieldDown) return;
    // The field line is hidden whenever no seconds are left.
    m_fieldDown->setVisible(m_secondsLeft > 0, true);
    if (m_secondsLeft > 0) m_fieldDown->setTextIfChanged((LocalizedFormat("fight_field_down") % m_secondsLeft).str());
}

} // namespace zor
