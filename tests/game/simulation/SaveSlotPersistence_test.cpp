// The save slot's files behind the level flow: what a game saves comes back in the next
// game, levels keep their stored objects, saves can be switched off, and a lost or failed
// save costs the notice, not the game.

#include "game/simulation/Game.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/SaveSlotPersistence.h"
#include "game/simulation/Simulator.h"
#include "game/world/World.h"
#include "game/world/WorldSaveFiles.h"
#include "game/world/level/Level.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/core/settings/SettingsHandler.h"

#include "tests/support/common/FileSizeLimit.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/SaveSlotFolder.h"
#include "tests/support/game/GameHarness.h"
#include "tests/support/world/UnusedSaveNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zor {
namespace {

using test::GameHarness;
using test::HarnessOptions;

constexpr int MaxStepsPerLevelChange = 60;

class SaveSlotPersistenceTest : public ::testing::Test {
protected:
    void SetUp() override { initFileSystem("BundlePC"); }
    void TearDown() override { harness.reset(); }

    void start(bool saveFiles = true) {
        harness.reset();
        HarnessOptions options;
        options.withSession = true;
        options.saveFiles = saveFiles;
        harness = std::make_unique<GameHarness>(options);
    }
    World& world() { return harness->world(); }
    void changeLevel(const std::string& level) {
        harness->simulator().requestLevel(level, Simulator::StartEntry, fpVector2());
        for (int step = 0; step < MaxStepsPerLevelChange; ++step) {
            harness->runSteps(1);
            if (!harness->simulator().levelChangePending() && !harness->game().levelBuildRunning()) break;
        }
        ASSERT_EQ(world().level->name, level);
    }
    std::size_t interfaceCalls(const std::string& call) {
        return harness->recordings().callsStartingWith("UserInterface." + call).size();
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(user.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::size_t actorsNamed(const std::string& name) {
        std::size_t count = 0;
        for (const auto& [id, object] : world().gameObjects())
            count += object->gameObjectDefinition().name == name ? 1 : 0;
        return count;
    }
    std::size_t guards() { return actorsNamed("stone_guard"); }

    test::TempFolder user;
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
    std::unique_ptr<GameHarness> harness;
};

TEST_F(SaveSlotPersistenceTest, WhatAGameSavesComesBackInTheNextGame) {
    start();
    EXPECT_EQ(files(), (std::set<std::string>{"session.xml"})) << "play started in the slot";
    world().spawnActor("stone_guard", {300, 200}, {1, 0});
    world().progress.cash = 321;
    world().progress.secretsFound = 2;
    world().saveRequested.fireNoArgs();
    EXPECT_EQ(files(), (std::set<std::string>{"savegame_0.dat", "session.xml", "session.xml.backup"}));
    const std::size_t levels = world().saveState.levels.size();
    const auto grid = world().saveState.levels.at("fixture_mine")->tileMap->data();

    start();
    EXPECT_EQ(world().saveState.progress.cash, 321);
    EXPECT_EQ(world().progress.cash, 321);
    EXPECT_EQ(world().progress.secretsFound, 2);
    EXPECT_EQ(world().saveState.levels.size(), levels);
    EXPECT_EQ(world().saveState.levels.at("fixture_mine")->tileMap->data(), grid);
    // The start enters the visited level and restores its stored objects.
    EXPECT_EQ(guards(), 1u);
    changeLevel("fixture_deep");
    EXPECT_EQ(guards(), 0u);
    changeLevel("fixture_mine");
    EXPECT_EQ(guards(), 1u);
}

// What the interface says the player has learnt goes into the claim's file at once, beside
// the values its last save wrote.
TEST_F(SaveSlotPersistenceTest, ALearntSettingTheInterfaceTellsOfGoesIntoTheClaimsFileAtOnce) {
    start();
    harness->session()->selectProfile(0, true);
    SettingsHandler::instance().setValue("Profile.KeyLessons", 5);
    world().learntSettingChanged.fire(std::string("Profile.KeyLessons"));
    EXPECT_NE(user.read("profile_0.xml").find("Key=\"Profile.KeyLessons\" Value=\"5\""), std::string::npos)
        << user.read("profile_0.xml");
}

// The return point comes from the save like the rest: one whose level the game cannot build
// (a level since removed, a path) is forgotten with a warning naming the save, so the town's
// teleporter stays hidden instead of leading nowhere.
TEST_F(SaveSlotPersistenceTest, AReturnPointThatNamesNoLevelIsForgottenWithAWarning) {
    const struct {
        const char* level;
        bool kept;
    } cases[] = {
        {"nowhere", false},
        {"../Definitions/settings", false},
        {"fixture_deep", true},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        std::filesystem::remove_all(user.path());
        std::filesystem::create_directories(user.path());
        SaveState saved;
        saved.progress.returnLevel = c.level;
        saved.progress.returnPosition = *c.level ? fpVector2(300.0f, 320.0f) : fpVector2();
        writeWorldSave(saved, "savegame_0.dat");
        test::LogCapture log;
        start();
        EXPECT_EQ(world().progress.returnLevel, c.kept ? c.level : "");
        EXPECT_EQ(world().progress.returnPosition, c.kept ? saved.progress.returnPosition : fpVector2());
        const std::string warning = "The return point of " + (user / "savegame_0.dat").string() +
                                    " names no level: \"" + c.level +
                                    "\"; it is forgotten and the town's teleporter stays hidden";
        EXPECT_EQ(std::count_if(log.warnings.begin(), log.warnings.end(),
                                [&warning](const std::string& w) { return w.find(warning) != std::string::npos; }),
                  c.kept ? 0 : 1)
            << ::testing::PrintToString(log.warnings);
        // The next save keeps the mend.
        world().saveRequested.fireNoArgs();
        SaveState written;
        ASSERT_EQ(readWorldSave(written, "savegame_0.dat").source, BackedUpLoad::Main);
        EXPECT_EQ(written.progress.returnLevel, c.kept ? c.level : "");
    }
}

// A return position far outside its level is brought into it when the player arrives there,
// with a warning, so the miner neither stands in the dark beyond the map nor turns into a
// depth no count holds.
TEST_F(SaveSlotPersistenceTest, AReturnPositionOutsideItsLevelIsBroughtIntoItOnArrival) {
    const fpVector2 positions[] = {{3e38f, 3e38f}, {-3e38f, -3e38f}, {-5000.0f, -5000.0f}, {3e38f, 200.0f}};
    for (const fpVector2& position : positions) {
        SCOPED_TRACE(position);
        std::filesystem::remove_all(user.path());
        std::filesystem::create_directories(user.path());
        SaveState saved;
        saved.progress.returnLevel = "fixture_deep";
        saved.progress.returnPosition = position;
        writeWorldSave(saved, "savegame_0.dat");
        start();
        test::LogCapture log;
        // As the town's teleporter leads back.
        harness->simulator().requestLevel(world().progress.returnLevel, "", world().progress.returnPosition);
        for (int step = 0; step < MaxStepsPerLevelChange && harness->simulator().levelChangePending(); ++step)
            harness->runSteps(1);
        ASSERT_EQ(world().level->name, "fixture_deep");
        const Level& level = *world().level;
        const fpVector2 at = world().player()->getPosition();
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, float(level.width) * TileSize);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, float(level.height) * TileSize);
        std::int32_t depth = 0;
        if (world().getPlayerDepth(depth)) {
            EXPECT_GE(depth, level.startDepth);
            EXPECT_LE(depth, level.startDepth + level.height);
        }
        EXPECT_TRUE(std::any_of(log.warnings.begin(), log.warnings.end(),
                                [](const std::string& w) {
                                    return w.find("The requested position ") != std::string::npos &&
                                           w.find(" lies outside fixture_deep; the player starts at ") !=
                                               std::string::npos;
                                }))
            << ::testing::PrintToString(log.warnings);
        harness->runSteps(10);
        EXPECT_FALSE(harness->left());
    }
}

// A save whose table only grew until it was full ended every continue at the first level
// that added a name, with the fatal load error. Read, its table keeps the names in use
// alone: the claim plays on, its levels store new names, and its saves hold no more.
TEST_F(SaveSlotPersistenceTest, AClaimWhoseSaveHoldsAFullTableIsContinuedAndPlaysOn) {
    SaveState saved;
    saved.progress.cash = 4321;
    const std::vector<std::uint8_t> full = test::saveWithUnusedNames(saved, StringTable::MaxEntries);
    user.write("savegame_0.dat", std::string(full.begin(), full.end()));
    test::LogCapture log;
    start();
    EXPECT_EQ(world().progress.cash, 4321);
    EXPECT_LT(world().saveState.names.size(), 100u);
    // Leaving the mine stores its keeper under a name the save did not hold, and saves.
    world().spawnActor("keeper", {300, 200}, {1, 0});
    changeLevel("fixture_deep");
    changeLevel("fixture_mine");
    EXPECT_EQ(actorsNamed("keeper"), 1u);
    harness->runSteps(10);
    EXPECT_FALSE(harness->left());
    EXPECT_EQ(interfaceCalls("showSaveProblem"), 0u);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();

    SaveState written;
    ASSERT_EQ(readWorldSave(written, "savegame_0.dat").source, BackedUpLoad::Main);
    EXPECT_EQ(written.progress.cash, 4321);
    EXPECT_LT(written.names.size(), 100u);
    EXPECT_TRUE(written.names.contains("keeper"));
}

// A checkpoint whose record the save cannot hold (here a table filled in play) is a failed
// save, told as one, and the level change goes on; the save on the way rebuilds the table.
TEST_F(SaveSlotPersistenceTest, ACheckpointTheSaveCannotHoldIsAFailedSaveAndTheLevelChangeGoesOn) {
    test::LogCapture log;
    start();
    StringTableDynamic& names = world().saveState.names;
    for (std::size_t i = names.size(); i < StringTable::MaxEntries; ++i) names.indexOf("unused_" + std::to_string(i));
    world().spawnActor("keeper", {300, 200}, {1, 0});
    changeLevel("fixture_deep");
    const std::string cause = "A save holds at most 65535 names; \"keeper\" is one more";
    EXPECT_EQ(interfaceCalls("showSaveProblem " + cause), 1u);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors[0].find("The game could not be saved: " + cause), std::string::npos) << log.errors[0];
    harness->runSteps(10);
    EXPECT_FALSE(harness->left());
    EXPECT_LT(world().saveState.names.size(), 100u);
    SaveState written;
    ASSERT_EQ(readWorldSave(written, "savegame_0.dat").source, BackedUpLoad::Main);
    EXPECT_LT(written.names.size(), 100u);
    changeLevel("fixture_mine");
    EXPECT_EQ(interfaceCalls("showSaveProblem " + cause), 1u) << "once the table has room, the record is taken";
}

TEST_F(SaveSlotPersistenceTest, WithSavesDisabledNoFileIsTouched) {
    std::unique_ptr<SettingsHandler> own;
    if (!SettingsHandler::exists()) own = std::make_unique<SettingsHandler>();
    SettingsHandler& settings = SettingsHandler::instance();
    settings.declare("World.DisableSaves", "", 1, SettingTemporary, SettingInternal);
    user.write("savegame_0.dat", "not a save");
    const std::set<std::string> before = files();
    Randomizer random = Randomizer::fromSeed(2);
    World world(random);
    world.saveState.progress.cash = 5;
    GameSession session;
    SaveSlotPersistence persistence;
    EXPECT_EQ(persistence.loadSave(world, &session), WorldPersistence::LoadResult::Skipped);
    persistence.save(world, &session);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(user.read("savegame_0.dat"), "not a save");
    EXPECT_EQ(world.saveState.progress.cash, 5);

    // Without a session there is no slot to look at either.
    settings.setValue("World.DisableSaves", 0);
    EXPECT_EQ(persistence.loadSave(world, nullptr), WorldPersistence::LoadResult::Skipped);
    persistence.save(world, nullptr);
    EXPECT_EQ(files(), before);
}

TEST_F(SaveSlotPersistenceTest, ALostSaveIsMovedAsideAndThePlayerTold) {
    user.write("savegame_0.dat", "broken");
    user.write("savegame_0.dat.backup", "broken too");
    test::LogCapture log;
    start();
    EXPECT_EQ(interfaceCalls("showSaveLost"), 1u);
    EXPECT_EQ(interfaceCalls("showSaveProblem"), 0u) << "a load is no save that failed";
    EXPECT_EQ(world().saveState.progress.cash, 0);
    EXPECT_EQ(user.read("savegame_0.dat.corrupt-1"), "broken");
    EXPECT_EQ(user.read("savegame_0.dat.backup.corrupt-1"), "broken too");
    world().saveRequested.fireNoArgs();
    world().saveRequested.fireNoArgs();
    EXPECT_EQ(files(), (std::set<std::string>{"savegame_0.dat", "savegame_0.dat.backup", "savegame_0.dat.corrupt-1",
                                              "savegame_0.dat.backup.corrupt-1", "session.xml",
                                              "session.xml.backup"}));

    // A first game, without files, is no loss.
    std::filesystem::remove_all(user.path());
    std::filesystem::create_directories(user.path());
    start();
    EXPECT_EQ(interfaceCalls("showSaveLost"), 0u);
}

TEST_F(SaveSlotPersistenceTest, AFailedSaveIsLoggedAndShownAndPlayGoesOn) {
    test::LogCapture log;
    start(false);
    harness->rules().saveFailure = "Failed to write savegame! disk full";
    world().saveRequested.fireNoArgs();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("disk full"), std::string::npos) << log.errors[0];
    EXPECT_EQ(interfaceCalls("showSaveProblem Failed to write savegame! disk full"), 1u);
    changeLevel("fixture_deep");  // the mine's save on leaving fails too
    EXPECT_EQ(interfaceCalls("showSaveProblem"), 2u);
    harness->runSteps(10);
    EXPECT_FALSE(harness->left());
}

// "Progress saved." came before the save was tried, and stood over the problem's notice
// when it failed: the player is told a save was made only once its files are written.
TEST_F(SaveSlotPersistenceTest, OnlyASaveWrittenIsToldAsSavedAndAFailedOneShowsOnlyItsProblem) {
    struct Case {
        const char* what;
        std::string saveFailure;   // save throws it
        std::string writeFailure;  // the save's files fail with it after save returned
        std::size_t notices;
        std::size_t problems;
    };
    const Case cases[] = {
        {"written", "", "", 1, 0},
        {"refused by save", "Failed to write savegame! disk full", "", 0, 1},
        {"failed in the background", "", "Failed to write savegame! disk full", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        start(false);
        harness->recordings().calls.clear();
        harness->rules().saveFailure = c.saveFailure;
        harness->rules().writeFailure = c.writeFailure;
        world().saveRequested.fireNoArgs();
        harness->runSteps(2);
        EXPECT_EQ(interfaceCalls("showSavedGameNotice"), c.notices);
        EXPECT_EQ(interfaceCalls("showSaveProblem"), c.problems);
        EXPECT_EQ(log.errors.size(), c.problems);
        // The way out of a level saves as well, and is told the same way.
        harness->recordings().calls.clear();
        changeLevel("fixture_deep");
        harness->runSteps(2);
        EXPECT_EQ(interfaceCalls("showSavedGameNotice"), c.notices) << "on the way out";
        EXPECT_EQ(interfaceCalls("showSaveProblem"), c.problems) << "on the way out";
    }
}

TEST_F(SaveSlotPersistenceTest, ASaveThatFailsInTheBackgroundIsLoggedAndShownAtTheNextStep) {
    test::LogCapture log;
    start(false);
    harness->rules().writeFailures = {"Failed to write savegame! disk full"};
    harness->runSteps(1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("disk full"), std::string::npos) << log.errors[0];
    EXPECT_EQ(interfaceCalls("showSaveProblem Failed to write savegame! disk full"), 1u);
    harness->runSteps(5);
    EXPECT_EQ(interfaceCalls("showSaveProblem"), 1u) << "a failure is reported once";
    EXPECT_FALSE(harness->left());
}

// The profile file is the smallest part of a save: when it alone cannot be written, the
// progress is still saved, and the log says which files were written and which was not.
TEST(SaveSlotProfileFileTest, AProfileFileThatCannotBeWrittenIsAWarningNamingWhatWasSaved) {
    for (const SaveWrites writes : {SaveWrites::AtOnce, SaveWrites::InBackground}) {
        SCOPED_TRACE(writes == SaveWrites::AtOnce ? "at once" : "in the background");
        test::SaveSlotFolder folder;
        std::filesystem::create_directory(folder.user / "profile_0.xml");
        test::LogCapture log;
        Randomizer random = Randomizer::fromSeed(3);
        World world(random);
        world.saveState.progress.cash = 77;
        GameSession session;
        session.selectProfile(0, true);
        session.currentSlot().maxDepth = 12;
        {
            SaveSlotPersistence persistence(writes);
            EXPECT_NO_THROW(persistence.save(world, &session));
            EXPECT_NO_THROW(persistence.saveSession(&session));
            world.saveState.progress.cash = 0;
            ASSERT_EQ(persistence.loadSave(world, &session), WorldPersistence::LoadResult::Loaded);
            EXPECT_TRUE(persistence.takeWriteFailures().empty());
        }
        EXPECT_EQ(world.saveState.progress.cash, 77);
        GameSession read;
        ASSERT_TRUE(read.load());
        EXPECT_EQ(read.profiles[0].maxDepth, 12);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        const std::string cause = (folder.user / "profile_0.xml").string() + ": Is a directory";
        // The load that follows finds the profile unreadable too, and says why.
        ASSERT_EQ(log.warnings.size(), 3u) << ::testing::PrintToString(log.warnings);
        EXPECT_NE(log.warnings[0].find("The world save savegame_0.dat and the session were saved; the profile "
                                       "settings were not: " + cause),
                  std::string::npos)
            << log.warnings[0];
        EXPECT_NE(log.warnings[1].find("The session was saved; the profile settings were not: " + cause),
                  std::string::npos)
            << log.warnings[1];
        EXPECT_NE(log.warnings[2].find((folder.user / "profile_0.xml").string() + " cannot be read (Not a regular file"),
                  std::string::npos)
            << log.warnings[2];
    }
}

// What the player has learnt is his, not the world's: going on from the last save takes the
// world and its flags back to that save, but not the key lessons learnt since, which the claim's
// file took as they were learnt, at once or behind the saves queued before.
TEST(SaveSlotLearntSettingTest, WhatThePlayerLearntSinceTheLastSaveOutlivesGoingBackToIt) {
    constexpr const char* Lessons = "Profile.KeyLessons";
    for (const SaveWrites writes : {SaveWrites::AtOnce, SaveWrites::InBackground}) {
        SCOPED_TRACE(writes == SaveWrites::AtOnce ? "at once" : "in the background");
        test::SaveSlotFolder folder;
        folder.settings.declare(Lessons, "", 0, SettingProfile, SettingInternal);
        folder.settings.declare("Profile.FirstDeath", "", 1, SettingProfile, SettingInternal);
        test::LogCapture log;
        Randomizer random = Randomizer::fromSeed(5);
        World world(random);
        GameSession session;
        session.selectProfile(0, true);
        {
            SaveSlotPersistence persistence(writes);
            folder.settings.setValue(Lessons, 1);
            persistence.save(world, &session);
            // Since the save the world's story went on, and two more lessons were learnt.
            folder.settings.setValue("Profile.FirstDeath", 0);
            folder.settings.setValue(Lessons, 3);
            persistence.keepProfileSetting(&session, Lessons);
            folder.settings.setValue(Lessons, 7);
            persistence.keepProfileSetting(&session, Lessons);
        }
        // Left for the menu, the claim is chosen again.
        GameSession continued;
        ASSERT_TRUE(continued.load());
        EXPECT_EQ(folder.settings.getInt(Lessons), 7);
        EXPECT_TRUE(folder.settings.getBool("Profile.FirstDeath")) << "the world's flag goes back with the world";
        EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
    }
}

// A slot that does not exist yet has no profile file to keep anything in, and with saves
// off no file is touched.
TEST(SaveSlotLearntSettingTest, NothingIsKeptForAnEmptySlotOrWithSavesOff) {
    for (const bool savesOff : {false, true}) {
        SCOPED_TRACE(savesOff ? "saves off" : "an empty slot");
        test::SaveSlotFolder folder;
        folder.settings.declare("Profile.KeyLessons", "", 0, SettingProfile, SettingInternal);
        folder.settings.setValue("Profile.KeyLessons", 5);
        folder.settings.setValue("World.DisableSaves", savesOff ? 1 : 0);
        GameSession session;
        session.profiles[0].exists = savesOff;
        SaveSlotPersistence persistence;
        persistence.keepProfileSetting(&session, "Profile.KeyLessons");
        EXPECT_TRUE(std::filesystem::is_empty(folder.user.path()));
    }
}

// After the world save, a session file that cannot be written costs the slots' totals
// alone: the game is saved, and a warning says which file was written and which was not.
TEST(SaveSlotSessionFileTest, ASessionFileThatCannotBeWrittenAfterTheWorldSaveIsAWarningNamingIt) {
    for (const SaveWrites writes : {SaveWrites::AtOnce, SaveWrites::InBackground}) {
        SCOPED_TRACE(writes == SaveWrites::AtOnce ? "at once" : "in the background");
        test::SaveSlotFolder folder;
        test::LogCapture log;
        Randomizer random = Randomizer::fromSeed(3);
        World world(random);
        world.saveState.progress.cash = 77;
        GameSession session;
        {
            // Longer than the world save of this state, shorter than any session file.
            test::FileSizeLimit limit(256);
            SaveSlotPersistence persistence(writes);
            EXPECT_NO_THROW(persistence.save(world, &session));
            world.saveState.progress.cash = 0;
            ASSERT_EQ(persistence.loadSave(world, &session), WorldPersistence::LoadResult::Loaded);
            EXPECT_TRUE(persistence.takeWriteFailures().empty()) << "the game was saved";
        }
        EXPECT_EQ(world.saveState.progress.cash, 77);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        ASSERT_EQ(log.warnings.size(), 1u) << ::testing::PrintToString(log.warnings);
        EXPECT_NE(log.warnings[0].find("The world save savegame_0.dat was saved; the session was not: Could not save "
                                       "session! " +
                                       (folder.user / "session.xml").string() + ": File too large"),
                  std::string::npos)
            << log.warnings[0];
    }
}

// A save counts as written once its files are, at once or in the background; one whose
// files could not be written counts as a failure alone, and saves off count as nothing.
TEST(SaveSlotWrittenSavesTest, ASaveCountsAsWrittenOnlyOnceItsFilesAre) {
    struct Case {
        const char* what;
        SaveWrites writes;
        bool fileTooLarge;
        bool savesOff;
        std::size_t written;
        std::size_t failures;
    };
    const Case cases[] = {
        {"written at once", SaveWrites::AtOnce, false, false, 1, 0},
        {"written in the background", SaveWrites::InBackground, false, false, 1, 0},
        {"failed at once", SaveWrites::AtOnce, true, false, 0, 0},  // save throws instead
        {"failed in the background", SaveWrites::InBackground, true, false, 0, 1},
        {"saves off", SaveWrites::InBackground, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SaveSlotFolder folder;
        folder.settings.setValue("World.DisableSaves", c.savesOff ? 1 : 0);
        test::LogCapture log;
        Randomizer random = Randomizer::fromSeed(4);
        World world(random);
        GameSession session;
        session.profiles[0].exists = true;
        SaveSlotPersistence persistence(c.writes);
        {
            // Shorter than any world save.
            std::optional<test::FileSizeLimit> limit;
            if (c.fileTooLarge) limit.emplace(16);
            bool thrown = false;
            try {
                persistence.save(world, &session);
            } catch (const CheckReleaseError&) {
                thrown = true;
            }
            EXPECT_EQ(thrown, c.fileTooLarge && c.writes == SaveWrites::AtOnce);
            persistence.loadSave(world, &session);  // waits for the writes
        }
        EXPECT_EQ(persistence.takeWrittenSaves(), c.written);
        EXPECT_EQ(persistence.takeWriteFailures().size(), c.failures);
        EXPECT_EQ(persistence.takeWrittenSaves(), 0u) << "each save is counted once";
    }
}

// The game's own saves: the files are made on the calling thread and written on the save
// writer's; a load of the slot comes after every save queued before it.
TEST(SaveSlotBackgroundWritesTest, SavesLandInOrderAndALoadWaitsForThem) {
    test::SaveSlotFolder folder;
    test::LogCapture log;
    Randomizer random = Randomizer::fromSeed(1);
    World world(random);
    GameSession session;
    session.profiles[0].exists = true;
    SaveSlotPersistence persistence(SaveWrites::InBackground);
    constexpr int Saves = 20;
    for (int save = 1; save <= Saves; ++save) {
        world.saveState.progress.cash = save;
        session.profiles[0].maxDepth = save;
        persistence.save(world, &session);
    }
    world.saveState.progress.cash = 0;
    ASSERT_EQ(persistence.loadSave(world, &session), WorldPersistence::LoadResult::Loaded);
    EXPECT_EQ(world.saveState.progress.cash, Saves);
    GameSession read;
    ASSERT_TRUE(read.load());
    EXPECT_EQ(read.profiles[0].maxDepth, Saves) << "the session follows its world save";
    EXPECT_TRUE(persistence.takeWriteFailures().empty());
    EXPECT_TRUE(log.warnings.empty());
}

} // namespace
} // namespace zor
