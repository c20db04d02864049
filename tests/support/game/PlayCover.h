#pragma once
// What the in-game interface draws over the play of a harness's game in the frame it draws
// now, followed step by step as the interface shows it (the harness runs no interface of its
// own: its calls and its screens' states say what would show):
//
// - always the status display and the inventory bar's plate (InterfaceCover.h);
// - the small map while it shows: it steps aside at once from the miner under it and from
//   the sentinel's vault, and comes back once that has been clear of it for
//   InventoryMapUI::MapReturnSeconds;
// - the talk box while a talk is open;
// - the text banners the game asks for, one at a time in the order asked (a goal of the
//   story ahead of other news, a goal done meanwhile dropped, a request equal to one up or
//   waiting dropped), each from its layout's intro through its time (at least its reading
//   time) to the end of its outro, at the place the game gives it off the miner
//   (BannerPlace); held while a screen stands over the play, a sale's panel stands or the
//   view fades, a banner up then coming back afresh afterwards unless its outro played;
// - a sale's panel from its start until its total has stood;
// - the fight's strength while a fight is on.
//
// While a screen blurs the world (World::screenOpen: the shop, the pause menu, the opened
// inventory bar with the goal over the map, a talk that blurs it) nothing of the play shows.
// Not followed: the key prompts over the miner (the lessons and E's cap), whose size is
// their text's, which a run without fonts does not measure, and the game-over screen, over
// a miner who is dead.
//
//     PlayCover cover(harness);
//     harness.observeSteps([&] { cover.follow(); ... ShownInView(world, cover) ... });

#include "tests/support/game/LayoutStates.h"

#include "game/ui/ingame/BannerPlace.h"

#include "Framework/core/math/Rect.h"
#include "Framework/core/math/Vector.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {

class GameHarness;

class PlayCover {
public:
    // The calls of a game not stepped yet count, as the interface takes them at its first
    // update; a cover made later begins with the calls to come. The harness must outlive it.
    explicit PlayCover(GameHarness& harness);

    // Follows the interface through the step just run; call it after every step.
    void follow();

    // What covers the play now, in the viewport's units.
    const std::vector<fpRect>& covered() const { return m_covered; }
    // The world is blurred behind a screen: nothing of it shows.
    bool playHidden() const { return m_playHidden; }
    bool mapShown() const { return m_mapClearSeconds >= m_mapReturnSeconds; }
    const fpVector2& viewportSize() const { return m_viewport; }
    // The rectangle of the level (world pixels) as the viewport's units show it.
    fpRect onScreen(const fpRect& inLevel) const;

private:
    struct Request {
        std::string layout;
        std::string header;
        std::string item;
        float seconds = 0.0f;
        bool goal = false;
    };
    // A banner up: its layout's states and the idle time it has left.
    struct Banner {
        Banner(const std::string& layout, float idleSeconds) : layout(layout), states(layout), idleLeft(idleSeconds) {
            states.enter(LayoutStates::Intro);
        }
        std::string layout;
        LayoutStates states;
        float idleLeft;
        // Steps its states; true once its outro has ended.
        bool update(float step);
    };

    void takeCalls();
    void followMap(float step);
    void followBanners(float step);
    bool bannersHeld() const;
    void showNextBanner();
    void cover(const std::vector<fpRect>& pieces, float down = 0.0f);

    GameHarness& m_harness;
    fpVector2 m_viewport;
    float m_mapReturnSeconds;
    std::size_t m_callsSeen = 0;
    float m_mapClearSeconds;
    std::deque<Request> m_waiting;
    std::optional<Banner> m_banner;
    Request m_bannerRequest;
    BannerPlace m_bannerPlace;
    std::optional<Banner> m_salePanel;
    std::vector<fpRect> m_covered;
    bool m_playHidden = false;
};

} // namespace zor::test
