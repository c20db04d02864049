#pragma once
// The credits roll, layout "menu_credits": the credits file of the interface language
// (CreditsText.h) scrolled upward inside the hit bounds of "label_credits_main", 20 units
// a second, six times that while the pointer is on it, until the last row has left the top.
//
// At the end of the game ("Menus.ShowStats") a black cover first fades out over 3 s and
// the statistics panel "label_stats" fades in over 1 s with its stars; input waits for
// it, "menu_any" then starts the roll while the panel fades out. "menu_skip" and the back
// button end the screen at any time.

#include <memory>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/core/math/Rect.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AbstractMenu.h"
#include "game/ui/frontend/CreditsText.h"

namespace zor {

class LabelMenuItem;

class CreditsMenu : public AbstractMenu {
public:
    static constexpr const char* Layout = "menu_credits";
    static constexpr float ScrollSpeed = 20.0f;  // units a second
    static constexpr float FastFactor = 6.0f;

    // "label_credits_main" is required, and with statistics "label_stats" and its four
    // star anchors (CheckReleaseError naming the layout and the item).
    CreditsMenu(ISpriteManager& spriteManager, SystemComponents& gameContext);
    ~CreditsMenu() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    void render() override;
    // The layout (plate, heading, statistics panel) stands still while the roll moves over it.
    bool hasStillPart() const override { return true; }
    void renderStillPart() override;
    // The roll, the statistics' stars and the cover; the roll moves on by the frame time.
    void renderMovingPart() override;

    const CreditsLayout& layout() const { return *m_layout; }
    const fpRect& creditsRect() const { return m_creditsRect; }
    float scroll() const { return m_scroll; }
    float speedFactor() const { return m_speedFactor; }
    bool running() const { return m_running; }
    // 0 hidden .. 1 shown.
    float statsAlpha() const;
    float coverAlpha() const { return m_coverLength > 0.0f ? std::max(m_coverTimer, 0.0f) / m_coverLength : 0.0f; }
    const std::vector<SpritePtr>& starSprites() const { return m_starSprites; }

    EventList<> finishedEvent;

private:
    void loadCredits();
    void buildStatistics();
    void drawRows();
    void drawStatistics();
    void drawCover();

    ISpriteManager& m_spriteManager;
    std::vector<EventConnection> m_connections;
    fpRect m_creditsRect;
    float m_scroll = 0.0f;
    float m_speedFactor = 1.0f;
    float m_coverTimer = 0.0f;
    float m_coverLength = 0.0f;
    float m_statsFade = 0.0f;
    float m_statsFadeLength = 0.0f;
    float m_holdTimer = 0.0f;
    bool m_running = false;
    std::unique_ptr<CreditsLayout> m_layout;
    LabelMenuItem* m_creditsLabel = nullptr;
    std::vector<SpritePtr> m_starSprites;
    AbstractMenuItem* m_statsLabel = nullptr;
};

} // namespace zor
