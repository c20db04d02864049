#pragma once
// A small menu that lives inside another surface instead of filling a viewport: its own
// layout sprite and item tree, placed at the top-left corner of its area. The root starts
// in the state "inactive"; whoever embeds it switches it between "active" and "inactive".
// Its render neither begins nor flushes the batch: the host does.

#include <memory>
#include <string>
#include <vector>

#include "Framework/core/events/EventList.h"
#include "Framework/menu/GenericSwitchMenuItem.h"
#include "Framework/menu/MenuItemContext.h"
#include "Framework/system/surface/AbstractSurface.h"

namespace zor {

class ISpriteManager;
class SystemComponents;

class AbstractInlinedMenu : public AbstractSurface {
public:
    static constexpr const char* StateActive = "active";
    static constexpr const char* StateInactive = "inactive";

    // The manager must have the layout (CheckReleaseError naming it otherwise).
    AbstractInlinedMenu(ISpriteManager& spriteManager, SystemComponents& gameContext, const std::string& layoutName);
    ~AbstractInlinedMenu() override = 0;

    // The root item first, then the child surfaces; the first taker wins.
    bool handleInput(InputState& input) override;
    // A fading record steps by 0.
    void update(const UpdateRecord& record) override;
    void render() override;

    GenericSwitchMenuItem& root() const { return *m_root; }
    Sprite& layoutSprite() const { return *m_itemContext.layoutSprite; }

protected:
    SystemComponents& gameContext() const { return *m_gameContext; }
    ISpriteManager& spriteManager() const { return *m_spriteManager; }

    std::vector<EventConnection> m_connections;

private:
    void placeLayout();

    SystemComponents* m_gameContext;
    ISpriteManager* m_spriteManager;
    MenuItemContext m_itemContext;
    NameParameters m_rootNameParameters;
    std::shared_ptr<GenericSwitchMenuItem> m_root;
};

} // namespace zor
