/*
 * Runs the talk box at the top of the screen frame by frame: update first moves the portrait
 * through its states, then places it along its frame, reveals the text, plays the speaker's sound
 * and counts down the sound delay, in that order. setSpeaker only records a pending speaker, which
 * updatePortrait takes up once no portrait is on screen, and revealText holds back the text until
 * the portrait is shown or none is awaited. setText writes the name prefix and text into the
 * label, and whatever did not fit stays in m_overflow; finishReveal then fires textFinishedEvent
 * or pageFinishedEvent, and advance turns the overflow into the next page.
 */
#include "game/ui/ingame/UpperTalkUI.h"

#include <algorithm>
#include <cmath>

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Curve.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/menu/MenuSprites.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "Framework/graphics/text/TextMesh.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/system/SystemComponents.h"
#include "game/definitions/CharacterDefinition.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {
namespace {

const char* const PortraitSet = "Sprites/portraits";

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a prefix "é:" of three
// bytes counts as two glyphs.
int codePoints(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}


} // namespace

UpperTalkUI::UpperTalkUI(ISpriteManager& spriteManager, SystemComponents& gameContext)
    : AbstractMenu(spriteManager, gameContext, Layout, 0),
      m_textBox(findScreenItem<LabelMenuItem>(root(), Layout, "label_dialog")),
      m_frameRight(findScreenItem<AbstractMenuItem>(root(), Layout, "label_charakter_right")),
      m_frameLeft(findScreenItem<AbstractMenuItem>(root(), Layout, "label_charakter_left")),
      m_readMore(findScreenItem<AbstractMenuItem>(root(), Layout, "label_readmore")),
      m_bubble(findScreenItem<AbstractMenuItem>(root(), Layout, "label_dialog_bubble")) {
    // Without the portrait set m_portraits stays null and updatePortrait never makes a portrait
    // sprite, so placePortrait and the portrait drawing in render are skipped.
    if (gameContext.spriteManagers) m_portraits = gameContext.spriteManagers->find(PortraitSet);
    if (!m_portraits) {
        LogHandler::log(LogHandler::Warning, "UpperTalkUI",
                        std::string("The sprite set '") + PortraitSet + "' is not loaded: the talk box shows no portraits");
    }
    // The read-more marker starts hidden; finishReveal shows it when a page or text is done.
    if (m_readMore) {
        if (Sprite* marker = m_readMore->node()) marker->restart();
        m_readMore->setVisible(false, true);
    }
    m_separator = localLine("ui_conversation_name_separator");
    m_ellipsisStart = localLine("ui_conversation_ellipsis_start");
    m_ellipsisEnd = localLine("ui_conversation_ellipsis_end");
    setState(SwitchMenuItem::Intro);
}

UpperTalkUI::~UpperTalkUI() {
    pageFinishedEvent.disconnectAll();
    textFinishedEvent.disconnectAll();
}

// Called from setText, updatePortrait and playTalkSound, often every frame; m_warnedSpeaker keeps
// only the last unknown name, so the same name warns once but two unknown names taking turns warn
// at each change.
const CharacterDefinition* UpperTalkUI::findSpeaker(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const auto character = findCharacterDefinition(name)) return character.get();
    if (m_warnedSpeaker != name) {
        m_warnedSpeaker = name;
        LogHandler::log(LogHandler::Warning, "UpperTalkUI",
                        "The speaker '" + name + "' is no registered character: no portrait and no name");
    }
    return nullptr;
}

void UpperTalkUI::setSpeaker(const std::string& name, bool left, bool immediate) {
    m_pendingSpeaker = name;
    m_pendingLeft = left;
    m_pendingImmediate = immediate;
    // A change of speaker that slides its portrait holds the talk sound 0.15 s longer, on top of
    // the 0.15 s that setText adds.
    if (name != m_currentSpeaker && !immediate) m_talkSoundDelay += 0.15f;
}

void UpperTalkUI::setText(const std::string& text) {
    // setSpeaker is called before setText, so the pending speaker, not yet taken up by
    // updatePortrait, names the line; an empty pending name keeps the current speaker.
    const CharacterDefinition* speaker = findSpeaker(m_pendingSpeaker.empty() ? m_currentSpeaker : m_pendingSpeaker);
    const std::string prefix = speaker ? localLine(speaker->localizedName) + m_separator : std::string();
    m_prefixGlyphs = codePoints(prefix);
    // m_overflow goes in holding the ellipsis end and, as finishReveal and advance read it, comes
    // out holding the text that did not fit on the page, empty when everything fit.
    m_overflow = m_ellipsisEnd;
    if (m_textBox) {
        m_textBox->setText(prefix + text, &m_overflow);
        // No glyph is shown until revealText starts counting them up.
        if (m_textBox->textMesh()) m_textBox->textMesh()->shownGlyphs = 0;
    } else {
        // Without a label there are no pages, so the reveal ends the whole text.
        m_overflow.clear();
    }
    m_textState = Revealing;
    // Timed by the text's bytes, not the prefix: a 49-byte text takes (49 + 1) * 0.02 = 1.0 s;
    // letters of several bytes make it longer.
    m_revealDuration = m_revealLeft = static_cast<float>(text.size() + 1) * RevealTimePerByte;
    if (readMoreEnabled) setReadMoreShown(false);
    m_talkSoundCount = 0.0f;
    m_textLength = static_cast<int>(text.size());
    m_lastTalkSoundIndex = -1;
    m_talkSoundDelay += 0.15f;
}

void UpperTalkUI::advance() {
    // A press while revealing shows the page whole; a press on a finished page starts the next one
    // with the ellipsis start; on a finished text it does nothing.
    if (m_textState == Revealing) {
        finishReveal();
    } else if (m_textState == PageDone) {
        setText(m_ellipsisStart + m_overflow);
    }
}

void UpperTalkUI::showNextIndicator(bool shown) {
    if (AbstractMenuItem* indicator = root().findItem("indicator_nextdialog")) indicator->setVisible(shown, true);
}

void UpperTalkUI::startPortraitLeaving() {
    m_portraitState = Leaving;
    m_portraitTimer = PortraitSlideTime;
}

void UpperTalkUI::setReadMoreShown(bool shown) {
    if (m_readMore) m_readMore->setVisible(shown, true);
}

void UpperTalkUI::updatePortrait(float dt) {
    // The timer never goes below zero, so the state checks below can compare it with 0.0f exactly.
    m_portraitTimer = std::max(m_portraitTimer - dt, 0.0f);
    if (m_portraitState == Leaving && m_portraitTimer == 0.0f) m_portraitState = NoPortrait;
    // A pending speaker is taken up only once no portrait is on screen; the same name as before
    // keeps its sprite and just enters again.
    if (m_portraitState == NoPortrait && !m_pendingSpeaker.empty()) {
        if (m_pendingSpeaker != m_currentSpeaker) {
            m_currentSpeaker = m_pendingSpeaker;
            const CharacterDefinition* speaker = findSpeaker(m_currentSpeaker);
            // An unknown speaker or a missing sprite set leaves m_portrait null, and update then
            // skips placePortrait.
            m_portrait =
                speaker && m_portraits ? createNamedSprite(*m_portraits, spriteNameOfReference(speaker->sprite)) : nullptr;
            if (m_portrait) {
                m_portrait->restart();
                m_portraitOffset = speaker->spriteOffset;
                m_portraitLeft = m_pendingLeft;
                // A left-side portrait and the bubble are mirrored by a negative horizontal scale.
                m_portrait->setScale(m_portraitLeft ? -1.0f : 1.0f, 1.0f);
                if (m_bubble && m_bubble->node()) m_bubble->node()->setScale(m_portraitLeft ? -1.0f : 1.0f, 1.0f);
            }
        }
        if (m_pendingImmediate) {
            m_portraitState = Shown;
        } else {
            m_portraitState = Entering;
            m_portraitTimer = PortraitSlideTime;
        }
        m_pendingSpeaker.clear();
    }
    if (m_portraitState == Entering && m_portraitTimer == 0.0f) m_portraitState = Shown;
    // While shown, a repeat of the current speaker is dropped; another speaker sends the portrait
    // out, and after PortraitSlideTime the NoPortrait step above brings the new one in.
    if (m_portraitState == Shown && !m_pendingSpeaker.empty()) {
        if (m_pendingSpeaker == m_currentSpeaker) {
            m_pendingSpeaker.clear();
        } else {
            // The new speaker enters once the old portrait has left.
            m_portraitState = Leaving;
            m_portraitTimer = PortraitSlideTime;
        }
    }
}

void UpperTalkUI::placePortrait(float dt) {
    float progress = 0.0f;
    if (m_portraitState == Shown) progress = 1.0f;
    // Entering goes from 0 to 1 and Leaving back from 1 to 0: with 0.05 s of 0.2 s left, Entering
    // is at 0.75 and Leaving at 0.25.
    if (m_portraitState == Entering) progress = 1.0f - m_portraitTimer / PortraitSlideTime;
    if (m_portraitState == Leaving) progress = m_portraitTimer / PortraitSlideTime;
    const float eased = evaluateCurve(CurveType::SmoothQuadratic, progress);
    AbstractMenuItem* frameItem = m_portraitLeft ? m_frameLeft : m_frameRight;
    const fpRect frame = frameItem ? frameItem->getHitBounds() : fpRect();
    // With a frame at x 100 and 80 wide, a left portrait moves from 100 to 180 and a right one
    // from 180 to 100 as eased goes from 0 to 1.
    const float x = m_portraitLeft ? frame.x + frame.w * eased : frame.x + frame.w - frame.w * eased;
    m_portrait->setPosition(x + m_portraitOffset.x, frame.y + m_portraitOffset.y);
    m_portrait->update(dt, false);
}

void UpperTalkUI::revealText(float dt) {
    // A line without a speaker has no portrait to wait for.
    const bool portraitInPlace =
        m_portraitState == Shown || (m_portraitState == NoPortrait && m_pendingSpeaker.empty());
    // The text waits for the portrait's slide; a line with no speaker at all reveals at once.
    if (!portraitInPlace || m_textState != Revealing) return;
    m_revealLeft = std::max(m_revealLeft - dt, 0.0f);
    if (m_revealLeft == 0.0f) {
        finishReveal();
        return;
    }
    if (!m_textBox || !m_textBox->textMesh()) return;
    TextMesh& mesh = *m_textBox->textMesh();
    const int pageGlyphs = static_cast<int>(mesh.quads.size());
    // The prefix glyphs show at once and the rest of the page follows the elapsed time: 40 quads,
    // a 6-glyph prefix and half the time gone show 6 + 17 = 23 glyphs.
    const float revealed = 1.0f - m_revealLeft / m_revealDuration;
    mesh.shownGlyphs = m_prefixGlyphs + static_cast<int>(revealed * static_cast<float>(pageGlyphs - m_prefixGlyphs));
}

void UpperTalkUI::finishReveal() {
    // The page is shown whole.
    if (m_textBox && m_textBox->textMesh()) m_textBox->textMesh()->shownGlyphs = -1;
    if (m_overflow.empty()) {
        m_textState = TextDone;
        textFinishedEvent.fire();
    } else {
        m_textState = PageDone;
        pageFinishedEvent.fire();
    }
    // The marker follows every finished page, and a finished text too unless it is the
    // conversation's last line.
    if (readMoreEnabled && !(m_textState == TextDone && lastLine)) setReadMoreShown(true);
}

void UpperTalkUI::playTalkSound(float dt) {
    // Sounds wait while the delay runs, unless the delay is at least as long as the whole reveal.
    if (m_textState != Revealing || (m_talkSoundDelay > 0.0f && m_talkSoundDelay < m_revealDuration)) return;
    const CharacterDefinition* speaker = findSpeaker(m_pendingSpeaker.empty() ? m_currentSpeaker : m_pendingSpeaker);
    if (!speaker) return;
    // The count grows by talkSpeed per second; since m_lastTalkSoundIndex starts at -1, the first
    // frame plays a cue, then each new whole number plays another.
    m_talkSoundCount += speaker->talkSpeed * dt;
    const int whole = static_cast<int>(m_talkSoundCount);
    if (whole > m_lastTalkSoundIndex) {
        playMenuCue(speaker->talkSound);
        m_lastTalkSoundIndex = std::min(whole, m_textLength);
    }
}

void UpperTalkUI::update(const UpdateRecord& record) {
    const float dt = record.stepLength;
    updatePortrait(dt);
    if (m_portrait) placePortrait(dt);
    revealText(dt);
    playTalkSound(dt);
    if (m_talkSoundDelay > 0.0f) m_talkSoundDelay -= dt;
    AbstractMenu::update(record);
}

void UpperTalkUI::render() {
    // The portrait is drawn only on the box's viewport and before the menu items, which are drawn
    // over it.
    if (m_portrait && Screen::currentViewportIndex() == viewport()) {
        QuadBatch& batch = *gameContext().quadBatch;
        batch.begin();
        m_portrait->draw(batch);
        batch.flush(0);
    }
    AbstractMenu::render();
}

} // namespace zor
