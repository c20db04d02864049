#pragma once
// The text banners of the play (quests, upgrades, unlocks, secrets) share one place on the
// screen, so they take turns there in the order they were asked for: each plays its intro,
// stands for its time and plays its outro before the next one begins, and none covers, cuts
// short or replaces another. A banner stands at least as long as its lines take to read in
// the language shown (readingSeconds). While the queue is held (a screen is open over the
// banners) none is up and all wait: a banner up when the hold begins goes back to the head
// of the line, to come up afresh and whole once the hold ends, unless it was already going
// (its outro plays). A request equal to one up or waiting adds nothing. A goal of the story
// goes ahead of the other news waiting (unlocks, secrets), behind the goals waiting: what to
// do next never stands minutes behind a sale's unlocks. Main thread.

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace zor {

class TextBannerUI;
struct UpdateRecord;

class BannerQueue {
public:
    struct Request {
        std::string layout;
        std::string headerTextId;  // line ids; empty: the layout's own text
        std::string itemTextId;
        float seconds = 0.0f;      // the least time up, after its intro
        bool goal = false;         // a goal of the story

        bool operator==(const Request& other) const {
            return layout == other.layout && headerTextId == other.headerTextId && itemTextId == other.itemTextId;
        }
    };
    // Makes the banner of a request for `seconds` of idle time; null when it cannot be shown
    // (its layout is missing), which drops the request.
    using MakeBanner = std::function<std::unique_ptr<TextBannerUI>(const Request& request, float seconds)>;

    // A glance, then this many characters a second: an eye that is also watching the miner.
    static constexpr float GlanceSeconds = 1.5f;
    static constexpr float CharactersPerSecond = 12.0f;

    explicit BannerQueue(MakeBanner makeBanner);
    ~BannerQueue();

    void push(Request request);
    // Brings up the next banner once the one up has finished; while held, only puts back the
    // banner up.
    void update(const UpdateRecord& record, bool held);
    void render() const;
    // Every banner goes at once, up or waiting.
    void clear();

    // The banner up, or null.
    TextBannerUI* shown() const { return m_shown.get(); }
    const Request* shownRequest() const { return m_shown ? &m_shownRequest : nullptr; }
    const std::deque<Request>& waiting() const { return m_waiting; }
    // How many banners have come up so far.
    std::size_t broughtUp() const { return m_broughtUp; }

    // The least idle time of a banner showing these texts: the glance and the characters
    // (not bytes) at the reading pace.
    static float readingSeconds(const std::string& header, const std::string& item);

private:
    void showNext();
    void putBackCovered();

    MakeBanner m_makeBanner;
    std::deque<Request> m_waiting;
    std::unique_ptr<TextBannerUI> m_shown;
    Request m_shownRequest;
    std::size_t m_broughtUp = 0;
};

} // namespace zor
