// What lies in a region: bodies by bounds, shapes by pair test, the nearest overlap, the
// first entry of a ray; and waking a region.

#include "game/world/physics/PhysicsSystem.h"
#include "game/world/physics/ShapePairTests.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace zor {
namespace {

// Every query below treats each cell object found as a PhysicalBody, so the broadphase must list
// nothing else.
const PhysicalBody& bodyOf(const CellObject* found) { return static_cast<const PhysicalBody&>(*found); }

// Body queries of every physics system and thread take distinct marks, so an object that
// changed systems never carries the mark of a running query.
std::atomic<std::uint64_t> lastQueryMark{0};

// The ray's distance to where it enters the rectangle, x sides first. A zero direction
// component makes that axis' division infinite or undefined, and the comparisons then fail,
// so that axis gives no entry.
bool rayEntry(const fpVector2& origin, const fpVector2& direction, const fpRect& box, float& entry) {
    // The x distance from the origin to the nearest x side, or 0 when the origin lies between the
    // sides; dividing by the direction gives a distance along the ray. Example: origin.x 10, box x
    // 30 to 50, direction.x 0.5 gives gapX 20 and tx 40, and that point counts only if its y is
    // within the box.
    const float gapX = origin.x < box.x ? box.x - origin.x : (box.right() < origin.x ? box.right() - origin.x : 0.0f);
    const float tx = gapX / direction.x;
    if (tx >= 0.0f) {
        const float y = origin.y + tx * direction.y;
        if (y >= box.y && y <= box.bottom()) {
            entry = tx;
            return true;
        }
    }
    // Reached when the x side gives no entry: the same test against the y sides. A ray starting
    // inside the box gets 0 from both gaps and enters at 0.
    const float gapY = origin.y < box.y ? box.y - origin.y : (box.bottom() < origin.y ? box.bottom() - origin.y : 0.0f);
    const float ty = gapY / direction.y;
    if (ty < 0.0f) return false;
    const float x = origin.x + ty * direction.x;
    if (!(x >= box.x && x <= box.right())) return false;
    entry = ty;
    return true;
}

} // namespace

std::vector<CellObject*>& PhysicsSystem::findBodies(const fpRect& rect, std::uint32_t mask) {
    // One list per callback depth, so a query made from the contact callback does not clear the
    // list an outer sweep is still walking. The reference stays valid only until the next call at
    // the same depth.
    std::vector<CellObject*>& found = m_scratchLists[std::size_t(m_callbackDepth)];
    found.clear();
    m_cellSystem->query(found, rect, mask);
    return found;
}

bool PhysicsSystem::testBody(const AbstractShape& shape, const PhysicalBody& body) {
    // Counted before the collidable check, so tests of non-collidable owners show in testCount
    // too.
    ++m_testCount;
    if (!body.owner->collidable) return false;
    ShapeTest test;
    // A query shape does not move, so its own bounds stand in for the sweep bounds.
    test.sweepBounds = shape.getBounds();
    return testShapePair(shape, *body.shape, test);
}

RectShape& PhysicsSystem::probeAt(const fpRect& rect) {
    // The probe is one shared shape, so each call overwrites the rectangle of the previous one.
    m_probe->rect = rect;
    return *m_probe;
}

bool PhysicsSystem::queryBodies(const fpRect& rect, std::uint32_t mask, std::vector<PhysicalObject*>& out) {
    // Marks instead of a search of the output: a crowd's query stays linear.
    const std::uint64_t mark = lastQueryMark.fetch_add(1, std::memory_order_relaxed) + 1;
    // Objects already in the output are marked first, so they are never appended again. Example:
    // the output holds A, and the query finds bodies of A, B and B; only B is appended, once, and
    // the result is true.
    for (PhysicalObject* listed : out) listed->m_queryMark = mark;
    const std::size_t before = out.size();
    for (const CellObject* found : findBodies(rect, mask)) {
        PhysicalObject* owner = bodyOf(found).owner;
        if (owner->m_queryMark == mark) continue;
        owner->m_queryMark = mark;
        out.push_back(owner);
    }
    return out.size() > before;
}

bool PhysicsSystem::queryFinds(const PhysicalObject& object, const fpRect& rect, std::uint32_t mask) const {
    // An object that is unplaced or placed in another level's broadphase cannot be found here.
    if (object.cellSystem() != m_cellSystem) return false;
    // The cell range is computed once and shared by all of the object's bodies.
    const CellRange range = m_cellSystem->queryRange(rect);
    for (const PhysicalBody& body : object.bodies())
        if (CellSystem::queryFinds(body, range, rect, mask)) return true;
    return false;
}

bool PhysicsSystem::testShape(const AbstractShape& shape, std::uint32_t mask) {
    for (const CellObject* found : findBodies(shape.getBounds(), mask))
        if (testBody(shape, bodyOf(found))) return true;
    return false;
}

bool PhysicsSystem::testRect(const fpRect& rect, std::uint32_t mask) { return testShape(probeAt(rect), mask); }

void PhysicsSystem::wakeRect(const fpRect& rect, std::uint32_t mask) {
    // Bounds overlap only, with no shape test and no collidable check, so non-collidable objects
    // are woken as well.
    for (const CellObject* found : findBodies(probeAt(rect).getBounds(), mask)) {
        PhysicalObject& owner = *bodyOf(found).owner;
        owner.sleepTimer = 0.0f;
        owner.woken = true;
        owner.awake = true;
    }
}

PhysicalObject* PhysicsSystem::findNearestOverlap(const fpRect& rect, std::uint32_t mask) {
    const RectShape& probe = probeAt(rect);
    const fpVector2 centre(rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f);
    // Only a strictly smaller distance replaces the best, so on a tie the first object found is
    // kept.
    float best = std::numeric_limits<float>::max();
    PhysicalObject* nearest = nullptr;
    for (const CellObject* found : findBodies(probe.getBounds(), mask)) {
        const PhysicalBody& body = bodyOf(found);
        if (!testBody(probe, body)) continue;
        // Measured from the owner's position, not the body's, so all bodies of one owner give the
        // same distance.
        const float distance = (body.owner->position() - centre).length();
        if (distance < best) {
            best = distance;
            nearest = body.owner;
        }
    }
    return nearest;
}

bool PhysicsSystem::queryShape(const AbstractShape& shape, std::uint32_t mask, std::vector<PhysicalObject*>& out) {
    bool appended = false;
    for (const CellObject* found : findBodies(shape.getBounds(), mask)) {
        const PhysicalBody& body = bodyOf(found);
        if (!testBody(shape, body)) continue;
        out.push_back(body.owner);
        appended = true;
    }
    return appended;
}

bool PhysicsSystem::queryRect(const fpRect& rect, std::uint32_t mask, std::vector<PhysicalObject*>& out) {
    return queryShape(probeAt(rect), mask, out);
}

bool PhysicsSystem::testSegment(const fpVector2& origin, const fpVector2& direction, float maxDistance,
                                std::uint32_t mask, const PhysicalObject* ignored, float& outDistance) {
    const fpVector2 reach = direction * maxDistance;
    // The rectangle spans from the origin to the end of the reach. Example: origin (100, 50),
    // direction (-1, 0) and maxDistance 40 give reach (-40, 0) and the rectangle (60, 50, 40, 0).
    const fpRect searched(origin.x + std::min(reach.x, 0.0f), origin.y + std::min(reach.y, 0.0f), std::fabs(reach.x),
                          std::fabs(reach.y));
    // Starting at maxDistance means only entries nearer than the full length are kept.
    outDistance = maxDistance;
    for (const CellObject* found : findBodies(searched, mask)) {
        const PhysicalBody& body = bodyOf(found);
        if (!body.owner->collidable || body.owner == ignored) continue;
        float entry = 0.0f;
        // Tests against the body's bounds, not its shape, so a ray can stop at empty space inside
        // the bounds of a shape that is not a rectangle.
        if (rayEntry(origin, direction, body.getBounds(), entry) && entry < outDistance) outDistance = entry;
    }
    // True only when some entry is strictly nearer than maxDistance.
    return maxDistance > outDistance;
}

} // namespace zor
