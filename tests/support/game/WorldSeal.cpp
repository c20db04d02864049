#include "tests/support/game/WorldSeal.h"

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/level/Level.h"

#include <algorithm>
#include <sstream>

namespace zor::test {

namespace {

float hitPointsOf(const GameObject& object) {
    return object.kind() == GameObjectKind::Actor ? static_cast<const ActorObject&>(object).hitPoints : 0.0f;
}

const std::vector<std::uint16_t>* mainTiles(const World& world) {
    return world.level && !world.level->layers.empty() ? &world.level->mainLayer().tiles : nullptr;
}

} // namespace

void WorldSeal::keep(const World& world) {
    m_kept = true;
    m_level = world.level.get();
    const PlayerProgress& progress = world.progress;
    m_cash = progress.cash;
    m_orbs = progress.orbs;
    m_experience = progress.experience;
    m_quest = progress.questIndex;
    m_items = progress.items.counts;
    m_pouch.clear();
    for (const InventorySlot& slot : progress.inventory.slots) m_pouch.emplace_back(slot.itemName, slot.count);
    m_objects.clear();
    for (const auto& [id, object] : world.gameObjects())
        m_objects.push_back({id, object->getPosition(), hitPointsOf(*object)});
    m_grid.clear();
    m_tiles.clear();
    if (!m_level) return;
    m_grid.assign(m_level->tileMap->data().begin(), m_level->tileMap->data().end());
    if (const std::vector<std::uint16_t>* tiles = mainTiles(world)) m_tiles.assign(tiles->begin(), tiles->end());
}

std::string WorldSeal::changes(const World& world) const {
    if (!m_kept) return std::string();
    std::ostringstream found;
    const auto note = [&found](const auto&... parts) {
        if (found.tellp() > 0) found << "; ";
        (found << ... << parts);
    };
    if (world.level.get() != m_level) {
        note("the level");
        return found.str();
    }
    const PlayerProgress& progress = world.progress;
    if (progress.cash != m_cash) note("cash ", m_cash, " -> ", progress.cash);
    if (progress.orbs != m_orbs) note("orbs ", m_orbs, " -> ", progress.orbs);
    if (progress.experience != m_experience) note("experience ", m_experience, " -> ", progress.experience);
    if (progress.questIndex != m_quest) note("quest ", m_quest, " -> ", progress.questIndex);
    if (progress.items.counts != m_items) note("the item counts");
    std::vector<std::pair<std::string, std::int32_t>> pouch;
    for (const InventorySlot& slot : progress.inventory.slots) pouch.emplace_back(slot.itemName, slot.count);
    if (pouch != m_pouch) note("the pouch");
    if (world.gameObjects().size() != m_objects.size()) note("the game objects, ", m_objects.size(), " -> ", world.gameObjects().size());
    std::size_t index = 0;
    for (const auto& [id, object] : world.gameObjects()) {
        if (index >= m_objects.size()) break;
        const ObjectState& kept = m_objects[index++];
        const std::string name = object->gameObjectDefinition().name;
        if (kept.id != id) {
            note("the game objects from '", name, "' on");
            break;
        }
        if (object->getPosition() != kept.position)
            note("the position of '", name, "' ", kept.position.x, ",", kept.position.y, " -> ",
                 object->getPosition().x, ",", object->getPosition().y);
        if (hitPointsOf(*object) != kept.hitPoints)
            note("the health of '", name, "' ", kept.hitPoints, " -> ", hitPointsOf(*object));
    }
    if (m_level) {
        const std::vector<std::uint8_t>& grid = m_level->tileMap->data();
        if (grid != m_grid && grid.size() == m_grid.size()) {
            const std::int32_t cell = std::int32_t(std::mismatch(grid.begin(), grid.end(), m_grid.begin()).first - grid.begin());
            const std::int32_t width = m_level->tileMap->width();
            note("the cell ", cell % width, ",", cell / width);
        }
        const std::vector<std::uint16_t>* tiles = mainTiles(world);
        if (tiles && *tiles != m_tiles) note("a tile of the main layer");
    }
    return found.str();
}

} // namespace zor::test
