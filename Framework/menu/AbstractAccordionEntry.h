#pragma once
// One entry of an accordion list: a surface the accordion places (setArea), updates while
// it is visible and draws clipped to its box. Its height decides the stacking.

#include "Framework/system/surface/AbstractSurface.h"

namespace zor {

class AccordionMenuItem;

class AbstractAccordionEntry : public AbstractSurface {
public:
    AbstractAccordionEntry() : AbstractSurface(iRect(0, 0, 0, 0)) {}

    void update(const UpdateRecord&) override {}
    void render() override {}
    // The accordion selected (true) or deselected (false) the entry.
    virtual void setActive(bool active) = 0;
    virtual float getHeight() const = 0;

    // An entry that is not selectable lets selection clicks fall through.
    bool selectable = true;
    // The accordion holding the entry; set when it is added.
    AccordionMenuItem* owner = nullptr;
};

} // namespace zor
