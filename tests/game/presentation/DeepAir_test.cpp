// Which open cells the mines draw as dark air: those higher over the floor under them than a
// ladder reaches, darker the higher, with a floor being whatever looks solid to the player.

#include "game/presentation/DeepAir.h"

#include "game/world/PersistentTileMap.h"
#include "game/world/level/TileType.h"
#include "tests/game/presentation/BlankLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor::presentation {
namespace {

// Rock seven cells wide and fourteen high, '.' open, '#' solid, 'h' a hidden cell (open, but
// drawn as rock until the light finds it), 'H' one it has found. Column 0 a shaft down to the
// grid's foot; column 1 open four cells deep, column 2 three (a ladder's reach), column 5
// five; column 3 open six cells deep through a found hidden cell, column 4 open four cells
// over an unfound one.
const char* const Rock[] = {
    "......#",
    "......#",
    "......#",
    "..#...#",
    ".##Hh.#",
    ".##..##",
    ".######",
    ".######",
    ".######",
    ".######",
    ".######",
    ".######",
    ".######",
    ".######",
};

std::shared_ptr<Level> rockLevel() {
    const int width = 7, height = int(std::size(Rock));
    std::shared_ptr<Level> level = test::blankLevel("rock", width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const char c = Rock[row][column];
            std::uint8_t& flags = *level->tileMap->cell(column, row);
            flags = c == '#' ? TileBits::Solid : c == 'H' ? TileBits::Seen : 0;
            if (c == 'h' || c == 'H') level->mainLayer().at(column, row) |= TileWord::NotPresent;
        }
    return level;
}

std::vector<DeepAirCell> deepAirOf(const Level& level) {
    std::vector<DeepAirCell> found;
    findDeepAir(level, CellRect{0, 0, level.mainLayer().width, level.mainLayer().height}, found);
    return found;
}

const DeepAirCell* at(const std::vector<DeepAirCell>& cells, int column, int row) {
    for (const DeepAirCell& cell : cells)
        if (cell.column == column && cell.row == row) return &cell;
    return nullptr;
}

TEST(DeepAir, AirHigherOverItsFloorThanALadderReachesIsDarkerTheHigher) {
    const std::shared_ptr<Level> level = rockLevel();
    const std::vector<DeepAirCell> cells = deepAirOf(*level);
    const float third = 1.0f / 3.0f;
    struct Case {
        const char* why;
        int column, row;
        bool dark;
        float top, bottom;
    } cases[] = {
        {"the shaft's top, thirteen cells over the grid's foot", 0, 0, true, 1.0f, 1.0f},
        {"the shaft six cells over its foot", 0, 7, true, 1.0f, 1.0f},
        {"the shaft five cells over its foot", 0, 8, true, 1.0f, 2 * third},
        {"the shaft four cells over its foot", 0, 9, true, 2 * third, third},
        {"the shaft three cells over its foot: a ladder's reach", 0, 10, true, third, 0.0f},
        {"the shaft's last cells", 0, 11, false, 0, 0},
        {"the top of an opening four cells deep", 1, 0, true, third, 0.0f},
        {"the opening four cells deep below its top", 1, 1, false, 0, 0},
        {"the top of an opening three cells deep, a ladder's reach", 2, 0, false, 0, 0},
        {"the top of an opening five cells deep", 5, 0, true, 2 * third, third},
        {"air over a hidden cell the light found: six cells deep", 3, 0, true, 1.0f, 2 * third},
        {"air over a hidden cell not found: four cells deep, to the rock it looks like", 4, 0, true, third, 0.0f},
        {"a solid cell", 6, 0, false, 0, 0},
        {"a hidden cell, drawn as rock", 4, 4, false, 0, 0},
    };
    for (const Case& c : cases) {
        const DeepAirCell* found = at(cells, c.column, c.row);
        EXPECT_EQ(found != nullptr, c.dark) << c.why;
        if (!found || !c.dark) continue;
        EXPECT_NEAR(found->topShare, c.top, 1e-5f) << c.why;
        EXPECT_NEAR(found->bottomShare, c.bottom, 1e-5f) << c.why;
    }
}

// The town's air is the sky, and a cave's ways keep every drop shallow: neither draws any.
TEST(DeepAir, NoneInTheTownNorInACave) {
    struct Case {
        const char* why;
        bool atSurface, isCave;
        bool drawn;
    } cases[] = {
        {"a mine", false, false, true},
        {"the town", true, false, false},
        {"a cave", false, true, false},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Level> level = rockLevel();
        level->atSurface = c.atSurface;
        level->isCave = c.isCave;
        EXPECT_EQ(!deepAirOf(*level).empty(), c.drawn) << c.why;
    }
}

} // namespace
} // namespace zor::presentation
