/*
 * Each follow call decides whether the banner flips between its home and mirrored place, by
 * testing both places against the miner and the prompts.
 */
#include "game/ui/ingame/BannerPlace.h"

#include <algorithm>

namespace zor {
namespace {

// Clear of the miner by a little more than his outline.
constexpr float Margin = 4.0f;

// Overlap with the place grown by Margin on every side; edges that only touch do not count.
bool covers(const fpRect& place, const fpRect& miner) {
    return place.x - Margin < miner.right() && miner.x < place.right() + Margin && place.y - Margin < miner.bottom() &&
           miner.y < place.bottom() + Margin;
}

} // namespace

void BannerPlace::follow(const fpRect& home, float mirroredOffset, const fpRect& miner,
                         const std::vector<fpRect>& prompts) {
    const auto placed = [&](float offset) { return fpRect(home.x, home.y + offset, home.w, home.h); };
    const auto coversPrompt = [&](const fpRect& place) {
        return std::any_of(prompts.begin(), prompts.end(), [&](const fpRect& prompt) { return covers(place, prompt); });
    };
    m_mirroredOffset = mirroredOffset;
    const fpRect here = placed(offset());
    // The other place is the one not stood at now: home when mirrored, the mirrored offset when
    // not.
    const fpRect other = placed(m_mirrored ? 0.0f : mirroredOffset);
    if (covers(here, miner) || (coversPrompt(here) && !covers(other, miner) && !coversPrompt(other)))
        m_mirrored = !m_mirrored;
}

} // namespace zor
