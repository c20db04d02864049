/*
 * Builds one PatchSet::Patch from a <Patch> element of a source XML document. readPatchSource
 * reads the patch's own attributes and extends the outer legend with the patch's <Legend>
 * children. It wraps every other child in a SourceElement whose allowed attributes come from
 * patchParts, and fails on any unknown child. A PatchIds pass reserves every explicit Id first;
 * the parts are then read in document order into layers, the resource grid and objects, and
 * records without an Id get the lowest free number. Last, each graph link is checked against the
 * ids the patch's records hold.
 */
#include "tools/patch_compiler/compiler/PatchSource.h"

#include <limits>
#include <map>
#include <set>
#include <vector>

#include "game/world/level/TileType.h"

namespace zor {

namespace {

using Patch = PatchSet::Patch;

// The largest 16-bit value, used as the upper bound for fields the writer stores as u16.
constexpr std::int64_t kMaxU16 = 65535;
// The bound for ids: any unsigned 32-bit value, 0 included.
constexpr std::int64_t kMaxId = std::numeric_limits<std::uint32_t>::max();

// Ids of the patch's records: the ones given, then the free numbers from 1 in document order.
class PatchIds {
public:
    // Reserves every explicit Id before any record is read and fails on the second element that
    // repeats one. Because of this, automatic ids handed out later never take a number that an
    // element further on asks for.
    explicit PatchIds(const std::vector<SourceElement>& parts) {
        for (const SourceElement& part : parts) {
            if (!part.has("Id")) continue;
            const std::uint32_t id = static_cast<std::uint32_t>(part.integer("Id", 0, 0, kMaxId));
            if (!m_used.insert(id).second) part.fail("the id " + std::to_string(id) + " is used twice in the patch");
        }
    }

    // An explicit Id is read again and returned. Otherwise the lowest free number at or above
    // m_next is reserved and returned. For example, with explicit ids 1 and 3, the first element
    // without an Id gets 2 and the next gets 4. Each record calls this once, since a second call
    // for the same element without an Id would hand out another number.
    std::uint32_t of(const SourceElement& element) {
        if (element.has("Id")) return static_cast<std::uint32_t>(element.integer("Id", 0, 0, kMaxId));
        while (m_used.count(m_next) != 0) ++m_next;
        m_used.insert(m_next);
        return m_next;
    }

    // Holds for explicit and handed-out ids alike, so a link may target any record that got an id:
    // decals, sprites, entities, rects, points and nodes. Markers and exits never call of().
    bool contains(std::uint32_t id) const { return m_used.count(id) != 0; }

private:
    std::set<std::uint32_t> m_used;
    // Only ever grows, so each search resumes where the last one stopped.
    std::uint32_t m_next = 1;
};

// An attribute that is left out keeps the default the Patch already holds, because each field is
// passed as its own fallback. Width and height are required and at least 1. They must be read
// before any layer or grid, since those take their sizes from them.
void readPatchAttributes(const SourceElement& e, Patch& patch) {
    patch.name = e.requiredText("Name");
    patch.width = static_cast<std::int32_t>(e.requiredInteger("Width", 1, kMaxU16));
    patch.height = static_cast<std::int32_t>(e.requiredInteger("Height", 1, kMaxU16));
    patch.deckName = e.text("Deck");
    patch.count = static_cast<std::int32_t>(e.integer("Count", patch.count, 0, kMaxU16));
    patch.maxUses = static_cast<std::int32_t>(e.integer("MaxUses", patch.maxUses, 0, kMaxU16));
    patch.priority = static_cast<std::int32_t>(e.integer("Priority", patch.priority, 0, kMaxU16));
    patch.margin = static_cast<std::int32_t>(e.integer("Margin", patch.margin, -32768, 32767));
    patch.weight = e.number("Weight", patch.weight);
    // -1 is the lowest value accepted for FixedX and FixedY; any other negative fails.
    patch.fixedX = static_cast<std::int32_t>(e.integer("FixedX", patch.fixedX, -1, 32767));
    patch.fixedY = static_cast<std::int32_t>(e.integer("FixedY", patch.fixedY, -1, 32767));
    patch.onCarvedOnly = e.flag("OnCarvedOnly", patch.onCarvedOnly);
    patch.onUnpaintedOnly = e.flag("OnUnpaintedOnly", patch.onUnpaintedOnly);
}

void readLayer(const SourceElement& e, const Legend& legend, Patch& patch) {
    // Scale defaults to 0, which marks an empty layer. It is bounded to a byte, matching how the
    // writer stores it.
    const std::int64_t scale = e.integer("Scale", 0, 0, 255);
    if (scale == 0) {
        if (e.node().first_child()) e.fail("an empty layer (Scale 0) holds no rows");
        // The null entry keeps the index of every later layer unchanged.
        patch.tileLayers.push_back(nullptr);
        return;
    }
    auto layer = std::make_shared<PatchSet::TileLayer>();
    layer->scale = static_cast<std::int32_t>(scale);
    layer->value = static_cast<std::int32_t>(e.integer("Value", 0, 0, kMaxU16));
    // Labels the layer by the index it is about to take, for readGrid's messages.
    const std::string what = "layer " + std::to_string(patch.tileLayers.size());
    // The grid is read at reduced resolution: height/scale rows of width/scale words. For example,
    // a 40 by 24 patch at scale 4 reads 6 rows of 10. TileWord::Unpainted is passed as the default
    // cell.
    layer->tiles = readGrid(e, patch.height / layer->scale, patch.width / layer->scale, legend.tiles,
                            TileWord::Unpainted, what.c_str());
    // The level builder takes this word in layer 0 for a carved cell and empties it.
    if (patch.tileLayers.empty())
        for (std::uint16_t word : layer->tiles)
            if (word == TileWord::Carved)
                e.fail("tile index 2 without flags is the level builder's carve marker in layer 0");
    patch.tileLayers.push_back(std::move(layer));
}

void readResources(const SourceElement& e, const Legend& legend, Patch& patch) {
    // Fails on a second <Resources> element in the same patch.
    if (patch.resourceGrid) e.fail("a patch has one <Resources> grid");
    patch.resourceGrid = std::make_shared<PatchSet::ResourceLayer>();
    // Read at full resolution, height rows of width cells, looked up in the resources legend, with
    // 0 passed as the default.
    patch.resourceGrid->cells = readGrid(e, patch.height, patch.width, legend.resources, 0, "resource grid");
}

// The node's id comes from the shared PatchIds, so it cannot clash with the ids of the patch's
// other records.
PatchGraphNode readNode(const SourceElement& e, PatchIds& ids) {
    PatchGraphNode node;
    node.id = ids.of(e);
    node.name = e.text("Name");
    node.typeName = e.requiredText("Type");
    node.x = e.number("X", 0.0f);
    node.y = e.number("Y", 0.0f);
    node.width = e.number("Width", 0.0f);
    node.height = e.number("Height", 0.0f);
    for (const pugi::xml_node& child : childElements(e.document(), e.node())) {
        const std::string kind = child.name();
        if (kind == "Property") {
            const SourceElement p(e.document(), child, {"Name", "Bool", "Text"});
            // Fails when both Bool and Text are given, and when neither is.
            if (p.has("Bool") == p.has("Text")) p.fail("a <Property> has either Bool or Text");
            // Property names must be unique within a node; a repeated name fails instead of
            // replacing the earlier value.
            if (node.properties.count(p.requiredText("Name")) != 0) p.fail("the property is set twice");
            node.properties[p.requiredText("Name")] =
                p.has("Bool") ? PatchGraphValue(p.flag("Bool", false)) : PatchGraphValue(p.text("Text"));
        } else if (kind == "Link") {
            const SourceElement l(e.document(), child, {"Slot", "Second", "Target"});
            // Second is optional. Target may be any 32-bit id; it is checked only once the whole
            // patch is read, so it may name a record that comes later.
            node.links.push_back({l.requiredText("Slot"), l.text("Second"),
                                  static_cast<std::uint32_t>(l.requiredInteger("Target", 0, kMaxId)), 0});
        } else {
            // Any child other than <Property> or <Link> fails at its own line.
            e.document().fail(e.document().lineOf(child), "a <Node> holds <Property> and <Link>, not <" + kind + ">");
        }
    }
    return node;
}

// Reads one object element into the patch.
void readObject(const SourceElement& e, const GameDataNames& game, PatchIds& ids, Patch& patch) {
    const std::string kind = e.node().name();
    if (kind == "Decal") {
        PatchTransformObject& decal = patch.transformObjects.emplace_back();
        decal.id = ids.of(e);
        decal.name = e.requiredText("Name");
        // The translation matrix built from X, Y and Depth is multiplied by the scaling matrix,
        // and the result goes into decal.transform. The scaling puts ScaleX and ScaleY on the
        // first two axes and 1 on the third.
        fpMatrix4 scaling = fpMatrix4::scaling(e.number("ScaleX", 1.0f), e.number("ScaleY", 1.0f), 1.0f);
        fpMatrix4::translation(e.number("X", 0.0f), e.number("Y", 0.0f), e.number("Depth", 0.0f))
            .multiply(scaling, decal.transform);
    } else if (kind == "Sprite") {
        PatchPointObject& sprite = patch.pointObjects.emplace_back();
        sprite.id = ids.of(e);
        sprite.name = e.requiredText("Name");
        sprite.x = e.number("X", 0.0f);
        sprite.y = e.number("Y", 0.0f);
        sprite.depth = e.number("Depth", 0.0f);
        sprite.scaleX = e.number("ScaleX", 1.0f);
        sprite.scaleY = e.number("ScaleY", 1.0f);
        sprite.angle = e.number("Angle", 0.0f);
        sprite.value = static_cast<std::uint32_t>(e.integer("Value", 0, 0, kMaxId));
    } else if (kind == "Marker") {
        // Markers and exits take no id. FacesRight defaults to true.
        patch.markers.push_back({e.requiredText("Name"), e.number("X", 0.0f), e.number("Y", 0.0f),
                                 e.flag("FacesRight", true)});
    } else if (kind == "Exit") {
        PatchExit& exit = patch.exits.emplace_back();
        exit.name = e.requiredText("Name");
        exit.x = e.number("X", 0.0f);
        exit.y = e.number("Y", 0.0f);
        exit.halfSize = e.number("HalfSize", 20.0f);
        exit.targetLevel = e.requiredText("TargetLevel");
        // The exit's target level must be named in the game data's levels; no other exit field is
        // checked against the game data.
        if (game.levels.count(exit.targetLevel) == 0)
            e.fail("the target level '" + exit.targetLevel + "' has no description in Levels");
        exit.targetEntry = e.text("TargetEntry");
        exit.requiredItem = e.text("RequiredItem");
        exit.useEvent = e.text("UseEvent");
        exit.automatic = e.flag("Automatic", false);
        exit.prompt = e.text("Prompt");
        exit.takenWithDown = e.flag("TakenWithDown", false);
    } else if (kind == "Entity") {
        PatchEntity& entity = patch.entities.emplace_back();
        entity.id = ids.of(e);
        entity.definitionName = e.requiredText("Definition");
        entity.name = e.text("Name");
        entity.settle = e.flag("Settle", false);
        entity.randomQuarterTurn = e.flag("RandomQuarterTurn", false);
        entity.x = e.number("X", 0.0f);
        entity.y = e.number("Y", 0.0f);
        // Facing defaults to 1, 1, just as sprite scales default to 1.
        entity.facingX = e.number("FacingX", 1.0f);
        entity.facingY = e.number("FacingY", 1.0f);
        entity.angle = e.number("Angle", 0.0f);
    } else if (kind == "Rect" || kind == "Point") {
        PatchTypedObject& object = patch.typedObjects.emplace_back();
        // Rect and Point share one record. Width and height default to 0, and the writer keeps
        // them only for rectangles.
        object.kind = kind == "Rect" ? PatchTypedObject::Rectangle : PatchTypedObject::Point;
        object.id = ids.of(e);
        object.name = e.requiredText("Name");
        object.x = e.number("X", 0.0f);
        object.y = e.number("Y", 0.0f);
        object.width = e.number("Width", 0.0f);
        object.height = e.number("Height", 0.0f);
    } else if (kind == "Node") {
        patch.graphNodes.push_back(readNode(e, ids));
    }
}

// The elements a patch holds besides its legends, with the attributes each may carry.
const std::map<std::string, std::vector<const char*>>& patchParts() {
    // Built on the first call and shared afterwards. Each list is handed to the SourceElement of a
    // child of that kind as its allowed attributes.
    static const std::map<std::string, std::vector<const char*>> parts = {
        {"Layer", {"Scale", "Value"}},
        {"Resources", {}},
        {"Decal", {"Id", "Name", "X", "Y", "Depth", "ScaleX", "ScaleY"}},
        {"Sprite", {"Id", "Name", "X", "Y", "Depth", "ScaleX", "ScaleY", "Angle", "Value"}},
        {"Marker", {"Name", "X", "Y", "FacesRight"}},
        {"Exit", {"Name", "X", "Y", "HalfSize", "TargetLevel", "TargetEntry", "RequiredItem", "UseEvent", "Automatic",
                  "Prompt", "TakenWithDown"}},
        {"Entity", {"Id", "Definition", "Name", "Settle", "RandomQuarterTurn", "X", "Y", "FacingX", "FacingY", "Angle"}},
        {"Rect", {"Id", "Name", "X", "Y", "Width", "Height"}},
        {"Point", {"Id", "Name", "X", "Y"}},
        {"Node", {"Id", "Name", "Type", "X", "Y", "Width", "Height"}},
    };
    return parts;
}

// Runs after every part is read, so links may point forward. A failure is reported at the <Patch>
// element's line, naming the node and the missing id.
void checkLinkTargets(const SourceDocument& document, const pugi::xml_node& element, const Patch& patch,
                      const PatchIds& ids) {
    for (const PatchGraphNode& node : patch.graphNodes)
        for (const PatchGraphLink& link : node.links)
            if (!ids.contains(link.targetId))
                document.fail(document.lineOf(element), "a link of node " + std::to_string(node.id) +
                                                            " names the id " + std::to_string(link.targetId) +
                                                            ", which no record of the patch has");
}

} // namespace

PatchSet::Patch readPatchSource(const SourceDocument& document, const pugi::xml_node& element, const Legend& outer,
                                const PatchNames& names) {
    const SourceElement e(document, element,
                          {"Name", "Width", "Height", "Deck", "Count", "MaxUses", "Priority", "Margin", "Weight",
                           "FixedX", "FixedY", "OnCarvedOnly", "OnUnpaintedOnly"});
    Patch patch;
    readPatchAttributes(e, patch);
    const std::vector<pugi::xml_node> children = childElements(document, element);
    // The patch's own <Legend> children extend the outer legend for this patch only, with the tile
    // type and resource names to resolve against.
    const Legend legend = extendLegend(outer, document, children, {names.tileTypes, names.game.resources});

    std::vector<SourceElement> parts;
    for (const pugi::xml_node& child : children) {
        const std::string kind = child.name();
        // Legends were already taken in by extendLegend above.
        if (kind == "Legend") continue;
        const auto found = patchParts().find(kind);
        // Unknown children fail here, at their own line, before anything is read.
        if (found == patchParts().end()) document.fail(document.lineOf(child), "a <Patch> holds no <" + kind + ">");
        parts.emplace_back(document, child, found->second);
    }
    // Built over every part before any is read, so all explicit ids are reserved first.
    PatchIds ids(parts);
    // Parts are read in document order. Layers therefore take their indices from the order of the
    // <Layer> elements, and objects are appended in order within each kind.
    for (const SourceElement& part : parts) {
        const std::string kind = part.node().name();
        if (kind == "Layer")
            readLayer(part, legend, patch);
        else if (kind == "Resources")
            readResources(part, legend, patch);
        else
            readObject(part, names.game, ids, patch);
    }
    checkLinkTargets(document, element, patch, ids);
    return patch;
}

} // namespace zor
