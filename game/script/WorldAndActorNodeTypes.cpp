/*
 * Registers the script action node types for the world, the presentation, the player and other
 * actors. Each type name is paired with a factory made by makeScriptNode for the node class that
 * carries it, all through registerScriptNodeType.
 */
#include "game/script/WorldAndActorNodeTypes.h"

#include "game/script/ActorActionNodes.h"
#include "game/script/PresentationActionNodes.h"
#include "game/script/ScriptNodeRegistry.h"
#include "game/script/WorldActionNodes.h"

namespace zor {

// The six world nodes come first; their classes pass these same names to their base constructors
// (SetSolid, SetVisible, SetAnimation, Spawn, WorldText, ShowDestination). The presentation,
// player and actor nodes follow. A new node type needs its own line here, or its name has no
// factory.
void registerWorldAndActorNodeTypes() {
    registerScriptNodeType("SetSolid", &makeScriptNode<ScriptNodeSetSolid>);
    registerScriptNodeType("SetVisible", &makeScriptNode<ScriptNodeSetVisible>);
    registerScriptNodeType("SetAnimation", &makeScriptNode<ScriptNodeSetAnimation>);
    registerScriptNodeType("Spawn", &makeScriptNode<ScriptNodeSpawn>);
    registerScriptNodeType("WorldText", &makeScriptNode<ScriptNodeWorldText>);
    registerScriptNodeType("ShowDestination", &makeScriptNode<ScriptNodeShowDestination>);
    registerScriptNodeType("Fade", &makeScriptNode<ScriptNodeFade>);
    registerScriptNodeType("HideUI", &makeScriptNode<ScriptNodeHideUI>);
    registerScriptNodeType("CameraTarget", &makeScriptNode<ScriptNodeCameraTarget>);
    registerScriptNodeType("CameraShake", &makeScriptNode<ScriptNodeCameraShake>);
    registerScriptNodeType("ShowIndicator", &makeScriptNode<ScriptNodeShowIndicator>);
    registerScriptNodeType("ShowBanner", &makeScriptNode<ScriptNodeShowBanner>);
    registerScriptNodeType("Sound", &makeScriptNode<ScriptNodeSound>);
    registerScriptNodeType("Music", &makeScriptNode<ScriptNodeMusic>);
    registerScriptNodeType("Conversation", &makeScriptNode<ScriptNodeConversation>);
    registerScriptNodeType("Shop", &makeScriptNode<ScriptNodeShop>);
    registerScriptNodeType("PlayerInputFrozen", &makeScriptNode<ScriptNodePlayerInputFrozen>);
    registerScriptNodeType("PlayerHealth", &makeScriptNode<ScriptNodePlayerHealth>);
    registerScriptNodeType("PlayerLight", &makeScriptNode<ScriptNodePlayerLight>);
    registerScriptNodeType("PlayerWater", &makeScriptNode<ScriptNodePlayerWater>);
    registerScriptNodeType("TriggerBehavior", &makeScriptNode<ScriptNodeTriggerBehavior>);
    registerScriptNodeType("WalkTo", &makeScriptNode<ScriptNodeWalkTo>);
    registerScriptNodeType("Follow", &makeScriptNode<ScriptNodeFollow>);
    registerScriptNodeType("PatrolConfig", &makeScriptNode<ScriptNodePatrolConfig>);
    registerScriptNodeType("Stop", &makeScriptNode<ScriptNodeStop>);
}

} // namespace zor
