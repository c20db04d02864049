/*
 * Follows what the in-game interface would draw over the play, using the harness's recorded
 * UserInterface calls and the states of its screens and world. follow, run once a step, first
 * reads the new calls into the banner queue and the sale panel, then advances the small map's
 * clear time and the banners, and last rebuilds the covering rectangles in viewport units. Banners
 * come up one at a time from m_waiting. m_bannerRequest keeps the one that is up, so that it can
 * be queued again when banners are held.
 */
#include "tests/support/game/PlayCover.h"

#include "tests/support/game/ActingUserInterface.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/game/InterfaceCover.h"

#include "game/ui/ingame/BannerQueue.h"
#include "game/ui/ingame/CurrentGoal.h"
#include "game/ui/ingame/IngameInterface.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

#include "Framework/graphics/screen/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace zor::test {

namespace {

// The trailing blank means only calls that carry arguments match.
constexpr const char* ShowBanner = "UserInterface.showBanner ";
constexpr const char* ShowSalePanel = "UserInterface.showExpBanner";
constexpr const char* HideSalePanel = "UserInterface.hideExpBanner";
// The panel of a sale stands until the sale has shown its total.
constexpr float Counting = std::numeric_limits<float>::infinity();

fpVector2 viewportUnits() {
    const Screen::Viewport& screen = Screen::viewports().front();
    return {screen.virtualWidth, screen.virtualHeight};
}

// The words of a recorded call, an empty one between two spaces kept (an empty line id).
std::vector<std::string> wordsOf(const std::string& call) {
    std::vector<std::string> words;
    std::istringstream text(call);
    for (std::string word; std::getline(text, word, ' ');) words.push_back(word);
    return words;
}

// An empty id yields no text without any lookup.
std::string shownLine(const std::string& id) { return id.empty() ? std::string() : localLine(id); }

// The union starts from the first piece, so that a default rectangle is not joined in; with no
// pieces, the default rectangle itself is returned.
fpRect unionOf(const std::vector<fpRect>& pieces) {
    fpRect all = pieces.empty() ? fpRect() : pieces.front();
    for (const fpRect& piece : pieces) all = fpRect::united(all, piece);
    return all;
}

} // namespace

// When an update begins in the outro, it returns whether the states ended there. Otherwise idle
// time runs down only once the update leaves the states Idle. With idleLeft 1 and steps of 0.5, it
// goes 0.5, then 0 (not below zero), then -0.5, and that third idle update enters the outro and
// returns what enter returns.
bool PlayCover::Banner::update(float step) {
    const LayoutStates::State before = states.state();
    const bool ended = states.update(step);
    if (before == LayoutStates::Outro) return ended;
    // Only idle time counts, from the update its intro ends in.
    if (states.state() != LayoutStates::Idle) return false;
    idleLeft -= step;
    return idleLeft < 0.0f && states.enter(LayoutStates::Outro);
}

// A harness not stepped yet starts at call 0, so the first step's calls count; later, the calls
// already made are skipped. The clear time starts at the return time, so the map shows from the
// start.
PlayCover::PlayCover(GameHarness& harness)
    : m_harness(harness),
      m_viewport(viewportUnits()),
      m_mapReturnSeconds(InventoryMapUI::MapReturnSeconds),
      m_callsSeen(harness.steps() == 0 ? 0 : harness.recordings().calls.size()),
      m_mapClearSeconds(InventoryMapUI::MapReturnSeconds) {}

// Subtracts the camera's visible origin and scales by viewport units per world pixel. With a view
// of 1280×720 at (100,50) and a viewport of 640×360, the scale is 0.5, and a box at
// (300,250,40,40) becomes (100,100,20,20).
fpRect PlayCover::onScreen(const fpRect& inLevel) const {
    const fpRect view = m_harness.world().camera.visibleRect;
    const fpVector2 scale(m_viewport.x / view.w, m_viewport.y / view.h);
    return {(inLevel.x - view.x) * scale.x, (inLevel.y - view.y) * scale.y, inLevel.w * scale.x, inLevel.h * scale.y};
}

// Calls are taken before the banners step, so a banner asked for in this step can come up in it.
// m_covered is rebuilt from nothing on every call. The status display, map and fight pieces need
// the HUD shown; the talk box and the banners cover regardless.
void PlayCover::follow() {
    takeCalls();
    followMap(GameHarness::StepLength);
    followBanners(GameHarness::StepLength);
    const World& world = m_harness.world();
    const UserInterface& screens = m_harness.userInterface();
    m_playHidden = world.screenOpen;
    m_covered.clear();
    if (!screens.hudHidden()) {
        cover(interfaceCover(m_viewport));
        if (mapShown()) cover(smallMapCover(m_viewport));
        if (world.bossFightOn()) cover(fightStatusCover(m_viewport));
    }
    if (screens.conversationOpen()) cover(talkBoxCover(m_viewport));
    if (m_banner) cover(bannerCover(m_banner->layout, m_viewport), m_bannerPlace.offset());
    if (m_salePanel) cover(bannerCover(m_salePanel->layout, m_viewport));
}

void PlayCover::cover(const std::vector<fpRect>& pieces, float down) {
    for (const fpRect& piece : pieces) m_covered.push_back({piece.x, piece.y + down, piece.w, piece.h});
}

// Only calls added since the last look are read; m_callsSeen keeps the index between looks. A
// showBanner with fewer than five words is skipped, and an unreadable seconds word reads as 0. A
// request equal to the banner that is up, or to one waiting, is dropped. A goal goes before the
// first waiting non-goal, so goals keep their own order but come ahead of news; other requests go
// to the back.
void PlayCover::takeCalls() {
    const std::vector<std::string>& calls = m_harness.recordings().calls;
    for (; m_callsSeen < calls.size(); ++m_callsSeen) {
        const std::string& call = calls[m_callsSeen];
        if (call.rfind(ShowBanner, 0) == 0) {
            const std::vector<std::string> words = wordsOf(call);
            if (words.size() < 5) continue;
            Request request{words[1], words[2], words[3], std::strtof(words[4].c_str(), nullptr),
                            goalLine(m_harness.world(), words[2]).quest};
            const auto same = [&](const Request& other) {
                return other.layout == request.layout && other.header == request.header && other.item == request.item;
            };
            if ((m_banner && same(m_bannerRequest)) || std::any_of(m_waiting.begin(), m_waiting.end(), same)) continue;
            const auto place = request.goal ? std::find_if(m_waiting.begin(), m_waiting.end(),
                                                           [](const Request& other) { return !other.goal; })
                                            : m_waiting.end();
            m_waiting.insert(place, request);
        } else if (call == ShowSalePanel) {
            // A new show call replaces any panel that is up, restarting its intro with no time
            // limit.
            m_salePanel.emplace(ExpBannerUI::ExpLayout, Counting);
        } else if (call == HideSalePanel && m_salePanel && m_salePanel->idleLeft == Counting) {
            m_salePanel->idleLeft = IngameInterface::SaleTotalSeconds;
        }
    }
}

// The clear time drops to zero whenever a boss fight is on or the miner's screen box meets the map
// area, and otherwise grows by the step; the map shows once it reaches m_mapReturnSeconds. If that
// were 1 and steps were 0.25, the map would come back on the fourth clear step. While the bar is
// open, the time is lifted to at least the return time, so the map shows even over the miner.
void PlayCover::followMap(float step) {
    const World& world = m_harness.world();
    const ActorObject* miner = world.player();
    fpRect under = miner ? onScreen(miner->physicalObject.getBounds()) : fpRect();
    const bool covers = world.bossFightOn() || (miner && under.intersect(smallMapArea(m_viewport)));
    // The opened bar shows the goal over it, looked at rather than played past.
    const bool open = m_harness.userInterface().inventorySlotSelected();
    m_mapClearSeconds = covers && !open ? 0.0f : m_mapClearSeconds + step;
    if (open) m_mapClearSeconds = std::max(m_mapClearSeconds, m_mapReturnSeconds);
}

// The game-over screen is known only to an ActingUserInterface; for a plain recording interface,
// the cast gives null and that condition is false.
bool PlayCover::bannersHeld() const {
    const UserInterface& screens = m_harness.userInterface();
    const auto* acting = dynamic_cast<const ActingUserInterface*>(&screens);
    return screens.conversationOpen() || screens.shopOpen() || screens.pauseScreenOpen() ||
           screens.inventorySlotSelected() || (acting && acting->gameOverShown()) || m_salePanel ||
           !m_harness.game().fadeOver();
}

// The sale panel steps even while banners are held, so it can run out and release them. A held
// banner not yet in its outro goes back to the front of the queue and comes up afresh later; one
// already in its outro is dropped.
void PlayCover::followBanners(float step) {
    if (m_salePanel && m_salePanel->update(step)) m_salePanel.reset();
    if (bannersHeld()) {
        // Put back to come up afresh, unless it has stood its whole time.
        if (m_banner && m_banner->states.state() != LayoutStates::Outro) m_waiting.push_front(m_bannerRequest);
        m_banner.reset();
        return;
    }
    if (m_banner && m_banner->update(step)) m_banner.reset();
    if (!m_banner) showNextBanner();
    if (!m_banner) return;
    const ActorObject* miner = m_harness.world().player();
    if (!miner) return;
    const std::vector<fpRect>& pieces = bannerCover(m_banner->layout, m_viewport);
    const fpRect home = unionOf(pieces);
    // BannerPlace is given the banner's home rectangle, a room computed from the viewport height
    // and the home's top and bottom, and the miner's box on screen; its offset shifts the banner's
    // pieces down in follow.
    m_bannerPlace.follow(home, m_viewport.y - (home.y + home.bottom()), onScreen(miner->physicalObject.getBounds()), {});
}

// Keeps taking requests until one comes up or the queue is empty. A request that is dropped or
// whose layout fails does not stop the next one from being tried.
void PlayCover::showNextBanner() {
    while (!m_banner && !m_waiting.empty()) {
        m_bannerRequest = m_waiting.front();
        m_waiting.pop_front();
        const Request& request = m_bannerRequest;
        // An order carried out while it waited is not given when the story has moved on.
        if (request.goal && request.item.empty() && !goalLine(m_harness.world(), request.header).current) continue;
        // The banner stands for at least its reading time, whatever seconds were asked.
        const float reading = BannerQueue::readingSeconds(shownLine(request.header), shownLine(request.item));
        try {
            // A layout that the set lacks throws runtime_error from LayoutStates, and the request
            // is lost.
            m_banner.emplace(request.layout, std::max(request.seconds, reading));
        } catch (const std::runtime_error&) {
            // The game drops a banner whose layout the set lacks.
        }
    }
}

} // namespace zor::test
