/*
 * Puts the loader sprite in the centre of the first viewport's visible area and fades it in:
 * update adds up elapsed time and sets the alpha from it, and draw begins, draws and flushes the
 * quad batch on its own. Without sprite managers, the set or the sprite, the overlay keeps a null
 * sprite and only counts time.
 */
#include "game/ui/widgets/LoaderOverlay.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/graphics/sprite/SpriteManagers.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <algorithm>
#include <exception>

namespace zor {

namespace {

constexpr const char* LogSource = "Loader";
constexpr float FadeInRate = 4.0f;  // full opacity after 0.25 s

SpritePtr createLoaderSprite(SpriteManagers& registry) {
    ISpriteManager* set = nullptr;
    try {
        // The registry lookup may throw for an unknown set; that becomes a warning and a null
        // sprite instead of leaving the constructor by exception.
        set = registry.get(LoaderOverlay::SpriteSet);
    } catch (const std::exception& error) {
        LogHandler::log(LogHandler::Warning, LogSource, error.what());
        return nullptr;
    }
    SpritePtr sprite = set->createSprite(LoaderOverlay::SpriteName);
    if (!sprite)
        LogHandler::log(LogHandler::Warning, LogSource,
                        std::string("Sprite set ") + LoaderOverlay::SpriteSet + " has no sprite " + LoaderOverlay::SpriteName);
    return sprite;
}

} // namespace

LoaderOverlay::LoaderOverlay(SystemComponents& components) : m_components(components) {
    if (components.spriteManagers) m_sprite = createLoaderSprite(*components.spriteManagers);
    if (!m_sprite) return;
    const fpRect& area = Screen::viewports().front().visibleArea;
    m_sprite->setPosition(area.x + area.w / 2.0f, area.y + area.h / 2.0f);
    m_sprite->restart();
}

void LoaderOverlay::restart() {
    m_elapsed = 0.0f;
    if (m_sprite) m_sprite->restart();
}

void LoaderOverlay::update(const UpdateRecord& record) {
    m_elapsed += record.stepLength;
    if (!m_sprite) return;
    // Alpha is 4 times the elapsed time, capped at 1: after 0.1 s it is 0.4.
    m_sprite->setAlpha(std::min(FadeInRate * m_elapsed, 1.0f));
    m_sprite->update(record.stepLength, false);
}

void LoaderOverlay::draw() {
    // Other viewports skip drawing, so the overlay appears once per frame.
    if (!m_sprite || !m_components.quadBatch || Screen::currentViewportIndex() != 0) return;
    QuadBatch& quads = *m_components.quadBatch;
    quads.begin();
    m_sprite->draw(quads);
    quads.flush(0);
}

} // namespace zor
