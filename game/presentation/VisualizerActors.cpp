// How an actor's state shows on its sprite: orientation, tint, hit flash, shaking,
// blinking, animation parts with their footsteps, aim, weapons and pools.

#include "game/presentation/Visualizer.h"

#include "Framework/core/math/Randomizer.h"
#include "game/definitions/MachineDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/presentation/DrawableRules.h"
#include "game/presentation/ObjectSight.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/BehaviorMachine.h"
#include "game/world/entity/ResourceObject.h"

#include <cmath>

namespace zor::presentation {

namespace {

// The two part names that stepAnimationParts links: when the player's body part starts "walk", it
// takes up the frame that the legs part's shown child is on.
constexpr const char* BodyPart = "body";
constexpr const char* LegsPart = "legs";

// This is true only when a state is given and its properties hold the option, so a part whose
// machine has no state data never gets "KeepFrame" or "PlayOnce".
bool hasOption(const MachineStateDefinition* state, std::string_view option) {
    return state && findName(state->properties, option) != state->properties.end();
}

} // namespace

// The turn, scale and visibility apply to every kind first, and the kinds then branch. The shake
// and the pool both move record.current rather than the sprite, so the caller places the sprite
// afterwards. A dt of 0, as when addGameObject calls this, leaves out the shake.
void Visualizer::applyActorState(GameObjectDrawable& record, float dt) {
    GameObject& object = *record.entity;
    Sprite& sprite = *record.sprite;
    const float facingAngle = object.facing.angle();
    const SpriteTurn turn = spriteTurn(object);
    // Only the scale is set unconditionally; a sprite that does not rotate keeps whatever rotation
    // it already has.
    if (turn.rotates) sprite.setRotation(turn.rotation);
    sprite.setScale(turn.scale.x, turn.scale.y);
    sprite.setEnabled(object.visible);

    switch (object.kind()) {
    case GameObjectKind::Resource: {
        const ResourceObject& resource = static_cast<const ResourceObject&>(object);
        const float r = resource.remainingLifeTime;
        // The negated test also sends a NaN lifetime out here, leaving the enabled state from
        // above.
        if (!object.visible || !(r > 0.0f)) return;
        const float full = resource.definition().lifetime;
        // The blink is tested first, so it wins over the fade-in when a lifetime is short. For
        // example, with a lifetime of 10 and 9.4 remaining, q is (10 - 9.4) / 1.2 = 0.5, which
        // gives an alpha of 0.5 and a scale of 0.85. The scale grows from 0.7 at birth to 1.0 once
        // 1.2 seconds have passed.
        if (r < 3.0f) {
            sprite.setEnabled(resourceBlinkShown(r));
        } else if (full - 1.2f < r) {
            const float q = (full - r) / 1.2f;
            sprite.setAlpha(q);
            sprite.setUniformScale(q * 0.3f + 0.7f);
        } else if (sprite.localState().a < 1.0f) {
            sprite.setAlpha(1.0f);
        }
        return;
    }
    case GameObjectKind::Projectile:
        // A projectile that has stopped is started again from frame 0 as a loop; the second
        // argument is true where a single play is wanted, as below.
        if (!sprite.isPlaying()) sprite.playFromFrame(0, false);
        return;
    case GameObjectKind::Actor: break;
    }

    // Only actors reach this point.
    ActorObject& actor = static_cast<ActorObject&>(object);
    const ActorDefinition& actorDefinition = actor.definition();
    FloatColor base = colorWhiteFloat();
    // Phase 1 gives a light red base and any other nonzero phase a darker red; the hit flash is
    // blended over this base.
    if (actorDefinition.specialType == SpecialType::BossCore && m_world.bossPhase != 0)
        base = m_world.bossPhase == 1 ? FloatColor{1.0f, 0.75f, 0.75f, 1.0f} : FloatColor{0.8f, 0.4f, 0.4f, 1.0f};
    const FloatColor tint = hitFlashTint(base, actor.hitFlashTime, actor.hitFlashLength);
    sprite.setColor(tint.red, tint.green, tint.blue, tint.alpha);

    // A shake needs time to pass: a paused frame or the first placement gets no offset. Its
    // rotation replaces the turn set above.
    if (actor.rumbleStrength > 0.0f && dt > 0.0f) {
        const Shake shake = shakeActor(actor.rumbleStrength, facingAngle, drawingRandomizer());
        record.current = {record.current.x + shake.offset.x, record.current.y + shake.offset.y};
        sprite.setRotation(shake.rotation);
    }
    // While invulnerable, a visible living actor blinks; this overrides the enabled state set from
    // visibility.
    if (actor.invulnerabilityTime > 0.0f && object.visible && actor.isAlive())
        sprite.setEnabled(invulnerabilityBlinkShown(actor.invulnerabilityTime));

    if (!actor.animationParts.empty()) {
        stepAnimationParts(record, actor);
    } else {
        scanStepLabels(record, actor);
        const std::string& requested = actor.simpleAnimation;
        // A request takes effect only when the sprite has that animation and it differs from the
        // last one applied. A name repeated every frame therefore does not restart the animation,
        // and an unknown name leaves the old one playing.
        if (!requested.empty() && sprite.getAnimationFirstFrame(requested) >= 0 &&
            record.simpleAnimation != requested) {
            record.simpleAnimation = requested;
            sprite.setFrameByName(requested);
            if (Sprite* child = sprite.findVisibleChild()) {
                if (actor.simpleAnimationOnce)
                    child->playFromFrame(0, true);
                else
                    child->playFromFrame(0, false);
            }
        }
    }

    // The child sits inside the turned sprite, so the facing is taken away: with an aim of 1.5 and
    // a facing of 0.5, the cannon child turns by 1.0.
    if (!actorDefinition.cannonName.empty())
        if (Sprite* aim = sprite.findChild(actorDefinition.cannonName)) aim->setRotation(actor.aimAngle - facingAngle);

    // The water level crops every node except "surface" from the top and sinks the drawing. For
    // example, with w = 0.25 and a height of 80, each node keeps its lowest quarter, and the
    // position moves down by 0.75 * 80 = 60.
    if (actorDefinition.specialType == SpecialType::Pool) {
        const float w = actor.waterLevelFactor();
        const float height = actor.physicalObject.getBounds().h;
        std::vector<Sprite*> nodes;
        sprite.collectNodes(nodes);
        for (Sprite* node : nodes)
            if (node->name() != "surface") node->setCrop({0.0f, 1.0f - w, 1.0f, w});
        record.current.y += (1.0f - w) * height;
    }
}

Sprite* Visualizer::partNode(Sprite& sprite, const std::string& part) {
    // An empty part name stands for the whole sprite; a named part yields null when no child has
    // that name, and the caller skips it.
    return part.empty() ? &sprite : sprite.findChild(part);
}

// Each part that has both a machine and a node is updated, and its animation is switched when the
// machine changed state, when its name differs from the track's, or when a restart was asked for.
// The name comes from the state's text, or from the machine's name when it has no state data.
void Visualizer::stepAnimationParts(GameObjectDrawable& record, ActorObject& actor) {
    const bool isPlayer = actor.definition().specialType == SpecialType::Player;
    for (auto& [part, entry] : actor.animationParts) {
        if (!entry.machine) continue;
        Sprite* node = partNode(*record.sprite, part);
        if (!node) continue;
        const bool changed = entry.machine->update();
        const std::string& animation = entry.machine->data() ? entry.machine->data()->stateText
                                                              : entry.machine->name();
        const bool restart = entry.restart;
        // The restart flag is used up on every update, whether or not a switch follows.
        entry.restart = false;
        // The first lookup makes an empty track, so a part's first animation always counts as
        // fresh.
        AnimationTrack& track = record.tracks[part];
        const bool fresh = track.animation != animation;
        if (node->getAnimationFirstFrame(animation) >= 0 && (changed || fresh || restart)) {
            Sprite* shown = node->findVisibleChild();
            std::uint32_t kept = shown ? shown->currentFrame() : 0;
            const std::uint32_t previousEnd =
                track.animation.empty() ? 0u : std::uint32_t(node->getAnimationLastFrame(track.animation));
            // "KeepFrame" carries the frame over only into a different animation whose last frame
            // equals the old one's. Both must end on the same frame, and a restart still begins at
            // frame 0.
            bool restoreFrame = !restart && hasOption(entry.machine->data(), "KeepFrame") && fresh &&
                                !track.animation.empty() &&
                                previousEnd == std::uint32_t(node->getAnimationLastFrame(animation));
            // The player's body starting "walk" joins the legs' current frame even without
            // "KeepFrame". This needs only a legs entry and a shown legs child.
            if (isPlayer && part == BodyPart && animation == "walk" && fresh) {
                const auto legs = actor.animationParts.find(LegsPart);
                Sprite* legsNode = record.sprite->findChild(LegsPart);
                Sprite* legsShown = legsNode ? legsNode->findVisibleChild() : nullptr;
                if (legs != actor.animationParts.end() && legsShown) {
                    kept = legsShown->currentFrame();
                    restoreFrame = true;
                }
            }
            node->setFrameByName(animation);
            if (Sprite* child = node->findVisibleChild()) {
                child->playFromFrame(restoreFrame ? kept : 0, hasOption(entry.machine->data(), "PlayOnce"));
                track.lastFrame = child->currentFrame();
            }
            // The track changes only when the node has the animation. An unknown name stays fresh,
            // and the switch is tried again on every call.
            track.animation = animation;
        }
        Sprite* shown = node->findVisibleChild();
        // "done" is sent on every call that finds the shown child finished, not only the first
        // one.
        if (shown && shown->isFinished()) actor.sendAnimationInput("done", part);
    }
}

// The footstep labels between the frame read last time and the current one raise the request. This
// only ever sets it; nothing here clears it.
void Visualizer::scanStepLabels(GameObjectDrawable& record, ActorObject& actor) {
    // The "" key is the track of the whole sprite, matching partNode's empty name.
    AnimationTrack& track = record.tracks[std::string()];
    const Sprite& sprite = *record.sprite;
    if (passesStepLabel(sprite, track.lastFrame)) actor.footstepRequest = true;
    track.lastFrame = sprite.currentFrame();
}

void Visualizer::showWeapon(GameObjectDrawable& record, const ActorObject& actor) {
    if (!actor.hasWeapon()) return;
    const ActorDefinition::Weapon& weapon = actor.currentWeapon();
    // lastWeapon starts at -1, so the first call with a named weapon switches every child named
    // "weapon" to the frame of that name. An empty name leaves lastWeapon unchanged.
    if (actor.weaponIndex != record.lastWeapon && !weapon.name.empty()) {
        record.sprite->visitChildren(
            "weapon", [&](Sprite& node) { node.setFrameByName(weapon.name); }, SpriteVisit::Named);
        // Nothing below drives the fist of a weapon without a charge: it rests on its first
        // frame rather than playing through the charge's frames on its own.
        if (weapon.chargeTime == 0.0f)
            if (Sprite* fist = record.sprite->findChild("fist")) fist->setFrame(0);
        record.lastWeapon = actor.weaponIndex;
    }
    // A weapon with a charge sets the fist on every call from how far the charge has come.
    if (weapon.chargeTime != 0.0f)
        if (Sprite* fist = record.sprite->findChild("fist"))
            fist->setFrame(chargeFistFrame(actor.chargeTime, weapon.chargeTime));
}

} // namespace zor::presentation
