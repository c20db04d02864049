#pragma once
// The boss fight over the play, layout "ui_fight" on viewport 0, at the top's middle between
// the health and lamp bars: the boss's strength left in phases, through the whole fight,
// with a bar under it of what is left of the current phase, which drops with each blow that
// counts and fills again as the next phase starts; under that, while its field is down, the
// whole seconds until the field rises again. Read from the World every step; drawn only
// while a fight is on (World::bossFightOn).

#include "Framework/menu/AbstractMenu.h"

#include <cstdint>

namespace zor {

class AbstractMenuItem;
class LabelMenuItem;
class World;

class FightStatusUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "ui_fight";

    FightStatusUI(ISpriteManager& spriteManager, SystemComponents& gameContext, const World& world);

    void update(const UpdateRecord& record) override;
    void render() override;
    void refreshTexts() override;

    // What it shows now: nothing while no fight is on, and no seconds while the field
    // stands (-1).
    bool shown() const;
    // How far down the view its lines reach, in screen units (the top of its layout when it
    // has none).
    float coveredBottom() const;
    std::int32_t phasesLeft() const { return m_phasesLeft; }
    std::int32_t secondsLeft() const { return m_secondsLeft; }
    // The share of the current phase's strength the bar shows, 0 to 1; -1 while no fight is on.
    float phaseLeft() const { return m_phaseLeft; }

private:
    void showTexts();
    void showPhaseLeft();

    const World* m_world;
    LabelMenuItem* m_strength;
    LabelMenuItem* m_fieldDown;
    AbstractMenuItem* m_phaseBar;
    std::int32_t m_phasesLeft = -1;
    std::int32_t m_secondsLeft = -1;
    float m_phaseLeft = -1.0f;
};

} // namespace zor
