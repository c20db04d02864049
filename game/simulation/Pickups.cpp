// What the player gets from a resource it touches, and the floating texts of pickups and
// of messages over the player's head.

#include "game/simulation/GameObjectSimulator.h"

#include "game/simulation/GameSession.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/ResourceObject.h"
#include "game/world/entity/WorldText.h"
#include "game/world/progress/Amounts.h"
#include "game/world/progress/OwnedCounts.h"

#include "game/definitions/InventoryItemDefinition.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/core/localization/LocalizedFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zor {

namespace {

constexpr float InventoryPanelSeconds = 3.0f;
// A full turn in radians, used to give a pickup effect any rotation.
constexpr float FullTurn = 6.2831855f;
constexpr float PickupTextScale = 0.5f;
// A negative y speed moves text upward, the same direction in which the head message is placed
// above the body.
constexpr float RisingSpeed = -20.0f;
constexpr float PulseSeconds = 0.5f;
constexpr float SmallTextSeconds = 0.7f;
constexpr float SmallTextExtraTime = 0.1f;
constexpr float MessageCooldownSeconds = 1.0f;
// Over the activation prompt's bubble (50 over the feet, some 30 high), which is drawn over
// the world and would hide a message rising from just over the head.
constexpr float MessageAboveHead = 46.0f;

// Keeps a value between 0 and maximum.
float clampedTo(float value, float maximum) { return std::min(std::max(value, 0.0f), maximum); }

// Hundredths of a gain, cut toward zero.
std::int32_t hundredths(float gain) { return std::int32_t(std::trunc(gain * 100.0f)); }

// Without a localization handler, the line id itself is shown.
const std::string& localLine(const std::string& id) {
    return LocalizationHandler::exists() ? LocalizationHandler::instance().getLine(id) : id;
}

// Only the upper bound is clamped, because it is used only when the gain is above zero.
std::int32_t saturated(std::int64_t value) {
    return std::int32_t(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void GameObjectSimulator::pickUpResource(ActorObject& player, ResourceObject& resource) {
    const ResourceDefinition& definition = resource.definition();
    const ActorDefinition& vitals = player.definition();
    PlayerProgress& progress = m_world.progress;

    // The vitals refill runs only when the resource gives at least one of hit points, water or
    // light.
    if (definition.giveHitPoints > 0.0f || definition.giveWater > 0.0f || definition.giveLightFraction > 0.0f) {
        const float oldHitPoints = player.hitPoints;
        const float oldWater = player.water;
        const float oldLight = player.lightTime;
        player.hitPoints = clampedTo(oldHitPoints + definition.giveHitPoints, vitals.hitPoints);
        player.water = clampedTo(oldWater + definition.giveWater, vitals.waterCapacity);
        // Light refills a fraction of a full lamp. With a lamp time of 100, a multiplier of 1.5
        // and a fraction of 0.2, this adds 30, capped at 100.
        player.lightTime = clampedTo(
            oldLight + vitals.lightRefillMultiplier * definition.giveLightFraction * vitals.lightTime, vitals.lightTime);
        // Gains are measured in truncated hundredths, so a bar already full, or one rising by less
        // than 0.01, counts as no gain.
        const std::int32_t hitPointGain = hundredths(player.hitPoints - oldHitPoints);
        const std::int32_t waterGain = hundredths(player.water - oldWater);
        // A lamp without light time gains nothing rather than a division by zero.
        const std::int32_t lightGain =
            vitals.lightTime != 0.0f ? hundredths((player.lightTime - oldLight) / vitals.lightTime) : 0;
        // A refill that changed nothing points at its bar instead.
        if (definition.giveHitPoints != 0.0f && hitPointGain == 0) m_userInterface.flashStatusBar(StatusBar::Health);
        // The water bar flashes only for a player who can carry water at all.
        if (definition.giveWater != 0.0f && waterGain == 0 && vitals.waterCapacity > 0.0f)
            m_userInterface.flashStatusBar(StatusBar::Water);
        if (definition.giveLightFraction != 0.0f && lightGain == 0) m_userInterface.flashStatusBar(StatusBar::Light);
        // The icon-only text uses the small, pulsing style.
        if (!definition.pickupIcon.empty()) showPickupText(resource, "", definition.pickupIcon, true);
    }

    // An upgrade already owned to its limit (bought, then found) stays at the count a save may hold.
    if (!definition.giveUpgrade.empty() && gainOwnedItem(progress.items, definition.giveUpgrade))
        m_world.itemGained.fire(definition.giveUpgrade);

    std::int64_t gained = 0;
    bool allTaken = true;
    bool someTaken = false;
    const InventoryItemDefinition& item = definition.item;
    if (item.value > 0) {
        // add returns how many did not fit. The resource itself counts as one item of its own
        // name.
        const std::int32_t leftover = progress.inventory.add(definition.name, 1);
        // The value counts only if the one item fit: a leftover of 1 gives 0.
        gained = std::int64_t(1 - leftover) * item.value;
        allTaken = someTaken = leftover == 0;
    }
    if (item.orbValue > 0) {
        addToAmount(progress.orbs, item.orbValue);
        // The slot's orb total grows only when there is a session.
        if (GameSession* session = m_owner.session()) addToAmount(session->currentSlot().totalOrbs, item.orbValue);
        if (!definition.pickupInterfaceEffect.empty())
            m_userInterface.spawnScreenEffect(definition.pickupInterfaceEffect, -1,
                                              m_userInterface.getWidgetPosition("orbs"));
        // Orbs never take a slot, so an orb is always used up.
        allTaken = true;
    }
    // Whatever does not fit stays in the slot, so the resource keeps it for a later pickup.
    for (InventorySlot& slot : resource.contents.slots) {
        const std::int32_t count = slot.count;
        if (count <= 0) continue;
        const std::int32_t leftover = progress.inventory.add(slot.itemName, count);
        // An item with no definition is still taken but adds no value to the text.
        if (const auto carried = findInventoryItemDefinitionOrNull(slot.itemName))
            gained += std::int64_t(count - leftover) * carried->value;
        // someTaken means at least one item moved; allTaken needs every slot to be emptied.
        someTaken = someTaken || leftover != count;
        allTaken = allTaken && leftover == 0;
        slot.count = leftover;
    }

    // The pickup text shows only when value was gained. Without a name line, only the sprite is
    // shown.
    if (gained > 0) {
        if (item.nameStringId.empty()) {
            showPickupText(resource, "", definition.sprite, false);
        } else {
            const std::string text =
                (LocalizedFormat("resource_pickup") % localLine(item.nameStringId) % saturated(gained)).str();
            showPickupText(resource, text, definition.sprite, false);
        }
    }
    if (someTaken) m_world.inventoryChanged.fireNoArgs();
    // The panel, sound and effect follow any pickup, including an orb that took no slot.
    if (allTaken || someTaken) {
        m_userInterface.showInventoryPanel(InventoryPanelSeconds);
        if (!definition.pickupSound.empty()) player.pendingSounds.push_back(definition.pickupSound);
        if (!definition.pickupEffect.empty()) {
            const float rotation = definition.pickupEffectRandomRotation ? m_world.random().nextFloat() * FullTurn : 0.0f;
            m_world.spawnEffect(definition.pickupEffect, resource.getPosition(), rotation, 1.0f);
        }
    }
    // The resource disappears only when everything was taken. Otherwise the full-inventory message
    // is shown once per resource, guarded by its flag.
    if (allTaken) {
        m_world.removeEntity(&resource);
    } else if (!resource.inventoryFullShown) {
        resource.inventoryFullShown = true;
        showPlayerMessage("inventory_full");
    }
}

void GameObjectSimulator::showPickupText(const ResourceObject& resource, const std::string& text,
                                         const std::string& icon, bool small) {
    WorldText* shown = m_world.spawnWorldText(resource.center(), text);
    shown->iconSprite = icon;
    shown->scale = PickupTextScale;
    const Color3& color = resource.definition().pickupColor;
    shown->red = color.r;
    shown->green = color.g;
    shown->blue = color.b;
    shown->alpha = 1.0f;
    // Small text pulses and fades where it appeared; other text rises.
    if (small) {
        shown->pulseRemaining = shown->pulseDuration = PulseSeconds;
        shown->remainingTime = shown->fadeTime = SmallTextSeconds;
        // The extra time is added only the first time the text becomes timed, so it is never added
        // twice.
        if (!shown->timed) {
            shown->remainingTime += SmallTextExtraTime;
            shown->timed = true;
        }
    } else {
        shown->velocity = fpVector2(0.0f, RisingSpeed);
        if (!shown->timed) {
            shown->remainingTime += WorldText::StandardExtraTime;
            shown->timed = true;
        }
    }
}

// Returns true when a new message was spawned, or when the same line is still showing.
bool GameObjectSimulator::showPlayerMessage(const std::string& lineId) {
    const ActorObject* player = m_world.player();
    Entity* previous = playerMessageId != 0 ? m_world.findEntity(playerMessageId) : nullptr;
    const bool stillShown = previous && previous->alive() && previous->type() == EntityType::WorldText &&
                            static_cast<const WorldText*>(previous)->lineId == lineId;
    // During the cooldown, with no player or no body, or while the same line is still up, nothing
    // new is shown. This path also leaves the cooldown untouched.
    if (messageCooldown > 0.0f || !player || player->physicalObject.bodies().empty() || stillShown) return stillShown;
    // A different message still showing is removed, so only one rises over the player at a time.
    if (previous && previous->alive() && previous->type() == EntityType::WorldText) m_world.removeEntity(previous);
    // The text starts centred above the top of the player's first body.
    const fpRect bounds = player->physicalObject.bodies().front().getBounds();
    WorldText* shown =
        m_world.spawnWorldText(fpVector2(bounds.x + bounds.w / 2.0f, bounds.y - MessageAboveHead), localLine(lineId));
    if (shown) {
        playerMessageId = shown->id();
        shown->lineId = lineId;
        shown->velocity.y = RisingSpeed;
        if (!shown->timed) {
            shown->timed = true;
            shown->remainingTime += WorldText::StandardExtraTime;
        }
        // For a reader of the log and the program tests: which words rose over the miner.
        LogHandler::log(LogHandler::Info, "Messages", "Said over the miner " + lineId);
    }
    // The cooldown restarts even if spawning failed.
    messageCooldown = MessageCooldownSeconds;
    return shown != nullptr;
}

} // namespace zor
