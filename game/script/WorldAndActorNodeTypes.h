#pragma once
// The registration of the action node types that act on the world, the presentation, the
// player and other actors.

namespace zor {

// Registers the 25 types: SetSolid, SetVisible, SetAnimation, Spawn, WorldText,
// ShowDestination, Fade, HideUI, CameraTarget, CameraShake, ShowIndicator, ShowBanner,
// Sound, Music, Conversation, Shop, PlayerInputFrozen, PlayerHealth, PlayerLight,
// PlayerWater, TriggerBehavior, WalkTo, Follow, PatrolConfig, Stop.
void registerWorldAndActorNodeTypes();

} // namespace zor
