#pragma once
// The intro, idle and outro of an in-game screen's layout, timed as the screen's menu plays
// them: each state is the layout sprite's animation of that name in the interface's sprite
// set ("Sprites/ui", read without its textures), played once from its first frame; an
// update advances the sprite by the step and ends the state in the update that reaches the
// animation's last frame, and an intro that ends goes on to idle. A state the layout has no
// animation for ends as it is entered.
//
//     LayoutStates shop("menu_items");
//     shop.enter(LayoutStates::Intro);
//     while (!shop.update(step)) {}  // the update the shop has faded in

#include "Framework/graphics/sprite/Sprite.h"

#include <string>

namespace zor::test {

class LayoutStates {
public:
    enum State { Idle, Intro, Outro };

    // Throws when the set has no layout of the name.
    explicit LayoutStates(const std::string& layout);

    // Plays the state from its start, also the one playing; true when it ended at once.
    bool enter(State state);
    // Advances by the step; true when the state's animation ended in this update.
    bool update(float step);
    State state() const { return m_state; }

private:
    SpritePtr m_layout;
    State m_state = Idle;
    int m_lastFrame = -1;
};

} // namespace zor::test
