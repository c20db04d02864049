#pragma once
// The base of every menu screen: one layout sprite of a sprite manager shown in one
// viewport, its item tree, the states "intro", "idle" and "outro", pointer input routed to
// the items, and six lists announcing the state changes. Screens connect to their items
// and to these lists; keyboard and gamepad focus is each screen's own.
//
// No state is entered at construction: the owner calls setState (normally Intro). A menu
// never deletes itself: its owner does, once it reports finished, also from inside its
// outroFinished listener; the menu then touches nothing of itself any more.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/DeletionWatch.h"
#include "Framework/menu/MenuItemContext.h"
#include "Framework/menu/SwitchMenuItem.h"
#include "Framework/system/surface/StateSurface.h"

namespace zor {

class ISpriteManager;
class QuadBatch;
class SystemComponents;

class AbstractMenu : public StateSurface {
public:
    // The layout sprite `layoutName` of the manager, centred in the viewport's virtual area.
    // A set without it gives a warning and an empty layout (createMenuLayout).
    AbstractMenu(ISpriteManager& spriteManager, SystemComponents& gameContext, const std::string& layoutName,
                 int viewport);
    ~AbstractMenu() override = 0;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    // Draws only while the current viewport is the menu's.
    void render() override;

    // A screen of which only a part moves from frame to frame (a roll scrolling over a still
    // plate) draws in render() its still part, then its moving part, and says so here: what
    // is drawn beneath it may then keep the still part in one picture with itself and have
    // only the moving part drawn anew. Both parts draw in the screen's viewport only.
    virtual bool hasStillPart() const { return false; }
    virtual void renderStillPart() {}
    virtual void renderMovingPart() {}

    // Enters the state of the index (SwitchMenuItem::State) and applies its first frame at once.
    void setState(int index);
    // Plays the outro unless it already plays.
    virtual void close();
    // Reads the screen's texts again in the current language.
    virtual void refreshTexts();
    // refreshTexts when the language changed since the texts were read. update calls it,
    // so every screen still open, the ones waiting behind another too, shows the new
    // language at its next frame.
    void followLanguage();
    // From the end of an outro (also one without animation) until another state starts.
    bool isFinished() const { return m_finished; }

    SwitchMenuItem& root() const { return *m_root; }
    Sprite& layoutSprite() const { return *m_itemContext.layoutSprite; }
    int viewport() const { return m_viewport; }

    EventList<> introStarted;
    EventList<> introFinished;
    EventList<> idleStarted;
    EventList<> idleFinished;
    EventList<> outroStarted;
    EventList<> outroFinished;

protected:
    virtual void drawBackground(QuadBatch&) {}
    virtual void drawForeground(QuadBatch&) {}
    // Screens override these to react to their states; the base fires the matching list
    // (and onOutroFinished marks the menu finished first: a listener may delete it). An
    // override that goes on after calling the base checks deletionWatch first.
    virtual void onIntroStarted() { introStarted.fire(); }
    virtual void onIntroFinished() { introFinished.fire(); }
    virtual void onIdleStarted() { idleStarted.fire(); }
    virtual void onIdleFinished() { idleFinished.fire(); }
    virtual void onOutroStarted() { outroStarted.fire(); }
    virtual void onOutroFinished();

    SystemComponents& gameContext() const { return *m_gameContext; }
    const DeletionWatch& deletionWatch() const { return m_deletionWatch; }

private:
    void onStateStarted(int index);
    void onStateFinished(int index);

    SystemComponents* m_gameContext;
    ISpriteManager* m_spriteManager;
    int m_viewport;
    std::string m_layoutName;
    MenuItemContext m_itemContext;
    NameParameters m_rootNameParameters;
    std::shared_ptr<SwitchMenuItem> m_root;
    std::vector<EventConnection> m_connections;
    std::uint32_t m_textsLanguage;
    bool m_finished = false;
    DeletionWatch m_deletionWatch;
};

} // namespace zor
