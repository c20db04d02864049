/*
 * Plays one layout sprite through its named animations the way the in-game menu does. enter picks
 * the state's animation, jumps to its first frame and applies it at once with a zero-step update.
 * update advances the sprite and reports only the update in which the frame first reaches the
 * animation's last one. m_lastFrame holds the frame before each update, so a last frame that stays
 * shown does not end the state a second time.
 */
#include "tests/support/game/LayoutStates.h"

#include "Framework/core/io/Files.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/sprite/SpriteSet.h"

#include <memory>
#include <stdexcept>

namespace zor::test {

namespace {

constexpr const char* InterfaceSet = "Sprites/ui";

// Idle, and any value not listed, falls through to the "idle" animation.
const char* animationOf(LayoutStates::State state) {
    switch (state) {
    case LayoutStates::Intro: return "intro";
    case LayoutStates::Outro: return "outro";
    case LayoutStates::Idle: break;
    }
    return "idle";
}

// Read once for the program: the layouts' animations only, never changed.
SpriteManager& interfaceSprites() {
    static const std::unique_ptr<SpriteManager> manager = [] {
        ByteArray data;
        const std::size_t size = readFile(data, std::string(InterfaceSet) + "/spriteset.dat", FileLocation::GameData, false);
        return std::make_unique<SpriteManager>(readSpriteSet(data, size, InterfaceSet));
    }();
    return *manager;
}

} // namespace

LayoutStates::LayoutStates(const std::string& layout) : m_layout(interfaceSprites().createSprite(layout)) {
    if (!m_layout)
        throw std::runtime_error(std::string("The sprite set '") + InterfaceSet + "' has no layout '" + layout + "'");
}

bool LayoutStates::enter(State state) {
    m_state = state;
    const int first = m_layout->getAnimationFirstFrame(animationOf(state));
    // With no animation of the state's name the state ends as it is entered. A missing intro goes
    // straight on to idle, and the intro still counts as ended whatever idle does.
    if (first < 0) {
        if (state == Intro) enter(Idle);
        return true;
    }
    m_layout->playFromFrame(std::uint32_t(first), true);
    // One before the first frame makes the zero-step update below see that frame as newly reached,
    // so a one-frame animation ends inside enter itself.
    m_lastFrame = first - 1;
    // The menu applies a state's first frame at once.
    return update(0.0f);
}

bool LayoutStates::update(float step) {
    m_layout->update(step, false);
    const int last = m_layout->getAnimationLastFrame(animationOf(m_state));
    // Ends only on the update that crosses onto the last frame. With a last frame of 12, a
    // previous frame of 11 and a current one of 13, the state ends and the frame is pinned back to
    // 12; the next update sees m_lastFrame at 12 and does not end it again.
    const bool ended = last >= 0 && int(m_layout->currentFrame()) >= last && m_lastFrame < last;
    if (ended) {
        m_layout->setFrame(std::uint32_t(last));
        if (m_state == Intro) {
            // The true reports the intro's end, not idle's; idle is already playing from its
            // start.
            enter(Idle);
            return true;
        }
    }
    m_lastFrame = int(m_layout->currentFrame());
    return ended;
}

} // namespace zor::test
