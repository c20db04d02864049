/*
 * Implements the menu base. The constructor creates the named layout centred in its viewport's
 * virtual size, builds a SwitchMenuItem root spanning that size, and subscribes to the root's
 * state start and finish lists. Those handlers map the state index to the matching hooks, which
 * fire the public lists, and onOutroFinished marks the menu finished. update follows the language,
 * fits the root into the viewport's visible area and steps the layout, the root and the children,
 * using a deletion witness because a listener may delete the menu mid-update. render draws only in
 * the menu's own viewport, inside one begin and flush of the quad batch.
 */
#include "Framework/menu/AbstractMenu.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/menu/MenuSprites.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"

namespace zor {
namespace {

// The surface's area is the first viewport's virtual size at the origin. Screen must already hold
// a viewport, since front() is not allowed on an empty list.
iRect designArea() {
    const Screen::Viewport& first = Screen::viewports().front();
    return {0, 0, static_cast<std::int32_t>(first.virtualWidth), static_cast<std::int32_t>(first.virtualHeight)};
}

// An out-of-range index gives nullptr. The constructor then uses a size of 0, so the layout sits
// at (0, 0) and the root rect is empty. update then leaves the content rect unchanged.
const Screen::Viewport* viewportAt(int index) {
    const std::vector<Screen::Viewport>& all = Screen::viewports();
    return index >= 0 && index < static_cast<int>(all.size()) ? &all[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

AbstractMenu::AbstractMenu(ISpriteManager& spriteManager, SystemComponents& gameContext,
                           const std::string& layoutName, int viewport)
    : StateSurface(designArea()),
      m_gameContext(&gameContext),
      m_spriteManager(&spriteManager),
      m_viewport(viewport),
      m_layoutName(layoutName),
      m_textsLanguage(LocalizationHandler::languageChanges()) {
    SpritePtr layout = createMenuLayout(spriteManager, layoutName);
    m_itemContext = {&gameContext, &spriteManager, layout};
    const Screen::Viewport* own = viewportAt(viewport);
    const float width = own ? own->virtualWidth : 0.0f;
    const float height = own ? own->virtualHeight : 0.0f;
    layout->setPosition(width / 2.0f, height / 2.0f);
    layout->update(0.0f, false);
    m_root = std::make_shared<SwitchMenuItem>(&m_itemContext, std::string(), &m_rootNameParameters);
    m_connections.push_back(m_root->stateStartedIndex.connect(this, &AbstractMenu::onStateStarted));
    m_connections.push_back(m_root->stateFinishedIndex.connect(this, &AbstractMenu::onStateFinished));
    m_root->setRect(fpRect(0.0f, 0.0f, width, height));
}

AbstractMenu::~AbstractMenu() {
    m_connections.clear();
    m_root.reset();
    m_itemContext.layoutSprite.reset();
    // A listener may delete the menu while one of these lists fires: emptied, it ends
    // that firing safely.
    for (EventList<>* list : {&introStarted, &introFinished, &idleStarted, &idleFinished, &outroStarted, &outroFinished}) {
        list->disconnectAll();
    }
}

void AbstractMenu::onStateStarted(int index) {
    // Cleared by the new state's start, after the old outro reported its end: an outro
    // without animation finishes right after it starts.
    m_finished = false;
    if (index == SwitchMenuItem::Idle) {
        // For a test that presses keys into the screen: from here a press meets it whole.
        LogHandler::log(LogHandler::Debug, "Menus", "Screen " + m_layoutName + " idle");
        onIdleStarted();
    }
    if (index == SwitchMenuItem::Intro) onIntroStarted();
    if (index == SwitchMenuItem::Outro) onOutroStarted();
}

void AbstractMenu::onStateFinished(int index) {
    if (index == SwitchMenuItem::Idle) onIdleFinished();
    if (index == SwitchMenuItem::Intro) onIntroFinished();
    if (index == SwitchMenuItem::Outro) onOutroFinished();
}

void AbstractMenu::onOutroFinished() {
    m_finished = true;
    // Last: the owner may delete the menu from here.
    outroFinished.fire();
}

void AbstractMenu::setState(int index) {
    // Entering a state can run listeners that delete the menu, for example an outro without
    // animation that finishes at once. The witness decides whether to skip the immediate update
    // that applies the first frame.
    const DeletionWatch::Witness alive = m_deletionWatch.witness();
    m_root->setState(SwitchMenuItem::stateNameOf(index));
    if (alive.deleted()) return;
    update(UpdateRecord());
}

void AbstractMenu::close() {
    // The state index is checked so that a repeated close leaves a running outro alone.
    if (m_root->stateIndex() != SwitchMenuItem::Outro) setState(SwitchMenuItem::Outro);
}

bool AbstractMenu::handleInput(InputState& input) {
    if (m_root->handleInput(input)) return true;
    return StateSurface::handleInput(input);
}

void AbstractMenu::refreshTexts() { m_root->refreshTexts(); }

void AbstractMenu::followLanguage() {
    const std::uint32_t language = LocalizationHandler::languageChanges();
    // The language value is compared with the value stored at the last refresh. Only a difference
    // rereads the texts, so calling this every update costs one comparison.
    if (language == m_textsLanguage) return;
    m_textsLanguage = language;
    refreshTexts();
}

void AbstractMenu::update(const UpdateRecord& record) {
    followLanguage();
    UpdateRecord own = record;
    // Menus stand still while a state fade runs.
    if (own.fading) own.stepLength = 0.0f;
    // The visible area is read on every update, so the root follows any change to it.
    if (const Screen::Viewport* view = viewportAt(m_viewport)) m_root->setContentRect(view->visibleArea);
    Sprite& layout = layoutSprite();
    layout.update(own.stepLength, false);
    const DeletionWatch::Witness alive = m_deletionWatch.witness();
    m_root->update(own);
    if (alive.deleted()) return;
    for (const auto& child : m_children) child->update(own);
    // A final zero-length step re-evaluates the layout after the root and children changed it,
    // without advancing time.
    layout.update(0.0f, false);
}

void AbstractMenu::render() {
    if (Screen::currentViewportIndex() != m_viewport) return;
    QuadBatch& batch = *m_gameContext->quadBatch;
    batch.begin();
    drawBackground(batch);
    m_root->draw();
    for (const auto& child : m_children) child->render();
    drawForeground(batch);
    batch.flush(0);
}

} // namespace zor
