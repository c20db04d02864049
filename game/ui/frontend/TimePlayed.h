#pragma once
// Time played as the front end shows it: hours and minutes, "%1%:%2%", each at least two
// digits ("01:05", "125:00").

#include <string>

namespace zor {

std::string formatTimePlayed(double seconds);

} // namespace zor
