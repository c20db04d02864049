#pragma once

// The title background behind every front-end menu: the layout "main_bg" and, in front of
// it, the looping scene named by "Menus.BackgroundScene" (read once) with the title logo
// of the interface language ("title_logo_jp" for "ja", else "title_logo_en"), faded in
// from black over 0.5 s. Menus that cover the logo hide it (at once before the first
// frame, else over 0.3 s); the main menu shows it again.
//
// It draws the bottom of its viewport: while its layout and scene show what they showed
// before, it draws a copy of the viewport taken after them instead (one quad rather than
// the scene's full-screen layers, for the screens over it that change every frame). The
// copy holds the still part of the screen over it too, where that screen has one.
//
// Built on the worker by the front end, which hands it to the main thread before use.

#include <cstdint>
#include <string>

#include "Framework/graphics/primitive/ScreenFade.h"
#include "Framework/graphics/render/ViewportPicture.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AbstractMenu.h"

namespace zor {

class MainBgMenu : public AbstractMenu {
public:
    static constexpr const char* Layout = "main_bg";
    static constexpr float LogoFadeSeconds = 0.3f;
    static constexpr float BlackFadeSeconds = 0.5f;

    // A scene name the set lacks leaves only the layout and the fade, a scene without the
    // language's logo node shows no logo; each is a warning naming the set and the name.
    MainBgMenu(ISpriteManager& spriteManager, SystemComponents& gameContext, const std::string& sceneName);

    // The scene the settings ask for once ("Menus.BackgroundScene", then back to its
    // default). Main thread only: taking a setting fires its listeners.
    static std::string takeSceneName();
    ~MainBgMenu() override;

    void hideLogo();
    void showLogo();

    void update(const UpdateRecord& record) override;
    void render() override;
    // Draws the background and `screen` over it. The still part of a screen that has one
    // (AbstractMenu::hasStillPart), in the background's viewport, is kept in the picture with
    // the layout and the scene: while none of them changes, only the screen's moving part is
    // drawn anew.
    void renderUnder(AbstractMenu& screen);

    Sprite* scene() const { return m_scene.get(); }
    Sprite* logo() const { return m_logo; }
    bool logoHidden() const { return m_logoHidden; }
    const ScreenFade& fade() const { return m_fade; }

private:
    void drawOwnViewport(AbstractMenu* stillAbove);
    void drawLayoutAndScene(AbstractMenu* stillAbove);
    void drawFade();

    SpritePtr m_scene;
    Sprite* m_logo = nullptr;
    bool m_logoHidden = false;
    bool m_firstFrame = true;
    ScreenFade m_fade;
    ViewportPicture m_picture;
    // The hash of what the picture shows, and of the layout and scene drawn last.
    std::uint64_t m_pictureHash = 0;
    std::uint64_t m_lastHash = 0;
};

} // namespace zor
