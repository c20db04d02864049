#include "tests/support/game/MinerMemory.h"

#include "tests/support/game/ActingUserInterface.h"
#include "tests/support/game/DrawnObjects.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/ShownInView.h"

#include "game/world/entity/GameObject.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/level/PatchSet.h"

#include <algorithm>
#include <cmath>

namespace zor::test {

MinerMemory::MinerMemory(GameHarness& harness, float reactionSeconds, std::set<std::string> standing)
    : m_harness(harness),
      m_reactionSteps(std::int32_t(std::lround(reactionSeconds / GameHarness::StepLength))),
      m_standing(std::move(standing)) {}

void MinerMemory::look() {
    World& world = m_harness.world();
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
    const ShownInView shown(world);
    const presentation::Visualizer* frame = m_harness.frame();
    for (const GameObject* object : frame ? drawnObjects(*frame) : std::vector<const GameObject*>()) {
        if (object->kind() != GameObjectKind::Actor) continue;
        const fpRect box = object->physicalObject.getBounds();
        if (!shown.shows(box)) continue;
        const std::int32_t id = object->id();
        const std::string& name = object->gameObjectDefinition().name;
        const fpVector2 at = object->getPosition();
        const std::int32_t cell = std::int32_t(std::floor(at.y / TileSize)) * 65536 + std::int32_t(std::floor(at.x / TileSize));
        scene.actors.push_back({{level, name, m_standing.count(name) ? cell : 0}, {level, name, at, 0.0f, id, m_visit, scene.step}});
    }
    for (const auto& [id, exit] : world.exits()) {
        const PatchExit& link = *exit->link;
        const fpRect span(link.x - link.halfSize, link.y - TileSize, 2.0f * link.halfSize, TileSize);
        if (!shown.shows(span)) continue;
        scene.exits.push_back({{level, link.targetLevel, std::int32_t(std::floor(link.x / TileSize))},
                               {level, link.targetLevel, {link.x, link.y}, link.halfSize, id, m_visit, scene.step}});
    }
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

void MinerMemory::takeIn(Scene& scene) {
    m_lastTaken = scene.step;
    m_takenVisit = scene.visit;
    auto& across = m_seenAcross.try_emplace(scene.level, scene.across).first->second;
    across = {std::min(across.first, scene.across.first), std::max(across.second, scene.across.second)};
    for (auto& [key, sighting] : scene.actors) m_actors[key] = std::move(sighting);
    for (auto& [key, sighting] : scene.exits) m_exits[key] = std::move(sighting);
    if (scene.shop) m_shops[scene.shop->first] = {scene.step, std::move(scene.shop->second)};
}

const MinerMemory::Sighting*
MinerMemory::latest(const std::map<Key, Sighting>& kept, const std::string& name) const {
    const Sighting* found = nullptr;
    for (const auto& [key, sighting] : kept)
        if (sighting.level == m_level && sighting.name == name && (!found || sighting.step > found->step))
            found = &sighting;
    return found;
}

const MinerMemory::Sighting* MinerMemory::inView(const std::string& name) const {
    const Sighting* seen = lastSeen(name);
    return seen && seen->step == m_lastTaken && !m_building ? seen : nullptr;
}

const MinerMemory::Sighting* MinerMemory::lastSeen(const std::string& name) const { return latest(m_actors, name); }

std::vector<const MinerMemory::Sighting*> MinerMemory::standing(const std::string& name) const {
    std::vector<const Sighting*> found;
    for (const auto& [key, sighting] : m_actors)
        if (sighting.level == m_level && sighting.name == name) found.push_back(&sighting);
    return found;
}

const MinerMemory::Sighting* MinerMemory::exitTo(const std::string& level) const { return latest(m_exits, level); }

bool MinerMemory::thisVisit(const Sighting& sighting) const {
    return !m_building && sighting.level == m_level && sighting.visit == m_visit;
}

std::optional<std::pair<float, float>> MinerMemory::seenAcross() const {
    const auto found = m_seenAcross.find(m_level);
    if (found == m_seenAcross.end()) return std::nullopt;
    return found->second;
}

const std::vector<MinerMemory::Offer>* MinerMemory::shopSeen(const std::string& shopkeeper, std::int32_t since) const {
    const auto found = m_shops.find(shopkeeper);
    return found == m_shops.end() || found->second.first < since ? nullptr : &found->second.second;
}

} // namespace zor::test
