/*
 * Builds a Level either from a loaded description or from one patch alone. Each entry point first
 * resets the builder's per-build state and collects each named patch set once, then generate runs
 * a fixed sequence. Seeds come from the remembered info or are drawn fresh. The randomizer,
 * layers, byte grid and decks are made before the slices are placed and built one after another,
 * so for the same seeds the draws come in the same order. Afterwards, layers still unpainted
 * become empty and the placements are sorted by height.
 */
#include "game/world/level/LevelBuilder.h"

#include <algorithm>
#include <cmath>

#include "Framework/core/Errors.h"
#include "Framework/core/math/LegacyRandomizer.h"
#include "Framework/core/math/Randomizer.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/world/level/LevelValidation.h"
#include "game/world/level/PatchLibraryTables.h"
#include "game/world/level/PatchSet.h"

namespace zor {

LevelBuilder::LevelBuilder(LevelBuildSources sources)
    : m_sources(std::move(sources)), m_resourceTable(m_sources.resources->definitions()) {}

LevelBuilder::~LevelBuilder() = default;

std::shared_ptr<Level> LevelBuilder::buildLevel(const std::string& name, std::shared_ptr<PersistentLevelInfo>& info,
                                                Randomizer& seeds) {
    // startBuild must come first: load fills the fresh Level it creates.
    startBuild();
    m_level->load(name, *m_sources.library);
    return buildLoaded(info, seeds);
}

std::shared_ptr<Level> LevelBuilder::buildLevelFromText(const std::string& name, const std::string& description,
                                                        std::shared_ptr<PersistentLevelInfo>& info, Randomizer& seeds) {
    // Same order as buildLevel; only the source of the description differs.
    startBuild();
    m_level->load(name, description, *m_sources.library);
    return buildLoaded(info, seeds);
}

// A builder used again starts from nothing but its resource table.
void LevelBuilder::startBuild() {
    m_level = std::make_shared<Level>();
    m_level->library = m_sources.library;
    m_slicePlacements.clear();
    m_patchSets.clear();
    m_patchUseCounts.clear();
    m_decks.clear();
    m_reservedCells.clear();
    m_placementNumber = 0;
}

std::shared_ptr<Level> LevelBuilder::buildLoaded(std::shared_ptr<PersistentLevelInfo>& info, Randomizer& seeds) {
    validateLevel(*m_level, m_sources);
    // Each slice's named sets are gathered in slice order; a name the library lacks yields a null
    // set, which addPatchSet skips.
    for (const LevelSlice& slice : m_level->slices)
        for (const std::string& name : slice.patchSets) addPatchSet(name, m_sources.library->findPatchSet(name));
    return generate(info, seeds);
}

// The first set under a name wins, so a set named by several slices is kept once.
void LevelBuilder::addPatchSet(const std::string& name, std::shared_ptr<const PatchSet> set) {
    if (!set) return;
    for (auto& entry : m_patchSets)
        if (entry.first == name) return;
    m_patchSets.emplace_back(name, std::move(set));
}

std::shared_ptr<Level> LevelBuilder::buildSpecificPatchLevel(const std::string& patchSetName,
                                                             const std::string& patchName, Randomizer& seeds) {
    // Builds the exception rather than throwing it, so each check below throws with the patch and
    // set names in its message.
    const auto fail = [&](const std::string& reason) {
        return CheckReleaseError("Could not build the level of patch '" + patchName + "' of set '" + patchSetName +
                                 "': " + reason);
    };
    const std::shared_ptr<const PatchSet> library = m_sources.library->findPatchSet(patchSetName);
    if (!library) throw fail("the patch library has no such set");
    // A new set holding only the patches with that name; they are the library's own patch objects
    // until the front one is copied below.
    auto set = std::make_shared<PatchSet>();
    set->name = library->name;
    for (const auto& patch : library->patches)
        if (patch->name == patchName) set->patches.push_back(patch);
    if (set->patches.empty()) throw fail("the set has no such patch");
    // Only the first match's size is checked and used; later patches of the same name stay in the
    // set.
    const Patch& named = *set->patches.front();
    if (named.width < 1 || named.height < 1 || named.width > LevelLimits::MaxTiles ||
        named.height > LevelLimits::MaxTiles)
        throw fail("its size " + std::to_string(named.width) + " x " + std::to_string(named.height) +
                   " is not within 1 to " + std::to_string(LevelLimits::MaxTiles) + " tiles");
    // The library's patch stays as it is; the copy keeps its id, so uses still count.
    auto alone = std::make_shared<Patch>(*set->patches.front());
    // The copy drops its fixed position and its margin.
    alone->fixedX = -1;
    alone->fixedY = -1;
    alone->margin = 0;
    set->patches.front() = alone;

    startBuild();
    // Default fillers name no tile set, so fillerLayerCount adds no layers and only the patch
    // paints the slice.
    m_level->fillers = FillerSettings();
    LevelSlice slice;
    slice.width = alone->width;
    slice.height = alone->height;
    slice.patchSets = {patchSetName};
    slice.forcedPatch = patchName;
    m_level->slices.push_back(slice);
    // The slice already has a nonzero size, so computeSize keeps it and the level takes the
    // patch's width and height.
    m_level->computeSize(*m_sources.library);
    // startBuild emptied m_patchSets, so this trimmed set is the only one held under that name.
    addPatchSet(patchSetName, set);

    // A null info makes takeSeeds draw fresh seeds; the info it creates is dropped after the
    // build.
    std::shared_ptr<PersistentLevelInfo> discarded;
    return generate(discarded, seeds);
}

std::shared_ptr<Level> LevelBuilder::generate(std::shared_ptr<PersistentLevelInfo>& info, Randomizer& seeds) {
    // Order matters: makeRandomizer reads the info that takeSeeds guarantees, and the layers must
    // exist before slices are aligned to their step and built.
    takeSeeds(info, seeds);
    makeRandomizer(*info);
    const std::int32_t step = makeLayers();
    takeByteGrid(*info);
    makeDecks();
    placeSlices(step);
    for (std::size_t index = 0; index < m_slicePlacements.size(); ++index) buildSlice(index);
    emptyUnpaintedGaps();
    sortPlacements();
    return m_level;
}

void LevelBuilder::takeSeeds(std::shared_ptr<PersistentLevelInfo>& info, Randomizer& seeds) {
    // Remembered info keeps its seeds, and the level counts as fresh only when it resets its
    // entities.
    if (info) {
        m_freshLevel = m_level->resetEntities;
        return;
    }
    info = std::make_shared<PersistentLevelInfo>();
    info->seedLow = seeds.nextInt31();
    seeds.next();  // the middle output is not used
    info->seedHigh = seeds.nextInt31();
    // New seeds always use the current randomizer; only remembered info can ask for the legacy
    // one.
    info->legacy = false;
    m_freshLevel = true;
}

void LevelBuilder::makeRandomizer(const PersistentLevelInfo& info) {
    m_legacy = info.legacy;
    if (m_legacy)
        m_randomizer = std::make_unique<LegacyRandomizer>(LevelGeneratorW, LevelGeneratorZ);
    else
        m_randomizer = std::make_unique<RandomizerAdapter<Randomizer>>(LevelGeneratorW, LevelGeneratorZ);
    // Both randomizers get the same constants and the two stored 31-bit seeds, so remembered info
    // repeats the same draws.
    m_randomizer->seed(std::uint32_t(info.seedLow), std::uint32_t(info.seedHigh));
}

// The layer count is the most tile layers any patch has, or the most filler layers any slice
// needs, and at least 1. Each layer's scale is the first nonzero scale any patch gives it, else 1.
std::int32_t LevelBuilder::makeLayers() {
    std::size_t count = 0;
    std::vector<std::int32_t> scales;
    for (const auto& [name, set] : m_patchSets)
        for (const auto& patch : set->patches) {
            count = std::max(count, patch->tileLayers.size());
            // scales grows with count so every index below exists; a patch with a null layer
            // leaves that scale for another patch to set.
            scales.resize(std::max(scales.size(), count), 0);
            for (std::size_t i = 0; i < patch->tileLayers.size(); ++i)
                if (patch->tileLayers[i] && scales[i] == 0) scales[i] = patch->tileLayers[i]->scale;
        }
    for (const LevelSlice& slice : m_level->slices)
        count = std::max(count, std::size_t(fillerLayerCount(slice.fillers)));
    // Every pass works on layer 0, even where neither patches nor fillers name a layer.
    count = std::max<std::size_t>(count, 1);
    scales.resize(std::max(scales.size(), count), 0);

    m_level->layers.resize(count);
    std::int32_t step = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t scale = scales[i] > 0 ? scales[i] : 1;
        TileLayerGrid& layer = m_level->layers[i];
        layer.depth = float(i);
        layer.scale = scale;
        // Integer division: a level 9 tiles tall at scale 2 gives a layer of 4 rows.
        layer.width = m_level->width / scale;
        layer.height = m_level->height / scale;
        layer.tiles.assign(std::size_t(layer.width) * std::size_t(layer.height), TileWord::Unpainted);
        // step is folded from every layer's scale and returned so placeSlices can align the slices
        // to it.
        step = combineStep(step, scale);
    }
    return step;
}

void LevelBuilder::takeByteGrid(const PersistentLevelInfo& info) {
    const PersistentTileMap* remembered = info.tileMap.get();
    // A remembered tile map is copied only when its size matches the level; otherwise the grid
    // starts all solid.
    if (remembered && remembered->width() == m_level->width && remembered->height() == m_level->height)
        m_level->tileMap = std::make_shared<PersistentTileMap>(*remembered);
    else
        m_level->tileMap = std::make_shared<PersistentTileMap>(m_level->width, m_level->height, TileBits::Solid);
}

void LevelBuilder::makeDecks() {
    for (const PatchDeck& deck : m_level->patchDecks) {
        // Negative counts count as zero; 2 positives and 1 negative give the cards true, true,
        // false.
        std::vector<bool> cards(std::size_t(std::max(deck.positives, 0)), true);
        cards.resize(cards.size() + std::size_t(std::max(deck.negatives, 0)), false);
        // A later deck of the same name replaces the earlier one.
        m_decks[deck.name] = std::make_shared<RandomDeck<bool>>(cards);
    }
}

void LevelBuilder::placeSlices(std::int32_t step) {
    std::int32_t y = 0;
    for (const LevelSlice& slice : m_level->slices) {
        // The slice is centred, then x is snapped down to a multiple of step: with width 20, a
        // slice 7 wide and step 2, (10 - 3) / 2 * 2 = 6.
        const std::int32_t x = step * ((m_level->width / 2 - slice.width / 2) / step);
        // Keeps a pointer into m_level->slices, so that vector must not change size while
        // placements are built.
        m_slicePlacements.push_back({&slice, x, y});
        // Slices stack in order, each starting at the sum of the heights above it.
        y += slice.height;
    }
}

// A layer of scale 2 under slices of odd heights has rows that no slice's fill reaches;
// they become empty rather than stay unpainted. Main-layer rows are always filled.
void LevelBuilder::emptyUnpaintedGaps() {
    for (TileLayerGrid& layer : m_level->layers)
        std::replace(layer.tiles.begin(), layer.tiles.end(), TileWord::Unpainted, std::uint16_t(0));
}

void LevelBuilder::sortPlacements() {
    // Stable, so placements of one height keep the order their copies were made in.
    const auto lowerFirst = [](const PatchEntity& a, const PatchEntity& b) {
        // NaN heights become minus infinity, so the comparison stays a strict weak ordering and
        // those placements sort last.
        const float ay = std::isnan(a.y) ? -INFINITY : a.y;
        const float by = std::isnan(b.y) ? -INFINITY : b.y;
        // Greater y first.
        return ay > by;
    };
    std::stable_sort(m_level->actorPlacements.begin(), m_level->actorPlacements.end(), lowerFirst);
    std::stable_sort(m_level->resourcePlacements.begin(), m_level->resourcePlacements.end(), lowerFirst);
}

} // namespace zor
