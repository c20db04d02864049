#pragma once
// Action nodes over settings, the scripts' variables (plain action rule).

#include "game/script/ScriptActionNode.h"

#include <string>

namespace zor {

// Stores the text "Value" under "Setting".
class ScriptNodeSettingSet final : public ScriptActionNode {
public:
    ScriptNodeSettingSet() : ScriptActionNode("SettingSet") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_setting;
    std::string m_value;
};

// Stores the integer read from "Setting" plus one; a setting that does not exist reads as 0.
class ScriptNodeSettingIncrease final : public ScriptActionNode {
public:
    ScriptNodeSettingIncrease() : ScriptActionNode("SettingIncrease") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_setting;
};

// The script's condition on a setting: whether "Setting" holds "Value" (compared under the
// value's own type); false for a setting that does not exist.
class ScriptNodeSettingEquals final : public ScriptActionNode {
public:
    ScriptNodeSettingEquals() : ScriptActionNode("SettingEquals") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_setting;
    std::string m_value;
};

} // namespace zor
