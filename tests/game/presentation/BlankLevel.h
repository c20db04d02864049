#pragma once
// The smallest level the Visualizer draws: one layer of `width` x `height` empty cells, an
// empty patch library and a tile map of the same size.

#include <memory>
#include <string>

#include "game/world/level/Level.h"
#include "game/world/level/PatchLibraryTables.h"

namespace zor::test {

inline std::shared_ptr<Level> blankLevel(const std::string& name, int width, int height) {
    auto level = std::make_shared<Level>(name);
    level->library = std::make_shared<PatchLibraryTables>();
    TileLayerGrid layer;
    layer.width = width;
    layer.height = height;
    layer.tiles.assign(std::size_t(width * height), 0);
    level->layers.push_back(layer);
    level->tileMap = std::make_shared<PersistentTileMap>(width, height, 1);
    return level;
}

} // namespace zor::test
