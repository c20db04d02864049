#include "game/ui/frontend/MainBgMenu.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/render/FrameHash.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/graphics/sprite/SpriteScene.h"
#include "Framework/menu/MenuSprites.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/ui/widgets/MenuScreens.h"

namespace zor {
namespace {

// The first node below `parent` named `name`, with or without "__" parameters (a scene's
// nodes carry their depth so).
Sprite* findNamedNode(Sprite& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        Sprite& child = parent.child(i);
        const std::string& own = child.name();
        if (own == name || (own.compare(0, name.size(), name) == 0 && own.compare(name.size(), 2, "__") == 0))
            return &child;
        if (Sprite* found = findNamedNode(child, name)) return found;
    }
    return nullptr;
}


} // namespace

std::string MainBgMenu::takeSceneName() {
    return SettingsHandler::exists() ? SettingsHandler::instance().takeString("Menus.BackgroundScene")
                                     : std::string("top_scene");
}

MainBgMenu::MainBgMenu(ISpriteManager& spriteManager, SystemComponents& gameContext, const std::string& name)
    : AbstractMenu(spriteManager, gameContext, Layout, 0) {
    m_fade.duration = BlackFadeSeconds;
    m_fade.viewportIndex = viewport();
    m_scene = createNamedSprite(spriteManager, name);
    if (!m_scene) return;
    Sprite* english = findNamedNode(*m_scene, "title_logo_en");
    Sprite* japanese = findNamedNode(*m_scene, "title_logo_jp");
    const bool ja = LocalizationHandler::exists() && LocalizationHandler::instance().currentLanguage() == "ja";
    m_logo = ja ? japanese : english;
    if (Sprite* other = ja ? english : japanese) other->setVisible(false);
    // A scene without its logo (a damaged set) shows without it.
    if (!m_logo) {
        LogHandler::log(LogHandler::Warning, "Menu",
                        "The scene '" + name + "' of the sprite set '" + spriteSetName(spriteManager) +
                            "' has no node '" + (ja ? "title_logo_jp" : "title_logo_en") + "'");
    }
    startScene(*m_scene, false);
}

MainBgMenu::~MainBgMenu() = default;

void MainBgMenu::hideLogo() {
    m_logoHidden = true;
    if (m_firstFrame && m_logo) {
        m_logo->setVisible(false);
        m_logo->setAlpha(0.0f);
    }
}

void MainBgMenu::showLogo() {
    m_logoHidden = false;
    if (m_logo) m_logo->setVisible(true);
}

void MainBgMenu::update(const UpdateRecord& record) {
    AbstractMenu::update(record);
    m_fade.elapsed += record.stepLength;
    if (!m_scene || !m_logo) return;
    const float alpha = m_logo->localState().a;
    const float change = record.stepLength / LogoFadeSeconds;
    if (m_logoHidden) {
        if (m_logo->visible() && alpha > 0.0f) {
            m_logo->setAlpha(std::max(alpha - change, 0.0f));
            if (m_logo->localState().a <= 0.0f) m_logo->setVisible(false);
        }
    } else if (alpha < 1.0f) {
        m_logo->setAlpha(std::min(alpha + change, 1.0f));
    }
}

void MainBgMenu::render() {
    if (Screen::currentViewportIndex() != viewport()) return AbstractMenu::render();
    drawOwnViewport(nullptr);
}

void MainBgMenu::renderUnder(AbstractMenu& screen) {
    if (Screen::currentViewportIndex() != viewport() || screen.viewport() != viewport() || !screen.hasStillPart()) {
        render();
        screen.render();
        return;
    }
    drawOwnViewport(&screen);
    screen.renderMovingPart();
}

void MainBgMenu::drawOwnViewport(AbstractMenu* stillAbove) {
    if (m_scene) m_scene->updateWithCues(Screen::frameTime(), &playMenuCue);
    drawLayoutAndScene(stillAbove);
    // The fade lies between the scene and the screen over it: with a still part above, in
    // the picture.
    if (!stillAbove) drawFade();
    m_firstFrame = false;
}

void MainBgMenu::drawFade() {
    if (gameContext().primitiveBatch) drawScreenFade(m_fade, *gameContext().primitiveBatch);
}

void MainBgMenu::drawLayoutAndScene(AbstractMenu* stillAbove) {
    QuadBatch& batch = *gameContext().quadBatch;
    const auto draw = [&] {
        AbstractMenu::render();
        if (m_scene) {
            drawScene(batch, *m_scene);
            batch.flush(0);
        }
        if (!stillAbove) return;
        drawFade();
        stillAbove->renderStillPart();
    };
    // A frame being hashed draws nothing: its hash is made of what the scene would draw.
    if (FrameHash::active()) return draw();
    FrameHash own;
    own.begin();
    draw();
    own.end();
    const std::optional<std::uint64_t> hash = own.value();
    if (hash && m_picture.fitsViewport() && *hash == m_pictureHash) return m_picture.draw(batch);
    draw();
    // Kept once the same picture was drawn twice: a scene that changes every frame is not
    // copied for nothing, one that holds still (behind a scrolling screen) is drawn once.
    if (hash && *hash == m_lastHash) {
        m_picture.take();
        m_pictureHash = *hash;
    }
    m_lastHash = hash.value_or(0);
}

} // namespace zor
