#include "game/ui/ingame/BannerPlace.h"

namespace zor {
namespace {

// Clear of the miner by a little more than his outline.
constexpr float Margin = 4.0f;

bool covers(const fpRect& place, const fpRect& miner) {
    return place.x - Margin < miner.right() && miner.x < place.right() + Margin && place.y - Margin < miner.bottom() &&
           miner.y < place.bottom() + Margin;
}

} // namespace

void BannerPlace::follow(const fpRect& home, float mirroredOffset, const fpRect& miner) {
    const fpRect here(home.x, home.y + m_offset, home.w, home.h);
    if (covers(here, miner)) m_offset = m_offset == 0.0f ? mirroredOffset : 0.0f;
}

} // namespace zor
