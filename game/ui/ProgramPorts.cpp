/*
 * Builds the game's in-play user interface, visualizer and audiolizer, each bound to the given
 * world, and hands the other ports to a GamePorts it wraps.
 */
#include "game/ui/ProgramPorts.h"

#include "game/presentation/Audiolizer.h"
#include "Framework/graphics/texture/Texture.h"
#include "game/presentation/IngameGraphics.h"
#include "game/presentation/Visualizer.h"
#include "game/ui/ingame/IngameInterface.h"

namespace zor {

ProgramPorts::ProgramPorts() : ForwardingPorts(std::make_shared<GamePorts>()) {}

std::shared_ptr<UserInterface> ProgramPorts::makeUserInterface(IngameGraphics* graphics, SystemComponents* components,
                                                               World& world) const {
    return std::make_shared<IngameInterface>(graphics, components, world);
}

std::shared_ptr<VisualizerPort> ProgramPorts::makeVisualizer(SystemComponents* components, IngameGraphics* graphics,
                                                         World& world) const {
    presentation::VisualizerAssets assets;
    // Without graphics the visualizer gets default assets and no textures.
    if (graphics) {
        if (const std::shared_ptr<Texture>& lightTile = graphics->lightTile())
            assets.lightTile = {lightTile.get(), {0.0f, 0.0f, lightTile->width(), lightTile->height()}};
        assets.tiles = graphics->tiles();
        assets.decals = graphics->decals();
        assets.beams = graphics->beams();
    }
    return std::make_shared<presentation::Visualizer>(components, assets, world);
}

std::shared_ptr<AudiolizerPort> ProgramPorts::makeAudiolizer(World& world, GameAudio& audio) const {
    return std::make_shared<presentation::Audiolizer>(world, audio);
}


} // namespace zor
