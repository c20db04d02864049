#pragma once
// The short-lived things drawn over the play after every screen: timed texts (money gained
// or lost, the saved-game notice) and one-shot effect sprites placed in screen space,
// typically at a widget of the top screen. The in-game interface owns one, ages it first
// in its update and draws it last in each viewport, with one flush. A notice stands at the
// top of the room its owner gives it (the band the status display leaves free at the top of
// the view), clear of the miner, the key prompts and the townsfolk the view centres on.
//
// An effect name that is not registered spawns nothing (one warning).

#include <functional>
#include <string>
#include <vector>

#include "Framework/core/math/Color.h"
#include "Framework/core/math/Vector.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/graphics/text/TextMesh.h"

namespace zor {

class SystemComponents;

struct ScreenMessage {
    enum Style : int { Gain = 0, Loss = 1, Notice = 2 };
    static constexpr float LifeTime = 1.5f;
    // A lasting notice is shown at least this long before a press puts it away.
    static constexpr float ReadingSeconds = 2.0f;

    TextMeshPtr text;
    float age = 0.0f;
    int style = Gain;
    int viewport = 0;  // resolved; an index without viewport is never drawn
    // Held at its full colour until read (noticeRead), then it fades as any notice does.
    bool lasting = false;
    float shownSeconds = 0.0f;  // while lasting
    float roomTop = 0.0f;       // a notice's room's top when it was laid out
};

struct ScreenEffect {
    SpritePtr sprite;
    int viewport = 0;
};

class ScreenMessages {
public:
    // The layout sprite of the screen on top, or null: where widget positions are looked up.
    using TopLayout = std::function<Sprite*()>;
    // Where notices stand, in the first viewport's units; without it, the whole viewport.
    using NoticeRoom = std::function<fpRect()>;

    ScreenMessages(SystemComponents& gameContext, TopLayout topLayout, NoticeRoom noticeRoom = {});

    // The caller lays the text out; a negative viewport counts from the last one.
    void showScreenMessage(TextMeshPtr text, int style, int viewport);
    // A notice: the text in the font "medium", at the top's middle of the notice room and
    // wrapped within it.
    void showNotice(const std::string& text);
    // The same, kept until the player has read it: what the player must not miss.
    void showLastingNotice(const std::string& text);
    // The player pressed on: every lasting notice shown for ReadingSeconds fades out.
    void noticeRead();
    // The notice of the line "ui_saved_game".
    void showSavedGameNotice();
    void spawnScreenEffect(int viewport, const std::string& effectName, const fpVector2& position);
    // The world position of the top screen's node of the name; (0, 0) when none has it.
    fpVector2 getWidgetPosition(const std::string& nodeName) const;

    // A held notice neither ages nor shows: a screen that covers the play (the pause menu,
    // a shop, a talk) would have it drawn over its own texts. It shows whole once the
    // screen has gone.
    void holdNotices(bool held) { m_noticesHeld = held; }
    bool noticesHeld() const { return m_noticesHeld; }

    void update(float dt);
    // The messages and effects of the current viewport; the notices only `withNotices`.
    void draw(bool withNotices = true);
    // A level is being unloaded; effects and lasting notices stay.
    void clearMessages();

    const std::vector<ScreenMessage>& messages() const { return m_messages; }
    const std::vector<ScreenEffect>& effects() const { return m_effects; }

    // Colour and offset of a message as drawn now: the style's colour faded by the alpha,
    // premultiplied and packed as every prompt and text of the interface is.
    static float alphaOf(const ScreenMessage& message);
    static PackedColor colourOf(const ScreenMessage& message);
    static float yOffsetOf(const ScreenMessage& message);
    // How far down from its text's place the message is drawn now: risen or sunk with its
    // age, and a notice moved with its room's top since it was laid out.
    float drawnOffset(const ScreenMessage& message) const;

private:
    void addNotice(const std::string& text, bool lasting);

    SystemComponents* m_gameContext;
    TopLayout m_topLayout;
    NoticeRoom m_noticeRoom;
    std::vector<ScreenMessage> m_messages;
    std::vector<ScreenEffect> m_effects;
    bool m_noticesHeld = false;
};

} // namespace zor
