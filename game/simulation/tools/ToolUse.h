#pragma once
// The player's tools: choosing a usable one, and using it to place a building (lamp,
// ladder, jump plate, teleporter) or throw dynamite. A tool's item is spent only when the
// use succeeds; a refused tool with an item cue "building_not_possible" and flashes the
// tool slot.
//
// Main thread, inside the player step.

#include <cstdint>
#include <string>

namespace zor {

class ActorObject;
class GameObjectSimulator;
class World;

// When the player asked for another tool: the first usable tool from the requested one on
// becomes current; with none usable the request falls back to the current tool.
void chooseTool(const World& world, ActorObject& player);

// A counted item just gained that one of the player's tools spends goes into the hand
// while the tool there cannot be used, as a bought one does: a miner handed his first
// ladders holds one, where he would otherwise hold an empty lamp and see nothing of them.
void holdGainedTool(const World& world, ActorObject& player, const std::string& item);

// Uses the player's tool at `toolIndex`; true when it was placed or thrown. An index
// outside the tools, or a tool whose required upgrade is missing, does nothing.
bool useTool(GameObjectSimulator& objects, std::int32_t toolIndex);

// Whether the tool key, pressed now, would hang the next ladder under the foot of the
// ladders the player climbs: the ladder in hand, one left, building allowed here, and room
// under the foot he holds on at.
bool toolHangsNextLadder(GameObjectSimulator& objects, const ActorObject& player);

} // namespace zor
