#pragma once
// Cash, orbs, experience, item counts and the slots' totals are counts that play adds to,
// and a file may hold any value in them. Readers bring a stored value into its range (and
// note it for a warning naming the file); amounts stay within -MaxAmount to MaxAmount, far
// inside 32 bits, and gains stop at the range's ends instead of overflowing.

#include <cstdint>
#include <string>
#include <vector>

namespace zor {

constexpr std::int32_t MaxAmount = 999'999'999;

// What a reader changed, one text a value ("cash 2147483647 is outside -999999999 to
// 999999999 and is taken as 999999999").
using RangeNotes = std::vector<std::string>;

// The value within -MaxAmount to MaxAmount.
std::int32_t clampedAmount(std::int64_t value);
// amount + change, within -MaxAmount to MaxAmount.
void addToAmount(std::int32_t& amount, std::int64_t change);

// Brings a stored value into `lowest` to `highest` (a double that is no number becomes
// `lowest`); when it changed and `notes` is given, a note names `what` and both values.
void bringIntoRange(std::int32_t& value, std::int32_t lowest, std::int32_t highest, const std::string& what,
                    RangeNotes* notes);
void bringIntoRange(double& value, double lowest, double highest, const std::string& what, RangeNotes* notes);

// One warning: the file's path, then the notes.
void warnOfRangeNotes(const std::string& logSource, const std::string& path, const RangeNotes& notes);

} // namespace zor
