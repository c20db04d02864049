// Banners on the sample layouts: timed idle, the experience bar's crops and texts.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/menu/LabelMenuItem.h"
#include "game/ui/ingame/BannerUI.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "tests/game/ui/InterfaceFixture.h"
#include "tests/game/ui/LabelText.h"

namespace zor {
namespace {

constexpr float Step = 1.0f / 60.0f;

// Drives a banner with fixed one-frame steps and reads its parts by item name, so each test can
// check timing, crops and texts without drawing anything.
class BannerTest : public test::InterfaceFixture {
protected:
    // Seconds of steps until the banner starts its outro, or -1; `idleFrom` receives when
    // its idle state began.
    static float stepsUntilClosing(BannerUI& banner, float limit, float* idleFrom = nullptr) {
        UpdateRecord record;
        record.stepLength = Step;
        // The step count is limit / Step truncated: a limit of 5 s gives 300 steps. The time
        // reported for step i is i * Step, so step 30 reads as 0.5 s.
        for (int i = 1; i <= static_cast<int>(limit / Step); ++i) {
            // The state is read before the update so that the step ending the intro can be caught.
            // idleFrom is written when the root was not Idle before the update and is not Intro
            // after it. A banner going straight from Intro to Outro therefore gets the same
            // idleFrom and closing time.
            const bool wasIdle = banner.root().stateIndex() == SwitchMenuItem::Idle;
            banner.update(record);
            if (!wasIdle && banner.root().stateIndex() != SwitchMenuItem::Intro && idleFrom) {
                *idleFrom = static_cast<float>(i) * Step;
            }
            // Returns at the first step whose update leaves the root in Outro. A banner still not
            // closing at the limit gives -1, which the tests read as "shown until released".
            if (banner.root().stateIndex() == SwitchMenuItem::Outro) return static_cast<float>(i) * Step;
        }
        return -1.0f;
    }
    // This is the first visible child of the named item's node, the fill whose crop the tests
    // read. The item, its node and that child are expected to exist.
    static const Sprite& barOf(BannerUI& banner, const char* name) {
        return *banner.root().findItem(name)->node()->findVisibleChild();
    }
    // Gives an empty string when the name is not a LabelMenuItem or the label has no text mesh
    // yet.
    static std::string textOf(BannerUI& banner, const char* name) {
        const auto* label = banner.root().findItemOf<LabelMenuItem>(name);
        return label && label->textMesh() ? label->textMesh()->text : std::string();
    }
};

TEST_F(BannerTest, IdleTimeCountsAfterTheIntroAndTheOutroEndsIt) {
    TextBannerUI banner(*components, *ui, "found_secret_header", "found_secret", "banner_quest", 2.0f);
    EXPECT_EQ(textOf(banner, "label_header"), localLine("found_secret_header"));
    EXPECT_EQ(textOf(banner, "label_item"), localLine("found_secret"));
    float idleFrom = -1.0f;
    const float closing = stepsUntilClosing(banner, 5.0f, &idleFrom);
    // The idle state starts when the quest layout's intro ends, about 0.5 s in, within three
    // steps.
    EXPECT_NEAR(idleFrom, 0.5f, 3.0f * Step) << "the layout's intro";
    EXPECT_NEAR(closing - idleFrom, 2.0f, 1.5f * Step) << "two seconds of idle";
    // One more second takes the banner through its outro to the finished state.
    run(banner, 1.0f);
    EXPECT_TRUE(banner.isFinished());
}

TEST_F(BannerTest, NoDisplayTimeClosesInTheFirstIdleStep) {
    // Both a zero and a negative display time must close the banner at once.
    for (const float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        TextBannerUI banner(*components, *ui, "", "", "banner_upgrade", seconds);
        float idleFrom = -1.0f;
        const float closing = stepsUntilClosing(banner, 2.0f, &idleFrom);
        EXPECT_NEAR(closing, 0.5f, 3.0f * Step);
        // The small epsilon absorbs float error in i * Step, so closing one step after idle began
        // still passes.
        EXPECT_LE(closing - idleFrom, Step + 1e-6f) << "at most the step after the intro ended";
    }
}

// A banner up while the language changes shows its lines in the new language from its
// next update on, header and item alike. The secret banner's header is a line of its own
// in each language, never the text under it again.
TEST_F(BannerTest, TheTextsFollowALanguageChangeWhileShown) {
    TextBannerUI banner(*components, *ui, "found_secret_header", "found_secret", "banner_quest", 2.0f);
    run(banner, 0.1f);
    const std::string englishHeader = textOf(banner, "label_header");
    // The header must differ from the item before the change, so that the later inequality checks
    // cannot pass with both labels showing the same line.
    EXPECT_NE(englishHeader, textOf(banner, "label_item"));
    ASSERT_TRUE(localization->setLanguage("de"));
    // The texts are read only after further updates, because a banner picks up the new language on
    // its next update.
    run(banner, 0.1f);
    EXPECT_EQ(textOf(banner, "label_header"), localLine("found_secret_header"));
    EXPECT_EQ(textOf(banner, "label_item"), localLine("found_secret"));
    EXPECT_NE(textOf(banner, "label_header"), englishHeader);
    EXPECT_NE(textOf(banner, "label_header"), textOf(banner, "label_item"));
}

TEST_F(BannerTest, EmptyTextsKeepTheLayoutsOwn) {
    TextBannerUI banner(*components, *ui, "", "", "banner_shop_unlocked", 1.0f);
    // Empty ids leave the layout's own header text, which is empty for this layout.
    EXPECT_EQ(textOf(banner, "label_header"), "");
}

TEST_F(BannerTest, ProgressCropsTheOwnedAndGainedParts) {
    ExpBannerUI banner(*components, *ui);
    // The second fraction is where the gained part ends, not its width: owned 0.25 and 0.5 give a
    // green crop starting at 0.25 with width 0.5 - 0.25 = 0.25. The last argument reappears below
    // as the glow label's alpha.
    banner.setProgress(0.25f, 0.5f, 120, 900, 3, 1500, 1.0f, 0.5f);
    const fpRect owned = barOf(banner, "label_expbar").crop();
    const fpRect gained = barOf(banner, "label_expbar_green").crop();
    EXPECT_FLOAT_EQ(owned.x, 0.0f);
    EXPECT_FLOAT_EQ(owned.w, 0.25f);
    EXPECT_FLOAT_EQ(gained.x, 0.25f);
    EXPECT_FLOAT_EQ(gained.w, 0.25f);
    EXPECT_EQ(textOf(banner, "label_expbar_collected"), "Sold $120");
    EXPECT_EQ(textOf(banner, "label_expbar_totalexp_glow"), "$900 earned");
    EXPECT_FLOAT_EQ(banner.root().findItem("label_expbar_totalexp_glow")->node()->localState().a, 0.5f);
    EXPECT_EQ(textOf(banner, "label_expbar_currentlevel"), localLine("exp_bar_level") + "3");
    // The next level is the current one plus one, so level 3 reads "Level 4".
    EXPECT_EQ(textOf(banner, "label_expbar_nextlevel"), "Level 4 at $1500");
    // An experience banner has no timer of its own, so five seconds of steps never reach the
    // outro.
    EXPECT_EQ(stepsUntilClosing(banner, 5.0f), -1.0f) << "shown until released";
}

TEST_F(BannerTest, MaxLevelWaitsForTheIntroThenFillsTheBar) {
    ExpBannerUI banner(*components, *ui);
    banner.setProgress(0.25f, 0.5f, 120, 900, 3, 1500, 0.0f, 0.0f);
    // A call made during the intro changes nothing: the bar keeps the 0.25 crop and the earlier
    // $120 figure.
    banner.setMaxLevel(200, 1000, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(barOf(banner, "label_expbar").crop().w, 0.25f) << "nothing during the intro";
    EXPECT_EQ(textOf(banner, "label_expbar_collected"), "Sold $120");
    run(banner, 0.6f);
    // Once 0.6 s has passed the intro is over, and the same call fills the owned bar, hides the
    // green fill and shows MAX with the new $200 figure.
    banner.setMaxLevel(200, 1000, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(barOf(banner, "label_expbar").crop().w, 1.0f);
    EXPECT_FALSE(barOf(banner, "label_expbar_green").enabled());
    EXPECT_EQ(textOf(banner, "label_expbar_currentlevel"), localLine("exp_bar_level") + "MAX");
    EXPECT_EQ(textOf(banner, "label_expbar_collected"), "Sold $200");
}

// Each figure beside the level bar says what it is, whole, in every language, up to five
// digits: it once read "$48 ... $148" and nothing more.
TEST_F(BannerTest, EachFigureOfTheLevelPanelSaysWhatItIs) {
    const struct {
        const char* label;
        const char* lineId;
        std::vector<std::string> figures;
    } labels[] = {
        {"label_expbar_collected", "exp_bar_sold", {"$12345"}},
        {"label_expbar_totalexp", "exp_bar_earned", {"$99999"}},
        {"label_expbar_nextlevel", "exp_bar_next_level", {"10", "$99999"}},
    };
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization->setLanguage(language));
        ExpBannerUI banner(*components, *ui);
        // Five-digit figures are the widest the panel is checked for. The next level 9 + 1 appears
        // as "10".
        banner.setProgress(0.25f, 0.5f, 12345, 99999, 9, 99999, 1.0f, 1.0f);
        for (const auto& entry : labels) {
            SCOPED_TRACE(entry.label);
            const auto* label = banner.root().findItemOf<LabelMenuItem>(entry.label);
            ASSERT_NE(label, nullptr);
            LocalizedFormat expected(entry.lineId);
            // The figures are fed to the format in the order listed, so the expected text follows
            // the line's own argument order.
            for (const std::string& figure : entry.figures) expected % figure;
            const std::string text = textOf(banner, entry.label);
            EXPECT_EQ(text, expected.str());
            std::string words = text;
            for (const std::string& figure : entry.figures)
                if (const std::size_t at = words.find(figure); at != std::string::npos) words.erase(at, figure.size());
            const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), letter))
                << "\"" << text << "\" names no figure";
            EXPECT_TRUE(test::showsWhole(*label)) << text;
        }
    }
}

TEST_F(BannerTest, GameOverStaysUntilItsTimeIsTaken) {
    GameOverBannerUI banner(*components, *ui, "ui_game_over");
    // Without a display time being set, the game-over banner never starts its outro on its own.
    EXPECT_EQ(stepsUntilClosing(banner, 3.0f), -1.0f);
    banner.displayTime = 0.0f;
    // Three seconds in, the banner is already idle, so a zero display time closes it on the very
    // next step.
    EXPECT_NEAR(stepsUntilClosing(banner, 1.0f), Step, 1e-6f);
}

} // namespace
} // namespace zor
