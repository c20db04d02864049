#include "game/ui/ingame/TalkBoxPrompts.h"

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/system/SystemComponents.h"
#include "game/ui/widgets/Indicator.h"

#include <algorithm>

namespace zor {
namespace {

// The middle of the key caps' row, as a share of the view's height: the caps clear the talk
// box's top border, and a label over them the view's top edge.
constexpr float LabelsLeftRow = 0.05f;
constexpr float LabelsAboveRow = 0.058f;

// The prompt's extent across, its keys and its label, relative to its anchor.
struct Span {
    float left;
    float right;
};

Span spanOf(const Indicator& prompt) {
    const fpRect icons = prompt.iconBounds();
    const float labelLeft = prompt.labelTopLeft().x;
    const float labelRight = prompt.labelMesh() ? labelLeft + prompt.labelMesh()->bounds.w : labelLeft;
    return {std::min(icons.x, labelLeft) - prompt.x, std::max(icons.right(), labelRight) - prompt.x};
}

} // namespace

TalkBoxPrompts::TalkBoxPrompts(SystemComponents& gameContext, const std::string& firstButtons,
                               const std::string& firstLabel, const std::string& secondButtons,
                               const std::string& secondLabel, Labels labels)
    : m_gameContext(&gameContext),
      m_labels(labels),
      m_first(std::make_shared<Indicator>(&gameContext, firstButtons, firstLabel,
                                          labels == Labels::Left ? Indicator::RowRight : Indicator::Centred)),
      m_second(std::make_shared<Indicator>(&gameContext, secondButtons, secondLabel,
                                           labels == Labels::Left ? Indicator::RowRight : Indicator::Centred)) {}

void TalkBoxPrompts::update(const UpdateRecord& record) {
    if (const Screen::Viewport* last = Screen::viewports().empty() ? nullptr : &Screen::viewports().back()) {
        const float row = m_labels == Labels::Left ? LabelsLeftRow : LabelsAboveRow;
        const Span first = spanOf(*m_first);
        const Span second = spanOf(*m_second);
        // A key cap's width apart.
        const float gap = m_second->iconBounds().h;
        const float width = (first.right - first.left) + gap + (second.right - second.left);
        const float left = last->visibleArea.x + (last->visibleArea.w - width) / 2.0f;
        m_first->x = left - first.left;
        m_second->x = left + (first.right - first.left) + gap - second.left;
        m_first->y = m_second->y = last->visibleArea.y + row * last->virtualHeight;
    }
    m_first->update(record);
    m_second->update(record);
}

void TalkBoxPrompts::render() const {
    QuadBatch& batch = *m_gameContext->quadBatch;
    batch.begin();
    m_first->draw(batch);
    m_second->draw(batch);
    batch.flush(0);
}

} // namespace zor
