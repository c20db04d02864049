#pragma once
// The program's ports: what the game's presentation and interface bring, over the defaults of
// GamePorts for the rest; the level scripts join them in the play context (PlayContext.h).

#include "game/simulation/ports/ForwardingPorts.h"

namespace zor {

class ProgramPorts final : public ForwardingPorts {
public:
    ProgramPorts();

    std::shared_ptr<UserInterface> makeUserInterface(IngameGraphics* graphics, SystemComponents* components,
                                                     World& world) const override;
    std::shared_ptr<VisualizerPort> makeVisualizer(SystemComponents* components, IngameGraphics* graphics,
                                               World& world) const override;
    std::shared_ptr<AudiolizerPort> makeAudiolizer(World& world, GameAudio& audio) const override;
};

} // namespace zor
