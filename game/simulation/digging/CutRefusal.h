#pragma once
// The words for a blow on a block its tool cannot cut. A new miner hammering bedrock or
// glimmerstone sees no crack and cannot tell a block nothing cuts from one that wants a
// better tool: the line names the block and, where one will, the tool that cuts it.

#include <string>

namespace zor {

struct DamageData;
struct TileType;

// Whether the tile's tier stops the damage: a solid tile of tier 0, which nothing cuts, or
// one above the damage's tier. A one-sided tile struck from its closed side is not refused
// here: no better tool cuts it either.
bool tierRefuses(const TileType& type, const DamageData& damage);

// The line that tells the player so, by the tile's texture (the block as the player sees
// it): "cannot_cut_<weapon>_<texture>" where the language table has it, else
// "cannot_cut_<texture>", else "cannot_cut".
std::string cutRefusalLine(const std::string& weapon, const TileType& type);

} // namespace zor
