#pragma once
// What the game-over screen asks of the in-game interface that shows it: the banner, its
// key prompt gone once the box shows its own continue button, and the end of every banner
// once the screen closes.

#include <string>

namespace zor {

class GameOverBanners {
public:
    virtual ~GameOverBanners() = default;
    // The banner titled by the line.
    virtual void showGameOverBanner(const std::string& titleId) = 0;
    virtual void hideGameOverPrompt() = 0;
    virtual void expireBanners() = 0;
};

} // namespace zor
