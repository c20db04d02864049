#pragma once
// Layout type "indicator", named indicator_<name>__<buttons>__<label line id>__<side>: a
// button prompt centred on the item's node and fading with it. The buttons are joined by
// "_xx_" (a node name cannot hold "+"); the side "right" puts the icons left of the centre
// with the label on their right, "left" the other way round, anything else centres the
// icons under the label. With fewer than two parameters the item is a plain node its
// screen shows and hides.

#include "Framework/menu/AbstractMenuItem.h"
#include "Framework/menu/RefreshableText.h"

#include <memory>
#include <string>

namespace zor {

class Indicator;

class IndicatorMenuItem : public AbstractMenuItem, public RefreshableText {
public:
    IndicatorMenuItem(MenuItemContext* context, const std::string& name, const NameParameters* nameParameters,
                      AbstractMenuItem* parent);
    ~IndicatorMenuItem() override;

    void update(const UpdateRecord& record) override;
    void draw() override;
    // The label in the current language, the icons laid out again.
    void refreshText() override;

    const std::shared_ptr<Indicator>& prompt() const { return m_prompt; }
    const std::string& labelLineId() const { return m_labelLineId; }

private:
    std::shared_ptr<Indicator> m_prompt;
    std::string m_labelLineId;
};

} // namespace zor
