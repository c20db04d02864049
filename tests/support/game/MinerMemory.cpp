/*
 * Keeps a delayed picture of what the miner has seen. Each look follows the interface cover, draws
 * a Scene of what the view shows now, queues it, and takes in every queued scene that is at least
 * the reaction steps old. Taking in merges a scene into maps keyed by level, name and cell. Visits
 * count level changes and rebuilds, so ids seen in an earlier visit can be told apart. The queries
 * read only what has been taken in, filtered to the level of the visit under way.
 */
#include "tests/support/game/MinerMemory.h"

#include "tests/support/game/ActingUserInterface.h"
#include "tests/support/game/DrawnObjects.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ShownInView.h"

#include "game/presentation/TileLayerDrawing.h"
#include "game/world/entity/GameObject.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/level/PatchSet.h"
#include "game/world/level/TileAccess.h"

#include <algorithm>
#include <cmath>

namespace zor::test {

// The reaction time is rounded to whole steps: 0.25 s at a step length of 1/60 s would be 15
// steps.
MinerMemory::MinerMemory(GameHarness& harness, float reactionSeconds, std::set<std::string> standing)
    : m_harness(harness),
      m_reactionSteps(std::int32_t(std::lround(reactionSeconds / GameHarness::StepLength))),
      m_standing(std::move(standing)),
      m_cover(harness) {}

void MinerMemory::look() {
    m_cover.follow();
    World& world = m_harness.world();
    // While a level builds, or none is loaded, nothing is drawn. The next scene drawn then starts
    // a new visit, even in the same level.
    if (m_harness.game().levelBuildRunning() || !world.level) {
        m_building = true;
    } else {
        const std::string& level = world.level->name;
        if (m_building || level != m_level) {
            ++m_visit;
            m_level = level;
            m_building = false;
        }
        m_drawn.push_back(draw(level));
    }
    // A scene drawn at step s is taken in at the first look where steps() is at least s plus the
    // reaction steps. With zero reaction steps, the scene just drawn is taken in at once.
    while (!m_drawn.empty() && m_drawn.front().step <= m_harness.steps() - m_reactionSteps) {
        takeIn(m_drawn.front());
        m_drawn.pop_front();
    }
}

MinerMemory::Scene MinerMemory::draw(const std::string& level) {
    World& world = m_harness.world();
    Scene scene;
    scene.step = m_harness.steps();
    scene.visit = m_visit;
    scene.level = level;
    const fpRect view = world.camera.visibleRect;
    scene.across = {view.x, view.x + view.w};
    const ShownInView shown(world, m_cover);
    const presentation::Visualizer* frame = m_harness.frame();
    std::set<Key> drawn;
    for (const GameObject* object : frame ? drawnObjects(*frame) : std::vector<const GameObject*>()) {
        // Only actors and objects of a standing name are kept; everything else in the draw list is
        // skipped.
        if (object->kind() != GameObjectKind::Actor && !m_standing.count(object->gameObjectDefinition().name)) continue;
        const fpRect box = object->physicalObject.getBounds();
        if (!shown.shows(box)) continue;
        const std::int32_t id = object->id();
        const std::string& name = object->gameObjectDefinition().name;
        const fpVector2 at = object->getPosition();
        // Packs the row and column into one number, row times 65536 plus column: position (40,
        // 100) with a tile size of 16 gives 6 * 65536 + 2 = 393218. Only standing names are keyed
        // by it; other actors use 0, so a new sighting replaces the old one wherever it stood.
        const std::int32_t cell = std::int32_t(std::floor(at.y / TileSize)) * 65536 + std::int32_t(std::floor(at.x / TileSize));
        const Key key{level, name, m_standing.count(name) ? cell : 0};
        drawn.insert(key);
        scene.actors.push_back({key, {level, name, at, 0.0f, box, id, m_visit, scene.step}});
    }
    // A standing actor remembered here whose box the view shows, but which was not drawn this
    // step, is marked gone; takeIn drops it only when its sighting is older than this scene.
    for (const auto& [key, sighting] : m_actors)
        if (sighting.level == level && m_standing.count(sighting.name) && !drawn.count(key) && shown.shows(sighting.box))
            scene.gone.push_back(key);
    for (const auto& [id, exit] : world.exits()) {
        const PatchExit& link = *exit->link;
        // The exit's span is the tile row above its floor point, reaching its half size to either
        // side. It is keyed by its column, so two exits to one level stay apart.
        const fpRect span(link.x - link.halfSize, link.y - TileSize, 2.0f * link.halfSize, TileSize);
        if (!shown.shows(span)) continue;
        scene.exits.push_back({{level, link.targetLevel, std::int32_t(std::floor(link.x / TileSize))},
                               {level, link.targetLevel, {link.x, link.y}, link.halfSize, span, id, m_visit, scene.step}});
    }
    drawCells(scene, shown);
    // The shop's rows are read only when the harness's interface is the acting one and its shop
    // screen is shown.
    auto* screens = dynamic_cast<ActingUserInterface*>(&m_harness.userInterface());
    if (screens && screens->shopShown()) {
        std::vector<Offer> rows;
        for (const auto& item : screens->shop()->items()) {
            const BuyCost cost = item->getCost();
            rows.push_back({item->getItemName(), cost.cash, cost.orbs, item->isLocked(), item->isMaxed()});
        }
        scene.shop.emplace(screens->shop()->shopkeeper(), std::move(rows));
    }
    return scene;
}

void MinerMemory::drawCells(Scene& scene, const ShownInView& shown) {
    const Level& level = *m_harness.world().level;
    // With no tile map or no layers, no cells are added, so takeIn leaves the level's cells as
    // they were.
    if (!level.tileMap || level.layers.empty()) return;
    const PersistentTileMap& grid = *level.tileMap;
    scene.levelSize = {grid.width(), grid.height()};
    for (const iVector2& cell : shown.cellsShown()) {
        const std::int32_t index = level.cellIndex(cell.x, cell.y);
        CellLook look;
        look.step = scene.step;
        // Rock not yet found that is drawn before it is found looks like rock.
        look.solid = presentation::isCellRevealed(level, index);
        if (look.solid) {
            const TileType& type = tileMaterialAtChecked(level, cell.x, cell.y);
            look.tier = type.requiredTier;
            look.loose = type.has(TileType::BreaksUnderPressure);
            look.oneSided = type.has(TileType::OneSided);
            const auto record = level.cellRecords.find(index);
            if (record != level.cellRecords.end()) look.resource = record->second.resourceIndex;
        }
        // The index is row times the map's width plus the column, the order LevelCells keeps.
        scene.cells.emplace_back(cell.y * grid.width() + cell.x, look);
    }
}

MinerMemory::LevelCells& MinerMemory::cellsOf(const std::string& level, const iVector2& size) {
    LevelCells& cells = m_cells[level];
    // A size change (the first sight of the level, or another map under the same name) discards
    // every look and starts all cells unknown, with step -1.
    if (cells.width != size.x || cells.height != size.y) {
        CellLook unknown;
        unknown.step = -1;
        cells = {size.x, size.y, std::vector<CellLook>(std::size_t(size.x) * std::size_t(size.y), unknown)};
    }
    return cells;
}

void MinerMemory::takeIn(Scene& scene) {
    m_lastTaken = scene.step;
    m_takenVisit = scene.visit;
    // Keeps the union of the horizontal stretches seen: 100 to 420 and then 300 to 620 give 100 to
    // 620. A gap between two stretches is not recorded.
    auto& across = m_seenAcross.try_emplace(scene.level, scene.across).first->second;
    across = {std::min(across.first, scene.across.first), std::max(across.second, scene.across.second)};
    for (const Key& key : scene.gone) {
        const auto kept = m_actors.find(key);
        if (kept != m_actors.end() && kept->second.step < scene.step) m_actors.erase(kept);
    }
    // Newer sightings overwrite by key; a name that is not standing has cell 0 in its key, so its
    // one entry moves with it.
    for (auto& [key, sighting] : scene.actors) m_actors[key] = std::move(sighting);
    if (!scene.cells.empty()) {
        LevelCells& cells = cellsOf(scene.level, scene.levelSize);
        // A break the miner made after the scene was drawn is newer than what it shows.
        for (const auto& [index, look] : scene.cells)
            if (cells.looks[std::size_t(index)].step <= look.step) cells.looks[std::size_t(index)] = look;
    }
    for (auto& [key, sighting] : scene.exits) m_exits[key] = std::move(sighting);
    // Keyed by shopkeeper, with the drawing step kept so that shopSeen can ask for rows shown
    // since a given step.
    if (scene.shop) m_shops[scene.shop->first] = {scene.step, std::move(scene.shop->second)};
}

const MinerMemory::Sighting*
MinerMemory::latest(const std::map<Key, Sighting>& kept, const std::string& name) const {
    // Filters to the level of the visit under way and takes the largest step; on a tie, the first
    // in key order is kept.
    const Sighting* found = nullptr;
    for (const auto& [key, sighting] : kept)
        if (sighting.level == m_level && sighting.name == name && (!found || sighting.step > found->step))
            found = &sighting;
    return found;
}

const MinerMemory::Sighting* MinerMemory::inView(const std::string& name) const {
    const Sighting* seen = lastSeen(name);
    // Only a sighting from the very scene taken in last counts, and none while a level builds.
    return seen && seen->step == m_lastTaken && !m_building ? seen : nullptr;
}

const MinerMemory::Sighting* MinerMemory::lastSeen(const std::string& name) const { return latest(m_actors, name); }

std::vector<const MinerMemory::Sighting*> MinerMemory::standing(const std::string& name) const {
    std::vector<const Sighting*> found;
    for (const auto& [key, sighting] : m_actors)
        if (sighting.level == m_level && sighting.name == name) found.push_back(&sighting);
    return found;
}

std::vector<const MinerMemory::Sighting*> MinerMemory::standing() const {
    std::vector<const Sighting*> found;
    for (const auto& [key, sighting] : m_actors)
        if (sighting.level == m_level && m_standing.count(sighting.name)) found.push_back(&sighting);
    return found;
}

const MinerMemory::CellLook* MinerMemory::cellSeen(const iVector2& cell) const {
    const auto found = m_cells.find(m_level);
    if (found == m_cells.end()) return nullptr;
    const LevelCells& cells = found->second;
    if (cell.x < 0 || cell.y < 0 || cell.x >= cells.width || cell.y >= cells.height) return nullptr;
    const CellLook& look = cells.looks[std::size_t(cell.y) * std::size_t(cells.width) + std::size_t(cell.x)];
    // Step -1 marks a cell never seen.
    return look.step < 0 ? nullptr : &look;
}

void MinerMemory::broke(const iVector2& cell) {
    const Level* level = m_harness.world().level.get();
    if (!level || !level->tileMap) return;
    LevelCells& cells = cellsOf(level->name, {level->tileMap->width(), level->tileMap->height()});
    if (cell.x < 0 || cell.y < 0 || cell.x >= cells.width || cell.y >= cells.height) return;
    // Newer than every scene drawn so far, which the memory may not have taken in yet.
    CellLook open;
    // One past the current step outranks every queued scene, since takeIn replaces a look only
    // when the scene's step is at least the held one. A scene drawn at the next step or later does
    // replace it.
    open.step = m_harness.steps() + 1;
    cells.looks[std::size_t(cell.y) * std::size_t(cells.width) + std::size_t(cell.x)] = open;
}

const MinerMemory::Sighting* MinerMemory::exitTo(const std::string& level) const { return latest(m_exits, level); }

bool MinerMemory::thisVisit(const Sighting& sighting) const {
    // An id names its object only within the visit it was seen in.
    return !m_building && sighting.level == m_level && sighting.visit == m_visit;
}

std::optional<std::pair<float, float>> MinerMemory::seenAcross() const {
    const auto found = m_seenAcross.find(m_level);
    if (found == m_seenAcross.end()) return std::nullopt;
    return found->second;
}

const std::vector<MinerMemory::Offer>* MinerMemory::shopSeen(const std::string& shopkeeper, std::int32_t since) const {
    const auto found = m_shops.find(shopkeeper);
    // The default since of 0 accepts rows shown at any step.
    return found == m_shops.end() || found->second.first < since ? nullptr : &found->second.second;
}

} // namespace zor::test
