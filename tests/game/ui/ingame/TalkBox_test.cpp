// The talk box at the top and the conversation box over it, on the sample layouts,
// characters and fonts.

#include <memory>
#include <string>
#include <vector>

#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/text/TextMesh.h"
#include "Framework/input/ConfigFile.h"
#include "Framework/input/InputConfig.h"
#include "Framework/input/StandardInputs.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/ui/ingame/TalkUI.h"
#include "game/ui/ingame/UpperTalkUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/widgets/Indicator.h"
#include "game/world/World.h"
#include "tests/game/ui/InterfaceFixture.h"

namespace zor {
namespace {

// Fixture for the upper talk box. The counters record how often each event fired, and the
// connections are held in the fixture for the whole test. Each test gets a fresh fixture, so both
// counters start at zero.
class TalkBoxTest : public test::InterfaceFixture {
protected:
    // A box whose speaker's portrait is in place, so that texts reveal.
    std::unique_ptr<UpperTalkUI> makeBox(const std::string& speaker = "wenna") {
        auto box = std::make_unique<UpperTalkUI>(*ui, *components);
        // connect passes &textFinished to the lambda, so each time textFinishedEvent fires the
        // fixture's counter goes up by one; pageFinished is counted the same way on the next line.
        connections.push_back(box->textFinishedEvent.connect(&textFinished, [](int* count) { ++*count; }));
        connections.push_back(box->pageFinishedEvent.connect(&pageFinished, [](int* count) { ++*count; }));
        box->setSpeaker(speaker, false, true);
        // One step of a sixtieth of a second runs the box once before any text is set.
        run(*box, 1.0f / 60.0f);
        return box;
    }
    // The mesh's text is the whole string the box shows: the speaker's name and separator when
    // there is a speaker, then the page's text.
    static std::string shownText(const UpperTalkUI& box) { return box.textBox()->textMesh()->text; }

    int textFinished = 0;
    int pageFinished = 0;
    std::vector<EventConnection> connections;
};

// Right after setText the box is Revealing with no glyphs shown. Two seconds later it is TextDone:
// textFinished has fired once and pageFinished never. The name's separator here is ": ". The
// marker stays because lastLine was never set.
TEST_F(TalkBoxTest, OnePageTextFinishesOnceWithTheSpeakersName) {
    auto box = makeBox();
    box->setText("Lamps are cheap today.");
    EXPECT_EQ(box->textState(), UpperTalkUI::Revealing);
    EXPECT_EQ(box->textBox()->textMesh()->shownGlyphs, 0);
    run(*box, 2.0f);
    EXPECT_EQ(box->textState(), UpperTalkUI::TextDone);
    EXPECT_EQ(textFinished, 1);
    EXPECT_EQ(pageFinished, 0);
    EXPECT_EQ(shownText(*box), localLine("char_wenna") + ": Lamps are cheap today.");
    EXPECT_TRUE(box->readMoreMarker()->visible()) << "not the last line";
}

TEST_F(TalkBoxTest, RevealOfFortyNineBytesLastsOneSecondAfterThePortraitIsIn) {
    // Built without makeBox, so the portrait's slide-in is part of what gets timed.
    auto box = std::make_unique<UpperTalkUI>(*ui, *components);
    box->setSpeaker("brannoc", true, false);
    std::string text;
    while (text.size() < 49) text += "ore ";
    text.resize(49);
    box->setText(text);
    EXPECT_FLOAT_EQ(box->revealDuration(), 1.0f);
    UpdateRecord record;
    record.stepLength = 0.01f;
    int sliding = 0, revealing = 0;
    // With 0.01 s steps, the slide is expected to take about 20 steps (0.2 s ± 0.015). The cap of
    // 100 keeps the loop bounded if the portrait never reaches Shown.
    for (; box->portraitState() != UpperTalkUI::Shown && sliding < 100; ++sliding) box->update(record);
    // The step that ends the slide starts the reveal.
    for (revealing = 1; box->textState() == UpperTalkUI::Revealing && revealing < 300; ++revealing) {
        // Every step of the reveal already shows some glyphs, because the speaker's name appears
        // before the text does.
        EXPECT_GT(box->textBox()->textMesh()->shownGlyphs, 0) << "the name at once";
        box->update(record);
    }
    EXPECT_NEAR(sliding * 0.01f, 0.2f, 0.015f);
    EXPECT_NEAR(revealing * 0.01f, 1.0f, 0.015f);
    EXPECT_EQ(box->textState(), UpperTalkUI::TextDone);
}

TEST_F(TalkBoxTest, LongTextPagesWithTheEllipsisTextsAfterTheName) {
    auto box = makeBox();
    std::string text;
    // Each sentence is 56 bytes, so forty of them make 2240 bytes, far more than one page.
    for (int i = 0; i < 40; ++i) text += "The lamp oil runs low down there, so keep an eye on it. ";
    box->setText(text);
    // While a page is revealing, advance completes it. The first page ends as PageDone and fires
    // pageFinished once, with the marker shown.
    box->advance();
    EXPECT_EQ(box->textState(), UpperTalkUI::PageDone);
    EXPECT_EQ(pageFinished, 1);
    EXPECT_TRUE(box->readMoreMarker()->visible());
    // The mesh holds fewer quads than the text has bytes, so only part of the text is laid out.
    EXPECT_LT(box->textBox()->textMesh()->quads.size(), text.size()) << "one page of it";
    // Advancing from PageDone starts the next page revealing and hides the marker.
    box->advance();
    EXPECT_EQ(box->textState(), UpperTalkUI::Revealing);
    EXPECT_FALSE(box->readMoreMarker()->visible());
    const std::string prefix = localLine("char_wenna") + localLine("ui_conversation_name_separator");
    // rfind(x, 0) == 0 checks that the shown text begins with the name, the separator and the
    // ellipsis-start line, in that order.
    EXPECT_EQ(shownText(*box).rfind(prefix + localLine("ui_conversation_ellipsis_start"), 0), 0u) << shownText(*box);
    int pages = 2;
    // The first advance completes page two's reveal. Each round then counts a PageDone page,
    // starts the next page, and completes it. The loop ends on the last page, which finishes as
    // TextDone instead of PageDone.
    for (box->advance(); box->textState() == UpperTalkUI::PageDone; box->advance(), box->advance()) ++pages;
    EXPECT_GT(pages, 2);
    // textFinished fires only once, at the end of the last page, never per page.
    EXPECT_EQ(textFinished, 1);
    box->advance();
    EXPECT_EQ(box->textState(), UpperTalkUI::TextDone) << "nothing after the end";
}

TEST_F(TalkBoxTest, NewSpeakerSlidesTheOldPortraitOutFirst) {
    auto box = std::make_unique<UpperTalkUI>(*ui, *components);
    box->setSpeaker("brannoc", true, false);
    box->setText("Hello.");
    // After 0.1 s the portrait is still sliding in; by 0.25 s in total it has finished.
    run(*box, 0.1f);
    EXPECT_EQ(box->portraitState(), UpperTalkUI::Entering);
    run(*box, 0.15f);
    ASSERT_EQ(box->portraitState(), UpperTalkUI::Shown);
    ASSERT_TRUE(box->portrait());
    EXPECT_TRUE(box->portraitOnLeft());
    const fpRect frame = box->root().findItem("label_charakter_left")->getHitBounds();
    // The portrait's x must match the right edge of the left frame label_charakter_left, to within
    // 0.01.
    EXPECT_NEAR(box->portrait()->localState().x, frame.x + frame.w, 0.01f) << "fully in, mirrored";

    // Setting the speaker it already shows starts no new slide.
    box->setSpeaker("brannoc", true, false);
    run(*box, 1.0f / 60.0f);
    EXPECT_EQ(box->portraitState(), UpperTalkUI::Shown) << "the same speaker stays";

    // A different speaker first makes the old portrait leave. During that step currentSpeaker
    // still names brannoc.
    box->setSpeaker("miner", false, false);
    box->setText("Hi.");
    run(*box, 1.0f / 60.0f);
    EXPECT_EQ(box->portraitState(), UpperTalkUI::Leaving);
    EXPECT_EQ(box->currentSpeaker(), "brannoc");
    // After a further 0.22 s the old portrait has gone and miner's is entering from the right. The
    // text has not started revealing yet.
    run(*box, 0.22f);
    EXPECT_EQ(box->currentSpeaker(), "miner");
    EXPECT_EQ(box->portraitState(), UpperTalkUI::Entering);
    EXPECT_FALSE(box->portraitOnLeft());
    EXPECT_EQ(box->textState(), UpperTalkUI::Revealing) << "no text while the portraits move";
}

// An id that is not registered still lets the text reveal in full, with no portrait and no name
// prefix. The warnings are searched for the quoted id, and exactly one must name it.
TEST_F(TalkBoxTest, UnregisteredSpeakerTalksWithoutPortraitOrNameAndOneWarning) {
    auto box = makeBox("nobody_at_all");
    box->setText("Who said that?");
    run(*box, 1.0f);
    EXPECT_FALSE(box->portrait());
    EXPECT_EQ(shownText(*box), "Who said that?");
    EXPECT_EQ(box->textState(), UpperTalkUI::TextDone);
    int named = 0;
    for (const std::string& line : warnings) named += line.find("'nobody_at_all'") != std::string::npos;
    EXPECT_EQ(named, 1);
}

TEST_F(TalkBoxTest, ReadMoreDisabledLeavesTheMarkerHidden) {
    auto box = makeBox();
    // With readMoreEnabled off, the marker stays hidden after the text finishes, even though
    // lastLine was never set.
    box->readMoreEnabled = false;
    box->setText("Anything else?");
    box->advance();
    EXPECT_FALSE(box->readMoreMarker()->visible());
}

// Conversations of their own, over the sample characters.
class ConversationTest : public TalkBoxTest {
protected:
    // The world uses the fixture's random. The XML is loaded only when test_talk_plain is not
    // found yet, so the registry is filled once and later fixtures reuse it. In test_talk_plain,
    // line a answers to c, and c answers to a name that no entry has. In test_talk_again, b leads
    // back to a. In test_talk_unnamed, the first and third entries have an empty speaker.
    ConversationTest() : world(random) {
        if (!findConversationDefinition("test_talk_plain")) {
            conversationRegistry().loadText("test_conversations.xml", R"(<Conversations>
              <Conversation><Name>test_talk_plain</Name><Dialog>
                <Entry Name="a"><Speaker>brannoc</Speaker><Text>talk_brannoc_hello</Text><Response Next="c"/></Entry>
                <Entry Name="b"><Speaker>miner</Speaker><Text>talk_miner_need_pick</Text></Entry>
                <Entry Name="c"><Speaker>miner</Speaker><Text>talk_miner_shrug</Text><Response Next="no_such_line"/></Entry>
                <Entry Name="d"><Speaker>brannoc</Speaker><Text>talk_brannoc_offer</Text></Entry>
              </Dialog></Conversation>
              <Conversation><Name>test_talk_shop</Name><Shop>brannoc_forge</Shop><Dialog>
                <Entry><Speaker>brannoc</Speaker><Text>talk_brannoc_hello</Text></Entry>
              </Dialog></Conversation>
              <Conversation><Name>test_talk_prospector</Name><Prospector>true</Prospector><Dialog>
                <Entry><Speaker>isolde</Speaker><Text>talk_isolde_weigh</Text></Entry>
              </Dialog></Conversation>
              <Conversation><Name>test_talk_again</Name><Dialog>
                <Entry Name="a"><Speaker>brannoc</Speaker><Text>talk_brannoc_hello</Text></Entry>
                <Entry Name="b"><Speaker>miner</Speaker><Text>talk_miner_shrug</Text><Response Next="a"/></Entry>
              </Dialog></Conversation>
              <Conversation><Name>test_talk_unnamed</Name><Dialog>
                <Entry><Speaker></Speaker><Text>talk_miner_shrug</Text></Entry>
                <Entry><Speaker>brannoc</Speaker><Text>talk_brannoc_hello</Text></Entry>
                <Entry><Speaker></Speaker><Text>talk_brannoc_offer</Text></Entry>
              </Dialog></Conversation>
            </Conversations>)");
        }
    }
    std::unique_ptr<TalkUI> make(const std::string& name) {
        // The name must be registered, because the result is dereferenced without a check.
        conversation = findConversationDefinition(name);
        auto talk = std::make_unique<TalkUI>(*ui, *components, *conversation,
                                             *conversation->sequence.front()->dialog(random), world);
        // closed counts each firing of closedEvent.
        connections.push_back(talk->closedEvent.connect(&closed, [](int* count) { ++*count; }));
        return talk;
    }
    bool accept(TalkUI& talk) {
        // Return and Tab act as accept and skip. Both helpers return press's result, which
        // reflects whether handleInput took the press.
        return press("Key.Return", [&](InputState& in) { return talk.handleInput(in); });
    }
    bool skip(TalkUI& talk) {
        return press("Key.Tab", [&](InputState& in) { return talk.handleInput(in); });
    }
    // Accepts until the current line's text is done.
    void finishLine(TalkUI& talk) {
        // First a quarter second runs, longer than the 0.2 s slide measured above. Then accept is
        // pressed until the text is done; this loop has no cap.
        run(talk, 0.25f);
        while (talk.upper().textState() != UpperTalkUI::TextDone) accept(talk);
    }

    // The seeds are fixed so that the dialog picked by make is the same on every run.
    Randomizer random{1, 2};
    World world;
    std::shared_ptr<ConversationDefinition> conversation;
    int closed = 0;
};

// One press of the skip key, whose cap stands over the box, ends the talk: once it asked
// for a second press within three seconds, and players who pressed once saw nothing happen.
// A talk that leads to a shop, skipped, is left: both boxes fade out, and the owner opens no
// shop (skipped()). A talk on its way out takes no more presses.
TEST_F(ConversationTest, OneSkipEndsTheTalkWithItsOutroAndATalkOnItsWayOutTakesNoMore) {
    for (const char* name : {"test_talk_plain", "test_talk_shop"}) {
        SCOPED_TRACE(name);
        // closed is reset because both conversations run in the same fixture.
        closed = 0;
        auto talk = make(name);
        run(*talk, 0.25f);
        EXPECT_FALSE(talk->skipped());
        EXPECT_TRUE(skip(*talk));
        EXPECT_TRUE(talk->skipped());
        EXPECT_EQ(talk->root().stateIndex(), SwitchMenuItem::Outro);
        EXPECT_EQ(talk->upper().portraitState(), UpperTalkUI::Leaving);
        EXPECT_EQ(closed, 0) << "the boxes fade out first, also before a shop";
        // During the outro, accept and skip presses are still taken (they return true), but the
        // current line must not change.
        const int line = talk->currentLine();
        EXPECT_TRUE(accept(*talk));
        EXPECT_TRUE(accept(*talk));
        EXPECT_TRUE(skip(*talk));
        EXPECT_EQ(talk->currentLine(), line) << "a press during the outro showed another line";
        // About a second later the boxes have faded and closedEvent has fired exactly once.
        run(*talk, 1.0f);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(ConversationTest, AcceptRevealsThePageThenFollowsTheResponsesAndEnds) {
    auto talk = make("test_talk_plain");
    run(*talk, 0.25f);
    EXPECT_EQ(talk->upper().textState(), UpperTalkUI::Revealing);
    accept(*talk);
    EXPECT_EQ(talk->upper().textState(), UpperTalkUI::TextDone) << "the page at once";
    EXPECT_EQ(talk->currentLine(), 0);
    accept(*talk);
    EXPECT_EQ(talk->currentLine(), 2) << "the response names line c";
    finishLine(*talk);
    // c's response names no_such_line, which is not found. The talk goes on with the next entry, d
    // at index 3, and logs one warning naming it.
    accept(*talk);
    EXPECT_EQ(talk->currentLine(), 3) << "an unknown name goes on with the next line";
    int named = 0;
    for (const std::string& line : warnings) named += line.find("'no_such_line'") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(talk->upper().lastLine);
    finishLine(*talk);
    EXPECT_FALSE(talk->upper().readMoreMarker()->visible()) << "no marker after the last line";
    // Accepting past the last line is taken and starts the close, which fires after the one-second
    // run.
    EXPECT_TRUE(accept(*talk)) << "past the last line closes";
    run(*talk, 1.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(ConversationTest, ShopConversationClosesWithoutOutro) {
    auto talk = make("test_talk_shop");
    EXPECT_FALSE(talk->upper().lastLine) << "the shop follows";
    finishLine(*talk);
    // A shop talk closes on this accept with no outro: closed is already 1 before any time runs.
    accept(*talk);
    EXPECT_EQ(closed, 1);
    EXPECT_NE(talk->root().stateIndex(), SwitchMenuItem::Outro);
}

TEST_F(ConversationTest, ProspectorWithAValuedBackpackKeepsTheReadMoreMarker) {
    for (const bool carrying : {false, true}) {
        SCOPED_TRACE(carrying);
        // The inventory is reset on each round. Carrying three ore_00 makes the prospector's line
        // not the last one, so its marker shows; with an empty backpack the line is last and the
        // marker is hidden.
        world.progress.inventory = InventorySlotList();
        if (carrying) world.progress.inventory.add("ore_00", 3);
        auto talk = make("test_talk_prospector");
        EXPECT_EQ(talk->upper().lastLine, !carrying);
        finishLine(*talk);
        EXPECT_EQ(talk->upper().readMoreMarker()->visible(), carrying);
    }
}

TEST_F(ConversationTest, NoResponseButtonNorItsLabelShows) {
    auto talk = make("test_talk_plain");
    // All three response buttons and their labels exist in the layout. Each is hidden and its node
    // disabled.
    for (const char* name : {"button_dialog1", "button_dialog2", "button_dialog3", "label_dialog1", "label_dialog2",
                             "label_dialog3"}) {
        SCOPED_TRACE(name);
        const AbstractMenuItem* item = talk->root().findItem(name);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->visible());
        ASSERT_NE(item->node(), nullptr);
        EXPECT_FALSE(item->node()->enabled()) << "its node is not drawn";
    }
}

TEST_F(ConversationTest, ALineReachedAgainFromTheLastOneShowsTheReadMoreMarkerAgain) {
    auto talk = make("test_talk_again");
    finishLine(*talk);
    EXPECT_TRUE(talk->upper().readMoreMarker()->visible());
    accept(*talk);
    ASSERT_EQ(talk->currentLine(), 1);
    finishLine(*talk);
    // b is the last entry, so its marker is hidden. Its response then leads back to a, which
    // clears lastLine, and the talk stays open.
    EXPECT_FALSE(talk->upper().readMoreMarker()->visible()) << "the last line";
    accept(*talk);
    ASSERT_EQ(talk->currentLine(), 0) << "its response leads back";
    EXPECT_FALSE(talk->upper().lastLine);
    finishLine(*talk);
    EXPECT_TRUE(talk->upper().readMoreMarker()->visible()) << "more follows the first line again";
    EXPECT_EQ(closed, 0);
}

TEST_F(ConversationTest, ALineWithoutSpeakerRevealsByItselfAndKeepsTheSpeakerBeforeIt) {
    auto talk = make("test_talk_unnamed");
    // With no speaker there is no portrait to wait for. After two seconds the line is done, shows
    // no name, and shownGlyphs reads -1.
    run(*talk, 2.0f);
    EXPECT_EQ(talk->upper().textState(), UpperTalkUI::TextDone) << "no portrait to wait for";
    EXPECT_EQ(shownText(talk->upper()), localLine("talk_miner_shrug")) << "no name before the text";
    EXPECT_EQ(talk->upper().textBox()->textMesh()->shownGlyphs, -1);
    accept(*talk);
    finishLine(*talk);
    accept(*talk);
    ASSERT_EQ(talk->currentLine(), 2);
    run(*talk, 2.0f);
    EXPECT_EQ(talk->upper().textState(), UpperTalkUI::TextDone);
    EXPECT_EQ(shownText(talk->upper()),
              localLine("char_brannoc") + localLine("ui_conversation_name_separator") + localLine("talk_brannoc_offer"));
}

// The keys a player has: the controls the game ships.
class ShippedKeysConversationTest : public ConversationTest {
protected:
    ShippedKeysConversationTest() {
        // shipped receives the standard threshold buttons and then the user controls, loaded on
        // top of the default controls file.
        addStandardThresholdButtons(shipped);
        ConfigFile controls(InputConfigFiles::UserControls);
        controls.loadDefault(InputConfigFiles::DefaultControls);
        applyControls(controls, shipped);
    }
    bool type(TalkUI& talk, const char* key) {
        // One key is pressed into shipped and handed to the talk. update(0.0f) runs afterwards
        // with no time passing. The result says whether the talk took the press.
        shipped.setKeyPressed(*findKeyCode(key), true);
        const bool taken = talk.handleInput(shipped);
        shipped.update(0.0f);
        return taken;
    }

    InputState shipped;
};

// E, which opened the talk, goes on with it as accept does, and its cap stands over the box
// beside the skip key's; the press is the talk's, so that it never reaches the miner, who
// would open the talk again.
TEST_F(ShippedKeysConversationTest, HurryingWithAcceptGoesLineByLineAndOnlySkipEndsEarly) {
    for (const char* key : {"Key.Return", "Key.Space", "Key.NumpadEnter", "Key.E"}) {
        SCOPED_TRACE(key);
        closed = 0;
        auto talk = make("test_talk_plain");
        EXPECT_EQ(talk->nextPrompt().label(), localLine("talk_next"));
        run(*talk, 0.25f);
        // Quicker than any line reveals: each press shows the line, the next goes on.
        const bool taken = type(*talk, key);
        // Whether the press is taken is checked only for E.
        if (std::string(key) == "Key.E") {
            EXPECT_TRUE(taken) << "taken by the talk";
        }
        type(*talk, key);
        EXPECT_EQ(talk->currentLine(), 2);
        type(*talk, key);
        type(*talk, key);
        EXPECT_EQ(talk->currentLine(), 3) << "still talking";
        EXPECT_FALSE(talk->skipped());
        EXPECT_EQ(talk->root().stateIndex(), SwitchMenuItem::Idle);
    }
    // Escape and Delete act as skip: one press each ends the talk, which closes after a second.
    for (const char* key : {"Key.Escape", "Key.Delete"}) {
        SCOPED_TRACE(key);
        closed = 0;
        auto talk = make("test_talk_plain");
        type(*talk, key);
        EXPECT_TRUE(talk->skipped());
        run(*talk, 1.0f);
        EXPECT_EQ(closed, 1) << "one press";
    }
}

} // namespace
} // namespace zor
