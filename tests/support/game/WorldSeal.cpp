/*
 * Records what a game holds at the end of one step and, at the start of the next, names what
 * changed, so a test's write between steps shows as a readable list. keep stores the state
 * sections, the player's progress counters, the level pointer, the cell bytes and the main layer's
 * tiles. changes compares them in that order: progress by value, then the sections through
 * noteSections, then the first cell that differs. A Notes collects the differences and caps how
 * many it names. changes finds nothing until keep has run once, and finds nothing again after
 * forget.
 */
#include "tests/support/game/WorldSeal.h"

#include "game/simulation/Game.h"
#include "game/world/World.h"
#include "game/world/entity/GameObject.h"
#include "game/world/level/Level.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace zor::test {

namespace {

// Enough to find the write; a write that changes more shows its count.
constexpr int MostNamed = 12;

// Null when there is no level or it has no tile layers; keep then leaves m_tiles empty and changes
// skips the tile comparison.
const std::vector<std::uint16_t>* mainTiles(const World& world) {
    return world.level && !world.level->layers.empty() ? &world.level->mainLayer().tiles : nullptr;
}

// A game object is named by its definition's name in quotes, an id the World no longer finds gets
// "gone", and any other entity gets only its id, e.g. "'miner' (entity 12)".
std::string entityName(const World& world, std::int32_t id) {
    const Entity* entity = world.findEntity(id);
    std::string name;
    if (const GameObject* object = world.findGameObject(id)) name = "'" + object->gameObjectDefinition().name + "' ";
    else if (!entity) name = "gone ";
    return name + "(entity " + std::to_string(id) + ")";
}

class Notes {
public:
    template <class... Parts>
    void note(const Parts&... parts) {
        // The count still rises past the cap so that text() can report how many went unnamed.
        if (m_count++ >= MostNamed) return;
        // The separator goes before every note except the first.
        if (m_count > 1) m_text << "; ";
        (m_text << ... << parts);
    }
    std::string text() const {
        // With 15 notes, 12 are named and "; and 3 more" is appended.
        if (m_count <= MostNamed) return m_text.str();
        return m_text.str() + "; and " + std::to_string(m_count - MostNamed) + " more";
    }

private:
    std::ostringstream m_text;
    int m_count = 0;
};

// The seal names these by their values.
bool namedByValue(const StateSection& section) {
    // These sections are left out because changes already notes cash, orbs, experience, secrets
    // and quest from the kept values, which reads better than a changed digest.
    return section.entityId == WorldPart &&
           (std::strcmp(section.part, "the money") == 0 || std::strcmp(section.part, "the quest") == 0);
}

// Walks both lists in step: entities come in id order, so one only on one side is met
// where the other side's next entity has a higher id, or none.
void noteSections(Notes& notes, const World& world, const std::vector<StateSection>& kept,
                  const std::vector<StateSection>& now) {
    std::size_t k = 0;
    std::size_t n = 0;
    // Moves `at` past every consecutive section of the entity at `at`; the caller must pass an
    // index inside the list.
    const auto skipEntity = [](const std::vector<StateSection>& list, std::size_t& at) {
        const std::int32_t id = list[at].entityId;
        while (at < list.size() && list[at].entityId == id) ++at;
    };
    while (k < kept.size() && n < now.size()) {
        const StateSection& before = kept[k];
        const StateSection& after = now[n];
        // With matching keys only the digests tell a change, and each side moves on by one.
        if (sameKey(before, after)) {
            if (before.digest != after.digest && !namedByValue(after)) {
                if (before.entityId == WorldPart) notes.note(after.part);
                else notes.note(after.part, " of ", entityName(world, after.entityId));
            }
            ++k;
            ++n;
        } else if (before.entityId != WorldPart && (after.entityId == WorldPart || before.entityId < after.entityId)) {
            notes.note("the entity ", before.entityId, ", gone");
            skipEntity(kept, k);
        } else if (after.entityId != WorldPart && (before.entityId == WorldPart || after.entityId < before.entityId)) {
            notes.note("the new entity ", entityName(world, after.entityId));
            skipEntity(now, n);
        } else {
            // The World's own parts differ in kind: a level came or went.
            notes.note(after.part);
            ++k;
            ++n;
        }
    }
    // Whatever one side still holds once the other has run out has no counterpart at all.
    for (; k < kept.size(); ++k) notes.note(kept[k].part, " (gone)");
    for (; n < now.size(); ++n) notes.note(now[n].part, " (new)");
}

} // namespace

void WorldSeal::keep(Game& game, std::int32_t firstId) {
    const World& world = game.world();
    m_kept = true;
    // The pointer is kept only to compare identity in changes; it is never read through after the
    // level goes.
    m_level = world.level.get();
    stateSections(game, firstId, StateUse::Seal, m_sections);
    const PlayerProgress& progress = world.progress;
    m_cash = progress.cash;
    m_orbs = progress.orbs;
    m_experience = progress.experience;
    m_secrets = progress.secretsFound;
    m_quest = progress.questIndex;
    m_grid.clear();
    m_tiles.clear();
    // Without a level the grid and tiles stay empty, and changes compares neither.
    if (!m_level) return;
    m_grid.assign(m_level->tileMap->data().begin(), m_level->tileMap->data().end());
    if (const std::vector<std::uint16_t>* tiles = mainTiles(world)) m_tiles.assign(tiles->begin(), tiles->end());
}

std::string WorldSeal::changes(Game& game, std::int32_t firstId) {
    if (!m_kept) return std::string();
    const World& world = game.world();
    // A different level makes every section differ, so this one note is returned instead of all
    // the others.
    if (world.level.get() != m_level) return "the level";
    Notes notes;
    const PlayerProgress& progress = world.progress;
    if (progress.cash != m_cash) notes.note("cash ", m_cash, " -> ", progress.cash);
    if (progress.orbs != m_orbs) notes.note("orbs ", m_orbs, " -> ", progress.orbs);
    if (progress.experience != m_experience) notes.note("experience ", m_experience, " -> ", progress.experience);
    if (progress.secretsFound != m_secrets) notes.note("secrets ", m_secrets, " -> ", progress.secretsFound);
    if (progress.questIndex != m_quest) notes.note("quest ", m_quest, " -> ", progress.questIndex);
    // m_now is a member so its buffer is reused between calls instead of being reallocated.
    stateSections(game, firstId, StateUse::Seal, m_now);
    noteSections(notes, world, m_sections, m_now);
    if (m_level) {
        const std::vector<std::uint8_t>& grid = m_level->tileMap->data();
        if (grid.size() != m_grid.size()) {
            notes.note("the size of the cell grid");
        } else if (grid != m_grid) {
            // The grid is stored row by row, so the first differing byte's index gives the cell:
            // width 20 and index 147 give "the cell 7,7".
            const std::int32_t cell = std::int32_t(std::mismatch(grid.begin(), grid.end(), m_grid.begin()).first - grid.begin());
            const std::int32_t width = m_level->tileMap->width();
            notes.note("the cell ", cell % width, ",", cell / width);
        }
        const std::vector<std::uint16_t>* tiles = mainTiles(world);
        // Tiles are noted only as a whole, without a position.
        if (tiles && *tiles != m_tiles) notes.note("a tile of the main layer");
    }
    return notes.text();
}

} // namespace zor::test
