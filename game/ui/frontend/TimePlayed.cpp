#include "game/ui/frontend/TimePlayed.h"

#include <cmath>
#include <cstdio>

namespace zor {

std::string formatTimePlayed(double seconds) {
    const double safe = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    const long long hours = static_cast<long long>(safe / 3600.0);
    const long long minutes = static_cast<long long>(std::fmod(safe / 60.0, 60.0));
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", hours, minutes);
    return text;
}

} // namespace zor
