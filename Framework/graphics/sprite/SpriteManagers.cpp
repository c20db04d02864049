/*
 * Keeps one shared SpriteManager per folder in a map guarded by m_mutex. get loads a missing set
 * outside the lock and keeps whichever manager was stored first; find never loads; put replaces;
 * release erases. createSpriteByReference splits a reference and chooses get or find by the
 * load-on-demand flag.
 */
#include "Framework/graphics/sprite/SpriteManagers.h"

#include <algorithm>

#include "Framework/graphics/sprite/NamedShared.h"
#include "Framework/graphics/sprite/SpriteManager.h"

namespace zor {

// The map starts with 11 buckets and rehashes once entries outnumber buckets.
SpriteManagers::SpriteManagers() : m_managers(11) {
    m_managers.max_load_factor(1.0f);
}

SpriteManagers::~SpriteManagers() = default;

ISpriteManager* SpriteManagers::get(const std::string& folder) {
    if (ISpriteManager* registered = find(folder)) return registered;

    // Loading runs unlocked, so a slow set does not block other lookups.
    auto loaded = std::make_shared<SpriteManager>(folder);
    Mutex::ScopedLock lock(m_mutex);
    std::shared_ptr<SpriteManager>& entry = m_managers[folder];
    // If another thread stored a manager first, that one is kept and this one is destroyed when
    // `loaded` goes out of scope.
    if (!entry) entry = std::move(loaded);
    return entry.get();
}

ISpriteManager* SpriteManagers::find(const std::string& folder) {
    Mutex::ScopedLock lock(m_mutex);
    return getNamedShared(folder, m_managers);
}

void SpriteManagers::put(const std::string& folder, std::shared_ptr<SpriteManager> manager) {
    Mutex::ScopedLock lock(m_mutex);
    m_managers[folder] = std::move(manager);
}

void SpriteManagers::release(const std::string& folder) {
    Mutex::ScopedLock lock(m_mutex);
    m_managers.erase(folder);
}

std::vector<std::string> SpriteManagers::folders() {
    std::vector<std::string> names;
    {
        Mutex::ScopedLock lock(m_mutex);
        for (const auto& entry : m_managers) names.push_back(entry.first);
    }
    // Sorting runs after the lock is released, over the copied names.
    std::sort(names.begin(), names.end());
    return names;
}

SpritePtr createSpriteByReference(const std::string& reference, SpriteManagers& registry) {
    const std::size_t semicolon = reference.find(';');
    // Only the first ';' splits: "a;b;c" gives folder "a" and name "b;c", and "ui" gives "ui" for
    // both.
    const std::string folder = semicolon == std::string::npos ? reference : reference.substr(0, semicolon);
    const std::string name = semicolon == std::string::npos ? reference : reference.substr(semicolon + 1);
    ISpriteManager* manager = registry.loadOnDemand() ? registry.get(folder) : registry.find(folder);
    return manager ? manager->createSprite(name) : nullptr;
}

} // namespace zor
