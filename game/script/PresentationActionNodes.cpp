/*
 * Implements the presentation nodes, which act on the World's tint, pan, shake and music fields,
 * on the UserInterface or on the Simulator's audio. The busy nodes keep m_busy across passes: act
 * starts the effect once, returns false while it lasts, then clears m_busy and returns true. Fade
 * drives its own update instead and counts m_remaining down by each pass's dt. Conversation and
 * shop share ScriptScreenActionNode, and each supplies only the open check, the existence check
 * and the opening call.
 */
#include "game/script/PresentationActionNodes.h"

#include "game/script/LevelScriptSimulator.h"
#include "game/script/ScriptProperties.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/ShopDefinition.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/audio/GameAudio.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"

#include "Framework/core/math/Curve.h"
#include "Framework/core/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

constexpr float BannerSeconds = 2.0f;
// A pan holds at its peak while its hold time runs down.
constexpr float PanPeak = 0.5f;
constexpr float PanPeakTolerance = 0.00001f;

// Clamps to 0..255 before truncating, so 300 gives 255 and -5 gives 0.
std::uint8_t colourChannel(float value) { return std::uint8_t(std::clamp(value, 0.0f, 255.0f)); }

} // namespace

void ScriptNodeFade::update(ScriptUpdateData& data) {
    if (!passGate(data)) return;
    // After the first pulse, m_busy keeps the fade running without input until m_remaining reaches
    // zero.
    if (m_busy || anyInputTrue(data)) {
        // Lowered before the handler, so the colour arrives in the pass that emits true.
        m_remaining -= data.dt;
        actWhen(true, data);
        m_busy = true;
        if (m_remaining <= 0.0f) {
            // Restored for the next pulse, so the same node can fade again.
            m_remaining = m_time;
            m_busy = false;
            emit(true, data, outputs);
            return;
        }
    }
    emit(false, data, outputs);
}

void ScriptNodeFade::readProperties(const ScriptProperties& properties) {
    const fpRect colour = properties.rect("Color");
    // The rect's x, y, w and h carry the four channels in the order fromChannels takes them.
    m_colour = PackedColor::fromChannels(colourChannel(colour.x), colourChannel(colour.y), colourChannel(colour.w),
                                         colourChannel(colour.h));
    m_time = properties.number("Time");
    m_remaining = m_time;
}

bool ScriptNodeFade::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    PackedColor& tint = scripts.world().tintColor;
    // A zero or negative Time sets the colour at once, which also keeps the division below away
    // from zero.
    if (m_time <= 0.0f) {
        tint = m_colour;
        return true;
    }
    // The start colour is captured only in the first act of a fade, because update sets m_busy
    // only after calling the handler.
    if (!m_busy) m_startColour = tint;
    // With Time 2 and dt 0.5, m_remaining is 1.5 on the first pass, so the blend is 1 - 1.5/2 =
    // 0.25; at zero or below, clamp01 gives 1, the target colour.
    tint = lerpColor(m_startColour, m_colour, clamp01(1.0f - m_remaining / m_time));
    return true;
}

void ScriptNodeHideUI::readProperties(const ScriptProperties& properties) { m_hide = properties.flag("Hide"); }

bool ScriptNodeHideUI::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    scripts.userInterface().setHudHidden(m_hide);
    return true;
}

void ScriptNodeCameraTarget::readProperties(const ScriptProperties& properties) {
    m_speed = properties.number("Speed");
    m_waitTime = properties.number("WaitTime");
    m_curve = std::int32_t(parseCurveType(properties.text("Movement")));
}

void ScriptNodeCameraTarget::bindEntity(const std::string&, Entity& entity, World&) {
    m_target = entity.getPosition();
}

bool ScriptNodeCameraTarget::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    CameraPan& pan = scripts.world().pan;
    if (m_busy) {
        // The pan counts as over when no curve runs, or when it rests at its peak progress with
        // the hold time run out.
        const bool over = pan.curve == NoCameraCurve ||
                          (pan.holdTime < 0.0f && std::abs(pan.progress - PanPeak) <= PanPeakTolerance);
        if (!over) return false;
        m_busy = false;
        return true;
    }
    m_busy = true;
    if (m_target) {
        scripts.world().panCamera(*m_target, m_speed, m_waitTime, m_curve);
    } else {
        pan.speed = m_speed;
        pan.holdTime = m_waitTime;
        pan.curve = m_curve;
    }
    // Returning false after starting makes the node wait at least one more pass before it can emit
    // true.
    return false;
}

void ScriptNodeCameraShake::readProperties(const ScriptProperties& properties) {
    m_strength = properties.number("Strength");
    m_duration = properties.number("Duration");
    m_curve = std::int32_t(parseCurveType(properties.text("Interpolation")));
}

bool ScriptNodeCameraShake::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    World& world = scripts.world();
    if (m_busy) {
        // Waits on the world's shake, whichever call started it.
        if (world.shake.remaining > 0.0f) return false;
        m_busy = false;
        return true;
    }
    m_busy = true;
    // A running shake with more time left goes on; the node waits for it.
    world.shakeCamera(m_strength, m_duration, m_curve);
    return false;
}

void ScriptNodeShowIndicator::readProperties(const ScriptProperties& properties) {
    m_sprite = properties.text("Sprite");
    m_textId = properties.text("Text");
}

bool ScriptNodeShowIndicator::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    scripts.userInterface().showIndicator(m_sprite, m_textId);
    return true;
}

void ScriptNodeShowBanner::readProperties(const ScriptProperties& properties) {
    m_key = properties.text("Banner");
    m_headerId = properties.text("Header");
    m_textId = properties.text("Text");
}

bool ScriptNodeShowBanner::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    scripts.userInterface().showBanner(m_key, m_headerId, m_textId, BannerSeconds);
    return true;
}

void ScriptNodeSound::readProperties(const ScriptProperties& properties) {
    m_cue = properties.text("Sound");
    m_volume = properties.number("Volume");
    m_pitch = properties.number("Pitch");
}

bool ScriptNodeSound::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    scripts.simulator().audio().playCue(m_cue, m_volume, m_pitch, std::nullopt);
    return true;
}

void ScriptNodeMusic::readProperties(const ScriptProperties& properties) { m_track = properties.text("Music"); }

bool ScriptNodeMusic::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    // Left pending in the World rather than played here.
    scripts.world().pendingMusic = MusicRequest{true, m_track};
    return true;
}

bool ScriptScreenActionNode::act(LevelScriptSimulator& scripts, ScriptUpdateData&) {
    UserInterface& userInterface = scripts.userInterface();
    if (!m_busy) {
        // Another screen of the kind is open: wait for it.
        if (screenOpen(userInterface) || !screenExists()) return false;
        m_busy = true;
        openScreen(userInterface);
    }
    // Also reached in the pass that opened the screen; true comes only once screenOpen reports it
    // closed.
    if (screenOpen(userInterface)) return false;
    m_busy = false;
    return true;
}

void ScriptNodeConversation::readProperties(const ScriptProperties& properties) {
    m_conversation = properties.text("Conversation");
}

bool ScriptNodeConversation::screenOpen(const UserInterface& userInterface) const {
    return userInterface.conversationOpen();
}

bool ScriptNodeConversation::screenExists() const { return hasConversation(m_conversation); }

void ScriptNodeConversation::openScreen(UserInterface& userInterface) const {
    userInterface.startConversation(m_conversation);
}

void ScriptNodeShop::readProperties(const ScriptProperties& properties) { m_shop = properties.text("Shop Definition"); }

bool ScriptNodeShop::screenOpen(const UserInterface& userInterface) const { return userInterface.shopOpen(); }

bool ScriptNodeShop::screenExists() const { return findShopDefinition(m_shop) != nullptr; }

void ScriptNodeShop::openScreen(UserInterface& userInterface) const { userInterface.openShop(m_shop); }

} // namespace zor
