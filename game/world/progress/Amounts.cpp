/*
 * Keeps counts in range. Sums are done in 64 bits and clamped to -MaxAmount to MaxAmount. Stored
 * values are pulled into a given range, with a note of each change, and all the notes of one file
 * are logged as a single warning.
 */
#include "game/world/progress/Amounts.h"

#include "Framework/core/log/LogHandler.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zor {

namespace {

template <class T>
void noteChange(T before, T lowest, T highest, T after, const std::string& what, RangeNotes* notes) {
    if (!notes) return;
    std::ostringstream text;
    // A precision of 15 prints a double's real value in the note, not the stream's default six
    // significant digits.
    text.precision(15);
    text << what << " " << before << " is outside " << lowest << " to " << highest << " and is taken as " << after;
    notes->push_back(text.str());
}

} // namespace

std::int32_t clampedAmount(std::int64_t value) {
    return std::int32_t(std::clamp<std::int64_t>(value, -MaxAmount, MaxAmount));
}

void addToAmount(std::int32_t& amount, std::int64_t change) {
    // The sum is done in 64 bits before clamping. Example: 999999000 + 5000 gives 1000004000,
    // which is taken as 999999999.
    amount = clampedAmount(std::int64_t(amount) + change);
}

void bringIntoRange(std::int32_t& value, std::int32_t lowest, std::int32_t highest, const std::string& what,
                    RangeNotes* notes) {
    const std::int32_t within = std::clamp(value, lowest, highest);
    if (within == value) return;
    noteChange(value, lowest, highest, within, what, notes);
    value = within;
}

void bringIntoRange(double& value, double lowest, double highest, const std::string& what, RangeNotes* notes) {
    // NaN fails every comparison clamp makes, so it is mapped to `lowest` explicitly.
    const double within = std::isnan(value) ? lowest : std::clamp(value, lowest, highest);
    if (within == value) return;
    noteChange(value, lowest, highest, within, what, notes);
    value = within;
}

void warnOfRangeNotes(const std::string& logSource, const std::string& path, const RangeNotes& notes) {
    if (notes.empty()) return;
    std::string text = path + ":";
    for (std::size_t i = 0; i < notes.size(); ++i) text += (i == 0 ? " " : "; ") + notes[i];
    LogHandler::log(LogHandler::Warning, logSource, text);
}

} // namespace zor
