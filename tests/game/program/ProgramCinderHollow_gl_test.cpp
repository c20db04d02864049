// A claim one step before Cinder Hollow (its quest the one that leads there, with the pick,
// the drill and the ladders the quests before gave) walks from the town down the hatch
// and through the drill's door in the mine into the hollow, by key presses alone in the
// real program: no debug command that changes the play is sent (the step trace says where
// the miner is). Arriving there ends the quest, and the banner of the next one shows: its
// place holds its colours, unlike the frame after it closed, and it stands off the miner,
// found by his pixels. The control run leaves the banners' drawing
// out (the debug switch "hideBanners"), and the same check must find no banner there.

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zor::test {
namespace {

// Where a quest's banner stands in the window of 640 x 360: low in the middle, or mirrored
// into the upper half when the miner walks under its home place.
constexpr FrameArea BannerPlaces[] = {{160, 212, 320, 46}, {160, 102, 320, 46}};
// Its colours: the plate's dark slate over the hollow, measured once (nine tenths of the
// place), and the header's gold as the layout gives it ("1;0.82;0.35"), which the line
// "Return to Shalebury." measured 0.015 of the place in.
const SubjectLook BannerLook{{{28, 25, 29, 0.5}, {255, 209, 89, 0.005}}, 12};

// The view between the status display and the inventory bar, left of the map, where the
// miner walks: the water bar and the map's mark of him are of his shirt's blue.
constexpr FrameArea PlayArea{0, 50, 570, 260};
// His shirt's strong blue, in the lantern's light or the hollow's; the hollow's crystals
// are paler, its slime green.
bool shirtBlue(PixelColour c) {
    return c.blue >= 170 && c.blue - c.red >= 110 && c.blue - c.green >= 30 && c.green >= 70;
}

// The rows the miner stands in, top and bottom, by his shirt in the play area, nothing when
// it does not show: his head above it and his legs below it are each about its height.
std::optional<std::pair<int, int>> minerRows(const CapturedImage& frame) {
    int top = frame.height, bottom = -1, pixels = 0;
    for (int y = PlayArea.y; y < PlayArea.y + PlayArea.height; ++y) {
        const int row = int(shareWhere(frame, {PlayArea.x, y, PlayArea.width, 1}, shirtBlue) * PlayArea.width + 0.5);
        if (row == 0) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        pixels += row;
    }
    if (pixels < 20) return std::nullopt;
    const int height = bottom - top + 1;
    return std::make_pair(top - height, bottom + height);
}

// What speaks against the banner standing off the miner, empty when nothing does: none of
// the rows where the banner's plate shows, unlike the frame without it, is at his height.
// At the hollow's arrival he stands at the left end of the banner's width, where a banner
// at his height touches him.
std::string bannerOverTheMiner(const CapturedImage& shown, const CapturedImage& absent) {
    const std::optional<std::pair<int, int>> miner = minerRows(shown);
    if (!miner) return "the miner is not seen; ";
    const SubjectLook::Colour& plate = BannerLook.colours.front();
    const auto isPlate = [&](const std::uint8_t* p) {
        return std::abs(p[2] - plate.red) <= BannerLook.tolerance && std::abs(p[1] - plate.green) <= BannerLook.tolerance &&
               std::abs(p[0] - plate.blue) <= BannerLook.tolerance;
    };
    for (int y = miner->first; y <= miner->second; ++y) {
        // A row of the plate spans some 330 pixels.
        int newPlate = 0;
        const std::uint8_t* const start = shown.pixels.data();
        forEachPixel(shown, {PlayArea.x, y, PlayArea.width, 1}, [&](const std::uint8_t* p) {
            newPlate += isPlate(p) && !isPlate(absent.pixels.data() + (p - start));
        });
        if (newPlate >= 100)
            return "the banner's plate shows in row " + std::to_string(y) + ", at the height of the miner (rows " +
                   std::to_string(miner->first) + " to " + std::to_string(miner->second) + "); ";
    }
    return "";
}

class CinderHollowTest : public PlayerTest, public ::testing::WithParamInterface<PictureRun> {
protected:
    // The claim as the quests leave it when Crake sends the miner to the hollow: the pick
    // sharpened and the drill bought, ladders left.
    void writeClaimBeforeTheHollow() const {
        writeClaim(user, {"q_glimmer", {{"ladder", 3}, {"pickaxe_pre", 1}, {"drill_1", 1}}, ""});
    }
};

TEST_P(CinderHollowTest, EnteringTheHollowEndsItsQuestAndTheNextQuestsBannerShows) {
    writeClaimBeforeTheHollow();
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log(), GetParam().arguments);
    GameProcess& game = *running;
    ASSERT_NO_FATAL_FAILURE(playInto(game, "shalebury"));
    EXPECT_EQ(logged("Started state Intro"), 0u) << "the claim has seen the intro";

    // Right onto the hatch and down it; the drill's door stands on the rock right of the
    // mine's arrival, against the post on its deep shaft's lip: short strokes, "activate"
    // after each.
    holdKeysUntil(game, "Right", [](const MinerPlace& at) { return at.x >= HatchWestEnd; });
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered mine1 at [start]")) << failureText();
    ASSERT_TRUE(walkUntilLogged(game, "Right", "Entered cinder_hollow at [start]")) << failureText();

    const std::string banner = "banner banner_quest quest_back_to_town";
    ASSERT_TRUE(waitUntilWithin(game, [&] { return logged("Showed " + banner) > 0; }, 60s)) << failureText();
    const std::string name = "hollow-" + GetParam().name;
    // Past its intro, standing.
    const std::optional<CapturedImage> shown = keepFrame(game, name + "-banner", 800ms);
    ASSERT_TRUE(shown);
    // Once it has closed, and no other banner stands, its place shows the hollow alone.
    ASSERT_TRUE(waitUntilWithin(game, [&] { return logged("Closed " + banner) > 0; }, 60s)) << failureText();
    std::optional<CapturedImage> absent;
    for (int attempt = 0; attempt < 10 && !absent; ++attempt) {
        const auto noBanner = [&] { return logged("Showed banner ") == logged("Closed banner "); };
        ASSERT_TRUE(waitUntilWithin(game, noBanner, 60s)) << failureText();
        absent = keepFrame(game, name + "-without-the-banner", 300ms);
        if (!noBanner()) absent.reset();
    }
    ASSERT_TRUE(absent) << failureText();
    std::string missing;
    for (const FrameArea& place : BannerPlaces) {
        const std::string there = subjectMissing(*shown, *absent, place, BannerLook);
        if (there.empty()) {
            missing.clear();
            break;
        }
        missing += there;
    }
    expectFinding(GetParam(), missing, "the banner");
    EXPECT_EQ(bannerOverTheMiner(*shown, *absent), "") << "the banner stands over the miner";

    expectAnEndWithoutErrors(game);
}

// Out of the hollow and in again by keys, as players walk it. A tap of E let go as it is
// pressed, which the game takes with its release in one frame, however long a busy machine
// makes the frame, so shorter than a step of the game, in each stroke of the walk into the way out takes the miner out
// once, and more such taps where he arrives lead nowhere: a ladder set after them says he
// stands in the mine beside the door, and the log holds no second entry into the hollow. From
// there Right is held down until he stands still, and on while E is tapped: the post on the
// shaft's lip stops him at the door, and E there takes him into the hollow again, where a
// walk past the door would have been a fall to his death.
class HollowDoorTest : public PlayerTest {
protected:
    void play(const std::string& keys) const { EXPECT_TRUE(onGameWindow(keys)) << keys; }
    // With the keys held, waits until the trace shows the miner `distance` units from where
    // he stood, standing still, or out of the level (WalkedOn).
    void walkOn(GameProcess& game, int distance) const {
        const std::optional<MinerPlace> start = minerPlace();
        if (start) waitForTrace(WalkedOn{*start, distance}, 60s, &game);
    }
};

TEST_F(HollowDoorTest, ATapOfETakesTheMinerOutOnceAndAWalkToTheDoorStopsAtThePost) {
    // The ladder in hand, the second of the miner's tools after the lamp.
    PlayedClaim claim{"q_glimmer", {{"ladder", 3}, {"pickaxe_pre", 1}, {"drill_1", 1}}, "cinder_hollow"};
    claim.toolIndex = 1;
    writeClaim(user, claim);
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_NO_FATAL_FAILURE(playInto(game, "cinder_hollow"));

    const std::string out = "Entered mine1 at [cave]";
    const auto outside = [&] { return logged(out) > 0; };
    for (int stroke = 0; stroke < 40 && game.running() && !outside(); ++stroke) {
        play("keydown Left");
        walkOn(game, ShortStroke);
        // Left let go first: a busy game that takes the tap a frame before the release
        // walks the miner on in the mine for that frame's steps, past the door's cell.
        play("keyup Left keydown e keyup e");
        waitUntilWithin(game, outside, 1s);
    }
    ASSERT_TRUE(outside()) << failureText();

    // A ladder set where he stands says that the game takes keys in the mine, and where he
    // stands: on the floor left of the door, where he came out. Then more taps of E, a fifth
    // of a second of the game's time apart, each followed by a ladder refused where the first
    // stands, which the game answers only after the tap: together more than the half second
    // a level waits before anything in it can be used.
    const std::string placed = "Placed ladder at ";
    EXPECT_TRUE(pressUntilAnother(game, "k", placed)) << failureText();
    EXPECT_EQ(logged(placed + "(860, 120)"), 1u) << failureText();
    const std::string refused = "Refused a building: buildings_ladder_in_the_way";
    const auto backIn = [&] { return logged("Entered cinder_hollow") > 1; };
    for (int tap = 0; tap < 6 && game.running() && !backIn(); ++tap) {
        play("keydown e keyup e");
        waitGameTime(200ms, &game);
        const std::size_t before = logged(refused);
        for (int attempt = 0; attempt < 10 && !backIn() && logged(refused) == before; ++attempt) {
            pressKey("k");
            game.waitUntil([&] { return backIn() || logged(refused) > before; }, 2s);
        }
    }
    EXPECT_EQ(logged("Entered cinder_hollow"), 1u) << "taken back into the hollow\n" << failureText();
    EXPECT_EQ(logged("Entered mine1"), 1u) << failureText();

    const std::string in = "Entered cinder_hollow at [start]";
    play("keydown Right");
    walkOn(game, 1000);
    const bool entered = pressUntilAnother(game, "e", in);
    play("keyup Right");
    EXPECT_TRUE(entered) << failureText();
    EXPECT_EQ(logged("Opened screen message_gameover"), 0u) << failureText();

    expectAnEndWithoutErrors(game);
}

INSTANTIATE_TEST_SUITE_P(Banners, CinderHollowTest,
                         ::testing::ValuesIn(drawnAndHidden("hideBanners")), pictureRunName);

} // namespace
} // namespace zor::test
