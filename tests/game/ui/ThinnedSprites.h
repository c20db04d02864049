#pragma once
// A sprite set of the sample data with one name taken out, for tests of what the interface
// does when its data lacks a name, and the round of tours that takes out each name in turn.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/sprite/SpriteSet.h"
#include "tests/support/common/LogCapture.h"

#include <gtest/gtest.h>

namespace zor::test {

// A set of the sample data whose sprites are made as the registry's would be, except one
// name: a sprite of that name is not made, and nodes of that name are renamed so that no
// lookup finds them. Writes down every sprite name asked for.
class ThinnedSprites final : public SpriteManager {
public:
    explicit ThinnedSprites(const std::string& folder) : ThinnedSprites(loadSpriteSet(folder)) {}

    SpritePtr createSprite(const std::string& name) override {
        asked.insert(name);
        return name == m_removed ? nullptr : SpriteManager::createSprite(name);
    }

    // Takes the name out until the next call; "" puts everything back.
    void remove(const std::string& name) {
        for (auto& [node, own] : m_renamed) node->name = own;
        m_renamed.clear();
        m_removed = name;
        if (name.empty()) return;
        for (const auto& definition : m_set->definitions)
            for (SpriteNodeDefinition& node : definition->nodes)
                if (node.name == name) {
                    m_renamed.emplace_back(&node, node.name);
                    node.name = "removed-" + name;
                }
    }

    // Every node name below the sprites asked for, at any depth.
    std::set<std::string> nodeNames() const {
        std::set<std::string> names;
        std::vector<const SpriteDefinition*> open;
        for (const std::string& name : asked)
            if (const SpriteDefinition* definition = m_set->findDefinition(name)) open.push_back(definition);
        std::set<const SpriteDefinition*> seen;
        while (!open.empty()) {
            const SpriteDefinition* definition = open.back();
            open.pop_back();
            if (!seen.insert(definition).second) continue;
            for (const SpriteNodeDefinition& node : definition->nodes) {
                names.insert(node.name);
                if (node.definition) open.push_back(node.definition);
            }
        }
        return names;
    }

    std::set<std::string> asked;

private:
    explicit ThinnedSprites(std::shared_ptr<SpriteSet> set) : SpriteManager(set), m_set(std::move(set)) {}

    std::shared_ptr<SpriteSet> m_set;
    std::string m_removed;
    std::vector<std::pair<SpriteNodeDefinition*, std::string>> m_renamed;
};

// Tours once with the whole set, which must log no warning, then once with each name taken
// out: each sprite the tours asked the set (named `folder`) for and each node below those.
// No tour may log an error, and one without a sprite it asked for warns naming the set and
// the sprite; a node may be mere decoration, whose loss nothing notices.
inline void tourWithoutEachName(ThinnedSprites& sprites, const std::string& folder, const std::function<void()>& tour) {
    {
        LogCapture whole;
        tour();
        EXPECT_TRUE(whole.warnings.empty()) << "the whole set: " << whole.warnings.front();
    }
    const std::set<std::string> asked = sprites.asked;
    const std::set<std::string> nodes = sprites.nodeNames();
    ASSERT_FALSE(asked.empty()) << "the tour asked " << folder << " for nothing";
    const auto without = [&](const std::string& name, bool wasAsked) {
        SCOPED_TRACE(folder + " without '" + name + "'");
        sprites.remove(name);
        LogCapture log;
        tour();
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        bool named = false;
        for (const std::string& warning : log.warnings)
            named = named || (warning.find(folder) != std::string::npos && warning.find(name) != std::string::npos);
        if (wasAsked) {
            EXPECT_TRUE(named) << "no warning names the set and the sprite";
        }
    };
    for (const std::string& name : asked) without(name, true);
    for (const std::string& name : nodes) {
        if (!asked.count(name)) without(name, false);
    }
    sprites.remove("");
}

} // namespace zor::test
