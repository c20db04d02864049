#pragma once
// The keys of a screen under the talk box at the top of the view, in one line over the box:
// two button prompts, the pair centred on the view's middle. The talk's "Next" and "Skip"
// stand each with its label left of its keys; the shop's "Buy" and "Back", whose German rows
// side by side would reach over the status bars at both corners, with each label over its
// keys.

#include <memory>
#include <string>

namespace zor {

class Indicator;
class SystemComponents;
struct UpdateRecord;

class TalkBoxPrompts {
public:
    enum class Labels { Left, Above };

    // Buttons and their labels (already localised), the first row left of the second.
    TalkBoxPrompts(SystemComponents& gameContext, const std::string& firstButtons, const std::string& firstLabel,
                   const std::string& secondButtons, const std::string& secondLabel, Labels labels = Labels::Left);

    // Placed over the last viewport's view.
    void update(const UpdateRecord& record);
    void render() const;

    const Indicator& first() const { return *m_first; }
    const Indicator& second() const { return *m_second; }

private:
    SystemComponents* m_gameContext;
    Labels m_labels;
    std::shared_ptr<Indicator> m_first;
    std::shared_ptr<Indicator> m_second;
};

} // namespace zor
