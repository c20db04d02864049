/*
 * Keeps and draws the short-lived overlays of the play: timed texts (gains, losses, notices) and
 * one-shot effect sprites, each tied to a resolved viewport. Each message ages in update until
 * LifeTime, and its age drives its alpha, colour and drift in draw. A notice is laid out within
 * the notice room and remembers that room's top, so drawnOffset can follow the room if it moves
 * later. A lasting notice holds its age at the fade-in peak and is never removed until noticeRead
 * releases it. Effects play once and are dropped when their sprite reports finished.
 */
#include "game/ui/ingame/ScreenMessages.h"

#include <algorithm>
#include <cmath>

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Curve.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/graphics/primitive/Primitive.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/NamedShared.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/system/SystemComponents.h"
#include "game/definitions/EffectDefinition.h"
#include "game/ui/ingame/InterfaceHelpers.h"

namespace zor {
namespace {

// Gain texts rise and loss texts sink at this rate; for example, a loss aged 0.5 s is drawn
// floor(7.5) = 7 units lower.
constexpr float MessageSpeed = 15.0f;  // units a second
// With LifeTime 1.5 the peak comes at 0.525 s, which is also where a lasting notice's age is held.
constexpr float NoticePeak = 0.35f;    // of the life time
constexpr float NoticeMargin = 5.0f;   // units between a notice and the view's edges

struct StyleColour {
    float r, g, b;
};
// Indexed by ScreenMessage::Style: Gain green, Loss red, Notice white.
constexpr StyleColour StyleColours[] = {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};

} // namespace

ScreenMessages::ScreenMessages(SystemComponents& gameContext, TopLayout topLayout, NoticeRoom noticeRoom)
    : m_gameContext(&gameContext), m_topLayout(std::move(topLayout)), m_noticeRoom(std::move(noticeRoom)) {}

void ScreenMessages::showScreenMessage(TextMeshPtr text, int style, int viewport) {
    m_messages.push_back({std::move(text), 0.0f, style, resolveViewport(viewport)});
}

void ScreenMessages::showSavedGameNotice() { showNotice(localLine("ui_saved_game")); }

void ScreenMessages::showNotice(const std::string& text) { addNotice(text, false); }

void ScreenMessages::showLastingNotice(const std::string& text) { addNotice(text, true); }

// Without the font or any viewport the notice is only logged, so a caller cannot rely on it being
// shown.
void ScreenMessages::addNotice(const std::string& text, bool lasting) {
    const Font* font = m_gameContext->fontSet ? getNamedShared("medium", *m_gameContext->fontSet) : nullptr;
    if (!font || Screen::viewports().empty()) {
        LogHandler::log(LogHandler::Warning, "ScreenMessages", "The font 'medium' is missing: no notice '" + text + "'");
        return;
    }
    // A notice is as wide as its room at most: a long one (a save problem and its cause)
    // wraps, rather than running off both edges.
    const fpRect area = m_noticeRoom ? m_noticeRoom() : Screen::viewports().front().visibleArea;
    // The box is the room inset by NoticeMargin on every side, with sizes clamped at zero; for
    // example, a room 320 wide gives a box 310 wide.
    const fpRect box(area.x + NoticeMargin, area.y + NoticeMargin, std::max(area.w - 2.0f * NoticeMargin, 0.0f),
                     std::max(area.h - 2.0f * NoticeMargin, 0.0f));
    showScreenMessage(Font::buildWrappedText(nullptr, *font, text, box, CompassAnchor::North, AlignEachLine),
                      ScreenMessage::Notice, 0);
    // showScreenMessage has just appended the new message, so back() is this notice.
    m_messages.back().lasting = lasting;
    m_messages.back().roomTop = area.y;
    // What the player was told, for whoever reads the log after him.
    LogHandler::log(LogHandler::Info, "ScreenMessages", "Showed notice: " + escapeWithinLine(text));
}

// A lasting notice shown for less than ReadingSeconds stays lasting, so a quick press cannot put
// it away unread.
void ScreenMessages::noticeRead() {
    for (ScreenMessage& message : m_messages)
        if (message.lasting && message.shownSeconds >= ScreenMessage::ReadingSeconds) message.lasting = false;
}

// Effects and lasting notices survive, since only non-lasting messages are erased.
void ScreenMessages::clearMessages() {
    m_messages.erase(std::remove_if(m_messages.begin(), m_messages.end(),
                                    [](const ScreenMessage& message) { return !message.lasting; }),
                     m_messages.end());
}

void ScreenMessages::spawnScreenEffect(int viewport, const std::string& effectName, const fpVector2& position) {
    const std::shared_ptr<EffectDefinition> definition = effectRegistry().find(effectName);
    if (!definition) {
        LogHandler::log(LogHandler::Warning, "ScreenMessages",
                        "The screen effect '" + effectName + "' is not registered: nothing spawns");
        return;
    }
    SpritePtr sprite = m_gameContext->spriteManagers
                           ? createSpriteByReference(definition->sprite, *m_gameContext->spriteManagers)
                           : nullptr;
    if (!sprite) {
        // The reference names the set and the sprite ("Sprites/ui;level_up").
        LogHandler::log(LogHandler::Warning, "ScreenMessages",
                        "The screen effect '" + effectName + "' shows the sprite '" + definition->sprite +
                            "', which its sprite set lacks or which is not loaded: nothing spawns");
        return;
    }
    // Played once, the sprite eventually reports finished, and update then erases the effect.
    sprite->playOnce();
    sprite->setUniformScale(definition->scale);
    sprite->setPosition(position.x, position.y);
    m_effects.push_back({std::move(sprite), resolveViewport(viewport)});
}

fpVector2 ScreenMessages::getWidgetPosition(const std::string& nodeName) const {
    Sprite* layout = m_topLayout ? m_topLayout() : nullptr;
    const Sprite* node = layout ? layout->findDescendant(nodeName) : nullptr;
    // The (0, 0) fallback covers a missing layout getter, a null layout and an absent node alike.
    if (!node) return {0.0f, 0.0f};
    return {node->worldPlacement().tx, node->worldPlacement().ty};
}

void ScreenMessages::update(float dt) {
    for (ScreenMessage& message : m_messages) {
        // A held notice keeps its age, so it shows whole once the hold is lifted.
        if (m_noticesHeld && message.style == ScreenMessage::Notice) continue;
        if (message.lasting) {
            // It comes in as any notice and stays at its full colour.
            message.shownSeconds += dt;
            // The capped age never reaches LifeTime, so a lasting notice is not erased below; once
            // released, it fades on from 0.525 s.
            message.age = std::min(message.age + dt, NoticePeak * ScreenMessage::LifeTime);
        } else {
            message.age += dt;
        }
    }
    m_messages.erase(std::remove_if(m_messages.begin(), m_messages.end(),
                                    [](const ScreenMessage& message) { return message.age >= ScreenMessage::LifeTime; }),
                     m_messages.end());
    // Every effect advances, whatever its viewport.
    for (ScreenEffect& effect : m_effects) effect.sprite->update(dt, false);
    m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(),
                                   [](const ScreenEffect& effect) { return effect.sprite->isFinished(); }),
                    m_effects.end());
}

float ScreenMessages::alphaOf(const ScreenMessage& message) {
    const float t = message.age / ScreenMessage::LifeTime;
    if (message.style == ScreenMessage::Notice) {
        // For a notice, the envelope's peak at NoticePeak is the full colour that a lasting notice
        // is held at.
        return curveEnvelope(CurveType::SmoothQuadratic, CurveType::InvQuadratic, t, 0.0f, NoticePeak, 1.0f);
    }
    return evaluateCurve(CurveType::InvQuadratic, t);
}

PackedColor ScreenMessages::colourOf(const ScreenMessage& message) {
    // A style outside 0..2 is clamped to the nearest colour instead of indexing out of range.
    const StyleColour& colour = StyleColours[std::clamp(message.style, 0, 2)];
    return packColor(colour.r, colour.g, colour.b, alphaOf(message));
}

float ScreenMessages::yOffsetOf(const ScreenMessage& message) {
    const float direction = message.style == ScreenMessage::Gain ? -1.0f : message.style == ScreenMessage::Loss ? 1.0f : 0.0f;
    return std::floor(message.age * MessageSpeed * direction);
}

float ScreenMessages::drawnOffset(const ScreenMessage& message) const {
    // A notice moves with its room's top: a banner that comes to stand there after it takes
    // its place, and the notice stands under the banner until it goes.
    const bool notice = message.style == ScreenMessage::Notice;
    // If the room's top has moved from 20 to 32 since layout, the notice is drawn 12 units lower.
    return yOffsetOf(message) + (notice && m_noticeRoom ? m_noticeRoom().y - message.roomTop : 0.0f);
}

void ScreenMessages::draw(bool withNotices) {
    const int viewport = Screen::currentViewportIndex();
    QuadBatch& batch = *m_gameContext->quadBatch;
    batch.begin();
    for (const ScreenMessage& message : m_messages) {
        // Only the current viewport's messages are drawn, so a message whose viewport index
        // matches none is never shown.
        if (message.viewport != viewport || !message.text) continue;
        if ((m_noticesHeld || !withNotices) && message.style == ScreenMessage::Notice) continue;
        message.text->draw(batch, colourOf(message), fpMatrix4::translation(0.0f, drawnOffset(message), 0.0f));
    }
    for (const ScreenEffect& effect : m_effects) {
        // Effects are drawn after the texts, in the same batch, with one flush for both.
        if (effect.viewport == viewport) effect.sprite->draw(batch);
    }
    batch.flush(0);
}

} // namespace zor
