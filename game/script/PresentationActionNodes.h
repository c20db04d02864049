#pragma once
// The action nodes that change what the player sees and hears: the colour over the view,
// the HUD, the camera, prompts and banners, sounds and music, conversations and shops.
// Those whose action lasts several passes keep running without input until it is over,
// and only then emit true.

#include "game/script/ScriptActionNode.h"

#include "Framework/core/math/Color.h"
#include "Framework/core/math/Vector.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zor {

class UserInterface;

// Fades the colour over the view from the one it found to "Color" over "Time" seconds,
// from one pulse, and emits true in the pass it arrives; "Time" 0 sets it at once.
class ScriptNodeFade final : public ScriptBusyActionNode {
public:
    ScriptNodeFade() : ScriptBusyActionNode("Fade") {}
    void update(ScriptUpdateData& data) override;
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    PackedColor m_colour;
    float m_time = 0.0f;
    PackedColor m_startColour;
    float m_remaining = 0.0f;
};

class ScriptNodeHideUI final : public ScriptActionNode {
public:
    ScriptNodeHideUI() : ScriptActionNode("HideUI") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    bool m_hide = false;
};

// Pans the camera to the linked entity's position (or, without a link, changes only the
// running pan's speed, hold and curve) and emits true once the pan is over.
class ScriptNodeCameraTarget final : public ScriptBusyActionNode {
public:
    ScriptNodeCameraTarget() : ScriptBusyActionNode("CameraTarget") {}
    void readProperties(const ScriptProperties& properties) override;
    void bindEntity(const std::string& slot, Entity& entity, World& world) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    float m_speed = 0.0f;
    float m_waitTime = 0.0f;
    std::int32_t m_curve = 0;
    std::optional<fpVector2> m_target;
};

// Shakes the camera, unless a shake with more time left runs, and emits true once the
// running shake is over.
class ScriptNodeCameraShake final : public ScriptBusyActionNode {
public:
    ScriptNodeCameraShake() : ScriptBusyActionNode("CameraShake") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    float m_strength = 0.0f;
    float m_duration = 0.0f;
    std::int32_t m_curve = 0;
};

// A prompt of the status display for this pass.
class ScriptNodeShowIndicator final : public ScriptActionNode {
public:
    ScriptNodeShowIndicator() : ScriptActionNode("ShowIndicator") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_sprite;
    std::string m_textId;
};

// A text banner for two seconds under the key "Banner", replacing the one shown under it.
class ScriptNodeShowBanner final : public ScriptActionNode {
public:
    ScriptNodeShowBanner() : ScriptActionNode("ShowBanner") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_key;
    std::string m_headerId;
    std::string m_textId;
};

// A cue heard everywhere alike.
class ScriptNodeSound final : public ScriptActionNode {
public:
    ScriptNodeSound() : ScriptActionNode("Sound") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_cue;
    float m_volume = 0.0f;
    float m_pitch = 0.0f;
};

// Asks for a music track; the audio presentation cross-fades to it.
class ScriptNodeMusic final : public ScriptActionNode {
public:
    ScriptNodeMusic() : ScriptActionNode("Music") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) override;

private:
    std::string m_track;
};

// Opens a screen of the in-game interface and emits true once, in the first pass after
// the screen it opened has closed. While another screen of its kind is open it waits
// without opening one; a screen that does not exist is a failure.
class ScriptScreenActionNode : public ScriptBusyActionNode {
public:
    using ScriptBusyActionNode::ScriptBusyActionNode;

protected:
    bool act(LevelScriptSimulator& scripts, ScriptUpdateData& data) final;

    virtual bool screenOpen(const UserInterface& userInterface) const = 0;
    virtual bool screenExists() const = 0;
    virtual void openScreen(UserInterface& userInterface) const = 0;
};

class ScriptNodeConversation final : public ScriptScreenActionNode {
public:
    ScriptNodeConversation() : ScriptScreenActionNode("Conversation") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool screenOpen(const UserInterface& userInterface) const override;
    bool screenExists() const override;
    void openScreen(UserInterface& userInterface) const override;

private:
    std::string m_conversation;
};

class ScriptNodeShop final : public ScriptScreenActionNode {
public:
    ScriptNodeShop() : ScriptScreenActionNode("Shop") {}
    void readProperties(const ScriptProperties& properties) override;

protected:
    bool screenOpen(const UserInterface& userInterface) const override;
    bool screenExists() const override;
    void openScreen(UserInterface& userInterface) const override;

private:
    std::string m_shop;
};

} // namespace zor
