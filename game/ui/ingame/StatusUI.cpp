#include "game/ui/ingame/StatusUI.h"

#include <algorithm>
#include <cmath>

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Scalar.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuSprites.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/definitions/ActorDefinition.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/ui/ingame/KeyPromptStack.h"
#include "game/ui/widgets/Indicator.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"

namespace zor {
namespace {

constexpr float BackgroundPadding = 1.3333334f;
// Between a prompt's label and the view's sides.
constexpr float LabelMargin = 4.0f;
constexpr float LightPulsePeriod = 0.5f;
constexpr const char* LogSource = "StatusUI";

// For the program tests: a picture check of a key lesson's prompt must fail without it, also
// where another prompt's caps stand beside it. The lessons still come and are logged; only
// their drawing is left out. Declared as the program starts, so the command line finds it.
DebugFlag& lessonsHidden = declareDebugToggle(DebugToggle("hideKeyLessons", DebugToggle::Toggle, "game debug"));
// The same for the other prompts over the miner, the ones that say what a key does where he
// stands ("Talk", "Into the mine").
DebugFlag& promptsHidden = declareDebugToggle(DebugToggle("hideKeyPrompts", DebugToggle::Toggle, "game debug"));

const FloatColor GlowColours[] = {
    {1.0f, 0.2109375f, 0.0f, 0.0f}, {0.0f, 0.7265625f, 1.0f, 0.0f}, {1.0f, 0.62890625f, 0.0f, 0.0f}};
const FloatColor NoColour{};
const FloatColor Untinted{1.0f, 1.0f, 1.0f, 1.0f};
const FloatColor RefusalColour{1.0f, 0.2109375f, 0.0f, 1.0f};

// A flash's strength over its time: up to 1 at a quarter second, and down again.
float flashIntensity(float time) {
    const float rising = 4.0f * time;
    return clamp01(rising > 1.0f ? 2.0f - rising : rising);
}

// White (the image's own colours) at 0, the refusal's red at 1.
FloatColor refusalTint(float k) {
    return {1.0f, 1.0f + (RefusalColour.green - 1.0f) * k, 1.0f + (RefusalColour.blue - 1.0f) * k, 1.0f};
}

struct BarNames {
    const char *bar, *background, *icon, *glowLeft, *glow, *glowRight;
};
const BarNames Names[] = {
    {"label_health", "label_health_bg", "label_icon_health", "label_bar_glow_health_left", "label_bar_glow_health",
     "label_bar_glow_health_right"},
    {"label_water", "label_water_bg", "label_icon_water", "label_bar_glow_water_left", "label_bar_glow_water",
     "label_bar_glow_water_right"},
    // The light bar fills from its right end, so its right piece stays and its left travels.
    {"label_light", "label_light_bg", nullptr, "label_bar_glow_light_right", "label_bar_glow_light",
     "label_bar_glow_light_left"},
};

Sprite* visibleChildOf(const AbstractMenuItem* item) {
    Sprite* node = item ? item->node() : nullptr;
    return node ? node->findVisibleChild() : nullptr;
}

void showNode(const AbstractMenuItem* item, bool shown) {
    if (item && item->node()) item->node()->setEnabled(shown);
}

// Shows a glow piece in the colour, updating it once when it was hidden.
void showTinted(Sprite& piece, const FloatColor& colour) {
    piece.setColor(colour.red, colour.green, colour.blue, colour.alpha);
    if (!piece.enabled()) {
        piece.setEnabled(true);
        piece.update(0.0f, false);
    }
}

bool isZero(const FloatColor& colour) {
    return colour.red == 0.0f && colour.green == 0.0f && colour.blue == 0.0f && colour.alpha == 0.0f;
}


void showItem(AbstractMenuItem* item, bool shown) {
    if (item && item->visible() != shown) item->setVisible(shown, true);
}

void makeIcons(ISpriteManager& manager, const AbstractMenuItem* slot, const std::vector<std::string>& names,
               std::vector<SpritePtr>& icons) {
    const fpRect bounds = slot ? slot->getHitBounds() : fpRect();
    for (const std::string& name : names) {
        SpritePtr icon = name.empty() ? nullptr : createNamedSprite(manager, spriteNameOfReference(name));
        if (icon) {
            icon->setPosition(bounds.x, bounds.y);
            icon->update(0.0f, false);
        }
        icons.push_back(std::move(icon));
    }
}

} // namespace

StatusUI::StatusUI(ISpriteManager& spriteManager, SystemComponents& gameContext, World& world)
    : AbstractMenu(spriteManager, gameContext, Layout, 0),
      m_world(&world),
      m_weaponSlot(findScreenItem<AbstractMenuItem>(root(), Layout, "label_gear_weapon")),
      m_toolSlot(findScreenItem<AbstractMenuItem>(root(), Layout, "label_gear_tools")),
      m_toolCounter(findScreenItem<LabelMenuItem>(root(), Layout, "label_toolcounter")),
      m_toolDisabled(findScreenItem<AbstractMenuItem>(root(), Layout, "label_gear_disabled")),
      m_lightIcon(findScreenItem<AbstractMenuItem>(root(), Layout, "label_icon_light")) {
    // A hatch with someone standing by asks for two prompts at once.
    m_prompts.reserve(4);
    for (int i = 0; i < 3; ++i) {
        Bar& b = m_bars[static_cast<std::size_t>(i)];
        const BarNames& names = Names[i];
        b.bar = findScreenItem<AbstractMenuItem>(root(), Layout, names.bar);
        b.background = findScreenItem<AbstractMenuItem>(root(), Layout, names.background);
        b.icon = names.icon ? findScreenItem<AbstractMenuItem>(root(), Layout, names.icon) : nullptr;
        b.glowLeft = findScreenItem<AbstractMenuItem>(root(), Layout, names.glowLeft);
        b.glow = findScreenItem<AbstractMenuItem>(root(), Layout, names.glow);
        b.glowRight = findScreenItem<AbstractMenuItem>(root(), Layout, names.glowRight);
        hideGlow(b);
    }
    Bar& light = m_bars[Light];
    light.mirrored = true;
    light.fillSpeed = 200.0f;
    light.barWidth = 139.0002f;
    light.backgroundOffset = 0.0095923124f;
    m_bars[Water].instantDrop = true;

    const ActorDefinition& player = findActorDefinition("player");
    std::vector<std::string> names;
    for (const ActorDefinition::Weapon& weapon : player.weapons) names.push_back(weapon.iconSprite);
    makeIcons(spriteManager, m_weaponSlot, names, m_weaponIcons);
    names.clear();
    for (const ActorDefinition::Tool& tool : player.tools) names.push_back(tool.iconSprite);
    makeIcons(spriteManager, m_toolSlot, names, m_toolIcons);
    // Nothing is selected before the first update looks at the player.
    for (AbstractMenuItem* item : {m_weaponSlot, m_toolSlot, static_cast<AbstractMenuItem*>(m_toolCounter), m_toolDisabled}) {
        if (item) item->setVisible(false, true);
    }
    setState(SwitchMenuItem::Intro);
    // Entering the state ran an update already: the first values still snap.
    m_reset = true;
}

void StatusUI::setGlow(int mode, Bar& bar, const FloatColor& colour, bool pulse) {
    if (mode == bar.glowMode || bar.glowMode == GlowFlash) return;
    FloatColor used = colour;
    if (isZero(colour)) {
        if (const Sprite* piece = visibleChildOf(bar.glow)) {
            const SpriteNodeState& own = piece->localState();
            used = {own.r, own.g, own.b, own.a};
        }
    }
    bar.glowTime = 0.0f;
    bar.glowColour = used;
    bar.glowMode = mode;
    bar.pulse = pulse;
}

void StatusUI::hideGlow(Bar& bar) {
    for (const AbstractMenuItem* item : {bar.glowLeft, bar.glow, bar.glowRight}) {
        if (Sprite* piece = visibleChildOf(item)) piece->setEnabled(false);
    }
}

void StatusUI::updateFill(Bar& bar, float value, float maximum) {
    if (!bar.background) return;
    if (maximum == 0.0f) {
        for (const AbstractMenuItem* item : {bar.bar, bar.background, bar.icon}) showNode(item, false);
        hideGlow(bar);
        return;
    }
    for (const AbstractMenuItem* item : {bar.bar, bar.background, bar.icon}) showNode(item, true);
    if (Sprite* fill = visibleChildOf(bar.bar)) {
        const float c = clamp01(value * bar.unitWidth / bar.barWidth);
        fill->setCrop(fpRect(bar.mirrored ? 1.0f - c : 0.0f, 0.0f, c, 1.0f));
    }
    if (Sprite* back = visibleChildOf(bar.background)) {
        const float c = clamp01(bar.unitWidth * maximum / (bar.barWidth + BackgroundPadding) + bar.backgroundOffset);
        back->setCrop(fpRect(bar.mirrored ? 1.0f - c : 0.0f, 0.0f, c, 1.0f));
    }
}

void StatusUI::updateGlow(Bar& bar, float dt, float shown) {
    bar.glowTime += dt;
    const float duration = bar.glowMode == GlowFlash ? FlashTime : GlowFadeTime;
    if (bar.glowTime >= duration && bar.glowMode != GlowRising) {
        bar.glowMode = GlowOff;
        bar.glowTime = 0.0f;
        hideGlow(bar);
        return;
    }
    float intensity = 0.0f;
    if (bar.glowMode == GlowFlash) {
        intensity = flashIntensity(bar.glowTime);
    } else if (bar.glowMode == GlowRising) {
        intensity = bar.glowTime / GlowFadeTime;
    } else {
        intensity = 1.0f - bar.glowTime / GlowFadeTime;
    }
    FloatColor colour = bar.glowColour;
    colour.alpha = clamp01(intensity);
    if (bar.pulse) {
        float m = std::fmod(intensity, 2.0f);
        if (m > 1.0f) m = 2.0f - m;
        colour.red += (1.0f - colour.red) * m;
        colour.green += (1.0f - colour.green) * m;
        colour.blue += (1.0f - colour.blue) * m;
    }
    if (Sprite* left = visibleChildOf(bar.glowLeft)) showTinted(*left, colour);
    Sprite* band = visibleChildOf(bar.glow);
    if (!band) return;
    // The glow lies over the fill only: a flash over the whole length would show a nearly
    // empty bar as full while it lasts.
    float fraction = 0.0f;
    if (bar.mirrored) {
        const float c = clamp01(shown * bar.unitWidth / bar.barWidth);
        band->setCrop(fpRect(1.0f - c, 0.0f, c, 1.0f));
        fraction = 1.0f - c;
    } else {
        const float c = clamp01(shown * bar.unitWidth / (bar.barWidth + BackgroundPadding) + bar.backgroundOffset);
        band->setCrop(fpRect(0.0f, 0.0f, c, 1.0f));
        fraction = c;
    }
    showTinted(*band, colour);
    const Sprite& node = *bar.glow->node();
    const float endX = fraction * band->image().rect.w * node.localState().scaleX + band->localState().x +
                       node.localState().x;
    Sprite* end = bar.glowRight ? bar.glowRight->node() : nullptr;
    if (!end) return;
    end->setPosition(endX, end->localState().y);
    if (Sprite* piece = end->findVisibleChild()) showTinted(*piece, colour);
    end->update(0.0f, false);
}

void StatusUI::animateValue(float& shown, Bar& bar, float dt, float target, float maximum) {
    if (target > shown) {
        shown = std::min(shown + bar.fillSpeed * dt, target);
    } else if (bar.instantDrop) {
        shown = target;
    } else {
        shown = std::max(shown - bar.fillSpeed * dt, target);
    }
    updateFill(bar, shown, maximum);
}

bool StatusUI::takeWhileResetting(int index, float value, float maximum) {
    const std::size_t i = static_cast<std::size_t>(index);
    m_maximum[i] = maximum;
    if (!m_reset) return false;
    m_target[i] = m_shown[i] = value;
    setGlow(GlowOff, m_bars[i], NoColour, false);
    return true;
}

void StatusUI::setHealth(float value, float maximum) {
    Bar& b = m_bars[Health];
    float& shown = m_shown[Health];
    // A healed miner's bar is full whatever armour he wears: its units are cut to his
    // maximum, where a fixed unit left full health short of the bar's end.
    if (maximum > 0.0f) b.unitWidth = b.barWidth / maximum;
    // Armour bought at less than full health leaves the value as it was, but not its share.
    if (m_maximum[Health] > 0.0f && maximum != m_maximum[Health]) updateFill(b, shown, maximum);
    if (takeWhileResetting(Health, value, maximum)) return;
    if (value > shown) {
        m_target[Health] = value;
        setGlow(GlowRising, b, GlowColours[Health], true);
    } else if (value < shown) {
        setGlow(GlowFlash, b, GlowColours[Health], false);
        shown = m_target[Health] = value;
        updateFill(b, shown, maximum);
    } else if (value <= 1.0f && b.glowMode == GlowOff) {
        // The low-health warning repeats while health stays this low.
        setGlow(GlowFlash, b, GlowColours[Health], false);
    } else if (b.glowMode == GlowRising) {
        setGlow(GlowFading, b, b.glowColour, b.pulse);
    }
}

void StatusUI::setWater(float value, float maximum) {
    Bar& b = m_bars[Water];
    float& shown = m_shown[Water];
    if (takeWhileResetting(Water, value, maximum)) return;
    if (value > shown) {
        m_target[Water] = value;
        setGlow(GlowRising, b, GlowColours[Water], true);
    } else if (value < shown) {
        m_target[Water] = value;
        setGlow(GlowRising, b, GlowColours[Water], false);
    } else if (b.glowMode == GlowRising) {
        setGlow(GlowFading, b, b.glowColour, b.pulse);
    }
    updateFill(b, value, maximum);
}

void StatusUI::setLight(float value, float maximum) {
    value = std::max(value, 0.0f);
    Bar& b = m_bars[Light];
    float& shown = m_shown[Light];
    if (takeWhileResetting(Light, value, maximum)) return;
    if (value > shown) {
        // Black with pulse: the glow update turns it into a white pulse.
        m_target[Light] = value;
        setGlow(GlowRising, b, FloatColor{}, true);
    } else if (b.glowMode == GlowRising) {
        setGlow(GlowFading, b, b.glowColour, b.pulse);
    } else if (value < shown) {
        shown = m_target[Light] = value;
        updateFill(b, shown, maximum);
    }
}

void StatusUI::flashBar(int index) {
    if (index < Health || index > Light) return;
    if (index == Water && m_maximum[Water] <= 0.0f) return;
    setGlow(GlowFlash, m_bars[static_cast<std::size_t>(index)], GlowColours[index], false);
}

const std::shared_ptr<Indicator>& StatusUI::cached(std::vector<CachedPrompt>& cache, const std::string& buttons,
                                                  const std::string& label, bool labelIsLineId) {
    for (const CachedPrompt& prompt : cache)
        if (prompt.buttons == buttons && prompt.label == label) return prompt.indicator;
    const std::string words = labelIsLineId && !label.empty() ? localLine(label) : label;
    auto prompt = std::make_shared<Indicator>(&gameContext(), buttons, words, Indicator::Centred, InputState::global(),
                                              Indicator::WorldLabelFont);
    // A lesson of several long lines ("No way up? Cut a stair...") is wider than the view
    // in German: its lines wrap to stand whole in it.
    if (!Screen::viewports().empty()) {
        prompt->labelWidth = Screen::viewports().front().visibleArea.w - 2.0f * LabelMargin;
        prompt->build();
    }
    cache.push_back({buttons, label, std::move(prompt)});
    return cache.back().indicator;
}

void StatusUI::ask(PromptSlot& slot, const std::shared_ptr<Indicator>& prompt) {
    slot.indicator = prompt;
    slot.fade = PromptFadeTime;
}

void StatusUI::showIndicator(const std::string& buttons, const std::string& labelLineId) {
    const std::shared_ptr<Indicator>& prompt = cached(m_promptCache, buttons, labelLineId, true);
    for (PromptSlot& slot : m_prompts) {
        if (slot.indicator != prompt) continue;
        ask(slot, prompt);
        return;
    }
    ask(m_prompts.emplace_back(), prompt);
    // For a reader of the log and the program tests: what a key does here, in which words,
    // over which keys as their caps name them.
    LogHandler::log(LogHandler::Info, LogSource,
                    "Showing the prompt " + (labelLineId.empty() ? std::string("without a label") : labelLineId) +
                        " \"" + withButtonsNamed(prompt->label(), InputState::global()) + "\" over " +
                        prompt->rowText());
}

void StatusUI::showLesson(const std::string& buttons, const std::string& label, bool underFeet) {
    ask(m_lesson, cached(m_lessonCache, buttons, label, false));
    m_lesson.underFeet = underFeet;
}

const std::shared_ptr<Indicator>& StatusUI::currentIndicator() const {
    static const std::shared_ptr<Indicator> none;
    return m_prompts.empty() ? none : m_prompts.front().indicator;
}

std::shared_ptr<Indicator> StatusUI::shownIndicator(const std::string& buttons, const std::string& labelLineId) const {
    for (const CachedPrompt& prompt : m_promptCache) {
        if (prompt.buttons != buttons || prompt.label != labelLineId) continue;
        for (const PromptSlot& slot : m_prompts)
            if (slot.indicator == prompt.indicator) return slot.indicator;
    }
    return nullptr;
}

void StatusUI::dropPrompts() {
    m_prompts.clear();
    m_lesson.indicator.reset();
}

void StatusUI::placePrompts() {
    const ActorObject* player = m_world->player();
    if (!player || Screen::viewports().empty()) return;
    const fpVector2 onScreen = player->getPosition() - m_world->camera.getTopLeft();
    const fpRect& area = Screen::viewports().front().visibleArea;
    const float feet = onScreen.y + area.y;
    // In the sentinel's fight everything over the floor is the fight's (the orb over the
    // miner, its eggs and lasers, the generators and crawlers beside him): the prompts stand
    // under his feet, on the bedrock, as where the view has no room above him.
    KeyPromptStack stack(feet, m_world->bossFightOn() ? feet : area.y + coveredTop(),
                         area.bottom() - m_world->camera.bottomInset);
    const auto place = [&](Indicator& prompt, bool underFeet) {
        // A long label ("Hang a lamp (R / Mouse button 5: change the tool)") over a miner at
        // the view's side would run off it; so would a row of several keys.
        prompt.x = onScreen.x + area.x;
        prompt.labelRoom = area;
        // How far it reaches about its place: its label over its keys, its keys under it.
        prompt.y = 0.0f;
        const fpRect icons = prompt.iconBounds();
        const float halfRow = icons.w / 2.0f;
        if (2.0f * halfRow <= area.w) prompt.x = std::clamp(prompt.x, area.x + halfRow, area.right() - halfRow);
        const float top = prompt.labelMesh() ? std::min(icons.y, prompt.labelTopLeft().y) : icons.y;
        prompt.y = underFeet ? stack.placeBelow(-top, icons.bottom()) : stack.place(-top, icons.bottom());
    };
    for (PromptSlot& slot : m_prompts) place(*slot.indicator, false);
    if (m_lesson.indicator) place(*m_lesson.indicator, m_lesson.underFeet);
}

void StatusUI::fadePrompt(PromptSlot& slot, const UpdateRecord& record, bool covered) {
    Indicator& prompt = *slot.indicator;
    prompt.update(record);
    // Asked this step: fade in; not asked: fade out over what is left.
    if (covered) {
        prompt.alpha = clamp01(prompt.alpha - record.stepLength / PromptFadeTime);
    } else if (std::abs(slot.fade - PromptFadeTime) < 0.00001f) {
        prompt.alpha = clamp01(prompt.alpha + record.stepLength / PromptFadeTime);
    } else {
        prompt.alpha = slot.fade / PromptFadeTime;
    }
    slot.fade -= record.stepLength;
    if (slot.fade < 0.0f) slot.indicator.reset();
}

void StatusUI::updatePrompts(const UpdateRecord& record) {
    placePrompts();
    for (PromptSlot& slot : m_prompts) fadePrompt(slot, record, false);
    m_prompts.erase(std::remove_if(m_prompts.begin(), m_prompts.end(),
                                   [](const PromptSlot& slot) { return !slot.indicator; }),
                    m_prompts.end());
    if (m_lesson.indicator) fadePrompt(m_lesson, record, m_lessonCovered);
}

void StatusUI::updateGear() {
    const ActorObject* player = m_world->player();
    if (!player) return;
    if (player->weaponIndex != m_weaponIndex) {
        m_weaponIndex = player->weaponIndex;
        if (m_weaponSlot) m_weaponSlot->setVisible(m_weaponIndex > 0, true);
    }
    // Read every step, not only when the tool in hand changes: the last ladder set leaves
    // the ladder in hand with none left.
    m_toolIndex = player->toolIndex;
    const std::vector<ActorDefinition::Tool>& tools = player->definition().tools;
    const ItemCountMap& items = m_world->progress.items;
    const ActorDefinition::Tool* tool =
        m_toolIndex >= 0 && m_toolIndex < static_cast<int>(tools.size()) ? &tools[static_cast<std::size_t>(m_toolIndex)] : nullptr;
    const bool counted = tool && !tool->countedUpgrade.empty();
    const int count = counted ? itemCount(tool->countedUpgrade, items) : 0;
    // The slot shows the tool in hand while it can be used; one with none left goes with its
    // count, so no "0" stands where it was.
    const bool held = tool && (tool->requiredUpgrade.empty() || itemCount(tool->requiredUpgrade, items) >= 1) &&
                      (!counted || count >= 1);
    if (counted && count != m_toolCount && m_toolCounter) {
        m_toolCount = count;
        m_toolCounter->setTextIfChanged(std::to_string(count));
    }
    const Level& level = *m_world->level;
    // Only below the surface is the mark news: the town, where nothing is ever built, would
    // cross out the ladders as they are handed over for the mine.
    const bool disabled = held && tool->isBuilding && (level.disableBuilding || level.isCave) && !level.atSurface;
    // A label is drawn over every node of the layout, so no mark can cover it: the count
    // shows only beside a slot that is shown and can be used here.
    showItem(m_toolSlot, held);
    showItem(m_toolCounter, held && counted && !disabled);
    showItem(m_toolDisabled, disabled);
}

void StatusUI::flashToolSlot() { m_toolFlashLeft = FlashTime; }

float StatusUI::coveredTop() const {
    float bottom = root().rect().y;
    const AbstractMenuItem* const covering[] = {m_weaponSlot, m_toolSlot, m_toolCounter};
    for (const AbstractMenuItem* item : covering) {
        const Sprite* node = item ? item->node() : nullptr;
        if (!node || !node->parent()) continue;
        // A node hidden from the start is not updated: its world place, and its hit area's,
        // are still those it had before the layout was centred on the screen. How far the
        // area reaches below the node holds; the node's place is taken from the layout now,
        // so the room is the same whether the slots show or not.
        const float below = item->getHitBounds().bottom() - node->worldPlacement().ty;
        const Affine2D& layout = node->parent()->worldPlacement();
        const SpriteNodeState& own = node->localState();
        bottom = std::max(bottom, layout.yx * own.x + layout.yy * own.y + layout.ty + below);
    }
    // Whole units: the slot's edge is drawn into the pixel row it ends in.
    return std::ceil(bottom - root().rect().y);
}

fpRect StatusUI::betweenTheBars() const {
    fpRect view = root().rect();
    if (!Screen::viewports().empty()) view = Screen::viewports().front().visibleArea;
    float left = view.x;
    float right = view.right();
    const auto drawn = [](const AbstractMenuItem* item) {
        const Sprite* node = item ? item->node() : nullptr;
        return node ? node->computeBounds() : fpRect();
    };
    for (int index : {Health, Water})
        if (const fpRect back = drawn(m_bars[std::size_t(index)].background); back.w > 0.0f)
            left = std::max(left, back.right());
    if (const fpRect back = drawn(m_bars[Light].background); back.w > 0.0f) right = std::min(right, back.x);
    return {left, view.y, std::max(right - left, 0.0f), view.h};
}

float StatusUI::toolFlash() const {
    return m_toolFlashLeft > 0.0f ? flashIntensity(FlashTime - m_toolFlashLeft) : 0.0f;
}

void StatusUI::update(const UpdateRecord& record) {
    if (!m_world->level) return;
    // Before the prompts are placed: a label in another language is another width.
    followLanguage();
    const float dt = record.stepLength;
    m_toolFlashLeft = std::max(m_toolFlashLeft - dt, 0.0f);
    if (Sprite* frame = visibleChildOf(m_toolSlot)) {
        const FloatColor tint = refusalTint(toolFlash());
        frame->setColor(tint.red, tint.green, tint.blue, tint.alpha);
    }
    updatePrompts(record);
    updateGear();
    AbstractMenu::update(record);
    if (m_lightPulseTime > 0.0f) {
        m_lightPulseTime -= dt;
        if (m_lightIcon && m_lightIcon->node()) {
            const float scale = 1.0f + 0.2f * std::sin(m_lightPulseTime / LightPulsePeriod * 4.0f);
            m_lightIcon->node()->setScale(scale, scale);
        }
        if (m_lightPulseTime <= 0.0f) m_lightPulseTime = 0.0f;
    }
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        Bar& b = m_bars[i];
        if (b.glowMode != GlowOff) updateGlow(b, dt, m_shown[i]);
        // The value pushed since the new level began stands at once: a miner healed by a
        // death's continue is shown healed, not filling up from before.
        if (m_reset) m_shown[i] = m_target[i];
        if (m_target[i] != m_shown[i] || m_reset) animateValue(m_shown[i], b, dt, m_target[i], m_maximum[i]);
    }
    m_reset = false;
}

void StatusUI::onWorldReset() {
    const ActorObject* player = m_world->player();
    if (m_world->level && m_world->level->atSurface && player && player->definition().autoRefillLight) {
        m_reset = true;
        const float lightTime = player->definition().lightTime;
        // A definition without lamp time gives no pulse rather than a division by zero.
        m_lightPulseTime = lightTime > 0.0f ? (1.0f - player->lightTime / lightTime) * 4.0f : 0.0f;
        return;
    }
    m_lightPulseTime = 0.0f;
    for (Bar& b : m_bars) {
        b.glowMode = GlowOff;
        b.glowTime = 0.0f;
        hideGlow(b);
    }
    if (m_lightIcon && m_lightIcon->node()) m_lightIcon->node()->setScale(1.0f, 1.0f);
    m_reset = true;
}

void StatusUI::refreshTexts() {
    // The prompts are made again in the current language where they stand; a lesson's words
    // come anew from its owner with its next ask.
    for (const CachedPrompt& prompt : m_promptCache) {
        prompt.indicator->setLabel(prompt.label.empty() ? std::string() : localLine(prompt.label));
        prompt.indicator->build();
    }
    m_lessonCache.clear();
    root().refreshTexts();
}

void StatusUI::drawGearIcon(QuadBatch& batch, AbstractMenuItem* slot, const std::vector<SpritePtr>& icons, int index,
                            const FloatColor& tint) {
    if (!slot || !slot->visible() || index < 0 || index >= static_cast<int>(icons.size())) return;
    Sprite* icon = icons[static_cast<std::size_t>(index)].get();
    if (!icon) return;
    const fpRect bounds = slot->getHitBounds();
    icon->setPosition(bounds.x, bounds.y);
    icon->setColor(tint.red, tint.green, tint.blue, tint.alpha);
    icon->update(0.0f, false);
    icon->draw(batch);
}

void StatusUI::drawBackground(QuadBatch& batch) {
    if (!promptsHidden)
        for (const PromptSlot& slot : m_prompts) slot.indicator->draw(batch);
    if (m_lesson.indicator && !lessonsHidden) m_lesson.indicator->draw(batch);
    drawGearIcon(batch, m_weaponSlot, m_weaponIcons, m_weaponIndex, Untinted);
    drawGearIcon(batch, m_toolSlot, m_toolIcons, m_toolIndex, refusalTint(toolFlash()));
}

} // namespace zor
