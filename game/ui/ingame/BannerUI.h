#pragma once
// Announcements over the play, each a small menu on viewport 0 that plays "intro", stays
// "idle" for its display time and then plays "outro": text banners (a header and an item
// line), the experience bar of a sale and the game-over title. The interface keeps,
// updates, draws and releases them.

#include <limits>
#include <string>

#include "Framework/core/math/Rect.h"
#include "Framework/menu/AbstractMenu.h"

namespace zor {

class LabelMenuItem;

class BannerUI : public AbstractMenu {
public:
    static constexpr float Forever = std::numeric_limits<float>::max();

    BannerUI(SystemComponents& gameContext, ISpriteManager& spriteManager, const std::string& layoutName,
             float displayTime);

    // Only idle time counts: the banner closes in the first idle step that leaves no time.
    void update(const UpdateRecord& record) override;

    // The bounds it covers standing idle at its home place, in view pixels.
    const fpRect& homePlace() const { return m_homePlace; }
    // How far down it moves to stand at its home place mirrored about the view's middle
    // (negative: up).
    float mirroredOffset() const;
    // How far down it moves to stand at the view's bottom edge.
    float bottomOffset() const;
    // Stands this far below its home place (above when negative).
    void setPlaceOffset(float offset);

    float displayTime;

private:
    fpRect m_home;  // the root item's rectangle, which the layout stands in the middle of
    fpRect m_homePlace;
};

// The header and item texts are lines, shown in the current language and read again when
// the language changes while the banner is up; an empty id keeps the layout's own text.
class TextBannerUI : public BannerUI {
public:
    TextBannerUI(SystemComponents& gameContext, ISpriteManager& spriteManager, const std::string& headerTextId,
                 const std::string& itemTextId, const std::string& layoutName, float displayTime);

    void refreshTexts() override;

private:
    void showTexts();

    std::string m_headerTextId;
    std::string m_itemTextId;
};

// The bar shows the part of the level owned before the sale and, after it, the part the
// sale gained; each figure beside it says what it is: the money this sale brought ("Sold
// $48"), all the money the sales have earned, which the levels count ("$148 earned"), the
// level reached and the earnings that reach the next ("Level 3 at $250").
class ExpBannerUI : public BannerUI {
public:
    static constexpr const char* ExpLayout = "banner_expbar";
    ExpBannerUI(SystemComponents& gameContext, ISpriteManager& spriteManager);

    void setProgress(float owned, float reached, int collected, int total, int level, int nextLevelCost,
                     float collectedGlow, float totalGlow);
    // Nothing while the intro plays.
    void setMaxLevel(int collected, int total, float collectedGlow, float totalGlow);

private:
    void setMoney(int collected, int total, float collectedGlow, float totalGlow);

    LabelMenuItem* m_bar;
    LabelMenuItem* m_gained;
    LabelMenuItem* m_collected;
    LabelMenuItem* m_collectedGlow;
    LabelMenuItem* m_total;
    LabelMenuItem* m_totalGlow;
    LabelMenuItem* m_currentLevel;
    LabelMenuItem* m_nextLevel;
};

// Ends only when its owner expires or releases it. Its title is a line, read again when the
// language changes.
class GameOverBannerUI : public BannerUI {
public:
    // The key prompt under the title.
    static constexpr const char* PromptItem = "indicator_continue";

    GameOverBannerUI(SystemComponents& gameContext, ISpriteManager& spriteManager, const std::string& titleId);

    void refreshTexts() override;

private:
    void showTitle();

    std::string m_titleId;
};

} // namespace zor
