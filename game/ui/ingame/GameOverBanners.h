#pragma once
// What the game-over screen asks of the in-game interface that shows it: the banner, its
// key prompt gone once the box shows its own continue button, and the end of every banner
// once the screen closes.

namespace zor {

class GameOverBanners {
public:
    virtual ~GameOverBanners() = default;
    virtual void showGameOverBanner() = 0;
    virtual void hideGameOverPrompt() = 0;
    virtual void expireBanners() = 0;
};

} // namespace zor
