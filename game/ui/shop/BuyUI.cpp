/*
 * Builds and runs the shop screen: open looks up the shop definition, and the constructor turns
 * each of the counter's items into an accordion row, adds page dots and the new-goods glow, and
 * connects row activation to the talk box's description. Input goes first to an open purchase
 * question, then to the pointer chevron, page keys, row keys and accept. Accept runs tryBuy, which
 * either refuses with a shopkeeper line or asks, and a yes runs buySelected through the counter.
 * m_entries and the accordion share one order, so the accordion's selected index indexes m_entries
 * directly. Closing plays the outros, and once the layout's outro ends the screen leaves the
 * counter and fires closedEvent.
 */
#include "game/ui/shop/BuyUI.h"

#include <algorithm>

#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/AccordionEntryInlinedMenu.h"
#include "Framework/menu/AccordionMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/menu/MenuPointer.h"
#include "Framework/menu/MenuSprites.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ShopDefinition.h"
#include "game/ui/widgets/ConfirmationMenu.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/ingame/TalkBoxPrompts.h"
#include "game/ui/ingame/UpperTalkUI.h"
#include "game/ui/shop/HpEntry.h"
#include "game/ui/shop/UpgradeEntry.h"
#include "game/world/World.h"

namespace zor {
namespace {

// Cue keys played on a refusal and on a purchase; the two line keys label the prompts over the
// talk box.
const char* const CueRefused = "purchase_not_possible";
const char* const BuyLine = "shop_buy";
const char* const BackLine = "menu_back";
const char* const CueBought = "buy_item";

// "$40", "3 orbs", "1 orb" or money and orbs together; empty for nothing to pay.
std::string priceText(const BuyCost& cost) {
    // Each part is empty at zero: a cost of 40 cash and 0 orbs gives only the money text, 0 and 1
    // the one-orb line, 0 and 3 the orbs line with 3, and 40 and 3 joins both through the combined
    // format.
    const std::string cash = cost.cash > 0 ? (LocalizedFormat("ui_money") % cost.cash).str() : std::string();
    const std::string orbs = cost.orbs == 1  ? localLine("ui_price_one_orb")
                             : cost.orbs > 1 ? (LocalizedFormat("ui_price_orbs") % cost.orbs).str()
                                             : std::string();
    if (!cash.empty() && !orbs.empty()) return (LocalizedFormat("ui_price_cash_and_orbs") % cash % orbs).str();
    return cash.empty() ? orbs : cash;
}

std::string purchaseQuestion(const std::string& title, const BuyCost& cost) {
    const std::string price = priceText(cost);
    // A cost with neither cash nor orbs asks to take the upgrade rather than buy it, with no price
    // in the sentence.
    if (price.empty()) return (LocalizedFormat("ui_confirm_take_upgrade") % title).str();
    return (LocalizedFormat("ui_confirm_buy_upgrade") % title % price).str();
}

} // namespace

std::unique_ptr<BuyUI> BuyUI::open(const std::string& shopName, World& world, SystemComponents& gameContext,
                                   ISpriteManager& spriteManager, ScreenMessages& messages) {
    const std::shared_ptr<ShopDefinition> shop = findShopDefinition(shopName);
    // An unknown name yields no screen at all, so callers must check for null before showing it.
    if (!shop) {
        LogHandler::log(LogHandler::Warning, "Shop", "No shop '" + shopName + "' is registered: the shop stays closed");
        return nullptr;
    }
    return std::make_unique<BuyUI>(*shop, world, gameContext, spriteManager, messages);
}

BuyUI::BuyUI(const ShopDefinition& shop, World& world, SystemComponents& gameContext, ISpriteManager& spriteManager,
             ScreenMessages& messages)
    : AbstractMenu(spriteManager, gameContext, Layout, lastViewport()),
      m_world(&world),
      m_counter(shop, world),
      m_spriteManager(&spriteManager),
      m_shopkeeper(shop.character),
      m_accordion(findScreenItem<AccordionMenuItem>(root(), Layout, "accordion_items")),
      m_newGlowItem(findScreenItem<AbstractMenuItem>(root(), Layout, "label_button_new_glow")),
      m_question(spriteManager, gameContext, OwnedQuestion::InputWhilePutAway::ToOwner) {
    // Cash shows both gains and losses on screen, orbs only losses; both start with an empty loss
    // origin, which buySelected later points at the bought row's price.
    m_cashCounter = {&messages, ValueCounterLabel::ShowGains | ValueCounterLabel::ShowLosses, &world.progress.cash,
                     -1, findScreenItem<LabelMenuItem>(root(), Layout, "label_cash"), fpRect()};
    m_orbsCounter = {&messages, ValueCounterLabel::ShowLosses, &world.progress.orbs, -1,
                     findScreenItem<LabelMenuItem>(root(), Layout, "label_orbs"), fpRect()};

    // A layout without its list shows the shopkeeper alone.
    if (m_accordion) addEntries();

    // Read-more and the next indicator are off because the box only shows single lines set by
    // showDescription and refuse.
    m_talkBox = std::make_unique<UpperTalkUI>(spriteManager, gameContext);
    m_talkBox->setSpeaker(m_shopkeeper, false, true);
    m_talkBox->readMoreEnabled = false;
    m_talkBox->showNextIndicator(false);
    m_prompts = std::make_unique<TalkBoxPrompts>(gameContext, menu::InputAccept, localLine(BuyLine), menu::InputCancel,
                                                 localLine(BackLine), TalkBoxPrompts::Labels::Above);

    // Paging and selection are driven by handleInput and turnPageByPointer; the pageChanged
    // connection keeps the dots and the glow in step with any page turn.
    if (m_accordion) {
        m_accordion->toggleSelection = false;
        m_accordion->scrollable = false;
        m_accordion->selectOnPress = true;
        m_accordion->animateIn = false;
        m_accordion->attachScrollBar();
        m_connections.push_back(m_accordion->pageChanged.connect(this, &BuyUI::onPageChanged));
    }

    // Dots and glow both read m_entries, so they come after the rows are added; the first row is
    // selected last, once the talk box exists, since showDescription writes into it.
    createPageDots();
    showNewGlow();
    if (auto* title = findScreenItem<LabelMenuItem>(root(), Layout, "label_shoptitle")) {
        title->setTextIfChanged(localLine("ui_shoptitle_" + speakerName()));
    }
    if (!m_entries.empty()) m_accordion->select(0);
    setState(SwitchMenuItem::Intro);
}

BuyUI::~BuyUI() {
    // Connections are dropped first so that no row or accordion callback reaches this screen while
    // its members are being destroyed.
    m_connections.clear();
    closedEvent.disconnectAll();
}

void BuyUI::addEntries() {
    // Items of any other type get no row; rows are appended in the counter's order.
    for (const std::shared_ptr<ShopItem>& item : m_counter.items()) {
        if (auto refill = std::dynamic_pointer_cast<HealthRefillItem>(item))
            addEntry(std::make_unique<HpEntry>(refill, gameContext(), *m_spriteManager, *m_world));
        else if (auto group = std::dynamic_pointer_cast<UpgradeGroupItem>(item))
            addEntry(std::make_unique<UpgradeEntry>(group, gameContext(), *m_spriteManager, *m_world));
    }
}

void BuyUI::addEntry(std::unique_ptr<CommonBuyUIEntry> entry) {
    // The raw pointer stays valid as long as the accordion keeps the wrapper that owns the entry;
    // its position in m_entries is the accordion index that selectedEntry relies on.
    m_entries.push_back(entry.get());
    auto wrapper = std::make_unique<AccordionEntryInlinedMenu>(std::move(entry));
    m_connections.push_back(wrapper->activated.connect(this, &BuyUI::onEntrySelected));
    m_connections.push_back(wrapper->deactivated.connect(this, &BuyUI::onEntryDeselected));
    m_accordion->addEntry(std::move(wrapper));
}

void BuyUI::createPageDots() {
    const AbstractMenuItem* indicator = root().findItem("label_pageindicator");
    if (!indicator || m_entries.empty()) return;
    // Pages round up: 9 rows at 4 per page give 8/4+1 = 3 pages; a single page shows no dots.
    const int pages = (static_cast<int>(m_entries.size()) - 1) / EntriesPerPage + 1;
    if (pages <= 1) return;
    const fpRect place = indicator->getHitBounds();
    for (int i = 0; i < pages; ++i) {
        SpritePtr dot = createNamedSprite(*m_spriteManager, "pageindicator");
        // One missing sprite drops every dot, so the indicator never shows a partial set.
        if (!dot) {
            m_pageDots.clear();
            return;
        }
        // One label width apart, centred on the label.
        const float offset = static_cast<float>(i) - static_cast<float>(pages - 1) / 2.0f;
        // With 3 pages the offsets are -1, 0 and 1; with 2 pages they are -0.5 and 0.5, on either
        // side of the label's centre.
        dot->setPosition(place.x + place.w / 2.0f + offset * place.w, place.y + place.h / 2.0f);
        // Page 0 starts active.
        dot->setFrameByName(i == 0 ? menu::FrameActive : menu::FrameDisabled);
        dot->update(0.0f, false);
        m_pageDots.push_back(dot);
    }
}

void BuyUI::showNewGlow() {
    // Finds the last new row: with rows 1 and 5 new, lastNew is 5 and m_lastNewPage is 5/4 = 1, so
    // the glow plays until page 1 is reached; with no new rows, or all of them on page 0, the glow
    // is hidden from the start.
    int lastNew = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->isNew()) lastNew = static_cast<int>(i);
    }
    m_lastNewPage = lastNew < 0 ? 0 : lastNew / EntriesPerPage;
    if (!m_newGlowItem) return;
    if (m_lastNewPage > 0) {
        if (Sprite* glow = m_newGlowItem->node()) glow->restart();
    } else {
        m_newGlowItem->setVisible(false, true);
    }
}

std::string BuyUI::speakerName() const {
    const std::string& current = m_talkBox ? m_talkBox->currentSpeaker() : std::string();
    return current.empty() ? m_shopkeeper : current;
}

CommonBuyUIEntry* BuyUI::selectedEntry() const {
    const int selected = m_accordion ? m_accordion->selected() : -1;
    // The accordion index maps straight onto m_entries because addEntry pushes both in the same
    // order.
    return selected < 0 ? nullptr : m_entries[static_cast<std::size_t>(selected)];
}

void BuyUI::onEntrySelected(AbstractInlinedMenu* menu) {
    auto* entry = static_cast<CommonBuyUIEntry*>(menu);
    entry->highlighted = true;
    entry->refreshHighlight();
    // Marking the row seen lets the row's own update fade its new badge out.
    entry->markSeen();
    showDescription();
}

void BuyUI::onEntryDeselected(AbstractInlinedMenu* menu) {
    auto* entry = static_cast<CommonBuyUIEntry*>(menu);
    entry->highlighted = false;
    entry->refreshHighlight();
}

void BuyUI::showDescription() {
    const CommonBuyUIEntry* entry = selectedEntry();
    if (!m_talkBox || !entry) return;
    const std::string description = entry->getDescription();
    // An unchanged description is not set again, so selecting rows with equal descriptions in turn
    // leaves the box's text alone.
    if (description == m_lastDescription) return;
    m_talkBox->setText(description);
    m_lastDescription = description;
}

void BuyUI::onPageChanged(int newPage, int oldPage) {
    // Both pages are range-checked, so with no dots (one page, or a failed sprite) a page turn
    // changes no dot.
    const auto show = [this](int page, const char* frame) {
        if (page < 0 || page >= static_cast<int>(m_pageDots.size())) return;
        m_pageDots[static_cast<std::size_t>(page)]->setFrameByName(frame);
        m_pageDots[static_cast<std::size_t>(page)]->update(0.0f, false);
    };
    show(oldPage, menu::FrameDisabled);
    show(newPage, menu::FrameActive);
    // Once the player reaches the page that holds the last new row, the glow hint is hidden and
    // stays hidden.
    if (newPage >= m_lastNewPage && m_newGlowItem) m_newGlowItem->setVisible(false, true);
}

void BuyUI::onIntroFinished() {
    // update only copies the layout's alpha to the dots while the layout is not Idle, so at the
    // end of the intro they are set to full rather than left at the last faded value.
    for (const SpritePtr& dot : m_pageDots) {
        dot->setAlpha(1.0f);
        dot->update(0.0f, false);
    }
    AbstractMenu::onIntroFinished();
}

bool BuyUI::handleInput(InputState& input) {
    // While the question takes input, nothing else in the shop sees the keys.
    if (m_question.takesInput()) return m_question.handleInput(input);
    if (turnPageByPointer(input)) {
        playMenuCue(CueSelect);
        return true;
    }
    const int count = static_cast<int>(m_entries.size());
    // A page key and a row key may come down in one step (Right and Up typed at once): the
    // page moves first, then the row on the new page, so that neither press is lost.
    bool handled = true;
    if (input.wasPressedOrRepeated(menu::InputLeft)) {
        if (count > 0 && m_accordion->page() > 0) m_accordion->setPage(m_accordion->page() - 1);
    } else if (input.wasPressedOrRepeated(menu::InputRight)) {
        // The last page is (count-1)/entriesPerPage: 5 rows at 4 per page allow pages 0 and 1.
        if (count > 0 && m_accordion->page() < (count - 1) / m_accordion->entriesPerPage()) {
            m_accordion->setPage(m_accordion->page() + 1);
        }
    } else {
        handled = false;
    }
    // Read after the page keys, so a row move applies to the selection as it stands after any page
    // turn.
    const int selected = m_accordion ? m_accordion->selected() : -1;
    if (input.wasPressedOrRepeated(menu::InputDown)) {
        // Down stops at the last row and Up at the first; with no selection (no rows) neither
        // moves, but the key is still taken.
        if (selected >= 0 && selected + 1 < count) m_accordion->select(selected + 1);
        handled = true;
    } else if (input.wasPressedOrRepeated(menu::InputUp)) {
        if (selected > 0) m_accordion->select(selected - 1);
        handled = true;
    } else if (!handled && input.wasPressed(menu::InputAccept)) {
        // An early press is taken and dropped: it was made for the screen before.
        if (!m_acceptGuard.accepted(input)) return true;
        tryBuy();
        handled = true;
    }
    // Every handled key plays the select cue, including a page key on the first or last page that
    // turned nothing.
    if (handled) {
        playMenuCue(CueSelect);
        return true;
    }
    if (input.wasPressed(menu::InputCancel)) {
        close();
        playMenuCue(menu::CueCancel);
        return true;
    }
    return AbstractMenu::handleInput(input);
}

bool BuyUI::turnPageByPointer(const InputState& input) {
    const MenuPointer pointer = MenuPointer::read(input);
    // Only a fresh press counts, and only while the glow is shown, since the glow item's hit area
    // serves as the chevron.
    if (!pointer.held || !pointer.wentDown || !m_accordion || !m_newGlowItem || !m_newGlowItem->visible()) return false;
    const Polygon* area = m_newGlowItem->hitArea().get();
    if (!area || !area->contains(pointer.position)) return false;
    const int lastPage = (static_cast<int>(m_entries.size()) - 1) / m_accordion->entriesPerPage();
    // On the last page the press is still taken, so it does not fall through to the rows.
    if (m_accordion->page() < lastPage) m_accordion->setPage(m_accordion->page() + 1);
    return true;
}

void BuyUI::refuse(const char* linePrefix) {
    // The line key is the prefix followed by the speaker's name, so each shopkeeper has its own
    // refusal lines.
    m_talkBox->setText(localLine(linePrefix + speakerName()));
    // The next description shown replaces the refusal, even the row's own.
    m_lastDescription.clear();
    playMenuCue(CueRefused);
}

void BuyUI::tryBuy() {
    CommonBuyUIEntry* entry = selectedEntry();
    if (!entry) return;
    // The counter decides; only Ask goes on to a question, and every other answer leaves the
    // purchase undone.
    switch (ShopSales::tryBuy(entry->item())) {
    case ShopSales::Answer::Full: refuse("buy_failed_full_"); break;
    case ShopSales::Answer::Healthy: refuse("buy_failed_healthy_"); break;
    case ShopSales::Answer::Locked: refuse("buy_failed_locked_"); break;
    case ShopSales::Answer::TooExpensive: refuse("buy_failed_too_expensive_"); break;
    case ShopSales::Answer::Ask: ask(*entry); break;
    }
}

void BuyUI::ask(CommonBuyUIEntry& entry) {
    // The health refill takes the whole purse when that holds less than the refill costs:
    // the question names what is paid.
    BuyCost paid = entry.getCost();
    // For example, a refill costing 50 with 30 in the purse asks about 30; orbs are named as the
    // row prices them.
    paid.cash = std::min(paid.cash, m_world->progress.cash);
    // A yes runs buySelected, which puts the question away itself; a no only puts it away.
    m_question.ask(this, true, &BuyUI::buySelected, [](BuyUI* shop) { shop->m_question.putAway(); })
        .setQuestion(purchaseQuestion(entry.getTitle(), paid));
}

void BuyUI::buySelected() {
    CommonBuyUIEntry* entry = selectedEntry();
    if (!entry) return;
    m_question.putAway();
    // The price leaves from the row bought, not over the counters.
    m_cashCounter.lossOrigin = entry->priceBox(CommonBuyUIEntry::Currency::Cash);
    m_orbsCounter.lossOrigin = entry->priceBox(CommonBuyUIEntry::Currency::Orbs);
    // The loss origins are set before the counter takes the price; a currency the row does not
    // charge gets an empty box from priceBox.
    m_counter.buy(entry->item());
    playMenuCue(CueBought);
    showDescription();
    // Every row is refreshed, because a purchase can change what the others can afford, whether
    // they are locked, and their prices.
    for (CommonBuyUIEntry* each : m_entries) each->refresh();
    // Refills and rows now maxed get no glow; any other bought row fades in from transparent, and
    // a glow still running on another row is cut short at full opacity first.
    if (entry->isConsumable() || entry->isMaxed()) return;
    if (m_glowEntry) m_glowEntry->layoutSprite().setColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_glowTime = 0.0f;
    m_glowEntry = entry;
}

void BuyUI::close() {
    AbstractMenu::close();
    m_talkBox->setState(SwitchMenuItem::Outro);
    m_talkBox->startPortraitLeaving();
}

void BuyUI::onOutroFinished() {
    // The base handler may lead to this screen being deleted; the witness tells whether members
    // can still be touched.
    const DeletionWatch::Witness alive = deletionWatch().witness();
    AbstractMenu::onOutroFinished();
    if (alive.deleted()) return;
    // Leaving the counter comes before closedEvent, so the save request after a purchase is made
    // while the screen still exists.
    m_counter.leave();
    // Last: the owner may delete the screen from here.
    closedEvent.fire();
}

void BuyUI::update(const UpdateRecord& record) {
    m_cashCounter.update();
    m_orbsCounter.update();
    if (m_talkBox) m_talkBox->update(record);
    m_prompts->update(record);
    m_question.update(record);
    AbstractMenu::update(record);
    // The guard is updated after the base update has advanced the screen's state.
    m_acceptGuard.follow(*this);
    // The glow item's world alpha stands for the layout's fade, because the dots are not part of
    // the layout.
    if (root().stateIndex() != SwitchMenuItem::Idle && m_newGlowItem && m_newGlowItem->node()) {
        // The dots fade with the layout.
        const float alpha = m_newGlowItem->node()->worldColor()[3];
        for (const SpritePtr& dot : m_pageDots) {
            dot->setAlpha(alpha);
            dot->update(0.0f, false);
        }
    }
    // While the screen fades the glow holds still; otherwise m_glowTime grows by each step up to
    // 1.
    updateGlow(record.fading ? 0.0f : record.stepLength);
}

void BuyUI::updateGlow(float step) {
    if (!m_glowEntry) return;
    // Alpha equals m_glowTime: with steps of 0.25 the row shows at 0.25, 0.5, 0.75 and 1, and then
    // the glow ends.
    if (m_glowTime < 1.0f) m_glowTime = std::min(m_glowTime + step, 1.0f);
    m_glowEntry->layoutSprite().setColor(1.0f, 1.0f, 1.0f, m_glowTime);
    if (m_glowTime >= 1.0f) {
        m_glowEntry = nullptr;
        m_glowTime = 0.0f;
    }
}

void BuyUI::render() {
    AbstractMenu::render();
    if (m_talkBox) m_talkBox->render();
    // The question asked before a purchase names its own keys; a shop closing has none.
    if (!m_question.asking() && root().stateIndex() != SwitchMenuItem::Outro) m_prompts->render();
    // The question is rendered last, above the talk box and the layout.
    m_question.render();
}

void BuyUI::drawForeground(QuadBatch& batch) {
    // Drawn into the foreground batch, so the dots sit over the layout.
    for (const SpritePtr& dot : m_pageDots) dot->draw(batch);
}

} // namespace zor
