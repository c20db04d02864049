/*
 * Runs a conversation's dialog line by line in the talk box. The upper box shows each line's
 * speaker and text. Accept or the opening key either reveals more of the line or moves on, and
 * skip ends the talk. Lines follow in order unless an entry names its next line by id. Closing
 * either hands over at once by firing closedEvent when a shop follows, or lets the box play its
 * outro, with closedEvent tied to the box's outroFinished. The response buttons start hidden, and
 * only the third is wired, to the same continue step.
 */
#include "game/ui/ingame/TalkUI.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/ingame/TalkBoxPrompts.h"
#include "game/ui/ingame/UpperTalkUI.h"
#include "game/world/World.h"

#include <string>

namespace zor {

namespace {

// The key that opened the talk goes on with it as accept does.
constexpr const char* NextButton = "activate";
constexpr const char* NextLine = "talk_next";

} // namespace

TalkUI::TalkUI(ISpriteManager& spriteManager, SystemComponents& gameContext,
               const ConversationDefinition& conversation, const DialogDefinition& dialog, World& world)
    : AbstractMenu(spriteManager, gameContext, Layout, resolveViewport(-1)),
      m_blurWorld(conversation.blurWorld),
      m_conversation(&conversation),
      m_dialog(&dialog),
      m_world(&world) {
    // The layout numbers its items from 1, so index 0 looks up button_dialog1; an item the layout
    // lacks stays null and is checked before use.
    for (int i = 0; i < 3; ++i) {
        const std::string digit = std::to_string(i + 1);
        m_responseButtons[i] = findScreenItem<ButtonMenuItem>(root(), Layout, "button_dialog" + digit);
        m_responseLabels[i] = findScreenItem<AbstractMenuItem>(root(), Layout, "label_dialog" + digit);
        if (m_responseButtons[i] && m_responseButtons[i]->visible()) m_responseButtons[i]->setVisible(false, true);
        // The layout keeps each label beside its button, not inside it: it goes with the button.
        if (m_responseLabels[i]) m_responseLabels[i]->setVisible(false, true);
    }
    m_upper = std::make_unique<UpperTalkUI>(spriteManager, gameContext);
    m_upper->showNextIndicator(conversation.showNextIndicator);
    if (m_responseButtons[2]) {
        m_connections.push_back(
            m_responseButtons[2]->pressed.connect(this, [](TalkUI* talk, ButtonPressEvent*) { talk->onContinue(); }));
    }
    // Next and Skip stand side by side over the box, each label left of its keys by the default
    // Labels::Left.
    m_prompts = std::make_unique<TalkBoxPrompts>(gameContext, NextButton, localLine(NextLine), menu::InputSkip,
                                                 localLine(menu::InputSkip));
    // With an empty dialog, index 0 is already past the end, so the talk closes during
    // construction.
    showLine(0);
    m_closedAfterOutro.emplace(m_upper->outroFinished, closedEvent);
    setState(SwitchMenuItem::Idle);
    AbstractMenu::update(UpdateRecord());
}

// The body runs before any member is destroyed, so the connections are dropped while the box they
// point into still exists.
TalkUI::~TalkUI() {
    m_connections.clear();
    m_closedAfterOutro.reset();
}

// Returns true only when the index is past the last entry and the talk closes; with three entries,
// showLine(3) closes and returns true.
bool TalkUI::showLine(int index) {
    if (index >= static_cast<int>(m_dialog->entries.size())) {
        close();
        return true;
    }
    m_currentLine = index;
    const DialogEntry& line = m_dialog->entries[static_cast<std::size_t>(index)];
    m_upper->setSpeaker(line.speaker, line.left, false);
    m_upper->setText(localLine(line.text));
    const bool last = index + 1 == static_cast<int>(m_dialog->entries.size());
    // A prospector with something to sell hears more after the last line.
    const bool sellingFollows = m_conversation->prospector && m_world->progress.inventory.totalValue() >= 1;
    // Set for every line, so that a response leading back from the last line to an earlier
    // one brings the read-more marker back.
    m_upper->lastLine = last && m_conversation->shop.empty() && !sellingFollows;
    return false;
}

bool TalkUI::moveOn() {
    const DialogEntry& line = m_dialog->entries[static_cast<std::size_t>(m_currentLine)];
    const std::string& next = line.next.empty() ? std::string() : line.next.front();
    if (!next.empty()) {
        const auto target = m_dialog->entryIndex.find(next);
        if (target != m_dialog->entryIndex.end()) return showLine(target->second);
        LogHandler::log(LogHandler::Warning, "TalkUI",
                        "A response names the line '" + next + "', which its dialog lacks: the next line follows");
    }
    return showLine(m_currentLine + 1);
}

// The same step as goOn, but without the cue and the log; it answers the third response button.
void TalkUI::onContinue() {
    if (m_upper->textState() == UpperTalkUI::TextDone) {
        moveOn();
    } else {
        m_upper->advance();
    }
}

bool TalkUI::goOn() {
    playMenuCue(menu::CueOk);
    logAccept();
    if (m_upper->textState() == UpperTalkUI::TextDone) return moveOn();
    m_upper->advance();
    return false;
}

// While closing, every input is taken and ignored. On a finished line, accept returns goOn's
// result, which is true once the talk has closed. On an unfinished line, it reveals more text and
// the checks below still run.
bool TalkUI::handleInput(InputState& input) {
    if (m_closing) return true;
    if (input.wasPressed(menu::InputAccept)) {
        if (m_upper->textState() == UpperTalkUI::TextDone) return goOn();
        goOn();
    }
    // Taken here, so that the press never reaches the miner, who would open the talk again.
    if (input.wasPressed(NextButton)) {
        goOn();
        return true;
    }
    if (input.wasPressed(menu::InputSkip)) {
        skip();
        playMenuCue(menu::CueCancel);
        return true;
    }
    return AbstractMenu::handleInput(input);
}

void TalkUI::update(const UpdateRecord& record) {
    m_prompts->update(record);
    m_upper->update(record);
    AbstractMenu::update(record);
}

void TalkUI::render() {
    m_upper->render();
    AbstractMenu::render();
    // Prompts draw only on the talk's own viewport and disappear as soon as closing starts.
    if (!m_closing && Screen::currentViewportIndex() == resolveViewport(-1)) m_prompts->render();
}

void TalkUI::logAccept() const {
    // The state is read before goOn acts, so the log names what this accept did; lines are counted
    // from 1.
    const char* taken = m_upper->textState() == UpperTalkUI::TextDone   ? "went on from"
                        : m_upper->textState() == UpperTalkUI::PageDone ? "turned the page of"
                                                                        : "showed whole";
    LogHandler::log(LogHandler::Debug, "TalkUI",
                    "Accept in " + m_conversation->name + " " + taken + " line " + std::to_string(m_currentLine + 1) +
                        " of " + std::to_string(m_dialog->entries.size()));
}

void TalkUI::skip() {
    m_skipped = true;
    close();
}

// A second close does nothing. Unless skipped, a talk that leads into a shop fires closedEvent at
// once and leaves the menu and box open. Otherwise the menu and box close, the portrait leaves,
// and closedEvent waits for the outro.
void TalkUI::close() {
    if (m_closing) return;
    m_closing = true;
    if (!m_conversation->shop.empty() && !m_skipped) {
        closedEvent.fire();
        return;
    }
    AbstractMenu::close();
    m_upper->close();
    m_upper->startPortraitLeaving();
}

} // namespace zor
