/*
 * Builds a tree of menu items, each bound by name to a node of a shared layout sprite, and keeps
 * each node placed against its parent item's content rectangle. Construction binds the node, lays
 * it out once, then reads alignment, resize, scale and uniform options from the node-name
 * parameters into m_anchor and m_layoutFlags. Each update re-runs layout, which does work only
 * when the parent's content rectangle has changed. It then rebuilds the world-space hit polygon
 * whenever the node has moved. A parent must be laid out before its children, because each child
 * reads the parent's m_rect and m_contentRect. Input goes to visible children in order, and only
 * the root draws the sprite tree.
 */
#include "Framework/menu/AbstractMenuItem.h"

#include <cmath>
#include <limits>

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/graphics/sprite/SpriteDefinition.h"
#include "Framework/system/SystemComponents.h"

namespace zor {
namespace {

// A last position no node reaches, so the first update after binding, or after losing the node,
// always counts as a move and rebuilds the hit area.
constexpr float NoPosition = std::numeric_limits<float>::max();
// Beyond this sum of both axis distances the node counts as moved.
constexpr float MoveTolerance = 0.0001f;
// Per-coordinate tolerance for deciding whether the parent's content rectangle differs from the
// one the last layout used.
constexpr float ContentTolerance = 0.00001f;

// Each name is checked by exact match and in this order, so "align_n" never matches a node
// carrying "align_ne", and the first name present wins.
const std::string AlignNames[] = {"align_nw", "align_n", "align_ne", "align_e",
                                  "align_se", "align_s", "align_sw", "align_w"};
// Anchor index for the name at the same position, used to pick from the offsets table in layout;
// e.g. "align_nw" gives 8, whose offset is the content's left and top move, and the default anchor
// 0 means no offset.
constexpr int AlignAnchors[] = {8, 1, 2, 3, 4, 5, 6, 7};

// The edge bits a parameter's letters name, in the order north, south, west, east.
unsigned edgeBits(const std::string& letters, unsigned north) {
    // `north` is one group's north flag, so the four edges are north times 1, 2, 4 and 8; e.g.
    // "ne" with ScaleNorth (16) gives 16 | 128 = 144, "all" gives 240, and other letters add
    // nothing.
    if (letters == "all") return north * 15;
    unsigned bits = 0;
    if (letters.find('n') != std::string::npos) bits |= north;
    if (letters.find('s') != std::string::npos) bits |= north * 2;
    if (letters.find('w') != std::string::npos) bits |= north * 4;
    if (letters.find('e') != std::string::npos) bits |= north * 8;
    return bits;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // An empty prefix always matches; a text shorter than the prefix compares unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool near(const fpRect& a, const fpRect& b) {
    return std::fabs(a.x - b.x) <= ContentTolerance && std::fabs(a.y - b.y) <= ContentTolerance &&
           std::fabs(a.w - b.w) <= ContentTolerance && std::fabs(a.h - b.h) <= ContentTolerance;
}

fpVector2 worldPosition(const Sprite& node) {
    const Affine2D& world = node.worldPlacement();
    return {world.tx, world.ty};
}

// The first build of every hit polygon reads into this list (main thread only).
std::vector<fpVector2>& scratchPoints() {
    // Shared by every item, so its contents only hold until the next item rebuilds without a
    // polygon of its own.
    static std::vector<fpVector2> points;
    return points;
}

// How far each edge of the parent's content lies from its design rectangle.
struct EdgeMoves {
    float left, right, top, bottom;
};

// Moves the rectangle's edges that the bits name (1 north, 2 south, 4 west, 8 east).
void moveEdges(fpRect& rect, const EdgeMoves& moves, unsigned edges) {
    // A positive move pushes that edge right or down; e.g. left = -20 gives x -= 20 and w += 20,
    // so the west edge follows the content 20 outward while the east edge stays put. Bits above 8
    // are ignored, so whole flag words can be passed.
    if (edges & 8) rect.w += moves.right;
    if (edges & 4) {
        rect.x += moves.left;
        rect.w -= moves.left;
    }
    if (edges & 2) rect.h += moves.bottom;
    if (edges & 1) {
        rect.y += moves.top;
        rect.h -= moves.top;
    }
}

} // namespace

// E.g. "button_ok__uniform" gives "button"; with no "_", find returns npos and substr keeps the
// whole name.
std::string menuItemType(const std::string& name) { return name.substr(0, name.find('_')); }

AbstractMenuItem::AbstractMenuItem(AbstractMenuItem* parent, std::string name, MenuItemContext* context,
                                   const NameParameters* nameParameters)
    : m_parent(parent),
      m_context(context),
      m_name(std::move(name)),
      m_nameParameters(nameParameters),
      m_lastNodePosition(NoPosition, NoPosition) {
    // Layout needs the bound node. Because it runs before the parameters are read, this first
    // layout sees anchor 0 and no flags.
    bindNode();
    layout();
    readNameParameters();
}

AbstractMenuItem::~AbstractMenuItem() = default;

const NameParameters& AbstractMenuItem::nameParameters() const {
    // Items built without parameters see this empty list.
    static const NameParameters none;
    return m_nameParameters ? *m_nameParameters : none;
}

bool AbstractMenuItem::textNameParameter(std::size_t index, std::string& out) const {
    const NameParameters& parameters = nameParameters();
    if (index >= parameters.size()) return false;
    const SettingValue& value = parameters[index];
    // Numeric parameters are rejected; only the two text variants pass.
    if (!std::holds_alternative<std::string>(value) && !std::holds_alternative<const char*>(value)) return false;
    out = settingTextForm(value);
    return true;
}

void AbstractMenuItem::readNameParameters() {
    for (int i = 0; i < 8; ++i) {
        if (hasNameParameter(AlignNames[i])) {
            m_anchor = AlignAnchors[i];
            break;
        }
    }
    std::string rest;
    // Both groups share m_layoutFlags: resize letters land in bits 1 to 8, scale letters in 16 to
    // 128. Only the first parameter with each prefix is read.
    if (getNameParameter("resize_", rest)) m_layoutFlags |= edgeBits(rest, ResizeNorth);
    if (getNameParameter("scale_", rest)) m_layoutFlags |= edgeBits(rest, ScaleNorth);
    if (hasNameParameter("uniform")) m_layoutFlags |= Uniform;
}

bool AbstractMenuItem::hasNameParameter(const std::string& text) const {
    for (const SettingValue& parameter : nameParameters()) {
        if (settingTextForm(parameter) == text) return true;
    }
    return false;
}

bool AbstractMenuItem::getNameParameter(const std::string& prefix, std::string& rest) const {
    for (const SettingValue& parameter : nameParameters()) {
        const std::string text = settingTextForm(parameter);
        if (startsWith(text, prefix)) {
            rest = text.substr(prefix.size());
            return true;
        }
    }
    return false;
}

void AbstractMenuItem::bindNode() {
    Sprite* layoutSprite = m_context->layoutSprite.get();
    // An empty name binds the layout sprite itself, so that item's layout follows the root path
    // when it has no parent.
    if (m_name.empty()) {
        m_node = layoutSprite;
        return;
    }
    // The node is searched under the parent's node, falling back to the layout sprite for a root
    // item or for a parent whose node was not found; with no layout sprite the item stays unbound.
    Sprite* under = m_parent && m_parent->m_node ? m_parent->m_node : layoutSprite;
    m_node = under ? under->findChild(m_name) : nullptr;
}

void AbstractMenuItem::rebindNodes() {
    // This item binds before its children, so they search under its new node.
    bindNode();
    for (const auto& child : m_children) child->rebindNodes();
}

void AbstractMenuItem::setVisible(bool visible, bool recursive) {
    // Returns before touching children when this item already has the state, so a recursive call
    // then leaves the subtree as it is.
    if (visible == m_visible) return;
    m_visible = visible;
    if (m_node) m_node->setEnabled(visible);
    if (!recursive) return;
    for (const auto& child : m_children) child->setVisible(visible, true);
}

AbstractMenuItem* AbstractMenuItem::findChild(const std::string& name, bool recursive) const {
    // Depth-first: a child's whole subtree is searched before the next sibling, so a deeper match
    // there beats a later direct child.
    for (const auto& child : m_children) {
        if (child->m_name == name) return child.get();
        if (recursive) {
            if (AbstractMenuItem* found = child->findChild(name, true)) return found;
        }
    }
    return nullptr;
}

fpRect AbstractMenuItem::getHitBounds() const { return m_hitArea ? m_hitArea->worldBounds() : fpRect(); }

void AbstractMenuItem::update(const UpdateRecord& record) {
    if (!m_node) {
        // Reset so that a later rebinding counts as a move.
        m_lastNodePosition = {NoPosition, NoPosition};
        m_hitArea.reset();
        return;
    }
    layout();
    const fpVector2 position = worldPosition(*m_node);
    // Taxicab distance from the last rebuild; e.g. moves of 0.00005 on each axis sum to 0.0001,
    // which does not exceed the tolerance.
    if (std::fabs(position.x - m_lastNodePosition.x) + std::fabs(position.y - m_lastNodePosition.y) >
        MoveTolerance) {
        m_lastNodePosition = position;
        rebuildHitArea();
    }
    for (const auto& child : m_children) child->update(record);
}

bool AbstractMenuItem::handleInput(InputState& input) {
    for (const auto& child : m_children) {
        // Hidden children are skipped, and the first child that takes the input ends the search,
        // so earlier children have priority.
        if (child->m_visible && child->handleInput(input)) return true;
    }
    return false;
}

void AbstractMenuItem::draw() {
    // Item nodes belong to the layout tree and are drawn with it, in its depth order: only
    // the root item draws a node tree, so nothing is drawn twice.
    if (!m_parent && m_node && m_context->gameContext) m_node->draw(*m_context->gameContext->quadBatch);
    for (const auto& child : m_children) child->draw();
}

bool AbstractMenuItem::readHitShape(std::vector<fpVector2>& points, bool inWorld) const {
    points.clear();
    // Needs a bound node; every caller checks m_node first.
    if (m_node->findCollisionShape("bounds", points, false, inWorld)) return true;
    return m_node->getHitShape(points, inWorld);
}

void AbstractMenuItem::rebuildHitArea() {
    if (!m_node) {
        m_hitArea.reset();
        return;
    }
    // An existing polygon is refilled in place and refreshed; otherwise the points go into the
    // shared scratch list and a new polygon is built from them.
    std::vector<fpVector2>& points = m_hitArea ? m_hitArea->vertices : scratchPoints();
    if (!readHitShape(points, true)) {
        m_hitArea.reset();
        return;
    }
    if (m_hitArea) {
        m_hitArea->refresh();
    } else {
        m_hitArea = std::make_shared<Polygon>(points);
    }
}

void AbstractMenuItem::layout() {
    if (!m_node) return;
    if (!m_parent) {
        // A root item centres its node on m_rect, which the owner sets through setRect.
        m_node->setPosition(m_rect.x + m_rect.w / 2.0f, m_rect.y + m_rect.h / 2.0f);
        return;
    }
    const fpRect& content = m_parent->m_contentRect;
    // Runs only when the parent's content has changed. m_lastParentContent starts at -1s so the
    // first call goes through, and a failed shape read returns before storing it, so the next call
    // tries again.
    if (near(m_lastParentContent, content)) return;
    Polygon shape;
    if (!readHitShape(shape.vertices, false)) return;
    shape.refresh();
    m_lastParentContent = content;

    const fpVector2 position = worldPosition(*m_node);
    // m_rect is the unscaled local shape bounds moved to the node's world position.
    m_rect = shape.localBounds;
    m_rect.x += position.x;
    m_rect.y += position.y;

    const SpriteNodeDefinition* design = m_node->nodeDefinition();
    const SpriteNodeState& state = m_node->localState();
    // The design values are preferred, so repeated layouts start from the same place and scale
    // instead of compounding earlier stretches.
    fpRect target(design ? design->x : state.x, design ? design->y : state.y,
                  (design ? design->scaleX : state.scaleX) * m_rect.w,
                  (design ? design->scaleY : state.scaleY) * m_rect.h);

    const fpRect& parentRect = m_parent->m_rect;
    fpRect grown = content;
    if (m_layoutFlags & Uniform) {
        if (parentRect.h != 0.0f) grown.expandToAspect(parentRect.w / parentRect.h);
    }
    const auto edges = [&](const fpRect& p) {
        return EdgeMoves{p.x - parentRect.x, p.right() - parentRect.right(), p.y - parentRect.y,
                         p.bottom() - parentRect.bottom()};
    };
    // Dividing by ScaleNorth shifts the scale bits down onto edge bits 1 to 8; e.g. flags 144 give
    // 9, moving north and east. With m_rect.w 100, design scaleX 1 and the content's right edge 20
    // past the parent's, target.w becomes 120.
    moveEdges(target, edges(grown), m_layoutFlags / ScaleNorth);

    // The anchor always follows the parent's content as it is, without the uniform growth.
    const auto plain = edges(content);
    const fpVector2 offsets[] = {{0.0f, 0.0f},          {0.0f, plain.top},         {plain.right, plain.top},
                                 {plain.right, 0.0f},   {plain.right, plain.bottom}, {0.0f, plain.bottom},
                                 {plain.left, plain.bottom}, {plain.left, 0.0f},   {plain.left, plain.top}};
    // Anchor 0 and out-of-range values keep the design position.
    const fpVector2 offset = m_anchor >= 0 && m_anchor <= 8 ? offsets[m_anchor] : fpVector2();
    m_node->setPosition(target.x + offset.x, target.y + offset.y);
    // Scale is target size over unscaled size, so with no edge moves it equals the design scale; a
    // zero-sized shape keeps the current scale.
    if (m_rect.w > 0.0f && m_rect.h > 0.0f) m_node->setScale(target.w / m_rect.w, target.h / m_rect.h);
    // Applied at once so the rebuilt hit area reads the new placement.
    m_node->update(0.0f, false);

    rebuildHitArea();
    if (!m_hitArea) return;
    m_contentRect = m_hitArea->worldBounds();
    // Children see this item's placed bounds with its resize edges moved as far as the parent's
    // content moved.
    moveEdges(m_contentRect, plain, m_layoutFlags);
}

} // namespace zor
