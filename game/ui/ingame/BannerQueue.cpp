/*
 * Holds banner requests in a deque and shows at most one at a time through the MakeBanner
 * function. Push drops duplicates and puts goals ahead of other requests. Update advances the
 * shown banner and, once it finishes, brings up the next, each lasting at least its reading time.
 * A held update takes the shown banner down and, unless its outro had begun, puts it back at the
 * front.
 */
#include "game/ui/ingame/BannerQueue.h"

#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/menu/SwitchMenuItem.h"

#include <algorithm>
#include <utility>

namespace zor {
namespace {

std::size_t characters(const std::string& text) {
    // UTF-8 continuation bytes are part of the character before them.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
    }));
}

// An empty id adds no characters to the reading time.
std::string shownLine(const std::string& id) { return id.empty() ? std::string() : localLine(id); }

// As the screens log "Opened screen ...": what a player saw, for a reader of the log and
// for tests of the running program, which look for the banner between the two lines.
void logBanner(const std::string& what, const BannerQueue::Request& request) {
    std::string line = what + " banner " + request.layout;
    for (const std::string* id : {&request.headerTextId, &request.itemTextId})
        if (!id->empty()) line += " " + *id;
    LogHandler::log(LogHandler::Info, "Banners", line);
}

} // namespace

BannerQueue::BannerQueue(MakeBanner makeBanner) : m_makeBanner(std::move(makeBanner)) {}

BannerQueue::~BannerQueue() = default;

void BannerQueue::push(Request request) {
    // A request equal to one already waiting, or to the one shown, is dropped, so repeated pushes
    // do not queue it twice.
    const bool waiting = std::find(m_waiting.begin(), m_waiting.end(), request) != m_waiting.end();
    if (waiting || (m_shown && m_shownRequest == request)) return;
    // A goal goes after the goals already waiting and before the first other request: with goal A
    // and lesson B waiting, goal C makes A, C, B.
    const auto place = request.goal ? std::find_if(m_waiting.begin(), m_waiting.end(),
                                                   [](const Request& other) { return !other.goal; })
                                    : m_waiting.end();
    m_waiting.insert(place, std::move(request));
}

void BannerQueue::update(const UpdateRecord& record, bool held) {
    if (held) {
        putBackCovered();
        return;
    }
    if (m_shown) {
        m_shown->update(record);
        if (!m_shown->isFinished()) return;
        m_shown.reset();
        logBanner("Closed", m_shownRequest);
    }
    showNext();
}

void BannerQueue::showNext() {
    while (!m_shown && !m_waiting.empty()) {
        m_shownRequest = std::move(m_waiting.front());
        m_waiting.pop_front();
        const float reading =
            readingSeconds(shownLine(m_shownRequest.headerTextId), shownLine(m_shownRequest.itemTextId));
        // Shown for the longer of its own seconds and the reading time, GlanceSeconds plus the
        // characters of both lines over CharactersPerSecond. A null banner skips the request, and
        // m_broughtUp counts only banners made.
        m_shown = m_makeBanner(m_shownRequest, std::max(m_shownRequest.seconds, reading));
        if (!m_shown) continue;
        ++m_broughtUp;
        logBanner("Showed", m_shownRequest);
    }
}

void BannerQueue::putBackCovered() {
    if (!m_shown) return;
    // Once its outro plays it has stood its whole time: it was read.
    if (m_shown->root().stateIndex() != SwitchMenuItem::Outro) m_waiting.push_front(m_shownRequest);
    m_shown.reset();
    logBanner("Closed", m_shownRequest);
}

void BannerQueue::render() const {
    if (m_shown) m_shown->render();
}

void BannerQueue::clear() {
    if (m_shown) logBanner("Closed", m_shownRequest);
    m_shown.reset();
    m_waiting.clear();
}

float BannerQueue::readingSeconds(const std::string& header, const std::string& item) {
    return GlanceSeconds + float(characters(header) + characters(item)) / CharactersPerSecond;
}

} // namespace zor
