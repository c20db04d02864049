/*
 * Checks a sprite set description and writes its output folder. Image names must be unique, and
 * any sprite's non-empty texture name must match a described image. The encoded set is then parsed
 * by the game's reader before any PNG is read. PNGs are loaded in description order and packed
 * into fitted atlas pages, and the encoded bytes are written last as spriteset.dat.
 */
#include "tools/spriteset_writer/writer/SpriteSetFolderWriter.h"

#include "Framework/core/Errors.h"
#include "Framework/graphics/sprite/SpriteSet.h"
#include "tools/spriteset_writer/writer/AtlasFolderWriter.h"
#include "tools/spriteset_writer/writer/SpriteSetEncoder.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace zor::spriteset {
namespace {

void checkNames(const SpriteSetDescription& description) {
    std::set<std::string> images;
    for (const ImageDescription& image : description.images) {
        // insert reports false in second when the name is already in the set.
        if (!images.insert(image.name).second) throw std::runtime_error("Image '" + image.name + "' is described twice");
    }
    for (const SpriteDefinition& sprite : description.sprites) {
        // An empty texture name skips this check.
        if (!sprite.textureName.empty() && !images.count(sprite.textureName)) {
            throw std::runtime_error("Sprite '" + sprite.name + "' shows the image '" + sprite.textureName +
                                     "', which is not described");
        }
    }
}

// The game's own reader links the encoded set, so what it would reject is caught here.
void checkLinks(const std::vector<std::uint8_t>& bytes, const std::string& outputFolder) {
    // The reader takes a ByteArray, so the vector's bytes are copied into a new buffer of the same
    // size.
    ByteArray data(new std::uint8_t[bytes.size()]);
    std::memcpy(data.get(), bytes.data(), bytes.size());
    try {
        readSpriteSet(data, bytes.size(), outputFolder);
    } catch (const CheckReleaseError& error) {
        // Rethrown as std::runtime_error with the same message; other exceptions pass through
        // unchanged.
        throw std::runtime_error(error.what());
    }
}

} // namespace

void writeSpriteSetFolder(const SpriteSetDescription& description, const std::string& imageFolder,
                          const std::string& outputFolder) {
    checkNames(description);
    const std::vector<std::uint8_t> setBytes = encodeSpriteSet(description);
    checkLinks(setBytes, outputFolder);

    std::vector<NamedImage> images;
    for (const ImageDescription& image : description.images)
        images.push_back({image.name, readPngFile((std::filesystem::path(imageFolder) / image.file).string())});
    try {
        // Cut to what they hold: the empty rest of a power of two was texture memory for nothing.
        writeAtlasFolder(images, description.pageSize, description.padding, PageSides::Fitted, outputFolder);
    } catch (const std::runtime_error& error) {
        // Indices in the atlas writer's message follow the images vector, which keeps description
        // order.
        throw std::runtime_error(std::string(error.what()) + " (images in description order, from 0)");
    }
    // Reached only if atlas writing did not throw.
    writeFileBytes((std::filesystem::path(outputFolder) / "spriteset.dat").string(), setBytes.data(), setBytes.size());
}

} // namespace zor::spriteset
