#include "game/world/progress/SaveState.h"

#include "game/world/progress/RecordLimits.h"

#include "Framework/core/io/ByteReader.h"
#include "Framework/core/io/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace zor {

void SaveState::writeCheckpointValues(ByteWriter& writer) const {
    writer.writeFloat(hitPoints);
    writer.writeFloat(water);
    writer.writeFloat(lightTime);
    writer.writeU8(saturated<std::uint8_t>(weaponIndex));
    // Read back signed, and -1 is the only index below 0 (no tool): the low 8 bits of 200
    // would come back as -56.
    writer.writeU8(std::uint8_t(std::int8_t(std::clamp(toolIndex, -1, 127))));
}

namespace {

// Far above any the game data gives, and exact in a float, so a value held to it reads back
// unchanged.
constexpr double MaxVitalValue = 1'000'000.0;

// A vital value that is no finite number, or a huge one, would reach the player and every
// sum and conversion made of it (the shop's price of a refill, say).
void readVitalValue(ByteReader& reader, float& value, float replacement, const char* what, RangeNotes* notes) {
    float read = value;
    reader.readFloat(read);
    if (!std::isfinite(read)) {
        if (notes) {
            std::ostringstream text;
            text << what << " " << read << " is no finite number and is taken as " << replacement;
            notes->push_back(text.str());
        }
        read = replacement;
    }
    double within = read;
    bringIntoRange(within, -MaxVitalValue, MaxVitalValue, what, notes);
    value = float(within);
}

} // namespace

void SaveState::readCheckpointValues(ByteReader& reader, RangeNotes* notes) {
    // Hit points below 0 stand for none stored: the player starts as defined.
    readVitalValue(reader, hitPoints, -1.0f, "hit points", notes);
    readVitalValue(reader, water, 0.0f, "water", notes);
    readVitalValue(reader, lightTime, 0.0f, "light time", notes);
    const std::uint8_t weapon = reader.readU8();
    if (!reader.overflow()) weaponIndex = weapon;
    const std::uint8_t tool = reader.readU8();
    if (!reader.overflow()) toolIndex = std::int8_t(tool);
}

void SaveState::swap(SaveState& other) {
    using std::swap;
    swap(names, other.names);
    swap(levels, other.levels);
    progress.swap(other.progress);
    swap(hitPoints, other.hitPoints);
    swap(water, other.water);
    swap(lightTime, other.lightTime);
    swap(weaponIndex, other.weaponIndex);
    swap(toolIndex, other.toolIndex);
}

} // namespace zor
