// The upgrade podium: the timed sequence from the player's first contact, what it grants
// and selects, an upgrade already owned, contact at the edges, and a podium naming no
// registered upgrade.

#include "tests/game/simulation/behavior/instructions/InstructionFixture.h"

#include "tests/support/common/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zor::test {
namespace {

// Each tick advances 0.02 s, so 250 ticks cover 5 s, which is longer than the 3.8 s the full
// sequence takes to bring the music back.
constexpr float Step = 0.02f;
// The podium's box spans x 380 to 420 and y 280 to 320.
const fpVector2 PodiumAt(400.0f, 320.0f);

// Every test here runs on the instruction fixture with one podium at PodiumAt, ticked directly
// through tick().
class PodiumTest : public InstructionTest {
protected:
    // The podium's name is what selects the upgrade it grants, so the name is set right after
    // spawning and before the first tick reads it.
    ActorObject& placePodium(const std::string& upgrade) {
        ActorObject& podium = spawn("i_podium", PodiumAt);
        podium.name = upgrade;
        return podium;
    }

    // The stage is kept in the podium's "State" named value, and at() throws if it is missing.
    // These tests see 1 once a contact starts the sequence and 5 once it is over.
    int stage(const ActorObject& podium) { return int(podium.namedValues.at("State")); }
};

// The player's copy of its definition with weapons and tools the lens unlocks.
void giveLensEquipment(ActorObject& player) {
    // The definition is copied into a new shared object, so the lens slots are added for this
    // player only. Weapons 1 and 2 and tools 1 and 2 need the lens, and tool 0 needs another
    // upgrade, which lets the test check that the grant picks the first slot the lens unlocks
    // (index 1) and fills tool 1's counted charges.
    auto definition = std::make_shared<ActorDefinition>(player.definition());
    definition->weapons.resize(3);
    definition->weapons[1].requiredUpgrade = "i_lens";
    definition->weapons[2].requiredUpgrade = "i_lens";
    definition->tools.resize(3);
    definition->tools[0].requiredUpgrade = "other";
    definition->tools[1].requiredUpgrade = "i_lens";
    definition->tools[1].countedUpgrade = "i_lens_charges";
    definition->tools[2].requiredUpgrade = "i_lens";
    player.installDefinition(definition);
}

// The player stands 10 px right of the podium's centre and is moving, hurt and dry, so each part
// of the lock, the refill and the grant has a value to change.
TEST_F(PodiumTest, TheSequenceLocksRefillsGrantsReleasesAndBringsTheMusicBack) {
    ActorObject& podium = placePodium("i_lens");
    ActorObject& miner = player();
    giveLensEquipment(miner);
    miner.hitPoints = 3.0f;
    miner.water = 0.0f;
    miner.physicalObject.velocity = {40.0f, 0.0f};
    miner.setPosition({410.0f, 320.0f});
    auto& music = harness.recordings().musicAttenuations;
    // Older attenuations are cleared so the vector holds only what the podium asks for.
    music.clear();

    // The first tick is time 0: contact locks the player, snaps it to the podium, stops it and
    // halves the music at once.
    tick(podium, Step);
    EXPECT_EQ(miner.busyFlags & BusyFlag::Podium, BusyFlag::Podium);
    EXPECT_EQ(miner.getPosition(), fpVector2(400.0f, 320.0f));
    // Drawn sliding from where it stood.
    EXPECT_EQ(miner.decayingOffset(), fpVector2(10.0f, 0.0f));
    EXPECT_EQ(miner.physicalObject.velocity, fpVector2());
    EXPECT_EQ(music, std::vector<float>{0.5f});

    // Seconds from the first contact to each stage's visible effect.
    float refilled = -1.0f, granted = -1.0f, released = -1.0f, musicBack = -1.0f;
    // The loop stops as soon as the music is back, and the 250-step cap keeps it from running
    // forever if that never happens. A step's time counts from the first tick, so step 25 is 0.5
    // s.
    for (int step = 1; step < 250 && musicBack < 0.0f; ++step) {
        tick(podium, Step);
        const float time = float(step) * Step;
        if (refilled < 0.0f && miner.hitPoints == 10.0f) refilled = time;
        if (granted < 0.0f && itemCount("i_lens", world().progress.items) == 1) granted = time;
        if (released < 0.0f && (miner.busyFlags & BusyFlag::Podium) == 0) released = time;
        if (musicBack < 0.0f && music.back() == 1.0f) musicBack = time;
    }
    const struct {
        const char* stage;
        float seen;
        float expected;
    } timings[] = {{"refill", refilled, 0.5f}, {"grant", granted, 1.8f}, {"release", released, 2.8f},
                   {"music", musicBack, 3.8f}};
    // A stage ends on the step its delay reaches 0 and the next starts afresh from there, so
    // each stage may end up to one step later than the one before.
    for (const auto& row : timings) {
        // The allowed lateness grows by one step per row, with 1% slack for float drift. The
        // release row, at index 2, may be up to 3 × 0.02 × 1.01 = 0.0606 s late.
        const float lateness = float(&row - timings + 1) * Step * 1.01f;
        // A stage may never be seen early, apart from 1% of a step of rounding.
        EXPECT_GE(row.seen, row.expected - Step * 0.01f) << row.stage;
        EXPECT_LE(row.seen, row.expected + lateness) << row.stage;
    }
    EXPECT_EQ(stage(podium), 5);
    EXPECT_TRUE(pending(podium, "done"));
    EXPECT_EQ(music, (std::vector<float>{0.5f, 1.0f}));

    EXPECT_EQ(miner.water, 5.0f);
    EXPECT_EQ(miner.lightTime, 120.0f);
    EXPECT_EQ(miner.weaponIndex, 1);
    EXPECT_EQ(miner.requestedWeapon, 1);
    EXPECT_EQ(miner.toolIndex, 1);
    EXPECT_EQ(itemCount("i_lens_charges", world().progress.items), 3);
    EXPECT_EQ(harness.rules().startingWith("GameRules.onItemGained i_lens").size(), 1u);
    const auto banners = harness.recordings().callsStartingWith("UserInterface.showBanner banner_upgrade banner_lens ");
    ASSERT_EQ(banners.size(), 1u);
    // The single banner's call text must contain " 2.5" among its arguments.
    EXPECT_NE(banners[0].find(" 2.5"), std::string::npos) << banners[0];
    std::vector<std::string> cues;
    for (const SoundRequest& request : world().soundRequests) {
        cues.push_back(request.cue);
        // Both cues are placed at the podium, not at the player.
        EXPECT_EQ(request.position, PodiumAt);
    }
    EXPECT_EQ(cues, (std::vector<std::string>{"power_up", "player_pickup_research"}));

    // Over for good.
    for (int step = 0; step < 100; ++step) tick(podium, Step);
    // A hundred more ticks after stage 5 grant nothing more: the count stays at 1.
    EXPECT_EQ(itemCount("i_lens", world().progress.items), 1);
}

// When the upgrade is already owned, the first tick goes straight to stage 5, without locking the
// player or touching the music.
TEST_F(PodiumTest, AnUpgradeAlreadyOwnedDisablesThePodiumAtOnce) {
    world().progress.items.counts["i_lens"] = 1;
    ActorObject& podium = placePodium("i_lens");
    player().setPosition(PodiumAt);
    harness.recordings().musicAttenuations.clear();
    tick(podium, Step);
    EXPECT_EQ(stage(podium), 5);
    EXPECT_TRUE(pending(podium, "done"));
    EXPECT_EQ(player().busyFlags, 0u);
    EXPECT_TRUE(harness.recordings().musicAttenuations.empty());
}

// The player's box is 20 wide, so its half-width is 10. At x 370 it spans 360 to 380 and only
// touches the podium's left edge at 380, while at x 371 it overlaps by 1 px, and the right edge
// mirrors this at 430 and 429. A foot at y 280 only meets the podium's top edge, and y 281
// overlaps it by 1 px.
TEST_F(PodiumTest, OnlyAnOverlapStartsTheSequenceNotTouchingEdges) {
    // The player's box is 20 x 34 around its foot point.
    const struct {
        fpVector2 at;
        bool starts;
    } cases[] = {{{370.0f, 320.0f}, false}, {{371.0f, 320.0f}, true}, {{430.0f, 320.0f}, false},
                 {{429.0f, 320.0f}, true},  {{400.0f, 280.0f}, false}, {{400.0f, 281.0f}, true}};
    for (const auto& row : cases) {
        ActorObject& podium = placePodium("i_lens");
        // The flags are reset because an earlier row that started the sequence may have left the
        // player locked.
        player().busyFlags = 0;
        player().setPosition(row.at);
        tick(podium, Step);
        EXPECT_EQ(stage(podium) == 1, row.starts) << row.at.x << ", " << row.at.y;
        // Each row's podium is removed and the removals are processed, so the next row ticks
        // against only its own podium.
        world().removeEntity(&podium);
        world().processRemovals();
    }
}

// With an unknown upgrade, the sequence still runs to stage 5 and releases the player. The item is
// still counted, no banner is shown, and one warning quotes the name.
TEST_F(PodiumTest, APodiumNamingNoRegisteredUpgradeStillCountsItButShowsNoBanner) {
    LogCapture log;
    ActorObject& podium = placePodium("i_unheard_of");
    player().setPosition(PodiumAt);
    for (int step = 0; step < 250; ++step) tick(podium, Step);
    EXPECT_EQ(stage(podium), 5);
    EXPECT_EQ(itemCount("i_unheard_of", world().progress.items), 1);
    EXPECT_TRUE(harness.recordings().callsStartingWith("UserInterface.showBanner").empty());
    EXPECT_EQ(player().busyFlags, 0u);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("'i_unheard_of'"), std::string::npos) << log.warnings[0];
}

// When a tool counts an unregistered upgrade, the tool is still selected. The count() check shows
// that no map entry is created, not even at zero, the banner still appears, and one warning quotes
// the charge name.
TEST_F(PodiumTest, AToolCountingNoRegisteredUpgradeIsSelectedWithoutStartItems) {
    LogCapture log;
    auto definition = std::make_shared<ActorDefinition>(player().definition());
    definition->tools.resize(2);
    definition->tools[1].requiredUpgrade = "i_lens";
    definition->tools[1].countedUpgrade = "i_no_such_charges";
    player().installDefinition(definition);
    ActorObject& podium = placePodium("i_lens");
    player().setPosition(PodiumAt);
    for (int step = 0; step < 250; ++step) tick(podium, Step);
    EXPECT_EQ(player().toolIndex, 1);
    EXPECT_EQ(world().progress.items.counts.count("i_no_such_charges"), 0u);
    EXPECT_EQ(harness.recordings().callsStartingWith("UserInterface.showBanner banner_upgrade").size(), 1u);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("'i_no_such_charges'"), std::string::npos) << log.warnings[0];
}

} // namespace
} // namespace zor::test
