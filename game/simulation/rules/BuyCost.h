#pragma once

#include <cstdint>

namespace zor {

// The price of one purchase.
struct BuyCost {
    std::int32_t cash = 0;
    std::int32_t orbs = 0;
};

} // namespace zor
