/*
 * Turns one frame's input into the player's intent fields. readPlayerControls does nothing but
 * reset the aim when controls are locked and returns false. Otherwise it sets the direction
 * presses, the move vector under the wall-jump lock, jump, attack, aim, run, activate and tool
 * requests, and weapon and tool choices, then returns true. Press flags such as jumpPressed are
 * only ever set here, so a press lasts until some later step clears it. finishPlayerControls runs
 * afterward to clear activatePressed and send a pending look-up.
 */
#include "game/simulation/movement/PlayerControls.h"

#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/ItemCountMap.h"

#include "Framework/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// A stick below this share of its travel means no push.
constexpr float DeadZone = 0.15f;
const std::string MenuSelectCue = "menu_select";

// Outside the dead zone the sign alone counts: 0.1 gives 0 and -0.4 gives -1.
float axisWish(float value) {
    if (std::fabs(value) < DeadZone) return 0.0f;
    return value < 0.0f ? -1.0f : 1.0f;
}

void queueCue(World& world, const ActorObject& player, const std::string& cue) {
    world.soundRequests.push_back(SoundRequest{cue, player.getPosition(), 1.0f});
}

// The diagonal goes to the axis whose button changed last.
void aim(ActorObject& player, const iVector2& direction) {
    // With last input (1, 0) and now (1, -1), x did not change but y did, so the aim is (0, -1).
    // If neither axis changed, the aim is kept.
    if (direction.x == 0 || direction.y == 0)
        player.aimDirection = direction;
    else if (direction.x != player.lastDirectionInput.x)
        player.aimDirection = iVector2(direction.x, 0);
    else if (direction.y != player.lastDirectionInput.y)
        player.aimDirection = iVector2(0, direction.y);
    player.lastDirectionInput = direction;
}

// Weapon 0 is never chosen by cycling; a weapon whose upgrade the player lacks is passed.
void cycleWeapon(World& world, ActorObject& player) {
    const auto& weapons = player.definition().weapons;
    const auto count = std::int32_t(weapons.size());
    for (std::int32_t i = 0; i < count; ++i) {
        // The search starts after the current choice and wraps around; the double modulo keeps
        // even a negative choice in range. With 4 weapons and 3 chosen it tries 0 (skipped), then
        // 1. An empty list or no allowed weapon leaves the choice as it was.
        const std::int32_t next = ((player.requestedWeapon + i + 1) % count + count) % count;
        if (next == 0) continue;
        const std::string& upgrade = weapons[std::size_t(next)].requiredUpgrade;
        if (upgrade.empty() || hasItemAmount(upgrade, world.progress.items, 1)) {
            player.requestedWeapon = next;
            return;
        }
    }
}

void aimWhereFacing(ActorObject& player) {
    if (player.aimDirection.x == 0 && player.aimDirection.y == 0)
        player.aimDirection.x = std::int32_t(player.facing.x);
}

} // namespace

fpVector2 directionButtonsAsVector(const InputState& input) {
    const iVector2 cells = directionButtonsAsCells(input);
    return {float(cells.x), float(cells.y)};
}

iVector2 directionButtonsAsCells(const InputState& input) {
    // Opposite buttons held together cancel to 0.
    const std::int32_t x = (input.isHeld("move_right") ? 1 : 0) - (input.isHeld("move_left") ? 1 : 0);
    const std::int32_t y = (input.isHeld("move_down") ? 1 : 0) - (input.isHeld("move_up") ? 1 : 0);
    return {std::clamp(x, -1, 1), std::clamp(y, -1, 1)};
}

// Any busy flag or a running knockback locks the controls.
bool controlsLocked(const ActorObject& player) { return player.busyFlags != 0 || player.knockbackTime > 0.0f; }

bool readPlayerControls(World& world, ActorObject& player, const InputState& input) {
    if (controlsLocked(player)) {
        // While locked, only the aim is reset, to the facing; every other intent field keeps its
        // value.
        player.aimDirection = iVector2();
        aimWhereFacing(player);
        return false;
    }
    player.downPressed = input.wasPressed("move_down");
    player.upPressed = input.wasPressed("move_up");
    player.leftPressed = input.wasPressed("move_left");
    player.rightPressed = input.wasPressed("move_right");

    const fpVector2 wish = directionButtonsAsVector(input);
    player.moveVector = {axisWish(wish.x), axisWish(wish.y)};
    // While the lock runs, a push toward the sign of wallJumpLockDirection is zeroed; a lock
    // direction of 0 blocks neither side.
    if (player.wallJumpLockTime > 0.0f &&
        ((player.moveVector.x > 0.0f && player.wallJumpLockDirection >= 1) ||
         (player.moveVector.x < 0.0f && player.wallJumpLockDirection < 0)))
        player.moveVector.x = 0.0f;

    if (input.wasPressed("jump")) player.jumpPressed = true;
    player.jumpHeld = input.isHeld("jump");
    // With attackRepeat, holding the button requests an attack every frame; attackQueued counts
    // only fresh presses.
    if ((player.attackRepeat && input.isHeld("attack")) || input.wasPressed("attack")) player.attackPressed = true;
    if (input.wasPressed("attack")) ++player.attackQueued;
    const iVector2 pointed = directionButtonsAsCells(input);
    // A direction let go while the swing winds up leaves the swing where it pointed: W tapped
    // with J strikes up, although W is up again before the blow lands.
    if (!(player.attackTimer > 0.0f) || pointed != iVector2()) aim(player, pointed);
    player.runHeld = input.isHeld("run");
    // A running, moving player cannot activate.
    if (input.wasPressed("activate") && !(player.running && player.physicalObject.velocity.x != 0.0f))
        player.activatePressed = true;
    if (input.wasPressed("use_tool")) player.useToolPressed = true;

    if (input.wasPressed("cycle_weapon")) {
        queueCue(world, player, MenuSelectCue);
        cycleWeapon(world, player);
    }
    if (input.wasPressed("weapon_1")) player.requestedWeapon = 1;
    if (input.wasPressed("weapon_2")) player.requestedWeapon = 2;
    if (input.wasPressed("weapon_3")) player.requestedWeapon = 3;
    // Without tools there is nothing to cycle through.
    const auto tools = std::int32_t(player.definition().tools.size());
    if (input.wasPressed("cycle_tool") && tools > 0) {
        // The tool index wraps around the definition's tool list.
        player.requestedToolIndex = ((player.requestedToolIndex + 1) % tools + tools) % tools;
        queueCue(world, player, MenuSelectCue);
    }
    aimWhereFacing(player);
    return true;
}

void finishPlayerControls(ActorObject& player) {
    // A look-up request is sent as one animation input and then dropped.
    player.activatePressed = false;
    if (!player.lookUpRequest) return;
    player.sendAnimationInput("look_up", player.definition().animationState);
    player.lookUpRequest = false;
}

} // namespace zor
