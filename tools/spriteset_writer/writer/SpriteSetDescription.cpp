/*
 * Reads a sprite set description from XML text into a SpriteSetDescription, failing with
 * std::runtime_error "<source>:<line>: <reason>". DescriptionParser handles one text: parse checks
 * the <SpriteSet> root and its attributes, then walks the children in document order. It builds
 * images and sprites, with their labels, child nodes, shapes and keys, and splices in included
 * files through a nested parser one level deeper. Every element first passes allowAttributes and
 * allowChildren, so any unlisted name is an error, and each value reader throws on the first
 * malformed attribute.
 */
#include "tools/spriteset_writer/writer/SpriteSetDescription.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace zor::spriteset {
namespace {

constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;
// Last frame of a shape key without Frames, so the key spans every frame.
constexpr std::uint32_t everyFrame = std::numeric_limits<std::uint32_t>::max();
// Bounds include chains, so a file that includes itself fails instead of recursing forever.
constexpr int maximumIncludeDepth = 8;

std::string readTextFile(const std::string& path) {
    // Read in binary mode and whole, so the text is the exact file bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("Could not open sprite set description " + path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class DescriptionParser {
public:
    // Only a reference to text is kept; it must outlive the parser, since fail counts lines in it.
    DescriptionParser(const std::string& text, const std::string& sourceName, int includeDepth)
        : m_text(text), m_source(sourceName), m_includeDepth(includeDepth) {}

    SpriteSetDescription parse() {
        const pugi::xml_parse_result result = m_document.load_buffer(m_text.data(), m_text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) fail(static_cast<std::ptrdiff_t>(result.offset), result.description());
        const pugi::xml_node root = m_document.document_element();
        // A document without an element gives an empty node with an empty name, so it fails here
        // too.
        if (std::string(root.name()) != "SpriteSet") fail(root, "the root element must be <SpriteSet>");
        allowAttributes(root, {"FramesPerSecond", "PageSize", "Padding"});

        SpriteSetDescription set;
        // Absent attributes keep the struct defaults: 30 frames per second, pages of 1024 and
        // padding 2.
        set.framesPerSecond = readUnsigned(root, "FramesPerSecond", set.framesPerSecond);
        set.pageSize = static_cast<int>(readUnsigned(root, "PageSize", static_cast<std::uint32_t>(set.pageSize)));
        set.padding = static_cast<int>(readUnsigned(root, "Padding", static_cast<std::uint32_t>(set.padding)));
        if (set.pageSize < 1 || set.pageSize > 16384) fail(root, "PageSize must be 1 to 16384");
        if (set.padding > 1024) fail(root, "Padding must be at most 1024");

        // Children are handled in document order, so an <Include> splices its images and sprites
        // in at its own position; text and comments between elements are skipped.
        for (const pugi::xml_node element : root.children()) {
            if (element.type() != pugi::node_element) continue;
            const std::string kind = element.name();
            if (kind == "Image") {
                set.images.push_back(readImage(element));
            } else if (kind == "Sprite") {
                set.sprites.push_back(readSprite(element));
            } else if (kind == "Include") {
                appendIncluded(element, set);
            } else {
                fail(element, "unknown element <" + kind + "> in <SpriteSet>");
            }
        }
        return set;
    }

private:
    // The included file's set attributes are ignored: the including file's hold.
    void appendIncluded(const pugi::xml_node& node, SpriteSetDescription& set) const {
        allowAttributes(node, {"File"});
        allowChildren(node, {});
        // The top-level text parses at depth 0 and each include one deeper. A file that includes
        // itself is therefore read at depths 0 to 8 and fails at the <Include> met at depth 8.
        if (m_includeDepth >= maximumIncludeDepth) fail(node, "includes are nested too deeply");
        const std::string path =
            (std::filesystem::path(m_source).parent_path() / requireText(node, "File")).string();
        const std::string text = readTextFile(path);
        // The included file is fully parsed and checked, root attributes too, and its errors name
        // its own path.
        SpriteSetDescription included = DescriptionParser(text, path, m_includeDepth + 1).parse();
        std::move(included.images.begin(), included.images.end(), std::back_inserter(set.images));
        std::move(included.sprites.begin(), included.sprites.end(), std::back_inserter(set.sprites));
    }

    [[noreturn]] void fail(std::ptrdiff_t offset, const std::string& reason) const {
        const std::size_t end = offset < 0 ? 0 : std::min(static_cast<std::size_t>(offset), m_text.size());
        const auto line = 1 + std::count(m_text.begin(), m_text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        throw std::runtime_error(m_source + ":" + std::to_string(line) + ": " + reason);
    }
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& reason) const {
        fail(node.offset_debug(), reason);
    }
    [[noreturn]] void badValue(const pugi::xml_node& node, const char* attribute, const std::string& expected) const {
        // The message quotes the raw attribute value as written.
        fail(node, "attribute " + std::string(attribute) + "=\"" + node.attribute(attribute).value() + "\" of <" +
                       node.name() + "> is not " + expected);
    }

    void allowAttributes(const pugi::xml_node& node, std::initializer_list<const char*> names) const {
        for (const pugi::xml_attribute attribute : node.attributes()) {
            // Comparison is exact and case-sensitive.
            const bool known = std::any_of(names.begin(), names.end(), [&attribute](const char* name) {
                return std::string(name) == attribute.name();
            });
            if (!known) fail(node, "unknown attribute " + std::string(attribute.name()) + " of <" + node.name() + ">");
        }
    }

    void allowChildren(const pugi::xml_node& node, std::initializer_list<const char*> names) const {
        for (const pugi::xml_node child : node.children()) {
            // Only elements are checked; an empty list rejects every child element.
            if (child.type() != pugi::node_element) continue;
            const bool known = std::any_of(names.begin(), names.end(),
                                           [&child](const char* name) { return std::string(name) == child.name(); });
            if (!known) fail(child, "unknown element <" + std::string(child.name()) + "> in <" + node.name() + ">");
        }
    }

    std::string requireText(const pugi::xml_node& node, const char* attribute) const {
        const pugi::xml_attribute found = node.attribute(attribute);
        // An attribute that is present but empty fails the same way as a missing one.
        if (!found || !*found.value()) fail(node, "<" + std::string(node.name()) + "> needs a " + attribute);
        return found.value();
    }

    static bool parseFloat(const std::string& text, float& out) {
        // Leading blanks are refused here, since strtof would skip them. Trailing text, ERANGE and
        // non-finite results also fail, and out is written only on success.
        if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
        char* end = nullptr;
        errno = 0;
        const float value = std::strtof(text.c_str(), &end);
        if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
        out = value;
        return true;
    }

    // Numbers separated by ";", exactly `count` of them.
    bool parseFloats(const std::string& text, float* out, std::size_t count) const {
        // The first count - 1 fields end at the next ';' and the last field takes the rest. So
        // "1;2" gives two numbers, while "1;2;3" read as two fails because its last field is
        // "2;3"; too few fields fail on the missing ';'.
        std::size_t start = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t end = i + 1 < count ? text.find(';', start) : text.size();
            if (end == std::string::npos || !parseFloat(text.substr(start, end - start), out[i])) return false;
            start = end + 1;
        }
        return true;
    }

    static bool parseUnsigned(const std::string& text, std::uint32_t& out) {
        // Only decimal digits are allowed, with no sign or blanks and at most ten of them; the
        // value is then checked against the uint32 limit, so "4294967295" passes and "4294967296"
        // fails.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10) {
            return false;
        }
        const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
        if (value > std::numeric_limits<std::uint32_t>::max()) return false;
        out = static_cast<std::uint32_t>(value);
        return true;
    }

    std::uint32_t readUnsigned(const pugi::xml_node& node, const char* attribute, std::uint32_t fallback) const {
        const pugi::xml_attribute found = node.attribute(attribute);
        if (!found) return fallback;
        std::uint32_t value = 0;
        if (!parseUnsigned(found.value(), value)) badValue(node, attribute, "a whole number from 0 to 4294967295");
        return value;
    }

    float readFloat(const pugi::xml_node& node, const char* attribute, float fallback) const {
        const pugi::xml_attribute found = node.attribute(attribute);
        if (!found) return fallback;
        float value = 0.0f;
        if (!parseFloat(found.value(), value)) badValue(node, attribute, "a number");
        return value;
    }

    float readDegrees(const pugi::xml_node& node, float fallbackRadians) const {
        const pugi::xml_attribute found = node.attribute("Rotation");
        // Written in degrees, stored in radians: 90 becomes about 1.5708. The fallback is already
        // in radians and is returned as is.
        if (!found) return fallbackRadians;
        return static_cast<float>(readFloat(node, "Rotation", 0.0f) * degreesToRadians);
    }

    void readFloats(const pugi::xml_node& node, const char* attribute, std::initializer_list<float*> out) const {
        const pugi::xml_attribute found = node.attribute(attribute);
        if (!found) return;
        // The buffer holds four values, the most any caller asks for (Color). Targets are assigned
        // only after every number has parsed, and stay untouched when the attribute is absent.
        float values[4] = {};
        if (!parseFloats(found.value(), values, out.size())) {
            badValue(node, attribute, std::to_string(out.size()) + " numbers separated by ';'");
        }
        std::size_t i = 0;
        for (float* target : out) *target = values[i++];
    }

    void readFrames(const pugi::xml_node& node, const char* attribute, std::uint32_t& first, std::uint32_t& last) const {
        const pugi::xml_attribute found = node.attribute(attribute);
        if (!found) return;
        const std::string text = found.value();
        // Frames is "first;last", both unsigned and first not after last. "5;5" is a single frame,
        // while "1;2;3" fails because "2;3" is not all digits.
        const std::size_t semicolon = text.find(';');
        std::uint32_t a = 0, b = 0;
        if (semicolon == std::string::npos || !parseUnsigned(text.substr(0, semicolon), a) ||
            !parseUnsigned(text.substr(semicolon + 1), b)) {
            badValue(node, attribute, "a frame range \"first;last\"");
        }
        if (a > b) badValue(node, attribute, "a frame range whose first frame is not after its last");
        first = a;
        last = b;
    }

    bool readBool(const pugi::xml_node& node, const char* attribute, bool fallback) const {
        const pugi::xml_attribute found = node.attribute(attribute);
        if (!found) return fallback;
        const std::string text = found.value();
        // Only true, false, 1 and 0 are accepted, case-sensitive.
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
        badValue(node, attribute, "true or false");
    }

    ImageDescription readImage(const pugi::xml_node& node) const {
        allowAttributes(node, {"Name", "File"});
        allowChildren(node, {});
        ImageDescription image;
        image.file = requireText(node, "File");
        image.name = node.attribute("Name").value();
        // Without a Name, or with an empty one, the name is the file's last path part without its
        // last extension: "ui/button_face.png" gives "button_face" and "a.b.png" gives "a.b".
        if (image.name.empty()) {
            const std::size_t slash = image.file.find_last_of("/\\");
            image.name = image.file.substr(slash == std::string::npos ? 0 : slash + 1);
            const std::size_t dot = image.name.rfind('.');
            if (dot != std::string::npos) image.name.erase(dot);
        }
        return image;
    }

    SpriteNodeState readKey(const pugi::xml_node& node, std::uint32_t firstFrame, std::uint32_t lastFrame) const {
        allowAttributes(node, {"Frames", "Position", "Scale", "Rotation", "Color", "Visible"});
        allowChildren(node, {});
        SpriteNodeState key;
        // Frames default to the range passed in, which is the child's Life or every frame for a
        // shape; the other fields keep the SpriteNodeState defaults unless given.
        key.firstFrame = firstFrame;
        key.lastFrame = lastFrame;
        readFrames(node, "Frames", key.firstFrame, key.lastFrame);
        readFloats(node, "Position", {&key.x, &key.y});
        readFloats(node, "Scale", {&key.scaleX, &key.scaleY});
        key.rotation = readDegrees(node, key.rotation);
        readFloats(node, "Color", {&key.r, &key.g, &key.b, &key.a});
        key.visible = readBool(node, "Visible", key.visible);
        return key;
    }

    SpriteNodeDefinition readChild(const pugi::xml_node& node) const {
        allowAttributes(node,
                        {"Name", "Sprite", "Depth", "Position", "Rotation", "Scale", "Life", "Color", "Enabled"});
        allowChildren(node, {"Key"});
        SpriteNodeDefinition child;
        child.name = requireText(node, "Name");
        child.definitionName = requireText(node, "Sprite");
        child.depth = readFloat(node, "Depth", child.depth);
        readFloats(node, "Position", {&child.x, &child.y});
        child.rotation = readDegrees(node, child.rotation);
        readFloats(node, "Scale", {&child.scaleX, &child.scaleY});
        // Life is read before the keys so that keys without Frames inherit it.
        readFrames(node, "Life", child.firstFrame, child.lastFrame);
        readFloats(node, "Color", {&child.r, &child.g, &child.b, &child.a});
        child.enabled = readBool(node, "Enabled", child.enabled);
        for (const pugi::xml_node key : node.children("Key")) {
            child.keys.push_back(readKey(key, child.firstFrame, child.lastFrame));
        }
        return child;
    }

    SpriteShape readShape(const pugi::xml_node& node) const {
        allowAttributes(node, {"Name", "Type", "Points"});
        allowChildren(node, {"Key"});
        SpriteShape shape;
        shape.name = node.attribute("Name").value();
        // Type defaults to 0 and must fit a byte.
        const std::uint32_t type = readUnsigned(node, "Type", 0);
        if (type > 255) badValue(node, "Type", "a shape type from 0 to 255");
        shape.type = static_cast<std::uint8_t>(type);
        std::istringstream points(node.attribute("Points").value());
        // Points are blank-separated "x;y" pairs flattened as x0, y0, x1, y1, so "-20;-10 20;-10"
        // gives {-20, -10, 20, -10}; no Points gives no coordinates.
        for (std::string pair; points >> pair;) {
            float xy[2];
            if (!parseFloats(pair, xy, 2)) badValue(node, "Points", "a list of points \"x;y\" separated by blanks");
            shape.coordinates.push_back(xy[0]);
            shape.coordinates.push_back(xy[1]);
        }
        for (const pugi::xml_node key : node.children("Key")) shape.keys.push_back(readKey(key, 0, everyFrame));
        return shape;
    }

    SpriteDefinition readSprite(const pugi::xml_node& node) const {
        allowAttributes(node, {"Name", "Texture", "Origin", "Frames"});
        allowChildren(node, {"Label", "Child", "Shape"});
        SpriteDefinition sprite;
        sprite.name = requireText(node, "Name");
        // Texture is optional; when absent it is an empty string.
        sprite.textureName = node.attribute("Texture").value();
        readFloats(node, "Origin", {&sprite.originX, &sprite.originY});
        sprite.frameCount = readUnsigned(node, "Frames", 0);
        for (const pugi::xml_node element : node.children()) {
            if (element.type() != pugi::node_element) continue;
            const std::string kind = element.name();
            if (kind == "Label") {
                allowAttributes(element, {"Frame", "Text"});
                allowChildren(element, {});
                // The label is stored under its Frame, 0 when absent; Text is required.
                sprite.labels[readUnsigned(element, "Frame", 0)] = requireText(element, "Text");
            } else if (kind == "Child") {
                sprite.nodes.push_back(readChild(element));
            } else {
                sprite.shapes.push_back(readShape(element));
            }
        }
        return sprite;
    }

    const std::string& m_text;
    std::string m_source;
    int m_includeDepth;
    // Owns the parsed tree; the nodes passed to the readers point into it and are used only during
    // parse.
    pugi::xml_document m_document;
};

} // namespace

SpriteSetDescription parseSpriteSetDescription(const std::string& text, const std::string& sourceName) {
    // Top-level parse at include depth 0; sourceName names the text in errors and anchors relative
    // include paths.
    return DescriptionParser(text, sourceName, 0).parse();
}

SpriteSetDescription readSpriteSetDescription(const std::string& path) {
    // The path both locates the file and names it in errors and for includes.
    return parseSpriteSetDescription(readTextFile(path), path);
}

} // namespace zor::spriteset
