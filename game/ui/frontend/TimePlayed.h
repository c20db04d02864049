#pragma once
// Time played as the front end shows it: hours and minutes, "%1%:%2%", each at least two
// digits ("01:05", "125:00"). A time below 0 or that is no number shows as 0, one above
// GameSession::MaxTimePlayed as that.

#include <string>

namespace zor {

std::string formatTimePlayed(double seconds);

} // namespace zor
