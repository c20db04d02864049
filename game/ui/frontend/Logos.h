#pragma once
// Game state 0, the first after start-up: the logo scenes of "Menus/logos" one after the
// other ("logos", and "logos_partner" for the interface language "ja"), while the worker
// loads the loader's sprites, the menus' and the interface's sets and all game
// definitions, in that order. When the logos are over or skipped ("menu_accept" or any
// pointer event) and the loader's sprites are in, it asks for the menus on every step
// until the state machine leaves.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/system/surface/StateRequest.h"
#include "Framework/system/surface/StateSurface.h"

namespace zor {

class SystemComponents;

class Logos : public StateSurface {
public:
    static constexpr const char* LogoSet = "Menus/logos";
    static constexpr const char* LoaderSet = "Menus/loader";
    static constexpr const char* MenusSet = "Menus/menus";
    static constexpr const char* InterfaceSet = "Sprites/ui";

    Logos(StateRequestFunction request, SystemComponents& gameContext);
    ~Logos() override;

    bool handleInput(InputState& input) override;
    void update(const UpdateRecord& record) override;
    // Viewport 0 only.
    void render() override;

    const std::vector<std::string>& logoScenes() const { return m_logoScenes; }
    int startedLogos() const { return m_nextLogoIndex; }
    const Sprite* currentLogo() const { return m_currentLogo.get(); }
    bool skipRequested() const { return m_skipRequested; }
    bool loaderReady() const { return m_loaderReady->load(std::memory_order_acquire); }

private:
    // Starts the next scene; false when every scene has been started.
    bool startNextLogo();

    SystemComponents& m_gameContext;
    StateRequestFunction m_request;
    std::vector<std::string> m_logoScenes;
    int m_nextLogoIndex = 0;
    SpritePtr m_currentLogo;
    bool m_skipRequested = false;
    // Set by a worker job, which may run after the state is gone.
    std::shared_ptr<std::atomic<bool>> m_loaderReady = std::make_shared<std::atomic<bool>>(false);
};

} // namespace zor
