/*
 * Helpers for level descriptions: name checks and quoting, the description path, filler layer
 * counts and a process-wide view width. It also holds LevelDefinition's size and tile-hardness
 * computations. Size results go through clampedInt32, so sums and products beyond 32 bits clamp
 * instead of wrapping, and computeSize can fill in a slice's size from its only patch with a tile
 * layer 0.
 */
#include "game/world/level/LevelDefinition.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "Framework/core/text/TextUtils.h"
#include "game/world/level/PatchLibraryTables.h"

namespace zor {

namespace {

// Units per tile: the view width divided by it gives the padding in tiles, 640 / 40 = 16.
constexpr float kTileSize = 40.0f;

std::atomic<float>& viewWidth() {
    // Function-local static: made once on first use, then loaded and stored atomically from any
    // thread.
    static std::atomic<float> width{640.0f};
    return width;
}

// Whole numbers beyond 32 bits are clamped; NaN gives 0.
std::int32_t clampedInt32(double value) {
    if (std::isnan(value)) return 0;
    // Truncation comes first, so -3.7 gives -3 and anything from the int32 maximum upward clamps
    // to it.
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(truncated);
}

// A slice without a size of its own takes the size of the one patch with a tile layer 0
// among its patch sets.
void takeSizeOfOnlyPatch(LevelSlice& slice, const PatchLibraryTables& library) {
    const PatchSet::Patch* only = nullptr;
    int candidates = 0;
    for (const std::string& setName : slice.patchSets) {
        const std::shared_ptr<const PatchSet> set = library.findPatchSet(setName);
        if (!set) continue;
        for (const auto& patch : set->patches) {
            // Only patches with a layer 0 are candidates; sets the library lacks were skipped
            // above.
            if (!patch->hasTileLayer(0)) continue;
            only = patch.get();
            ++candidates;
        }
    }
    // None or several candidates leave the slice at 0 by 0.
    if (candidates != 1) return;
    slice.width = only->width;
    slice.height = only->height;
}

} // namespace

std::int32_t fillerLayerCount(const FillerSettings& fillers) {
    if (!fillers.background.empty()) return 3;
    if (!fillers.midground.empty()) return 2;
    if (!fillers.foreground.empty()) return 1;
    return 0;
}

float levelViewWidth() { return viewWidth().load(); }

void setLevelViewWidth(float width) { viewWidth().store(width); }

bool isLevelName(const std::string& name) {
    if (name.empty() || name.size() > MaxLevelNameLength || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

std::string quotedLevelName(const std::string& name) {
    constexpr std::size_t Shown = 60;
    if (name.size() <= Shown) return "\"" + escapeNonPrintable(name) + "\"";
    return "\"" + escapeNonPrintable(name.substr(0, Shown)) + "...\" (" + std::to_string(name.size()) + " bytes)";
}

std::string levelDescriptionPath(const std::string& name) { return joinPath("Levels", name + ".xml"); }

LevelDefinition::LevelDefinition() { fillers.spacing = 1; }

void LevelDefinition::computeSize(const PatchLibraryTables& library) {
    std::int32_t widest = 0;
    // A 64-bit sum, so many tall slices cannot overflow before the clamp.
    std::int64_t total = 0;
    for (LevelSlice& slice : slices) {
        // Only a slice with both sides 0 is sized from its patch; a slice with a single zero side
        // keeps it.
        if (slice.width == 0 && slice.height == 0)
            takeSizeOfOnlyPatch(slice, library);
        widest = std::max(widest, slice.width);
        total += slice.height;
    }
    width = widest;
    height = clampedInt32(static_cast<double>(total));
    if (cameraPadding)
        width = clampedInt32(static_cast<double>(width) + static_cast<double>(levelViewWidth()) / kTileSize);
}

std::int32_t LevelDefinition::tileHardness(float depth) const {
    // A zero multiplier gives tier 0 for every tile without evaluating the power.
    if (hardnessMultiplier == 0) return 0;
    // Added in 64 bits so startDepth plus the delta cannot overflow int32.
    const float top = static_cast<float>(static_cast<std::int64_t>(startDepth) + hardnessDepthDelta);
    const float row = top + depth;
    const float base = row * hardnessLinear;
    // Example: startDepth -1, delta 0, depth 21, linear 0.05, power 1 and constant 0 give row 20,
    // base 1.0, tier 1, which times a multiplier of 1 is 1.
    float power = std::pow(base, hardnessPower);
    // A negative base has no real fractional power: it adds nothing, leaving the constant.
    if (std::isnan(power)) power = 0.0f;
    const float tier = power + static_cast<float>(hardnessConstant);
    // The tier is cut to a whole number and clamped before multiplying, and the product is clamped
    // again.
    return clampedInt32(static_cast<double>(hardnessMultiplier) * static_cast<double>(clampedInt32(tier)));
}

} // namespace zor
