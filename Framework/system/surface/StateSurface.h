#pragma once
// The base of the game states and the full-screen menus.

#include "Framework/system/surface/AbstractSurface.h"

#include <string>

namespace zor {

class StateSurface : public AbstractSurface {
public:
    using AbstractSurface::AbstractSurface;
    ~StateSurface() override = 0;

    // Whether every draw of the state's frames goes through the quad and shape batches: a
    // frame can then be hashed without drawing it (FrameHash), and one that would show what
    // the window shows already is not drawn again.
    bool framesHashable() const { return m_framesHashable; }
    // What the state adds to the step trace's line (StepTrace.h), such as where the player
    // is; empty when it has nothing to tell.
    virtual std::string traceText() const { return std::string(); }

protected:
    void setFramesHashable(bool hashable) { m_framesHashable = hashable; }

private:
    bool m_framesHashable = false;
};

inline StateSurface::~StateSurface() = default;

} // namespace zor
