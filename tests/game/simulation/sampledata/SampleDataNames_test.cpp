// The names the game's rules spell out themselves, against the sample data: each must be
// registered, or the rule that uses it finds nothing when it fires. And every way between
// levels, exits and links alike, must end in a level that builds, at an entry it has. The
// front end's names too: its sprite sets and sprites, the lines and fonts its layouts name
// (in every language), its cues and music. And every name a level's script nodes give.

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/CharacterDefinition.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/EffectDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/InventoryItemDefinition.h"
#include "game/definitions/ProjectileDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/definitions/ShopDefinition.h"
#include "game/definitions/UpgradeDefinition.h"
#include "game/simulation/digging/CutRefusal.h"
#include "game/simulation/rules/PlayerUpgrades.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/PlayerProgress.h"
#include "game/world/level/LevelBuilder.h"
#include "game/world/level/PatchLibraryTables.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LanguageTable.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/sprite/SpriteDefinition.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/sprite/SpriteSet.h"
#include "Framework/menu/MenuNames.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"

#include "tests/support/game/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace zor {
namespace {

class SampleDataNames : public ::testing::Test {
protected:
    // A sample game loads the definitions, settings and patch library.
    void SetUp() override {
        test::HarnessOptions options(1, "shalebury");
        options.sampleData = true;
        harness = std::make_unique<test::GameHarness>(options);
    }

    // Null when the level does not build.
    static std::shared_ptr<Level> build(const std::string& name) {
        try {
            std::shared_ptr<PersistentLevelInfo> info;
            Randomizer seeds(1, 2);
            return LevelBuilder().buildLevel(name, info, seeds);
        } catch (const std::exception&) {
            return nullptr;
        }
    }

    // The ids some language lacks, each behind the language's name.
    template <class Ids>
    static std::vector<std::string> missingInSomeLanguage(const Ids& ids) {
        LocalizationHandler localization;
        localization.init("Language");
        std::vector<std::string> missing;
        for (const char* language : {"en", "de"}) {
            if (!localization.setLanguage(language)) missing.push_back(std::string(language) + " (the table)");
            for (const std::string& id : ids)
                if (!localization.findLine(id)) missing.push_back(std::string(language) + " " + id);
        }
        return missing;
    }

    std::unique_ptr<test::GameHarness> harness;
};

TEST_F(SampleDataNames, EveryNameTheRulesSpellOutIsRegistered) {
    enum Kind { Actor, Resource, Effect, Conversation, Line };
    struct Name {
        Kind kind;
        const char* name;
    };
    const Name names[] = {
        // The player, and the buildings its tools place.
        {Actor, "player"}, {Actor, "lamp"}, {Actor, "ladder"}, {Actor, "jump_plate"}, {Actor, "teleporter"},
        // The dead player's bag, the orbs of a burst, the refills of a spawner's kind, and
        // the gems and eggs a level slice asks for.
        {Resource, "loot_bag"}, {Resource, "orb"}, {Resource, "refill_health"}, {Resource, "refill_water"},
        {Resource, "refill_light"}, {Resource, "gem+0"}, {Resource, "egg_small"}, {Resource, "egg_large"},
        // Landing, double jump, pools, light hits, crushed resources and bouncers.
        {Effect, "land_puff"}, {Effect, "double_jump"}, {Effect, "water_splash"}, {Effect, "acid_splash"},
        {Effect, "hit_light"}, {Effect, "resource_destroyed"}, {Effect, "spore_fx"},
        // The talks of a wake in the town.
        {Conversation, "death_first"}, {Conversation, "death_first_with_ladder"}, {Conversation, "death_fallback"},
        {Conversation, "death_fall"},
        // Messages over the player, pickup texts, banners and the saved notice.
        {Line, "need_water"}, {Line, "buildings_max"}, {Line, "buildings_out_of_stock"}, {Line, "lamps_too_close"},
        {Line, "light_time_depleted"}, {Line, "inventory_full"}, {Line, "resource_pickup"},
        {Line, "banner_upgrade_unlocked"}, {Line, "banner_upgrade_granted"}, {Line, "banner_shop_unlocked"},
        {Line, "found_secret_header"}, {Line, "found_secret"}, {Line, "ui_saved_game"}};

    LocalizationHandler localization;
    localization.init("Language");
    ASSERT_EQ(localization.currentLanguage(), "en");
    std::vector<std::string> missing;
    for (const Name& name : names) {
        bool found = false;
        switch (name.kind) {
        case Actor: found = findActorDefinitionPtr(name.name) != nullptr; break;
        case Resource: found = findResourceDefinitionPtr(name.name) != nullptr; break;
        case Effect: found = effectRegistry().find(name.name) != nullptr; break;
        case Conversation: found = hasConversation(name.name); break;
        case Line: found = localization.findLine(name.name) != nullptr; break;
        }
        if (!found) missing.emplace_back(name.name);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// What a definition makes when it dies, bursts or is placed: a name no definition has
// spawns nothing and logs a warning each time the game meets it (a crawler's spores once
// asked for an actor "mire_egg", which is a resource).
TEST_F(SampleDataNames, EveryDefinitionADefinitionSpawnsIsRegistered) {
    std::vector<std::string> missing;
    const auto need = [&](bool found, const std::string& what, const std::string& name) {
        if (!name.empty() && !found) missing.push_back(what + " '" + name + "'");
    };
    for (const auto& projectile : projectileRegistry().definitions())
        need(findActorDefinitionPtr(projectile->detonationSpawn) != nullptr,
             projectile->name + " detonates into the actor", projectile->detonationSpawn);
    for (const auto& resource : resourceRegistry().definitions()) {
        need(findActorDefinitionPtr(resource->spawnActor) != nullptr, resource->name + " spawns the actor",
             resource->spawnActor);
        need(projectileRegistry().contains(resource->spawnProjectile), resource->name + " spawns the projectile",
             resource->spawnProjectile);
    }
    for (const auto& actor : actorRegistry().definitions())
        need(projectileRegistry().contains(actor->projectileOnDeath), actor->name + " dies into the projectile",
             actor->projectileOnDeath);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Texts the definitions name, shown by the screens: a missing one reads "!LINE MISSING!".
TEST_F(SampleDataNames, EveryTextTheDefinitionsNameIsInEveryLanguage) {
    std::set<std::string> ids;
    const auto addDialog = [&](const DialogDefinition& dialog) {
        for (const DialogEntry& entry : dialog.entries) ids.insert(entry.text);
    };
    for (const auto& conversation : conversationRegistry().definitions()) {
        for (const auto& entry : conversation->sequence) {
            if (const auto* random = dynamic_cast<const RandomSequenceEntry*>(entry.get()))
                for (const auto& dialog : random->dialogs()) addDialog(*dialog);
            else if (const auto* fixed = dynamic_cast<const DialogSequenceEntry*>(entry.get()))
                addDialog(*fixed->dialog(harness->world().random()));
        }
    }
    for (const auto& character : characterRegistry().definitions()) ids.insert(character->localizedName);
    for (const auto& upgrade : upgradeRegistry().definitions()) {
        ids.insert(upgrade->bannerHeaderId);
        for (const UpgradeDefinition::Tier& tier : upgrade->tiers) {
            ids.insert(tier.title);
            ids.insert(tier.description);
        }
    }
    for (const auto& quest : questRegistry().definitions()) ids.insert(quest->descriptionStringId);
    for (const auto& item : inventoryItemRegistry().definitions()) ids.insert(item->nameStringId);
    for (const auto& table : experienceRegistry().definitions())
        for (const ExperienceLevel& level : table->levels) ids.insert(level.name);
    ids.erase("");
    ASSERT_GT(ids.size(), 50u);

    EXPECT_EQ(missingInSomeLanguage(ids), std::vector<std::string>{});
}

// Every name and description a player reads of the upgrades, the shops' rows, the banners
// and the quests, in every language: each tier of what a shop sells (a templated upgrade's
// tiers of its own included, which once lost their title: "!LINE MISSING!"), each upgrade a
// level announces and each one granted with a banner, the healing row and the shop titles,
// and the quest lines.
TEST_F(SampleDataNames, EveryNameAPlayerReadsOfUpgradesShopsBannersAndQuestsIsAText) {
    std::vector<std::pair<std::string, std::string>> named;  // where it shows, the line id
    const auto need = [&](const std::string& where, const std::string& id) { named.emplace_back(where, id); };
    for (const auto& shop : shopRegistry().definitions()) {
        const std::string where = shop->character + "'s shop";
        need(where + " title", "ui_shoptitle_" + shop->character);
        if (shop->restockHealth) {
            need(where + " healing", "restore_health");
            need(where + " healing description", "restore_health_desc");
        }
        for (const auto& group : shop->upgradeGroups)
            for (const std::string& name : group) {
                const auto upgrade = findUpgradeDefinitionOrNull(name);
                ASSERT_TRUE(upgrade) << name;
                for (std::size_t tier = 0; tier < upgrade->tiers.size(); ++tier) {
                    const std::string row = where + " " + name + " tier " + std::to_string(tier + 1);
                    need(row, upgrade->tiers[tier].title);
                    need(row + " description", upgrade->tiers[tier].description);
                }
            }
    }
    std::int32_t levels = 0;
    for (const auto& table : experienceRegistry().definitions()) {
        levels = std::max(levels, std::int32_t(table->levels.size()));
        for (const ExperienceLevel& level : table->levels)
            if (!level.upgradeName.empty()) need("level " + std::to_string(level.index) + " unlock", level.name);
    }
    ASSERT_GT(levels, 4);
    for (const auto& upgrade : upgradeRegistry().definitions()) {
        if (upgrade->levelRequired >= 1 && upgrade->levelRequired < levels)
            need("level " + std::to_string(upgrade->levelRequired) + " announces " + upgrade->name,
                 upgrade->tier(1).title);
        if (!upgrade->bannerHeaderId.empty()) {
            need(upgrade->name + " banner", upgrade->bannerHeaderId);
            need(upgrade->name + " banner item", upgrade->tier(1).title);
        }
    }
    for (const auto& quest : questRegistry().definitions()) need(quest->name, quest->descriptionStringId);
    ASSERT_GT(named.size(), 100u);

    LocalizationHandler localization;
    localization.init("Language");
    std::vector<std::string> missing;
    for (const char* language : {"en", "de"}) {
        ASSERT_TRUE(localization.setLanguage(language));
        for (const auto& [where, id] : named) {
            const std::string* text = id.empty() ? nullptr : localization.findLine(id);
            if (!text || text->empty()) missing.push_back(std::string(language) + " " + where + ": '" + id + "'");
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// What a shop's upgrade does, measured on the miner, against the words of its title and
// description: an upgrade that lengthens the lamp's burning must not promise a brighter one
// ("Brighter lamp: your lamp will burn a minute longer"). And each tier's description is
// the upgrade's own: its line id extends the tier's title id.
TEST_F(SampleDataNames, EveryShopUpgradeSaysWhatItDoes) {
    struct Effect {
        const char* what;
        float (*measure)(const ActorDefinition&, const PlayerProgress&);
        std::array<const char*, 2> said;       // a word the text holds, en and de
        std::array<const char*, 2> notSaid;    // a word it must not hold; empty for none
    };
    const Effect effects[] = {
        {"lamp burning time", [](const ActorDefinition& d, const PlayerProgress&) { return d.lightTime; },
         {"longer", "länger"}, {"bright", "hell"}},
        {"lamp refilling", [](const ActorDefinition& d, const PlayerProgress&) { return d.lightRefillMultiplier; },
         {"fast", "schnell"}, {"bright", "hell"}},
        {"hits taken", [](const ActorDefinition& d, const PlayerProgress&) { return d.hitPoints; },
         {"hit", "treffer"}, {"", ""}},
        {"harm of a hit", [](const ActorDefinition& d, const PlayerProgress&) { return d.damageReduction; },
         {"hit", "treffer"}, {"", ""}},
        {"water carried", [](const ActorDefinition& d, const PlayerProgress&) { return d.waterCapacity; },
         {"water", "wasser"}, {"", ""}},
        {"pouch slots", [](const ActorDefinition&, const PlayerProgress& p) { return float(p.inventory.capacity); },
         {"slot", "fach"}, {"", ""}},
    };
    const auto lower = [](std::string text) {
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    ActorObject& player = *harness->world().player();
    // The measures with the upgrade owned once, and without.
    const auto measured = [&](const std::string& upgrade) {
        PlayerProgress progress;
        if (!upgrade.empty()) progress.items.counts[upgrade] = 1;
        applyPlayerUpgrades(progress.items, player, false);
        pouchCapacity(progress);
        std::vector<float> values;
        for (const Effect& effect : effects) values.push_back(effect.measure(player.definition(), progress));
        return values;
    };
    const std::vector<float> base = measured("");

    LocalizationHandler localization;
    localization.init("Language");
    std::set<std::string> sold;
    for (const auto& shop : shopRegistry().definitions())
        for (const auto& group : shop->upgradeGroups) sold.insert(group.begin(), group.end());
    int checked = 0;
    for (const std::string& name : sold) {
        SCOPED_TRACE(name);
        const auto upgrade = findUpgradeDefinitionOrNull(name);
        ASSERT_TRUE(upgrade);
        for (const UpgradeDefinition::Tier& tier : upgrade->tiers)
            EXPECT_EQ(tier.description.rfind(tier.title, 0), 0u) << tier.description << " describes " << tier.title;
        const std::vector<float> owned = measured(name);
        for (std::size_t i = 0; i < std::size(effects); ++i) {
            if (owned[i] == base[i]) continue;
            const Effect& effect = effects[i];
            for (int language = 0; language < 2; ++language) {
                ASSERT_TRUE(localization.setLanguage(language == 0 ? "en" : "de"));
                for (const UpgradeDefinition::Tier& tier : upgrade->tiers) {
                    const std::string text =
                        lower(localization.getLine(tier.title) + " " + localization.getLine(tier.description));
                    const std::string notSaid = effect.notSaid[language];
                    EXPECT_NE(text.find(effect.said[language]), std::string::npos) << effect.what << ": " << text;
                    EXPECT_TRUE(notSaid.empty() || text.find(notSaid) == std::string::npos)
                        << effect.what << ": " << text;
                }
            }
            ++checked;
        }
    }
    applyPlayerUpgrades(harness->world().progress.items, player, false);
    EXPECT_GE(checked, 5) << "upgrades whose effect the table measures";
}

// Lines the screens choose by what is true: the shopkeepers' refusals, the price of a
// purchase by its currencies, what a death costs, in the question before a give-up and
// in the game-over box after a death, and what leaving for the main menu loses. A missing one reads "!LINE MISSING!" in one case only.
TEST_F(SampleDataNames, EveryLineTheScreensChooseByTheCaseIsInEveryLanguage) {
    std::vector<std::string> ids = {"ui_confirm_buy_upgrade", "ui_confirm_take_upgrade", "ui_money", "ui_price_orbs",
                                    "ui_price_one_orb", "ui_price_cash_and_orbs", "ui_confirm_main_menu",
                                    "ui_confirm_main_menu_below"};
    for (const auto& shop : shopRegistry().definitions())
        for (const char* refusal : {"buy_failed_full_", "buy_failed_healthy_", "buy_failed_locked_",
                                    "buy_failed_too_expensive_"})
            ids.push_back(refusal + shop->character);
    for (const char* cost : {"ui_confirm_self_destruct", "ui_game_over_info"})
        for (const char* variant : {"", "_coin", "_haul", "_nothing"}) ids.push_back(std::string(cost) + variant);

    EXPECT_EQ(missingInSomeLanguage(ids), std::vector<std::string>{});
}

// No shop offers an upgrade for nothing: a row priced 0 told a player nothing of what it
// was, and what the levels give for nothing is the miner's as it is announced.
TEST_F(SampleDataNames, NoShopOffersAnUpgradeForNothing) {
    for (const auto& shop : shopRegistry().definitions())
        for (const auto& group : shop->upgradeGroups)
            for (const std::string& name : group) {
                const auto upgrade = findUpgradeDefinitionOrNull(name);
                ASSERT_TRUE(upgrade) << name;
                for (const UpgradeDefinition::Tier& tier : upgrade->tiers)
                    EXPECT_TRUE(tier.goldCost > 0 || tier.orbCost > 0) << shop->character << ": " << name;
            }
}

// The talk box names the shopkeeper before the description of the selected goods, so each
// description is the shopkeeper speaking: none is empty, none names its own shopkeeper
// ("Brannoc: Brannoc puts an edge on your pick"), in any language.
TEST_F(SampleDataNames, EveryShopDescriptionIsItsShopkeeperSpeaking) {
    LocalizationHandler localization;
    localization.init("Language");
    int descriptions = 0;
    for (const auto& shop : shopRegistry().definitions()) {
        SCOPED_TRACE(shop->character);
        std::vector<std::string> ids;
        if (shop->restockHealth) ids.push_back("restore_health_desc");
        for (const auto& group : shop->upgradeGroups)
            for (const std::string& name : group) {
                const auto upgrade = findUpgradeDefinitionOrNull(name);
                ASSERT_TRUE(upgrade) << name;
                for (const UpgradeDefinition::Tier& tier : upgrade->tiers) ids.push_back(tier.description);
            }
        const auto character = characterRegistry().find(shop->character);
        ASSERT_TRUE(character);
        for (const char* language : {"en", "de"}) {
            SCOPED_TRACE(language);
            ASSERT_TRUE(localization.setLanguage(language));
            const std::string& shopkeeper = localization.getLine(character->localizedName);
            ASSERT_FALSE(shopkeeper.empty());
            for (const std::string& id : ids) {
                const std::string* text = localization.findLine(id);
                ASSERT_TRUE(text && !text->empty()) << "no description: '" << id << "'";
                EXPECT_EQ(text->find(shopkeeper), std::string::npos) << id << ": " << *text;
                ++descriptions;
            }
        }
    }
    EXPECT_GT(descriptions, 40);
}

// The town where play starts and a death wakes, and where teleporters lead; the deep vault
// a demo starts in.
TEST_F(SampleDataNames, EveryLevelTheRulesNameBuildsWithAStart) {
    const std::string respawn = SettingsHandler::instance().getString("Profile.RespawnLevel");
    EXPECT_EQ(respawn, "shalebury");
    for (const std::string& name : {respawn, std::string("deepvault")}) {
        const std::shared_ptr<Level> level = build(name);
        ASSERT_NE(level, nullptr) << name;
        EXPECT_EQ(level->markers.count("[start]"), 1u) << name;
    }
    const std::shared_ptr<Level> town = build("shalebury");
    EXPECT_TRUE(town->atSurface);
    EXPECT_EQ(town->markers.count("[teleporter]"), 1u);
}

TEST_F(SampleDataNames, EveryExitAndLinkLeadsToALevelThatBuildsAtAnEntryItHas) {
    std::map<std::string, std::shared_ptr<Level>> levels;
    for (const auto& entry : std::filesystem::directory_iterator("BundlePC/Levels")) {
        const std::string name = entry.path().stem().string();
        levels[name] = build(name);
        EXPECT_NE(levels[name], nullptr) << name;
    }
    const auto builds = [&](const std::string& name) {
        const auto found = levels.find(name);
        return found != levels.end() && found->second != nullptr;
    };

    std::set<std::string> reached;
    for (const auto& [name, level] : levels) {
        if (!level) continue;
        for (const auto& [exitName, exits] : level->exits) {
            for (const PatchExit& exit : exits) {
                SCOPED_TRACE(name + " " + exitName);
                ASSERT_TRUE(builds(exit.targetLevel)) << exit.targetLevel;
                EXPECT_EQ(levels.at(exit.targetLevel)->markers.count(exit.targetEntry), 1u) << exit.targetEntry;
                reached.insert(exit.targetLevel);
            }
        }
    }
    EXPECT_EQ(reached, (std::set<std::string>{"shalebury", "mine1", "cinder_hollow", "sentinel_vault"}));

    const LevelLinkTable& links = patchLibrary()->levelLinks;
    EXPECT_FALSE(links.empty());
    for (const LevelLink& level : links) {
        EXPECT_TRUE(builds(level.name)) << level.name;
        for (const LevelLinkEntry& link : level.links) {
            EXPECT_TRUE(builds(link.targetName)) << level.name << " -> " << link.targetName;
            EXPECT_NE(link.target, nullptr) << level.name << " -> " << link.targetName;
        }
    }
}

// The names the script nodes of every sample level give, each where its node looks it up:
// a banner's layout in the interface's sprite set, lines in the table of every language,
// cues, music, talks, shops, quests, upgrades, what a spawn makes, and the level and entry a
// portal leads to. A missing one leaves its node warning and doing nothing.
TEST_F(SampleDataNames, EveryNameALevelScriptGivesIsInTheGameData) {
    enum Kind { Layout, Line, Cue, Track, Talk, Shop, Quest, Upgrade, Spawnable, LevelName, Entry, Setting };
    struct Named {
        const char* node;
        const char* property;
        Kind kind;
    };
    const Named named[] = {
        {"ShowBanner", "Banner", Layout},   {"ShowBanner", "Header", Line},     {"ShowBanner", "Text", Line},
        {"OnActivate", "Prompt", Line},     {"OnSpeak", "Prompt", Line},
        {"ShowIndicator", "Text", Line},    {"WorldText", "StringId", Line},    {"Sound", "Sound", Cue},
        {"Music", "Music", Track},          {"Conversation", "Conversation", Talk},
        {"Shop", "Shop Definition", Shop},  {"QuestSet", "Quest", Quest},       {"QuestNext", "MinQuest", Quest},
        {"QuestNext", "MaxQuest", Quest},   {"GiveUpgrade", "Upgrade", Upgrade}, {"SetUpgrade", "Upgrade", Upgrade},
        {"HasUpgrade", "Upgrade", Upgrade}, {"Spawn", "Type", Spawnable},      {"Portal", "Level", LevelName},
        {"Portal", "Target PlayerStart", Entry},
        {"SettingEquals", "Setting", Setting},  {"SettingIncrease", "Setting", Setting},
        {"SettingSet", "Setting", Setting}};

    std::ifstream list("BundlePC/Audio/sounds.xml");
    std::stringstream sounds;
    sounds << list.rdbuf();
    SpriteManager interfaceSprites("Sprites/ui");
    LocalizationHandler localization;
    localization.init("Language");
    const auto inEveryLanguage = [&](const std::string& line) {
        bool found = true;
        for (const char* language : {"en", "de"})
            found = found && localization.setLanguage(language) && localization.findLine(line) != nullptr;
        return found;
    };

    std::size_t checked = 0;
    std::vector<std::string> missing;
    for (const auto& file : std::filesystem::directory_iterator("BundlePC/Levels")) {
        const std::string levelName = file.path().stem().string();
        const std::shared_ptr<Level> level = build(levelName);
        ASSERT_NE(level, nullptr) << levelName;
        for (const PatchGraphNode& node : level->graphNodes) {
            std::string portalLevel;
            for (const Named& entry : named) {
                if (node.typeName != entry.node) continue;
                const auto property = node.properties.find(entry.property);
                if (property == node.properties.end() || !std::holds_alternative<std::string>(property->second)) continue;
                const std::string& name = std::get<std::string>(property->second);
                if (name.empty()) continue;
                bool found = false;
                switch (entry.kind) {
                case Layout: found = interfaceSprites.createSprite(name) != nullptr; break;
                case Line: found = inEveryLanguage(name); break;
                case Cue: found = sounds.str().find("<Name>" + name + "</Name>") != std::string::npos; break;
                case Track: found = fileExists("Audio/Music/" + name + ".ogg", FileLocation::GameData); break;
                case Talk: found = hasConversation(name); break;
                case Shop: found = findShopDefinition(name) != nullptr; break;
                case Quest: found = questIndexByName(name) >= 0; break;
                case Upgrade: found = upgradeRegistry().find(name) != nullptr; break;
                case Spawnable: found = findActorDefinitionPtr(name) || findResourceDefinitionPtr(name); break;
                case LevelName:
                    portalLevel = name;
                    found = build(name) != nullptr;
                    break;
                case Setting: found = SettingsHandler::instance().settings().count(name) == 1; break;
                case Entry: {
                    const std::shared_ptr<Level> target = portalLevel.empty() ? nullptr : build(portalLevel);
                    found = target && target->markers.count(name) == 1;
                    break;
                }
                }
                ++checked;
                if (!found) missing.push_back(levelName + " " + node.name + " " + entry.property + " '" + name + "'");
            }
        }
    }
    EXPECT_GE(checked, 10u) << "the sample levels' scripts give names";
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Whatever "activate" reaches in the sample levels says over its key what a press does, in
// every language: each exit taken by a press (the automatic ones take none), each script
// area a press acts in, each townsperson and teleporter the levels place.
TEST_F(SampleDataNames, EveryThingAPressOfActivateReachesNamesWhatItDoes) {
    std::map<std::string, std::string> prompts;  // what, its line
    for (const auto& file : std::filesystem::directory_iterator("BundlePC/Levels")) {
        const std::string levelName = file.path().stem().string();
        const std::shared_ptr<Level> level = build(levelName);
        ASSERT_NE(level, nullptr) << levelName;
        for (const auto& [name, exits] : level->exits)
            for (const PatchExit& exit : exits)
                if (!exit.automatic) prompts[levelName + "'s exit " + name] = exit.prompt;
        for (const PatchGraphNode& node : level->graphNodes) {
            if (node.typeName != "OnActivate" && node.typeName != "OnSpeak") continue;
            const auto prompt = node.properties.find("Prompt");
            const bool given = prompt != node.properties.end() && std::holds_alternative<std::string>(prompt->second);
            prompts[levelName + "'s script area " + node.name] = given ? std::get<std::string>(prompt->second) : "";
        }
        for (const PatchEntity& placed : level->actorPlacements) {
            const std::shared_ptr<ActorDefinition> actor = findActorDefinitionPtr(placed.definitionName);
            if (!actor) continue;
            if ((actor->collisionGroup & CollisionGroup::Npcs) != 0 || actor->specialType == SpecialType::Teleporter)
                prompts[levelName + "'s " + placed.definitionName] = actor->activatePrompt;
        }
    }
    // The teleporter the player sets himself.
    prompts["the player's teleporter"] = findActorDefinition("teleporter").activatePrompt;
    for (const char* expected : {"shalebury's exit mine_entrance", "shalebury's wenna", "shalebury's town_teleporter",
                                 "mine1's exit to_town", "mine1's mine_lift"})
        EXPECT_EQ(prompts.count(expected), 1u) << expected << " is not among " << ::testing::PrintToString(prompts);
    std::set<std::string> lines;
    for (const auto& [what, line] : prompts) {
        EXPECT_FALSE(line.empty()) << what << " names no prompt";
        if (!line.empty()) lines.insert(line);
    }
    EXPECT_EQ(missingInSomeLanguage(lines), std::vector<std::string>{});
}

// Every block of the sample tiles that the pick, sharpened or not, or the drill cannot cut
// is named by its own line when they strike it, in every language: the general line would
// not say which tool cuts it.
TEST_F(SampleDataNames, EveryBlockAToolInHandCannotCutIsNamedWithWhatCutsIt) {
    struct Tool {
        const char* what;
        const char* weapon;
        const char* upgrade;  // null: none
    };
    const Tool tools[] = {{"the pick", "pickaxe", nullptr}, {"the sharpened pick", "pickaxe", "pickaxe_pre"},
                          {"the drill", "drill", "drill_1"}};
    std::set<std::string> lines;
    std::vector<std::string> general;
    const auto refusals = [&](const Tool& tool) {
        ActorObject player(std::make_shared<ActorDefinition>(findActorDefinition("player")));
        ItemCountMap items;
        if (tool.upgrade) items.counts[tool.upgrade] = 1;
        applyPlayerUpgrades(items, player, false);
        const auto& weapons = player.definition().weapons;
        const auto weapon = std::find_if(weapons.begin(), weapons.end(),
                                         [&](const ActorDefinition::Weapon& each) { return each.name == tool.weapon; });
        ASSERT_NE(weapon, weapons.end()) << tool.weapon;
        for (const TileType& type : patchLibrary()->tileTypes) {
            if (!tierRefuses(type, weapon->attackDamage)) continue;
            const std::string line = cutRefusalLine(weapon->name, type);
            lines.insert(line);
            if (line == "cannot_cut") general.push_back(std::string(tool.what) + " on " + type.texture);
        }
    };
    {
        // The lines are chosen by what the English table holds.
        LocalizationHandler english;
        english.init("Language");
        ASSERT_TRUE(english.setLanguage("en"));
        for (const Tool& tool : tools) refusals(tool);
    }
    EXPECT_GE(lines.size(), 3u) << "bedrock, shale and glimmerstone refuse some tool";
    EXPECT_TRUE(general.empty()) << ::testing::PrintToString(general);
    lines.insert("cannot_cut");
    EXPECT_EQ(missingInSomeLanguage(lines), std::vector<std::string>{});
}

// The sets, sprites and layouts the front end and the screens look up by name.
TEST_F(SampleDataNames, EverySpriteTheScreensLookUpIsInItsSet) {
    const std::map<std::string, std::vector<std::string>> wanted = {
        {"Menus/logos", {"logos", "logos_partner"}},
        {"Menus/loader", {"loader"}},
        {"Menus/menus", {"main_bg", "main_menu", "main_menu_end", "menu_save", "menu_credits", "message_confirm",
                         "top_scene"}},
        {"Sprites/ui", {"ui_options", "message_confirm"}},
        {"Sprites/movie-desert", {"intro"}},
    };
    for (const auto& [folder, sprites] : wanted) {
        SpriteManager set(folder);
        for (const std::string& sprite : sprites) EXPECT_NE(set.createSprite(sprite), nullptr) << folder << ";" << sprite;
    }
    const std::string backgroundScene = SettingsHandler::instance().getString("Menus.BackgroundScene");
    EXPECT_NE(SpriteManager("Menus/menus").createSprite(backgroundScene), nullptr) << backgroundScene;
}

// Every line a layout label names ("label_<name>__<font>__<anchor>__<line>") is in the
// table of every language, each font it names exists, and the two tables hold the same ids.
TEST_F(SampleDataNames, EveryLineAndFontTheLayoutsNameIsThereInEveryLanguage) {
    std::set<std::string> lines;
    std::set<std::string> fonts;
    for (const char* folder : {"Menus/menus", "Sprites/ui"}) {
        SpriteManager set(folder);
        for (const auto& definition : set.spriteSet().definitions)
            for (const SpriteNodeDefinition* node : definition->children) {
                if (node->name.rfind("label_", 0) != 0) continue;
                std::vector<std::string> pieces;
                for (std::size_t at = 0; at != std::string::npos;) {
                    const std::size_t next = node->name.find("__", at);
                    pieces.push_back(node->name.substr(at, next == std::string::npos ? next : next - at));
                    at = next == std::string::npos ? next : next + 2;
                }
                if (pieces.size() > 1) fonts.insert(pieces[1]);
                if (pieces.size() > 3) lines.insert(pieces[3]);
            }
    }
    ASSERT_GT(lines.size(), 20u);
    for (const std::string& font : fonts) EXPECT_TRUE(fileExists("Fonts/" + font + ".fnt", FileLocation::GameData)) << font;

    LocalizationHandler localization;
    localization.init("Language");
    std::map<std::string, std::set<std::string>> ids;
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization.setLanguage(language));
        for (const std::string& line : lines) EXPECT_NE(localization.findLine(line), nullptr) << line;
        std::ifstream table(std::string("BundlePC/Language/") + language + ".csv");
        for (std::string row; std::getline(table, row);)
            if (!row.empty() && row[0] != '#') ids[language].insert(row.substr(0, row.find('\t')));
    }
    std::vector<std::string> onlyOne;
    std::set_symmetric_difference(ids["en"].begin(), ids["en"].end(), ids["de"].begin(), ids["de"].end(),
                                  std::back_inserter(onlyOne));
    EXPECT_TRUE(onlyOne.empty()) << "in one table only: " << ::testing::PrintToString(onlyOne);
}

// Money is written with "$" in every text, as the interface shows it; "silver" and
// "Silber" are only ever the ore, never a sum ("12 silver") or coins. The texts of the
// game-over screen hold for every way of dying: the town's talk after it names the cause.
TEST_F(SampleDataNames, EveryTableWritesMoneyWithTheDollarAndTheGameOverNamesNoCause) {
    const std::regex silver("[0-9]+ *(silver|silber)|(silver|silber) *(coin|piece|münze|stück|taler)",
                            std::regex::icase);
    const std::regex lamp("lamp", std::regex::icase);
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        std::ifstream table(std::string("BundlePC/Language/") + language + ".csv");
        int money = 0;
        for (std::string row; std::getline(table, row);) {
            if (row.empty() || row[0] == '#') continue;
            const std::string id = row.substr(0, row.find('\t'));
            std::string text = row.substr(id.size() + 1);
            text = text.substr(0, text.find('\t'));
            EXPECT_FALSE(std::regex_search(text, silver)) << id << ": " << text;
            if (id.rfind("ui_game_over", 0) == 0) {
                EXPECT_FALSE(std::regex_search(text, lamp)) << id << ": " << text;
            }
            if (text.find('$') != std::string::npos) ++money;
        }
        EXPECT_GE(money, 8) << "the amounts of money";
    }
}

// A translation ends as its English does: a line that ends a sentence in one language ends
// it in the other (a German warning once stopped short of its full stop). Key names are
// names, not sentences ("Keypad ." is "Ziffernblock ,").
TEST(SampleLanguageTables, EveryLineEndsItsSentenceWhereTheEnglishDoes) {
    const auto table = [](const std::string& language) {
        std::vector<std::string> lines;
        std::ifstream file("BundlePC/Language/" + language + ".csv");
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        LanguageTable entries;
        EXPECT_EQ(readLanguageTable(lines, entries).size(), 0u) << language;
        return entries;
    };
    const auto endsSentence = [](const std::string& text) {
        const std::size_t last = text.find_last_not_of(" \n\"");
        if (last == std::string::npos) return false;
        const std::size_t ellipsisStart = last >= 2 ? last - 2 : 0;  // "…" takes three bytes
        return std::string(".!?").find(text[last]) != std::string::npos ||
               text.compare(ellipsisStart, 3, "\u2026") == 0;
    };
    const LanguageTable english = table("en");
    const LanguageTable german = table("de");
    ASSERT_GT(english.size(), 300u);
    for (const auto& [id, text] : english) {
        if (id.rfind("keycap_", 0) == 0) continue;
        const auto translated = german.find(id);
        ASSERT_NE(translated, german.end()) << id;
        EXPECT_EQ(endsSentence(translated->second), endsSentence(text))
            << id << ": \"" << text << "\" / \"" << translated->second << "\"";
    }
}

// The cues the menus play and the music the front end starts.
TEST_F(SampleDataNames, EveryCueAndTrackOfTheFrontEndExists) {
    std::ifstream list("BundlePC/Audio/sounds.xml");
    std::stringstream text;
    text << list.rdbuf();
    const std::string sounds = text.str();
    for (const char* cue : {menu::CueOk, menu::CueCancel, "menu_select", "menu_click"})
        EXPECT_NE(sounds.find(std::string("<Name>") + cue + "</Name>"), std::string::npos) << cue;
    for (const char* track : {"menu", "intro"})
        EXPECT_TRUE(fileExists(std::string("Audio/Music/") + track + ".ogg", FileLocation::GameData)) << track;
}

} // namespace
} // namespace zor
