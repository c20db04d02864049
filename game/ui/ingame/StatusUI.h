#pragma once
// The status display over the play, layout "ui_status" on viewport 0: the health, water
// and light bars with their glows, the icons of the selected weapon and tool with the
// tool's counter and a mark for a tool a level below the surface forbids, the pulsing light
// icon, and the button prompts above the player. The simulation pushes the bar values every
// step.
//
// Bars are measured in units of `Bar::unitWidth`: water shows eight, light six; health's
// units follow the miner's maximum, so full health fills its bar.
// A rising value fills at the bar's speed under a pulsing glow that fades once reached; a
// falling one flashes and drops at once (water drops without a flash, light silently).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/math/Color.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/AbstractMenu.h"

namespace zor {

class AbstractMenuItem;
class Indicator;
class LabelMenuItem;
class World;

class StatusUI : public AbstractMenu {
public:
    static constexpr const char* Layout = "ui_status";
    enum BarIndex : int { Health = 0, Water = 1, Light = 2 };
    enum GlowMode : int { GlowOff = 0, GlowRising = 1, GlowFlash = 2, GlowFading = 3 };
    static constexpr float FlashTime = 0.5f;
    static constexpr float GlowFadeTime = 0.2f;
    static constexpr float PromptFadeTime = 0.15f;

    // One bar of the display and its glow.
    struct Bar {
        bool mirrored = false;  // fills from its right end
        float fillSpeed = 1.0f;  // units a second
        float glowTime = 0.0f;
        FloatColor glowColour;
        int glowMode = GlowOff;
        bool pulse = false;  // the glow whitens in a triangle wave
        bool instantDrop = false;
        float unitWidth = 23.1667f;
        float barWidth = 185.3336f;
        float backgroundOffset = 0.0071942345f;
        AbstractMenuItem* bar = nullptr;
        AbstractMenuItem* background = nullptr;
        AbstractMenuItem* icon = nullptr;
        AbstractMenuItem* glowLeft = nullptr;   // stays at the start of the fill
        AbstractMenuItem* glow = nullptr;
        AbstractMenuItem* glowRight = nullptr;  // travels with the end of the fill
    };

    StatusUI(ISpriteManager& spriteManager, SystemComponents& gameContext, World& world);

    void setHealth(float value, float maximum);
    void setWater(float value, float maximum);
    // Minutes of lamp time; a negative value shows as 0.
    void setLight(float value, float maximum);
    void flashBar(int index);
    // A refused tool: its icon turns to the refusal's red and back over `FlashTime`, at its
    // reddest half-way; a new refusal starts the flash over.
    void flashToolSlot();
    // How red the tool icon is now, 0 to 1.
    float toolFlash() const;
    // How far down from the view's top the bars and the tool slots with the tool's counter
    // reach, in whole units.
    float coveredTop() const;
    // The view between the bars along its top, the health and water bars on its left and
    // the lamp's on its right, in screen units: where nothing of the display stands.
    fpRect betweenTheBars() const;
    // Prompts by the player for this step (above him, or under him where the view has no
    // room above; KeyPromptStack): the buttons, under the line that names what they do (a
    // line id, empty for none) in the current language. Each stays while asked every step
    // and fades out afterwards; prompts asked together stand one above the other, the first
    // asked nearest the miner, all of them whole inside the view.
    void showIndicator(const std::string& buttons, const std::string& labelLineId);
    // A lesson's prompt for this step (KeyLessons.h), by the same rules, its label already
    // in words: next to the miner, after the other prompts while they show too; under his
    // feet, where it fits, when it speaks of the cells over his head.
    void showLesson(const std::string& buttons, const std::string& label, bool underFeet = false);
    // Both prompts go at once, without their fade: a screen now stands over the play.
    void dropPrompts();
    // While covered, the lesson's prompt keeps its place but fades out, and fades in again
    // once uncovered: a banner that cannot stand clear of it is read first.
    void coverLesson(bool covered) { m_lessonCovered = covered; }

    // Ignored while the mode is the bar's own or a flash runs; an all-zero colour is the
    // glow image's own.
    static void setGlow(int mode, Bar& bar, const FloatColor& colour, bool pulse);
    static void hideGlow(Bar& bar);
    static void updateFill(Bar& bar, float value, float maximum);
    static void updateGlow(Bar& bar, float dt, float shown);
    static void animateValue(float& shown, Bar& bar, float dt, float target, float maximum);

    // Nothing at all while the World has no level.
    void update(const UpdateRecord& record) override;
    void onWorldReset();
    void refreshTexts() override;

    const Bar& bar(int index) const { return m_bars[static_cast<std::size_t>(index)]; }
    Bar& bar(int index) { return m_bars[static_cast<std::size_t>(index)]; }
    float shown(int index) const { return m_shown[static_cast<std::size_t>(index)]; }
    float target(int index) const { return m_target[static_cast<std::size_t>(index)]; }
    bool resetPending() const { return m_reset; }
    float lightPulseTime() const { return m_lightPulseTime; }
    // The lowest of the prompts shown, or null.
    const std::shared_ptr<Indicator>& currentIndicator() const;
    // The prompt shown for the buttons and line, or null.
    std::shared_ptr<Indicator> shownIndicator(const std::string& buttons, const std::string& labelLineId) const;
    const std::shared_ptr<Indicator>& currentLesson() const { return m_lesson.indicator; }
    // Every prompt shown, the lowest first, then the lesson's; for `visit(const Indicator&)`.
    template <class Visit>
    void forEachPrompt(Visit visit) const {
        for (const PromptSlot& slot : m_prompts) visit(*slot.indicator);
        if (m_lesson.indicator) visit(*m_lesson.indicator);
    }

protected:
    void drawBackground(QuadBatch& batch) override;

private:
    // Stores the maximum; while resetting, the value is taken without glow (true).
    bool takeWhileResetting(int index, float value, float maximum);
    void updateGear();
    // A prompt asked for by the step, fading in while asked and out when no longer.
    struct PromptSlot {
        std::shared_ptr<Indicator> indicator;
        float fade = 0.0f;
        bool underFeet = false;
    };
    // A prompt made once for its buttons and label (a line id or words) and kept until the
    // language changes; few of them ever exist, so they are searched in order.
    struct CachedPrompt {
        std::string buttons;
        std::string label;
        std::shared_ptr<Indicator> indicator;
    };
    const std::shared_ptr<Indicator>& cached(std::vector<CachedPrompt>& cache, const std::string& buttons,
                                             const std::string& label, bool labelIsLineId);
    static void ask(PromptSlot& slot, const std::shared_ptr<Indicator>& prompt);
    void updatePrompts(const UpdateRecord& record);
    // Over the miner, or under him where the view has no room above (KeyPromptStack).
    void placePrompts();
    static void fadePrompt(PromptSlot& slot, const UpdateRecord& record, bool covered);
    void drawGearIcon(QuadBatch& batch, AbstractMenuItem* slot, const std::vector<SpritePtr>& icons, int index,
                      const FloatColor& tint);

    World* m_world;
    std::array<Bar, 3> m_bars;
    std::array<float, 3> m_shown{};
    std::array<float, 3> m_maximum{};
    bool m_reset = true;
    std::array<float, 3> m_target{};
    std::vector<CachedPrompt> m_promptCache;
    std::vector<CachedPrompt> m_lessonCache;
    std::vector<PromptSlot> m_prompts;  // the lowest first
    PromptSlot m_lesson;
    bool m_lessonCovered = false;
    AbstractMenuItem* m_weaponSlot;
    AbstractMenuItem* m_toolSlot;
    LabelMenuItem* m_toolCounter;
    AbstractMenuItem* m_toolDisabled;
    AbstractMenuItem* m_lightIcon;
    std::vector<SpritePtr> m_weaponIcons;
    std::vector<SpritePtr> m_toolIcons;
    int m_weaponIndex = -1;
    int m_toolIndex = -1;
    int m_toolCount = -1;
    float m_lightPulseTime = 0.0f;
    float m_toolFlashLeft = 0.0f;  // seconds
};

} // namespace zor
