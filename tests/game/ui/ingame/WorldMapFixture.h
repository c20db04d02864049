#pragma once
// A World with the sample player in a small level made tile by tile, for the map page:
// every texel of its image is one tile of the window.

#include <memory>

#include "Framework/core/math/Randomizer.h"
#include "game/ui/ingame/WorldMapView.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "tests/game/ui/InterfaceFixture.h"

namespace zor::test {

class WorldMapFixture : public InterfaceFixture {
protected:
    // A level of the size in tiles; every tile seen or none.
    void makeLevel(std::int32_t width, std::int32_t height, bool seen) {
        auto level = std::make_shared<Level>("map_test");
        level->width = width;
        level->height = height;
        level->tileMap = std::make_shared<PersistentTileMap>(width, height, seen ? TileBits::Seen : 0);
        TileLayerGrid& layer = level->layers.emplace_back();
        layer.width = width;
        layer.height = height;
        layer.tiles.assign(std::size_t(width) * std::size_t(height), 1);
        world.level = level;
    }
    void see(std::int32_t column, std::int32_t row) { *world.level->tileMap->cell(column, row) |= TileBits::Seen; }
    // Puts the centre of the player's body on the point.
    void centrePlayerAt(const fpVector2& point) {
        const fpRect body = player->physicalObject.getBounds();
        const fpVector2 offset = fpVector2(body.x + body.w / 2.0f, body.y + body.h / 2.0f) - player->getPosition();
        player->setPosition(point - offset);
    }
    // The map over a 62 x 90 area: two units a tile.
    WorldMapView& makeMap() {
        map = std::make_unique<WorldMapView>(*components, world);
        map->setMapArea(fpRect(0.0f, 0.0f, 62.0f, 90.0f));
        return *map;
    }
    std::uint16_t texel(std::int32_t x, std::int32_t y) const {
        return map->pixels()[std::size_t(y) * WorldMapView::ImageWidth + std::size_t(x)];
    }
    std::int32_t paintedTexels() const {
        std::int32_t count = 0;
        for (const std::uint16_t value : map->pixels()) count += value != 0;
        return count;
    }

    Randomizer random{3, 4};
    World world{random};
    ActorObject* player = world.spawnPlayer();
    std::unique_ptr<WorldMapView> map;
};

} // namespace zor::test
