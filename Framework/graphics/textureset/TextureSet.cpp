/*
 * Builds named image sets for drawing: each name maps to a texture and a source rectangle within
 * it. loadTextureSet reads a list file and either collects atlas entries for loadAtlases or image
 * paths for loadTextures. Both load each image through the private load helper, which creates the
 * Texture with the atlas sampling and the set's opacity and appends it to m_textures. Names then
 * go into m_subTextures, where a later name overwrites an earlier one. findTexture hands out a raw
 * pointer that stays valid as long as the set holds the shared texture.
 */
#include "Framework/graphics/textureset/TextureSet.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/AtlasMap.h"

namespace zor {

// Read once per loadAtlases call and passed to parseAtlasMap, so changing it afterwards does not
// rescale sets already built.
float textureMapScale = 1.0f;

namespace {

// Linear both ways and clamped: atlas neighbours must not bleed in at the edges.
TextureSampling atlasSampling() {
    TextureSampling sampling;
    sampling.minFilter = 1;
    sampling.magFilter = 1;
    sampling.wrapS = 0;
    sampling.wrapT = 0;
    return sampling;
}

// Only spaces and tabs count as blank, and an empty line is blank because find_first_not_of then
// returns npos.
bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

// The map starts with at least 11 buckets, and a load factor of 1 lets it grow once it holds more
// names than buckets.
TextureSet::TextureSet(TextureOpacity opacity) : m_opacity(opacity), m_subTextures(11) {
    m_subTextures.max_load_factor(1.0f);
}

std::shared_ptr<Texture> TextureSet::load(const std::string& path) {
    // Every call makes a new Texture, so the same path loaded twice gives two separate textures,
    // both kept in m_textures.
    auto texture = std::make_shared<Texture>(path, false, atlasSampling(), m_opacity);
    m_textures.push_back(texture);
    return texture;
}

void TextureSet::loadAtlases(const std::vector<AtlasEntry>& atlases) {
    for (const AtlasEntry& atlas : atlases) {
        const std::shared_ptr<Texture> page = load(atlas.image);
        std::vector<std::string> lines;
        readLines(atlas.map, lines, FileLocation::GameData, false);
        // Both a missing map file and an empty one end up here, because either way no lines are
        // read.
        if (lines.empty()) throw CheckReleaseError("Texture map file non-existant or empty: " + atlas.map);
        // The parsed entries are a temporary, so their names can be moved into the map; every
        // rectangle of this map shares the one page texture.
        for (AtlasMapEntry& entry : parseAtlasMap(lines, atlas.map, textureMapScale)) {
            m_subTextures[std::move(entry.name)] = SubTexture{page, entry.rect};
        }
    }
}

void TextureSet::loadTextures(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const std::shared_ptr<Texture> texture = load(path);
        // The name is the bare file name: "ui/icons/star.png" is stored as "star", so images with
        // the same file name in different folders collide and the later one wins.
        m_subTextures[removeExtension(fileNameOf(path))] =
            SubTexture{texture, fpRect(0.0f, 0.0f, texture->width(), texture->height())};
    }
}

void TextureSet::add(const std::string& name, std::shared_ptr<Texture> texture, const fpRect& rect) {
    // The texture is appended even when the set already holds it, so textures() can list one
    // texture more than once.
    m_textures.push_back(texture);
    m_subTextures[name] = SubTexture{std::move(texture), rect};
}

bool TextureSet::findTexture(const std::string& name, TextureSetReference& out) const {
    if (m_subTextures.empty()) return false;
    const auto found = m_subTextures.find(name);
    if (found == m_subTextures.end()) return false;
    // The pointer stays valid only while this set lives, because the set's shared_ptrs keep the
    // texture alive.
    out.texture = found->second.texture.get();
    out.rect = found->second.rect;
    return true;
}

std::unique_ptr<TextureSet> loadTextureSet(const std::string& listPath, TextureOpacity opacity) {
    std::vector<std::string> lines;
    readLines(listPath, lines, FileLocation::GameData, false);
    if (lines.empty()) throw CheckReleaseError("Texture set list file missing: " + listPath);

    const std::string folder = directoryOf(listPath);
    auto set = std::make_unique<TextureSet>(opacity);
    // The header must match exactly, with no trimming, so "atlases: " with a trailing space is
    // read as an image path instead.
    if (lines.front() == "atlases:") {
        std::vector<AtlasEntry> atlases;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (isBlank(lines[i])) continue;
            const std::string map = joinPath(folder, lines[i]);
            // Each map line gives both paths: for a list in folder F, a line "hero.txt" gives the
            // map F/hero.txt and the page image F/hero.png.
            atlases.push_back({removeExtension(map) + ".png", map});
        }
        set->loadAtlases(atlases);
    } else {
        std::vector<std::string> paths;
        for (const std::string& line : lines) {
            if (!isBlank(line)) paths.push_back(joinPath(folder, line));
        }
        set->loadTextures(paths);
    }
    return set;
}

} // namespace zor
