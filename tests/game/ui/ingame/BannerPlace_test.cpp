// Where a text banner stands: at home low in the view, mirrored into the upper half off the
// miner, and off a key prompt only to a place clear of the miner and every prompt, never to
// and fro.

#include "game/ui/ingame/BannerPlace.h"

#include <vector>

#include <gtest/gtest.h>

namespace zor {
namespace {

// The quest banner's places in the 640 x 360 view: its home and mirrored 110 above it.
const fpRect Home(160.0f, 212.0f, 320.0f, 46.0f);
constexpr float Mirrored = -110.0f;
const fpRect MinerClear(40.0f, 160.0f, 20.0f, 36.0f);
const fpRect MinerUnderHome(300.0f, 215.0f, 20.0f, 36.0f);
const fpRect MinerUnderMirrored(300.0f, 110.0f, 20.0f, 36.0f);
const fpRect PromptAtHome(280.0f, 220.0f, 80.0f, 16.0f);
const fpRect PromptAtMirrored(280.0f, 120.0f, 80.0f, 16.0f);

TEST(BannerPlace, MovesOffTheMinerAndOffAKeyPromptOnlyToAClearPlace) {
    const struct {
        const char* what;
        float start;
        fpRect miner;
        std::vector<fpRect> prompts;
        float offset;
    } cases[] = {
        {"nothing under it", 0.0f, MinerClear, {}, 0.0f},
        {"the miner under its home", 0.0f, MinerUnderHome, {}, Mirrored},
        {"the miner under it mirrored", Mirrored, MinerUnderMirrored, {}, 0.0f},
        {"a lesson under its home", 0.0f, MinerClear, {PromptAtHome}, Mirrored},
        {"a lesson under it mirrored", Mirrored, MinerClear, {PromptAtMirrored}, 0.0f},
        {"a lesson under its home, the miner under the other place", 0.0f, MinerUnderMirrored, {PromptAtHome}, 0.0f},
        {"a lesson at each place", 0.0f, MinerClear, {PromptAtHome, PromptAtMirrored}, 0.0f},
        {"the miner under its home, a lesson at the other place", 0.0f, MinerUnderHome, {PromptAtMirrored},
         Mirrored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BannerPlace place;
        if (c.start != 0.0f) place.follow(Home, Mirrored, MinerUnderHome, {});
        ASSERT_EQ(place.offset(), c.start);
        place.follow(Home, Mirrored, c.miner, c.prompts);
        EXPECT_EQ(place.offset(), c.offset);
        // Placed once, it stays while nothing changes: no to and fro.
        place.follow(Home, Mirrored, c.miner, c.prompts);
        EXPECT_EQ(place.offset(), c.offset) << "the next step";
    }
}

} // namespace
} // namespace zor
