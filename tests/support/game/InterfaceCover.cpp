#include "tests/support/game/InterfaceCover.h"

#include "game/ui/ingame/FightStatusUI.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "game/ui/ingame/StatusUI.h"
#include "game/ui/ingame/UpperTalkUI.h"

#include "Framework/core/io/Files.h"
#include "Framework/graphics/sprite/SpriteManager.h"
#include "Framework/graphics/sprite/SpriteSet.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/AtlasMap.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/system/StartUp.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace zor::test {

namespace {

constexpr const char* InterfaceSet = "Sprites/ui";

// The interface's sprite set with its atlas pages' rectangles, which give its images their
// sizes, and no pixels: a run without a screen lays its layouts out as the screens do.
SpriteManager& measuringSprites() {
    static const std::unique_ptr<SpriteManager> manager = [] {
        ByteArray data;
        const std::string folder = InterfaceSet;
        const std::size_t size = readFile(data, folder + "/spriteset.dat", FileLocation::GameData, false);
        std::shared_ptr<SpriteSet> set = readSpriteSet(data, size, folder);
        set->textureSet = std::make_unique<TextureSet>();
        const auto noPixels = std::make_shared<Texture>(std::make_shared<Texture::CachedTexture>());
        std::vector<std::string> pages;
        readLines(folder + "/atlas.lst", pages, FileLocation::GameData, false);
        for (const std::string& page : pages) {
            if (page.find(".map") == std::string::npos) continue;
            const std::string map = folder + "/" + page;
            std::vector<std::string> lines;
            readLines(map, lines, FileLocation::GameData, false);
            for (const AtlasMapEntry& entry : parseAtlasMap(lines, map, AssetScale))
                set->textureSet->add(entry.name, noPixels, entry.rect);
        }
        return std::make_unique<SpriteManager>(set);
    }();
    return *manager;
}

// The layout as its menu lays it out: at the viewport's middle, at its idle frame.
SpritePtr laidOut(const std::string& name, const fpVector2& viewportSize) {
    SpritePtr layout = measuringSprites().createSprite(name);
    if (!layout) throw std::runtime_error("The interface has no layout '" + name + "'");
    layout->setPosition(viewportSize.x / 2.0f, viewportSize.y / 2.0f);
    layout->setFrameByName("idle");
    layout->update(0.0f, false);
    return layout;
}

// The area the piece's hit shape holds; an empty one for a piece without.
fpRect shapeBounds(const Sprite& piece) {
    std::vector<fpVector2> shape;
    if (!piece.getHitShape(shape, true) || shape.empty()) return {};
    fpVector2 low = shape.front();
    fpVector2 high = shape.front();
    for (const fpVector2& point : shape) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Each piece of the layout that has a size: its images, or with `shapes` for a piece drawn
// without images of its own (a portrait's frame, a text box) the area its shape holds.
void addPieces(const Sprite& node, bool shapes, std::vector<fpRect>& covered) {
    for (int i = 0; i < node.childCount(); ++i) {
        const Sprite& child = node.child(i);
        fpRect piece = child.computeBounds();
        if (shapes && !(piece.w > 0.0f && piece.h > 0.0f)) piece = shapeBounds(child);
        if (piece.w > 0.0f && piece.h > 0.0f) covered.push_back(piece);
    }
}

std::vector<fpRect> measureInterface(const fpVector2& viewportSize) {
    std::vector<fpRect> covered;
    addPieces(*laidOut(StatusUI::Layout, viewportSize), false, covered);
    const SpritePtr inventory = laidOut(InventoryMapUI::Layout, viewportSize);
    Sprite* panel = inventory->findChild("label_inventory");
    Sprite* plate = panel ? panel->findChild("plate") : nullptr;
    if (!plate) throw std::runtime_error("The inventory bar has no plate");
    panel->setScale(InventoryMapUI::SmallZoom, InventoryMapUI::SmallZoom);
    inventory->update(0.0f, false);
    covered.push_back(plate->computeBounds());
    return covered;
}

std::vector<fpRect> measureTalkBox(const fpVector2& viewportSize) {
    std::vector<fpRect> covered;
    addPieces(*laidOut(UpperTalkUI::Layout, viewportSize), true, covered);
    return covered;
}

// The map's hit shape, which the bar fits the map into, first; then its backing.
std::vector<fpRect> measureSmallMap(const fpVector2& viewportSize) {
    const SpritePtr inventory = laidOut(InventoryMapUI::Layout, viewportSize);
    const Sprite* map = inventory->findChild("label_map");
    if (!map) throw std::runtime_error("The inventory bar has no small map");
    std::vector<fpRect> covered{shapeBounds(*map)};
    addPieces(*map, false, covered);
    return covered;
}

using Measure = std::function<std::vector<fpRect>(const fpVector2&)>;

// Measured once a name and viewport size.
const std::vector<fpRect>& measuredOnce(const std::string& name, const fpVector2& viewportSize, const Measure& measure) {
    static std::map<std::tuple<std::string, float, float>, std::vector<fpRect>> measured;
    const auto key = std::make_tuple(name, viewportSize.x, viewportSize.y);
    const auto found = measured.find(key);
    if (found != measured.end()) return found->second;
    return measured[key] = measure(viewportSize);
}

} // namespace

const std::vector<fpRect>& interfaceCover(const fpVector2& viewportSize) {
    return measuredOnce("interface", viewportSize, measureInterface);
}

const std::vector<fpRect>& talkBoxCover(const fpVector2& viewportSize) {
    return measuredOnce(UpperTalkUI::Layout, viewportSize, measureTalkBox);
}

const fpRect& smallMapArea(const fpVector2& viewportSize) {
    return smallMapCover(viewportSize).front();
}

const std::vector<fpRect>& smallMapCover(const fpVector2& viewportSize) {
    return measuredOnce("label_map", viewportSize, measureSmallMap);
}

const std::vector<fpRect>& bannerCover(const std::string& layout, const fpVector2& viewportSize) {
    return measuredOnce(layout, viewportSize, [&layout](const fpVector2& size) {
        std::vector<fpRect> covered;
        addPieces(*laidOut(layout, size), false, covered);
        return covered;
    });
}

const std::vector<fpRect>& fightStatusCover(const fpVector2& viewportSize) {
    return measuredOnce(FightStatusUI::Layout, viewportSize, [](const fpVector2& size) {
        std::vector<fpRect> covered;
        addPieces(*laidOut(FightStatusUI::Layout, size), true, covered);
        return covered;
    });
}

} // namespace zor::test
