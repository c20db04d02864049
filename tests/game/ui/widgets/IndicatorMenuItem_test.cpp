// Prompt items in a layout: which node names carry a prompt, its side, placement and fade,
// and its label following the language.

#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/menu/MenuItemFactoryRegistry.h"
#include "Framework/system/SystemComponents.h"
#include "game/ui/GameStates.h"
#include "game/ui/widgets/Indicator.h"
#include "game/ui/widgets/IndicatorMenuItem.h"
#include "tests/Framework/menu/MenuFixtures.h"
#include "tests/support/common/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace zor {
namespace {

// Each child's bounds shape spans -20 to 20 across and -10 to 10 down, so every prompt node is 40
// by 20 around its own position. The six children differ only in the parameters after "indicator",
// split at "__", and each test looks one up by its full name.
const char* const PromptSet = R"(<SpriteSet><Sprite Name="box">
  <Shape Name="bounds" Type="3" Points="-20;-10 20;-10 20;10 -20;10"><Key/></Shape></Sprite>
  <Sprite Name="screen">
    <Child Name="indicator_run" Sprite="box" Position="0;-100"/>
    <Child Name="indicator_lone__jump" Sprite="box" Position="0;-60"/>
    <Child Name="indicator_dig__jump_xx_attack__ui_dig" Sprite="box" Position="40;30"/>
    <Child Name="indicator_east__jump__ui_dig__right" Sprite="box" Position="0;60"/>
    <Child Name="indicator_west__jump__ui_dig__left" Sprite="box" Position="0;90"/>
    <Child Name="indicator_odd__jump__ui_dig__up" Sprite="box" Position="0;120"/>
  </Sprite></SpriteSet>)";

class IndicatorMenuItemTest : public ::testing::Test {
protected:
    // Order matters: fonts and the buttons sprite set are read while the file system points at the
    // sample bundle. Only then is it moved to the temporary folder, where the language files are
    // written, the two language settings declared and the handler initialised. Jump and attack are
    // bound in the global input state, and the expected key caps in the tests show that the
    // layout's prompts read those bindings.
    IndicatorMenuItemTest() {
        // Fonts and button icons from the sample data, then a data folder of two languages.
        initFileSystem("BundlePC");
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        game = std::make_unique<SystemComponents>(nullptr, nullptr, nullptr, nullptr, fonts);
        game->spriteManagers->get("Sprites/buttons");
        initFileSystem(languages.path().string());
        languages.write("Language/en.csv", "ui_dig\tDig\n");
        // Only the Swedish file names a key cap. With English in use, Space has no line and shows
        // as its input name.
        languages.write("Language/sv.csv", "ui_dig\tGräv\nkeycap_Key.Space\tMellanslag\n");
        settings.declare("Language.Custom", "", std::string("en"), SettingPermanent, SettingPublic);
        settings.declare("Language.Fallback", "", std::string("en"), SettingTemporary, SettingInternal);
        localization.emplace();
        localization->init("Language");
        InputState::global().bind("jump", "Key.Space");
        InputState::global().bind("attack", "Key.J");
        registerGameFactories();
    }
    // The tree was built with a raw pointer to `game`, so it goes first and no item outlives the
    // components it draws with. Purging the texture cache lets the next test load its textures
    // afresh.
    ~IndicatorMenuItemTest() override {
        tree.reset();
        game.reset();
        Texture::purgeCache();
    }
    // Builds the tree on the first call only, after the constructor has set up fonts, languages
    // and bindings. Later calls reuse it, so a test that touches `tree` directly must call this
    // first.
    IndicatorMenuItem& item(const std::string& name) {
        if (!tree) tree = std::make_unique<test::WidgetTree>("screen", PromptSet, game.get());
        return tree->item<IndicatorMenuItem>(name);
    }

    test::TempFolder user;
    // Members are built in declaration order, so `user` exists before its path is read here. User
    // data then goes to a fresh folder for each test.
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    test::TempFolder languages;
    SettingsHandler settings;
    // Optional so that the handler is made in the constructor body, only once the file system and
    // both settings are ready.
    std::optional<LocalizationHandler> localization;
    std::unique_ptr<SystemComponents> game;
    std::unique_ptr<test::WidgetTree> tree;
};

// The cases expect no prompt for a name with no parameter or with one. The rest all take their
// label from the English "ui_dig" line, giving "Dig". A last "right" gives RowLeft, a last "left"
// gives RowRight, and "up" or no side gives Centred.
TEST_F(IndicatorMenuItemTest, NameParametersGiveThePromptAndItsSide) {
    EXPECT_NE(MenuItemFactoryRegistry::instance().find("indicator"), nullptr) << "registered by the game";
    struct Case {
        const char* name;
        bool prompt;
        int alignment;
    } cases[] = {
        {"indicator_run", false, 0},
        {"indicator_lone__jump", false, 0},
        {"indicator_dig__jump_xx_attack__ui_dig", true, Indicator::Centred},
        {"indicator_east__jump__ui_dig__right", true, Indicator::RowLeft},
        {"indicator_west__jump__ui_dig__left", true, Indicator::RowRight},
        {"indicator_odd__jump__ui_dig__up", true, Indicator::Centred},
    };
    for (const Case& c : cases) {
        IndicatorMenuItem& indicator = item(c.name);
        // Asserted so that a missing prompt stops the loop before it is dereferenced below.
        ASSERT_EQ(indicator.prompt() != nullptr, c.prompt) << c.name;
        if (!c.prompt) continue;
        EXPECT_EQ(indicator.prompt()->alignment(), c.alignment) << c.name;
        EXPECT_EQ(indicator.prompt()->label(), "Dig") << c.name;
    }
    // "jump_xx_attack" splits at "_xx_" into two buttons: the Space cap, the plus, the J cap.
    EXPECT_EQ(item("indicator_dig__jump_xx_attack__ui_dig").prompt()->elements().size(), 3u)
        << "two keys and the plus";
}

// One update copies the node's alpha to the prompt and puts the prompt at the centre of the item's
// hit bounds.
TEST_F(IndicatorMenuItemTest, CentredOnItsNodeFadingWithItAndStillWhileHidden) {
    IndicatorMenuItem& indicator = item("indicator_dig__jump_xx_attack__ui_dig");
    indicator.node()->setAlpha(0.25f);
    tree->update(0.02f);
    const fpRect bounds = indicator.getHitBounds();
    EXPECT_FLOAT_EQ(indicator.prompt()->x, bounds.x + bounds.w / 2.0f);
    EXPECT_FLOAT_EQ(indicator.prompt()->y, bounds.y + bounds.h / 2.0f);
    EXPECT_FLOAT_EQ(indicator.prompt()->alpha, 0.25f);

    indicator.setVisible(false, true);
    indicator.node()->setPosition(-100.0f, 0.0f);
    tree->update(0.02f);
    // `bounds` was copied before the move, so equality shows that the hidden prompt kept its old
    // place.
    EXPECT_FLOAT_EQ(indicator.prompt()->x, bounds.x + bounds.w / 2.0f) << "a hidden prompt is not updated";
}

TEST_F(IndicatorMenuItemTest, ALanguageChangeRelabelsAndLaysTheRowOutAgain) {
    IndicatorMenuItem& indicator = item("indicator_east__jump__ui_dig__right");
    // Kept so that the comparison below shows that a new mesh was built, not just new text in the
    // old one.
    const TextMeshPtr english = indicator.prompt()->labelMesh();
    ASSERT_NE(english, nullptr);
    ASSERT_TRUE(localization->setLanguage("sv"));
    tree->root->refreshTexts();
    ASSERT_NE(indicator.prompt()->labelMesh(), nullptr);
    EXPECT_EQ(indicator.prompt()->labelMesh()->text, "Gräv");
    EXPECT_NE(indicator.prompt()->labelMesh(), english);
    // The "east" prompt binds jump alone, so after the rebuild the row is still the single Space
    // cap.
    EXPECT_EQ(indicator.prompt()->elements().size(), 1u);
}

TEST_F(IndicatorMenuItemTest, KeyCapsNameTheirKeysInTheLanguageElseAsThePlatformDoes) {
    // Collects the text of each key cap, passing over sprite elements such as the plus.
    const auto capTexts = [](const Indicator& prompt) {
        std::vector<std::string> texts;
        for (const IndicatorElement& element : prompt.elements())
            if (element.keyCap) texts.push_back(element.keyCap->text);
        return texts;
    };
    IndicatorMenuItem& indicator = item("indicator_dig__jump_xx_attack__ui_dig");
    EXPECT_EQ(capTexts(*indicator.prompt()), (std::vector<std::string>{"Key.Space", "Key.J"}))
        << "no line and no platform name: the input's own";

    ASSERT_TRUE(localization->setLanguage("sv"));
    tree->root->refreshTexts();
    EXPECT_EQ(capTexts(*indicator.prompt()), (std::vector<std::string>{"Mellanslag", "Key.J"}));

    // A controls file may spell a key in any case; the line is the key's all the same.
    InputState input;
    input.bind("run", "key.SPACE");
    // A prompt built directly on a local input state with no label. The lowercase spelling still
    // finds the Swedish line for Key.Space.
    EXPECT_EQ(capTexts(Indicator(game.get(), "run", "", Indicator::Centred, input)),
              (std::vector<std::string>{"Mellanslag"}));
}

} // namespace
} // namespace zor
