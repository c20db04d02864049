// An erase cut short, wherever the process was killed, never hands the erased claim to the
// next one: the slot either still holds the old game whole, or a new claim of it starts
// from nothing.

#include "game/simulation/GameSession.h"
#include "game/simulation/SaveSlotPersistence.h"
#include "game/world/World.h"
#include "game/world/WorldSaveFiles.h"

#include "Framework/core/io/Files.h"
#include "Framework/core/math/Randomizer.h"

#include "tests/support/common/KillChild.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/game/SaveSlotFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace zor {
namespace {

constexpr std::int32_t ErasedSlot = 1;
constexpr std::int32_t ErasedCash = 15;
constexpr const char* RespawnKey = "Profile.RespawnLevel";
constexpr const char* ErasedRespawn = "deepvault";

// Every file the erased claim has: each written twice, so each has its backup.
const std::vector<std::string> ClaimFiles = {"profile_1.xml", "savegame_1.dat", "profile_1.xml.backup",
                                             "savegame_1.dat.backup"};

class SlotEraseTest : public ::testing::Test {
protected:
    // The claim of slot 1 with money and a profile setting of its own, saved twice; slot 0
    // is the current one, as when the player erases another slot from the menu.
    GameSession makeClaim() {
        GameSession session;
        session.selectProfile(ErasedSlot, true);
        folder.settings.setValue(RespawnKey, std::string(ErasedRespawn));
        SaveState saved;
        saved.progress.cash = ErasedCash;
        saved.progress.experience = 40;
        for (int write = 0; write < 2; ++write) {
            writeWorldSave(saved, GameSession::savegameFileName(ErasedSlot));
            session.save();
        }
        session.selectProfile(0, false);
        session.save();
        for (const std::string& name : ClaimFiles) EXPECT_TRUE(std::filesystem::exists(folder.user / name)) << name;
        return session;
    }

    // What the player finds after the cut: the slot listed as the old game with its world
    // intact, or a new claim of it that loads nothing of the old one.
    void expectNoErasedClaimInANewOne(const std::string& cut) {
        SCOPED_TRACE(cut);
        GameSession session;
        ASSERT_TRUE(session.load());
        Randomizer random = Randomizer::fromSeed(3);
        World world(random);
        SaveSlotPersistence persistence;
        if (session.profiles[ErasedSlot].exists) {
            // The erase never reached the session: the old game goes on as it was.
            session.selectProfile(ErasedSlot, false);
            EXPECT_EQ(folder.settings.getString(RespawnKey), ErasedRespawn);
            EXPECT_EQ(persistence.loadSave(world, &session), WorldPersistence::LoadResult::Loaded);
            EXPECT_EQ(world.saveState.progress.cash, ErasedCash);
            return;
        }
        session.selectProfile(ErasedSlot, true);
        EXPECT_NE(persistence.loadSave(world, &session), WorldPersistence::LoadResult::Loaded);
        EXPECT_EQ(world.saveState.progress.cash, 0) << "the new claim took the erased claim's money";
        EXPECT_EQ(world.saveState.progress.experience, 0);
        EXPECT_EQ(folder.settings.getString(RespawnKey), "shalebury") << "the new claim took its profile";
        for (const std::string& name : ClaimFiles)
            EXPECT_FALSE(std::filesystem::exists(folder.user / name)) << name << " of the erased claim is left";
    }

    test::SaveSlotFolder folder;
    test::LogCapture log;
};

// The erase writes the session first, then deletes the four files: every cut after the
// session leaves some of them. Whatever is left, in any order of deletion, is not loaded.
TEST_F(SlotEraseTest, ANewClaimLoadsNothingOfAnEraseCutAfterTheSession) {
    for (unsigned left = 0; left < (1u << ClaimFiles.size()); ++left) {
        std::string kept;
        for (std::size_t file = 0; file < ClaimFiles.size(); ++file)
            if (left & (1u << file)) kept += " " + ClaimFiles[file];
        std::filesystem::remove_all(folder.user.path());
        std::filesystem::create_directories(folder.user.path());
        GameSession session = makeClaim();
        session.profiles[ErasedSlot] = GameSession::ProfileSlot();
        session.save();
        for (std::size_t file = 0; file < ClaimFiles.size(); ++file)
            if (!(left & (1u << file))) std::filesystem::remove(folder.user / ClaimFiles[file]);
        expectNoErasedClaimInANewOne("left:" + (kept.empty() ? std::string(" nothing") : kept));
    }
    EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
}

TEST_F(SlotEraseTest, AnEraseCutBeforeTheSessionLeavesTheOldGameWhole) {
    makeClaim();
    GameSession session;
    ASSERT_TRUE(session.load());
    EXPECT_TRUE(session.profiles[ErasedSlot].exists);
    expectNoErasedClaimInANewOne("before the session");
}

// The real erase in a child process killed at random moments, as the save tests kill their
// writers: most kills land inside it (its session write is synced, which takes a while).
TEST_F(SlotEraseTest, AnEraseKilledAnywhereNeverHandsTheOldClaimToTheNext) {
    std::mt19937 random(41);
    std::uniform_int_distribution<int> delay(0, 6000);
    constexpr int Kills = 60;
    for (int kill = 0; kill < Kills; ++kill) {
        std::filesystem::remove_all(folder.user.path());
        std::filesystem::create_directories(folder.user.path());
        GameSession session = makeClaim();
        const pid_t eraser = ::fork();
        ASSERT_GE(eraser, 0);
        if (eraser == 0) {
            session.eraseProfile(ErasedSlot);
            ::_exit(0);
        }
        test::killAfter(eraser, std::chrono::microseconds(delay(random)));
        expectNoErasedClaimInANewOne("kill " + std::to_string(kill));
    }
}

} // namespace
} // namespace zor
