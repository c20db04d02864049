#pragma once
// The smallest levels the Visualizer draws: one layer of `width` x `height` cells, a patch
// library and a tile map of the same size, every cell solid.

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// A blank level whose one layer holds `tiles`, row by row, over solid cells, with tile type 1
// drawn with the texture named `texture`.
inline std::shared_ptr<Level> texturedLevel(const std::string& texture, int width, int height,
                                            std::vector<std::uint16_t> tiles) {
    std::shared_ptr<Level> level = blankLevel("tiles", width, height);
    auto tables = std::make_shared<PatchLibraryTables>();
    tables->tileTypes.resize(2);
    tables->tileTypes[1].texture = texture;
    level->library = tables;
    level->layers.front().tiles = std::move(tiles);
    return level;
}

} // namespace zor::test
