#include "game/ui/frontend/TimePlayed.h"

#include "game/simulation/GameSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zor {

std::string formatTimePlayed(double seconds) {
    // The session's reader keeps the time within its range; a time from elsewhere is shown
    // as the nearest one in it rather than overflowing the counts.
    const double shown = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, GameSession::MaxTimePlayed);
    const long long hours = static_cast<long long>(shown / 3600.0);
    const long long minutes = static_cast<long long>(std::fmod(shown / 60.0, 60.0));
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", hours, minutes);
    return text;
}

} // namespace zor
