#pragma once
// A destination marker that lives only while its owner keeps showing it: each keep gives it
// KeepAliveTime more, so it vanishes by itself soon after its owner stops.

#include <cstdint>
#include <optional>

#include "Framework/core/math/Vector.h"

namespace zor {

class Destination;
class World;

class KeptDestination {
public:
    static constexpr float KeepAliveTime = 0.5f;  // seconds

    bool placed() const { return m_id != 0; }
    // Spawns a new marker at `position` and keeps it; its appearance is the caller's.
    Destination& place(World& world, const fpVector2& position);
    // The placed marker with its time renewed, moved to `position` when one is given; null,
    // and forgotten, when it is gone or none was placed.
    Destination* keep(World& world, const std::optional<fpVector2>& position = std::nullopt);
    // Stops keeping the marker, which then goes by itself.
    void forget() { m_id = 0; }

private:
    std::int32_t m_id = 0;
};

} // namespace zor
