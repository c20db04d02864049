/*
 * Builds, animates and draws a tree of sprite nodes laid out from a definition. initFromDefinition
 * allocates every descendant in one array, and createChildren and initChild give each node a
 * contiguous block of children with their own subtrees after it. update advances a node's
 * timeline, has each child pick its key by the parent's frame, and recomposes local and world
 * poses where flagged. It descends only while m_stillBelow and the frame state leave something
 * below that may change, and setters call wake to clear that flag up to the root. draw walks the
 * tree into a batch; a root drawn into a CommonBatch keeps per-node quads in SpriteKeptQuads that
 * recompose rewrites, and forgetShownOrder on the root makes the next draw rebuild which of them
 * are shown.
 */
#include "Framework/graphics/sprite/Sprite.h"

#include "Framework/graphics/batch/CommonBatch.h"
#include "Framework/graphics/batch/Transform2D.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/graphics/sprite/SpriteDefinition.h"
#include "Framework/graphics/sprite/SpriteFrameRuns.h"
#include "Framework/graphics/sprite/SpriteKeptQuads.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zor {
namespace {

// Used by blend to turn rotations the short way round.
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;

// The key table of roots, which never search their keys: one default state.
const std::vector<SpriteNodeState>& defaultKeys() {
    // A function-local static, built once on first use (thread-safe by the language), so every
    // root and every keyless child points into the same vector without owning it.
    static const std::vector<SpriteNodeState> keys(1);
    return keys;
}

float frameTimeOf(const ISpriteManager& manager) {
    const float fps = manager.framesPerSecond();
    // A manager without a positive rate gives a frame time of 0, and step then never advances the
    // node's time.
    return fps > 0.0f ? 1.0f / fps : 0.0f;
}

// floor(f) + 0.5 truncated toward zero, kept within int.
int frameIndexOf(float f) {
    // For f = 2.7: floor 2, plus 0.5 is 2.5, truncated to 2. For f = -1.3: floor -2, plus 0.5 is
    // -1.5, truncated to -1; any f in [-1, 0) gives 0, so only times below a full frame before
    // zero count as negative.
    const double n = std::floor(static_cast<double>(f)) + 0.5;
    // The negated test also catches NaN, which becomes INT_MIN and so takes advanceTime's negative
    // branch.
    if (!(n > static_cast<double>(INT_MIN))) return INT_MIN;
    if (n >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(n);
}

// What a key contributes to the node's pose.
struct KeyPose {
    float x, y, scaleX, scaleY, rotation, r, g, b, a;
};

// The plain pose of a key, taken when no blend applies.
KeyPose poseOf(const SpriteNodeState& k) { return {k.x, k.y, k.scaleX, k.scaleY, k.rotation, k.r, k.g, k.b, k.a}; }

// a + (b - a) t for the placement, a (1 - t) + b t for the colour; the rotation turns the
// short way unless the scale flips sign between the keys, when it jumps to b's. (A key's
// z, pivot and visibility are not animated.)
KeyPose blend(const SpriteNodeState& a, const SpriteNodeState& b, float t) {
    KeyPose k;
    k.x = a.x + (b.x - a.x) * t;
    k.y = a.y + (b.y - a.y) * t;
    k.scaleX = a.scaleX + (b.scaleX - a.scaleX) * t;
    k.scaleY = a.scaleY + (b.scaleY - a.scaleY) * t;
    k.r = a.r * (1.0f - t) + b.r * t;
    k.g = a.g * (1.0f - t) + b.g * t;
    k.b = a.b * (1.0f - t) + b.b * t;
    k.a = a.a * (1.0f - t) + b.a * t;
    // A zero scale counts as non-positive, so a key going from 0 to a positive scale also jumps
    // its rotation.
    if ((a.scaleX > 0.0f) != (b.scaleX > 0.0f) || (a.scaleY > 0.0f) != (b.scaleY > 0.0f)) {
        k.rotation = b.rotation;
    } else {
        // With a = 3.0 and b = -3.0, d = -6.0 is below -pi, so 2pi is added and the rotation moves
        // about 0.28 forward through pi instead of 6 backward.
        const float d = b.rotation - a.rotation;
        if (d < -pi) {
            k.rotation = a.rotation + t * (d + twoPi);
        } else if (d > pi) {
            k.rotation = a.rotation + t * (d - twoPi);
        } else {
            k.rotation = a.rotation + t * d;
        }
    }
    return k;
}

// parent x local: the affine product of their matrices, whose other terms are zero.
// Inline: returned through memory, the placement was read back before its stores landed.
[[gnu::always_inline]] inline Affine2D compose(const Affine2D& p, const Affine2D& l) {
    // The fields run xx, yx, xy, yy, tx, ty, z; the local translation is rotated and scaled by the
    // parent before the parent's own is added, and depths add.
    return {p.xx * l.xx + p.xy * l.yx,          p.yx * l.xx + p.yy * l.yx,
            p.xx * l.xy + p.xy * l.yy,          p.yx * l.xy + p.yy * l.yy,
            (p.xx * l.tx + p.xy * l.ty) + p.tx, (p.yx * l.tx + p.yy * l.ty) + p.ty,
            l.z + p.z};
}

// Colours are worked on four channels at once and stored and loaded whole: a load of
// several narrower stores just made waits for them to land.
using Float4 = float __attribute__((vector_size(16)));

Float4 loadColor(const float* channels) {
    Float4 color;
    // memcpy moves the four floats without aliasing the array as a vector type.
    std::memcpy(&color, channels, sizeof color);
    return color;
}

void storeColor(float* channels, Float4 color) { std::memcpy(channels, &color, sizeof color); }

// The colour premultiplied by its alpha, each channel scaled to a byte: 0 for NaN and for
// nothing above 0, at most 255, truncated. Without branches.
PackedColor packPremultiplied(Float4 color) {
    using Int4 = std::int32_t __attribute__((vector_size(16)));
    const float alpha = color[3];
    // Colour channels are multiplied by alpha and alpha itself by 1: (1, 0.5, 0, 0.5) becomes
    // (127.5, 63.75, 0, 127.5) and then 127, 63, 0, 127.
    const Float4 scaled = color * Float4{alpha, alpha, alpha, 1.0f} * 255.0f;
    const Float4 none{0.0f, 0.0f, 0.0f, 0.0f};
    const Float4 full{255.0f, 255.0f, 255.0f, 255.0f};
    // A NaN compares false and so takes zero.
    const Float4 positive = scaled > none ? scaled : none;
    // The conversion truncates toward zero after the clamp to 255.
    const Int4 channels = __builtin_convertvector(positive < full ? positive : full, Int4);
#if defined(__SSE2__)
    // Every channel is within a byte, so the saturating packs only narrow: 32 bits to 16
    // to 8, in order. (The compiler takes the four bytes out one by one otherwise.)
    const __m128i halves = _mm_packs_epi32(__m128i(channels), __m128i(channels));
    // The low 32 bits hold the four bytes, channel 0 in the lowest.
    return PackedColor(static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves))));
#else
    return PackedColor::fromChannels(std::uint8_t(channels[0]), std::uint8_t(channels[1]), std::uint8_t(channels[2]),
                                     std::uint8_t(channels[3]));
#endif
}

fpVector2 transformPoint(const Affine2D& m, float x, float y) {
    // Applies the placement's linear part and translation to one point.
    return {m.xx * x + m.xy * y + m.tx, m.yx * x + m.yy * y + m.ty};
}

// A frame label must start with this for playCueLabel to play it; the rest is the cue.
const std::string playCuePrefix = "playCue:";
// Counts only as a suffix at the very end of the cue.
const std::string loopCueMark = "[loopAnim]";

} // namespace

// A node's present key is never null, even before it is initialised.
Sprite::Sprite() { useKeys(defaultKeys()); }

Sprite::~Sprite() {
    // Only a root holds the descendant array; deleting it destroys every node below. For other
    // nodes the pointer is null and the delete does nothing.
    delete[] m_ownedDescendants;
}

void Sprite::initFromDefinition(const SpriteDefinition& definition, ISpriteManager& manager) {
    m_frameTime = frameTimeOf(manager);
    m_definition = &definition;
    m_manager = &manager;
    useKeys(defaultKeys());
    m_enabled = true;
    refreshShown();
    // The definition's count must cover every node below the root, since createChildren places all
    // of them in this one array.
    if (definition.descendantCount > 0) m_ownedDescendants = new Sprite[definition.descendantCount];
    createChildren(m_ownedDescendants);
}

// The node's children fill the block at `firstChild`; each child's own descendants follow
// the children's block in child order.
void Sprite::createChildren(Sprite* firstChild) {
    m_children = firstChild;
    m_childCount = static_cast<int>(m_definition->children.size());
    // A root with children A (2 descendants) and B (1) puts A and B at slots 0 and 1; the cursor
    // starts at 2, so A's block is 2 to 3 and B's is 4.
    Sprite* cursor = firstChild + m_childCount;
    for (int i = 0; i < m_childCount; ++i) {
        const SpriteNodeDefinition& record = *m_definition->children[i];
        m_children[i].initChild(this, record, cursor);
        cursor += record.definition->descendantCount;
    }
}

void Sprite::initChild(Sprite* parent, const SpriteNodeDefinition& record, Sprite* firstChild) {
    m_parent = parent;
    m_manager = parent->m_manager;
    m_frameTime = frameTimeOf(*m_manager);
    m_nodeDefinition = &record;
    m_definition = record.definition;
    // Without a texture name the image stays empty and drawTree draws nothing for the node itself.
    if (!m_definition->textureName.empty()) m_manager->findTexture(m_definition->textureName, m_image);

    m_state.x = record.x;
    m_state.y = record.y;
    m_state.rotation = record.rotation;
    m_state.scaleX = record.scaleX;
    m_state.scaleY = record.scaleY;
    // The pivot is the definition's origin negated.
    m_state.pivotX = -m_definition->originX;
    m_state.pivotY = -m_definition->originY;
    m_state.r = record.r;
    m_state.g = record.g;
    m_state.b = record.b;
    m_state.a = record.a;
    m_state.firstFrame = record.firstFrame;
    m_state.lastFrame = record.lastFrame;
    m_enabled = record.enabled;
    refreshShown();
    m_depth = record.depth;
    // A child without keys stands still in its placement.
    useKeys(record.keys.empty() ? defaultKeys() : record.keys);
    // A parent's last frame grows to the largest last frame of its children, so the parent's
    // timeline covers every child's life range.
    if (m_state.lastFrame > parent->m_lastFrame) parent->m_lastFrame = m_state.lastFrame;
    // Runs after the pivot is set, because the source offset is taken from it.
    refreshImageSource();

    // Grandchildren are made after this node's state, so their life ranges raise this node's last
    // frame as they are made.
    createChildren(firstChild);
}

// Only this node is reset; its children follow the new frame through their keys on the next
// update.
void Sprite::play() {
    m_time = 0.0f;
    m_currentFrame = 0;
    m_frameFraction = 0.0f;
    m_poseDirty = true;
    m_playing = true;
    m_finished = false;
    m_playOnce = false;
    wake();
    // Frame 0 may change which children are alive and so which quads the root shows.
    forgetShownOrder();
}

void Sprite::playOnce() {
    play();
    m_playOnce = true;
}

void Sprite::playFromFrame(std::uint32_t frame, bool once) {
    // The clamp keeps the frame inside the timeline, so advanceTime's index check holds.
    m_currentFrame = std::min(frame, m_lastFrame);
    m_playing = true;
    m_playOnce = once;
    // Time is put at the start of the frame, so frameFractionOfTime begins at 0 there.
    m_time = static_cast<float>(m_currentFrame) * m_frameTime;
    m_frameFraction = 0.0f;
    m_poseDirty = true;
    wake();
    forgetShownOrder();
}

void Sprite::setFrame(std::uint32_t frame) {
    m_currentFrame = std::min(frame, m_lastFrame);
    m_playing = false;
    m_playOnce = false;
    m_time = static_cast<float>(m_currentFrame) * m_frameTime;
    m_frameFraction = 0.0f;
    m_poseDirty = true;
    wake();
    forgetShownOrder();
}

bool Sprite::setFrameByName(const std::string& animation) {
    const int frame = getAnimationFirstFrame(animation);
    if (frame < 0) return false;
    setFrame(static_cast<std::uint32_t>(frame));
    return true;
}

void Sprite::restart() {
    m_currentFrame = 0;
    m_time = 0.0f;
    m_playing = true;
    m_playOnce = false;
    m_frameFraction = 0.0f;
    m_poseDirty = true;
    wake();
    forgetShownOrder();
    // Every descendant restarts after this node.
    for (int i = 0; i < m_childCount; ++i) m_children[i].restart();
}

void Sprite::resetToStart() {
    m_time = 0.0f;
    m_frameFraction = 0.0f;
    m_poseDirty = true;
    // -1 is the marker value under which loop cues play again.
    m_cueMarker = -1.0f;
    m_currentFrame = 0;
    m_finished = false;
    wake();
    forgetShownOrder();
    for (int i = 0; i < m_childCount; ++i) m_children[i].resetToStart();
}

void Sprite::setInterpolation(bool interpolate) {
    for (int i = 0; i < m_childCount; ++i) {
        Sprite& child = m_children[i];
        // Switched on, the node blends from its next update; switched off, it keeps its
        // pose until its key changes.
        if (interpolate && !child.m_interpolate) child.m_dirty = true;
        if (interpolate != child.m_interpolate) {
            child.m_poseDirty = true;
            child.wake();
        }
        child.m_interpolate = interpolate;
        child.setInterpolation(interpolate);
    }
}

void Sprite::setEnabled(bool enabled) {
    // An unchanged flag neither refreshes the shown state nor wakes the ancestors.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    refreshShown();
    wake();
}

void Sprite::setVisible(bool visible) {
    m_visible = visible;
    refreshShown();
}

void Sprite::setDrawnWithParent(bool drawn) {
    m_drawnWithParent = drawn;
    refreshShown();
}

void Sprite::wake() {
    // Each ancestor up to the root loses m_stillBelow, so the next update's walk from the root
    // reaches this node.
    for (Sprite* node = this; node; node = node->m_parent) node->m_stillBelow = false;
}

void Sprite::forgetShownOrder() {
    Sprite* node = this;
    while (node->m_parent) node = node->m_parent;
    node->m_shownOrderFresh = false;
}

bool Sprite::childrenStand(bool played) const {
    // A leaf has nothing below it that could move.
    if (m_childCount == 0) return true;
    const std::vector<std::uint32_t>& runs = m_definition->childFrameRuns;
    // On the same frame the children stand unless the node played and some child blends on that
    // frame, since the blend fraction follows the node's time.
    if (m_currentFrame == m_walkedFrame) return !played || !childBlendsAt(runs, m_currentFrame);
    // A changed frame is judged over the definition's child frame runs between the walked and the
    // current frame.
    return childrenStandAcross(runs, m_walkedFrame, m_currentFrame);
}

bool Sprite::setPosition(float x, float y) {
    // Exact float comparison: a NaN never compares equal, so setting one always counts as a
    // change.
    if (m_state.x == x && m_state.y == y) return false;
    m_state.x = x;
    m_state.y = y;
    changePose();
    return true;
}

bool Sprite::setZ(float z) {
    if (m_state.z == z) return false;
    m_state.z = z;
    changePose();
    return true;
}

bool Sprite::setUniformScale(float scale) {
    if (m_state.scaleX == scale && m_state.scaleY == scale) return false;
    m_state.scaleX = scale;
    m_state.scaleY = scale;
    changePose();
    return true;
}

bool Sprite::setRotation(float angle) {
    if (m_state.rotation == angle) return false;
    m_state.rotation = angle;
    changePose();
    return true;
}

bool Sprite::setAlpha(float alpha) {
    if (m_state.a == alpha) return false;
    m_state.a = alpha;
    // Alpha decides m_shown (it must be above 0), so the shown state is refreshed before the pose
    // is marked.
    refreshShown();
    changePose();
    return true;
}

void Sprite::setPivot(float x, float y) {
    if (m_state.pivotX == x && m_state.pivotY == y) return;
    m_state.pivotX = x;
    m_state.pivotY = y;
    changePose();
    // The pivot is also the source offset that draws and kept quads use.
    refreshImageSource();
}

void Sprite::setCrop(const fpRect& crop) {
    m_crop = crop;
    // Recomputes the source rectangle and offset from the new crop.
    refreshImageSource();
}

void Sprite::setScale(float x, float y) {
    if (m_state.scaleX == x && m_state.scaleY == y) return;
    m_state.scaleX = x;
    m_state.scaleY = y;
    changePose();
}

void Sprite::setColor(float r, float g, float b, float a) {
    if (m_state.r == r && m_state.g == g && m_state.b == b && m_state.a == a) return;
    m_state.r = r;
    m_state.g = g;
    m_state.b = b;
    m_state.a = a;
    refreshShown();
    changePose();
}

void Sprite::advanceTime(float dt) {
    // A one-frame timeline never advances time; play-once finishes at once on frame 0.
    if (m_lastFrame == 0) {
        if (m_playOnce) {
            m_playing = false;
            m_finished = true;
            m_currentFrame = 0;
        }
        return;
    }
    m_time += m_speed * dt;
    // With a frame time of 1/30 and last frame 9 the loop lasts 10/30 s; a time of 0.35 s gives
    // index 10, past the end, so a looping node returns to frame 0 with time fmod(0.35, 0.333) ≈
    // 0.017.
    const int n = frameIndexOf(m_time / m_frameTime);
    const float loopTime = (static_cast<float>(m_lastFrame) + 1.0f) * m_frameTime;
    if (n < 0) {
        m_currentFrame = m_lastFrame;
        // Running backwards past zero shows the last frame; fmod keeps the time's sign, so it
        // stays negative within one loop length.
        m_time = std::fmod(m_time, loopTime);
    } else if (static_cast<std::uint32_t>(n) <= m_lastFrame) {
        m_currentFrame = static_cast<std::uint32_t>(n);
    } else if (m_playOnce) {
        m_playing = false;
        m_finished = true;
        // Play-once stops on the last frame and leaves the time where it went.
        m_currentFrame = m_lastFrame;
    } else {
        m_currentFrame = 0;
        m_time = std::fmod(m_time, loopTime);
    }
}

float Sprite::frameFractionOfTime() const {
    // A zero or NaN frame time gives no fraction.
    if (!(m_frameTime > 0.0f)) return 0.0f;
    // 2.25 frames gives 0.25; -1.5 gives -0.5.
    const float frames = m_time / m_frameTime;
    // fmod(frames, 1) without the call: the difference is exact, and fmod's zero takes
    // the sign of frames.
    return std::copysign(frames - std::trunc(frames), frames);
}

// From the present key on, then from the first, to the first key holding the parent's
// frame; key 0 when none does.
// Inline: once per node and step, from update alone.
template <class ParentFraction>
inline void Sprite::findKey(std::uint32_t frame, bool parentDirty, const ParentFraction& parentFraction) {
    // Mostly the present key still holds.
    const SpriteNodeState* key = m_key->holdsFrame(frame) ? m_key : searchKey(frame);
    // A new key changes the local pose; the same key under a dirty parent needs only the world
    // pose recomposed.
    if (key != m_key) {
        markPose();
    } else if (parentDirty) {
        m_dirty = true;
    }
    m_key = key;
    if (m_interpolate) {
        // A key spanning several frames holds still and blends towards the next key only
        // during its last frame. The pose depends on nothing else, so an unchanged
        // fraction of an unchanged key keeps it.
        const float fraction = frame == key->lastFrame ? parentFraction() : 0.0f;
        // For a key on frames 4 to 6, at parent frame 6 with a parent fraction of 0.4, the node
        // blends 40% of the way to the next key. The negated comparison marks a NaN fraction every
        // time.
        if (!(fraction == m_frameFraction)) markPose();
        m_frameFraction = fraction;
    }
}

void Sprite::useKeys(const std::vector<SpriteNodeState>& keys) {
    // The node keeps pointers into the vector, which must outlive it, and starts again from the
    // first key.
    m_keys = keys.data();
    m_key = m_keys;
    m_keyCount = static_cast<int>(keys.size());
}

const SpriteNodeState* Sprite::searchKey(std::uint32_t frame) const {
    const SpriteNodeState* const end = m_keys + m_keyCount;
    // The present key is skipped, since findKey searches only when it fails to hold the frame; the
    // search runs forward from it and then wraps round from the first key.
    for (const SpriteNodeState* key = m_key + 1; key < end; ++key) {
        if (key->holdsFrame(frame)) return key;
    }
    for (const SpriteNodeState* key = m_keys; key < m_key; ++key) {
        if (key->holdsFrame(frame)) return key;
    }
    // With no key holding the frame, key 0 is used.
    return m_keys;
}

void Sprite::turnTo(float angle) {
    // Exact equality spares recomputing the sine and cosine while the angle holds.
    if (angle == m_angle) return;
    m_angle = angle;
    const Rotation2D rotation = Rotation2D::of(angle);
    m_cos = rotation.cos;
    m_sin = rotation.sin;
}

void Sprite::composeLocalPose() {
    // The last key has no successor and never blends, whatever the fraction.
    const bool blending = m_interpolate && m_frameFraction != 0.0f && m_key + 1 < m_keys + m_keyCount;
    const KeyPose key = blending ? blend(m_key[0], m_key[1], m_frameFraction) : poseOf(*m_key);

    // The sine and cosine change with the key (or the blend), not every step.
    turnTo(m_state.rotation + key.rotation);
    const float sx = m_state.scaleX * key.scaleX;
    const float sy = m_state.scaleY * key.scaleY;
    // Rotation columns are scaled by sx and sy; the z comes from the node's state alone.
    m_local = {m_cos * sx, m_sin * sx, -m_sin * sy, m_cos * sy, m_state.x + key.x, m_state.y + key.y, m_state.z};
    storeColor(m_localColor, Float4{m_state.r, m_state.g, m_state.b, m_state.a} * Float4{key.r, key.g, key.b, key.a});
    m_poseDirty = false;
}

void Sprite::recompose() {
    // The world pose is rebuilt from the parent's present world, so the parent must already have
    // recomposed in this step, as the walk from parent to child ensures.
    if (m_poseDirty) composeLocalPose();
    Float4 color = loadColor(m_localColor);
    if (m_parent) {
        m_world = compose(m_parent->m_world, m_local);
        color *= loadColor(m_parent->m_worldColor);
    } else {
        m_world = m_local;
    }
    storeColor(m_worldColor, color);
    m_packedColor = packPremultiplied(color);
    // While the root keeps quads, this node's quad is rewritten with the new placement and colour.
    if (m_keptQuad) keepQuad();
}

inline void Sprite::step(float dt) {
    // Time moves only while playing with a positive frame time.
    if (m_playing && m_frameTime > 0.0f) advanceTime(dt);
    if (m_parent) {
        // A root has no parent frame to follow and keeps its own key.
        findKey(m_parent->m_currentFrame, m_parent->m_dirty, [this] { return m_parent->frameFractionOfTime(); });
    }
    if (m_dirty) recompose();
}

template <class ParentFraction>
inline void Sprite::stepUnder(float dt, std::uint32_t parentFrame, bool parentDirty,
                              const ParentFraction& parentFraction) {
    if (m_playing && m_frameTime > 0.0f) advanceTime(dt);
    findKey(parentFrame, parentDirty, parentFraction);
    if (m_dirty) recompose();
}

void Sprite::update(float dt, bool force) {
    // The parent's walk must reach the node again.
    if (m_parent) m_parent->wake();
    // Captured before step, which may stop a play-once node on its last frame.
    const bool played = m_playing;
    step(dt);
    // A node with nothing changing below it stops the walk here.
    if (stillBelow(played, force)) return;
    updateChildren(dt, force);
}

void Sprite::updateChildren(float dt, bool force) {
    // The children blending in this step share one division.
    float fraction = 0.0f;
    bool fractionKnown = false;
    const auto parentFraction = [&] {
        if (!fractionKnown) {
            fraction = frameFractionOfTime();
            fractionKnown = true;
        }
        return fraction;
    };
    // Held here: the children's stores could otherwise be this node's, to the compiler.
    const std::uint32_t frame = m_currentFrame;
    const std::uint32_t walked = m_walkedFrame;
    const bool dirty = m_dirty;
    Sprite* const children = m_children;
    // Which children are alive changes only from one life run to another.
    const bool shownChange = frame != walked && childLivesDiffer(m_definition->childFrameRuns, walked, frame);
    // A forced walk reaches children out of their life, which the next one leaves alone:
    // it proves nothing for it.
    bool still = !force;
    for (int i = m_childCount - 1; i >= 0; --i) {
        Sprite& child = children[i];
        // A disabled child, or one whose life range misses the frame, is not stepped unless forced
        // (force still needs it enabled).
        if (child.m_enabled && (force || child.alive(frame))) {
            const bool played = child.m_playing;
            child.stepUnder(dt, frame, dirty, parentFraction);
            // Most nodes are leaves: finished here, they spare a call each.
            if (child.m_childCount == 0) {
                // A leaf has no updateChildren of its own to clear its flag.
                child.m_dirty = false;
            } else {
                if (!child.stillBelow(played, force)) child.updateChildren(dt, force);
                // A branch counts as still only if everything below it stood.
                still &= child.m_stillBelow;
            }
            // A playing child keeps its parent from standing still.
            still &= !child.m_playing;
        } else {
            // Recomposes when it comes back.
            child.m_dirty = true;
        }
    }
    // Saved with the frame walked, so stillBelow and childrenStand can compare on the next step.
    m_stillBelow = still;
    m_walkedFrame = frame;
    m_dirty = false;
    // The root is told after the walk, so the next draw rebuilds its shown list.
    if (shownChange) forgetShownOrder();
}

void Sprite::updateWithCues(float dt, const CuePlayer& playCue) {
    const std::uint32_t previous = m_currentFrame;
    update(dt, false);
    // No cues when they are off, when the node stopped (a play-once that just finished included),
    // without a frame rate, or without a definition.
    if (!m_cues || !m_playing || !(m_frameTime > 0.0f) || !m_definition) return;
    const auto& labels = m_definition->labels;
    // The labels are keyed by frame: from frame 3 to 6 the labels of frames 3, 4 and 5 play. When
    // the timeline wraps to a lower frame the range is empty and none play.
    for (auto label = labels.lower_bound(previous); label != labels.end() && label->first < m_currentFrame;
         ++label) {
        playCueLabel(label->second, playCue);
    }
}

void Sprite::playCueLabel(const std::string& label, const CuePlayer& playCue) const {
    // compare is nonzero when the label is shorter than the prefix or starts otherwise.
    if (label.compare(0, playCuePrefix.size(), playCuePrefix) != 0) return;
    std::string cue = label.substr(playCuePrefix.size());
    const std::size_t mark = cue.rfind(loopCueMark);
    // "playCue:rain[loopAnim]" gives the cue "rain" as a loop; the mark anywhere but at the end is
    // left in the name.
    const bool loop = mark != std::string::npos && mark + loopCueMark.size() == cue.size();
    if (loop) {
        // A loop cue is skipped while a cue marker is set.
        if (m_cueMarker != -1.0f) return;
        cue.erase(mark);
    }
    playCue(cue);
}

inline void Sprite::drawImage(CommonBatch& batch) const {
    // The common batch takes the placement itself; the generic path below takes it as a matrix.
    batch.drawPlaced(*m_image.texture, m_world, m_source, m_sourceOffset, m_packedColor, 0);
}

inline void Sprite::drawImage(ITextureBatch& batch) const {
    const std::uint32_t reserved = 0;
    batch.drawMatrix(*m_image.texture, toMatrix(m_world), m_source, m_packedColor, reserved, m_sourceOffset, 0);
}

void Sprite::draw(ITextureBatch& batch) const {
    // A root that is hidden, disabled or without alpha draws nothing, its children included.
    if (!m_shown) return;
    CommonBatch* direct = batch.commonBatch();
    // A batch without a common batch takes the generic placement path.
    if (!direct) {
        drawTree(batch);
    } else if (m_parent) {
        drawTree(*direct);
    } else {
        drawKept(*direct);
    }
}

void Sprite::drawKept(CommonBatch& batch) const {
    // When the batch does not keep quads the tree is drawn directly.
    if (!SpriteKeptQuads::keepsFor(batch)) return drawTree(batch);
    // One slot for the root and one for each descendant, more than the image nodes need.
    if (!m_keptQuads) m_keptQuads = std::make_unique<SpriteKeptQuads>(1 + descendantCount());
    SpriteKeptQuads& kept = *m_keptQuads;
    switch (kept.useForDraw()) {
    case SpriteKeptQuads::Use::Rest:
        // Every node drops its quad pointer, so recompose and refreshImageSource stop rewriting
        // quads until keepQuads runs again.
        forEachNodeInDrawOrder([](const Sprite& node) { node.m_keptQuad = nullptr; });
        return drawTree(batch);
    case SpriteKeptQuads::Use::Direct:
        return drawTree(batch);
    case SpriteKeptQuads::Use::Copy:
        break;
    }
    // All quads are rewritten when they are stale or were written for another batch.
    if (!kept.current() || !kept.writtenFor(batch)) {
        kept.writeFor(batch);
        keepQuads();
    }
    // Drawing into the kept quads rebuilds which of them are shown, in draw order; this runs only
    // after forgetShownOrder.
    if (!m_shownOrderFresh) {
        kept.clearShown();
        drawTree(kept);
        m_shownOrderFresh = true;
    }
    kept.drawInto(batch);
}

void Sprite::keepQuads() const {
    int slot = 0;
    forEachNodeInDrawOrder([&](const Sprite& node) {
        // Nodes without an image take no slot, so slots follow drawTree's order over image nodes.
        if (!node.m_image.texture) return;
        Quad& quad = m_keptQuads->quad(slot++);
        node.m_kept = m_keptQuads.get();
        node.m_keptQuad = &quad;
        node.keepQuad();
    });
    m_keptQuads->markCurrent();
}

// Every node, shown or not, alive or not, in the order drawTree would reach it.
template <class Visit>
void Sprite::forEachNodeInDrawOrder(const Visit& visit) const {
    // Preorder, matching drawTree's walk: the node and then each child's whole subtree in child
    // order.
    visit(*this);
    for (int i = 0; i < m_childCount; ++i) m_children[i].forEachNodeInDrawOrder(visit);
}

// A negative count gives 0, as does a node without a definition.
int Sprite::descendantCount() const { return m_definition ? std::max(0, m_definition->descendantCount) : 0; }

inline void Sprite::keepQuad() const {
    m_kept->place(*m_keptQuad, *m_image.texture, m_world, m_source, m_sourceOffset, m_packedColor);
}

inline void Sprite::drawImage(SpriteKeptQuads& kept) const { kept.show(*m_keptQuad, *m_image.texture); }

template <class Batch>
void Sprite::drawTree(Batch& batch) const {
    // The node's own check sits with its caller: draw for a root, the parent's loop for a child.
    if (m_image.texture) drawImage(batch);
    // Held here: a quad is stored through bytes, which the compiler takes for any node's.
    const std::uint32_t frame = m_currentFrame;
    const Sprite* const end = m_children + m_childCount;
    for (const Sprite* child = m_children; child != end; ++child) {
        // Skips children hidden, disabled, not drawn with their parent, or outside their life at
        // this node's frame; their subtrees are skipped too.
        if (!child->m_shownWithParent || !child->alive(frame)) continue;
        // Leaves are drawn here, as they are stepped: a call each cost them a fifth of their time.
        if (child->m_childCount != 0) {
            child->drawTree(batch);
        } else if (child->m_image.texture) {
            child->drawImage(batch);
        }
    }
}

void Sprite::refreshImageSource() {
    const fpRect& image = m_image.rect;
    // Crop values are fractions of the image: an image at (10, 20) sized 64 by 32 with crop (0.5,
    // 0, 0.5, 1) reads from (42, 20), 32 by 32, and the offset moves 32 to the left of the pivot.
    const float cropX = m_crop.x * image.w;
    const float cropY = m_crop.y * image.h;
    m_source = fpRect(image.x + cropX, image.y + cropY, image.w * m_crop.w, image.h * m_crop.h);
    m_sourceOffset = fpVector2(m_state.pivotX, m_state.pivotY);
    if (m_crop.x != 0.0f || m_crop.y != 0.0f) m_sourceOffset -= fpVector2(cropX, cropY);
    // A node whose root keeps quads rewrites its quad with the new source.
    if (m_keptQuad) keepQuad();
}

fpRect Sprite::localBounds() const {
    if (!m_image.texture) {
        // A node without an image is a zero-sized rectangle at its world origin, pivot-adjusted.
        const fpVector2 origin = transformPoint(m_world, -m_state.pivotX, -m_state.pivotY);
        return fpRect(origin.x, origin.y, 0.0f, 0.0f);
    }
    const float w = m_image.rect.w;
    const float h = m_image.rect.h;
    float cx, cy, hw, hh;
    if (m_crop.x != 0.0f || m_crop.y != 0.0f) {
        hw = w * m_crop.w / 2.0f;
        hh = h * m_crop.h / 2.0f;
        cx = m_crop.x * w + hw - m_state.pivotX;
        cy = m_crop.y * h + hh - m_state.pivotY;
    } else {
        // Extents alone do not shrink the bounds.
        hw = w / 2.0f;
        hh = h / 2.0f;
        cx = hw - m_state.pivotX;
        cy = hh - m_state.pivotY;
    }
    const fpVector2 centre = transformPoint(m_world, cx, cy);
    const Affine2D& m = m_world;
    // Extents of the rotated, scaled box along each world axis: each column's absolute values
    // times the half extents. A quarter turn swaps the half width and half height.
    const float ex = std::fabs(m.xx) * hw + std::fabs(m.xy) * hh;
    const float ey = std::fabs(m.yx) * hw + std::fabs(m.yy) * hh;
    return fpRect(centre.x - ex, centre.y - ey, 2.0f * ex, 2.0f * ey);
}

fpRect Sprite::computeBounds() const {
    fpRect bounds = localBounds();
    for (int i = 0; i < m_childCount; ++i) {
        const Sprite& child = m_children[i];
        // Disabled children and those outside their life at this node's frame add nothing, with
        // everything below them.
        if (child.m_enabled && child.alive(m_currentFrame)) bounds.unite(child.computeBounds());
    }
    return bounds;
}

fpRect Sprite::computeBoundsRelative() const {
    fpRect bounds = computeBounds();
    // The node's local position is subtracted, not its world position.
    bounds.x -= m_state.x;
    bounds.y -= m_state.y;
    return bounds;
}

Sprite* Sprite::findVisibleChild() {
    for (int i = 0; i < m_childCount; ++i) {
        if (m_children[i].alive(m_currentFrame)) return &m_children[i];
    }
    return nullptr;
}

Sprite* Sprite::findChild(const std::string& name) {
    for (int i = 0; i < m_childCount; ++i) {
        // All direct children are tried before any grandchild, then each alive child's subtree in
        // order.
        if (m_children[i].alive(m_currentFrame) && m_children[i].name() == name) return &m_children[i];
    }
    for (int i = 0; i < m_childCount; ++i) {
        if (!m_children[i].alive(m_currentFrame)) continue;
        if (Sprite* found = m_children[i].findChild(name)) return found;
    }
    return nullptr;
}

Sprite* Sprite::findDescendant(const std::string& name) {
    for (int i = 0; i < m_childCount; ++i) {
        // Unlike findChild this ignores life ranges.
        if (m_children[i].name() == name) return &m_children[i];
    }
    for (int i = 0; i < m_childCount; ++i) {
        if (Sprite* found = m_children[i].findDescendant(name)) return found;
    }
    return nullptr;
}

Sprite* Sprite::findCurrencyChild() {
    static const std::string currency = "currency";
    for (int i = 0; i < m_childCount; ++i) {
        // Only direct children are tried.
        if (m_children[i].name() == currency) return &m_children[i];
    }
    return nullptr;
}

void Sprite::visitChildren(const std::string& name, const std::function<void(Sprite&)>& visit, SpriteVisit mode) {
    for (int i = 0; i < m_childCount; ++i) {
        // All visits every child; Named and NamedSubtrees visit only children with the name.
        if (mode == SpriteVisit::All || m_children[i].name() == name) visit(m_children[i]);
    }
    for (int i = 0; i < m_childCount; ++i) {
        Sprite& child = m_children[i];
        if (mode == SpriteVisit::NamedSubtrees) {
            // Below a matching child the mode becomes All, so its whole subtree is visited;
            // elsewhere the search for the name continues.
            child.visitChildren(name, visit, child.name() == name ? SpriteVisit::All : SpriteVisit::NamedSubtrees);
        } else {
            child.visitChildren(name, visit, mode);
        }
    }
}

void Sprite::collectNodes(std::vector<Sprite*>& out) {
    for (int i = 0; i < m_childCount; ++i) {
        // Direct children go in whatever their state; only their descendants are filtered by
        // collectAlive.
        out.push_back(&m_children[i]);
        m_children[i].collectAlive(out);
    }
}

void Sprite::collectAlive(std::vector<Sprite*>& out) {
    for (int i = 0; i < m_childCount; ++i) {
        Sprite& child = m_children[i];
        if (!child.m_enabled || !child.alive(m_currentFrame)) continue;
        out.push_back(&child);
        child.collectAlive(out);
    }
}

int Sprite::getAnimationFirstFrame(const std::string& animation) const {
    if (!m_definition) return -1;
    const auto found = m_definition->animations.find(animation);
    // A missing animation gives -1.
    return found == m_definition->animations.end() ? -1 : static_cast<int>(found->second.first);
}

int Sprite::getAnimationLastFrame(const std::string& animation) const {
    if (!m_definition) return -1;
    const auto found = m_definition->animations.find(animation);
    return found == m_definition->animations.end() ? -1 : static_cast<int>(found->second.last);
}

const std::vector<SettingValue>& Sprite::getNameParameters() const {
    static const std::vector<SettingValue> none;
    return m_nodeDefinition ? m_nodeDefinition->nameParameters : none;
}

const std::string& Sprite::name() const {
    // A root reads its definition's name, so the definition must be set.
    return m_nodeDefinition ? m_nodeDefinition->name : m_definition->name;
}

template <class Match>
bool Sprite::findShape(const Match& match, std::vector<fpVector2>& points, bool searchChildren,
                       bool worldSpace) const {
    if (m_definition) {
        for (const SpriteShape& shape : m_definition->shapes) {
            if (!match(shape)) continue;
            // The first key whose frame range holds this node's current frame.
            const auto key = std::find_if(shape.keys.begin(), shape.keys.end(),
                                          [this](const SpriteNodeState& k) { return k.holdsFrame(m_currentFrame); });
            if (key == shape.keys.end()) continue;
            // The shape's placement comes from its key's position, scale and rotation.
            Affine2D transform = makeAffine2D(key->x, key->y, 0.0f, key->scaleX, key->scaleY, key->rotation);
            // The world placement is applied after the key's.
            if (worldSpace) transform = compose(m_world, transform);
            // An odd last coordinate has no partner and is left out.
            for (std::size_t i = 0; i + 1 < shape.coordinates.size(); i += 2) {
                points.push_back(transformPoint(transform, shape.coordinates[i], shape.coordinates[i + 1]));
            }
            // The first matching shape with a key for the frame ends the search, even if it added
            // no points.
            return true;
        }
    }
    if (!searchChildren) return false;
    for (int i = 0; i < m_childCount; ++i) {
        const Sprite& child = m_children[i];
        // Only children alive at this node's frame are searched, depth first in child order.
        if (child.alive(m_currentFrame) && child.findShape(match, points, true, worldSpace)) return true;
    }
    return false;
}

bool Sprite::findCollisionShape(const std::string& name, std::vector<fpVector2>& points, bool searchChildren,
                                bool worldSpace) const {
    // An empty name never matches.
    if (name.empty()) return false;
    return findShape([&name](const SpriteShape& shape) { return shape.name == name; }, points, searchChildren,
                     worldSpace);
}

bool Sprite::findShapeOfType(std::uint8_t type, std::vector<fpVector2>& points, bool searchChildren,
                             bool worldSpace) const {
    return findShape([type](const SpriteShape& shape) { return shape.type == type; }, points, searchChildren,
                     worldSpace);
}

bool Sprite::getHitShape(std::vector<fpVector2>& points, bool worldSpace) const {
    points.clear();
    // Only the node's own shapes count, never its children's.
    return findShapeOfType(SpriteShapeHitArea, points, false, worldSpace);
}

} // namespace zor
