// The range of the amounts play adds to: gains stop at its ends, and readers bring a stored
// value into it, noting what they changed.

#include "game/world/progress/Amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace zor {
namespace {

TEST(Amounts, AddingStopsAtTheEndsOfTheRangeInsteadOfOverflowing) {
    constexpr std::int64_t Least64 = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Most64 = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int32_t amount;
        std::int64_t change;
        std::int32_t sum;
    };
    // MaxAmount bounds both ends: a start of INT32_MAX, already above it, comes out at MaxAmount,
    // and changes over the full 64-bit range clamp instead of wrapping.
    const Case cases[] = {
        {5, 7, 12},
        {MaxAmount - 1, 5, MaxAmount},
        {std::numeric_limits<std::int32_t>::max(), 1, MaxAmount},
        {-MaxAmount + 1, -5, -MaxAmount},
        {0, Most64, MaxAmount},
        {0, Least64, -MaxAmount},
        {-MaxAmount, 3, -MaxAmount + 3},
    };
    for (const Case& c : cases) {
        std::int32_t amount = c.amount;
        addToAmount(amount, c.change);
        EXPECT_EQ(amount, c.sum) << c.amount << " + " << c.change;
    }
}

TEST(Amounts, AStoredValueOutsideItsRangeIsBroughtInAndNoted) {
    RangeNotes notes;
    std::int32_t inRange = 40;
    // A value already in range is left as it is and adds no note.
    bringIntoRange(inRange, 0, 100, "orbs", &notes);
    EXPECT_EQ(inRange, 40);
    EXPECT_TRUE(notes.empty());

    std::int32_t above = 250;
    bringIntoRange(above, 0, 100, "orbs", &notes);
    EXPECT_EQ(above, 100);
    std::int32_t below = -1;
    bringIntoRange(below, 0, 100, "deaths", nullptr);  // no notes asked for
    EXPECT_EQ(below, 0);
    double time = std::nan("");
    // NaN is outside every range and is taken as the low end; infinity is taken as the high end.
    bringIntoRange(time, 0.0, 60.0, "time", &notes);
    EXPECT_EQ(time, 0.0);
    double endless = std::numeric_limits<double>::infinity();
    bringIntoRange(endless, 0.0, 60.0, "time", &notes);
    EXPECT_EQ(endless, 60.0);
    // Each note gives the name, the stored value as printed, the range and the value taken; the
    // deaths case added none, since no list was passed.
    EXPECT_EQ(notes, (RangeNotes{"orbs 250 is outside 0 to 100 and is taken as 100",
                                 "time nan is outside 0 to 60 and is taken as 0",
                                 "time inf is outside 0 to 60 and is taken as 60"}));
}

} // namespace
} // namespace zor
