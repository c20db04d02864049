#pragma once
// Action nodes over the player's upgrades, counted in the live progress's item counts
// (plain action rule). Each change is announced on the World's itemGained list with the
// upgrade's name, which makes the Simulator apply the upgrades again.

#include "game/script/ScriptActionNode.h"

#include <cstdint>
#include <string>

namespace zor {

// One more tier of "Upgrade", up to the definition's limit or the smaller positive
// "Limit", with the upgrade banner when "ShowBanner" and a tier was given. The list fires
// once more in any case, also for an upgrade no definition has.
class ScriptNodeGiveUpgrade final : public ScriptActionNode {
public:
    ScriptNodeGiveUpgrade() : ScriptActionNode("GiveUpgrade") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_upgrade;
    std::int32_t m_limit = 0;
    bool m_showBanner = false;
};

// Sets the count of a defined "Upgrade" to "Tier", lower ones too; the list fires always.
class ScriptNodeSetUpgrade final : public ScriptActionNode {
public:
    ScriptNodeSetUpgrade() : ScriptActionNode("SetUpgrade") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_upgrade;
    std::int32_t m_tier = 0;
};

// Whether the player owns exactly "Tier" of a defined "Upgrade", or at least that with
// "Allow Larger".
class ScriptNodeHasUpgrade final : public ScriptActionNode {
public:
    ScriptNodeHasUpgrade() : ScriptActionNode("HasUpgrade") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_upgrade;
    std::int32_t m_tier = 0;
    bool m_allowLarger = false;
};

// Whether the miner could not buy a ladder: nothing worth selling and less cash than one
// costs (the rescue haul's rule). Whether he holds one is "HasUpgrade"'s question.
class ScriptNodeBroke final : public ScriptActionNode {
public:
    ScriptNodeBroke() : ScriptActionNode("Broke") {}

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;
};

} // namespace zor
