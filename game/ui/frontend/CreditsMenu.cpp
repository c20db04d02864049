/*
 * Runs the credits screen. The constructor loads the credits into a CreditsLayout the size of the
 * credits label and, when the settings ask for statistics, ranks and awards the run and places its
 * stars. The methods share the timing state: update counts down the cover and the hold and moves
 * the statistics fade; handleInput waits for the fade and then starts the roll; renderMovingPart
 * advances the scroll by the frame time; update drops the rows that have left the top and fires
 * finishedEvent when the last one goes.
 */
#include "game/ui/frontend/CreditsMenu.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/primitive/PrimitiveBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/input/InputState.h"
#include "Framework/menu/ButtonMenuItem.h"
#include "Framework/menu/LabelMenuItem.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/menu/MenuSprites.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"
#include "game/simulation/GameSession.h"
#include "game/ui/frontend/EndStatistics.h"
#include "game/ui/widgets/MenuScreens.h"
#include "game/ui/frontend/TimePlayed.h"

namespace zor {
namespace {

// These lengths are used only with statistics. Without statistics all three stay 0, so the cover,
// the fade and the hold are over from the first update.
constexpr float CoverSeconds = 3.0f;
constexpr float StatsFadeSeconds = 1.0f;
constexpr float HoldSeconds = 3.0f;

// Index i of both arrays belongs to entry i of StatisticsRanks: time, money, orbs, deaths.
const char* const CountLabels[] = {"label_time_played", "label_gold_count", "label_orbs_count", "label_death_count"};
const char* const StarAnchors[] = {"label_time_star", "label_gold_star", "label_orbs_star", "label_death_star"};

// A count label that the layout lacks is skipped without a warning; only the star anchors warn.
void setCount(const SwitchMenuItem& root, const char* name, const std::string& text) {
    if (auto* label = findScreenItem<LabelMenuItem>(root, CreditsMenu::Layout, name)) label->setTextIfChanged(text);
}

} // namespace

CreditsMenu::CreditsMenu(ISpriteManager& spriteManager, SystemComponents& gameContext)
    : AbstractMenu(spriteManager, gameContext, Layout, 0), m_spriteManager(spriteManager) {
    if (auto* back = findScreenItem<ButtonMenuItem>(root(), Layout, "button_back")) {
        // The connection is kept in m_connections, which the destructor clears before it
        // disconnects finishedEvent.
        m_connections.push_back(
            back->pressed.connect(this, [](CreditsMenu* menu, ButtonPressEvent*) { menu->finishedEvent.fire(); }));
    }
    // Without its label (a damaged layout) the roll runs its time unseen.
    m_creditsLabel = findScreenItem<LabelMenuItem>(root(), Layout, "label_credits_main");
    if (m_creditsLabel) m_creditsRect = m_creditsLabel->getHitBounds();
    // Starting at minus the height puts row y 0 on the window's bottom edge. With a 300-unit rect,
    // the first row reaches the top after 300 / 20 = 15 s at normal speed.
    m_scroll = -m_creditsRect.h;
    loadCredits();

    m_statsLabel = root().findItem("label_stats");
    // The panel starts invisible; drawStatistics sets its alpha every frame from statsAlpha.
    if (m_statsLabel && m_statsLabel->node()) m_statsLabel->node()->setAlpha(0.0f);
    bool showStats = false;
    if (SettingsHandler::exists()) {
        SettingsHandler& settings = SettingsHandler::instance();
        showStats = settings.getBool("Menus.ShowStats");
        settings.takeString("Menus.ShowStats");
    }
    // With statistics, the roll waits (m_running false) for a key after the panel is in. Without
    // them it rolls at once.
    if (showStats) {
        buildStatistics();
        m_coverLength = CoverSeconds;
        m_statsFadeLength = StatsFadeSeconds;
        m_holdTimer = HoldSeconds;
    } else {
        m_running = true;
    }
    // Both timers start full: the cover alpha is 1, and statsFade equals its length, which
    // statsAlpha reads as 0.
    m_coverTimer = m_coverLength;
    m_statsFade = m_statsFadeLength;
    setState(SwitchMenuItem::Intro);
}

CreditsMenu::~CreditsMenu() {
    m_connections.clear();
    finishedEvent.disconnectAll();
}

// statsFade counts down while the panel fades in and back up while it fades out, so alpha is 1 -
// fade/length. With a 1 s length and 0.25 s left, alpha is 0.75. A zero length gives 0, and the
// clamp covers update stepping past either end.
float CreditsMenu::statsAlpha() const {
    const float alpha = m_statsFadeLength > 0.0f ? 1.0f - m_statsFade / m_statsFadeLength : 0.0f;
    return alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
}

void CreditsMenu::loadCredits() {
    std::string language, fallback;
    if (LocalizationHandler::exists()) {
        const LocalizationHandler& localization = LocalizationHandler::instance();
        language = localization.currentLanguage();
        fallback = localization.fallbackLanguage();
    }
    std::string file;
    const std::vector<std::string> lines = readCreditsLines(language, fallback, file);
    // The layout uses the file name only in its warnings; it is empty when nothing was read.
    m_layout = std::make_unique<CreditsLayout>(gameContext().fontSet.get(), m_creditsRect.w, m_creditsRect.h, file);
    for (const std::string& line : lines) m_layout->addFileLine(line);
    m_layout->placeCells();
}

void CreditsMenu::buildStatistics() {
    // Without the panel, no stars are made, no counters are raised and no scores are uploaded.
    if (!m_statsLabel) return warnMissingItem(root(), Layout, "label_stats");
    AbstractMenuItem& panel = *m_statsLabel;
    AbstractMenuItem* anchors[4];
    for (int i = 0; i < 4; ++i) {
        anchors[i] = findNamedChild(panel, StarAnchors[i]);
        if (!anchors[i]) warnMissingItem(root(), Layout, StarAnchors[i]);
    }
    const GameSession::ProfileSlot slot =
        gameContext().gameSession ? gameContext().gameSession->currentSlot() : GameSession::ProfileSlot();
    // awardStatistics raises counters and uploads scores, so every construction with statistics
    // awards the run again.
    const StatisticsRanks ranks = awardStatistics(slot);
    setCount(root(), CountLabels[0], formatTimePlayed(slot.timePlayed));
    setCount(root(), CountLabels[1], std::to_string(slot.totalExperience));
    setCount(root(), CountLabels[2], std::to_string(slot.totalOrbs));
    setCount(root(), CountLabels[3], std::to_string(slot.deaths));
    panel.setVisible(true, true);
    // A missing anchor or sprite leaves that star out, so m_starSprites can hold fewer than four.
    for (int i = 0; i < 4; ++i) {
        if (!anchors[i]) continue;
        SpritePtr star = createNamedSprite(m_spriteManager, starSpriteName(ranks[std::size_t(i)]));
        if (!star) continue;
        star->restart();
        const fpRect bounds = anchors[i]->getHitBounds();
        star->setPosition(bounds.x + bounds.w / 2.0f, bounds.y + bounds.h / 2.0f);
        star->update(0.0f, false);
        m_starSprites.push_back(std::move(star));
    }
}

bool CreditsMenu::handleInput(InputState& input) {
    if (!m_running) {
        // While the panel is still fading in, all input is swallowed. After that, the first key
        // starts the roll and is consumed.
        if (m_statsFade > 0.0f) return true;
        if (input.wasPressed(menu::InputAny)) {
            m_running = true;
            return true;
        }
    }
    fpVector2 pointer;
    // This is set on every call: with the pointer inside the credits rect, the roll moves
    // FastFactor times as fast.
    m_speedFactor = getPointerPosition(input, pointer) && m_creditsRect.contains(pointer) ? FastFactor : 1.0f;
    if (input.wasPressed(menu::InputSkip)) {
        finishedEvent.fire();
        return true;
    }
    return AbstractMenu::handleInput(input);
}

// The stages run in order: the cover counts down first. After it, the fade moves toward 0 (panel
// in) while waiting, and toward its length (panel out) once running. Then the hold counts down,
// and only after that are rows dropped.
void CreditsMenu::update(const UpdateRecord& record) {
    AbstractMenu::update(record);
    for (const SpritePtr& star : m_starSprites) star->update(record.stepLength, false);
    m_coverTimer -= record.stepLength;
    if (m_coverTimer > 0.0f) return;
    if (m_running && m_statsFade < m_statsFadeLength) m_statsFade += record.stepLength;
    if (!m_running && m_statsFade > 0.0f) m_statsFade -= record.stepLength;
    m_holdTimer -= record.stepLength;
    if (m_holdTimer > 0.0f) return;
    // The rect is read again while rolling, so a moved label moves the window; the layout's widths
    // stay as built.
    if (m_running && m_creditsLabel) m_creditsRect = m_creditsLabel->getHitBounds();
    std::deque<CreditsRow>& rows = m_layout->rows();
    const bool hadRows = !rows.empty();
    while (!rows.empty() && rows.front().y + rows.front().height - m_scroll < 0.0f) rows.pop_front();
    // This fires only on the step the last row goes. An empty roll never fires it here; only skip
    // or back end that screen.
    if (hadRows && rows.empty()) finishedEvent.fire();
}

void CreditsMenu::render() {
    renderStillPart();
    renderMovingPart();
}

void CreditsMenu::renderStillPart() { AbstractMenu::render(); }

void CreditsMenu::renderMovingPart() {
    const bool firstViewport = Screen::currentViewportIndex() == 0;
    // The scroll advances only while viewport 0 renders, so several viewports do not move it
    // several times in one frame.
    if (firstViewport && m_running) m_scroll += m_speedFactor * Screen::frameTime() * ScrollSpeed;
    if (Screen::currentViewportIndex() == viewport() && m_coverTimer <= 0.0f) drawRows();
    if (firstViewport) drawStatistics();
    // The cover is drawn last so that it darkens everything beneath it.
    if (m_coverTimer > 0.0f) drawCover();
}

void CreditsMenu::drawRows() {
    const iRect window = Screen::toWindowRect(m_creditsRect);
    glEnable(GL_SCISSOR_TEST);
    // The scissor clips the roll to the credits rect in window pixels; a negative size is raised
    // to 0.
    glScissor(window.x, window.y, std::max(window.w, 0), std::max(window.h, 0));
    QuadBatch& batch = *gameContext().quadBatch;
    batch.begin();
    // The roll moves by whole pixels: its text stays sharp, and a frame in which it has not
    // moved a pixel yet shows what the window holds already, so it is not drawn again.
    const float top = Screen::nearestPixelRow(m_creditsRect.y - m_scroll);
    const fpMatrix4 transform = fpMatrix4::translation(m_creditsRect.x, top, 0.0f);
    const PackedColor colour =
        m_creditsLabel && m_creditsLabel->node() ? m_creditsLabel->node()->packedColor() : PackedColor(~0u);
    for (const CreditsRow& row : m_layout->rows()) {
        // Rows lie in increasing y, so the first row below the window's bottom ends the loop.
        if (row.y - m_scroll > m_creditsRect.h) break;
        for (const TextMeshPtr& mesh : row.items) mesh->draw(batch, colour, transform);
    }
    batch.flush(0);
    glDisable(GL_SCISSOR_TEST);
}

void CreditsMenu::drawStatistics() {
    const float alpha = statsAlpha();
    if (m_statsLabel && m_statsLabel->node()) m_statsLabel->node()->setColor(1.0f, 1.0f, 1.0f, alpha);
    if (m_starSprites.empty()) return;
    QuadBatch& batch = *gameContext().quadBatch;
    batch.begin();
    for (const SpritePtr& star : m_starSprites) {
        star->setColor(1.0f, 1.0f, 1.0f, alpha);
        star->update(0.0f, false);
        star->draw(batch);
    }
    batch.flush(0);
}

void CreditsMenu::drawCover() {
    if (!gameContext().primitiveBatch) return;
    PrimitiveBatch& batch = *gameContext().primitiveBatch;
    batch.modelView = fpMatrix4::identity();
    batch.modelViewChanged = true;
    const float alpha = coverAlpha();
    batch.addFilledRect(Screen::currentViewport().visibleArea,
                        PackedColor::fromChannels(0, 0, 0, std::uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)));
    batch.flush();
}

} // namespace zor
