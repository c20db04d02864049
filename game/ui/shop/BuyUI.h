#pragma once
// The shop screen, layout "menu_items": the player's cash and orbs, a paged list of rows
// (a health refill when the shop restocks health, then one row per upgrade group the
// player may see), page dots, a hint that new goods wait on a later page, the shop title
// and the shopkeeper's talk box, which speaks the selected row's description and the
// refusals; over the box, where the talk before showed its keys, the keys that buy the
// selected row and leave the shop. Every purchase, a ladder as much as the drill, is made after a yes, so a
// second press meant for the question never buys a second piece. "menu_accept" counts
// only once the screen's intro has ended (AcceptGuard): the shop opens as its talk
// closes, often while the player still hurries that talk.
//
// One row is selected at all times while there are rows; a shop left without rows selects
// nothing, accepts nothing and still closes. The rows' purchases go through the shop's
// counter (ShopSales.h), which asks the game to save when the screen's outro has ended
// after a purchase, before the screen reports itself closed.

#include <memory>
#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/simulation/rules/ShopSales.h"
#include "game/ui/shop/ValueCounterLabel.h"
#include "game/ui/widgets/AcceptGuard.h"
#include "game/ui/widgets/OwnedQuestion.h"

namespace zor {

class AccordionMenuItem;
class AbstractInlinedMenu;
class CommonBuyUIEntry;
class ScreenMessages;
class TalkBoxPrompts;
class UpperTalkUI;
class World;
struct ShopDefinition;

class BuyUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "menu_items";
    static constexpr int EntriesPerPage = 4;

    // Null, with one warning naming the shop, when no shop of the name is registered.
    static std::unique_ptr<BuyUI> open(const std::string& shopName, World& world, SystemComponents& gameContext,
                                       ISpriteManager& spriteManager, ScreenMessages& messages);

    // A layout without its list "accordion_items" (warned about) shows no rows.
    BuyUI(const ShopDefinition& shop, World& world, SystemComponents& gameContext, ISpriteManager& spriteManager,
          ScreenMessages& messages);
    ~BuyUI() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;
    // The screen and the talk box play their outros; the portrait leaves.
    void close() override;

    // Refuses with the shopkeeper's line (maxed, or for the health refill healthy; locked;
    // too expensive; in that order), or asks before buying, naming only the currencies the
    // purchase takes (ShopSales::tryBuy).
    void tryBuy();
    // Buys the selected row at the counter and refreshes every row.
    void buySelected();

    const std::vector<CommonBuyUIEntry*>& entries() const { return m_entries; }
    CommonBuyUIEntry* selectedEntry() const;
    AccordionMenuItem& accordion() const { return *m_accordion; }
    UpperTalkUI& talkBox() const { return *m_talkBox; }
    const TalkBoxPrompts& prompts() const { return *m_prompts; }
    ConfirmationMenu* confirmation() const { return m_question.asking(); }
    const std::vector<SpritePtr>& pageDots() const { return m_pageDots; }
    AbstractMenuItem* newGlowItem() const { return m_newGlowItem; }
    CommonBuyUIEntry* glowEntry() const { return m_glowEntry; }
    int lastNewPage() const { return m_lastNewPage; }
    // The talk box's speaker, or the shopkeeper while the box has none yet.
    std::string speakerName() const;

    // Fired once when the outro has ended; the owner may delete the screen from it.
    EventList<> closedEvent;

protected:
    void drawForeground(QuadBatch& batch) override;
    void onOutroFinished() override;

private:
    void addEntry(std::unique_ptr<CommonBuyUIEntry> entry);
    void addEntries();
    void createPageDots();
    void showNewGlow();
    void onEntrySelected(AbstractInlinedMenu* menu);
    void onEntryDeselected(AbstractInlinedMenu* menu);
    void onPageChanged(int newPage, int oldPage);
    // A press on the new-goods chevron (">>") turns to the next page; false for any other.
    bool turnPageByPointer(const InputState& input);
    void onIntroFinished() override;
    void showDescription();
    void refuse(const char* linePrefix);
    void ask(CommonBuyUIEntry& entry);
    void updateGlow(float step);

    World* m_world;
    ShopSales m_counter;
    ISpriteManager* m_spriteManager;
    std::string m_shopkeeper;
    std::vector<EventConnection> m_connections;
    AccordionMenuItem* m_accordion;
    std::vector<CommonBuyUIEntry*> m_entries;
    std::vector<SpritePtr> m_pageDots;
    CommonBuyUIEntry* m_glowEntry = nullptr;
    float m_glowTime = 0.0f;
    AbstractMenuItem* m_newGlowItem;
    int m_lastNewPage = 0;
    std::unique_ptr<UpperTalkUI> m_talkBox;
    std::unique_ptr<TalkBoxPrompts> m_prompts;
    // Once answered, input goes to the rows again.
    OwnedQuestion m_question;
    std::string m_lastDescription;
    ValueCounterLabel m_cashCounter;
    ValueCounterLabel m_orbsCounter;
    AcceptGuard m_acceptGuard;
};

} // namespace zor
