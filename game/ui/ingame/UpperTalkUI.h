#pragma once
// The talk box at the top of the screen, layout "ui_top_dialog" on viewport 0: the
// speaker's portrait slides in from the speaker's side, then the speaker's name, a
// separator and the text are written into the wrapped text box a glyph at a time with the
// speaker's talking sound. A text too long for the box is split into pages that end and
// begin with ellipsis texts; a finished page shows the read-more marker.
//
// A speaker that is no registered character talks without portrait, name or sound (one
// warning for the name). An empty speaker name keeps the speaker before it; with none
// before, the text starts revealing at once, without portrait or name.

#include <string>

#include "Framework/core/events/EventList.h"
#include "Framework/core/math/Vector.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AbstractMenu.h"

namespace zor {

class LabelMenuItem;
struct CharacterDefinition;

class UpperTalkUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "ui_top_dialog";
    enum PortraitState : int { NoPortrait = 0, Entering = 1, Shown = 2, Leaving = 3 };
    enum TextState : int { Revealing = 0, PageDone = 1, TextDone = 2 };
    static constexpr float PortraitSlideTime = 0.2f;
    static constexpr float RevealTimePerByte = 0.02f;

    UpperTalkUI(ISpriteManager& spriteManager, SystemComponents& gameContext);
    ~UpperTalkUI() override;

    void update(const UpdateRecord& record) override;
    void render() override;

    // The speaker of the next text; `immediate` shows the portrait without sliding.
    void setSpeaker(const std::string& name, bool left, bool immediate);
    // Starts showing an already localised text.
    void setText(const std::string& text);
    // The player's continue: shows the page at once, or turns to the next page.
    void advance();
    void showNextIndicator(bool shown);
    // A closing conversation sends the portrait out.
    void startPortraitLeaving();

    int textState() const { return m_textState; }
    int portraitState() const { return m_portraitState; }
    const std::string& currentSpeaker() const { return m_currentSpeaker; }
    const SpritePtr& portrait() const { return m_portrait; }
    bool portraitOnLeft() const { return m_portraitLeft; }
    float revealDuration() const { return m_revealDuration; }
    LabelMenuItem* textBox() const { return m_textBox; }
    AbstractMenuItem* readMoreMarker() const { return m_readMore; }

    // Off for the shop: the box then never touches the marker.
    bool readMoreEnabled = true;
    // Set for the last line of a conversation: its last page shows no read-more marker.
    bool lastLine = false;

    EventList<> pageFinishedEvent;
    EventList<> textFinishedEvent;

private:
    const CharacterDefinition* findSpeaker(const std::string& name);
    void updatePortrait(float dt);
    void placePortrait(float dt);
    void revealText(float dt);
    void finishReveal();
    void playTalkSound(float dt);
    void setReadMoreShown(bool shown);

    LabelMenuItem* m_textBox = nullptr;
    AbstractMenuItem* m_frameRight = nullptr;
    AbstractMenuItem* m_frameLeft = nullptr;
    AbstractMenuItem* m_readMore = nullptr;
    AbstractMenuItem* m_bubble = nullptr;
    std::string m_currentSpeaker;
    SpritePtr m_portrait;
    fpVector2 m_portraitOffset;
    ISpriteManager* m_portraits = nullptr;
    bool m_portraitLeft = false;
    std::string m_pendingSpeaker;
    bool m_pendingLeft = false;
    bool m_pendingImmediate = false;
    int m_portraitState = NoPortrait;
    float m_portraitTimer = 0.0f;
    int m_textState = TextDone;
    int m_prefixGlyphs = 0;
    float m_revealLeft = 0.0f;
    float m_revealDuration = RevealTimePerByte;
    std::string m_overflow;
    float m_talkSoundCount = 0.0f;
    float m_talkSoundDelay = 0.0f;
    int m_lastTalkSoundIndex = -1;
    int m_textLength = 0;
    std::string m_separator;
    std::string m_ellipsisStart;
    std::string m_ellipsisEnd;
    std::string m_warnedSpeaker;
};

} // namespace zor
