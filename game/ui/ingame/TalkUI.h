#pragma once
// One conversation, layout "message_continue" on the last viewport: steps through the
// lines of the dialog the interface picked, shows each in the talk box at the top
// (UpperTalkUI) and moves on with "menu_accept" or with "activate", the key that opened it,
// whose cap stands over the box beside the skip key's while the talk is open. One press of
// "menu_skip" ends the talk there: a new player presses what the cap names once, and
// Escape, bound to it, is how a box is left. A talk
// skipped is left, not finished: the shop it leads to stays closed (skipped()).
// `closedEvent` fires when the conversation is over; the owner then deletes the box.
//
// A response naming no line of the dialog goes on with the following line. A talk that is
// closing takes no more input: a press during the outro must not show another line.

#include <memory>
#include <optional>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/ui/ingame/TalkBoxPrompts.h"
#include "game/ui/widgets/ClosedAfterOutro.h"

namespace zor {

class AbstractMenuItem;
class ButtonMenuItem;
class Indicator;
class UpperTalkUI;
class World;
struct ConversationDefinition;
struct DialogDefinition;

class TalkUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "message_continue";

    TalkUI(ISpriteManager& spriteManager, SystemComponents& gameContext, const ConversationDefinition& conversation,
           const DialogDefinition& dialog, World& world);
    ~TalkUI() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;
    // A shop conversation read to its end ends at once, as its shop follows; others, and
    // a skipped one, after the outros of both boxes.
    void close() override;
    // Ends the talk without its shop.
    void skip();

    // True when the index is past the last line, which closed the conversation.
    bool showLine(int index);
    void onContinue();

    int currentLine() const { return m_currentLine; }
    const DialogDefinition& dialog() const { return *m_dialog; }
    // The player ended the talk with the skip key.
    bool skipped() const { return m_skipped; }
    // The conversation asks for the world to be blurred behind the box.
    bool blurWorld() const { return m_blurWorld; }
    UpperTalkUI& upper() const { return *m_upper; }
    const Indicator& skipPrompt() const { return m_prompts->second(); }
    const Indicator& nextPrompt() const { return m_prompts->first(); }

    EventList<> closedEvent;

private:
    // The line after the current one: its first response's target, else the next line.
    bool moveOn();
    // A press of accept or activate: the line shown whole, its next page, or the next line.
    bool goOn();
    // What a press of accept does to the line shown, in the log at debug level: a test that
    // hurries the talk from outside the program learns from it that each press was taken.
    void logAccept() const;

    bool m_blurWorld;
    const ConversationDefinition* m_conversation;
    const DialogDefinition* m_dialog;
    World* m_world;
    std::vector<EventConnection> m_connections;
    int m_currentLine = 0;
    ButtonMenuItem* m_responseButtons[3] = {};
    AbstractMenuItem* m_responseLabels[3] = {};
    std::unique_ptr<UpperTalkUI> m_upper;
    // The talk is over when the box's outro ends; made with the box.
    std::optional<ClosedAfterOutro> m_closedAfterOutro;
    std::unique_ptr<TalkBoxPrompts> m_prompts;
    bool m_skipped = false;
    bool m_closing = false;
};

} // namespace zor
